#include "chart/editor/links.h"
#include "chartengine/commands/command_arguments.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"

// The link commands: publishing objects under a name, withdrawing it, cancelling a subscription
// and giving a published name other objects. An empty name would ask the user through a dialog,
// which is not there: such a command answers that it is not available.

namespace zq {
namespace {

std::optional<LinkRecord> NamedLink(const ChartCommandArguments& args, size_t at) {
  const std::string name = args.Text(at);
  if (name.empty()) return std::nullopt;
  return LinkRecord{kLinkPictureKind, PString<31>(name)};
}

}  // namespace

int16_t PublishObjects(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  std::vector<DrawObject*> objects;
  if (const int16_t error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  const std::optional<LinkRecord> link = NamedLink(args, 2);
  if (!link) return kCmdNotAvailable;
  if (HostLinkExists(*link)) return kCmdLinkNameTaken;
  return PublishSelection(area, *link, objects);
}

int16_t UnpublishLink(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const std::optional<LinkRecord> link = NamedLink(args, 1);
  if (!link) return kCmdNotAvailable;
  return UnpublishItem(area, *link);
}

int16_t CancelLinkByName(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const std::optional<LinkRecord> link = NamedLink(args, 1);
  if (!link) return kCmdNotAvailable;
  SubscribeToLink(area, *link);
  return 0;
}

int16_t SetObjectsLinkOptions(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  std::vector<DrawObject*> objects;
  if (const int16_t error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  const std::optional<LinkRecord> link = NamedLink(args, 2);
  if (!link) return kCmdNotAvailable;
  return SetLinkOptions(area, objects, *link);
}

}  // namespace zq

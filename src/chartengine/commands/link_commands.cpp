#include <algorithm>

#include "chart/editor/links.h"
#include "chart/links/linked_data.h"
#include "chart/objects/undo.h"
#include "chartengine/commands/command_arguments.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"
#include "chartengine/dialogs/object_dialogs.h"
#include "chartengine/editing/linked_objects_data.h"
#include "chartengine/scales/label_texts.h"
#include "platform/resources/resources.h"

// The link commands: publishing objects under a name, withdrawing it, cancelling a subscription,
// giving a published name other objects, placing a subscribed item, and linking ranges of texts
// to fields. Where one of them gets an empty name, the user is asked for it through the dialog that
// the Links menu opens; a cancelled dialog is error 20.

namespace zq {
namespace {

// The picture link of the name, or the one that the user chooses in the link chooser's mode: 20
// when the user cancels, the dialog check's error when the host has no chooser.
Error NamedOrChosenLink(ChartArea& area, const ChartCommandArguments& args, size_t at,
                        LinkChooserMode mode, LinkRecord& link) {
  const std::string name = args.Text(at);
  if (!name.empty()) {
    link = LinkRecord{kLinkPictureKind, PString<31>(name)};
    return kNoErr;
  }
  return mode == kChooseSubscriptionToCancel ? ChooseLinkToCancel(area, mode, link)
                                             : ChooseSubscribeLink(area, mode, link);
}

// The line of the format list that the name gives, by its number (one or two digits) or its
// text, takes the line's text; the date and time lines give their formats.
void ParseFieldFormatName(ChartArea& area, std::string& name, int& dateFormat, int& timeFormat) {
  dateFormat = timeFormat = 0;
  int item = 0;
  if ((name.size() == 1 || name.size() == 2) &&
      std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; }))
    item = std::stoi(name);
  if (item == 0) item = FindValueFormatIndex(area, name);
  if (item < 1 || item > kValueFormatNameCount) return;
  // Without the host's list of formats the name stays as it was given.
  if (const Str255 text = TbxGetIndString(kValueFormatNames, item); !text.View().empty())
    name = text.ToString();
  if (item >= kFirstTimeFormatName)
    timeFormat = item - kFirstTimeFormatName + 1;
  else if (item >= kFirstDateFormatName)
    dateFormat = item - kFirstDateFormatName + 1;
}

// Arguments 1 to 3 of 102 and 103: the text object and a range that starts at 0 or later.
Error TextRangeOf(ChartArea& area, const ChartCommandArguments& args, DrawObject*& object,
                  int& start, int& end) {
  if (const Error error = GetCommandTextObject(area, args.Long(1), object)) return error;
  start = args.Short(2);
  end = args.Short(3);
  return start < 0 || end < start ? kCmdBadTextRange : kNoErr;
}

Error LinkRange(ChartArea& area, DrawObject& object, int start, int end, FieldTextRecord link,
                std::string_view format) {
  ApplyFieldFormat(area, format, link);
  MarkAreaModified(area);
  return LinkTextObjectToField(area, start, end, std::move(link), object) ? kNoErr
                                                                          : kCmdTextNotStored;
}

}  // namespace

void ApplyFieldFormat(ChartArea& area, std::string_view name, FieldTextRecord& reference) {
  std::string format(name);
  int dateFormat = 0, timeFormat = 0;
  ParseFieldFormatName(area, format, dateFormat, timeFormat);
  reference.spare = int16_t(uint16_t(dateFormat) << 8 | uint16_t(timeFormat & 0xFF));
  reference.secondPart = std::move(format);
}

Error PlaceSubscribedLink(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  const std::string name = args.Text(1);
  std::optional<LinkRecord> link;
  if (name.empty()) {
    link = AnnounceLinkFormats(area);
    if (!link) return kCmdCancelled;
  } else {
    for (const uint32_t kind : {kLinkPictureKind, kLinkChartTextKind}) {
      const LinkRecord named{kind, PString<31>(name)};
      if (HostLinkExists(named)) {
        link = named;
        break;
      }
    }
    if (!link) return kCmdNoSuchLink;
  }
  if (const Error error = HostSendLinkUpdate(*link, int32_t(ObjectId(area.id)))) return error;
  DrawObject* placed = nullptr;
  if (const Error error = PublishLinkedData(area, placed, 0, *link)) return error;
  if (placed) result = placed->id;
  return kNoErr;
}

Error LinkTextRangeToField(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  DrawObject* object = nullptr;
  int start = 0, end = 0;
  if (const Error error = TextRangeOf(area, args, object, start, end)) return error;
  const int16_t table = args.Short(4), field = args.Short(5);
  if (table < 1) return kCmdNoSuchTable;
  if (field < 1) return kCmdNoSuchField;
  const auto type = HostFieldType(HostGetFieldType(table, field));
  if (type == HostFieldType::kNone) return kCmdNoSuchField;
  if (type == HostFieldType::kPicture || type == HostFieldType::kBlob) return kCmdWrongFieldType;
  return LinkRange(area, *object, start, end, FieldTextRecord{.table = table, .field = field},
                   args.Text(6));
}

Error InsertLinkedText(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  DrawObject* object = nullptr;
  int start = 0, end = 0;
  if (const Error error = TextRangeOf(area, args, object, start, end)) return error;
  std::optional<FieldTextRecord> link = NewTextRecordFromText(area, args.Text(4));
  if (!link) return kCmdNoSuchField;
  return LinkRange(area, *object, start, end, std::move(*link), args.Text(5));
}

Error PublishObjects(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  LinkRecord link{kLinkPictureKind, PString<31>(args.Text(2))};
  if (link.name.empty())
    if (const Error error = DoPublishDialog(area, link.name)) return error;
  if (HostLinkExists(link)) return kCmdLinkNameTaken;
  return PublishSelection(area, link, objects);
}

Error UnpublishLink(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  LinkRecord link;
  if (const Error error = NamedOrChosenLink(area, args, 1, kChooseItemToUnpublish, link))
    return error;
  return UnpublishItem(area, link);
}

Error CancelLinkByName(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  LinkRecord link;
  if (const Error error = NamedOrChosenLink(area, args, 1, kChooseSubscriptionToCancel, link))
    return error;
  SubscribeToLink(area, link);
  return kNoErr;
}

Error SetObjectsLinkOptions(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, true, args.Long(1), objects)) return error;
  LinkRecord link;
  if (const Error error = NamedOrChosenLink(area, args, 2, kChooseItemForOptions, link))
    return error;
  return SetLinkOptions(area, objects, link);
}

}  // namespace zq

#include "app/user_guide.h"

#include "app/texts.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/files/paths.h"
#include "platform/system/help_files.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

constexpr uint32_t kPollTicks = 3;

}  // namespace

void ShowUserGuide() {
  const std::filesystem::path guide = ProgramFolder() / "user-guide.md";
  const bool opened = OpenHelpFile(guide, [] {
    // The other processes go on while the opener is awaited.
    SetProcessWakeTime(gCurrentProcessNumber, kPollTicks);
    YieldProcess();
  });
  if (!opened) ShowAlert(GetIndexedString(kNoViewerText).ToString() + PathToText(guide));
}

}  // namespace zq

#include "app/user_guide.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/texts.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/files/paths.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

// An opener that fails does so at once; one that works may stay as long as its viewer.
constexpr Ticks kTimeToFail = kTicksPerSecond;
constexpr uint32_t kPollTicks = 3;

bool OpenOnDesktop(const std::filesystem::path& file) {
  std::string opener = "xdg-open";
  std::string path = file.native();
  char* const arguments[] = {opener.data(), path.data(), nullptr};
  pid_t child;
  if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  for (const Ticks deadline = TbxPeekTickCount() + kTimeToFail; TbxPeekTickCount() < deadline;) {
    if (int status; waitpid(child, &status, WNOHANG) == child) return status == 0;
    SetProcessWakeTime(gCurrentProcessNumber, kPollTicks);
    YieldProcess();
  }
  return true;
}

}  // namespace

void ShowUserGuide() {
  const std::filesystem::path guide = ProgramFolder() / "user-guide.md";
  if (!OpenOnDesktop(guide))
    ShowAlert(GetIndexedString(kNoViewerText).ToString() + PathToText(guide));
}

}  // namespace zq

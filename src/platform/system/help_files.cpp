#include "platform/system/help_files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/system/clock.h"

extern char** environ;

namespace zq {
namespace {

// An opener that fails does so at once; one that works may stay as long as its viewer.
constexpr Ticks kTimeToFail = kTicksPerSecond;
constexpr Ticks kPollTicks = 3;

}  // namespace

bool OpenHelpFile(const std::filesystem::path& file, const std::function<void()>& pause) {
  std::string opener = "xdg-open";
  std::string path = file.native();
  char* const arguments[] = {opener.data(), path.data(), nullptr};
  pid_t child;
  if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
  for (const Ticks deadline = TbxPeekTickCount() + kTimeToFail; TbxPeekTickCount() < deadline;) {
    if (int status; waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (pause) {
      pause();
    } else {
      TbxDelay(kPollTicks);
    }
  }
  return true;
}

}  // namespace zq

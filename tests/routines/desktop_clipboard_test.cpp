#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/backends/sdl_backend.h"
#include "platform/ui/events.h"
#include "platform/ui/frame.h"
#include "support/engine/language_host.h"
#include "support/temp_folder.h"

// The clipboard routines on a real desktop, with xclip as the other program. It runs under an X
// server of its own (tests/CMakeLists.txt); without a display it is skipped.

extern char** environ;

namespace zq {
namespace {

using DesktopClipboard = LanguageTest;

// Lets the frame answer the desktop, which asks it for the clipboard or tells it of a new one.
void PumpDesktop(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    EventRecord event;
    TbxGetNextEvent(kEveryEvent, event);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs xclip with the arguments, its input and output in files, while the frame goes on answering.
int RunXclip(std::vector<std::string> arguments, const std::filesystem::path& input,
             const std::filesystem::path& output) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  arguments.insert(arguments.begin(), "xclip");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "xclip", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  for (int waited = 0; waited < 500; ++waited) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    PumpDesktop(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

PROCESS_TEST(DesktopClipboard, AnotherProgramReadsWhatAMethodPutAndPutsWhatItReads) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  OpenWithMethods({{"PutText", "Put text on the clipboard(\"Caf\"+Character with a code(142)+\" au lait\")"},
                   {"TakeText", "taken:=Text from the clipboard\ntook:=OK"}});
  std::string problem;
  std::unique_ptr<Backend> desktop =
      OpenSdlBackend("ZQ clipboard", Rect::FromSize({0, 0}, 320, 200), problem);
  ASSERT_TRUE(desktop) << problem;
  TbxAttachFrame(std::move(desktop));
  const test::TempFolder files;
  const std::filesystem::path empty = files / "empty";
  const std::filesystem::path out = files / "out";
  std::ofstream(empty).flush();

  ASSERT_TRUE(Run("PutText"));
  PumpDesktop(std::chrono::milliseconds(200));
  ASSERT_EQ(RunXclip({"-o", "-selection", "clipboard"}, empty, out), 0);
  EXPECT_EQ(ReadFile(out), "Caf\xc3\xa9 au lait");

  const std::filesystem::path given = files / "given";
  std::ofstream(given) << "Stra\xc3\x9f" "e\nzwei";
  // xclip stays in front until it has answered one request for the clipboard.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, given.c_str(), O_RDONLY, 0);
  std::string a0 = "xclip", a1 = "-i", a2 = "-selection", a3 = "clipboard", a4 = "-quiet",
              a5 = "-l", a6 = "1";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data(),
                  nullptr};
  pid_t owner = 0;
  ASSERT_EQ(posix_spawnp(&owner, "xclip", &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  PumpDesktop(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run("TakeText"));
  EXPECT_EQ(Text("taken"), "Stra\xa7" "e\rzwei");
  EXPECT_EQ(Real("took"), 1);
  int status = 0;
  for (int waited = 0; waited < 100 && waitpid(owner, &status, WNOHANG) != owner; ++waited)
    PumpDesktop(std::chrono::milliseconds(20));
  kill(owner, SIGKILL);
  waitpid(owner, &status, 0);
  TbxDetachFrame();
}

}  // namespace
}  // namespace zq

#include "shell/dialogs/thermometer_module.h"

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files/paths.h"
#include "platform/system/modules.h"
#include "platform/system/scoped.h"
#include "platform/ui/windows.h"
#include "shell/dialogs/window_presenter.h"
#include "support/engine/process_fixture.h"

extern char** environ;

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

constexpr const char* kChildMark = "ZQ_THERMOMETER_CHILD";
constexpr int kOpen = 16, kClose = 17, kUpdate = 18;

// The module is looked for beside the program, once loaded it stays, and nothing else may find one
// there: the test runs a copy of its program, linked into a folder of its own beside the module,
// and the child test below is that copy's part.
TEST(ThermometerModuleTest, AModuleBesideTheProgramIsSentTheOpenEachCountAndTheClose) {
  const fs::path folder = ProgramFolder() / ("thermometer-" + std::to_string(getpid()));
  fs::create_directory(folder);
  const ScopeExit removed([&] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
  std::error_code failure;
  const fs::path program = folder / ProgramFile().filename();
  fs::create_hard_link(ProgramFile(), program, failure);
  if (failure) GTEST_SKIP() << "the program cannot be linked into " << folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(ProgramFolder())) {
    if (entry.path().extension() == ".rsr") {
      fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
  }
  fs::copy_file(ZQ_TEST_THERMOMETER, folder / "Thermo.VOZ");

  std::vector<std::string> environment{std::string(kChildMark) + "=1"};
  for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  std::string filter = "--gtest_filter=ThermometerModuleChild.*";
  char* argv[] = {path.data(), filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's part failed";
}

// The child's part of the test above: two thermometers, each opened, counted once and closed,
// go to the module alone. The open brings the kind in c, an update the count in a and the total
// in b.
class ThermometerModuleChild : public ProcessTest {};

PROCESS_TEST(ThermometerModuleChild, TheModuleTakesOverEveryThermometer) {
  ASSERT_TRUE(std::getenv(kChildMark)) << "only the test above runs this, as its child";
  for (const ThermometerKind kind : {ThermometerKind::kBackground, ThermometerKind::kForeground}) {
    WindowPresenter().OpenProgress("Indexing", kind);
    EXPECT_FALSE(WindowPresenter().UpdateProgress(3, 7));
    EXPECT_EQ(TbxFrontWindow(), nullptr) << "no window of the program's own";
    WindowPresenter().CloseProgress();
  }
  Module* module = LoadModule(PathToText(ProgramFolder() / "Thermo.VOZ"));
  ASSERT_NE(module, nullptr);
  using Messages = const std::vector<std::vector<int32_t>>* (*)();
  const auto messages =
      reinterpret_cast<Messages>(GetModuleProc(module, "test_thermometer_messages"));
  ASSERT_NE(messages, nullptr);
  std::vector<std::vector<int32_t>> sent;
  for (const std::vector<int32_t>& message : *messages()) {
    if (message[0] == kOpen || message[0] == kClose || message[0] == kUpdate)
      sent.push_back(message);
  }
  using M = std::vector<int32_t>;
  EXPECT_THAT(sent, ElementsAre(M{kOpen, 0, 0, 1}, M{kUpdate, 3, 7, 0}, M{kClose, 0, 0, 0},
                                M{kOpen, 0, 0, 0}, M{kUpdate, 3, 7, 0}, M{kClose, 0, 0, 0}));
}

}  // namespace
}  // namespace zq

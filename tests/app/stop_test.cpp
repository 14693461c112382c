#include "app/menus.h"
#include "app/program_fixture.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "maintenance/outcome.h"
#include "platform/ui/frame.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/progress.h"

namespace zq {
namespace {

using std::filesystem::exists;

// Escape, the quit key and the close box, as a worried user sends them while an operation runs. The
// moments between all its other steps are tried in tests/maintenance/stop_test.cpp.
class StopTest : public ProgramTest {
 protected:
  // At the moment after the step of that title, before the next begins, does what the user does.
  // The operation's own title stands for the moment before its first step.
  void AfterStage(std::string stage, std::function<void()> act) {
    script.CatchMoment(
        [stage, act] {
          const ProcessRecord* user = ProcessByNumber(kUserProcess);
          const bool now = user && user->thermometerNesting == 1 &&
                           OperationStageOf(*user).starts_with(stage) &&
                           IsThermometerWindow(TbxFrontWindow());
          if (now) act();
          return now;
        },
        "after " + stage);
  }

  static void PressEscape() { TbxPostKey(kEscapeKey); }
  static void PressQuitKey() { TbxPostKey('q', kCommandKey); }
  static void ClickCloseBox() { gFrameHooks.closeRequested(); }

  void ExpectQuestion(std::string part) {
    script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); },
                     part);
    script.Do([part] {
      const Str255 text = GetDialogText(*GetWindowDialog(TbxFrontWindow()), "mess0");
      EXPECT_THAT(text.ToString(), testing::HasSubstr(part));
    });
  }

  std::map<std::string, Bytes> Files() const {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename() != "ZQTool.log") {
        files[entry.path().filename()] = test::ReadWholeFile(entry.path());
      }
    }
    return files;
  }
};

TEST_F(StopTest, EscapeBeforeTheScanOfARebuildLeavesNoFileBehind) {
  const auto structure = MakeSample("Shop");
  const auto before = Files();
  StartOperation(kRebuild);
  script.ChooseFile(folder / "Saved");
  AfterStage("Rebuild", PressEscape);
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  script.Screenshot("stopped_outcome").Do([] {
    ASSERT_TRUE(gLastOutcome);
    EXPECT_EQ(gLastOutcome->operation, "Rebuild");
    EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("Stopped. Nothing was changed"));
  });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(Files() == before);
}

TEST_F(StopTest, TheQuitKeyDuringACopyAsksThenStopsAndQuits) {
  const auto structure = MakeSample("Shop");
  const auto before = Files();
  Choose(kCopyCommand);
  script.ChooseFile(folder / "Copy").ChooseFile(folder / "Data");
  AfterStage("Copy", PressQuitKey);
  ExpectQuestion("Stop the operation and quit?");
  script.Screenshot("stop_and_quit").Click("bOK");
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(Files() == before);
  EXPECT_FALSE(exists(folder / "Copy.ZQB"));
}

TEST_F(StopTest, TheCloseBoxDuringARebuildAsksAndACancelLetsItFinish) {
  const auto structure = MakeSample("Shop");
  StartOperation(kRebuild);
  script.ChooseFile(folder / "Saved");
  AfterStage("Rebuild", ClickCloseBox);
  ExpectQuestion("Stop the operation and quit?");
  script.Click("bCancel");
  script.Do([] {
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("The old data file is now Shop_.ZQD"));
  });
  ExpectClean();
  ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

}  // namespace
}  // namespace zq

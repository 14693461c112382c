#include "app/menus.h"
#include "app/program_fixture.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "maintenance/outcome.h"
#include "platform/system/fault_seam.h"
#include "platform/ui/frame.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/progress.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using std::filesystem::exists;

// Escape, the quit key and the close box, as a worried user sends them while an operation runs. The
// moments between all its other steps are tried in tests/maintenance/stop_test.cpp.
class StopTest : public ProgramTest {
 protected:
  // At the moment after the step of that title, before the next begins, does what the user does.
  // Before its first step an operation shows nothing, so there is no moment before it.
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

  // Presses Escape at the n-th look at the input, counted from 0, that the operation takes between
  // two of its steps, unless it has finished alone by then. Alerts that it shows get Return.
  void EscapeAtMoment(int moment, bool& pressed) {
    pressed = false;
    script.CatchMoment(
        [moment, &pressed, seen = 0, started = false]() mutable {
          const ProcessRecord* user = ProcessByNumber(kUserProcess);
          if (!user) return false;
          const bool between = user->thermometerNesting == 1 &&
                               IsThermometerWindow(TbxFrontWindow()) && !OperationFinishesAlone();
          started |= user->thermometerNesting > 0;
          if (between && seen++ == moment) {
            PressEscape();
            return pressed = true;
          }
          // Over, or showing its verdict.
          Window* front = TbxFrontWindow();
          return started && (user->thermometerNesting == 0 ||
                             (front && FindFormObjectRect(front, "mess0").has_value()));
        },
        "moment " + std::to_string(moment));
    AnswerAlertsUntilTheEnd();
  }

  // Return for each alert that the operation shows, until it is over.
  void AnswerAlertsUntilTheEnd() {
    script.WaitUntil(
        [answered = static_cast<Window*>(nullptr)]() mutable {
          const ProcessRecord* user = ProcessByNumber(kUserProcess);
          Window* front = TbxFrontWindow();
          if (front && front != answered && FindFormObjectRect(front, "mess0")) {
            answered = front;
            TbxPostKey(kReturnKey);
          }
          return user && user->thermometerNesting == 0 && !FindFormObjectRect(front, "mess0");
        },
        "the end of the operation");
  }

  struct Started {
    std::string name;  // as the outcome names the operation
    SampleOptions options;
    std::function<void()> start;
  };

  // The two operations that write a new data file, as the user starts them.
  std::vector<Started> RebuildAndCopy() {
    return {{"Rebuild",
             {},
             [this] {
               StartOperation(kRebuild);
               script.ChooseFile(folder / "Saved");
             }},
            {"Copy", {}, [this] {
               Choose(kCopyCommand);
               script.ChooseFile(folder / "Copy").ChooseFile(folder / "Data");
             }}};
  }

  // Each operation as the user starts it, and Escape at the n-th moment between two of its steps:
  // at each of the first moments, then ever more sparsely, until the operation runs past the point
  // from which it finishes alone. Every stopped run leaves every file as it was and says so; the
  // run that is not stopped finishes. Those of the sort, whose moments come after its order
  // editor, are tried at every step in tests/maintenance/stop_test.cpp.
  void EscapeAtEveryHandOver(const std::vector<Started>& operations) {
    for (const auto& operation : operations) {
      SCOPED_TRACE(operation.name);
      const auto structure = MakeSample("Shop", operation.options);
      for (int moment = 0;; moment += 1 + moment / 8) {
        SCOPED_TRACE("Escape at moment " + std::to_string(moment));
        const auto before = Files();
        operation.start();
        bool pressed = false;
        EscapeAtMoment(moment, pressed);
        std::optional<OperationOutcome> outcome;
        script.Do([&] { outcome = gLastOutcome; });
        Choose(kQuitCommand);
        EXPECT_EQ(Run({structure}), 0);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->operation, operation.name);
        if (!pressed) {
          EXPECT_GE(moment, 2) << "the script reached too few of the hand-overs";
          break;
        }
        EXPECT_THAT(outcome->verdict, testing::StartsWith("Stopped. Nothing was changed"));
        EXPECT_TRUE(Files() == before);
        if (moment > 400) ADD_FAILURE() << "never finished";
        if (HasFailure()) return;
      }
      for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::filesystem::remove_all(entry.path());
      }
    }
  }

  // The user does it while the operation syncs its new files, and the key waits for the sync.
  static ScopedValue<decltype(gFaultHook)> DuringTheLastSync(void (*act)()) {
    return ScopedValue(gFaultHook,
                       [act, done = false](SystemCall call, std::string_view path) mutable {
                         if (call == SystemCall::kSync && path.find(".part") != path.npos &&
                             !std::exchange(done, true))
                           act();
                         return kNoErr;
                       });
  }

  // When the new files get their names the screen says that the operation finishes now, and shows
  // it in a screenshot.
  static ScopedValue<decltype(gFaultHook)> ExpectFinishingAloneWhenPublished(std::string name) {
    return ScopedValue(gFaultHook,
                       [name, done = false](SystemCall call, std::string_view path) mutable {
                         if (call == SystemCall::kRename && path.find(".part") != path.npos &&
                             !std::exchange(done, true)) {
                           EXPECT_TRUE(OperationFinishesAlone());
                           if (std::getenv("ZQ_SCREENSHOTS")) SaveScreenshot(ComposedFrame(), name);
                         }
                         return kNoErr;
                       });
  }

  static void PressEscape() { TbxPostKey(kEscapeKey); }
  static void PressQuitKey() { TbxPostKey('q', kCommandKey); }
  static void ClickCloseBox() { gFrameHooks.closeRequested(); }
};

TEST_F(StopTest, EscapeAtEveryHandOverOfARebuildOrACopyLeavesTheDatabaseAsItWas) {
  EscapeAtEveryHandOver(RebuildAndCopy());
}

TEST_F(StopTest, EscapeAtEveryHandOverOfAVerifyOrARepairLeavesTheDatabaseAsItWas) {
  EscapeAtEveryHandOver({{"Verify", {}, [this] { StartOperation(kVerify); }},
                         {"Verify and Repair", {.damage = SampleDamage::kChecksum}, [this] {
                            StartOperation(kRepair);
                          }}});
}

// The last second of a rebuild or a copy, in which it writes and syncs its new files, on the screen
// as "Writing the new files to the disk": Escape, the quit key or the close box then still undoes
// everything, and the point of no return comes after it, on a screen that says so. Before, the
// screen showed the last stage with Stop enabled, and ignored Stop.
TEST_F(StopTest, AStopOrAQuitWhileTheNewFilesAreSyncedLeavesTheDatabaseAsItWas) {
  const std::vector<Started> operations = RebuildAndCopy();
  for (const Started& operation : operations) {
    SCOPED_TRACE(operation.name);
    const auto structure = MakeSample("Shop");
    const auto before = Files();
    {
      operation.start();
      const auto escape = DuringTheLastSync(PressEscape);
      AnswerAlertsUntilTheEnd();
      script.Screenshot("stopped_in_last_second_" + operation.name).Do([&] {
        ASSERT_TRUE(gLastOutcome);
        EXPECT_EQ(gLastOutcome->operation, operation.name);
        EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("Stopped. Nothing was changed"));
      });
      ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
      Choose(kQuitCommand);
      EXPECT_EQ(Run({structure}), 0);
      EXPECT_TRUE(Files() == before);
    }
    for (void (*quit)() : {PressQuitKey, ClickCloseBox}) {
      operation.start();
      const auto quitting = DuringTheLastSync(quit);
      WaitForAlert("Stop the operation and quit?");
      script.Click("bOK");
      EXPECT_EQ(Run({structure}), 0);
      EXPECT_TRUE(Files() == before);
    }
    {
      operation.start();
      const auto published = ExpectFinishingAloneWhenPublished("finishes_now_" + operation.name);
      AnswerAlertsUntilTheEnd();
      ExpectClean();
      Choose(kQuitCommand);
      EXPECT_EQ(Run({structure}), 0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      std::filesystem::remove_all(entry.path());
    }
  }
}

TEST_F(StopTest, EscapeAfterTheScanOfARebuildLeavesNoFileBehind) {
  const auto structure = MakeSample("Shop");
  const auto before = Files();
  StartOperation(kRebuild);
  script.ChooseFile(folder / "Saved");
  AfterStage("Searching the data file", PressEscape);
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
  AfterStage("Copying the records of Customers", PressQuitKey);
  WaitForAlert("Stop the operation and quit?");
  script.Screenshot("stop_and_quit").Click("bOK");
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(Files() == before);
  EXPECT_FALSE(exists(folder / "Copy.ZQB"));
}

TEST_F(StopTest, TheCloseBoxDuringARebuildAsksAndACancelLetsItFinish) {
  const auto structure = MakeSample("Shop");
  StartOperation(kRebuild);
  script.ChooseFile(folder / "Saved");
  AfterStage("Searching the data file", ClickCloseBox);
  WaitForAlert("Stop the operation and quit?");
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

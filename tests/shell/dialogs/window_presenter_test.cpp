#include "shell/dialogs/window_presenter.h"

#include "formruntime/entry/entry_process.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/dialogs/thermometer_window.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "shell/reporting/progress_note.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

class WindowPresenterTest : public DialogTest {
 protected:
  // A slow operation that lasts until the script has run, and a little longer.
  void Work(int32_t total) {
    const ScopedThermometer thermometer("Verifying the records of Customers");
    for (int32_t step = 0, calm = 0; calm < 200 && !gOperationInterrupted; ++step) {
      AdvanceVirtualClock(20);
      UpdateThermometer(step, total);
      calm += script.IsDone();
    }
  }

  static std::optional<Point> StopButton() {
    const Window* window = FrontWindowOfProcess();
    if (!window) return std::nullopt;
    return window->ToGlobal(window->controls.front()->rect.Centre());
  }

  // The columns of a band of the front thermometer's rows, from its first ink to its last; 0 when
  // the band is blank.
  static int InkWidthOfRows(int top, int bottom) {
    const Window* window = FrontWindowOfProcess();
    const Rect band = window->ToGlobal(Rect{top, 0, bottom, window->portRect.right});
    const Pixel face = PixelAt(gScreenBits, band.TopLeft());
    int first = band.right, last = band.left - 1;
    for (int h = band.left; h < band.right; ++h) {
      for (int v = band.top; v < band.bottom; ++v) {
        if (PixelAt(gScreenBits, {h, v}) == face) continue;
        first = std::min(first, h);
        last = std::max(last, h);
      }
    }
    return std::max(last - first + 1, 0);
  }
  // The pixels of the middle row of the front thermometer's bar, inside its frame, once it shows
  // this count.
  static std::vector<Pixel> BarAt(int32_t count, int32_t total) {
    WindowPresenter().UpdateProgress(count, total);
    constexpr Rect kBar{30, 10, 46, 310};
    const Window* window = FrontWindowOfProcess();
    std::vector<Pixel> row;
    for (int h = kBar.left + 1; h < kBar.right - 1; ++h) {
      row.push_back(PixelAt(gScreenBits, window->ToGlobal(Point{h, (kBar.top + kBar.bottom) / 2})));
    }
    return row;
  }
  // The rows of the thermometer's count, and of its note under it.
  static constexpr std::pair<int, int> kCountRows{51, 69};
  static constexpr std::pair<int, int> kNoteRows{70, 88};

  ScopedValue<Presenter*> presenter_{gPresenter, &WindowPresenter()};
};

PROCESS_TEST(WindowPresenterTest, StopButtonStopsOnlyWhenReleasedInside) {
  script.DragAt(StopButton, {0, 60});
  Work(0);
  EXPECT_FALSE(gOperationInterrupted);

  script.WaitTicks(300).Screenshot("thermometer").ClickAt(StopButton);
  Work(5000);
  EXPECT_TRUE(gOperationInterrupted);
  EXPECT_EQ(TbxFirstWindow(), nullptr);
}

// Only a click stops: keys and redraws while the mouse rests on the button leave the work going.
PROCESS_TEST(WindowPresenterTest, TheMouseRestingOnStopDoesNotStop) {
  script.WaitUntil([] { return StopButton().has_value(); }, "the thermometer").Do([&] {
    script.MoveMouse(*StopButton()).WaitTicks(10).Key('x').Do([] {
      Window* window = FrontWindowOfProcess();
      TbxSetPort(window);
      TbxInvalRect(window->portRect);
    });
  });
  Work(0);
  EXPECT_FALSE(gOperationInterrupted);
}

PROCESS_TEST(WindowPresenterTest, TheThermometerShowsANoteAndErasesIt) {
  const ScopedThermometer thermometer("Indexing");
  const auto shown = [](std::string_view note) {
    ProgressNote() = note;
    WindowPresenter().UpdateProgress(5, 10);
    const BitMap frame = ComposedFrame();
    return Bytes(frame.baseAddr, frame.Row(frame.bounds.bottom));
  };
  const auto plain = shown("");
  EXPECT_FALSE(shown("Waiting for a record held by process 7") == plain);
  EXPECT_TRUE(shown("") == plain);
}

// A count that goes back shows the shorter bar, not the longer one that was drawn before.
PROCESS_TEST(WindowPresenterTest, ACountThatGoesBackShowsTheShorterBar) {
  const ScopedThermometer thermometer("Sorting");
  const std::vector<Pixel> shorter = BarAt(2, 10);
  EXPECT_NE(BarAt(8, 10), shorter);
  EXPECT_EQ(BarAt(2, 10), shorter);
}

// A count equal to its total fills the bar, whatever the total, the least of 1 included.
PROCESS_TEST(WindowPresenterTest, ACountThatReachesItsTotalFillsTheBar) {
  const ScopedThermometer thermometer("Sorting");
  const std::vector<Pixel> full = BarAt(10, 10);
  EXPECT_NE(BarAt(0, 1), full);
  EXPECT_EQ(BarAt(1, 1), full);
  EXPECT_NE(BarAt(1, 2), full);
}

// A stage counts in its own unit: "3 of 40 records".
PROCESS_TEST(WindowPresenterTest, AStageShowsWhatItCounts) {
  std::vector<int> widths;
  for (const std::string_view unit : {"", "records"}) {
    const OperationThermometer operation("Copying");
    const ScopedThermometer stage("Records", ThermometerKind::kForeground, unit, 40);
    WindowPresenter().UpdateProgress(3, 40);
    widths.push_back(InkWidthOfRows(kCountRows.first, kCountRows.second));
  }
  constexpr int kRoomOfTheUnit = 20;
  EXPECT_GT(widths[0], 0);
  EXPECT_GT(widths[1], widths[0] + kRoomOfTheUnit);
}

// A stage that begins while the operation's window shows is drawn at once: its count ("0 of 40
// records") takes the place of the operation's ("3").
PROCESS_TEST(WindowPresenterTest, AStageThatBeginsInAShownWindowIsDrawnAtOnce) {
  const OperationThermometer operation("Copying");
  WindowPresenter().UpdateProgress(3, 10);
  const int operationCount = InkWidthOfRows(kCountRows.first, kCountRows.second);
  const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 40);
  EXPECT_GT(InkWidthOfRows(kCountRows.first, kCountRows.second), 3 * operationCount);
}

// A click on Stop that came while the other processes had their turn is read when the operation
// asks whether to stop, though the scheduler has only just looked for input.
PROCESS_TEST(WindowPresenterTest, AStopClickedJustBeforeTheOperationAsksIsHeard) {
  const OperationThermometer operation("Sorting");
  { const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 10); }
  WindowPresenter().UpdateProgress(3, 10);
  const Point stop = *StopButton();
  script.MoveMouse(stop);
  while (!script.IsDone()) YieldProcess();
  YieldProcess();
  TbxPostEvent({.what = kMouseDown, .when = TbxPeekTickCount(), .where = stop});
  EXPECT_TRUE(OperationStopRequested());
}

// Past the point of no return the window says that the operation finishes now.
PROCESS_TEST(WindowPresenterTest, AnOperationThatFinishesAloneSaysSoAtOnce) {
  const OperationThermometer operation("Sorting");
  { const ScopedThermometer stage("Records", ThermometerKind::kForeground, "records", 10); }
  WindowPresenter().UpdateProgress(3, 10);
  EXPECT_EQ(InkWidthOfRows(kNoteRows.first, kNoteRows.second), 0);
  FinishOperationAlone();
  EXPECT_GT(InkWidthOfRows(kNoteRows.first, kNoteRows.second), 0);
}

// The thermometer holds no clicks meant for the other windows, unless it shows over a dialog,
// whose class it then takes so as not to stand behind it.
PROCESS_TEST(WindowPresenterTest, TheThermometerTakesTheClassOfTheDialogItShowsOver) {
  for (const bool overDialog : {false, true}) {
    Window* dialog = nullptr;
    if (overDialog) {
      SetNextWindowClass(WindowClass::kModal);
      dialog = NewProgramWindow({.bounds = {100, 20, 200, 220}});
    }
    const ScopedThermometer thermometer("Indexing");
    WindowPresenter().UpdateProgress(1, 10);
    const Window* window = FrontWindowOfProcess();
    ASSERT_NE(window, dialog);
    EXPECT_EQ(WindowClassOf(window) == WindowClass::kModal, overDialog);
    // Only its own window is taken for the thermometer (whose close box asks to stop).
    EXPECT_TRUE(IsThermometerWindow(window));
    EXPECT_FALSE(IsThermometerWindow(dialog));
    if (dialog) CloseProcessWindow(dialog);
  }
}

// A thermometer whose window went from under it (closed with its process's windows) closes without
// it, and the next one opens where the last one that closed stood.
PROCESS_TEST(WindowPresenterTest, AThermometerWhoseWindowWentClosesWithoutIt) {
  Rect place;
  {
    const ScopedThermometer first("Indexing");
    WindowPresenter().UpdateProgress(1, 10);
    place = FrontWindowOfProcess()->ContentRect();
  }
  {
    const ScopedThermometer second("Indexing");
    WindowPresenter().UpdateProgress(1, 10);
    Window* window = FrontWindowOfProcess();
    EXPECT_EQ(window->ContentRect(), place);
    TbxMoveWindow(window, place.left + 40, place.top + 30, false);
    CloseProcessWindow(window);
  }
  const ScopedThermometer third("Indexing");
  WindowPresenter().UpdateProgress(1, 10);
  EXPECT_EQ(FrontWindowOfProcess()->ContentRect(), place);
}

PROCESS_TEST(WindowPresenterTest, QuestionsGiveWhatTheUserAnswered) {
  script.Screenshot("confirm").Click("bOK").Key(kEscapeKey);
  EXPECT_TRUE(ConfirmAlert("Go on?"));
  EXPECT_FALSE(AskAreYouSure());

  script.Type("Sales").Screenshot("ask").Type("\n");
  EXPECT_EQ(AskText("Name:"), "Sales");
  EXPECT_FALSE(gOperationInterrupted);

  std::string longest;
  while (longest.size() < 255) longest += "Damaged records were found. ";
  script.Screenshot("alert").Type("\n");
  ShowAlert(longest);

  script.Screenshot("note").Type("\n");
  ShowMessageNote("A note.");
}

// A message gets the lines that it needs: a short one a lower window than the longest. A process
// whose forms run unseen answers in its current window, which keeps its size.
PROCESS_TEST(WindowPresenterTest, AMessageGetsTheLinesThatItNeedsInAWindowOfItsOwn) {
  std::string longest;
  while (longest.size() < 255) longest += "Damaged records were found. ";
  std::vector<int> heights;
  for (const std::string& message : {std::string("Done."), longest}) {
    script.Do([&] { heights.push_back(FrontWindowOfProcess()->portRect.Height()); }).Type("\n");
    ShowAlert(message);
  }
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_LT(heights[0], heights[1]);

  Window* current = NewProgramWindow({.bounds = {100, 20, 400, 420}});
  const Rect size = current->portRect;
  const ScopedValue working(gCurrentWindow, current);
  const ScopedValue unseen(EntryProcess().noWindows, true);
  ShowAlert("Done.");
  EXPECT_EQ(current->portRect, size);
  CloseProcessWindow(current);
}

PROCESS_TEST(WindowPresenterTest, ErrorAlertStandsInFrontAndReturnDoesNotAcceptItsAction) {
  script.Do([] { EXPECT_EQ(GetFrontWindowClass(), WindowClass::kAlert); });
  script.Screenshot("error").Type("\n").Click("bOK");
  for (const bool accepted : {false, true}) {
    EXPECT_EQ(ShowErrorAlert("A record could not be read.", "Table: Customers, record 12",
                             "Accept to delete this record for good.", Error{-10502}),
              accepted);
  }

  script.Screenshot("error_add").Click("bAdd");
  EXPECT_EQ(AskQuestion({.form = "ErrorRuntime1", .otherButtons = {"bAdd"}}).otherButton, "bAdd");
}

PROCESS_TEST(WindowPresenterTest, EveryAlertFormOpens) {
  for (const char* form : {"attention", "attention2", "attention3", "messdejaoccupe2",
                           "MessageComp", "ErrorAction", "ErrorAction1"}) {
    script.Type("\n");
    EXPECT_TRUE(AskQuestion({.form = form}).accepted) << form;
  }
}

PROCESS_TEST(WindowPresenterTest, MissingFormCountsAsCancelledAndItsTextGoesToStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(AskQuestion({.form = "nowhere", .texts = {{"mess0", "Delete it?"}}}).accepted);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Delete it?"), std::string::npos);
}

}  // namespace
}  // namespace zq

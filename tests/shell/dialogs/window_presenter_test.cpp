#include "shell/dialogs/window_presenter.h"

#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "shell/reporting/progress_note.h"
#include "shell/windows/window_list.h"
#include "support/engine/dialog_fixture.h"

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

#include "formruntime/dialogs/error_alert_dialog.h"

#include "formruntime/dialogs/dialog_record.h"
#include "forms/format/form_record.h"
#include "language/language_error.h"
#include "language/values/variables.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

// The alert as the user meets it: the line that failed, with the failing token selected.
class ErrorAlertDialogTest : public LanguageTest {
 public:
  void EnterProcess() {
    LanguageTest::EnterProcess();
    gErrorAlertRunner = RunErrorAlertDialog;
  }

 protected:
  FormUser script;
};

PROCESS_TEST(ErrorAlertDialogTest, ShowsTheFailingLineAndContinueResumes) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  script.WaitTicks(30).Screenshot("error_alert").Click("bContinue");
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("after"), 1);
}

PROCESS_TEST(ErrorAlertDialogTest, EditKeepsTheErrorAndStopsTheMethod) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  script.Click("bEdit");
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_NE(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("after").IsUndefined());
}

// The line is shown as it was run: typing into it changes nothing.
PROCESS_TEST(ErrorAlertDialogTest, TheFailingLineTakesNoTyping) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  const auto shownLine = [] {
    const TextEdit* edit = GetWindowEntryState(TbxFrontWindow())->CurrentTextEdit();
    return edit ? edit->text : std::string("(no edit)");
  };
  std::string before;
  std::string after;
  script.Do([&] { before = shownLine(); })
      .Type("x")
      .Do([&] { after = shownLine(); })
      .Click("bContinue");
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_EQ(before, "list{9}:=1");
  EXPECT_EQ(after, before);
}

// The failing token is what is selected, in a line given to the alert and in a method's line.
PROCESS_TEST(ErrorAlertDialogTest, TheFailingTokenIsSelected) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  const auto selection = [] {
    const TextEdit* edit = GetWindowEntryState(TbxFrontWindow())->CurrentTextEdit();
    return edit ? std::pair(edit->selStart, edit->selEnd) : std::pair(-1, -1);
  };
  std::vector<std::pair<int, int>> seen;
  const auto note = [&] { seen.push_back(selection()); };
  script.Do(note).Click("bContinue");
  script.Do(note).Click("bContinue");
  ASSERT_EQ(RunErrorAlertDialog(
                {.message = "given", .line = "abcdefgh", .selectionStart = 2, .selectionEnd = 5}),
            ErrorAlertChoice::kContinue);
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  ASSERT_TRUE(Run("Faulty"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::pair(2, 5));
  // The method's line: at least one character of it, whatever token the language marks.
  EXPECT_LT(seen[1].first, seen[1].second);
  EXPECT_LE(seen[1].second, int(std::string_view("list{9}:=1").size()));
}

// Without a form that reads, the alert cannot come up: nothing is shown, and the error is kept, so
// that the method stops. The program's own form is hidden by one of the same name that is cut
// short, in a file on top.
PROCESS_TEST(ErrorAlertDialogTest, WithoutItsFormTheErrorIsKeptAndNothingIsShown) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  ASSERT_EQ(TbxCreateResFile("cut forms"), kNoErr);
  const ResFileRef forms = TbxOpenResFile("cut forms");
  ASSERT_NE(forms, kNoResFile);
  constexpr ResourceId kCutFormId = 31000;
  ASSERT_EQ(
      TbxAddResource(TbxNewHandleFrom(Bytes{0, 1, 2}), kFormResourceType, kCutFormId, "s_mess"),
      kNoErr);
  ASSERT_TRUE(Run("Faulty"));  // the script has no step: no dialog waits for the user
  EXPECT_EQ(TbxFrontWindow(), nullptr);
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  EXPECT_TRUE(Variable("after").IsUndefined());
  EXPECT_EQ(TbxCloseResFile(forms), kNoErr);
}

}  // namespace
}  // namespace zq

#include "formruntime/dialogs/error_alert_dialog.h"

#include "language/values/variables.h"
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

}  // namespace
}  // namespace zq

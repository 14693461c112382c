#include "language/interpreter/language_state.h"
#include "language/values/variables.h"
#include "shell/reporting/alerts.h"
#include "storage/records/record_load.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

using V = TypedValue;
using Methods = LanguageTest;

const LanguageTest::Method kControl{"Control", R"(total:=0
For (i; 3; 1; -1)
For (j; 1; 0)
never:=1
End for
total:=total+i
End for
n:=0
While (n<5)
n:=n+1
End while
Repeat
n:=n-2
Until (n<0)
Choose
When (n=0)
pick:="zero"
When (n=-1)
pick:="minus one"
Otherwise
pick:="other"
End choose
If (n=1)
branch:=1
Otherwise
branch:=2
End if)"};

void ExpectControlRan() {
  EXPECT_EQ(gLanguageError, kNoErr);
  EXPECT_EQ(FindVariableInProcess("total").AsReal(), 6);
  EXPECT_TRUE(FindVariableInProcess("never").IsUndefined());
  EXPECT_EQ(FindVariableInProcess("n").AsReal(), -1);
  EXPECT_EQ(FindVariableInProcess("pick").AsText(), "minus one");
  EXPECT_EQ(FindVariableInProcess("branch").AsReal(), 2);
}

PROCESS_TEST(Methods, RunTheirControlStructuresInEitherByteOrder) {
  OpenWithMethods({kControl});
  ASSERT_TRUE(Run("Control"));
  ExpectControlRan();
}

PROCESS_TEST(Methods, RunFromABigEndianStructure) {
  OpenWithMethods({kControl}, {}, {.order = ByteOrder::kBig});
  ASSERT_TRUE(Run("Control"));
  ExpectControlRan();
}

PROCESS_TEST(Methods, ReturnThroughTheResultAndStopEndlessRecursion) {
  OpenWithMethods({{"Factorial", "If ($1<=1)\n$0:=1\nOtherwise\n$0:=$1*Factorial($1-1)\nEnd if"},
                   {"Main", "result:=Factorial(5)\nadded:=AddTen(1;2)"},
                   {"AddTen", "$0:=$2+10"},
                   {"Deep", "x:=Deep"}});
  ASSERT_TRUE(Run("Main"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("result"), 120);
  EXPECT_EQ(Real("added"), 12);
  Run("Deep");
  EXPECT_EQ(LanguageError(), kErrInterrupted);
}

PROCESS_TEST(Methods, LeadThroughPointersToFieldsAndElements) {
  OpenWithMethods({{"Pointers", R"(p:=->x
p->:=5
y:=p->+1
q:=->list{2}
q->:=7
f:=->[Items]Price
f->:=3.5
price:=f->)"}});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  ASSERT_TRUE(Run("Pointers"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("x"), 5);
  EXPECT_EQ(Real("y"), 6);
  EXPECT_EQ(FindVariableInProcess("list").AsArray()->Get(2).AsReal(), 7);
  EXPECT_EQ(Real("price"), 3.5);
}

PROCESS_TEST(Methods, GoOnAfterTheErrorMethodHasSeenTheError) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}, {"OnError", "seen:=ERROR"}});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  gCurrentProcess->errorMethodInstalled = true;
  CurrentLanguageState().errorMethodName = "OnError";
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_EQ(Real("seen"), 53);
  EXPECT_EQ(Real("after"), 1);
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(gCurrentProcess->errorMethodInstalled);
  gCurrentProcess->errorMethodInstalled = false;
}

PROCESS_TEST(Methods, ShowTheAlertAndGoOnAfterContinue) {
  OpenWithMethods({{"Faulty", "list{9}:=1\nafter:=1"}});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  Run("Faulty");
  EXPECT_EQ(LanguageError(), kErrIndexOutOfRange);
  EXPECT_TRUE(Variable("after").IsUndefined());
  ASSERT_EQ(alerts.size(), 1u);

  alertAnswer = ErrorAlertChoice::kContinue;
  Run("Faulty");
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("after"), 1);
  EXPECT_EQ(alerts.size(), 2u);
}

PROCESS_TEST(Methods, ReportTheirFaults) {
  OpenWithMethods({{"Gone", ""}, {"Caller", "Gone"}, {"Target", "x"}, {"BadFor", "For (1; 2)\nEnd for"}});
  const std::pair<const char*, Error> cases[] = {
      {"Target", Error(37)},
      {"BadFor", Error(45)},
  };
  for (const auto& [method, error] : cases) {
    Run(method);
    EXPECT_EQ(LanguageError(), error) << method;
  }
}

}  // namespace
}  // namespace zq

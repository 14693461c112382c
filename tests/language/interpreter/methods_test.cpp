#include "foundation/resources/resource_manager.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/language_error.h"
#include "language/tokens/method_table.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "platform/memory/memory.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/reporting/alerts.h"
#include "shell/windows/window_list.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "support/engine/language_host.h"
#include "support/scripted_user.h"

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

// A While whose condition fails at once, and a branch that has run, go on after the end that
// closes their own structure, past the structures nested in them.
PROCESS_TEST(Methods, SkipPastTheStructuresNestedInAStructureLeft) {
  OpenWithMethods({{"Nested", R"(t:="a"
While (t="x")
While (t="y")
never:=1
End while
inside:=1
End while
Choose
When (t="a")
Choose
When (t="b")
never:=2
End choose
picked:=1
When (t="a")
never:=3
End choose
after:=1)"}});
  ASSERT_TRUE(Run("Nested"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("never").IsUndefined());
  EXPECT_TRUE(Variable("inside").IsUndefined());
  EXPECT_EQ(Real("picked"), 1);
  EXPECT_EQ(Real("after"), 1);
}

// The end of a loop that no loop opened ends the method.
PROCESS_TEST(Methods, EndAtTheEndOfALoopThatNeverStarted) {
  const std::pair<const char*, const char*> ends[] = {
      {"LoneWhile", "End while"}, {"LoneFor", "End for"}, {"LoneUntil", "Until (1=1)"}};
  std::vector<Method> methods;
  for (const auto& [name, end] : ends) {
    methods.push_back({name, std::string("count:=count+1\n") + end + "\nafter:=1"});
  }
  OpenWithMethods(methods);
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(end);
    SetVariableInProcess("count", V::Real(0));
    ASSERT_TRUE(Run(name));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("count"), 1);
    EXPECT_TRUE(Variable("after").IsUndefined());
  }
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

// Unless the structure asks for strict code, an index on a variable that is no array names the
// variable numbered by it.
class NumberedVariables : public LanguageTest {
 protected:
  void RunOn(uint16_t structureOptions) {
    OpenWithMethods({{"Numbered", "x3:=7\ny:=x{3}\nx{4}:=8"}}, {},
                    {.structureOptions = structureOptions});
    Run("Numbered");
  }
};

PROCESS_TEST(NumberedVariables, NameTheNumberedVariable) {
  RunOn(0);
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("y"), 7);
  EXPECT_EQ(Real("x4"), 8);
}

PROCESS_TEST(NumberedVariables, AreAnErrorInStrictCode) {
  RunOn(kStructureStrictLanguage);
  EXPECT_EQ(LanguageError(), kErrNotAnArray);
  EXPECT_TRUE(Variable("y").IsUndefined());
}

// A text in braces adds its characters to the name, in strict code as well: the variable read is
// the one of the joined name.
PROCESS_TEST(NumberedVariables, ATextIndexNamesTheVariableOfTheJoinedName) {
  OpenWithMethods({{"Joined", "xab:=9\nz:=x{\"a\"+\"b\"}"}}, {},
                  {.structureOptions = kStructureStrictLanguage});
  ASSERT_TRUE(Run("Joined"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("z"), 9);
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

// An If whose condition fails ends the method once the error method has run, however often the
// same If was passed before.
PROCESS_TEST(Methods, EndAtAnIfWhoseConditionFailedOnALaterPass) {
  OpenWithMethods({{"Faulty", R"(For (i; 1; 2)
If (list{i*2}>0)
inside:=1
End if
after:=i
End for)"},
                   {"OnError", "seen:=ERROR"}});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  gCurrentProcess->errorMethodInstalled = true;
  CurrentLanguageState().errorMethodName = "OnError";
  ASSERT_TRUE(Run("Faulty"));
  EXPECT_EQ(Real("seen"), 53);
  EXPECT_EQ(Real("after"), 1);
  EXPECT_TRUE(Variable("inside").IsUndefined());
  EXPECT_TRUE(alerts.empty());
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

// The alert's Edit answer stops the method once the line has run, with the stop code that no
// error method sees. An error method whose alert the user answered Edit is not taken up again.
PROCESS_TEST(Methods, StopAfterTheLineWhenTheAlertIsAnsweredEdit) {
  OpenWithMethods(
      {{"Faulty", "list{9}:=1\nafter:=1"}, {"OnError", "seen:=ERROR\nlist{10}:=1\nlater:=1"}});
  SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
  alertAnswer = ErrorAlertChoice::kEdit;
  Run("Faulty");
  EXPECT_EQ(LanguageError(), kErrStopAfterLine);
  EXPECT_TRUE(Variable("after").IsUndefined());
  ASSERT_EQ(alerts.size(), 1u);

  gCurrentProcess->errorMethodInstalled = true;
  CurrentLanguageState().errorMethodName = "OnError";
  Run("Faulty");
  EXPECT_EQ(Real("seen"), 53);
  EXPECT_EQ(alerts.size(), 2u);
  EXPECT_EQ(LanguageError(), kErrStopAfterLine);
  EXPECT_TRUE(Variable("later").IsUndefined());
  EXPECT_TRUE(Variable("after").IsUndefined());
  EXPECT_FALSE(gCurrentProcess->errorMethodInstalled);
  gCurrentProcess->errorMethodInstalled = false;
}

PROCESS_TEST(Methods, ReportTheirFaults) {
  OpenWithMethods(
      {{"Gone", ""}, {"Caller", "Gone"}, {"Target", "x"}, {"BadFor", "For (1; 2)\nEnd for"}});
  const std::pair<const char*, Error> cases[] = {
      {"Target", Error(37)},
      {"BadFor", Error(45)},
  };
  for (const auto& [method, error] : cases) {
    Run(method);
    EXPECT_EQ(LanguageError(), error) << method;
  }
}

// A condition counts only when it is a boolean: otherwise it is false, and in strict code an error
// that stops the method at its line.
class NonBooleanConditions : public LanguageTest {
 protected:
  void RunEach(bool strict) {
    const std::vector<Method> methods = {
        {"IfNumber", "If (1)\ninside:=1\nEnd if\nafter:=1"},
        {"WhileText", "While (\"a\")\ninside:=1\nEnd while\nafter:=1"},
        {"UntilNumber", "Repeat\ninside:=1\nUntil (1)\nafter:=1"},
        {"WhenNumber", "Choose\nWhen (1)\ninside:=1\nOtherwise\nother:=1\nEnd choose\nafter:=1"},
    };
    OpenWithMethods(methods, {},
                    {.structureOptions = uint16_t(strict ? kStructureStrictLanguage : 0)});
    for (const Method& method : methods) {
      for (const char* name : {"inside", "other", "after"}) SetVariableInProcess(name, V::Real(0));
      Run(method.name);
      EXPECT_EQ(LanguageError(), strict ? kErrNonBooleanCondition : kNoErr) << method.name;
      EXPECT_EQ(Real("after"), strict ? 0 : 1) << method.name;
      // The body of a Repeat runs once before its condition; no other body runs.
      EXPECT_EQ(Real("inside"), method.name == "UntilNumber" ? 1 : 0) << method.name;
      EXPECT_EQ(Real("other"), method.name == "WhenNumber" && !strict ? 1 : 0) << method.name;
    }
  }
};

PROCESS_TEST(NonBooleanConditions, CountAsFalse) { RunEach(false); }
PROCESS_TEST(NonBooleanConditions, StopStrictCode) { RunEach(true); }

// The loop variable keeps its kind: the start is converted into it and the step added in it.
PROCESS_TEST(Methods, CountForLoopsInTheKindOfTheirVariable) {
  struct Case {
    const char* declare;
    ValueKind kind;
  };
  const Case cases[] = {
      {"Make longint variables(i)", ValueKind::kLongint},
      {"Make time variables(i)", ValueKind::kTime},
      {"Make 64 bit integer variables(i)", ValueKind::kInt64},
      {"Make real variables(i)", ValueKind::kReal},
  };
  std::vector<Method> methods;
  for (const Case& c : cases) {
    methods.push_back(
        {std::string("Loop") + std::to_string(methods.size()), std::string(c.declare) + R"(
i:=0
passes:=0
For (i; 2; 9; 3.5)
passes:=passes+1
End for
down:=0
For (i; 3; 1; -1)
down:=down+i
End for)"});
  }
  OpenWithMethods(methods);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].declare);
    ASSERT_TRUE(Run(methods[n].name));
    EXPECT_EQ(LanguageError(), kNoErr);
    const V i = Variable("i");
    EXPECT_TRUE(i.Is(cases[n].kind)) << int(i.Kind());
    EXPECT_EQ(Real("down"), 6);
    EXPECT_EQ(i.AsReal(), 0);
    // A whole kind steps by the whole part of 3.5, 4 (2, 6); a real goes 2, 5.5, 9.
    EXPECT_EQ(Real("passes"), cases[n].kind == ValueKind::kReal ? 3 : 2);
  }
}

// A step of 0 or more counts up, however small: 1, 1.5 and 2 at a step of one half, and the end
// is reached within its tolerance.
PROCESS_TEST(Methods, CountForLoopsUpByAStepBelowOne) {
  OpenWithMethods({{"Halves", R"(passes:=0
For (i; 1; 2; 0.5)
passes:=passes+1
End for
tenths:=0
For (i; 0; 1; 0.1)
tenths:=tenths+1
End for)"}});
  ASSERT_TRUE(Run("Halves"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("passes"), 3);
  EXPECT_EQ(Real("tenths"), 11);
}

// A whole loop variable cannot pass the longint limits: the loop ends after the pass that the step
// could not go beyond. A loop that went on would stop at its eleventh pass with an error.
PROCESS_TEST(Methods, ForLoopsEndAtTheLongintLimits) {
  struct Case {
    const char* declare;
    const char* parts;
    int passes;
    double last;
  };
  const Case cases[] = {
      {"Make longint variables(i)", "2147483645; 2147483647", 3, 2147483647},
      {"Make longint variables(i)", "2147483644; 2147483646", 3, 2147483647},
      {"Make longint variables(i)", "2147483646; 2147483647; 2", 1, 2147483646},
      {"Make longint variables(i)", "2147483646; 3000000000", 2, 2147483647},
      {"Make longint variables(i)", "-2147483646; -2147483648; -1", 3, -2147483648.0},
      {"Make longint variables(i)", "-2147483645; -2147483647; -1", 3, -2147483648.0},
      {"Make time variables(i)", "2147483646; 2147483647", 2, 2147483647},
  };
  std::vector<Method> methods;
  for (const Case& c : cases) {
    methods.push_back({"Loop" + std::to_string(methods.size()),
                       std::string(c.declare) + "\npasses:=0\nFor (i; " + c.parts + R"()
passes:=passes+1
If (passes>10)
stop:=1+"endless"
End if
End for)"});
  }
  OpenWithMethods(methods);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].parts);
    ASSERT_TRUE(Run(methods[n].name));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("passes"), cases[n].passes);
    EXPECT_EQ(Variable("i").AsReal(), cases[n].last);
  }
}

// A method of the linked form follows the line numbers that each line holds, with no keywords: a
// condition line goes to one line when it holds and to the other when it does not.
// A method of the linked form of four lines: the first, then while the second holds the third,
// then the fourth. Saved, and loaded again from the database.
MethodCode SaveLinkedLoop(std::string_view start, std::string_view condition, std::string_view body,
                          std::string_view end) {
  MethodCode linked{.lines = TokenizeMethodText(std::string(start) + "\n" + std::string(condition) +
                                                "\n" + std::string(body) + "\n" + std::string(end)),
                    .form = MethodForm::kLinked};
  EXPECT_EQ(linked.lines.size(), 4u);
  if (linked.lines.size() != 4) return {};
  linked.lines[0].nextLine = 2;
  linked.lines[1].isCondition = true;
  linked.lines[1].lineIfTrue = 3;
  linked.lines[1].nextLine = 4;
  linked.lines[2].nextLine = 2;
  EXPECT_EQ(SaveMethodCode(linked), kNoErr);
  return linked;
}

PROCESS_TEST(Methods, OfTheLinkedFormFollowTheirStoredLines) {
  OpenWithMethods({{"Main", "x:=1"}});
  const MethodCode linked = SaveLinkedLoop("n:=0", "n<3", "n:=n+1", "done:=n");
  Reopen();
  const MethodCode loaded = LoadMethodCode(linked.methodId);
  ASSERT_EQ(loaded.form, MethodForm::kLinked);
  CallMethodChecked(loaded, {});
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("done"), 3);
}

// A linked method takes each line by itself, the quick way for lines of reals: Option and a click
// in its own window stop a long loop of such statements too, before its end.
PROCESS_TEST(Methods, OfTheLinkedFormStopAtOptionAndAClick) {
  OpenWithMethods({{"Main", "x:=1"}});
  constexpr int kPasses = 1000000;
  const MethodCode linked =
      SaveLinkedLoop("n:=0", "n<" + std::to_string(kPasses), "n:=n+1", "after:=1");
  Reopen();
  const MethodCode loaded = LoadMethodCode(linked.methodId);
  test::ScriptedUser user;
  Window* window = TbxNewWindow({.bounds = {100, 100, 200, 300}, .title = "Own"});
  SetWindowOwner(window, CurrentProcessNumber());
  user.HoldKeys(kOptionKey).Click(Point{150, 150});
  CallMethodChecked(loaded, {});
  EXPECT_TRUE(user.IsDone());
  EXPECT_EQ(LanguageError(), Error(1006));
  EXPECT_GT(Real("n"), 0);
  EXPECT_LT(Real("n"), kPasses);
  EXPECT_TRUE(Variable("after").IsUndefined());
  TbxCloseWindow(window);
}

class SavedMethods : public LanguageTest {
 protected:
  void SaveAndReload(ByteOrder order) {
    OpenWithMethods({{"Main", "x:=1"}}, {}, {.order = order});
    MethodCode added{.lines = TokenizeMethodText("x:=2\ny:=x+1"), .header = {7, 9}};
    ASSERT_EQ(SaveMethodCode(added), kNoErr);
    ASSERT_NE(added.methodId, 0);
    const int16_t mainId = MethodEntry(FindMethodIndexByName("Main"))->resourceId;
    EXPECT_NE(added.methodId, mainId);
    MethodCode main = LoadMethodCode(mainId);
    main.lines = TokenizeMethodText("x:=5");
    ASSERT_EQ(SaveMethodCode(main), kNoErr);
    EXPECT_EQ(main.methodId, mainId);

    Reopen();
    const MethodCode loaded = LoadMethodCode(added.methodId);
    EXPECT_EQ(loaded.lines, added.lines);
    EXPECT_EQ(loaded.header, added.header);
    ASSERT_TRUE(Run("Main"));
    EXPECT_EQ(Real("x"), 5);
  }
};

PROCESS_TEST(SavedMethods, TakeANewIdOrKeepTheirOwn) { SaveAndReload(kNativeOrder); }
PROCESS_TEST(SavedMethods, AreWrittenInABigEndianStructuresOrder) {
  SaveAndReload(ByteOrder::kBig);
}

PROCESS_TEST(Methods, StillFindTheirTableAfterItIsReplacedInTheOpenFile) {
  OpenWithMethods({{"Main", "x:=1"}, {"Other", "x:=2"}});
  const std::vector<SampleResource> replaced = MethodResources({{"Renamed", "x:=3"}});
  ASSERT_EQ(AddStructureResource("TPZQ"_cc, 0, replaced.front().data), kNoErr);
  ASSERT_TRUE(Run("Other"));
  EXPECT_EQ(Real("x"), 2);
}

// Option held while the mouse goes down in one of the process's windows stops a method that would
// never end, and the click reaches nothing.
PROCESS_TEST(Methods, StopAtOptionAndAClickInTheirOwnWindow) {
  OpenWithMethods({{"Endless", "n:=0\nWhile (n>=0)\nn:=n+1\nEnd while\nafter:=1"}});
  test::ScriptedUser user;
  Window* window = TbxNewWindow({.bounds = {100, 100, 200, 300}, .title = "Own"});
  SetWindowOwner(window, CurrentProcessNumber());
  user.HoldKeys(kOptionKey).Click(Point{150, 150});
  Run("Endless");
  EXPECT_TRUE(user.IsDone());
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(LanguageError(), Error(1006));
  EXPECT_GT(Real("n"), 0);
  EXPECT_TRUE(Variable("after").IsUndefined());
  EventRecord event;
  EXPECT_FALSE(GetProcessEvent(kMouseDownMask, event));
  TbxCloseWindow(window);
}

// A method whose stored code is cut short runs not at all: the damage is told, and the method
// that called it stops there.
// A parameter's number is at most 32767, and 65535 stands for "$" before "{", which wants its
// index. Any other number is a name that did not resolve: the method is kept and loads, and that
// line stops it with its error.
PROCESS_TEST(Methods, AParameterBeyondTheLastIsANameThatDidNotResolve) {
  const std::pair<std::string, Error> cases[] = {
      {"$32767", kNoErr},    {"$32768", kErrUnresolvedName}, {"$65534", kErrUnresolvedName},
      {"$65535", Error(46)}, {"$65537", kErrUnresolvedName}, {"$4294967297", kErrUnresolvedName},
  };
  std::vector<Method> methods;
  for (const auto& [parameter, error] : cases) {
    methods.push_back({"Set" + parameter.substr(1), "before:=1\n" + parameter + ":=2\nafter:=1"});
  }
  OpenWithMethods(methods);
  for (const auto& [parameter, error] : cases) {
    for (const char* name : {"before", "after"}) SetVariableInProcess(name, V::Real(0));
    ASSERT_TRUE(Run("Set" + parameter.substr(1)));
    EXPECT_EQ(LanguageError(), error) << parameter;
    EXPECT_EQ(Real("before"), 1) << parameter;
    EXPECT_EQ(Real("after"), error ? 0 : 1) << parameter;
  }
}

PROCESS_TEST(Methods, ADamagedMethodIsRefusedAndStopsItsCaller) {
  OpenWithMethods({{"Caller", "before:=1\nDamaged\nafter:=1"}, {"Damaged", "x:=1\ny:=2"}});
  {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    constexpr ResourceId kDamagedCode = 1001;  // the second method's
    const RawHandle code = GetResource("CCZQ"_cc, kDamagedCode);
    ASSERT_TRUE(code);
    TbxSetHandleSize(code, code.Size() - 3);
  }
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(LanguageError(), Error(1000 - kErrBadResourceFile));  // kept as a runtime error
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(Real("before"), 1);
  EXPECT_TRUE(Variable("x").IsUndefined());
  EXPECT_TRUE(Variable("after").IsUndefined());
}

}  // namespace
}  // namespace zq

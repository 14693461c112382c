// Lines of reals run on their own path; these hold it to what the general evaluator gives, and to
// its bindings staying right when tables change under them.

#include <cmath>

#include "language/interpreter.h"
#include "language/interpreter/operators.h"
#include "language/tokens/method_table.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

using V = TypedValue;
using NumericLines = LanguageTest;

struct Case {
  const char* expression;
  V value;
};

PROCESS_TEST(NumericLines, GiveWhatTheOperatorsGiveReals) {
  OpenWithMethods({});
  SetVariableInProcess("a", V::Real(7.5));
  SetVariableInProcess("b", V::Real(2));
  SetVariableInProcess("c", V::Real(-3));
  SetVariableInProcess("tenth", V::Real(0.1 + 0.2));
  const Case cases[] = {
      {"a+b*c", V::Real(-28.5)},          // left to right
      {"a-(b*c)", V::Real(13.5)},         // a group
      {"((a))", V::Real(7.5)},            // groups in groups
      {"-a+b", V::Real(-5.5)},            // a leading minus
      {"a*-b", V::Real(-15)},             // a minus after an operator
      {"--a", V::Real(7.5)},              // two cancel
      {"-(b*c)", V::Real(6)},             // a negated group
      {"a\\b", V::Real(3)},               // a real quotient floors
      {"c\\b", V::Real(-2)},
      {"c%b", V::Real(-1)},               // the remainder of whole numbers
      {"a%0", V::Real(0)},                // by 0 gives 0
      {"b^3", V::Real(8)},
      {"a>b", V::Boolean(true)},
      {"(a<=b)", V::Boolean(false)},
      {"tenth=0.3", V::Boolean(true)},    // equality within the tolerance
      {"tenth#0.3", V::Boolean(false)},
      {"a*2>=15", V::Boolean(true)},
      // Not a number is equal to nothing, and neither below nor above anything.
      {"((b-b)/0)=((b-b)/0)", V::Boolean(false)},
      {"((b-b)/0)#1", V::Boolean(true)},
      {"((b-b)/0)<1", V::Boolean(false)},
      {"((b-b)/0)<=1", V::Boolean(false)},
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression << " gives " << value.AsReal();
    EXPECT_EQ(LanguageError(), kNoErr) << c.expression;
  }
  EXPECT_TRUE(std::isinf(Evaluate("a/0").AsReal()));

  // Statements store into the variable that holds a real, and create one that does not exist.
  Execute("a:=a-b*c");
  EXPECT_EQ(Real("a"), -16.5);
  Execute("fresh:=b+1");
  EXPECT_EQ(Real("fresh"), 3);
}

// Values that are not reals, and reals in places the path does not take, give the general
// evaluator's result or error.
PROCESS_TEST(NumericLines, LeaveOtherValuesToTheGeneralWay) {
  OpenWithMethods({});
  SetVariableInProcess("r", V::Real(5));
  SetVariableInProcess("whole", V::Longint(7));
  SetVariableInProcess("word", V::Text("ab"));
  const Case cases[] = {
      {"whole\\2", V::Real(3)},
      {"r+whole", V::Real(12)},
      {"word*2", V::Text("abab")},
      {"r+(whole<1)", V()},  // a real and a boolean do not combine
  };
  for (const Case& c : cases) {
    const V value = Evaluate(c.expression);
    EXPECT_TRUE(value == c.value) << c.expression;
  }
  EXPECT_EQ(LanguageError(), kErrKindsDoNotCombine);

  const std::pair<const char*, Error> errors[] = {
      {"(r>1)+1", kErrKindsDoNotCombine},
      {"(r>1)*(r>2)", kErrBooleanOperator},
      {"r*+2", kErrNumberOperator},  // "*+" is one operator, not for numbers
      {"nothing+1", kErrKindsDoNotCombine},
  };
  for (const auto& [expression, error] : errors) {
    Evaluate(expression);
    EXPECT_EQ(LanguageError(), error) << expression;
  }

  // A real into a text variable replaces it; a declared longint keeps its kind.
  Execute("word:=r+1");
  EXPECT_TRUE(Variable("word") == V::Real(6));
  FindVariableEntry("whole")->flags |= kVariableDeclared;
  Execute("whole:=r*1.4");
  EXPECT_TRUE(Variable("whole") == V::Longint(7));
  // A declared real stays declared and takes the number.
  FindVariableEntry("r")->flags |= kVariableDeclared;
  Execute("r:=r+0.25");
  EXPECT_TRUE(Variable("r") == V::Real(5.25));
  EXPECT_NE(FindVariableEntry("r")->flags & kVariableDeclared, 0);
}

// A line keeps the entries it found; they must be found again when the table they were in goes.
PROCESS_TEST(NumericLines, FindTheirVariablesAgainInANewTable) {
  OpenWithMethods({{"Count", "$n:=1\n$n:=$n+1\nlast:=$n"}, {"Twice", "<>t:=<>t+1"}});
  for (int pass = 0; pass < 3; ++pass) {
    SetVariable("t", V::Real(10 * pass));
    ASSERT_TRUE(Run("Twice"));
    EXPECT_EQ(FindVariable("t").AsReal(), 10 * pass + 1);
    gVariableTable = {};  // as when the program lets its caches go
  }
  // Locals are new at each call.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Run("Count"));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("last"), 2);
  }
  // Another process has a table of its own.
  SetVariableInProcess("p", V::Real(1));
  const TokenizedCode line = TokenizeLine("p:=p*2", {});
  ExecuteLine(line, LineMode::kStatement, LineContext{});
  EXPECT_EQ(Real("p"), 2);
  const auto previous = CurrentVariables().processTable;
  CurrentVariables().processTable = std::make_shared<VariableTable>();
  SetVariableInProcess("p", V::Real(100));
  ExecuteLine(line, LineMode::kStatement, LineContext{});
  EXPECT_EQ(Real("p"), 200);
  CurrentVariables().processTable = previous;
  ExecuteLine(line, LineMode::kStatement, LineContext{});
  EXPECT_EQ(Real("p"), 4);
  // Variables erased by name go, and one made again is a new entry.
  ASSERT_EQ(CurrentVariables().processTable->EraseNamesBeginningWith("p"), 1);
  SetVariableInProcess("p", V::Real(3));
  ExecuteLine(line, LineMode::kStatement, LineContext{});
  EXPECT_EQ(Real("p"), 6);
}

// A method's loop runs its lines of reals on their own path. A pass in which a line no longer
// qualifies goes the general way, with its result or error; the error names its own line, and
// the variables that the line found are found again once their entries have gone.
PROCESS_TEST(NumericLines, KeepTheGeneralWayWhenALoopChangesUnderThem) {
  OpenWithMethods({
      {"Kinds", "total:=0\nFor (i; 1; 6)\ntotal:=total+i\nIf (i=3)\ntotal:=\"x\"\nEnd if\n"
                "End for"},
      {"Emptied", "n:=0\nm:=0\nFor (i; 1; 5)\nn:=n+1\nm:=m+n\nIf (i=2)\n"
                  "Empty a variable(\"n\")\nn:=10\nEnd if\nEnd for"},
      {"Whole", "w:=0\nFor (i; 1; 4)\nw:=w+i\nIf (i=2)\nMake longint variables(w)\nEnd if\n"
                "End for"},
  });
  Run("Kinds");
  EXPECT_EQ(LanguageError(), kErrKindsDoNotCombine);
  EXPECT_EQ(Real("i"), 4);
  EXPECT_EQ(Text("total"), "x");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].line, "total:=total+i");

  // n is erased at the second pass and made again: 1, 2, then 11, 12, 13.
  ASSERT_TRUE(Run("Emptied"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("n"), 13);
  EXPECT_EQ(Real("m"), 1 + 2 + 11 + 12 + 13);

  // A real declared a longint mid-loop stays one through the general way.
  ASSERT_TRUE(Run("Whole"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("w") == V::Longint(10));
}

// The entries that a line found, and those of a loop's variable, belong to the table of the run
// that found them: a method that calls itself, a local beside a process variable of the same
// name, a method run again, a loop variable given another kind and a method saved anew each get
// their own.
PROCESS_TEST(NumericLines, KeepEachRunsOwnEntries) {
  OpenWithMethods({
      {"Nest",
       "depth:=depth+1\n$mine:=depth*10\nIf (depth<3)\nNest\nEnd if\n"
       "$mine:=$mine+1\ntotal:=total+$mine"},
      {"Shadow", "x:=1\n$x:=100\nFor ($k; 1; 3)\nx:=x+$x\n$x:=$x+1\nEnd for\nlocal:=$x"},
      {"Retyped",
       "n:=0\nFor (i; 1; 5)\nn:=n+i\nIf (i=2)\nMake longint variables(i)\nEnd if\n"
       "End for"},
      {"Edited", "e:=e+1"},
  });
  // Each level's $mine is its own: 31, 21 and 11, the inner table gone before the outer adds.
  SetVariableInProcess("depth", V::Real(0));
  SetVariableInProcess("total", V::Real(0));
  ASSERT_TRUE(Run("Nest"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("total"), 31 + 21 + 11);

  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(Run("Shadow"));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("x"), 1 + 100 + 101 + 102);
    EXPECT_EQ(Real("local"), 103);
    EXPECT_TRUE(Variable("k").IsUndefined());
  }

  // A method kept and run again keeps its lines, and their plans, but its locals are new.
  const MethodCode kept{.lines = TokenizeMethodText("$y:=5\n$y:=$y+1\ny:=$y*2")};
  for (int pass = 0; pass < 2; ++pass) {
    CallMethodChecked(kept, {});
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("y"), 12);
  }

  // The loop goes on in the new kind, and its variable's entry is the same one.
  ASSERT_TRUE(Run("Retyped"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("n"), 15);
  EXPECT_TRUE(Variable("i") == V::Longint(6));

  SetVariableInProcess("e", V::Real(1));
  ASSERT_TRUE(Run("Edited"));
  EXPECT_EQ(Real("e"), 2);
  MethodCode edited = LoadMethodCode(MethodEntry(FindMethodIndexByName("Edited"))->resourceId);
  edited.lines = TokenizeMethodText("e:=e*10");
  ASSERT_EQ(SaveMethodCode(edited), kNoErr);
  ASSERT_TRUE(Run("Edited"));
  EXPECT_EQ(Real("e"), 20);
}

}  // namespace
}  // namespace zq

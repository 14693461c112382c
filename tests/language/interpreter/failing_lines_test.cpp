// Lines whose expression cannot be evaluated: each error stops the method at that line, and the
// variable that the line would have set keeps its value.

#include <functional>

#include "language/interpreter/evaluator.h"
#include "language/interpreter/operators.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/system/enum_set.h"
#include "platform/system/scoped.h"
#include "shell/process/process.h"
#include "storage/structure/structure.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

using V = TypedValue;

struct FailingLine {
  std::string expression;  // assigned to x, in a method whose next line sets `after`
  Error error;
};

class FailingLines : public LanguageTest {
 protected:
  // Runs each expression as "x:=expression" in a method of its own, with the variables that
  // `prepare` sets, and checks the error, x and that the method went no further.
  void ExpectEachFails(const std::vector<FailingLine>& lines, const std::function<void()>& prepare,
                       SampleOptions options = {}) {
    std::vector<Method> methods;
    for (size_t i = 0; i < lines.size(); ++i) {
      methods.push_back({"Line" + std::to_string(i), "x:=" + lines[i].expression + "\nafter:=1"});
    }
    OpenWithMethods(methods, {}, options);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& expression = lines[i].expression;
      prepare();
      SetVariableInProcess("x", V::Text("before"));
      SetVariableInProcess("after", V::Real(0));
      ASSERT_TRUE(Run(methods[i].name)) << expression;
      EXPECT_EQ(LanguageError(), lines[i].error) << expression;
      EXPECT_TRUE(Variable("x") == V::Text("before")) << expression;
      EXPECT_EQ(Real("after"), 0) << expression << ": the method went on";
    }
  }
};

const std::string kDate = "!01/01/2001!";
const std::string kTime = "\xA0" "01:00:00\xA0";
const std::string kOpenCharacter = "\xB2";
const std::string kCloseCharacter = "\xB3";

// The operator codes that a pair of kinds does not take, and the pairs that do not combine.
PROCESS_TEST(FailingLines, AnOperatorThatTheKindsDoNotTakeStopsTheLine) {
  ExpectEachFails(
      {
          {"0x07*+0x02", kErrNumberOperator},
          {"(0x07)~0x02", kErrNumberOperator},
          {"0x07\xB1" "0x02", kErrNumberOperator},
          {kTime + "&" + kTime, kErrNumberOperator},
          {kTime + "~" + kTime, kErrNumberOperator},
          {"big&1", kErrNumberOperator},
          {"big*+big", kErrNumberOperator},
          {kDate + "+" + kDate, kErrDateOperator},
          {kDate + "*" + kDate, kErrDateOperator},
          {kDate + "*2", kErrKindsDoNotCombine},
          {"2*" + kDate, kErrKindsDoNotCombine},
          {kDate + "+\"a\"", kErrKindsDoNotCombine},
          {"\"a\"+" + kDate, kErrKindsDoNotCombine},
          {kTime + "+" + kDate, kErrKindsDoNotCombine},
          {kTime + "+\"a\"", kErrKindsDoNotCombine},
          {"\"ab\"-2", kErrKindsDoNotCombine},
          {"2+(1=1)", kErrKindsDoNotCombine},
          {"big+\"a\"", kErrKindsDoNotCombine},
          {"(->n)+1", kErrKindsDoNotCombine},
          {"(->n)<(->n)", kErrKindsDoNotCombine},
      },
      [] { SetVariableInProcess("big", V::Int64(5)); });
}

// Indexes and character brackets on operands that do not take them, and names that are not texts,
// in a structure that asks for strict code: an index on a variable that is no array is an error.
PROCESS_TEST(FailingLines, AnOperandThatCannotBeReadStopsTheLine) {
  ExpectEachFails(
      {
          {"\xA4(3)", kErrNotAText},
          {"n" + kOpenCharacter + "1" + kCloseCharacter, kErrNotAText},
          {"(2)" + kOpenCharacter + "1" + kCloseCharacter, kErrNotAText},
          {"t" + kOpenCharacter + kDate + kCloseCharacter, kErrCharacterIndex},
          {"data{3}", kErrIndexOutOfRange},
          {"(data){3}", kErrIndexOutOfRange},
          {"(data){-1}", kErrIndexOutOfRange},
          {"(data){\"a\"}", kErrCharacterIndex},
          {"n{2}", kErrNotAnArray},
          {"list{" + kDate + "}", kErrElementIndexKind},
          {"grid{1}{\"a\"}", kErrCharacterIndex},
          {"->n{2}", kErrNotAnArray},
          {"->list{\"a\"}", kErrElementIndexKind},
          {"p->{\"a\"}", kErrElementIndexKind},
          {"->3", kErrPointerTarget},
          {"[Nowhere]Nothing+1", kErrUnresolvedName},
      },
      [this] {
        SetVariableInProcess("n", V::Real(5));
        SetVariableInProcess("t", V::Text("abc"));
        SetVariableInProcess("data", V::Blob({1, 2, 3}));
        SetVariableInProcess("list", V(ValueArray(ValueKind::kRealArray, 3)));
        Execute("Make an array of reals(grid;2;3)");
        SetVariableInProcess("p", V::Pointer(VariableRef{"list"}));
      },
      {.structureOptions = kStructureStrictLanguage});
}

// A process that is asked to end runs no more code: a method does not start, and a line gives
// the abort error without running.
PROCESS_TEST(FailingLines, NothingRunsInAProcessAskedToEnd) {
  OpenWithMethods({{"Set", "x:=1"}});
  const ScopedMember ending(gCurrentProcess->marks, ProcessMark::kAbortRequested);
  ASSERT_TRUE(Run("Set"));
  EXPECT_TRUE(Variable("x").IsUndefined());
  Execute("x:=2");
  EXPECT_EQ(LanguageError(), kErrAbortRequested);
  EXPECT_TRUE(Variable("x").IsUndefined());
}

// What the same operands give when they can be read.
PROCESS_TEST(FailingLines, TheSameOperandsReadWhenTheyCan) {
  OpenWithMethods({});
  SetVariableInProcess("data", V::Blob({1, 2, 3}));
  SetVariableInProcess("named", V::Real(4));
  SetVariableInProcess("big", V::Int64(5));
  const std::pair<const char*, V> cases[] = {
      {"data{2}", V::Longint(3)},
      {"\xA4(\"named\")+1", V::Real(5)},
      {"big+big", V::Int64(10)},
      {"big<big", V::Boolean(false)},
      {"0x07<0x08", V::Boolean(true)},
      {"0x07-0x08", V::Longint(-1)},
  };
  for (const auto& [expression, value] : cases) {
    EXPECT_TRUE(Evaluate(expression) == value) << expression;
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
  }
}

// A parameter named by an index reads the parameter of that number; an index that is no number
// stops the method.
PROCESS_TEST(FailingLines, AParameterByIndexNeedsANumber) {
  OpenWithMethods({{"Second", "$0:=${2}"},
                   {"Third", "$0:=${3}"},
                   {"ByText", "$0:=${\"a\"}\nafter:=1"},
                   {"Main", "got:=Second(1;\"two\")\npast:=Third(1;\"two\")"}});
  ASSERT_TRUE(Run("Main"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("got"), "two");
  EXPECT_TRUE(Variable("past").IsUndefined());  // one past the last parameter
  SetVariableInProcess("got", V::Text("kept"));
  Execute("got:=ByText(1)");
  EXPECT_EQ(LanguageError(), kErrElementIndexKind);
  EXPECT_EQ(Text("got"), "kept");
  EXPECT_TRUE(Variable("after").IsUndefined());
}

// While a host hook holds the code, locals and parameters are the host's: reading one, or assigning
// a local, is an error. A process variable is still read and assigned.
PROCESS_TEST(FailingLines, UnderAHostHookLocalsAndParametersCannotBeRead) {
  OpenWithMethods({});
  const ScopedValue host(gTraceHook, [](HostHookBlock&) {});
  for (const char* statement : {"x:=$here", "x:=$1", "x:=${1}", "$here:=\"set\""}) {
    SetVariableInProcess("x", V::Text("before"));
    Execute(statement);
    EXPECT_EQ(LanguageError(), kErrLocalInCompiledMode) << statement;
    EXPECT_TRUE(Variable("x") == V::Text("before")) << statement;
  }
  Execute("x:=\"set\"");
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("x"), "set");
}

}  // namespace
}  // namespace zq

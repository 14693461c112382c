#include "language/dispatch/routine_call.h"
#include "support/engine/language_host.h"

// The routines that the interpreter calls for operators, through the dispatcher: their result
// goes to the call's result cell.

namespace zq {
namespace {

using V = TypedValue;
using InternalRoutines = LanguageTest;

V Call(int number, std::vector<RoutineArgument> arguments, V result = {}) {
  gRoutineNumber = static_cast<int16_t>(number);
  gRoutineResult = &result;
  DispatchRoutine(std::span(arguments));
  return result;
}

PROCESS_TEST(InternalRoutines, CompareAndCombineTextsAndDates) {
  OpenWithMethods({});
  const V march{V::Date({1, 3, 1999})}, february{V::Date({28, 2, 1999})};
  struct Case {
    int number;
    std::vector<RoutineArgument> arguments;
    V result;
    V expected;
  };
  const Case cases[] = {
      {2052, {march, february}, {}, V::Integer(1)},
      {2052, {march, march}, {}, V::Integer(0)},
      {2052, {february, march}, {}, V::Integer(-1)},
      {2051, {V::Text("abc"), V::Text("ABD")}, {}, V::Integer(-1)},
      {2053, {V::String("abcdef"), V::String("abc@")}, {}, V::Integer(0)},
      {2057, {V::Date({1, 3, 2000}), V::Date({28, 2, 2000})}, {}, V::Real(2)},
      {2059, {V::Date({31, 12, 1999}), V::Real(1)}, {}, V::Date({1, 1, 2000})},
      {2058, {V::Date({1, 3, 2000}), V::Real(1)}, {}, V::Date({29, 2, 2000})},
      {2056, {V::Real(0), V::Text("ab")}, {}, V::Text("")},
      {2056, {V::Text("ab"), V::Real(3)}, {}, V::Text("ababab")},
      {2056, {V::String("ab"), V::Real(7)}, V::String("", 10), V::String("ababababab", 10)},
      {2060, {V::Real(2), V::Real(3), OperatorArgument{OperatorCode::kTimes}}, {}, V::Real(6)},
  };
  for (const Case& c : cases) {
    const V result = Call(c.number, c.arguments, c.result);
    EXPECT_TRUE(result == c.expected) << c.number << " gives " << GetValueAsText(result).ToString();
  }
  EXPECT_EQ(LanguageError(), kNoErr);
  Call(2061, {V::Real(33)});
  EXPECT_EQ(LanguageError(), Error(33));
}

}  // namespace
}  // namespace zq

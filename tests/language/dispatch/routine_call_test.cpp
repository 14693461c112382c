#include "language/dispatch/routine_call.h"

#include "language/values/variables.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using V = TypedValue;
using Dispatch = ProcessTest;

// Dispatches a call of the routine with the arguments and gives its result.
V Call(int number, std::vector<RoutineArgument> arguments = {}, V result = {}) {
  gRoutineNumber = static_cast<int16_t>(number);
  gRoutineResult = &result;
  DispatchRoutine(std::span(arguments));
  return result;
}

int gCalls = 0;
uint16_t gSelector = 0;
void Counting(RoutineCallFrame& frame) {
  ++gCalls;
  gSelector = frame.selector;
  SetResultLong(frame, frame.Count());
}

PROCESS_TEST(Dispatch, RunsTheInstalledRoutineOrNothing) {
  ClearRoutineTable();
  gCalls = 0;
  InstallRoutine(100, Counting, 7);
  InstallRoutine(2050, Counting);
  InstallRoutine(639, Counting);  // outside both tables
  EXPECT_FALSE(IsRoutineInstalled(639));

  EXPECT_TRUE(Call(100, {V::Real(1), V::Real(2)}) == V::Real(2));
  EXPECT_EQ(gSelector, 7);
  EXPECT_TRUE(Call(-100, {}, V::Longint(9)) == V::Longint(0));  // negative: the same routine
  EXPECT_EQ(gRoutineNumber, 100);
  Call(2050);
  EXPECT_EQ(gCalls, 3);

  EXPECT_TRUE(Call(5, {}, V::Real(4)) == V::Real(4));  // empty: the result stays
  EXPECT_TRUE(Call(700, {}, V::Real(4)) == V::Real(4));
  gRoutineNumber = 100;
  DispatchRoutine(std::nullopt);
  EXPECT_EQ(gCalls, 3);
  ClearRoutineTable();
  EXPECT_FALSE(IsRoutineInstalled(100));
}

PROCESS_TEST(Dispatch, AnswersItsOwnNumbers) {
  InstallRoutine(214, Counting);  // the dispatcher's own answer wins
  EXPECT_TRUE(Call(214) == V::Boolean(true));
  EXPECT_TRUE(Call(215, {}, V::Real(3)) == V::Boolean(false));
  gLanguageError = kNoErr;
  Call(156);
  EXPECT_EQ(gLanguageError, Error(2000));
  gLanguageError = kNoErr;
  ClearRoutineTable();
}

// The accessors, over every form of argument that they do not convert.
void ReadEverything(RoutineCallFrame& frame) {
  for (int i = 1; i <= frame.Count() + 1; ++i) {
    EXPECT_EQ(GetArgLong(frame, i), 0) << i;
    EXPECT_EQ(GetArgReal(frame, i), 0) << i;
    EXPECT_FALSE(GetArgBoolean(frame, i)) << i;
    EXPECT_EQ(GetArgString(frame, i), "") << i;
    CalendarRecord untouched{.year = 1, .hour = 2};
    GetArgDate(frame, i, untouched);
    GetArgTime(frame, i, untouched);
    EXPECT_EQ(untouched, (CalendarRecord{.year = 1, .hour = 2})) << i;
  }
  int32_t number = 5;
  EXPECT_FALSE(GetOptionalArgLong(frame, frame.Count() + 1, number));
  EXPECT_EQ(number, 5);
}

PROCESS_TEST(Dispatch, AnAbsentOrUnconvertedArgumentIsZeroOrEmpty) {
  InstallRoutine(100, ReadEverything);
  Call(100, {V::Undefined({}), StarArgument(), FieldReference{.field = 1}, VariableRef{"x"},
             V::Picture({1, 2, 3, 4}), V::Blob({1, 0, 0, 0, 0, 0, 0, 0})});
  std::vector<RoutineArgument> arguments{V::Text("12"), V::Date({1, 2, 2003})};
  RoutineCallFrame frame{.arguments = arguments};
  EXPECT_EQ(GetArgLong(frame, 1) + GetArgLong(frame, 2), 0);
  EXPECT_EQ(GetArgReal(frame, 1) + GetArgReal(frame, 2), 0);
  ClearRoutineTable();
}

struct Converted {
  V argument;
  int32_t asLong;
  double asReal;
  bool asBoolean;
};

PROCESS_TEST(Dispatch, AccessorsConvertTheKindsTheyName) {
  const Converted cases[] = {
      {V::Real(2.6), 3, 2.6, true},           {V::Real(-2.5), -2, -2.5, true},
      {V::Real(1e12), INT32_MAX, 1e12, true}, {V::Longint(-7), -7, -7, true},
      {V::Time(3725), 3725, 3725, true},      {V::Real(0), 0, 0, false},
      {V::Boolean(true), 0, 0, true},
  };
  for (const Converted& c : cases) {
    std::vector<RoutineArgument> arguments{c.argument};
    RoutineCallFrame frame{.result = nullptr, .arguments = arguments};
    EXPECT_EQ(GetArgLong(frame, 1), c.asLong) << GetValueAsText(c.argument);
    EXPECT_EQ(GetArgReal(frame, 1), c.asReal);
    EXPECT_EQ(GetArgBoolean(frame, 1), c.asBoolean);
  }
  std::vector<RoutineArgument> arguments{V::Time(3725), V::Date({4, 5, 2006}), V::String("ab"),
                                         StarArgument()};
  RoutineCallFrame frame{.arguments = arguments};
  CalendarRecord calendar;
  GetArgTime(frame, 1, calendar);
  GetArgDate(frame, 2, calendar);
  EXPECT_EQ(calendar, (CalendarRecord{2006, 5, 4, 1, 2, 5, 0}));
  EXPECT_EQ(GetArgString(frame, 3), "ab");
  EXPECT_EQ(GetArgText(frame, 3), "ab");
  EXPECT_TRUE(IsStarArgument(frame, 4));
  EXPECT_FALSE(IsStarArgument(frame, 5));

  // An optional argument is read when it is there, the last one too, and one past the last
  // leaves what it would have set as it was.
  std::vector<RoutineArgument> optional{V::Real(4), V::Boolean(true), V::Date({4, 5, 2006}),
                                        V::Time(3725), V::String("ab")};
  RoutineCallFrame given{.arguments = optional};
  const int last = given.Count();
  int32_t number = 0;
  bool truth = false;
  CalendarRecord when{};
  Str255 text("x");
  EXPECT_TRUE(GetOptionalArgLong(given, 1, number));
  EXPECT_TRUE(GetOptionalArgBoolean(given, 2, truth));
  EXPECT_TRUE(GetOptionalArgDate(given, 3, when));
  EXPECT_TRUE(GetOptionalArgTime(given, 4, when));
  EXPECT_TRUE(GetOptionalArgString(given, last, text));
  EXPECT_EQ(number, 4);
  EXPECT_TRUE(truth);
  EXPECT_EQ(when, (CalendarRecord{2006, 5, 4, 1, 2, 5, 0}));
  EXPECT_EQ(text, "ab");
  const CalendarRecord before = when;
  EXPECT_FALSE(GetOptionalArgLong(given, last + 1, number));
  EXPECT_FALSE(GetOptionalArgBoolean(given, last + 1, truth));
  EXPECT_FALSE(GetOptionalArgDate(given, last + 1, when));
  EXPECT_FALSE(GetOptionalArgTime(given, last + 1, when));
  EXPECT_FALSE(GetOptionalArgString(given, last + 1, text));
  EXPECT_EQ(number, 4);
  EXPECT_TRUE(truth);
  EXPECT_EQ(when, before);
  EXPECT_EQ(text, "ab");
}

PROCESS_TEST(Dispatch, ResultsKeepTheirCell) {
  V real = V::Real(1), whole = V::Longint(1), string = V::String("", 3), undefined;
  RoutineCallFrame frame;
  frame.result = &real;
  SetResultLong(frame, 7);
  EXPECT_TRUE(real == V::Real(7));
  frame.result = &whole;
  SetResultReal(frame, 3.7);
  EXPECT_TRUE(whole == V::Longint(3));
  SetResultReal(frame, -3.7);
  EXPECT_TRUE(whole == V::Longint(-3));
  frame.result = &string;
  SetResultText(frame, "abcdef");
  EXPECT_TRUE(string == V::String("abc", 3));
  frame.result = &undefined;
  SetResultString(frame, "abcdef");
  EXPECT_TRUE(undefined == V::Text("abcdef"));
}

PROCESS_TEST(Dispatch, VariableArgumentsAreWrittenBack) {
  SetVariableInProcess("n", V::Longint(1));
  SetVariableInProcess("list", V(ValueArray(ValueKind::kPictureArray, 2)));
  std::vector<RoutineArgument> arguments{VariableRef{"n"}, V::Real(1), VariableRef{"r"},
                                         VariableRef{.name = "list", .elementIndex = 3}};
  RoutineCallFrame frame{.arguments = arguments};
  AssignRealToArgument(frame, 1, -3.7);
  EXPECT_TRUE(FindVariableInProcess("n") == V::Longint(-3));
  AssignRealToArgument(frame, 3, -3.7);
  EXPECT_TRUE(FindVariableInProcess("r") == V::Real(-3.7));
  int32_t number = 0;
  EXPECT_TRUE(GetVariableArgLong(frame, 3, number));
  EXPECT_EQ(number, -3);
  // A longint or a time gives its value; another kind gives nothing.
  for (const auto& [held, wanted] : {std::pair{V::Longint(-9), std::optional<int32_t>(-9)},
                                     {V::Time(3600), 3600},
                                     {V::Text("12"), std::nullopt}}) {
    SetVariableInProcess("n", held);
    number = 0;
    EXPECT_EQ(GetVariableArgLong(frame, 1, number), wanted.has_value());
    EXPECT_EQ(number, wanted.value_or(0));
  }

  // A plain value is no variable to assign to: error 30; an argument left out takes nothing.
  using Assign = void (*)(RoutineCallFrame&, int);
  for (const Assign assign :
       {+[](RoutineCallFrame&f, int i) { AssignLongToArgument(f, i, 5); },
        +[](RoutineCallFrame&f, int i) { AssignRealToArgument(f, i, 5.5); },
        +[](RoutineCallFrame&f, int i) { AssignBooleanToArgument(f, i, true); }}) {
    gLanguageError = kNoErr;
    assign(frame, 2);
    EXPECT_EQ(gLanguageError, Error(30));
    gLanguageError = kNoErr;
    assign(frame, 9);
    EXPECT_EQ(gLanguageError, kNoErr);
  }
  // A picture or BLOB given to a plain value goes nowhere, and the variables keep what they held.
  AssignPictureArgument(frame, 2, {1, 2});
  AssignBlobArgument(frame, 2, {1, 2});
  EXPECT_TRUE(FindVariableInProcess("list") == V(ValueArray(ValueKind::kPictureArray, 2)));
  gLanguageError = kNoErr;
  AssignPictureArgument(frame, 4, {1, 2});  // past the array's end
  EXPECT_EQ(gLanguageError, kErrIndexOutOfRange);
  gLanguageError = kNoErr;
  AssignPictureArgument(frame, 3, {1, 2});  // a declared-free variable takes any kind
  V slot;
  EXPECT_EQ(GetPictureArgument(frame, 3, slot), Bytes({1, 2}));
  EXPECT_EQ(GetBlobArgument(frame, 3, slot), std::nullopt);

  // An element of an array of another kind takes no picture: the array keeps its elements, and
  // refuses it with error 64 once its kind was declared.
  const V reals(ValueArray(ValueKind::kRealArray, 2));
  std::vector<RoutineArgument> element{VariableRef{.name = "reals", .elementIndex = 1}};
  RoutineCallFrame elementFrame{.arguments = element};
  for (const bool declared : {false, true}) {
    SetVariableInProcess("reals", reals);
    if (declared) FindVariableEntry("reals")->flags |= kVariableDeclared;
    gLanguageError = kNoErr;
    AssignPictureArgument(elementFrame, 1, {1, 2});
    EXPECT_EQ(gLanguageError, declared ? Error(64) : kNoErr) << declared;
    EXPECT_TRUE(FindVariableInProcess("reals") == reals) << declared;
  }
}

// A declared parameter of another kind refuses new bytes with error 64, and is left alone, without
// an error, when bytes are only written back; one that was not declared takes them.
PROCESS_TEST(Dispatch, BytesKeepToAParameterOfADeclaredKind) {
  std::vector<V> parameters{V(), V::Real(2), V::Real(3)};
  parameters[1].flag = 1;  // declared a real
  LineContext line;
  line.parameters = &parameters;
  std::vector<RoutineArgument> arguments{ParameterReference{1}, ParameterReference{2}};
  RoutineCallFrame frame{.savedContext = &line, .arguments = arguments};
  gLanguageError = kNoErr;
  AssignBlobArgument(frame, 1, {1, 2});
  EXPECT_EQ(gLanguageError, Error(64));
  EXPECT_TRUE(parameters[1] == V::Real(2));
  gLanguageError = kNoErr;
  V slot = parameters[1];
  ReplaceBlobArgument(frame, 1, {1, 2}, slot);
  EXPECT_EQ(gLanguageError, kNoErr);
  EXPECT_TRUE(parameters[1] == V::Real(2));
  AssignBlobArgument(frame, 2, {1, 2});
  EXPECT_EQ(gLanguageError, kNoErr);
  V taken;
  EXPECT_EQ(GetBlobArgument(frame, 2, taken), Bytes({1, 2}));
}

}  // namespace
}  // namespace zq

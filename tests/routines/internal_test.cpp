#include "language/dispatch/routine_call.h"
#include "language/values/field_values.h"
#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "storage/records/record_buffer.h"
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
      // The last operator code is applied; one past it leaves the cell as it was.
      {2060,
       {V::Longint(7), V::Longint(1), OperatorArgument{OperatorCode::kTestBit}},
       {},
       V::Boolean(true)},
      {2060,
       {V::Longint(7), V::Longint(1), OperatorArgument{OperatorCode(kOperatorCount)}},
       V::Real(5),
       V::Real(5)},
  };
  for (const Case& c : cases) {
    const V result = Call(c.number, c.arguments, c.result);
    EXPECT_TRUE(result == c.expected) << c.number << " gives " << GetValueAsText(result).ToString();
  }
  EXPECT_EQ(LanguageError(), kNoErr);
  Call(2061, {V::Real(33)});
  EXPECT_EQ(LanguageError(), Error(33));
}

using FieldRoutines = DataRoutineTest;

// The interpreter reads a field into a value, and one byte of a BLOB field at a time.
PROCESS_TEST(FieldRoutines, ReadAFieldAndTheBytesOfItsData) {
  OpenWithMethods({}, {{.name = "Files",
                        .fields = {SampleField("Data", FieldType::kBlob),
                                   SampleField("Count", FieldType::kLongint)},
                        .recordCount = 2,
                        .fill = [](int32_t r, SampleRow row) {
                          row.Set(1, FieldValue::Blob("\x01\x02\xFF"));
                          row.Set(2, FieldValue::Longint(40 + r));
                        }}});
  RunText("Go to a record by its number([Files];1)");
  const FieldReference data{1, 1}, count{1, 2};
  const VariableRef byte{.name = "byte"};

  EXPECT_TRUE(Call(2049, {count, V::Longint(0)}, V::Longint(0)) == V::Longint(41));
  EXPECT_EQ(Call(2049, {count, V::Real(0)}, V::Real(0)).AsReal(), 41);
  Call(2050, {count, V::Real(2.6)});
  Call(2050, {count, V::Text("not a number")});  // changes nothing
  EXPECT_TRUE(Call(2049, {count, V::Longint(0)}, V::Longint(0)) == V::Longint(3));

  // Inside the data the byte is read; at its size, below 0 or in a field without data the
  // variable is left alone or set to 0.
  struct Case {
    FieldReference field;
    int32_t n;
    double expected;
  };
  for (const Case& c :
       {Case{data, 2, 255}, Case{data, 3, -7}, Case{data, -1, -7}, Case{count, 0, 0}}) {
    SetVariableValue("byte", V::Real(-7));
    Call(2064, {c.field, byte, V::Real(c.n)});
    EXPECT_EQ(Real("byte"), c.expected) << c.n;
  }

  Call(2065, {data, V::Real(0x141), V::Real(0)});  // the low eight bits
  Call(2065, {data, V::Real(9), V::Real(3)});      // past the end: nothing
  const ResolvedField at = ResolveFieldReference(data);
  ASSERT_NE(at.record, nullptr);
  EXPECT_EQ(GetFieldValue(at.fields, at.record, 1).bytes, std::string("\x41\x02\xFF"));
  EXPECT_EQ(LanguageError(), kNoErr);
}

}  // namespace
}  // namespace zq

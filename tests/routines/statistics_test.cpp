#include <array>
#include <cmath>

#include "language/dispatch/routine_syntax.h"
#include "routines/data_fixture.h"

// The statistics of a field over its table's selection, through the field's index or not, and of
// a subfield over the current record's subrecords.

namespace zq {
namespace {

using FieldStatistics = DataRoutineTest;

struct Expected {
  double total, mean, greatest, smallest;
};

// Number is record + 1 and indexed; Price is (record mod 7) * 1.5 and not.
Expected Over(int32_t count, bool number) {
  Expected e{0, 0, -1e300, 1e300};
  for (int32_t record = 0; record < count; ++record) {
    const double value = number ? record + 1 : (record % 7) * 1.5;
    e.total += value;
    e.greatest = std::max(e.greatest, value);
    e.smallest = std::min(e.smallest, value);
  }
  e.mean = e.total / count;
  return e;
}

PROCESS_TEST(FieldStatistics, AgreeWithAndWithoutAnIndex) {
  OpenItems(100);
  // All of them, a fifth (the index answers for Number) and two in a hundred (it does not).
  for (const int32_t kept : {100, 20, 2}) {
    RunText("Select every record of a table([Items])\nKeep the first selected records(" +
            std::to_string(kept) + ")");
    for (const bool number : {true, false}) {
      const std::string field = number ? "[Items]Number" : "[Items]Price";
      const Expected e = Over(kept, number);
      SCOPED_TRACE(field + " over " + std::to_string(kept));
      EXPECT_TRUE(Evaluate("Total of a field(" + field + ")") == TypedValue::Real(e.total));
      EXPECT_TRUE(Evaluate("Mean of a field(" + field + ")") == TypedValue::Real(e.mean));
      EXPECT_TRUE(Evaluate("Greatest value of a field(" + field + ")") ==
                  TypedValue::Real(e.greatest));
      EXPECT_TRUE(Evaluate("Smallest value of a field(" + field + ")") ==
                  TypedValue::Real(e.smallest));
      EXPECT_EQ(LanguageError(), kNoErr);
    }
    // Reading the records one by one leaves the first of the selection current, as it was.
    EXPECT_EQ(CurrentRecord(1), 0) << kept;
  }
  EXPECT_EQ(RunForError("x:=Total of a field([Items]Name)"), Error(3));
}

// "Orders": Lines (Qty longint, Price real, Note alpha, At time), with records holding 0, 1 and
// 3 lines: Qty 2, 4, 9 and Price 1.5, 2.5, 5 in the third.
class SubrecordStatistics : public DataRoutineTest {
 protected:
  void OpenOrders() {
    using enum FieldType;
    SampleTable orders{
        .name = "Orders",
        .fields = {SampleField("Code", kLongint),
                   SampleSubtable("Lines",
                                  {SampleField("Qty", kLongint), SampleField("Price", kReal),
                                   SampleField("Note", kAlpha), SampleField("At", kTime)})},
        .recordCount = 3};
    orders.fill = [](int32_t record, SampleRow row) {
      row.Set(1, FieldValue::Longint(record));
      const int lines = record == 2 ? 3 : record;
      for (int line = 0; line < lines; ++line) {
        SampleRow sub = row.AddSubrecord(2);
        sub.Set(1, FieldValue::Longint(std::array{2, 4, 9}[line]));
        sub.Set(2, FieldValue::Real(std::array{1.5, 2.5, 5.0}[line]));
        sub.Set(3, FieldValue::Alpha("n"));
        sub.Set(4, FieldValue::Time(60 * (line + 1)));
      }
    };
    OpenWithMethods({}, {orders});
    LoadRoutineSyntax();
    RunText("Make a table the default([Orders])\nSelect every record of a table([Orders])");
  }
  void GoTo(int32_t record) {
    RunText("Go to a record by its number([Orders];" + std::to_string(record) + ")");
  }
  double Of(std::string_view routine, std::string_view field) {
    const TypedValue value =
        Evaluate(std::string(routine) + "([Orders]Lines'" + std::string(field) + ")");
    EXPECT_EQ(LanguageError(), kNoErr) << routine;
    return value.AsReal();
  }
};

PROCESS_TEST(SubrecordStatistics, SumMeanExtremesAndSpreadOverTheCurrentRecord) {
  OpenOrders();
  GoTo(2);
  EXPECT_EQ(Evaluate("Count of subrecords([Orders]Lines)").AsReal(), 3);
  EXPECT_EQ(Of("Total of a field", "Qty"), 15);
  EXPECT_EQ(Of("Mean of a field", "Qty"), 5);
  EXPECT_EQ(Of("Greatest value of a field", "Price"), 5);
  EXPECT_EQ(Of("Smallest value of a field", "Price"), 1.5);
  EXPECT_EQ(Of("Total of squares of a field", "Qty"), 4 + 16 + 81);
  // (3 * 101 - 15 * 15) / (2 * 3) = 13
  EXPECT_DOUBLE_EQ(Of("Square of the spread of a field", "Qty"), 13);
  EXPECT_DOUBLE_EQ(Of("Spread of a field", "Qty"), std::sqrt(13.0));
  // A time subfield gives a time: 60 + 120 + 180 seconds.
  EXPECT_TRUE(Evaluate("Total of a field([Orders]Lines'At)") == TypedValue::Time(360));

  GoTo(0);  // no subrecords
  EXPECT_EQ(Evaluate("Count of subrecords([Orders]Lines)").AsReal(), 0);
  EXPECT_EQ(Of("Mean of a field", "Qty"), 0);
  EXPECT_EQ(Of("Greatest value of a field", "Qty"), -1e50);
  EXPECT_EQ(Of("Smallest value of a field", "Qty"), 1e50);
  GoTo(1);  // one subrecord: the spread divides by zero
  EXPECT_TRUE(std::isnan(Of("Spread of a field", "Qty")));
  EXPECT_TRUE(std::isnan(Of("Square of the spread of a field", "Qty")));
  // Not a number compares as equal to nothing, itself included, and as neither below nor above:
  // every comparison with it is false but #.
  Execute("sd:=Spread of a field([Orders]Lines'Qty)");
  const std::pair<const char*, bool> comparisons[] = {
      {"sd=sd", false},      {"sd=5", false},        {"5=sd", false}, {"sd<=5", false},
      {"sd>=5", false},      {"sd<5", false},        {"sd>5", false}, {"5<=sd", false},
      {"sd>=sd", false},     {"sd#sd", true},        {"sd#5", true},  {"5#sd", true},
      {"(1/0)=(1/0)", true}, {"(1/0)>=(1/0)", true},
  };
  for (const auto& [expression, truth] : comparisons) {
    EXPECT_TRUE(Evaluate(expression) == TypedValue::Boolean(truth)) << expression;
    EXPECT_EQ(LanguageError(), kNoErr) << expression;
  }
}

PROCESS_TEST(SubrecordStatistics, RefuseFieldsOfTheWrongKind) {
  OpenOrders();
  GoTo(2);
  EXPECT_EQ(RunForError("x:=Total of a field([Orders]Lines'Note)"), Error(3));
  EXPECT_EQ(RunForError("x:=Spread of a field([Orders]Lines'At)"), Error(3));
  EXPECT_EQ(RunForError("x:=Count of subrecords([Orders]Code)"), Error(6));
}

}  // namespace
}  // namespace zq

#include "routines/data_fixture.h"

// The statistics of a field over its table's selection, through the field's index or not.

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
      EXPECT_TRUE(Evaluate("Greatest value of a field(" + field + ")") == TypedValue::Real(e.greatest));
      EXPECT_TRUE(Evaluate("Smallest value of a field(" + field + ")") == TypedValue::Real(e.smallest));
      EXPECT_EQ(LanguageError(), kNoErr);
    }
  }
  EXPECT_EQ(RunForError("x:=Total of a field([Items]Name)"), Error(3));
}

}  // namespace
}  // namespace zq

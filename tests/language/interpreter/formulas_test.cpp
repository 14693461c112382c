#include "foundation/numbers/real_math.h"
#include "language/tokens/tokenizer.h"
#include "language/values/variables.h"
#include "selection/records/selection.h"
#include "selection/sort/sort.h"
#include "storage/records/record_helpers.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

// A price that the formula folds over, so that its order is not that of the records.
double PriceOf(int32_t record) { return double((int64_t{record} * 7919) % 1000) + 0.5; }

class Formulas : public LanguageTest {
 protected:
  static std::vector<SampleTable> PricedItems(int32_t count) {
    std::vector<SampleTable> tables = ItemsTable(count);
    tables[0].fill = [](int32_t record, SampleRow row) {
      row.Set(1, FieldValue::Longint(record));
      row.Set(2, FieldValue::Real(PriceOf(record)));
    };
    return tables;
  }
};

void SortBy(std::string_view formula) {
  SelectAllRecords(1);
  AddSortCriterion(
      1, {.ascending = true, .formula = TokenizeLine(formula, {.localFields = TableFields(1)})});
  ASSERT_EQ(SortSelection(1), kNoErr);
}

// The benchmark's formula sort checks the same at a million records, which takes longer under the
// sanitizers than a test may.
PROCESS_TEST(Formulas, ASortByAFormulaOrdersAsTheFormulaComputedHere) {
  constexpr int32_t kRecords = 20'000;
  OpenWithMethods({}, PricedItems(kRecords));
  SortBy("([Items]Price%10)*1000-[Items]Number");
  ASSERT_EQ(SelectionCount(1), kRecords);

  const auto key = [](int32_t record) {
    return double(RealToLong(PriceOf(record)) % 10) * 1000 - record;
  };
  for (int32_t position = 1; position < kRecords; ++position) {
    ASSERT_LE(key(GetSelectedRecord(position - 1, 1)), key(GetSelectedRecord(position, 1)))
        << position;
  }
}

PROCESS_TEST(Formulas, ASortRunsItsFormulaOnceForEachRecord) {
  constexpr int32_t kRecords = 50;
  OpenWithMethods({{"Counted", "<>runs:=<>runs+1\n$0:=$1"}}, PricedItems(kRecords));
  SetVariable("runs", TypedValue::Real(0));
  SortBy("Counted([Items]Price)");
  EXPECT_EQ(FindVariable("runs").AsReal(), kRecords);
  for (int32_t position = 1; position < kRecords; ++position) {
    EXPECT_LE(PriceOf(GetSelectedRecord(position - 1, 1)), PriceOf(GetSelectedRecord(position, 1)));
  }
}

}  // namespace
}  // namespace zq

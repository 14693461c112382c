#include "foundation/numbers/real_math.h"
#include "language/tokens/tokenizer.h"
#include "selection/records/selection.h"
#include "selection/sort/sort.h"
#include "storage/records/record_helpers.h"
#include "support/engine/language_host.h"

namespace zq {
namespace {

using Formulas = LanguageTest;

constexpr int32_t kRecords = 3000;

// A price that the formula folds over, so that its order is not that of the records.
double PriceOf(int32_t record) { return double((record * 7919) % 1000) + 0.5; }

PROCESS_TEST(Formulas, ASortByAFormulaOrdersAsTheFormulaComputedHere) {
  std::vector<SampleTable> tables = ItemsTable(kRecords);
  tables[0].fill = [](int32_t record, SampleRow row) {
    row.Set(1, FieldValue::Longint(record));
    row.Set(2, FieldValue::Real(PriceOf(record)));
  };
  OpenWithMethods({}, tables);
  SelectAllRecords(1);
  const TokenizedCode formula =
      TokenizeLine("([Items]Price%10)*1000-[Items]Number", {.localFields = TableFields(1)});
  AddSortCriterion(1, {.ascending = true, .formula = formula});
  ASSERT_EQ(SortSelection(1), kNoErr);
  ASSERT_EQ(SelectionCount(1), kRecords);

  const auto key = [](int32_t record) {
    return double(RealToLong(PriceOf(record)) % 10) * 1000 - record;
  };
  for (int32_t position = 1; position < kRecords; ++position) {
    ASSERT_LE(key(GetSelectedRecord(position - 1, 1)), key(GetSelectedRecord(position, 1)))
        << position;
  }
}

}  // namespace
}  // namespace zq

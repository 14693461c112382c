/*
 * Fills a key table with random rows, sorts it, and checks each neighbouring pair of the result
 * against a comparison of the original values, for every pairing of collation and column layout.
 */
#include "selection/sort/key_table.h"

#include "foundation/settings/cust_settings.h"
#include "foundation/text/collation_tables.h"
#include "selection/progress_meter.h"
#include "selection/random_values.h"
#include "support/engine/process_fixture.h"

namespace zq {
namespace {

using enum FieldType;
using KeyTableTest = ProcessTest;

// Digits and comparisons must give one order, or an index built in bulk could not be searched.
PROCESS_TEST(KeyTableTest, SortsExactlyAsKeysCompareUnderEveryCollation) {
  const struct {
    int16_t sortSetting;
    bool tables;
  } collations[] = {
      {0, false}, {kSortBySystemLoosely, false}, {0, true}, {kSortExpandingSharpS, true}};
  const std::vector<KeyTable::Column> layouts[] = {{{kAlpha}},
                                                   {{kAlpha, false}, {kReal}},
                                                   {{kDate, false}, {kInteger}, {kAlpha}},
                                                   {{kInt64}, {kReal, false}, {kLongint}}};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937 random(1);

  for (const auto [setting, tables] : collations) {
    // Both globals are set before any key is made, so that keys and comparisons work under one
    // collation.
    gCust.sortSetting = setting;
    gUseAltCollation = tables;
    for (const auto& columns : layouts) {
      std::vector<std::vector<FieldValue>> rows(600);
      KeyTable keys(columns, KeyTable::Ties::kDescendingRecords);
      for (size_t record = 0; record < rows.size(); ++record) {
        ASSERT_EQ(keys.AddRow(record), kNoErr);
        for (const auto& column : columns) {
          // The value also stays in rows, where the check below compares it apart from its key.
          keys.AddKey(StoredKey(rows[record].emplace_back(test::RandomValue(column.kind, random))));
        }
      }
      ProgressMeter meter("Sorting", 1);
      ASSERT_TRUE(keys.Sort(meter));

      const auto before = [&](int32_t a, int32_t b) {
        for (size_t i = 0; i < columns.size(); ++i) {
          const auto order = CompareKeyWithValue(rows[a][i], rows[b][i], KeyComparison::kSortOrder);
          // The first column that differs decides; in a descending one, a smaller value in a gives
          // true == false, so a comes later.
          if (order != 0) return (order < 0) == columns[i].ascending;
        }
        // Rows equal in every column go by descending record: 7 before 3.
        return a > b;
      };
      ASSERT_EQ(keys.Count(), rows.size());
      // The order is strict, so a record listed twice in a row fails too.
      for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_TRUE(before(keys.Record(i - 1), keys.Record(i))) << setting << " " << tables;
      }
    }
  }
}

}  // namespace
}  // namespace zq

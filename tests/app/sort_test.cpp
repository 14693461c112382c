#include "app/menus.h"
#include "app/program_fixture.h"
#include "maintenance/outcome.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr int kOrders = 2;
constexpr int kId = 1, kCustomer = 2;

int32_t NumberIn(int32_t record, int field) {
  const LoadedRecord loaded = LoadRecord(record, kOrders);
  return int32_t(GetFieldValue(TableFields(kOrders), loaded.record.get(), field).number);
}

TEST_F(ProgramTest, SortsByTwoFieldsFromTheKeyboard) {
  const auto structure = MakeSample("Shop", {.order = ByteOrder::kBig, .segmentCount = 2});
  script.Key('t', kCommandKey).WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
  script.WaitForWindow("Order By").Screenshot("order_by_empty");
  script.Type("cu").Key('e', kCommandKey).WaitTicks(60).Type("id").Key('e', kCommandKey);
  script.Key(kTabKey).Key(kUpArrowKey).Key(' ').Screenshot("order_by").Key(kReturnKey);
  ExpectClean();
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);

  std::vector<std::pair<int32_t, int32_t>> keys;
  script.Do([&] {
    for (int32_t record = 0; record < 2 * kRecordCount; ++record) {
      keys.emplace_back(-NumberIn(record, kCustomer), NumberIn(record, kId));
    }
  });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(std::ranges::is_sorted(keys));
  EXPECT_EQ(std::ranges::adjacent_find(keys), keys.end());
  const auto customer = &std::pair<int32_t, int32_t>::first;
  EXPECT_NE(std::ranges::adjacent_find(keys, {}, customer), keys.end()) << "no ties to break";
}

TEST_F(ProgramTest, LeavingTheOrderByEditorChangesNothing) {
  const auto structure = MakeSample("Shop");
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  Choose(kSortCommand);
  script.WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
  script.Click("bOne").Click("bOne").Screenshot("order_by_orders").Key(kEscapeKey);
  // No sort began, so the verdict is a cancel and not a stop.
  script.Do([] {
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("Cancelled. Nothing was changed"));
  });
  Choose(kSortCommand);
  script.WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
  script.Click("bOne").CloseFrame();
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
}

// Before, Return handed the empty order over, and the sort wrote a new address table all the same.
TEST_F(ProgramTest, AnEmptyOrderSortsNothingWritesNothingAndSaysSo) {
  const auto structure = MakeSample("Shop");
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  Choose(kSortCommand);
  script.WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
  script.WaitForWindow("Order By").Screenshot("order_by_nothing_chosen").Key(kReturnKey);
  ExpectAlert("No field was chosen");
  // The alert says all there is to say: the main window does not call the sort a failure.
  script.Do([] { EXPECT_FALSE(gLastOutcome && gLastOutcome->verdict.starts_with("Failed")); });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
}

// Customers has deleted records: the user hears it before building an order, and may choose again.
TEST_F(ProgramTest, ATableWithDeletedRecordsIsRefusedWhenItIsChosen) {
  const auto structure = MakeSample("Shop");
  const Bytes before = test::ReadWholeFile(folder / "Shop.ZQD");
  Choose(kSortCommand);
  script.WaitForWindow("Sort a Table").Key(kReturnKey);
  // The refusal says what to do.
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); })
      .Screenshot("sort_refused_deleted_records");
  ExpectAlert("Copy the database, which leaves the deleted records behind, and sort the copy.");
  script.WaitForWindow("Sort a Table").Key(kEscapeKey);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(test::ReadWholeFile(folder / "Shop.ZQD") == before);
}

}  // namespace
}  // namespace zq

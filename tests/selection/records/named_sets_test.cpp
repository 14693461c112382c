#include "selection/records/named_sets.h"

#include "selection/tables_fixture.h"
#include "storage/access/transactions.h"

namespace zq::test {
namespace {

using NamedSets = TablesTest;

void MakeSet(std::string_view name, std::vector<int32_t> records, int32_t position = 0) {
  ReplaceSelection(kItems, RecordList(std::move(records)));
  ASSERT_EQ(CreateSetFromSelection(name, kItems, position), kNoErr);
}

PROCESS_TEST(NamedSets, CombineGrowAndLeaveDeletedRecordsOut) {
  Open();
  AddRandomRecords(10);
  MakeSet("a", {9, 1, 4, 5}, 3);
  MakeSet("b", {4, 5, 6});
  using enum SetOperation;
  for (const auto& [operation, records] : {std::pair{kIntersection, std::vector{4, 5}},
                                           {kUnion, {1, 4, 5, 6, 9}},
                                           {kDifference, {1, 9}}}) {
    ASSERT_EQ(CombineSets(operation, "a", "B", "c"), kNoErr);
    ASSERT_TRUE(UseSetAsSelection("c"));
    EXPECT_EQ(Selected(), records);
  }
  CreateEmptySet("owners", kOwners);
  EXPECT_EQ(CombineSets(kUnion, "a", "owners", "d"), kErrSetsOfDifferentTables);
  EXPECT_EQ(CopySet("d", "a"), kErrNoSuchSet);
  EXPECT_EQ(CopySet("a", "a"), kNoErr);

  AddRandomRecords(5);
  ASSERT_EQ(ChangeRecordInSet("a", kItems, true), kNoErr);
  Delete(4);
  EXPECT_EQ(UseSetAsSelection("a")->position, 1);
  EXPECT_EQ(Selected(), (std::vector{1, 5, 9, 14}));
}

PROCESS_TEST(NamedSets, OnlyInterprocessNamesAreShared) {
  Open();
  AddRandomRecords(2);
  MakeSet("own", {0});
  MakeSet(
      "\xD7"
      "shared",
      {0, 1});
  EXPECT_TRUE(CreateProcess(
                  [] {
                    EXPECT_EQ(FindSet("own"), nullptr);
                    EXPECT_EQ(CountRecordsInSet("<>sh@"), 2);
                  },
                  {.name = "other"})
                  .Ok());
}

PROCESS_TEST(NamedSets, RecordsOfATransactionCountOnlyInsideIt) {
  Open();
  AddRandomRecords(1);
  MarkRecordInTable(kFirstTransactionRecord, kItems);
  StartTransaction();
  const int32_t added = Add({});
  EXPECT_FALSE(IsRecordMarked(added, kItems));
  MarkRecordInTable(added, kItems);
  MarkRecordInTable(0, kItems);
  UseTableMarksAsSelection(kItems);
  EXPECT_EQ(Selected(), (std::vector{0, added}));
  MakeSet("s", Selected());
  EXPECT_TRUE(IsRecordInSet("s", added));
  CancelTransaction();
  EXPECT_FALSE(IsRecordInSet("s", added));
  EXPECT_EQ(CountMarkedRecords(kItems), 1);
}

PROCESS_TEST(NamedSets, AMovedSelectionComesBackOnceEvenFromItsFile) {
  Open();
  AddRandomRecords(3);
  ReplaceSelection(kItems, RecordList(std::vector{2, 0, 1}));
  CurrentSelection(kItems).position = 2;
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);
  EXPECT_FALSE(CopyMemorySelectionToNamedSelection("copy", kItems));
  ASSERT_TRUE(MoveSelectionToNamedSelection("../../kept", kItems));
  EXPECT_EQ(SelectionCount(kItems), 0);
  SelectSingleRecord(kItems, 0);
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);

  EXPECT_EQ(UseNamedSelection("../../kept"), kItems);
  EXPECT_EQ(Selected(), (std::vector{2, 0, 1}));
  EXPECT_EQ(TableState(kItems).currentRecordNumber, 1);
  EXPECT_EQ(UseNamedSelection("../../kept"), -1);
  EXPECT_EQ(TakeErrors(), (std::vector{kErrMemoryFull, kErrNoSuchNamedSelection}));
  EXPECT_EQ(DeleteNamedSelection("copy"), kErrNoSelectionToDelete);
}

}  // namespace
}  // namespace zq::test

#include "selection/records/named_sets.h"

#include <numeric>

#include "foundation/memory/handles.h"
#include "platform/memory/memory.h"
#include "selection/records/paged_records.h"
#include "selection/tables_fixture.h"
#include "storage/access/transactions.h"
#include "storage/cache/flush.h"
#include "storage/records/record_load.h"
#include "support/scoped_fault.h"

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

  // Kept past its end, the selection comes back unread, with its file still closed since it was
  // renamed: the file is opened again for the selection to grow, and an opening that fails is told.
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);
  CurrentSelection(kItems).position = SelectionCount(kItems);
  ASSERT_TRUE(MoveSelectionToNamedSelection("again", kItems));
  ASSERT_EQ(UseNamedSelection("again"), kItems);
  {
    const ScopedFault refused({.calls = {SystemCall::kOpen}, .pathHolds = ".sel"});
    ResetSelection(kItems, 5);
    EXPECT_TRUE(refused.Fired());
  }
  EXPECT_EQ(TakeErrors(), std::vector{kErrIo});
}

// The record at the place that the selection kept becomes the current one, record 0 as any other;
// kept past its end, the selection leaves no record current.
PROCESS_TEST(NamedSets, TheRecordAtTheKeptPlaceBecomesCurrent) {
  Open();
  AddRandomRecords(3);
  for (const auto& [position, current] : {std::pair{2, 1}, {1, 0}, {3, kNoRecord}}) {
    ReplaceSelection(kItems, RecordList(std::vector{2, 0, 1}));
    CurrentSelection(kItems).position = position;
    ASSERT_TRUE(CopyMemorySelectionToNamedSelection("kept", kItems));
    ASSERT_EQ(LoadCurrentRecord(2, kItems), kNoErr);
    ASSERT_EQ(UseNamedSelection("kept"), kItems);
    EXPECT_EQ(TableState(kItems).currentRecordNumber, current) << position;
    EXPECT_EQ(DeleteNamedSelection("kept"), kNoErr);
  }
}

PROCESS_TEST(NamedSets, NoRecordIsInASetThatIsNotThere) {
  Open();
  gLayerError = kNoErr;
  EXPECT_FALSE(IsRecordInSet("none", 0));
  EXPECT_EQ(gLayerError, kErrNoSuchSet);
}

// The current record goes into the set or out of it, record 0 as any other; with none current,
// the record at the selection's place does.
PROCESS_TEST(NamedSets, TheCurrentRecordOrElseTheOneAtThePlaceGoesInOrOut) {
  Open();
  AddRandomRecords(3);
  ReplaceSelection(kItems, RecordList(std::vector{2, 0, 1}));
  CurrentSelection(kItems).position = 0;
  CreateEmptySet("s", kItems);
  struct Case {
    int32_t current;
    bool add;
    bool holds0, holds2;
  };
  for (const auto& [current, add, holds0, holds2] :
       {Case{0, true, true, false}, Case{kNoRecord, true, true, true}, Case{0, false, false, true},
        Case{kNoRecord, false, false, false}}) {
    if (current == kNoRecord) {
      UnloadCurrentRecord(kItems);
    } else {
      ASSERT_EQ(LoadCurrentRecord(current, kItems), kNoErr);
    }
    ASSERT_EQ(ChangeRecordInSet("s", kItems, add), kNoErr);
    EXPECT_EQ(IsRecordInSet("s", 0), holds0) << current << add;
    EXPECT_EQ(IsRecordInSet("s", 2), holds2) << current << add;
  }
}

// A paged selection whose file cannot be renamed is not moved: that is told, and the table keeps
// its selection.
PROCESS_TEST(NamedSets, APagedSelectionThatCannotBeRenamedStays) {
  Open();
  AddRandomRecords(3);
  ReplaceSelection(kItems, RecordList(std::vector{2, 0, 1}));
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);
  {
    const ScopedFault refused({.calls = {SystemCall::kRename}, .error = kErrIo});
    EXPECT_FALSE(MoveSelectionToNamedSelection("kept", kItems));
    EXPECT_TRUE(refused.Fired());
  }
  EXPECT_EQ(TakeErrors(), std::vector{kErrIo});
  EXPECT_EQ(Selected(), (std::vector{2, 0, 1}));
  EXPECT_EQ(UseNamedSelection("kept"), -1);
  EXPECT_EQ(TakeErrors(), std::vector{kErrNoSuchNamedSelection});
}

// When memory runs short, a long selection goes to its paging file to make room, and reads as
// before; one whose file cannot be written stays in memory, whole, and nothing is told.
PROCESS_TEST(NamedSets, ALongSelectionMakesRoomInItsFileWhenMemoryIsShort) {
  Open();
  std::vector<int32_t> records(PagedRecords::kPageEntries + 500);
  std::iota(records.rbegin(), records.rend(), 0);
  TbxSetLowMemoryHook(LowMemoryHandler);
  const ScopeExit noHook([] { TbxSetLowMemoryHook({}); });
  const ScopedValue purgeAllowed(gPurgeAllowed, true);
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    ReplaceSelection(kItems, RecordList(records));
    {
      // The first allocation fails; the paging file takes no bytes unless it is writable.
      int allocations = 0;
      const ScopedValue faults(gFaultHook, [&](SystemCall call, std::string_view path) {
        if (call == SystemCall::kAllocate) return ++allocations == 1 ? kErrMemoryFull : kNoErr;
        const bool paging = path.find(".sel") != path.npos &&
                            (call == SystemCall::kCreate || call == SystemCall::kWrite);
        return paging && !writable ? kErrDiskFull : kNoErr;
      });
      const RawHandle handle = TbxNewHandle(64);
      EXPECT_GT(allocations, 0);
      if (writable) {
        EXPECT_TRUE(handle);
      }
      TbxDisposeHandle(handle);
    }
    EXPECT_EQ(CurrentSelection(kItems).records.Paged() != nullptr, writable);
    EXPECT_EQ(Selected(), records);
  }
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace zq::test

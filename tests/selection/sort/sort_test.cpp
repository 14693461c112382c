#include "selection/sort/sort.h"

#include "selection/records/selection.h"
#include "selection/sort/reorder.h"
#include "selection/tables_fixture.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/access/transactions.h"
#include "storage/cache/flush.h"
#include "storage/format/record_format.h"
#include "storage/records/record_helpers.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/scoped_fault.h"

namespace zq::test {
namespace {

using F = FieldValue;
using Sort = TablesTest;

Error SortBy(std::vector<SortCriterion> criteria, SortOptions options = {}) {
  for (SortCriterion& criterion : criteria) AddSortCriterion(kItems, std::move(criterion));
  return SortSelection(kItems, options);
}

Error SortTableByRankAndId() { return SortBy({{true, kRank}, {false, kId}}, {.physical = true}); }

// The id of each record, provided that its header and its address entry answer to each other.
std::vector<int> StoredIds() {
  std::vector<int> ids;
  for (int32_t record = 0; record < TableRecordCount(kItems); ++record) {
    const AddressEntry entry = GetRecordAddress(record, kItems);
    Bytes stored(RecordHeader::kSize);
    EXPECT_EQ(DataFileInUse().file->ReadAtRecordAddress(entry.address, stored), kNoErr);
    const RecordHeader header = RecordHeader::Decode(stored);
    EXPECT_TRUE(header.record == record && header.table == kItems) << record;
    EXPECT_EQ(entry.length, RecordHeader::kSize + header.length);
    ids.push_back(GetFieldValue(nullptr, LoadRecord(record, kItems).record.get(), kId).number);
  }
  return ids;
}

struct PhysicalSort : TablesTest {
  // A long text parts the headers into two writes.
  void Fill() {
    Open(ByteOrder::kBig);
    for (const int id : kBefore) {
      Add({{kId, F::Longint(id)},
           {kRank, F::Integer(id % 2)},
           {kNotes, F::Text(std::string(id * 1000, 'x'))}});
    }
    Reopen();
    MakeBigEndian(1);
    MakeBigEndian(4);
  }

  const std::vector<int> kBefore = {3, 0, 5, 2, 1, 4};
  const std::vector<int> kAfter = {4, 2, 0, 5, 3, 1};
};

PROCESS_TEST(Sort, OrdersTheSelectionByItsCriteria) {
  Open();
  Add({{kId, F::Longint(7)}, {kName, F::Alpha("Zoe")}}, kOwners);
  Add({{kId, F::Longint(8)}, {kName, F::Alpha("ann")}}, kOwners);
  for (const auto& [name, rank, owner] :
       {std::tuple{"b", 3, 7}, {"a", 9, 8}, {"b", 9, 7}, {"C", 3, 0}}) {
    Add({{kName, F::Alpha(name)}, {kRank, F::Integer(rank)}, {kOwner, F::Longint(owner)}});
    if (rank == 9) Reopen();
  }

  const std::pair<std::vector<SortCriterion>, std::vector<int32_t>> cases[] = {
      {{{true, kName}}, {1, 0, 2, 3}},  // through the index: equal keys by ascending record
      {{{true, kName}, {true, kAmount}}, {1, 2, 2, 0, 3}},
      {{{false, kRank}, {true, kNotes}, {true, kName}}, {1, 2, 2, 0, 3}},
      {{{true, kName, kOwners}}, {3, 1, 2, 2, 0}},
  };
  for (const auto& [criteria, order] : cases) {
    ReplaceSelection(kItems, RecordList(std::vector{2, 3, 0, 1, 2}));
    EXPECT_EQ(SortBy(criteria), kNoErr);
    EXPECT_EQ(Selected(), order);
    EXPECT_EQ(gCurrentProcess->okValue, 1);
  }
}

// As far as an alpha field reaches; beyond that, texts are equal.
PROCESS_TEST(Sort, ATextOrdersByItsFirstCharacters) {
  Open();
  const std::string common(kMaxAlphaLength, 'n');
  for (const std::string& notes : {std::string("pear"), std::string("apple"), common + "b",
                                   common + "a", std::string("fig")}) {
    Add({{kNotes, F::Text(notes)}});
  }
  ReplaceSelection(kItems, RecordList(std::vector{0, 1, 2, 3, 4}));
  EXPECT_EQ(SortBy({{true, kNotes}}), kNoErr);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 4, 3, 2, 0}));
}

// A table that the user may not read is not sorted: the refusal is told, and the selection keeps
// its order.
PROCESS_TEST(Sort, ATableThatTheUserMayNotReadKeepsItsOrder) {
  Open();
  for (const char* name : {"b", "a", "c"}) Add({{kName, F::Alpha(name)}});
  ReplaceSelection(kItems, RecordList(std::vector{0, 1, 2}));
  constexpr int16_t kOtherGroup = 1;
  const ScopedValue readers(gTableAccess.tables[kItems].readGroup, kOtherGroup);
  const ScopedValue checked(gAllAccess, false);
  for (const SortOptions options : {SortOptions{}, SortOptions{.physical = true}}) {
    EXPECT_EQ(SortBy({{true, kName}}, options), kErrAccessRefused);
    EXPECT_EQ(TakeErrors(), std::vector{kErrAccessRefused});
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
  }
}

// A selection in its paging file that cannot be read back is not sorted: the failure is told, the
// sort in memory ends with it, and the selection keeps its order.
PROCESS_TEST(Sort, ASelectionWhoseFileCannotBeReadIsNotSorted) {
  Open();
  for (const int rank : {3, 1, 2}) Add({{kRank, F::Integer(rank)}});
  ReplaceSelection(kItems, RecordList(std::vector{0, 1, 2}));
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);
  {
    const ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .times = kForever, .pathHolds = ".sel"});
    EXPECT_EQ(SortBy({{true, kRank}, {true, kId}}), kErrIo);
    EXPECT_TRUE(unreadable.Fired());
  }
  EXPECT_EQ(TakeErrors(), std::vector{kErrIo});
  EXPECT_EQ(Selected(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(gCurrentProcess->okValue, 0);
}

// A sort along an index that the user stops leaves the selection empty, with OK 0.
PROCESS_TEST(Sort, AStopDuringASortAlongTheIndexEmptiesTheSelection) {
  Open();
  for (const char* name : {"b", "a", "c", "d"}) Add({{kName, F::Alpha(name)}});
  ReplaceSelection(kItems, RecordList(std::vector{0, 1, 2, 3}));
  bool shown = false;
  user.onProgress = [&](int32_t, int32_t) { return shown = true; };
  EXPECT_EQ(SortBy({{true, kName}}), kErrUserCancelled);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  user.onProgress = {};
}

PROCESS_TEST(PhysicalSort, RenumbersRecordsOfBothOrdersAndRebuildsTheIndexes) {
  Fill();
  const BlockAddress oldAddresses = DataFileInUse().file->tables[kItems].addressIndex;
  ASSERT_EQ(SortTableByRankAndId(), kNoErr);
  EXPECT_NE(DataFileInUse().file->tables[kItems].addressIndex, oldAddresses);
  EXPECT_EQ(StoredIds(), kAfter);
  ExpectIndexesMatchRecords();

  // The blocks that one sort gives up serve the next.
  const int32_t fileSize = DataFileInUse().file->segments[1].size;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(SortBy({{true, kId}}, {.physical = true}), kNoErr);
  EXPECT_LE(DataFileInUse().file->segments[1].size, fileSize + 65536);
  Reopen();
  EXPECT_EQ(StoredIds(), (std::vector{0, 1, 2, 3, 4, 5}));
  ExpectIndexesMatchRecords();
}

// The current record's number names another record once the table is renumbered, so the sort
// leaves the table without one, along an index as in memory.
PROCESS_TEST(PhysicalSort, LeavesTheTableWithoutACurrentRecord) {
  Fill();
  for (const std::vector<SortCriterion>& criteria :
       {std::vector<SortCriterion>{{true, kId}}, {{true, kRank}, {false, kId}}}) {
    ASSERT_EQ(LoadCurrentRecord(2, kItems), kNoErr);
    ASSERT_EQ(SortBy(criteria, {.physical = true}), kNoErr);
    EXPECT_FALSE(TableState(kItems).recordLoaded);
    EXPECT_EQ(TableState(kItems).currentRecordNumber, kNoRecord);
  }
}

PROCESS_TEST(PhysicalSort, ALargeTableIsReadAndWrittenInRuns) {
  constexpr int kCount = 9000;
  const auto fill = [](int32_t record, SampleRow row) {
    row.Set(kId, F::Longint(record * 7919 % kCount));
    row.Set(kName, F::Alpha(std::to_string(record)));
  };
  OpenSample({{"Items",
               {SampleField("Id", FieldType::kLongint),
                SampleField("Name", FieldType::kAlpha, kFieldIndexed)},
               kCount,
               fill}},
             {.segmentCount = 2, .buildsIndexes = false});
  {
    const ScopedFault counter(
        {.calls = {SystemCall::kRead, SystemCall::kWrite}, .first = kForever});
    ASSERT_EQ(WaitForIndexRequests(), kNoErr);
    ASSERT_EQ(SortBy({{false, kId}}, {.physical = true}), kNoErr);
    EXPECT_LT(counter.CallsSeen(), kCount / 20);
  }
  Reopen();
  for (const int32_t record : {0, 4095, 4096, kCount - 1}) {
    EXPECT_EQ(ValueOf(kItems, record, kId).number, kCount - 1 - record);
    EXPECT_EQ(FindRecordByIndexedValue(ValueOf(kItems, record, kName), kName, kItems), record);
  }
}

// A field whose index is still to be built has none to leave the disk; it is built afterwards,
// under the new numbers.
PROCESS_TEST(PhysicalSort, AnIndexNotYetBuiltIsBuiltUnderTheNewNumbers) {
  constexpr int kCount = 40;
  OpenSample({{"Items",
               {SampleField("Id", FieldType::kLongint),
                SampleField("Name", FieldType::kAlpha, kFieldIndexed)},
               kCount,
               [](int32_t record, SampleRow row) {
                 row.Set(kId, F::Longint(kCount - 1 - record));
                 row.Set(kName, F::Alpha(std::to_string(record)));
               }}},
             {.buildsIndexes = false});
  ASSERT_EQ(SortBy({{true, kId}}, {.physical = true}), kNoErr);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  for (const int32_t record : {0, kCount - 1}) {
    EXPECT_EQ(ValueOf(kItems, record, kId).number, record);
    EXPECT_EQ(FindRecordByIndexedValue(ValueOf(kItems, record, kName), kName, kItems), record);
  }
}

PROCESS_TEST(PhysicalSort, AStopAtAnyStepOfTheSortLeavesTheOldOrder) {
  Fill();
  for (int stop = 1;; ++stop) {
    const size_t opened = user.progressTitles.size();
    // By steps, not by the count shown, which is of records.
    user.onProgress = [&, steps = 0](int32_t, int32_t) mutable {
      return user.progressTitles.size() == opened + 1 && ++steps >= stop;
    };
    const Error error = SortTableByRankAndId();
    ASSERT_EQ(StoredIds(), error ? kBefore : kAfter);
    if (!error && stop > 12) break;
    ASSERT_EQ(error, kErrUserCancelled);
  }
}

// However many steps a record takes, the thermometer counts records, and says so: in the sort, the
// checks, the renumbering and the index builds that follow.
PROCESS_TEST(PhysicalSort, EveryStageCountsTheRecordsOfTheTable) {
  Fill();
  std::map<std::string, int32_t> totals;
  user.onProgress = [&](int32_t count, int32_t total) {
    EXPECT_LE(count, total);
    totals[user.progressTitles.back()] = total;
    return false;
  };
  ASSERT_EQ(SortTableByRankAndId(), kNoErr);
  user.onProgress = {};
  EXPECT_THAT(totals, testing::Contains(testing::Key("Sorting the records")));
  EXPECT_THAT(totals, testing::Contains(
                          testing::Key("Reading the records for the index on Rank in Items")));
  EXPECT_THAT(totals,
              testing::Contains(testing::Key("Checking the records before they are renumbered")));
  EXPECT_THAT(totals,
              testing::Contains(testing::Key("Renumbering the records; this cannot be stopped")));
  for (const auto& [stage, total] : totals) {
    // Once the records are read, an index counts its keys: at most one a record here, none for
    // an empty text.
    const bool countsKeys = stage.starts_with("Sorting the keys") || stage.starts_with("Writing");
    if (countsKeys) {
      EXPECT_LE(total, int32_t(kBefore.size())) << stage;
    } else {
      EXPECT_EQ(total, int32_t(kBefore.size())) << stage;
    }
    EXPECT_EQ(user.progressUnits[stage], countsKeys ? "keys" : "records") << stage;
  }
}

PROCESS_TEST(PhysicalSort, AFailedWriteOrSyncLeavesOneWholeOrder) {
  int undone = 0;
  for (int failing = 1; failing <= 24; ++failing) {
    Fill();
    {
      const ScopedFault fault({.calls = {SystemCall::kWrite, SystemCall::kSync},
                               .error = kErrDiskFull,
                               .first = failing,
                               .pathHolds = ".ZQD"});
      EXPECT_NE(SortTableByRankAndId(), kNoErr) << failing;
    }
    EXPECT_FALSE(TakeErrors().empty()) << failing;
    const std::vector<int> ids = StoredIds();
    ASSERT_TRUE(ids == kBefore || ids == kAfter) << failing;
    undone += ids == kBefore;
    Reopen();
    ASSERT_EQ(StoredIds(), ids) << failing;
    ExpectIndexesMatchRecords();
  }
  EXPECT_GT(undone, 10);
  EXPECT_LT(undone, 24) << "the failures never got past the switch";
}

// The checks read the address table in the order of the old numbers, and yet name the record
// that a look at each new number in turn finds wrong first. Sorted by descending id, the old
// numbers 2, 5, 0, 3, 4, 1 become 0 to 5.
PROCESS_TEST(PhysicalSort, NamesTheFirstRecordInTheNewOrderWhoseAddressIsWrong) {
  struct Case {
    std::vector<int32_t> misplaced;
    bool outsideTheData;  // or else given the place of record 0
    int32_t named;
  };
  for (const auto& [misplaced, outsideTheData, named] :
       {Case{{3, 5}, false, 5}, Case{{1, 4}, false, 4}, Case{{1, 4}, true, 4}}) {
    Fill();
    std::vector<AddressEntry> entries;
    for (int32_t record = 0; record < 6; ++record) {
      entries.push_back(GetRecordAddress(record, kItems));
    }
    for (const int32_t record : misplaced) {
      const BlockAddress address = outsideTheData ? MakeBlockAddress(1, 0) : entries[0].address;
      ASSERT_EQ(SetRecordAddress(record, kItems, address, 0), kNoErr);
    }
    EXPECT_EQ(SortBy({{false, kId}}, {.physical = true}), kErrDamagedRecord);
    ASSERT_EQ(user.errors.size(), 1u);
    EXPECT_THAT(user.errors[0].Summary(),
                testing::HasSubstr("record " + std::to_string(named) + " "))
        << user.errors[0].Summary();
    TakeErrors();
    for (const int32_t record : misplaced) {
      ASSERT_EQ(SetRecordAddress(record, kItems, entries[record].address, entries[record].length),
                kNoErr);
    }
    EXPECT_EQ(StoredIds(), kBefore);
  }
}

// The checks walk the address table a page at a time; a page that can no longer be read there
// (the cache gave it up after the sort read the keys through it) sends them back to a look at
// each record's address. A read that fails once is got past, and the table is renumbered; a file
// that stays unreadable is told, and every record keeps its number.
PROCESS_TEST(PhysicalSort, AnAddressPageThatCannotBeReadAgainLosesNoRecord) {
  const std::string checking = "Checking the records before they are renumbered";
  for (const int failures : {1, kForever}) {
    SCOPED_TRACE(failures);
    Fill();
    user.onProgress = [&](int32_t, int32_t) {
      if (user.progressTitles.back() == "Sorting the records") PurgeCache(SIZE_MAX);
      return false;
    };
    int failed = 0;
    {
      const ScopedValue unreadable(gFaultHook, [&](SystemCall call, std::string_view path) {
        const bool fails = call == SystemCall::kRead && path.ends_with(".ZQD") &&
                           user.progressTitles.back() == checking && failed < failures;
        failed += fails;
        return fails ? kErrIo : kNoErr;
      });
      const Error error = SortTableByRankAndId();
      EXPECT_EQ(error, failures == 1 ? kNoErr : kErrIo);
    }
    user.onProgress = {};
    EXPECT_GT(failed, 0) << "the page was never read again";
    EXPECT_EQ(TakeErrors().size(), failures == 1 ? 0u : 1u);
    EXPECT_EQ(StoredIds(), failures == 1 ? kAfter : kBefore);
    ExpectIndexesMatchRecords();
    Reopen();
    EXPECT_EQ(StoredIds(), failures == 1 ? kAfter : kBefore);
  }
}

// A table that the user may not change, or a sort inside a transaction, is not renumbered: the
// refusal is told, and every record keeps its number.
PROCESS_TEST(PhysicalSort, RefusesATableThatTheUserMayNotChangeOrATransaction) {
  Fill();
  constexpr int16_t kOtherGroup = 1;
  const ScopedValue checked(gAllAccess, false);
  {
    const ScopedValue writers(gTableAccess.tables[kItems].modifyGroup, kOtherGroup);
    EXPECT_EQ(SortTableByRankAndId(), kErrAccessRefused);
    EXPECT_EQ(TakeErrors(), std::vector{kErrAccessRefused});
    EXPECT_EQ(StoredIds(), kBefore);
  }
  StartTransaction();
  EXPECT_EQ(SortTableByRankAndId(), kErrBadParameter);
  EXPECT_EQ(TakeErrors(), std::vector{kErrBadParameter});
  CancelTransaction();
  EXPECT_EQ(StoredIds(), kBefore);
}

PROCESS_TEST(PhysicalSort, RefusesATableThatItCannotRenumber) {
  Fill();
  // Two numbers that lead to one record.
  const AddressEntry second = GetRecordAddress(1, kItems);
  ASSERT_EQ(SetRecordAddress(1, kItems, GetRecordAddress(0, kItems).address, 0), kNoErr);
  EXPECT_EQ(SortBy({{true, kId}}, {.physical = true}), kErrDamagedRecord);
  EXPECT_EQ(TakeErrors(), std::vector{kErrDamagedRecord});
  ASSERT_EQ(SetRecordAddress(1, kItems, second.address, second.length), kNoErr);
  EXPECT_EQ(StoredIds(), kBefore);

  Delete(2);
  EXPECT_EQ(SortTableByRankAndId(), kErrTableNotReorderable);
  EXPECT_EQ(user.alerts.size(), 1u);
  EXPECT_EQ(Selected(), (std::vector{5, 3, 1, 0, 4}));
}

// The order to renumber by must name each record once: a selection as long as the table that holds
// one record twice, and so leaves another out, is refused before anything is written.
PROCESS_TEST(PhysicalSort, RenumbersOnlyBySelectionsThatHoldEachRecordOnce) {
  Fill();
  ReplaceSelection(kItems, RecordList(std::vector{5, 4, 3, 2, 1, 1}));
  EXPECT_EQ(ReorderRecordAddresses(kItems), kErrTableNotReorderable);
  EXPECT_EQ(user.alerts.size(), 1u);
  EXPECT_EQ(StoredIds(), kBefore);
}

}  // namespace
}  // namespace zq::test

/*
 * Checks the tree indexes of a data file: page bytes, splits, removals, reuse of freed pages,
 * transactions, and errors from damaged pages. Tests add records through the fixture, several then
 * reopen the file or alter a descriptor or page address, and the results are compared with a list,
 * a model or the records themselves. WalkIndexRange, AddIndexKey and DeleteIndexKey take no index
 * as an argument: they work on the one named by the ScopedIndexLock in force, so the lock has to
 * come first. Errors told on the way gather until TakeErrors fetches them.
 */
#include "selection/index/index.h"

#include "selection/index/index_queries.h"
#include "selection/index/page_store.h"
#include "selection/tables_fixture.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/records/record_keys.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq::test {
namespace {

using IndexTest = TablesTest;

// Gives the descriptor itself, not a copy, so an assignment through it changes the open file's
// index at once. It is looked up anew at each use because tests reopen the file in between.
DataIndex& Descriptor(int field) { return DataFileInUse().file->indexes[IndexOf(field)]; }

// The result of the lookup is dereferenced unchecked, so the page must have an entry in the page
// table.
BlockAddress PageAddress(int field, int32_t page) {
  return DataFileInUse().file->IndexPageAddress(IndexOf(field), page)->address;
}

// A page holds 64 entries. The 65th key leaves 32 in each half and moves the middle one up alone:
// i = 32, so record 0x20 with key 132, or 0x84. The root's link is page 0 and its entry's child is
// page 1. The first four bytes are two shorts, swapped one by one: 000c 0001 becomes 0c00 0100,
// not 0100 0c00.
PROCESS_TEST(IndexTest, TheSixtyFifthKeySplitsTheRoot) {
  for (const auto& [order, root] :
       {std::pair{ByteOrder::kBig, "000c 0001 00000000 00000020 00000001 00000084 00000000"},
        {ByteOrder::kLittle, "0c00 0100 00000000 20000000 01000000 84000000 00000000"}}) {
    Open(order);
    for (int i = 0; i < 65; ++i) Add({{kId, FieldValue::Longint(100 + i)}});
    Reopen();
    Bytes stored(24);
    ASSERT_EQ(DataFileInUse().file->ReadAtRecordAddress(PageAddress(kId, Descriptor(kId).rootPage),
                                                        stored),
              kNoErr);
    EXPECT_EQ(stored, Hex(root));
    EXPECT_EQ(PageSizes(IndexOf(kId)), (std::vector{32, 32, 1}));
  }
}

// Applies the same random additions and removals to the index and to a plain vector of entries,
// and compares the two after each phase: growth, mixed changes, shrinking, and growth again from
// empty.
PROCESS_TEST(IndexTest, RandomChangesAgreeWithAModel) {
  Open(ByteOrder::kBig);
  const ScopedValue smallCache(gCacheBudget, 20'000);
  const int index = IndexOf(kName);
  std::vector<IndexEntry> model;
  const auto change = [&](int steps, unsigned addPercent) {
    const ScopedIndexLock lock(index);
    // With addPercent 0 the loop also stops once the model is empty, which lets a caller pass
    // INT32_MAX to mean "remove everything". Without that test the branch below would add to the
    // empty model and go on.
    while (steps-- > 0 && (addPercent > 0 || !model.empty())) {
      if (model.empty() || random() % 100 < addPercent) {
        // Few records, so that whole pairs repeat as they do in a subtable.
        model.push_back(
            {int32_t(random() % 20), kNoIndexPage, RandomValue(FieldType::kAlpha, random)});
        ASSERT_EQ(AddIndexKey(model.back().key, model.back().record), kNoErr);
      } else {
        // Moving the chosen entry to the back lets pop_back drop it cheaply; the model's order
        // doesn't matter. Where a pair occurs several times, one call takes out one occurrence, as
        // the model does.
        std::swap(model[random() % model.size()], model.back());
        ASSERT_EQ(DeleteIndexKey(model.back().key, model.back().record), kNoErr);
        model.pop_back();
      }
    }
    // RandomValue never yields this key, so nothing matches, and removing a key that isn't there
    // must count as success.
    ASSERT_EQ(DeleteIndexKey(FieldValue::Alpha("absent"), 1), kNoErr);
  };

  change(3600, 100);
  ExpectEntries(index, model);
  // A root with 64 entries has 65 children, so two levels come to 66 pages at most.
  EXPECT_GT(PageSizes(index).size(), 66u) << "three levels";
  change(600, 50);
  Reopen();
  ExpectEntries(index, model);
  // Between 3000 and 4200 entries are left after the mixed phase, so 3000 removals never ask for
  // more than there are.
  change(3000, 0);
  ExpectEntries(index, model);
  change(INT32_MAX, 0);
  // An index without keys has no root page, which -1 stands for.
  EXPECT_EQ(Descriptor(kName).rootPage, -1);

  Reopen();
  // The page count still includes the pages freed by emptying the tree. Adding 500 keys after a
  // reopening must take those pages again, so neither the count nor the segment may grow.
  const int32_t pageCount = Descriptor(kName).pageCount;
  const int32_t fileSize = DataFileInUse().file->segments[1].size;
  change(500, 100);
  ExpectEntries(index, model);
  EXPECT_EQ(Descriptor(kName).pageCount, pageCount);
  EXPECT_EQ(DataFileInUse().file->segments[1].size, fileSize);
}

PROCESS_TEST(IndexTest, OnlyItsOwnProcessSeesATransactionsKeys) {
  Open();
  for (const int id : {10, 20, 30}) Add({{kId, FieldValue::Longint(id)}});
  // The lock lasts only for one walk, so it is released before the next change or before another
  // process walks the same index. The callback returns true to go on to the next entry.
  const auto ids = [](WalkDirection direction) {
    const ScopedIndexLock lock(IndexOf(kId));
    std::vector<int> seen;
    EXPECT_EQ(WalkIndexRange({}, direction,
                             [&](const IndexEntry& entry) {
                               seen.push_back(entry.key.number);
                               return true;
                             }),
              kNoErr);
    return seen;
  };

  // Cancelling comes first because it must bring back 10, 20 and 30, the state from which the
  // second round starts.
  for (const bool validates : {false, true}) {
    StartTransaction();
    Change(0, {{kId, FieldValue::Longint(25)}});
    // Key 1 is added and replaced within the same transaction, so it must not show up in the walk.
    // With 10 changed to 25 and record 1, key 20, deleted, 25, 30 and 40 remain.
    Change(Add({{kId, FieldValue::Longint(1)}}), {{kId, FieldValue::Longint(40)}});
    Delete(1);
    EXPECT_EQ(ids(WalkDirection::kAscending), (std::vector{25, 30, 40}));
    EXPECT_EQ(ids(WalkDirection::kDescending), (std::vector{40, 30, 25}));
    std::vector<int> othersView;
    EXPECT_TRUE(
        CreateProcess([&] { othersView = ids(WalkDirection::kAscending); }, {.name = "other"})
            .Ok());
    EXPECT_EQ(othersView, (std::vector{10, 20, 30}));

    // CancelTransaction returns nothing, so the other result is cast to void to give both branches
    // the same type.
    validates ? void(ValidateTransaction()) : CancelTransaction();
    EXPECT_EQ(ids(WalkDirection::kAscending), validates ? (std::vector{25, 30, 40}) : othersView);
    ExpectIndexesMatchRecords();
  }
}

// The keys taken out are those of the record as it was saved, whatever it holds in memory since.
PROCESS_TEST(IndexTest, ARecordsSavedKeysAreTakenOutOfEveryIndex) {
  Open();
  for (const int id : {10, 20, 30}) {
    Add({{kId, FieldValue::Longint(id)}, {kName, FieldValue::Alpha("n" + std::to_string(id))}});
  }
  const auto keys = [](int field) {
    const ScopedIndexLock lock(IndexOf(field));
    std::vector<std::string> seen;
    EXPECT_EQ(WalkIndexRange({}, WalkDirection::kAscending,
                             [&](const IndexEntry& entry) {
                               seen.push_back(entry.key.type == FieldType::kAlpha
                                                  ? entry.key.bytes
                                                  : std::to_string(entry.key.number));
                               return true;
                             }),
              kNoErr);
    return seen;
  };
  const FieldArray& fields = *TableFields(kItems);
  const RecordPtr record = LoadRecord(1, kItems).record;
  // Record 1 was saved with 20. If the removal went by the 99 now in memory, it would find no such
  // key and 20 would stay in the index.
  SetFieldValue(&fields, *record, kId, FieldValue::Longint(99));
  EXPECT_EQ(RemoveRecordKeys(fields, *record, 1), kNoErr);
  EXPECT_EQ(keys(kId), (std::vector<std::string>{"10", "30"}));
  EXPECT_EQ(keys(kName), (std::vector<std::string>{"n10", "n30"}));

  // A record never saved has no keys to take out.
  const RecordPtr fresh = NewRecordBuffer(fields);
  // Key 10 with record number 0 is exactly the pair that the first saved record has in the index,
  // so a removal that went by the values in memory would wrongly take it out.
  SetFieldValue(&fields, *fresh, kId, FieldValue::Longint(10));
  EXPECT_EQ(RemoveRecordKeys(fields, *fresh, 0), kNoErr);
  EXPECT_EQ(keys(kId), (std::vector<std::string>{"10", "30"}));
}

// A field whose value differs between the old record and the new is marked changed in both, and
// one of a type without index keys always is; without an old record, every field of the new one.
PROCESS_TEST(IndexTest, TheFieldsThatDifferAreMarkedChangedInBothRecords) {
  Open();
  const FieldArray& fields = *TableFields(kItems);
  const RecordPtr before = NewRecordBuffer(fields), after = NewRecordBuffer(fields);
  for (RecordBuffer* record : {before.get(), after.get()}) {
    SetFieldValue(&fields, *record, kId, FieldValue::Longint(1));
    SetFieldValue(&fields, *record, kAmount, FieldValue::Real(2.5));
    // The marks are cleared after the values are set, so that those checked below come from
    // MarkChangedIndexedFields alone.
    record->changedFields.reset();
  }
  SetFieldValue(&fields, *before, kName, FieldValue::Alpha("a"));
  SetFieldValue(&fields, *after, kName, FieldValue::Alpha("b"));
  before->changedFields.reset();
  after->changedFields.reset();
  MarkChangedIndexedFields(fields, before.get(), *after);
  for (const RecordBuffer* record : {before.get(), after.get()}) {
    const FieldBits& changed = record->changedFields;
    EXPECT_FALSE(changed[kId] || changed[kAmount] || changed[kDay] || changed[kRank]);
    EXPECT_TRUE(changed[kName]);
    EXPECT_TRUE(changed[kNotes]) << "a field without index keys always counts as changed";
  }
  after->changedFields.reset();
  MarkChangedIndexedFields(fields, nullptr, *after);
  EXPECT_TRUE(after->changedFields[kId] && after->changedFields[kAmount] &&
              after->changedFields[kName]);

  // Subrecords are compared place by place, the first included; one without a partner in the
  // other record has every field changed.
  const auto parts = [&](RecordBuffer& record, const std::vector<std::string>& names) {
    SampleRow row(fields, record);
    for (const std::string& name : names) row.AddSubrecord(kParts).Set(1, FieldValue::Alpha(name));
    for (const RecordPtr& part : GetSubtableHandle(&record, kParts)) part->changedFields.reset();
  };
  const auto changed = [&](const RecordBuffer& record) {
    std::vector<bool> marks;
    for (const RecordPtr& part : GetSubtableHandle(&record, kParts)) {
      marks.push_back(part->changedFields[1]);
    }
    return marks;
  };
  struct Case {
    std::vector<std::string> olds, news;
    std::vector<bool> oldMarks, newMarks;
  };
  // In the first case x and q differ, y is equal, and w has no partner, which gives true, false
  // and true for the new record. The second case has the partnerless w on the old side.
  for (const Case& c : {Case{{"x", "y"}, {"q", "y", "w"}, {true, false}, {true, false, true}},
                        Case{{"x", "y", "w"}, {"x", "z"}, {false, true, true}, {false, true}}}) {
    const RecordPtr old = NewRecordBuffer(fields), now = NewRecordBuffer(fields);
    parts(*old, c.olds);
    parts(*now, c.news);
    MarkChangedIndexedFields(fields, old.get(), *now);
    EXPECT_EQ(changed(*old), c.oldMarks);
    EXPECT_EQ(changed(*now), c.newMarks);
  }
}

// The root's link is made to point at the root itself, so a descent to the lowest keys would come
// back to the same page forever.
PROCESS_TEST(IndexTest, ADamagedTreeGivesAnErrorAndNeverALoop) {
  Open();
  for (int i = 0; i < 65; ++i) Add({{kId, FieldValue::Longint(i)}});
  Reopen();
  const int32_t root = Descriptor(kId).rootPage;
  ASSERT_EQ(DataFileInUse().file->WriteLongs(PageAddress(kId, root), std::vector{0x0001000C, root}),
            kNoErr);

  const ScopedIndexLock lock(IndexOf(kId));
  RecordSet found;
  EXPECT_EQ(SearchIndexRange({}, kItems, found), kErrDamagedIndexPage);
  // Key 0 sorts before the root's only key, 32, so both the removal and the addition must follow
  // the damaged link. Each of the three calls tells its error once, and afterwards the index no
  // longer counts as usable.
  EXPECT_EQ(DeleteIndexKey(FieldValue::Longint(0), 0), kErrDamagedIndexPage);
  EXPECT_EQ(AddIndexKey(FieldValue::Longint(0), 9), kErrDamagedIndexPage);
  EXPECT_EQ(TakeErrors(), std::vector(3, kErrDamagedIndexPage));
  EXPECT_FALSE(HasUsableIndex((*TableFields(kItems))[kId]));
}

// A page that the page table does not lead to, or leads out of the file to, is not read: the walk
// ends with the error, which is told, and has found nothing.
PROCESS_TEST(IndexTest, APageThatThePageTableDoesNotGiveEndsTheWalk) {
  const struct {
    const char* damage;
    std::function<void(int32_t root)> make;
    Error error;
  } cases[] = {
      {"no address",
       [](int32_t root) {
         ASSERT_EQ(DataFileInUse().file->SetIndexPageAddress(IndexOf(kId), root, {0, 0}), kNoErr);
       },
       kErrIndexPageMissing},
      {"an address past its segment",
       [](int32_t root) {
         const AddressEntry entry = *DataFileInUse().file->IndexPageAddress(IndexOf(kId), root);
         // Adding 2^30 puts the address far beyond the small file while the length stays
         // plausible, so only a check against the segment's size can refuse it.
         const BlockAddress far = entry.address + (BlockAddress{1} << 30);
         ASSERT_EQ(
             DataFileInUse().file->SetIndexPageAddress(IndexOf(kId), root, {far, entry.length}),
             kNoErr);
       },
       kErrDamagedIndexPage},
      {"a root past the page count",
       [](int32_t) { Descriptor(kId).rootPage = Descriptor(kId).pageCount + 3; },
       kErrDamagedIndexPage},
  };
  for (const auto& [damage, make, error] : cases) {
    SCOPED_TRACE(damage);
    // Each case opens its own file, so that one kind of damage doesn't carry over into the next.
    Open();
    for (int i = 0; i < 65; ++i) Add({{kId, FieldValue::Longint(i)}});
    Reopen();
    make(Descriptor(kId).rootPage);
    {
      const ScopedIndexLock lock(IndexOf(kId));
      RecordSet found;
      EXPECT_EQ(SearchIndexRange({}, kItems, found), error);
      EXPECT_EQ(found.Count(), 0);
      // Nor is a statistic of the index's keys given from what could be read.
      EXPECT_EQ(ComputeAggregateByIndex(Aggregate::kMaximum, kItems).GetError(), error);
    }
    // The search and the statistic each tell the error once.
    EXPECT_EQ(TakeErrors(), std::vector(2, error));
    Close();
  }
}

// Taking out a key that separates two pages of the root brings up the last key of the page before
// it in its place, and taking one out of a page that is then too small evens it out with the page
// after it: when the page that either needs cannot be read, the removal fails and says so.
PROCESS_TEST(IndexTest, TakingOutAKeyOfTheRootFailsWhenThePageBelowItCannotBeRead) {
  // The root holds key 32 alone, between the leaf of 0 to 31 (its link, the second long) and the
  // leaf of 33 to 64 (the child of its entry, the fourth long).
  const struct {
    // Both the key and the record number, since record i holds key i.
    int32_t removed;
    int unreadLong;
  } cases[] = {{32, 1}, {0, 3}};
  for (const auto& [removed, unreadLong] : cases) {
    SCOPED_TRACE(removed);
    Open();
    for (int i = 0; i < 65; ++i) Add({{kId, FieldValue::Longint(i)}});
    Reopen();
    const int32_t root = Descriptor(kId).rootPage;
    const auto longs = DataFileInUse().file->ReadLongs(PageAddress(kId, root), 4);
    ASSERT_TRUE(longs);
    // For 32 this is the leaf whose last key, 31, should move up. For 0 it is the leaf after the
    // one that drops from 32 entries to 31, one below the minimum.
    ASSERT_EQ(DataFileInUse().file->SetIndexPageAddress(IndexOf(kId), (*longs)[unreadLong], {0, 0}),
              kNoErr);
    {
      const ScopedIndexLock lock(IndexOf(kId));
      EXPECT_EQ(DeleteIndexKey(FieldValue::Longint(removed), removed), kErrIndexPageMissing);
    }
    EXPECT_EQ(TakeErrors(), std::vector{kErrIndexPageMissing});
    Close();
  }
}

// With 64 keys the root is exactly full, so the next addition needs new pages. Taking the root
// from the free chain would overwrite its keys, and the index would no longer match the records.
PROCESS_TEST(IndexTest, AFreeChainThatLeadsToALivePageIsDropped) {
  Open();
  for (int i = 0; i < 64; ++i) Add({{kId, FieldValue::Longint(i)}});
  Descriptor(kId).firstFreePage = Descriptor(kId).rootPage;
  Add({{kId, FieldValue::Longint(64)}});
  ExpectIndexesMatchRecords();
}

PROCESS_TEST(IndexTest, AnswersQuestionsAboutTheSelection) {
  Open();
  for (const int rank : {5, 9, -3, 7, 1}) Add({{kRank, FieldValue::Integer(rank)}});
  // Record 0 is listed twice but appears once after sorting. The selected ranks are 7, 5 and -3,
  // so the average is 9 / 3 = 3, and the maximum is 7 because the 9 of record 1 isn't selected.
  ReplaceSelection(kItems, RecordList(std::vector{3, 0, 2, 0}));
  ASSERT_EQ(SortSelectionByIndex(kItems, kRank, WalkDirection::kDescending), kNoErr);
  EXPECT_EQ(Selected(), (std::vector{3, 0, 2}));

  const ScopedIndexLock lock(IndexOf(kRank));
  EXPECT_EQ(*ComputeAggregateByIndex(Aggregate::kAverage, kItems), 3);
  EXPECT_EQ(*ComputeAggregateByIndex(Aggregate::kMaximum, kItems), 7);
  EXPECT_EQ(*ComputeAggregateByIndex(Aggregate::kMinimum, kItems, {{2, 6}}), 5);
  EXPECT_EQ(*ComputeAggregateByIndex(Aggregate::kSum, kItems, {{2, 6}}), 18);

  // The walk covers the whole table, not the selection: the two lowest ranks are -3 and 1, and
  // record 4 with rank 1 wasn't selected before.
  ASSERT_EQ(SelectRecordsByIndexWalk(kItems, kRank, 2, WalkDirection::kAscending), kNoErr);
  EXPECT_EQ(Selected(), (std::vector{2, 4}));
}

}  // namespace
}  // namespace zq::test

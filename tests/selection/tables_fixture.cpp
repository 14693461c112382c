/*
 * Builds sample databases, fills and rewrites their records, and checks the index trees against
 * what the records hold. A test calls Open first, since the other helpers work on the data file in
 * use. Ordinary changes load a record, write to its buffer and save it, while two helpers write to
 * the disk directly. The checks walk an index from its root under a lock and compare its entries
 * with a sorted list.
 */
#include "selection/tables_fixture.h"

#include "selection/index/index.h"
#include "selection/index/page_store.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/records/record_delete.h"

namespace zq::test {
namespace {

using enum FieldType;

struct Tree {
  std::vector<IndexEntry> entries;
  // Descending depth puts the deepest level first, which ReadSubtree and PageSizes both rely on.
  std::map<int, std::vector<int>, std::greater<>> sizesByDepth;
};

// Walks in order, child 0, entry 0, child 1 and so on, so the entries come out as the tree ranks
// them. An ASSERT that fails ends only this call; the callers go on with their next child.
void ReadSubtree(int32_t number, int depth, Tree& tree) {
  if (number == kNoIndexPage) return;
  const Result<IndexPageRef> loaded = LoadIndexPage(CurrentHeldIndex(), number);
  ASSERT_TRUE(loaded);
  const IndexPage& page = **loaded;
  EXPECT_GE(page.Count(), depth == 0 ? 1 : kMinIndexEntries);
  tree.sizesByDepth[depth].push_back(page.Count());
  ReadSubtree(page.Child(0), depth + 1, tree);
  // Child 0 has been read by now, so the first key is the deepest level so far. A leaf at depth 1
  // after one at depth 2 compares true with false and fails.
  EXPECT_EQ(page.IsLeaf(), depth == tree.sizesByDepth.begin()->first);
  for (int i = 0; i < page.Count(); ++i) {
    tree.entries.push_back(page.Entry(i));
    ReadSubtree(page.Child(i + 1), depth + 1, tree);
  }
}

Tree ReadTree(int index) {
  const ScopedIndexLock lock(index);
  Tree tree;
  // A failed lock leaves the tree empty. The page loads depend on the lock, as they ask for the
  // index now held.
  EXPECT_TRUE(lock);
  if (lock) ReadSubtree(DataFileInUse().file->indexes[index].rootPage, 0, tree);
  return tree;
}

std::weak_ordering Compare(const IndexEntry& a, const IndexEntry& b) {
  return CompareIndexKeys(a.key, b, a.record, KeyComparison::kSortOrder);
}

// Writes only to the buffer of the current record, so a load must come before and a save after.
void SetAll(int table, const std::map<int, FieldValue>& values) {
  for (const auto& [field, value] : values) {
    SetFieldValue(TableFields(table), *TableState(table).currentRecordBuffer, field, value);
  }
}

}  // namespace

std::vector<int32_t> Selected(int table) { return *CurrentSelection(table).records.ToVector(); }

void TablesTest::LeaveProcess() {
  DatabaseTest::LeaveProcess();
  for (const Question& error : user.errors) ADD_FAILURE() << error.Summary();
  EXPECT_EQ(user.openProgressCount, 0);
}

void TablesTest::Open(ByteOrder order) {
  if (DataFileInUse().file) Close();
  const FieldDescriptor id = SampleField("Id", kLongint, kFieldIndexed);
  const FieldDescriptor name = SampleField("Name", kAlpha, kFieldIndexed);
  FieldDescriptor owner = SampleField("Owner", kLongint, kFieldIndexed);
  owner.relatedTable = kOwners;
  owner.relatedField = kId;
  // Position gives the numbers: Items is table 1 and Notes its field 6, so the order must agree
  // with the constants in the header.
  const std::vector<SampleTable> tables = {
      {"Items",
       {id, name, SampleField("Amount", kReal, kFieldIndexed),
        SampleField("Day", kDate, kFieldIndexed), SampleField("Rank", kInteger, kFieldIndexed),
        SampleField("Notes", kText), SampleSubtable("Parts", {name}), owner}},
      {"Owners", {id, name}}};
  // The counter gives each call a new name, Db1 then Db2, so a second Open in a test does not
  // reuse the first one's path.
  const std::filesystem::path structure = folder / ("Db" + std::to_string(++databases_) + ".ZQB");
  ASSERT_EQ(MakeSampleDatabase(structure, tables, {.order = order}), kNoErr);
  ASSERT_EQ(DatabaseTest::Open(structure), kNoErr);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
}

void TablesTest::Reopen() {
  DatabaseTest::Reopen();
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
}

int32_t TablesTest::Add(const Values& values, int table) {
  EXPECT_EQ(LoadCurrentRecord(kNewRecord, table), kNoErr);
  SetAll(table, values);
  EXPECT_EQ(SaveRecord(table), kNoErr);
  return TableState(table).currentRecordNumber;
}

void TablesTest::Change(int32_t record, const Values& values) {
  ASSERT_EQ(LoadCurrentRecord(record, kItems), kNoErr);
  SetAll(kItems, values);
  ASSERT_EQ(SaveRecord(kItems), kNoErr);
}

void TablesTest::Delete(int32_t record) {
  ASSERT_EQ(LoadCurrentRecord(record, kItems), kNoErr);
  ASSERT_EQ(DeleteCurrentRecord(kItems, record), kNoErr);
}

void TablesTest::AddParts(int count) {
  const FieldArray& fields = *TableFields(kItems);
  SampleRow record(fields, *TableState(kItems).currentRecordBuffer);
  while (count-- > 0) record.AddSubrecord(kParts).Set(1, RandomValue(kAlpha, random));
}

void TablesTest::AddRandomRecords(int count) {
  while (count-- > 0) {
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kItems), kNoErr);
    // The generator starts from a fixed seed, so the order of these draws decides the data of the
    // later records too.
    for (const int field : {kId, kName, kAmount, kDay, kRank, kNotes, kOwner}) {
      SetAll(kItems, {{field, RandomValue((*TableFields(kItems))[field].type, random)}});
    }
    AddParts(random() % 3);
    ASSERT_EQ(SaveRecord(kItems), kNoErr);
  }
}

int32_t TablesTest::RandomLiveRecord() {
  // Needs at least one record, as the count is the divisor.
  const RecordSet all = RecordSet::AllOf(kItems);
  return all.stored.Nth(random() % all.stored.Count());
}

void TablesTest::MakeBigEndian(int32_t record) {
  const BlockAddress address = GetRecordAddress(record, kItems).address;
  Bytes data = *ReadRecordBlock(kItems, record, address);
  SwapNestedBlock(data, kNativeOrder);
  // Made after the swap, so that the header describes the bytes as they will lie on disk.
  RecordHeader header = RecordHeader::For(kItems, record, 0, data);
  header.marker = RecordMarker::kBigEndian;
  header.checksum = SwapBytes(header.checksum);
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(address, header.Encode()), kNoErr);
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(address, data, RecordHeader::kSize), kNoErr);
  // A cached copy could otherwise hide the rewritten block from the next load.
  UncacheRecordShared(record, kItems);
}

void TablesTest::DamageOnDisk(int32_t record) {
  const AddressEntry entry = GetRecordAddress(record, kItems);
  Bytes stored(entry.length);
  ASSERT_EQ(DataFileInUse().file->ReadAtRecordAddress(entry.address, stored), kNoErr);
  // A nonzero mask is sure to change the byte, 00 to 5A for example; a second call would restore
  // it.
  stored.back() ^= 0x5A;
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(entry.address, stored), kNoErr);
  PurgeCache(SIZE_MAX);
}

std::vector<Error> TablesTest::TakeErrors() {
  const std::vector<Error> codes = user.ErrorCodes();
  user.errors.clear();
  gLanguageError = kNoErr;
  return codes;
}

std::vector<int> TablesTest::PageSizes(int index) {
  std::vector<int> sizes;
  for (const auto& [depth, level] : ReadTree(index).sizesByDepth) {
    sizes.insert(sizes.end(), level.begin(), level.end());
  }
  return sizes;
}

void TablesTest::ExpectEntries(int index, std::vector<IndexEntry> expected) {
  // Only the expected list is sorted, so entries out of order in the tree show up as mismatches.
  std::ranges::sort(expected, [](const auto& a, const auto& b) { return Compare(a, b) < 0; });
  const std::vector<IndexEntry> entries = ReadTree(index).entries;
  ASSERT_EQ(entries.size(), expected.size()) << "index " << index;
  for (size_t i = 0; i < entries.size(); ++i) {
    ASSERT_TRUE(Compare(entries[i], expected[i]) == 0) << "index " << index << ", entry " << i;
  }
}

void TablesTest::ExpectIndexesMatchRecords() {
  const FieldArray& fields = *TableFields(kItems);
  std::map<const FieldDescriptor*, std::vector<IndexEntry>> expected;
  const RecordSet all = RecordSet::AllOf(kItems);
  for (int32_t number = all.Next(0); number >= 0; number = all.Next(number + 1)) {
    const RecordPtr record = LoadRecord(number, kItems).record;
    for (int field = 1; field <= fields.Count(); ++field) {
      expected[&fields[field]].push_back({number, -1, GetFieldValue(&fields, record.get(), field)});
    }
    const FieldArray* parts = fields.Subtable(kParts);
    // Parts enter under the number of the record that holds them, so one record may appear several
    // times in that index.
    for (const RecordPtr& part : GetSubtableHandle(record.get(), kParts)) {
      expected[&(*parts)[1]].push_back({number, -1, GetFieldValue(parts, part.get(), 1)});
    }
  }
  for (const auto& [field, entries] : expected) {
    if (!field->IsIndexed()) continue;
    ASSERT_TRUE(HasUsableIndex(*field)) << field->name;
    ExpectEntries(field->indexNumber, entries);
  }
}

}  // namespace zq::test

#include <gmock/gmock.h>

#include "foundation/resources/indexed_strings.h"
#include "language/values/field_values.h"
#include "platform/files/disk_space.h"
#include "platform/files/paths.h"
#include "platform/system/clock.h"
#include "selection/records/selection.h"
#include "shell/process/run_state.h"
#include "storage/access/data_access.h"
#include "storage/access/engine_locks.h"
#include "storage/access/index_requests.h"
#include "storage/access/journal.h"
#include "storage/access/transactions.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush.h"
#include "storage/cache/index_page_cache.h"
#include "storage/file/data_file_setup.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_save.h"
#include "storage/records/record_store.h"
#include "storage/records/record_upkeep.h"
#include "support/engine/database_fixture.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using enum FieldType;
using testing::ElementsAre;

class Records : public DatabaseTest {
 protected:
  // Record n has the key n.
  static SampleTable Notes(int32_t count) {
    return {
        "Notes",
        {SampleField("Key", kLongint, kFieldIndexed | kFieldUnique), SampleField("Text", kText)},
        count,
        [](int32_t record, SampleRow row) { row.Set(1, FieldValue::Longint(record)); }};
  }
  // Two records for each of the first two records of the parent.
  static SampleTable ChildOf(int16_t parent, unsigned flags = 0) {
    SampleTable table = Notes(4);
    FieldDescriptor link = SampleField(
        "Parent", kLongint, kFieldIndexed | kFieldIsRelated | kFieldFollowsDelete | flags);
    link.relatedTable = parent;
    link.relatedField = 1;
    table.fields.push_back(link);
    table.fill = [](int32_t record, SampleRow row) {
      row.Set(1, FieldValue::Longint(record));
      row.Set(3, FieldValue::Longint(record / 2));
    };
    return table;
  }
  static std::vector<int32_t> LiveCounts() {
    std::vector<int32_t> counts;
    for (int table = 1; table <= TableCount(); ++table)
      counts.push_back(RecountTableRecords(table));
    return counts;
  }
  static FieldValue Letters(size_t count) { return FieldValue::Text(std::string(count, 'x')); }
  int StateByte() const { return test::ReadWholeFile(DataPath())[4]; }
};

PROCESS_TEST(Records, EachIsReadInItsOwnByteOrder) {
  constexpr std::array kMarkers = {RecordMarker::kNative, RecordMarker::kBigEndian,
                                   RecordMarker::kOldBigEndian};
  OpenSample(20, {.order = ByteOrder::kBig,
                  .markerOf = [&](int32_t record) { return kMarkers[record % 3]; }});
  for (const int32_t record : {0, 1, 2}) EXPECT_EQ(ValueOf(1, record, 1).number, record + 1);
  EXPECT_EQ(RecountTableRecords(1), 18);

  ASSERT_EQ(LoadCurrentRecord(7, 1), kNoErr);
  EXPECT_TRUE(TableState(1).noStoredRecord && TableState(1).readOnly);
  EXPECT_EQ(LoadCurrentRecord(20, 1), kErrRecordOutOfRange);
  EXPECT_FALSE(TableState(1).recordLoaded);
}

// An image read ahead that does not unpack is not trusted: the record is read from the file, and
// what the file has is what is loaded (or, below, reported as a load from the file reports it).
PROCESS_TEST(Records, AnImageThatDoesNotUnpackIsReadFromTheFileInstead) {
  OpenSample({Notes(3)});
  ASSERT_EQ(LoadCurrentRecordFromImage(1, 1, Bytes(64, 0xEE)), kNoErr);
  const TableDescriptor& state = TableState(1);
  ASSERT_TRUE(state.recordLoaded);
  EXPECT_EQ(state.currentRecordNumber, 1);
  EXPECT_EQ(GetFieldValue(TableFields(1), state.currentRecordBuffer.get(), 1).number, 1);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre());
}

PROCESS_TEST(Records, ADamagedOneIsReportedAndCanBeDeleted) {
  OpenSample({Notes(3)}, {.damage = SampleDamage::kChecksum});
  EXPECT_EQ(LoadCurrentRecord(1, 1), kErrDamagedRecord);
  EXPECT_EQ(LoadCurrentRecordFromImage(1, 1, Bytes(64, 0xEE)), kErrDamagedRecord);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDamagedRecord, kErrDamagedRecord));
  gLanguageError = kNoErr;
  ASSERT_EQ(DeleteCurrentRecord(1, 1), kNoErr);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(50)}), 1);
  EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(1), 1, 1), kNoRecord);
}

// Inside a transaction a damaged record is offered for deletion: let go, it is dropped from its
// table at once, whatever becomes of the transaction, and its number is free again.
PROCESS_TEST(Records, InsideATransactionADamagedRecordThatIsLetGoIsDropped) {
  OpenSample({Notes(4)});
  ASSERT_EQ(DeleteCurrentRecord(1, 2), kNoErr);
  const BlockAddress damaged = GetRecordAddress(3, 1).address;
  Close();
  Bytes bytes = test::ReadWholeFile(DataPath());
  bytes[OffsetOf(damaged) + RecordHeader::kSize] ^= 0xFF;
  test::WriteWholeFile(DataPath(), bytes);
  ASSERT_EQ(Open(), kNoErr);

  StartTransaction();
  user.WillAccept();
  EXPECT_EQ(LoadCurrentRecord(3, 1), kErrDamagedRecord);
  EXPECT_EQ(LoadCurrentRecord(3, 1), kNoErr) << "no record any more";
  CancelTransaction();
  gLanguageError = kNoErr;
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDamagedRecord));
  Reopen();
  EXPECT_EQ(RecountTableRecords(1), 2);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(50)}), 3);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(51)}), 2);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(52)}), 4);
}

// A record that another process holds, or of a table that a long operation works on, is not
// deleted; this process's own hold is no obstacle, and no table is no table.
PROCESS_TEST(Records, ADeletionIsRefusedWhereAnotherHoldsTheRecordOrTheTable) {
  OpenSample({Notes(3)});
  const int own = gCurrentProcess->processNumber;
  EXPECT_EQ(DeleteCurrentRecord(TableCount() + 1, 0), kErrBadParameter);
  SetRecordLockOwner(1, 1, own + 1);
  EXPECT_EQ(DeleteCurrentRecord(1, 1), kErrRecordReadOnly);
  SetRecordLockOwner(1, 1, kNoProcess);
  gLanguageError = kNoErr;
  {
    const ScopedValue busy(TableState(1).tableBusy, true);
    EXPECT_EQ(DeleteCurrentRecord(1, 2), kErrRecordReadOnly);
  }
  gLanguageError = kNoErr;
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrRecordReadOnly, kErrRecordReadOnly));
  EXPECT_EQ(RecountTableRecords(1), 3);
  EXPECT_TRUE(LoadRecord(1, 1).exists && LoadRecord(2, 1).exists);
  SetRecordLockOwner(1, 1, own);
  EXPECT_EQ(DeleteCurrentRecord(1, 1), kNoErr);
  EXPECT_EQ(RecountTableRecords(1), 2);
}

// The records of a table that any process holds, that one process holds and that the others do;
// none for a process that is not there, nor for a table whose records nobody holds.
PROCESS_TEST(Records, TheHeldRecordsAreCountedByWhoHoldsThem) {
  OpenSample({Notes(4), Notes(2)});
  const int own = gCurrentProcess->processNumber, other = own + 1;
  SetRecordLockOwner(1, 0, own);
  SetRecordLockOwner(1, 2, own);
  SetRecordLockOwner(1, 3, other);
  EXPECT_EQ(CountLockedRecords(1, kNoProcess, false), 3);
  EXPECT_EQ(CountLockedRecords(1, own, true), 2);
  EXPECT_EQ(CountLockedRecords(1, own, false), 1);
  EXPECT_EQ(CountLockedRecords(2, kNoProcess, false), 0);
  EXPECT_EQ(CountLockedRecords(1, 999, true), 0) << "no such process";
  ResetRecordLocks();
  EXPECT_EQ(CountLockedRecords(1, kNoProcess, false), 0);
}

// The user is told why the current record cannot be changed: the table is busy; another process
// holds the record; or no process holds it and it has no address any more.
PROCESS_TEST(Records, TheUserIsToldWhyTheCurrentRecordCannotBeChanged) {
  OpenSample({Notes(3)});
  const auto told = [&](const char* form, int16_t item) {
    user.questions.clear();
    ShowRecordInUse(1);
    ASSERT_EQ(user.questions.size(), 1u) << item;
    EXPECT_EQ(user.questions[0].form, form) << item;
    EXPECT_EQ(user.questions[0].TextOf("mess0"), GetIndexedString({176, item}).ToString());
  };
  TableState(1).currentRecordNumber = 1;
  {
    const ScopedValue busy(TableState(1).tableBusy, true);
    told("attention", 2);
  }
  SetRecordLockOwner(1, 1, gCurrentProcess->processNumber + 1);
  told("messdejaoccupe2", 3);
  SetRecordLockOwner(1, 1, kNoProcess);
  told("messdejaoccupe2", 3);
  ASSERT_EQ(SetRecordAddress(1, 1, 0, 0), kNoErr);
  told("attention", 4);
}

std::vector<std::pair<int, int32_t>> gSelectedOnly;

// A pushed record that is deleted comes back as a new record, and the others as they were; a
// deletion of the selected record leaves the selection empty.
PROCESS_TEST(Records, ADeletedRecordIsNoLongerWhatIsPushedOrSelected) {
  OpenSample({Notes(4)});
  ASSERT_EQ(LoadCurrentRecord(0, 1), kNoErr);
  ASSERT_TRUE(PushCurrentRecord(1));
  ASSERT_EQ(LoadCurrentRecord(1, 1), kNoErr);
  ASSERT_TRUE(PushCurrentRecord(1));
  ASSERT_EQ(DeleteCurrentRecord(1, 0), kNoErr);
  PopCurrentRecord(1);
  EXPECT_EQ(TableState(1).currentRecordNumber, 1);
  PopCurrentRecord(1);
  EXPECT_EQ(TableState(1).currentRecordNumber, kNewRecord);

  gSelectedOnly.clear();
  const ScopedValue selected(
      gRecordUpkeep.selectedRecord, +[](int) { return int32_t{2}; });
  const ScopedValue selectOnly(
      gRecordUpkeep.selectOnly,
      +[](int table, int32_t record) { gSelectedOnly.emplace_back(table, record); });
  ASSERT_EQ(DeleteCurrentRecord(1), kNoErr);
  EXPECT_FALSE(LoadRecord(2, 1).exists);
  EXPECT_THAT(gSelectedOnly, ElementsAre(std::pair{1, kNoRecord}));
}

// When a transaction ends, its own records, current or pushed, come back as new records, and a
// stored one that was pushed comes back as it was.
PROCESS_TEST(Records, AfterATransactionItsRecordsComeBackAsNewOnes) {
  OpenSample({Notes(3)});
  ASSERT_EQ(LoadCurrentRecord(1, 1), kNoErr);
  ASSERT_TRUE(PushCurrentRecord(1));
  StartTransaction();
  ASSERT_EQ(AddRecord(1, {FieldValue::Longint(10)}), 18'000'000);
  ASSERT_EQ(LoadCurrentRecord(18'000'000, 1), kNoErr);
  ASSERT_TRUE(PushCurrentRecord(1));
  ASSERT_EQ(LoadCurrentRecord(18'000'000, 1), kNoErr);
  CancelTransaction();
  EXPECT_EQ(TableState(1).currentRecordNumber, kNewRecord);
  PopCurrentRecord(1);
  EXPECT_EQ(TableState(1).currentRecordNumber, kNewRecord);
  PopCurrentRecord(1);
  EXPECT_EQ(TableState(1).currentRecordNumber, 1);
}

// The load count moves once for each replacement or release of the current record, and not for
// an unload that finds none. The release frees this process's hold on the record, not another's.
PROCESS_TEST(Records, EachReplacementOrReleaseMovesTheLoadCountOnce) {
  OpenSample({Notes(3)});
  const int own = gCurrentProcess->processNumber;
  const TableDescriptor& state = TableState(1);
  UnloadCurrentRecord(1);
  const int32_t start = state.loadCount;
  UnloadCurrentRecord(1);
  EXPECT_EQ(state.loadCount, start);
  ASSERT_EQ(LoadCurrentRecord(kNoRecord, 1), kNoErr);
  EXPECT_EQ(state.loadCount, start + 1);

  SetRecordLockOwner(1, 1, own);
  ASSERT_EQ(LoadCurrentRecord(1, 1), kNoErr);
  EXPECT_FALSE(state.readOnly);
  EXPECT_EQ(state.loadCount, start + 2);
  UnloadCurrentRecord(1);
  EXPECT_EQ(state.loadCount, start + 3);
  EXPECT_EQ(RecordLockOwner(1, 1), kNoProcess);

  SetRecordLockOwner(1, 2, own + 1);
  ASSERT_EQ(LoadCurrentRecord(2, 1), kNoErr);
  EXPECT_TRUE(state.readOnly);
  ASSERT_EQ(LoadCurrentRecord(kNoRecord, 1), kNoErr);
  EXPECT_EQ(state.loadCount, start + 6);
  EXPECT_EQ(RecordLockOwner(1, 2), own + 1);
  SetRecordLockOwner(1, 2, kNoProcess);
}

// Each saved or deleted record moves the data file's stamp on by one, carried from its low word
// into its high one, and marks the file as changed. Without a journal, a new identity is drawn at
// the first change after one was asked for, and only then.
PROCESS_TEST(Records, EachSaveOrDeletionMovesTheStampOnByOne) {
  constexpr size_t kStampOffset = 14;  // in the table list, the high word first
  OpenSample({Notes(2)});
  TableListHeader& list = DataFileInUse().file->tableList;
  list.stamp = 0xFFFFFFFF;
  const int32_t identity = list.fileIdentity;
  ASSERT_TRUE(list.neverChanged);
  ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(3)), kNoErr);
  EXPECT_EQ(list.stamp, 0x100000000u);
  EXPECT_FALSE(list.neverChanged);
  EXPECT_EQ(list.fileIdentity, identity);

  list.newIdentityWanted = true;
  ASSERT_EQ(DeleteCurrentRecord(1, 1), kNoErr);
  EXPECT_EQ(list.stamp, 0x100000001u);
  EXPECT_FALSE(list.newIdentityWanted);
  EXPECT_NE(list.fileIdentity, identity);
  const size_t stored = OffsetOf(DataFileInUse().file->header.tableListAddress) + kStampOffset;
  Close();
  const Bytes bytes = test::ReadWholeFile(DataPath());
  // The stamp, the identity's word and the two marks.
  const Bytes expected = test::Hex("01000000 01000000 00000000 00 00");
  EXPECT_EQ(Bytes(bytes.begin() + stored, bytes.begin() + stored + ptrdiff_t(expected.size())),
            expected);
}

PROCESS_TEST(Records, OneMovesOnlyWhenItsBlocksChange) {
  OpenSample({Notes(2)});
  const auto addressWith = [](size_t packedSize) {
    EXPECT_EQ(ChangeRecord(1, 0, 2, Letters(packedSize - 24)), kNoErr);
    EXPECT_EQ(GetRecordAddress(0, 1).length, int32_t(packedSize) + 14);
    return GetRecordAddress(0, 1).address;
  };
  const BlockAddress first = addressWith(100);
  EXPECT_EQ(addressWith(110), first);
  EXPECT_NE(addressWith(120), first);
  EXPECT_FALSE(BlocksAreFree(first, 1));
  ASSERT_EQ(FlushCache(), kNoErr);
  EXPECT_TRUE(BlocksAreFree(first, 124));
}

// A record whose last block ends its segment is whole. A header that claims one byte more claims
// past the segment's end, and one that claims less than nothing claims nothing: the record is
// damaged.
PROCESS_TEST(Records, OneThatEndsItsSegmentIsReadAndOneThatPassesItIsDamaged) {
  constexpr int32_t kStored = 2 * kDefaultBlockSize;  // header and data
  constexpr int32_t kLengthOffset = 10;               // in the header
  OpenSample({Notes(1)});
  ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(kStored - RecordHeader::kSize - 24)), kNoErr);
  ASSERT_EQ(FlushCache(), kNoErr);
  const AddressEntry entry = GetRecordAddress(0, 1);
  ASSERT_EQ(entry.length, kStored);
  DataFile& file = *DataFileInUse().file;
  ASSERT_EQ(OffsetOf(entry.address) + kStored, file.SegmentAt(entry.address)->size);
  UncacheTableRecords(1);
  EXPECT_EQ(ValueOf(1, 0, 2), Letters(kStored - RecordHeader::kSize - 24));

  for (const int32_t claimed : {kStored - RecordHeader::kSize + 1, -1}) {
    Bytes length(4);
    StoreInteger<int32_t>(length.data(), claimed, kNativeOrder);
    ASSERT_EQ(file.WriteAtRecordAddress(entry.address, length, kLengthOffset), kNoErr);
    UncacheTableRecords(1);
    EXPECT_EQ(LoadCurrentRecord(0, 1), kErrDamagedRecord) << claimed;
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDamagedRecord, kErrDamagedRecord));
}

PROCESS_TEST(Records, ARefusedSaveChangesNothing) {
  SampleTable guarded = Notes(1);
  guarded.access.addGroup = 1;
  OpenSample({Notes(2), guarded});
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(1)}), kNewRecord);
  EXPECT_EQ(ChangeRecord(1, 0, 1, FieldValue::Longint(1)), kErrDuplicateValue);
  gAllAccess = false;
  EXPECT_EQ(AddRecord(2, {FieldValue::Longint(5)}), kNewRecord);
  EXPECT_EQ(user.errors.back().errorClass, ErrorClassIndex::kAddRecord);
  DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size + 1024;
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(5)}), kNewRecord);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDuplicateValue, kErrDuplicateValue,
                                             kErrAccessRefused, kErrNoRoomForRecord));
  EXPECT_THAT(LiveCounts(), ElementsAre(2, 1));
  EXPECT_EQ(ValueOf(1, 0, 1).number, 0);
  EXPECT_EQ(DataFileInUse().file->tables[1].sequenceNumber, 2);
}

// Blocks come from the segment's bitmap pages. A page that cannot be read, or whose address in the
// bitmap table lies outside its segment, gives no blocks: the save is refused and told, and
// nothing is written where the damaged table points.
PROCESS_TEST(Records, ABitmapPageThatCannotBeHadGivesNoBlocks) {
  constexpr int32_t kOutside = 0x7FFFFF00;
  const struct {
    const char* what;
    std::optional<int32_t> pageAddress;  // written into the bitmap table
    test::Fault fault;
    Error error;
  } cases[] = {
      {"unreadable",
       {},
       {.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = ".ZQD"},
       kErrIo},
      {"outside", kOutside, {}, kErrDamagedDataFile},
  };
  for (const auto& [what, pageAddress, fault, error] : cases) {
    SCOPED_TRACE(what);
    MakeSample({Notes(2)});
    if (pageAddress) {
      ASSERT_EQ(Open(), kNoErr);
      const size_t table = DataFileInUse().file->segments[1].BitmapTableOffset(1);
      Close();
      Bytes bytes = test::ReadWholeFile(DataPath());
      StoreInteger<int32_t>(&bytes[table], *pageAddress, kNativeOrder);
      test::WriteWholeFile(DataPath(), bytes);
    }
    const Bytes before = test::ReadWholeFile(DataPath());
    ASSERT_EQ(Open(), kNoErr);
    {
      const test::ScopedFault failing(fault);
      EXPECT_EQ(AddRecord(1, {FieldValue::Longint(5), Letters(300)}), kNewRecord);
    }
    EXPECT_THAT(user.ErrorCodes(), testing::Contains(error));
    EXPECT_EQ(RecountTableRecords(1), 2);
    EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(5), 1, 1), kNoRecord);
    Close();
    EXPECT_EQ(test::ReadWholeFile(DataPath()), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    user.errors.clear();
  }
}

PROCESS_TEST(Records, ABrokenFreeChainNeverHandsOutALiveNumber) {
  SampleTable table = Notes(6);
  table.isDeleted = [](int32_t record) { return record == 1 || record == 3; };
  OpenSample({table, table});
  ASSERT_EQ(SetRecordAddress(1, 1, ~3, 0), kNoErr);  // 3, 1, 3...
  ASSERT_EQ(SetRecordAddress(1, 2, ~4, 0), kNoErr);  // 3, 1, and the live 4
  EXPECT_THAT(LiveCounts(), ElementsAre(4, 4));
  for (const int number : {1, 2}) {
    for (const int32_t expected : {3, 1, 6}) {
      EXPECT_EQ(AddRecord(number, {FieldValue::Longint(100 + expected)}), expected);
    }
  }
}

// A record whose damaged address entry points at another record's blocks can be deleted, but the
// flush that gives its place back finds the other record's header there, and leaves that record
// whole and its blocks in use.
PROCESS_TEST(Records, DeletingARecordThatPointsAtAnotherLeavesTheOtherWhole) {
  OpenSample({Notes(3)});
  const auto other = GetRecordAddress(1, 1);
  ASSERT_EQ(SetRecordAddress(0, 1, other.address, other.length), kNoErr);
  ASSERT_EQ(DeleteCurrentRecord(1, 0), kNoErr);
  ASSERT_EQ(FlushCache(), kNoErr);
  EXPECT_TRUE(ReadRecordBlock(1, 1, other.address));
  EXPECT_FALSE(*DataFileInUse().file->IsFree(other.address, other.length));
}

// An address entry that leads to the blocks of another record, of the same table or of another: the
// record is damaged. It is not loaded with the other's values, and neither a change made through a
// load nor a save of a record held elsewhere writes over the other; after a flush and a new opening
// every other record holds what was stored.
PROCESS_TEST(Records, OneWhoseEntryLeadsToAnotherRecordIsDamagedAndNeverWrittenOver) {
  OpenSample({Notes(8), Notes(8)});
  const struct {
    int table;
    int32_t record;
    int otherTable;
    int32_t other;
  } kCases[] = {{1, 5, 1, 7}, {1, 2, 2, 2}};
  for (const auto& entry : kCases) {
    const auto other = GetRecordAddress(entry.other, entry.otherTable);
    ASSERT_EQ(SetRecordAddress(entry.record, entry.table, other.address, other.length), kNoErr);
  }
  for (const auto& entry : kCases) {
    SCOPED_TRACE(entry.record);
    EXPECT_EQ(LoadCurrentRecord(entry.record, entry.table), kErrDamagedRecord);
    EXPECT_FALSE(TableState(entry.table).recordLoaded);
    EXPECT_EQ(ChangeRecord(entry.table, entry.record, 1, FieldValue::Longint(99)),
              kErrDamagedRecord);
    RecordPtr held = NewRecordBuffer(*TableFields(entry.table));
    SetFieldValue(TableFields(entry.table), *held, 1, FieldValue::Longint(98));
    EXPECT_EQ(StoreExistingRecord(entry.table, entry.record, *held).error, kErrDamagedRecord);
  }
  ASSERT_EQ(FlushCache(), kNoErr);
  Reopen();
  for (const int table : {1, 2}) {
    for (int32_t record = 0; record < 8; ++record) {
      if (table == 1 && (record == 5 || record == 2)) {
        EXPECT_EQ(LoadRecord(record, table).error, kErrDamagedRecord) << record;
      } else {
        EXPECT_EQ(ValueOf(table, record, 1).number, record) << table << ' ' << record;
      }
    }
  }
}

// A save asked of no table, or of a table without a loaded record of its own, writes nothing.
PROCESS_TEST(Records, ASaveOfNoTableOrNoStoredRecordWritesNothing) {
  OpenSample({Notes(2)});
  for (const int table : {0, -1, 2}) {
    EXPECT_EQ(SaveRecord(table), kErrBadParameter) << table;
    EXPECT_EQ(SaveNewRecord(table), kErrBadParameter) << table;
    EXPECT_EQ(SaveExistingRecord(table), kErrBadParameter) << table;
  }
  UnloadCurrentRecord(1);
  EXPECT_EQ(SaveExistingRecord(1), kNoErr) << "nothing loaded";
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  SetFieldValue(TableFields(1), *TableState(1).currentRecordBuffer, 1, FieldValue::Longint(9));
  EXPECT_EQ(SaveExistingRecord(1), kNoErr) << "a new record is not stored as an existing one";
  EXPECT_THAT(LiveCounts(), ElementsAre(2));
  EXPECT_TRUE(user.errors.empty());
}

// Two tables that save each other's related records: a save of either saves each once.
PROCESS_TEST(Records, RelatedRecordsThatRelateBackAreSavedOnce) {
  OpenSample({ChildOf(2, kFieldSavesRelated), ChildOf(1, kFieldSavesRelated)});
  ASSERT_EQ(LoadCurrentRecord(1, 2), kNoErr);
  SetFieldValue(TableFields(2), *TableState(2).currentRecordBuffer, 2, FieldValue::Text("two"));
  TableState(2).recordModified = true;
  ASSERT_EQ(LoadCurrentRecord(1, 1), kNoErr);
  SetFieldValue(TableFields(1), *TableState(1).currentRecordBuffer, 2, FieldValue::Text("one"));
  ASSERT_EQ(SaveRecord(1), kNoErr);
  EXPECT_EQ(ValueOf(1, 1, 2).bytes, "one");
  EXPECT_EQ(ValueOf(2, 1, 2).bytes, "two");
  EXPECT_THAT(LiveCounts(), ElementsAre(4, 4));
}

PROCESS_TEST(Records, ACascadeIsAllOrNothing) {
  // Parent 0 has children 0 and 1, which have grandchildren; those of child 1 are protected.
  SampleTable guard = ChildOf(3, kFieldRefusesDelete);
  guard.recordCount = 1;
  guard.fill = [](int32_t, SampleRow row) { row.Set(3, FieldValue::Longint(3)); };
  OpenSample({Notes(2), ChildOf(1), ChildOf(2), guard},
             {.structureOptions = kStructureCascadesDeletes});
  EXPECT_EQ(DeleteCurrentRecord(1, 0), kErrRelatedRecordsExist);
  EXPECT_FALSE(InTransaction());
  EXPECT_THAT(LiveCounts(), ElementsAre(2, 4, 4, 1));
  EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(0), 1, 3), 0);

  gLanguageError = kNoErr;
  ASSERT_EQ(DeleteCurrentRecord(4, 0), kNoErr);
  SelectAllRecords(1);
  ASSERT_EQ(DeleteCurrentRecord(1), kNoErr);
  EXPECT_EQ(SelectionCount(1), 0);
  Reopen();
  EXPECT_THAT(LiveCounts(), ElementsAre(1, 2, 0, 0));
  EXPECT_EQ(GetRecordAddress(0, 1).address, ~kEndOfFreeChain);
}

// What depends on an index that fails does not go on as if it had answered: a save whose unique
// value cannot be checked is refused, a cascade whose related records cannot be looked for
// deletes nothing, and an index that a key could not be stored in is marked for rebuilding.
PROCESS_TEST(Records, AnIndexThatFailsStopsWhatDependsOnIt) {
  OpenSample({Notes(2), ChildOf(1)}, {.structureOptions = kStructureCascadesDeletes});
  {
    const ScopedValue unreadable(
        gRecordUpkeep.findRecordByKey,
        +[](int, const FieldValue&, int32_t) -> Result<int32_t> { return kErrIo; });
    EXPECT_EQ(AddRecord(1, {FieldValue::Longint(5)}), kNewRecord);
  }
  EXPECT_THAT(LiveCounts(), ElementsAre(2, 4));
  {
    const ScopedValue unreadable(
        gRecordUpkeep.findRecordsByKey,
        +[](int, const FieldValue&, int) -> Result<std::vector<int32_t>> { return kErrIo; });
    EXPECT_EQ(DeleteCurrentRecord(1, 0), kErrIo);
  }
  EXPECT_THAT(LiveCounts(), ElementsAre(2, 4));
  const int parents = (*TableFields(2))[3].indexNumber;
  ASSERT_FALSE(DataFileInUse().file->indexes[parents].markedForRebuild);
  {
    const ScopedValue unwritable(
        gRecordUpkeep.addIndexKey, +[](int, const FieldValue&, int32_t) { return kErrIo; });
    IgnoreError(ChangeRecord(2, 0, 3, FieldValue::Longint(1)));
  }
  EXPECT_TRUE(DataFileInUse().file->indexes[parents].markedForRebuild);
}

PROCESS_TEST(Records, ACascadeThatComesBackIsRefused) {
  OpenSample({ChildOf(2), ChildOf(1)}, {.structureOptions = kStructureCascadesDeletes});
  EXPECT_EQ(DeleteCurrentRecord(1, 0), kErrDeleteLoop);
  EXPECT_THAT(LiveCounts(), ElementsAre(4, 4));
}

PROCESS_TEST(Records, ASaveTakesTheRelatedRecordAlongOnlyWhereTheRelationAsks) {
  OpenSample({Notes(2), ChildOf(1), ChildOf(1, kFieldSavesRelated)});
  ASSERT_EQ(LoadCurrentRecord(0, 1), kNoErr);
  SetFieldValue(TableFields(1), *TableState(1).currentRecordBuffer, 2, Letters(5));
  TableState(1).recordModified = true;
  ASSERT_EQ(ChangeRecord(2, 0, 2, Letters(1)), kNoErr);
  EXPECT_EQ(ValueOf(1, 0, 2).bytes, "");
  ASSERT_EQ(ChangeRecord(3, 0, 2, Letters(1)), kNoErr);
  EXPECT_EQ(ValueOf(1, 0, 2).bytes, Letters(5).bytes);
}

// Tables 3 -> 2 -> 1 by relation, and 4 <-> 5 both ways. A table leaves the set when a relation
// leads, however far, to a table outside it; a walk that comes back to a table on its way ends.
PROCESS_TEST(Records, TheTablesWhoseRelationsLeadOutOfASetLeaveIt) {
  OpenSample({Notes(2), ChildOf(1), ChildOf(2), ChildOf(5), ChildOf(4)});
  struct Case {
    std::vector<int> in;
    int from;
    bool outside;
    std::vector<int> left;
  } const cases[] = {
      {{2, 3}, 3, true, {}},  {{1, 2, 3}, 3, false, {1, 2, 3}}, {{3}, 3, true, {}},
      {{1, 3}, 3, true, {1}}, {{4, 5}, 4, false, {4, 5}},       {{5}, 4, true, {5}},
  };
  for (const Case& c : cases) {
    TableSet targets;
    for (const int table : c.in) targets.set(table);
    EXPECT_EQ(MarkRelatedTables(targets, *TableFields(c.from)), c.outside) << c.from;
    std::vector<int> left;
    for (int table = 1; table <= TableCount(); ++table) {
      if (targets[table]) left.push_back(table);
    }
    EXPECT_EQ(left, c.left) << "from " << c.from << " with " << c.in.size() << " in the set";
  }
}

// The first subrecord and a later one come back as the current one.
PROCESS_TEST(Records, APushedOneComesBackWithItsChangesAndSubrecord) {
  OpenSample(10);
  for (const size_t place : {size_t{0}, size_t{2}}) {
    SCOPED_TRACE(place);
    ASSERT_EQ(LoadCurrentRecord(3, 1), kNoErr);
    TableDescriptor& state = TableState(1);
    SetFieldValue(TableFields(1), *state.currentRecordBuffer, 3, FieldValue::Alpha("Oslo"));
    state.fieldTree->entries[13].currentSubrecord =
        GetSubtableHandle(state.currentRecordBuffer.get(), 13)[place].get();
    ASSERT_TRUE(PushCurrentRecord(1));
    ASSERT_EQ(LoadCurrentRecord(4, 1), kNoErr);
    EXPECT_EQ(ResolveFieldReference({1, 13, {2}}).field, 0);
    PopCurrentRecord(1);
    EXPECT_TRUE(state.recordModified && !state.readOnly);
    EXPECT_EQ(ResolveFieldReference({1, 13, {2}}).record,
              GetSubtableHandle(state.currentRecordBuffer.get(), 13)[place].get());
    ASSERT_EQ(SaveCurrentRecordIfLoaded(1), kNoErr);
    EXPECT_EQ(ValueOf(1, 3, 3).bytes, "Oslo");
  }
}

std::string TransactionFileName() { return "$" + std::to_string(gCurrentProcessNumber) + "$.trs"; }

PROCESS_TEST(Records, ALargeTransactionGoesToItsFileWhichEndsWithIt) {
  OpenSample({Notes(3)});
  const ScopedValue budget(gCacheBudget, size_t{1000});
  const auto file = [] { return TbxGetFInfo(TransactionFileName(), VolumeRef::kTemporary); };
  for (const bool validates : {false, true}) {
    StartTransaction();
    ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(600)), kNoErr);
    EXPECT_FALSE(file());
    ASSERT_EQ(ChangeRecord(1, 1, 2, Letters(700)), kNoErr);
    ASSERT_TRUE(file());
    const int64_t size = file()->size;
    ASSERT_EQ(ChangeRecord(1, 1, 2, Letters(650)), kNoErr);
    EXPECT_EQ(file()->size, size);
    {
      const test::ScopedFault full({.calls = {SystemCall::kWrite}, .error = kErrDiskFull});
      ASSERT_EQ(ChangeRecord(1, 2, 2, Letters(800)), kNoErr);
      EXPECT_TRUE(full.Fired());
    }
    EXPECT_EQ(ValueOf(1, 1, 2).bytes, Letters(650).bytes);
    validates ? IgnoreError(ValidateTransaction()) : CancelTransaction();
    EXPECT_FALSE(file());
    EXPECT_EQ(ValueOf(1, 1, 2).bytes.size(), validates ? 650u : 0u);
    EXPECT_EQ(ValueOf(1, 2, 2).bytes.size(), validates ? 800u : 0u);
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre());
}

// Ending a transaction may bring the disk down to 256 free bytes, where another save keeps 50,000:
// a record that the ending must grow the file for goes in with 256 bytes to spare, and with 255
// it does not, and the file keeps the record as it was.
PROCESS_TEST(Records, EndingATransactionMayLeaveTheDiskWith256BytesFree) {
  // Where the record that the transaction changes ends up, with room enough, and how long the
  // file was before.
  const auto end = [this](std::optional<int64_t> free) {
    OpenSample({Notes(3)});
    StartTransaction();
    EXPECT_EQ(ChangeRecord(1, 1, 2, Letters(20000)), kNoErr);
    const int64_t length = std::filesystem::file_size(DataPath());
    Error error;
    {
      const ScopedValue disk(gFreeBytesHook, [free](std::string_view) { return free; });
      error = ValidateTransaction();
    }
    Reopen();
    const Segment& segment = DataFileInUse().file->segments[1];
    const AddressEntry entry = *DataFileInUse().file->RecordAddress(1, 1);
    const int64_t reached =
        OffsetOf(entry.address) + RoundUpTo(entry.length, segment.blockSize) + kSegmentTailSize;
    const bool changed = ValueOf(1, 1, 2).bytes.size() == 20000;
    Close();
    for (const auto& file : std::filesystem::directory_iterator(folder.Path()))
      std::filesystem::remove_all(file.path());
    return std::tuple{error, reached - length, changed};
  };
  const auto [roomyError, growth, roomyChanged] = end(std::nullopt);
  ASSERT_EQ(roomyError, kNoErr);
  ASSERT_TRUE(roomyChanged);
  ASSERT_GT(growth, 0) << "the file grows for the record";
  for (const auto& [spare, holds] : {std::pair{256, true}, {255, false}}) {
    const auto [error, reached, changed] = end(growth + spare);
    EXPECT_EQ(error, holds ? kNoErr : kErrNoRoomForRecord) << spare;
    EXPECT_EQ(changed, holds) << spare;
  }
  user.errors.clear();
}

// Each transaction numbers its new records from the first transaction number again, whether the
// one before it was cancelled or validated.
PROCESS_TEST(Records, EachTransactionNumbersItsNewRecordsAfresh) {
  OpenSample({Notes(1)});
  int32_t key = 10;
  for (const bool validates : {false, true, true}) {
    StartTransaction();
    EXPECT_EQ(AddRecord(1, {FieldValue::Longint(++key)}), kFirstTransactionRecord);
    EXPECT_EQ(AddRecord(1, {FieldValue::Longint(++key)}), kFirstTransactionRecord + 1);
    if (validates) {
      EXPECT_EQ(ValidateTransaction(), kNoErr);
    } else {
      CancelTransaction();
    }
  }
  EXPECT_EQ(RecountTableRecords(1), 5);
}

// Closing the database drops the transaction of every process, one too that has used none but a
// later table: nothing of it reaches the file, and the process goes on outside a transaction.
PROCESS_TEST(Records, ClosingTheDatabaseDropsTheTransactionsOfTheOtherProcesses) {
  SampleTable later = Notes(2);
  later.name = "Later";
  OpenSample({Notes(2), later});
  bool changed = false;
  bool closed = false;
  std::optional<bool> stillInTransaction;
  ASSERT_TRUE(CreateProcess(
                  [&] {
                    StartTransaction();
                    changed = ChangeRecord(2, 1, 2, Letters(20)) == kNoErr;
                    if (YieldUntil([&] { return closed; })) stillInTransaction = InTransaction();
                  },
                  {.waitForStart = false})
                  .Ok());
  ASSERT_TRUE(YieldUntil([&] { return changed; }));
  Close();
  closed = true;
  ASSERT_TRUE(YieldUntil([&] { return stillInTransaction.has_value(); }));
  EXPECT_FALSE(*stillInTransaction);
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(ValueOf(2, 1, 2).bytes, "");
  EXPECT_EQ(ValueOf(2, 1, 1).number, 1);
}

// A process that ends with a sequence number drawn for a record that it never stored gives the
// number back, and the file keeps the counter so; a counter that another has moved on since stays.
PROCESS_TEST(Records, ASequenceNumberDrawnButNotUsedGoesBackWhenItsProcessEnds) {
  OpenSample({Notes(2)});
  const auto counter = [] { return DataFileInUse().file->tables[1].sequenceNumber; };
  const int32_t first = counter();
  for (const bool drawnSince : {false, true}) {
    SCOPED_TRACE(drawnSince);
    bool drawn = false;
    bool release = false;
    const Result<int> other = CreateProcess(
        [&] {
          EXPECT_EQ(DrawSequenceNumber(1), first);
          drawn = true;
          EXPECT_TRUE(YieldUntil([&] { return release; }));
        },
        {.waitForStart = false});
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(YieldUntil([&] { return drawn; }));
    EXPECT_EQ(counter(), first + 1);
    if (drawnSince) {
      EXPECT_EQ(DrawSequenceNumber(1), first + 1);
    }
    release = true;
    ASSERT_TRUE(YieldUntil([&] { return ProcessByNumber(*other)->ended(); }));
    EXPECT_EQ(counter(), drawnSince ? first + 2 : first);
    if (!drawnSince) {
      ASSERT_EQ(FlushCache(), kNoErr);
      Reopen();
      EXPECT_EQ(counter(), first);
    }
  }
}

// A read of a stored record that fails, after the file's own second attempt, is tried once more,
// and counted when that succeeds.
PROCESS_TEST(Records, AReadThatFailsIsTriedOnceMore) {
  OpenSample({Notes(3)});
  ASSERT_TRUE(LoadRecord(0, 1).exists);  // and with it the page of addresses
  const struct {
    int32_t record;
    int failures;
    Error error;
    int32_t retries;
  } cases[] = {{1, 2, kNoErr, 1}, {2, 4, kErrIo, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failures);
    const int32_t retriesBefore = gLoadRetryCount;
    const size_t reportsBefore = user.errors.size();
    const test::ScopedFault fault(
        {.calls = {SystemCall::kRead}, .times = c.failures, .pathHolds = "Sample.ZQD"});
    const LoadedRecord loaded = LoadRecord(c.record, 1);
    ASSERT_TRUE(fault.Fired());
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(loaded.exists, !c.error);
    if (loaded.exists) {
      EXPECT_EQ(ValueOf(1, c.record, 1).number, c.record);
    }
    EXPECT_EQ(gLoadRetryCount - retriesBefore, c.retries);
    EXPECT_EQ(user.errors.size() - reportsBefore, c.error ? 1u : 0u);
  }
}

PROCESS_TEST(Records, AKeptOneThatCannotBeReadBackIsReported) {
  OpenSample({Notes(1)});
  const ScopedValue budget(gCacheBudget, size_t{0});
  StartTransaction();
  ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(40)), kNoErr);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(5)}), kFirstTransactionRecord);
  const test::ScopedFault unreadable(
      {.calls = {SystemCall::kRead}, .times = 2, .pathHolds = TransactionFileName()});
  EXPECT_EQ(LoadRecord(0, 1).error, kErrIo);
  EXPECT_EQ(ValidateTransaction(), kErrIo);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo, kErrIo));
  EXPECT_EQ(ValueOf(1, 0, 2).bytes, "");
  EXPECT_EQ(ValueOf(1, 1, 1).number, 5);
}

PROCESS_TEST(Records, TheJournalListsWhatHappenedInOrder) {
  OpenSample({Notes(2)});
  test::WriteWholeFile(folder / "Journal", Bytes(kJournalHeaderSize));
  const OwnedFile journal(*TbxFSOpen("Journal", TbxGetVol()));
  const ScopedValue open(gJournalFile, journal.Get());
  AddRecord(1, {FieldValue::Longint(5)});
  StartTransaction();
  ASSERT_EQ(ChangeRecord(1, 1, 2, Letters(3)), kNoErr);
  StartTransaction();  // a second start in the same process does nothing
  ASSERT_EQ(ValidateTransaction(), kNoErr);
  StartTransaction();
  ASSERT_EQ(DeleteCurrentRecord(1, 0), kNoErr);
  CancelTransaction();

  const Bytes bytes = test::ReadWholeFile(folder / "Journal");
  ByteReader in(bytes, ByteOrder::kBig);
  EXPECT_EQ(in.I32(), 9);
  in.Skip(4);
  EXPECT_EQ(in.Read<int64_t>(), 3);
  in.Seek(kJournalHeaderSize);
  std::vector<std::array<int, 4>> entries;  // operation, record, table, length
  while (!in.AtEnd()) {
    EXPECT_EQ(in.U32(), 0x04049999u);
    in.Skip(4);
    const int operation = in.U16() >> 8;
    EXPECT_EQ(in.I32(), 1 << 16);  // process 1, nobody
    entries.push_back({operation, in.I32(), in.I16(), in.I32()});
    in.Skip(entries.back()[3]);
  }
  const decltype(entries) expected = {{1, 2, 1, 20}, {4, 0, 0, 2}, {3, 1, 1, 27},
                                      {5, 0, 0, 2},  {9, 0, 0, 0}, {10, 0, 0, 0},
                                      {4, 0, 0, 2},  {2, 0, 1, 0}, {6, 0, 0, 2}};
  EXPECT_EQ(entries, expected);

  // An entry whose count in the header cannot be written is told, and is taken out again.
  {
    const test::ScopedFault failing({.calls = {SystemCall::kWrite},
                                     .first = 2,
                                     .times = test::kForever,
                                     .pathHolds = "Journal"});
    EXPECT_EQ(ChangeRecord(1, 1, 2, Letters(4)), kErrIo);
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo));
  EXPECT_EQ(test::ReadWholeFile(folder / "Journal"), bytes);
}

// The journal goes to the disk at most once a minute of saves. A sync that fails is told by the
// save, whose record and entry both stand, so that the journal still matches the data file.
PROCESS_TEST(Records, TheJournalIsSyncedOnceAMinuteAndAFailedSyncIsTold) {
  constexpr int64_t kMinute = 60'000;  // milliseconds
  OpenSample({Notes(2)});
  test::WriteWholeFile(folder / "Journal", Bytes(kJournalHeaderSize));
  const OwnedFile journal(*TbxFSOpen("Journal", TbxGetVol()));
  const ScopedValue open(gJournalFile, journal.Get());
  ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(1)), kNoErr);  // syncs, if a sync was due
  {
    const test::ScopedFault failing(
        {.calls = {SystemCall::kSync}, .times = test::kForever, .pathHolds = "Journal"});
    EXPECT_EQ(ChangeRecord(1, 1, 2, Letters(2)), kNoErr);
    EXPECT_FALSE(failing.Fired());
    AdvanceVirtualClock(kMinute);
    EXPECT_EQ(ChangeRecord(1, 1, 2, Letters(3)), kErrIo);
    EXPECT_TRUE(failing.Fired());
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo));
  EXPECT_EQ(ValueOf(1, 1, 2).bytes, "xxx");
  const Bytes bytes = test::ReadWholeFile(folder / "Journal");
  EXPECT_EQ(ByteReader(bytes, ByteOrder::kBig).I32(), 3);  // entries

  // The next minute's save syncs again, now that the disk takes it.
  AdvanceVirtualClock(kMinute);
  EXPECT_EQ(ChangeRecord(1, 1, 2, Letters(4)), kNoErr);
}

// The journal could not be replayed past a transaction whose start it lacks, so such a
// transaction is cancelled when it is validated, and its outcome says that it failed.
PROCESS_TEST(Records, ATransactionThatTheJournalCouldNotStartSavesNothing) {
  OpenSample({Notes(2)});
  test::WriteWholeFile(folder / "Journal", Bytes(kJournalHeaderSize));
  const OwnedFile journal(*TbxFSOpen("Journal", TbxGetVol()));
  const ScopedValue open(gJournalFile, journal.Get());
  {
    const test::ScopedFault failing(
        {.calls = {SystemCall::kWrite}, .times = test::kForever, .pathHolds = "Journal"});
    StartTransaction();
    ASSERT_TRUE(failing.Fired());
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo));
  ASSERT_EQ(ChangeRecord(1, 1, 2, Letters(3)), kNoErr);
  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(5)}), kFirstTransactionRecord);

  EXPECT_EQ(ValidateTransaction(), kErrTransactionFailed);
  EXPECT_EQ(gLanguageError, kErrTransactionFailed);
  EXPECT_FALSE(gCurrentProcess->okValue);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(ValueOf(1, 1, 2).bytes, "");
  EXPECT_EQ(RecountTableRecords(1), 2);

  // The next one is journalled again.
  StartTransaction();
  ASSERT_EQ(ChangeRecord(1, 1, 2, Letters(3)), kNoErr);
  EXPECT_EQ(ValidateTransaction(), kNoErr);
  EXPECT_EQ(ValueOf(1, 1, 2).bytes, Letters(3).bytes);
}

PROCESS_TEST(Records, AFailedFlushIsReportedAndLosesNothing) {
  OpenSample({Notes(4)});
  for (int first = 1;; ++first) {
    const BlockAddress before = GetRecordAddress(0, 1).address;
    ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(100 * first)), kNoErr);
    const int32_t added = AddRecord(1, {FieldValue::Longint(100 + first)});
    {
      const test::ScopedFault fault({.calls = {SystemCall::kWrite, SystemCall::kSync},
                                     .error = kErrDiskFull,
                                     .first = first,
                                     .times = test::kForever});
      const Error error = FlushCache();
      if (!fault.Fired()) break;
      EXPECT_EQ(error, kErrDiskFull);
      EXPECT_TRUE(FlushInUse().cacheDirty);
      if (first == 2) {
        EXPECT_EQ(StateByte(), 5);
      }
      // Had the program died here, one of the two versions would be whole.
      EXPECT_TRUE(ReadRecordBlock(1, 0, before) ||
                  ReadRecordBlock(1, 0, GetRecordAddress(0, 1).address));
    }
    EXPECT_EQ(std::ssize(user.errors), first);
    Reopen();
    EXPECT_EQ(StateByte(), 0);
    EXPECT_EQ(ValueOf(1, 0, 2), Letters(100 * first));
    EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(100 + first), 1, 1), added);
  }
  EXPECT_GT(user.errors.size(), 8u);
}

// The flush skips what is held, an index page in use or a table's cached records, and comes back
// for it once it is let go.
PROCESS_TEST(Records, AFlushComesBackForWhatIsHeld) {
  OpenSample({Notes(1)});
  AddRecord(1, {FieldValue::Longint(4)});
  {
    const auto inUse = TouchCachedIndexPage(0, 1);
    ASSERT_TRUE(inUse && inUse->toBeWritten);
    EXPECT_EQ(FlushCache(), kErrFileBusy);
    EXPECT_TRUE(inUse->toBeWritten);
    EXPECT_EQ(StateByte(), 5);
  }
  EXPECT_EQ(FlushCache(), kNoErr);
  EXPECT_FALSE(TouchCachedIndexPage(0, 1)->toBeWritten);

  AddRecord(1, {FieldValue::Longint(5)});
  AcquireEngineLock(EngineLockSet::kCachedTables, 1);
  EXPECT_EQ(FlushCache(), kErrFileBusy);
  EXPECT_EQ(StateByte(), 5);
  EXPECT_TRUE(CreateProcess([] { ReleaseEngineLock(EngineLockSet::kCachedTables, 1); },
                            {.waitForStart = false})
                  .Ok());
  EXPECT_EQ(FlushCache(), kNoErr);
  EXPECT_TRUE(ReadRecordBlock(1, 2, GetRecordAddress(2, 1).address));
  EXPECT_THAT(user.ErrorCodes(), ElementsAre());  // what is held is no failure to tell
}

// A flush reaches the disk before the data file is marked whole again, and that mark after it: the
// last calls on the file are a sync, the write of the state and a sync.
PROCESS_TEST(Records, AFlushIsOnTheDiskBeforeTheFileIsMarkedWhole) {
  OpenSample({Notes(1)});
  AddRecord(1, {FieldValue::Longint(4)});
  std::vector<SystemCall> calls;
  {
    const ScopedValue watch(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (path.ends_with(".ZQD") && (call == SystemCall::kWrite || call == SystemCall::kSync))
        calls.push_back(call);
      return kNoErr;
    });
    ASSERT_EQ(FlushCache(), kNoErr);
  }
  ASSERT_GE(calls.size(), 4u);
  EXPECT_THAT(
      std::vector(calls.end() - 4, calls.end()),
      ElementsAre(SystemCall::kWrite, SystemCall::kSync, SystemCall::kWrite, SystemCall::kSync));
}

// A flush that fails is told each time, but while the program quits, when it fails again with the
// error already told, it is not told again.
PROCESS_TEST(Records, WhileTheProgramQuitsAFlushFailureIsToldOnce) {
  OpenSample({Notes(1)});
  int32_t value = 3;
  for (const bool quits : {false, true}) {
    const ScopedValue quitting(RunState().quitRequested, quits);
    const size_t toldBefore = user.ErrorCodes().size();
    {
      const test::ScopedFault failing(
          {.calls = {SystemCall::kWrite}, .times = test::kForever, .pathHolds = "Sample.ZQD"});
      for (size_t flush = 1; flush <= 3; ++flush) {
        AddRecord(1, {FieldValue::Longint(++value)});
        EXPECT_EQ(FlushCache(), kErrIo);
        EXPECT_EQ(user.ErrorCodes().size() - toldBefore, quits ? 1 : flush) << quits << flush;
        EXPECT_EQ(user.ErrorCodes().back(), kErrIo);
      }
    }
    EXPECT_EQ(FlushCache(), kNoErr);
  }
}

int gSelectionsPagedOut = 0;

// A purge frees what it is asked for and no more: clean records first, and only when they are not
// enough the dirty ones, once written, then the records' addresses, and last the selections.
PROCESS_TEST(Records, APurgeFreesWhatItIsAskedForAndWritesWhatItDrops) {
  constexpr int32_t kCount = 20;
  OpenSample({Notes(kCount)});
  gSelectionsPagedOut = 0;
  const ScopedValue selections(
      gRecordUpkeep.pageOutLongSelections, +[] {
        ++gSelectionsPagedOut;
        return int64_t{0};
      });
  ASSERT_EQ(FlushCache(), kNoErr);
  for (int32_t record = 0; record < kCount; ++record) ASSERT_TRUE(LoadRecord(record, 1).exists);
  AddressTable& addresses = DataFileInUse().file->tables[1].addresses;
  const size_t cached = gCache.records.size();

  EXPECT_GE(PurgeCache(1), 1u);
  EXPECT_EQ(gCache.records.size(), cached - 1);
  EXPECT_GT(addresses.Purge(), 0u) << "the addresses were dropped although the records sufficed";
  EXPECT_EQ(gSelectionsPagedOut, 0);

  for (int32_t record = 0; record < kCount; ++record) {
    ASSERT_EQ(ChangeRecord(1, record, 2, Letters(50)), kNoErr);
  }
  ASSERT_TRUE(FlushInUse().cacheDirty);
  PurgeCache(SIZE_MAX);
  EXPECT_TRUE(gCache.records.empty());
  EXPECT_EQ(addresses.Purge(), 0u)
      << "the addresses were kept although the records did not suffice";
  EXPECT_EQ(gSelectionsPagedOut, 1);
  Reopen();
  for (int32_t record = 0; record < kCount; ++record) {
    EXPECT_EQ(ValueOf(1, record, 2), Letters(50)) << record;
  }
}

// An index page of the cache that only the cache knows.
struct LoosePage : CachedIndexPage {
  Bytes StoredBytes(ByteOrder) const override { return {}; }
  size_t MemorySize() const override { return 100; }
};

// A purge that wants little drops what was used least: each look at a cached record or index page
// is one more use.
PROCESS_TEST(Records, APurgeDropsWhatWasUsedLeastFirst) {
  constexpr int kLooseIndex = 9;  // of no index of the file
  OpenSample({Notes(2)});
  ASSERT_EQ(FlushCache(), kNoErr);
  UncacheTableRecords(1);
  UncacheIndexPages(1);
  for (const int32_t record : {0, 1, 0}) ASSERT_TRUE(LoadRecord(record, 1).exists);
  for (const int32_t page : {0, 1}) {
    CacheIndexPage(page, kLooseIndex, std::make_shared<LoosePage>());
  }
  ASSERT_TRUE(TouchCachedIndexPage(0, kLooseIndex));

  // A record saved keeps the uses of the image that it replaces.
  ASSERT_EQ(ChangeRecord(1, 0, 2, Letters(3)), kNoErr);
  ASSERT_EQ(FlushCache(), kNoErr);

  EXPECT_GE(PurgeCache(1), 1u);
  EXPECT_TRUE(gCache.records.contains({1, 0}));
  EXPECT_FALSE(gCache.records.contains({1, 1}));
  EXPECT_GE(PurgeCache(1), 1u);
  EXPECT_TRUE(gCache.pages.contains({kLooseIndex, 0}));
  EXPECT_FALSE(gCache.pages.contains({kLooseIndex, 1}));
  UncacheIndexPages(kLooseIndex);
}

PROCESS_TEST(Records, AnIndexPageThatIsNeverReleasedCostsOnlyItsIndex) {
  OpenSample({Notes(1)});
  AddRecord(1, {FieldValue::Longint(5)});
  const auto held = TouchCachedIndexPage(0, 1);
  Reopen();
  EXPECT_EQ(IndexQueue().indexRequests.size(), 1u);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(5), 1, 1), 1);
}

// The database lock stays with the process that took it when another process ends.
PROCESS_TEST(Records, TheDatabaseLockStaysWithItsOwnerWhenAnotherProcessEnds) {
  OpenSample({Notes(1)});
  bool release = false, taken = false;
  const auto owner = [&] {
    LockDatabaseForProcess();
    while (!release) SleepTicks(1);
    UnlockDatabaseForProcess();
  };
  ASSERT_TRUE(CreateProcess(owner, {.waitForStart = false}).Ok());
  SleepTicks(1);
  ASSERT_TRUE(CreateProcess([] {}, {.waitForStart = false}).Ok());
  SleepTicks(5);
  const auto next = [&] {
    LockDatabaseForProcess();
    taken = true;
    UnlockDatabaseForProcess();
  };
  ASSERT_TRUE(CreateProcess(next, {.waitForStart = false}).Ok());
  SleepTicks(5);
  EXPECT_FALSE(taken);
  release = true;
  EXPECT_TRUE(YieldUntil([&] { return taken; }));
}

// The flush process sleeps 600 ticks between its looks, waking once more than 600 have passed, and
// flushes at the first look more than 3600 ticks after its last flush: the sixth, 3606 ticks on.
PROCESS_TEST(Records, TheFlushProcessFlushesAtItsFirstLookPastTheInterval) {
  OpenSample({Notes(3)});
  AddRecord(1, {FieldValue::Longint(5)});
  Scheduler().flushProcess = CreateProcess(FlushProcessMain, {}).ValueOr(kNoProcess);
  MakeFlushDue();
  ASSERT_TRUE(YieldUntil([] { return !FlushInUse().cacheDirty; }));
  const Ticks flushed = TbxPeekTickCount();  // up to two ticks late
  AddRecord(1, {FieldValue::Longint(6)});
  const auto dirtyAt = [&](Ticks after) {
    while (TbxPeekTickCount() < flushed + after) SleepTicks(1);
    return FlushInUse().cacheDirty;
  };
  EXPECT_TRUE(dirtyAt(3601));
  EXPECT_FALSE(dirtyAt(3609));
  StopFlushProcess();
}

PROCESS_TEST(Records, TheFlushProcessBuildsMissingIndexesAndFlushesAtItsInterval) {
  OpenSample({Notes(3)}, {.buildsIndexes = false});
  Scheduler().flushProcess = CreateProcess(FlushProcessMain, {}).ValueOr(kNoProcess);
  ASSERT_TRUE(
      YieldUntil([] { return IndexCount() == 1 && Scheduler().indexingProcess == kNoProcess; }));
  EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(2), 1, 1), 2);
  AddRecord(1, {FieldValue::Longint(5)});
  SleepTicks(2000);
  EXPECT_TRUE(FlushInUse().cacheDirty);
  SleepTicks(2500);
  EXPECT_FALSE(FlushInUse().cacheDirty);
  AddRecord(1, {FieldValue::Longint(6)});
  // The flush process is woken to end at once, not at the end of its sleep.
  const Ticks stopping = TbxPeekTickCount();
  StopFlushProcess();
  EXPECT_LT(TbxPeekTickCount() - stopping, 10u);
  EXPECT_FALSE(FlushInUse().cacheDirty);
  EXPECT_EQ(Scheduler().flushProcess, kNoProcess);
}

// The count of a table's live records follows each new record and each deletion, whether it was
// counted before the change or only after it.
PROCESS_TEST(Records, TheLiveCountFollowsEachNewRecordAndDeletion) {
  OpenSample(20);  // of its 20 customers, 7 and 17 are deleted
  EXPECT_NE(AddRecord(1, {FieldValue::Longint(100)}), kNoRecord);
  EXPECT_EQ(RecountTableRecords(1), 19);
  EXPECT_NE(AddRecord(1, {FieldValue::Longint(101)}), kNoRecord);
  EXPECT_NE(AddRecord(1, {FieldValue::Longint(102)}), kNoRecord);  // after the last number
  EXPECT_EQ(RecountTableRecords(1), 21);
  ASSERT_EQ(DeleteCurrentRecord(1, 3), kNoErr);
  EXPECT_EQ(RecountTableRecords(1), 20);
  Reopen();
  EXPECT_EQ(RecountTableRecords(1), 20);
}

// Inside a transaction nothing takes room in the data file or changes its address tables until it
// is validated: blocks are only promised (a request for the first segment regardless excepted),
// freeing gives nothing back, the new records have numbers from 18,000,000 and, for now, no
// address and no length, and setting an address does nothing.
PROCESS_TEST(Records, InsideATransactionTheDataFileIsLeftAsItIs) {
  constexpr BlockAddress kPromised = 0x7FFFFFC0;
  OpenSample({Notes(2)});
  const BlockAddress firstFit = AllocateDataBlocks(100, kAnySegment);
  ASSERT_EQ(FreeDataBlocks(firstFit, 100), kNoErr);
  const AddressEntry first = GetRecordAddress(0, 1);

  StartTransaction();
  EXPECT_EQ(AllocateDataBlocks(100, kAnySegment), kPromised);
  EXPECT_EQ(AllocateDataBlocks(0, 1), kPromised);
  EXPECT_EQ(AllocateDataBlocks(100, kFirstSegmentRegardless), firstFit);
  EXPECT_EQ(FreeDataBlocks(firstFit, 100), kNoErr);
  EXPECT_FALSE(BlocksAreFree(firstFit, 100));

  EXPECT_EQ(AddRecord(1, {FieldValue::Longint(10)}), 18'000'000);
  const AddressEntry added = GetRecordAddress(18'000'000, 1);
  EXPECT_EQ(added.address, kNoAddress);
  EXPECT_EQ(added.length, 0);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre());
  EXPECT_EQ(GetRecordAddress(18'000'001, 1), AddressEntry(kAddressLookupFailed, 0));
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrRecordOutOfRange));
  EXPECT_EQ(SetRecordAddress(0, 1, firstFit, 100), kNoErr);
  EXPECT_EQ(GetRecordAddress(0, 1).address, first.address);
  CancelTransaction();
  EXPECT_EQ(GetRecordAddress(0, 1).length, first.length);
}

// Blocks taken or given back outside a transaction are a change that the next flush writes.
PROCESS_TEST(Records, BlocksTakenOrGivenBackAreSoOnDiskAfterTheFlush) {
  OpenSample({Notes(2)});
  ASSERT_EQ(FlushCache(), kNoErr);
  const BlockAddress taken = AllocateDataBlocks(300);
  ASSERT_GT(taken, 0);
  ASSERT_EQ(FlushCache(), kNoErr);
  Reopen();
  EXPECT_FALSE(BlocksAreFree(taken, 300));
  ASSERT_EQ(FreeDataBlocks(taken, 300), kNoErr);
  ASSERT_EQ(FlushCache(), kNoErr);
  Reopen();
  EXPECT_TRUE(BlocksAreFree(taken, 300));
}

// An address that cannot be set is told with the table and the record that it was for.
PROCESS_TEST(Records, AnAddressThatCannotBeSetIsToldWithItsTableAndRecord) {
  OpenSample({Notes(2)});
  EXPECT_EQ(SetRecordAddress(5, 1, GetRecordAddress(0, 1).address, 10), kErrRecordOutOfRange);
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_THAT(user.errors[0].Summary(), testing::HasSubstr("Table: Notes, record 5"));
}

// An index page's address that cannot be set is told, and so is a read that fails while an
// index's pages are freed by the headers on disk.
PROCESS_TEST(Records, FailuresWithAnIndexsPagesAreTold) {
  OpenSample({Notes(2)});
  const int32_t pages = DataFileInUse().file->indexes[1].pageCount;
  const AddressEntry page = GetIndexPageAddress(0, 1);
  EXPECT_EQ(SetIndexPageAddress(pages + 1, 1, page.address, page.length), kErrIndexPageOutOfRange);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIndexPageOutOfRange));
  user.errors.clear();
  {
    const test::ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = ".ZQD"});
    EXPECT_EQ(DeleteIndexStorage(1), kErrIo);
    EXPECT_TRUE(unreadable.Fired());
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo));
}

// A save inside a transaction is refused at once where the data file has no room left for it, as
// its validation could not place it.
PROCESS_TEST(Records, ASaveInsideATransactionNeedsRoomInTheDataFile) {
  OpenSample({Notes(2)});
  DataFileInUse().file->segments[1].maximumSize = DataFileInUse().file->segments[1].size + 64;
  StartTransaction();
  EXPECT_EQ(ChangeRecord(1, 0, 2, Letters(100)), kErrNoRoomForRecord);
  CancelTransaction();
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrNoRoomForRecord));
}

}  // namespace
}  // namespace zq

/*
 * Turns a record number into an unpacked record and, when asked, makes it the table's current one.
 * FetchRecord looks in the open transaction first, then in the shared cache, and reads the file
 * only when neither has the record. LoadRecord adds the error report and an empty record to stand
 * in for a missing one. The two LoadCurrentRecord functions unload the old record before
 * MakeCurrent puts the new one into the table's shared TableState.
 */
#include "storage/records/record_load.h"

#include "platform/system/clock.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/access/transactions.h"
#include "storage/format/record_format.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_packing.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

// The first read takes the header along with the start of the data, so a record that fits in 512
// bytes with its header needs one read.
constexpr int32_t kFirstReadSize = 512;
constexpr Ticks kRetryDelay = 10;

// A failure leaves `record` null and `exists` false, and LoadRecord fills in the empty record.
LoadedRecord Unpacked(int table, ByteSpan data, BlockAddress address) {
  const FieldArray& fields = *TableFields(table);
  Result<RecordPtr> record = UnpackRecordFromBuffer(fields, data);
  if (!record) return {.error = record.GetError(), .address = address};
  // Called for its effect on the subtable fields; the size it returns is dropped. packedSize keeps
  // the length of the bytes as stored, from which a later save works out how much room the old
  // place takes up.
  ConformRecordAndSize(fields, **record);
  return {*std::move(record), kNoErr, true, address, static_cast<int32_t>(data.size())};
}

LoadedRecord LoadRecordFromFile(int32_t number, int table, BlockAddress address) {
  Result<Bytes> data = ReadRecordBlock(table, number, address);
  // Reading again mends nothing that is wrong with the bytes themselves.
  if (!data && data.GetError() != kErrDamagedRecord) {
    // Any other failure gets one more attempt after the delay, and its error is the one returned.
    TbxDelay(kRetryDelay);
    data = ReadRecordBlock(table, number, address);
    if (data) ++gLoadRetryCount;
  }
  if (!data) return {.error = data.GetError(), .address = address};
  LoadedRecord loaded = Unpacked(table, *data, address);
  // Only bytes that unpacked go into the cache, so a damaged record is read from the file again at
  // the next request.
  if (loaded.exists) CacheRecordShared(number, table, {address, *std::move(data)});
  return loaded;
}

// The transaction's copy has no place in the data file, hence kNoAddress.
LoadedRecord LoadKeptRecord(int32_t number, int table) {
  const Result<Bytes> data = ReadTransactionRecord(number, table);
  if (!data) return {.error = data.GetError()};
  return Unpacked(table, *data, kNoAddress);
}

bool IsHeldByAnother(int table, int32_t number) {
  const int owner = RecordLockOwner(table, number);
  return owner != kNoProcess && owner != gCurrentProcess->processNumber;
}

void MakeCurrent(int32_t number, int table, LoadedRecord loaded);

// The caller has unloaded the old record already, so a return before MakeCurrent leaves the table
// without a current record. The empty record that LoadRecord supplies on an error is dropped here.
Error LoadStoredRecord(int32_t number, int table) {
  if (!UserInGroup(gTableAccess.tables[table].readGroup)) return kErrAccessRefused;
  LoadedRecord loaded = LoadRecord(number, table);
  if (loaded.error) return loaded.error;
  MakeCurrent(number, table, std::move(loaded));
  return kNoErr;
}

// Leaves recordModified alone: UnloadCurrentRecord, which runs before it on both paths, has
// cleared it. A deleted record arrives with `exists` false and so becomes current as an empty,
// read-only one.
void MakeCurrent(int32_t number, int table, LoadedRecord loaded) {
  TableDescriptor& state = TableState(table);
  state.currentRecordNumber = number;
  state.currentRecordBuffer = std::move(loaded.record);
  state.packedSize = loaded.packedSize;
  state.recordAddress = loaded.address;
  state.recordLoaded = true;
  state.noStoredRecord = !loaded.exists;
  state.readOnly =
      !loaded.exists || state.tableBusy || state.readOnlyMode || IsHeldByAnother(table, number);
}

}  // namespace

Result<Bytes> ReadRecordBlock(int table, int32_t number, BlockAddress address) {
  const DataFile& file = *DataFileInUse().file;
  // Must come before SegmentAt, whose result is used without a test.
  if (!file.CanHoldItem(address, RecordHeader::kSize)) return kErrDamagedRecord;
  std::array<uint8_t, kFirstReadSize> buffer;
  // Bytes from the address to the end of its segment. With 300 left, the first read asks for 300
  // rather than 512, so it does not run past the segment.
  const int32_t left = file.SegmentAt(address)->size - OffsetOf(address);
  const MutableByteSpan first = MutableByteSpan(buffer).first(std::min(left, kFirstReadSize));
  if (Error error = file.ReadAtRecordAddress(address, first)) return error;
  const RecordHeader header = RecordHeader::Decode(first);
  // The length comes from the file and sizes the allocation below, so it is held to what the
  // segment has left after the header.
  if (!header.HasKnownMarker() || header.length < 0 || header.length > left - RecordHeader::kSize) {
    return kErrDamagedRecord;
  }
  // An address entry that leads to another record's blocks is what is damaged: loading that record
  // in its place would show its values, and a save would write over it.
  if (header.table != table || header.record != number) return kErrDamagedRecord;

  Bytes data(header.length);
  const size_t present = std::min(data.size(), first.size() - RecordHeader::kSize);
  std::copy_n(first.begin() + RecordHeader::kSize, present, data.begin());
  if (present < data.size()) {
    const MutableByteSpan rest = MutableByteSpan(data).subspan(present);
    // Reached only when the first read was a full 512 bytes: with less left in the segment, the
    // length check has ensured that all the data came with it. The rest therefore starts exactly
    // kFirstReadSize past the address.
    if (Error error = file.ReadAtRecordAddress(address, rest, kFirstReadSize)) return error;
  }
  // Values that share bytes would each take the other's, and swapped, the other's bytes.
  if (!header.ChecksumMatches(data) || !HasSoundLayout(data, header.Order())) {
    return kErrDamagedRecord;
  }
  // The swap comes last because the checksum and the layout are checked on the bytes in the order
  // in which the file holds them.
  if (header.Order() != kNativeOrder) SwapNestedBlock(data);
  return data;
}

// The order of the lookups matters. A transaction's version hides the stored one, and a cached
// image may be a saved version that still waits for the flush, so the file comes last.
LoadedRecord FetchRecord(int32_t number, int table) {
  if (!DataFileInUse().file || !IsTableNumber(table)) return {.error = kErrRecordOutOfRange};
  if (InTransaction()) {
    const TransactionEntry entry = GetTransactionRecord(number, table);
    // A record deleted in the transaction gives no error, just `exists` false, like one deleted in
    // the file.
    if (entry == TransactionEntry::kDeleted) return {};
    if (entry == TransactionEntry::kSaved) return LoadKeptRecord(number, table);
  }
  if (const RecordImage* image = TouchCachedRecordShared(number, table)) {
    return Unpacked(table, image->data, image->address);
  }
  const Result<AddressEntry> entry = DataFileInUse().file->RecordAddress(table, number);
  if (!entry) return {.error = entry.GetError()};
  // A negative address means that the number has no stored record. It is passed back without an
  // error.
  if (entry->address < 0) return {.address = entry->address};
  return LoadRecordFromFile(number, table, entry->address);
}

LoadedRecord LoadRecord(int32_t number, int table) {
  LoadedRecord loaded = FetchRecord(number, table);
  if (!loaded.record) {
    loaded.record = IsTableNumber(table) ? NewRecordBuffer(*TableFields(table))
                                         : std::make_unique<RecordBuffer>();
  }
  if (loaded.error == kErrDamagedRecord) {
    ReportDamagedRecord(ErrorClassIndex::kReadRecord, loaded.error, table, number);
  } else if (loaded.error == kErrRecordOutOfRange) {
    ReportRecordError(ErrorClassIndex::kReadAddress, loaded.error, table, number);
  } else if (loaded.error) {
    ReportRecordError(ErrorClassIndex::kReadRecord, loaded.error, table, number);
  }
  return loaded;
}

namespace {

Error LoadIntoCurrent(int32_t number, int table) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  TableDescriptor& state = TableState(table);
  state.noStoredRecord = false;
  // The flag is cleared even when the current record is kept, so it skips one call at most.
  const bool skips = std::exchange(gSkipNextRecordLoad, false);
  if (number == kKeepCurrentRecord) return kNoErr;
  // A load that replaces a loaded record raises loadCount twice, here and in UnloadCurrentRecord:
  // compare the count for change, not for the number of loads.
  ++state.loadCount;
  if (skips) return kNoErr;
  UnloadCurrentRecord(table);
  if (number >= 0) return LoadStoredRecord(number, table);
  if (number == kNoRecord) return kNoErr;
  state.currentRecordNumber = kNewRecord;
  state.currentRecordBuffer = NewRecordBuffer(*TableFields(table));
  state.recordAddress = kNoAddress;
  // A new record starts out modified, so that it is also saved when it is reached through a
  // relation, where unchanged records are passed over.
  state.recordLoaded = state.recordModified = true;
  return kNoErr;
}

}  // namespace

Error LoadCurrentRecord(int32_t number, int table) { return LoadIntoCurrent(number, table); }

Error LoadCurrentRecordFromImage(int32_t number, int table, ByteSpan image) {
  // Each of these cases needs the full path: a transaction may hold another version, and
  // LoadIntoCurrent has to consume the skip flag itself.
  if (image.empty() || number < 0 || gSkipNextRecordLoad || !DataFileInUse().file ||
      !IsTableNumber(table) || InTransaction() ||
      !UserInGroup(gTableAccess.tables[table].readGroup)) {
    return LoadCurrentRecord(number, table);
  }
  const Result<AddressEntry> entry = DataFileInUse().file->RecordAddress(table, number);
  if (!entry || entry->address < 0) return LoadCurrentRecord(number, table);
  LoadedRecord loaded = Unpacked(table, image, entry->address);
  // A failure is reported as a load from the file reports it.
  if (loaded.error) return LoadCurrentRecord(number, table);
  // No state has changed up to here, so each fallback above starts with the old record still in
  // place.
  TableDescriptor& state = TableState(table);
  state.noStoredRecord = false;
  ++state.loadCount;
  UnloadCurrentRecord(table);
  MakeCurrent(number, table, std::move(loaded));
  return kNoErr;
}

void UnloadCurrentRecord(int table) {
  if (!IsTableNumber(table)) return;
  TableDescriptor& state = TableState(table);
  // The subrecord lists and the modified flag are reset even when no record is loaded.
  ResetSubrecordLists(*TableFields(table));
  state.recordModified = false;
  if (!state.recordLoaded) return;
  // A record that this process holds is free again once it is no longer current; another
  // process's hold on a record read here stays.
  const int32_t number = state.currentRecordNumber;
  if (number >= 0 && !state.readOnly &&
      RecordLockOwner(table, number) == gCurrentProcess->processNumber) {
    SetRecordLockOwner(table, number, kNoProcess);
  }
  state.currentRecordNumber = kNoRecord;
  FreeRecord(state.currentRecordBuffer);
  state.recordLoaded = state.readOnly = false;
  ++state.loadCount;
}

}  // namespace zq

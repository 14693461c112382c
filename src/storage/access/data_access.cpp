/*
 * Carries out DataFile's operations for the running process and turns their results into the
 * engine's form: a report to the user, a note to the open database that its cache changed, and the
 * error in gLayerError. Inside a transaction the calls that set addresses or free blocks return
 * success without touching the file. FlushDatabaseVolumes looks whether a file is open; the other
 * functions that reach into DataFileInUse().file use it unchecked, so they need an open one.
 */
#include "storage/access/data_access.h"

#include "foundation/memory/byte_blocks.h"
#include "foundation/memory/handles.h"
#include "shell/reporting/errors.h"
#include "storage/access/database_in_use.h"
#include "storage/access/journal.h"
#include "storage/access/record_errors.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_database.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

// Its address differs from kNoAddress, so callers can tell a failed lookup from a record that has
// no place yet.
constexpr AddressEntry kFailedEntry{kAddressLookupFailed, 0};

// After the report, which may itself have used the engine.
Error NoteOutcome(Error error) { return RecordLayerError(error); }

Error NoteChange(Error error) {
  DatabaseInUse().NoteCacheChanged(!error);
  return NoteOutcome(error);
}

bool IsNewInTransaction(int32_t record, int table) {
  // With three new records, offsets 0, 1 and 2 from kFirstTransactionRecord qualify and 3 does
  // not. The table is checked before its state is asked for.
  return InTransaction() && record >= kFirstTransactionRecord &&
         DataFileInUse().file->tables.Has(table) &&
         record - kFirstTransactionRecord < TableState(table).newRecordCount;
}

}  // namespace

BlockAddress AllocateDataBlocks(int32_t size, int segment) {
  // The placeholder stands for a place in the file though nothing has been reserved, so it must
  // not be read from or written to.
  if (InTransaction() && segment != kFirstSegmentRegardless) return kTransactionPlaceholderAddress;
  const Result<BlockAddress> address = DataFileInUse().file->Allocate(size, segment);
  const Error error = address.GetError();
  // What to do about a lack of room is the caller's decision.
  if (error && error != kErrDiskFull) ReportLanguageError(ErrorClassIndex::kAllocateBlocks, error);
  DatabaseInUse().NoteCacheChanged(address.Ok());
  // Set for kErrDiskFull too, though that is not reported: the caller gets kNoAddress and finds
  // the reason here.
  gLayerError = error;
  return address.ValueOr(kNoAddress);
}

Error FreeDataBlocks(BlockAddress address, int32_t length) {
  if (InTransaction()) return kNoErr;
  const Error error = DataFileInUse().file->Free(address, length);
  if (error) ReportLanguageError(ErrorClassIndex::kAllocateBlocks, error);
  DatabaseInUse().NoteCacheChanged(!error);
  return RecordLayerError(error);
}

bool BlocksAreFree(BlockAddress address, int32_t length) {
  // A check that fails answers false, so blocks in doubt count as occupied.
  return DataFileInUse().file->IsFree(address, length).ValueOr(false);
}

AddressEntry GetRecordAddress(int32_t record, int table) {
  // A new record of the transaction is answered without asking the file, whose address tables do
  // not hold it yet.
  const Result<AddressEntry> entry = IsNewInTransaction(record, table)
                                         ? AddressEntry{kNoAddress, 0}
                                         : DataFileInUse().file->RecordAddress(table, record);
  const Error error = entry.GetError();
  if (error == kErrRecordOutOfRange) {
    ReportRecordError(ErrorClassIndex::kReadAddress, error, table, record);
  } else if (error) {
    ReportRecordAddressError(ErrorClassIndex::kReadAddress, error, table, record);
  }
  // The entry is read only when there is no error, as a failed result holds none.
  return NoteOutcome(error) ? kFailedEntry : *entry;
}

Error SetRecordAddress(int32_t record, int table, BlockAddress address, int32_t length) {
  if (InTransaction()) return NoteOutcome(kNoErr);
  const Error error = DataFileInUse().file->SetRecordAddress(table, record, {address, length});
  if (error) ReportRecordError(ErrorClassIndex::kStoreAddress, error, table, record);
  return NoteChange(error);
}

AddressEntry GetIndexPageAddress(int32_t page, int index) {
  const Result<AddressEntry> entry = DataFileInUse().file->IndexPageAddress(index, page);
  if (!entry) ReportNumberedError(ErrorClassIndex::kReadAddress, entry.GetError(), page);
  return NoteOutcome(entry.GetError()) ? kFailedEntry : *entry;
}

Error SetIndexPageAddress(int32_t page, int index, BlockAddress address, int32_t length) {
  if (InTransaction()) return NoteOutcome(kNoErr);
  // Goes round again only after a full disk, and only if the alert brought a new segment. When the
  // count goes from 1 to 2 the address is tried again; when it is still 1, the call gives up with
  // kErrNoRoomForIndex.
  for (;;) {
    const Error error = DataFileInUse().file->SetIndexPageAddress(index, page, {address, length});
    if (error != kErrDiskFull) {
      if (error) ReportNumberedError(ErrorClassIndex::kStoreAddress, error, page);
      return NoteChange(error);
    }
    // The alert offers to add a segment.
    const int segmentCount = DataFileInUse().file->segments.Count();
    ReportIndexError(ErrorClassIndex::kIndexPage, kErrNoRoomForIndex, false);
    if (DataFileInUse().file->segments.Count() == segmentCount)
      return NoteOutcome(kErrNoRoomForIndex);
  }
}

int AddIndexToDataFile(FieldType keyType, const KeyPath& path) {
  const Result<int> index = DataFileInUse().file->AddIndex(keyType, path);
  if (!index) ReportError(ErrorClassIndex::kAddIndex, index.GetError());
  return NoteChange(index.GetError()) ? kNoIndex : *index;
}

Error DeleteIndexStorage(int index) {
  // An index that is already gone counts as deleted, so a repeated call does no harm.
  if (!DataFileInUse().file->indexes.Has(index)) return kNoErr;
  // Freeing goes by the headers of the pages on disk.
  if (const Result<bool> written = WriteCachedItems(); !written) {
    // Stops before anything has been dropped, so the index and its cached pages remain.
    ReportError(ErrorClassIndex::kIndexPage, written.GetError());
    return NoteOutcome(written.GetError());
  }
  // Follows the writing, since pages dropped earlier would never reach the disk, and precedes the
  // deletion, so that no cached page outlives its index.
  UncacheIndexPages(index);
  DatabaseInUse().NoteCacheChanged();
  // Tables that lead outside the file are the usual reason for deleting an index.
  Error error = DataFileInUse().file->DeleteIndex(index);
  // Counts as success, so that a damaged index can still be removed.
  if (error == kErrEndOfFile) error = kNoErr;
  if (error) ReportError(ErrorClassIndex::kIndexPage, error);
  return NoteOutcome(error);
}

// No mark is kept for the single table; noting the change for the whole cache is enough. An index,
// in contrast, has a flag of its own.
void MarkTableDirty(int /*table*/) { DatabaseInUse().NoteCacheChanged(); }

void MarkIndexDirty(int index) {
  DataFileInUse().file->indexes[index].changed = true;
  DatabaseInUse().NoteCacheChanged();
}

Error WriteTableList() { return RecordLayerError(DataFileInUse().file->WriteTableList()); }

void BumpDataFileStamp() {
  TableListHeader& list = DataFileInUse().file->tableList;
  Increment64(list.stamp);
  // The exchange runs only while no journal is open. With one open, the wish stays set and is met
  // by the first change after the journal closes; once met it is cleared, so one wish draws one
  // identity.
  if (gJournalFile == FileRef::kNone && std::exchange(list.newIdentityWanted, false)) {
    list.fileIdentity = DrawFileIdentity();
  }
  list.neverChanged = false;
}

Error FlushDatabaseVolumes() {
  // A closed database's folders may be gone: only open files have volumes to flush.
  std::vector<VolumeRef> volumes = {TbxGetVol()};
  if (StructureInUse().structureResFile != kNoResourceFile)
    volumes.push_back(StructureInUse().structureVolume);
  if (DataFileInUse().file) {
    volumes.push_back(DataFileInUse().dataFileVolume);
    for (const Segment& segment : DataFileInUse().file->segments) volumes.push_back(segment.volume);
  }
  std::ranges::sort(volumes);
  // Drops only equal neighbours, hence the sort: 3, 1, 3 becomes 1, 3, and a volume that holds
  // several segments is flushed once.
  volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
  Error error = kNoErr;
  // A failure does not keep the remaining volumes from being flushed; the first error is the one
  // returned.
  for (const VolumeRef volume : volumes) KeepFirstError(error, TbxFlushVol(volume));
  return RecordLayerError(error);
}

}  // namespace zq

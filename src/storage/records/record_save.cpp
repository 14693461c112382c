/*
 * Saves the current record of a table and then follows its relations to other tables. The access
 * group is checked first, StoreNewRecord or StoreExistingRecord does the storing, and NoteSaved
 * copies the outcome into the table's state. An outcome can hold both a record number and an
 * error: the record is then stored, and only a later step failed. HasRoomForRecord is the estimate
 * of disk space that the storing code asks for before it takes a record.
 */
#include "storage/records/record_save.h"

#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/journal.h"
#include "storage/access/record_errors.h"
#include "storage/cache/cache_contents.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_store.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

// What a save may need besides the record: pages for each index, and for the file's own tables.
constexpr int64_t kRoomPerIndex = 5 * 800;
constexpr int64_t kRoomForTables = 125 * 800;
constexpr int64_t kJournalEntryRoom = 1024;

Error CheckAccess(int group, ErrorClassIndex errorClass, int table) {
  if (UserInGroup(group)) return kNoErr;
  ReportRecordError(errorClass, kErrAccessRefused, table, kNoRecord);
  return kErrAccessRefused;
}

void NoteSaved(TableDescriptor& state, const SaveOutcome& stored) {
  state.currentRecordNumber = stored.number;
  state.recordAddress = stored.address;
  state.packedSize = stored.packedSize;
  state.recordModified = false;
  if (InTransaction()) state.changedInTransaction = true;
}

Error SaveRecordInContext(int table, TableSet& saved, bool evenUnchanged);

Error SaveRelatedRecords(const FieldArray& fields, TableSet& saved) {
  for (const FieldDescriptor& field : fields) {
    if (!IsTableNumber(field.relatedTable) || field.relatedField == 0) continue;
    if (!field.Has(kFieldSavesRelated) && !StorageState().savesAllRelated) continue;
    // `saved` ends circular relations: if table 1 relates to 2 and 2 back to 1, the second visit
    // to 1 is skipped.
    if (saved[field.relatedTable] || field.relationPathLength != 0) continue;
    if (Error error = SaveRecordInContext(field.relatedTable, saved, false)) return error;
  }
  return kNoErr;
}

Error SaveRecordInContext(int table, TableSet& saved, bool evenUnchanged) {
  // Set before the relations are followed, so that a path leading back here finds the table
  // already done.
  saved.set(table);
  TableDescriptor& state = TableState(table);
  if (state.recordLoaded && (evenUnchanged || state.recordModified)) {
    const bool isNew = state.currentRecordNumber == kNewRecord;
    if (Error error = isNew ? SaveNewRecord(table) : SaveExistingRecord(table)) return error;
  }
  // Cleared also where SaveExistingRecord left a read-only record alone. The relations are
  // followed even if this table has no record loaded.
  state.recordModified = false;
  return SaveRelatedRecords(*TableFields(table), saved);
}

}  // namespace

Error SaveRecord(int table) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  gLanguageError = kNoErr;
  TableSet saved;
  return SaveRecordInContext(table, saved, true);
}

Error SaveNewRecord(int table) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  TableDescriptor& state = TableState(table);
  if (!state.recordLoaded) return kNoErr;
  const int group = gTableAccess.tables[table].addGroup;
  if (Error error = CheckAccess(group, ErrorClassIndex::kAddRecord, table)) return error;

  const SaveOutcome stored = StoreNewRecord(table, *state.currentRecordBuffer);
  // Counted even when the record could not be stored.
  ++state.loadCount;
  // The number, not the error, tells whether the record was stored. Going by the error would leave
  // a stored record marked as new, and the next save would add it a second time.
  if (stored.number == kNewRecord) return stored.error;
  NoteSaved(state, stored);
  // Uses up a number for a record that never asked for one. With 7 next, this record takes 7 and
  // the reset lets the following record draw 8; if 7 was drawn earlier, the call just returns it
  // again.
  if (!state.keepsSequenceNumber) DrawSequenceNumber(table);
  state.drawnSequenceNumber.reset();
  return stored.error;
}

Error SaveExistingRecord(int table) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  TableDescriptor& state = TableState(table);
  if (!state.recordLoaded || state.currentRecordNumber < 0) return kNoErr;
  const int group = gTableAccess.tables[table].modifyGroup;
  if (Error error = CheckAccess(group, ErrorClassIndex::kModifyRecord, table)) return error;
  if (state.readOnly) return kNoErr;

  const SaveOutcome stored =
      StoreExistingRecord(table, state.currentRecordNumber, *state.currentRecordBuffer);
  if (stored.number != kNewRecord) NoteSaved(state, stored);
  return stored.error;
}

int32_t DrawSequenceNumber(int table) {
  if (!DataFileInUse().file || !DataFileInUse().file->tables.Has(table)) return 0;
  std::optional<int32_t>& drawn = TableState(table).drawnSequenceNumber;
  if (!drawn) {
    int32_t& next = DataFileInUse().file->tables[table].sequenceNumber;
    // Adding in 64 bits avoids a signed overflow at the largest int32_t; the cast then wraps to
    // the smallest.
    drawn = std::exchange(next, static_cast<int32_t>(int64_t{next} + 1));
    MarkTableDirty(table);
  }
  return *drawn;
}

bool HasRoomForRecord(int table, int64_t size) {
  // With 3 indexed fields this is 3 * 4000 + 100000 = 112000 bytes, plus what waits for the flush
  // and the record itself.
  const int64_t needed = kRoomPerIndex * CountIndexedFields(*TableFields(table)) + kRoomForTables +
                         gCache.pendingBytes + size;
  const bool hasJournal = gJournalFile != FileRef::kNone;
  const int64_t journalNeeds = size + kJournalEntryRoom;
  // A volume that cannot tell its free space counts as having INT32_MAX bytes, so a failed query
  // does not block a save.
  if (hasJournal && VolumeFreeSpace(gJournalVolume).ValueOr(INT32_MAX) < journalNeeds) return false;
  // One segment must have room for everything; the space of several is not added up.
  return std::ranges::any_of(DataFileInUse().file->segments, [&](const Segment& segment) {
    int64_t room = VolumeFreeSpace(segment.volume).ValueOr(INT32_MAX);
    // A maximum of 0 sets no limit.
    if (segment.maximumSize != 0)
      room = std::min(room, int64_t{segment.maximumSize} - segment.size);
    // The journal entry will take its share of the same volume.
    if (hasJournal && segment.volume == gJournalVolume) room -= journalNeeds;
    return room > needed;
  });
}

int CountIndexedFields(const FieldArray& fields) {
  int count = 0;
  ForEachField(fields, [&](const FieldArray& owner, int number) {
    count += owner[number].Has(kFieldIndexed) && owner[number].indexNumber != kNoIndex;
  });
  return count;
}

}  // namespace zq

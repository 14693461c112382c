/*
 * Moves the current record of a table between the data file, the selection and a stack of pushed
 * records. Pushing and popping rest on SaveCurrentRecordState and RestoreCurrentRecordState, which
 * walk the subtables in the same order through ForEachSubtable, so that a flat list of positions
 * is enough for nested current subrecords. The rest finds records by key and follows relations
 * between tables.
 */
#include "storage/records/record_helpers.h"

#include "storage/access/data_access.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/records/record_upkeep.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

void SelectCurrentRecord(int table) {
  gRecordUpkeep.selectOnly(table, TableState(table).currentRecordNumber);
}

// Calls visit(entry, subrecords) for each subtable, with the subrecords that can be current in it.
template <class Visitor>
void ForEachSubtable(FieldStateDescriptor& state, const RecordBuffer* record,
                     const Visitor& visit) {
  // The visit comes before the descent, because a visitor may set currentSubrecord and the next
  // level reads it. The descent also happens without a current subrecord, with empty lists, so the
  // number of visits depends on the state tree alone and not on the record.
  for (int field = 1; field <= state.entries.Count(); ++field) {
    FieldStateDescriptor::Entry& entry = state.entries[field];
    if (!entry.subtable) continue;
    visit(entry, GetSubtableHandle(record, field));
    ForEachSubtable(*entry.subtable, entry.currentSubrecord, visit);
  }
}

// `visited` holds the tables on the present path, which ends cycles; a table is taken off again on
// the way back and can be reached by another path. With tables 1 and 2 in the set, and 1 leading
// to 2 and 2 to 3, table 3 is outside, so 2 is taken out and then 1.
bool MarkRelatedTables(TableSet& targets, TableSet& visited, const FieldArray& fields, int table) {
  bool outside = !targets[table];
  for (const FieldDescriptor& field : fields) {
    const int related = field.relatedTable;
    if (field.IsSubtable()) {
      // A subtable belongs to the same table, so a relation that leads outside from within it
      // takes out the table itself.
      if (!MarkRelatedTables(targets, visited, *field.subtable, table)) continue;
      targets.reset(table);
      outside = true;
    } else if (IsTableNumber(related) && field.relationPathLength == 0 && !visited[related]) {
      visited.set(related);
      // A table that leads out of the set is out of it too, for the tables that lead to it.
      if (MarkRelatedTables(targets, visited, *TableFields(related), related)) {
        targets.reset(table);
        outside = true;
      }
      visited.reset(related);
    }
  }
  return outside;
}

}  // namespace

int32_t RecountTableRecords(int table) {
  // Without an open data file there are no records to count.
  return DataFileInUse().file ? DataFileInUse().file->LiveRecords(table) : 0;
}

Error LoadRecordForTable(int32_t number, int table, bool select) {
  UnloadCurrentRecord(table);
  const Error error = LoadCurrentRecord(number, table);
  // The selection follows the number that the table has after the load, not the one asked for, and
  // is made even when the load failed.
  if (select && IsTableNumber(table)) SelectCurrentRecord(table);
  return error;
}

Error SaveCurrentRecordIfLoaded(int table) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  if (TableState(table).currentRecordNumber != kNewRecord) return SaveExistingRecord(table);
  const Error error = SaveNewRecord(table);
  // Has to follow the save, as until then the record has no number of its own to select.
  SelectCurrentRecord(table);
  return error;
}

void SelectAllRecords(int table) {
  if (!IsTableNumber(table)) return;
  const int32_t first = gRecordUpkeep.selectAll(table);
  // The load reports its own failure.
  IgnoreError(LoadRecordForTable(first, table, false));
}

int32_t FindRecordByIndexedValue(const FieldValue& value, int field, int table) {
  const FieldLocation location = LocateField(table, field, {});
  if (!location) return kNoRecord;
  const FieldDescriptor& descriptor = location.Descriptor();
  // The value is not converted: a longint 5 finds nothing in an integer field, even where a record
  // holds 5.
  if (descriptor.type != value.type || !descriptor.IsIndexed()) return kNoRecord;
  // A failure has been reported, and finds nothing.
  return gRecordUpkeep.findRecordByKey(descriptor.indexNumber, value, kNoRecord).ValueOr(kNoRecord);
}

// The copy has subrecords of its own at other addresses, so the current ones are noted by
// position. With the second of three current the position is 1; with none it is -1, which is noted
// too, to keep the list in step with the walk.
CurrentRecordState SaveCurrentRecordState(int table) {
  TableDescriptor& state = TableState(table);
  const RecordBuffer* record = state.currentRecordBuffer.get();
  CurrentRecordState saved{record ? CopyRecordFields(*record) : nullptr,
                           state.currentRecordNumber,
                           state.loadCount,
                           state.packedSize,
                           state.recordAddress,
                           state.readOnly,
                           state.recordModified};
  ForEachSubtable(*state.fieldTree, record, [&](const auto& entry, const SubrecordList& list) {
    const auto current = std::ranges::find(list, entry.currentSubrecord, &RecordPtr::get);
    saved.currentSubrecords.push_back(current == list.end() ? -1 : int32_t(current - list.begin()));
  });
  return saved;
}

void RestoreCurrentRecordState(int table, CurrentRecordState saved) {
  TableDescriptor& state = TableState(table);
  state.currentRecordBuffer = std::move(saved.record);
  state.currentRecordNumber = saved.number;
  state.loadCount = saved.loadCount;
  state.packedSize = saved.packedSize;
  // A number below 0 gets no address, whatever the saved state holds.
  state.recordAddress = saved.number >= 0 ? saved.address : kNoAddress;
  state.readOnly = saved.readOnly;
  state.recordModified = saved.modified;
  // Not part of the saved state, but derived from whether there is a record.
  state.recordLoaded = state.currentRecordBuffer != nullptr;
  size_t next = 0;
  const auto restore = [&](auto& entry, const SubrecordList& list) {
    const auto& positions = saved.currentSubrecords;
    // One position is used up for each visit, also where the list turns out empty, or those after
    // it would go to the wrong subtables. When the positions run out, the remaining subtables get
    // no current subrecord.
    const int32_t position = next < positions.size() ? positions[next++] : -1;
    const bool exists = position >= 0 && position < std::ssize(list);
    // Set to null as well, because the old pointer led into the buffer that was replaced above.
    entry.currentSubrecord = exists ? list[position].get() : nullptr;
  };
  ForEachSubtable(*state.fieldTree, state.currentRecordBuffer.get(), restore);
}

bool PushCurrentRecord(int table) {
  if (!IsTableNumber(table) || !TableState(table).recordLoaded) return false;
  TableDescriptor& state = TableState(table);
  // Saved before readOnly is set below, so that popping brings back the earlier state.
  state.pushedRecords.push_back(SaveCurrentRecordState(table));
  const int32_t number = state.currentRecordNumber;
  if (number >= 0 && number < kFirstTransactionRecord) state.readOnly = true;
  // Whoever compares the count sees the push as a change of the current record, though the same
  // one stays.
  ++state.loadCount;
  return true;
}

void PopCurrentRecord(int table) {
  if (!IsTableNumber(table) || TableState(table).pushedRecords.empty()) return;
  TableDescriptor& state = TableState(table);
  UnloadCurrentRecord(table);
  // The count must not return to a value that it had while another record was current.
  state.pushedRecords.back().loadCount = state.loadCount + 1;
  RestoreCurrentRecordState(table, std::move(state.pushedRecords.back()));
  state.pushedRecords.pop_back();
}

void FreePushedRecordsOfAllTables() {
  // The pushed records are dropped without being restored; the current ones stay.
  for (int table = 1; table <= TableCount(); ++table) TableState(table).pushedRecords.clear();
}

bool MarkRelatedTables(TableSet& targets, const FieldArray& fields) {
  const int table = FindTableOfFieldList(&fields);
  TableSet visited;
  // The start table is on the path from the outset, so a relation back to it is not followed.
  visited.set(table);
  return MarkRelatedTables(targets, visited, fields, table);
}

}  // namespace zq

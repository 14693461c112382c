/*
 * Keeps the fields of one record in memory. Reading takes a record that may be null and falls back
 * on an empty value or list. SetFieldValue and OpenSubtable first grow the record up to the field,
 * then mark the table through NoteChange, and then call OpenSlot, which keeps the old values and
 * sets the field's bits before the slot is written. Subrecords are record buffers themselves, so
 * copying, marking and the search for changes recurse through them.
 */
#include "storage/records/record_buffer.h"

#include "shell/process/field_changes.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// Handed out by reference when a record lacks the slot, so it has to outlive the callers.
const SubrecordList kNoSubrecords;

const FieldSlot* FindSlot(const RecordBuffer* record, int field) {
  return record && record->slots.Has(field) ? &record->slots[field] : nullptr;
}

// The field list of a subtable marks its table's record as modified, but not the field: there the
// number counts within the subtable and would name some other field of the table.
void NoteChange(const FieldArray& fields, int field) {
  const int table = FindTableOfFieldList(&fields);
  if (table == 0) return;
  TableState(table).recordModified = true;
  if (TableFields(table) == &fields) MarkFieldChanged(table, field);
}

// Readies a slot for a new value of the type.
FieldSlot& OpenSlot(RecordBuffer& record, int field, FieldType type) {
  // The copy comes before the bits are set, because CopyRecordFields takes the marks along too.
  // Later writes leave it alone, so it keeps the values from before the first one. A new record
  // has no earlier values that the indexes could know.
  if (!record.isNew && !record.savedCopy) {
    record.savedCopy = CopyRecordFields(record, {.subrecords = false});
  }
  record.changedFields.set(field);
  record.modifiedFields.set(field);
  FieldSlot& slot = record.slots[field];
  // This drops all that the slot held, so a caller has to store a whole value afterwards. With an
  // unchanged type the slot keeps its contents, which AddSubrecord and RemoveSubrecord build on.
  if (slot.type != type) ConvertFieldSlot(slot, type);
  return slot;
}

// The definition is asked first, so that a field that is no subtable leaves no mark, no saved copy
// and no new slots behind.
FieldSlot* OpenSubtable(const FieldArray& fields, RecordBuffer& record, int field) {
  if (!fields.Subtable(field)) return nullptr;
  ResizeRecordBuffer(fields, record, field);
  NoteChange(fields, field);
  return &OpenSlot(record, field, FieldType::kSubtable);
}

// For when subrecords are about to go, one of which may be current.
void ForgetCurrentSubrecord(const FieldArray& fields, int field) {
  // The state holds a plain pointer into the subrecord list. It has to be cleared while that
  // subrecord still exists, or it would point to freed memory.
  if (FieldStateDescriptor* state = GetSubrecordList(&fields); state && state->entries.Has(field)) {
    state->entries[field].currentSubrecord = nullptr;
    ResetSubrecordLists(*fields.Subtable(field));
  }
}

SubrecordList CopyList(const SubrecordList& source, RecordCopyOptions options) {
  SubrecordList copy;
  for (const RecordPtr& subrecord : source) copy.push_back(CopyRecordFields(*subrecord, options));
  return copy;
}

}  // namespace

RecordPtr NewRecordBuffer(const FieldArray& fields) {
  auto record = std::make_unique<RecordBuffer>();
  ResizeRecordBuffer(fields, *record, fields.Count());
  record->changedFields.set();
  // Fields count from 1, so bit 0 belongs to none of them, and ClearModifiedFieldBits leaves it
  // set.
  record->modifiedFields.set(0);
  record->isNew = true;
  return record;
}

// The bytes can only be decoded in the type they were stored in, so the conversion comes second: a
// slot stored as integer under a longint definition is decoded as integer and then converted to
// longint. The slot itself stays as it was.
FieldValue GetFieldValue(const FieldArray* fields, const RecordBuffer* record, int field) {
  const FieldSlot* slot = FindSlot(record, field);
  FieldType type = slot ? slot->type : FieldType::kAlpha;
  if (fields && fields->Has(field)) type = (*fields)[field].type;
  if (!slot) return {type};
  return ConvertFieldValue(DecodeFieldValue(slot->type, slot->stored), type);
}

FieldValue GetFieldValueOfSavedCopy(const FieldArray* fields, const RecordBuffer* record,
                                    int field) {
  // Without a saved copy the record stands for itself, so for a new record this gives its present
  // values.
  return GetFieldValue(fields, record && record->savedCopy ? record->savedCopy.get() : record,
                       field);
}

void SetFieldValue(const FieldArray* fields, RecordBuffer& record, int field, FieldValue value) {
  // With a definition the field may still be missing from the record, which grows below. Without
  // one nothing tells the type of a missing slot, so the slot has to exist already.
  if (fields ? !fields->Has(field) : !record.slots.Has(field)) return;
  const FieldType type = fields ? (*fields)[field].type : record.slots[field].type;
  // A subtable field has no value of its own; its subrecords are changed through the functions
  // below.
  if (type == FieldType::kSubtable) return;
  if (fields) {
    ResizeRecordBuffer(*fields, record, field);
    NoteChange(*fields, field);
  }
  OpenSlot(record, field, type).stored =
      EncodeFieldValue(ConvertFieldValue(std::move(value), type));
}

const SubrecordList& GetSubtableHandle(const RecordBuffer* record, int field) {
  const FieldSlot* slot = FindSlot(record, field);
  return slot ? slot->subrecords : kNoSubrecords;
}

const SubrecordList& GetDeletedSubrecords(const RecordBuffer* record, int field) {
  const FieldSlot* slot = FindSlot(record, field);
  return slot ? slot->deletedSubrecords : kNoSubrecords;
}

void SetSubtableHandle(const FieldArray& fields, RecordBuffer& record, int field,
                       SubrecordList subrecords) {
  if (FieldSlot* slot = OpenSubtable(fields, record, field)) {
    // Has to come before the assignment, which frees the subrecords held until then.
    ForgetCurrentSubrecord(fields, field);
    slot->subrecords = std::move(subrecords);
  }
}

void SetDeletedSubrecords(const FieldArray& fields, RecordBuffer& record, int field,
                          SubrecordList subrecords) {
  if (FieldSlot* slot = OpenSubtable(fields, record, field)) {
    slot->deletedSubrecords = std::move(subrecords);
  }
}

const Subselection* GetSubselection(const RecordBuffer* record, int field) {
  const FieldSlot* slot = FindSlot(record, field);
  return slot && slot->subselection ? &*slot->subselection : nullptr;
}

void SetSubselection(const FieldArray& fields, RecordBuffer& record, int field,
                     std::optional<Subselection> subselection) {
  if (!fields.Subtable(field)) return;
  ResizeRecordBuffer(fields, record, field);
  // Goes to the slot directly, because OpenSlot would make a saved copy and set the change bits.
  // The slot can still be missing here, since the record does not grow beyond the definition.
  if (record.slots.Has(field)) record.slots[field].subselection = std::move(subselection);
}

RecordBuffer* AddSubrecord(const FieldArray& fields, RecordBuffer& record, int field) {
  FieldSlot* slot = OpenSubtable(fields, record, field);
  if (!slot) return nullptr;
  // The list owns the subrecord. The pointer stays valid when the list grows, since only the
  // owning pointers move.
  return slot->subrecords.emplace_back(NewRecordBuffer(*fields.Subtable(field))).get();
}

void RemoveSubrecord(const FieldArray& fields, RecordBuffer& record, int field, size_t position) {
  // Tested before OpenSubtable, so that a position out of range marks nothing as changed.
  if (position >= GetSubtableHandle(&record, field).size()) return;
  FieldSlot* slot = OpenSubtable(fields, record, field);
  if (!slot) return;
  ForgetCurrentSubrecord(fields, field);
  const auto place = slot->subrecords.begin() + position;
  // A stored subrecord still has keys in the indexes and is kept until they are removed; a new one
  // has none and is freed by the erase. With a stored A and a new B, removing position 0 twice
  // moves A to the deleted list and then destroys B.
  if (!(*place)->isNew) slot->deletedSubrecords.push_back(std::move(*place));
  slot->subrecords.erase(place);
}

void ResizeRecordBuffer(const FieldArray& fields, RecordBuffer& record, int count) {
  // Existing slots are neither removed nor retyped. With 3 slots, a count of 5 and 4 fields in the
  // definition, just field 4 is added.
  for (int field = record.slots.Count() + 1; field <= std::min(count, fields.Count()); ++field) {
    record.slots.Add().type = fields[field].type;
  }
}

void ConvertFieldSlot(FieldSlot& slot, FieldType type) { slot = {type}; }

void MarkAllFieldsChanged(RecordBuffer& record) {
  record.changedFields.set();
  record.modifiedFields.set();
  for (FieldSlot& slot : record.slots) {
    for (RecordPtr& subrecord : slot.subrecords) MarkAllFieldsChanged(*subrecord);
  }
}

// A write to a subrecord sets the bits of that subrecord and not those of its parent, hence the
// descent. Removed subrecords need no look, as RemoveSubrecord sets the bit of the subtable field
// itself.
bool RecordHasChangedFields(const RecordBuffer& record) {
  for (int field = 1; field <= record.slots.Count(); ++field) {
    if (record.changedFields[field]) return true;
    for (const RecordPtr& subrecord : record.slots[field].subrecords) {
      if (RecordHasChangedFields(*subrecord)) return true;
    }
  }
  return false;
}

void ClearModifiedFieldBits(RecordBuffer& record) {
  for (int field = 1; field <= record.slots.Count(); ++field) record.modifiedFields.reset(field);
}

// The subselection is left out, because its pointers lead to the subrecords of the source and not
// to the copies. Slots left without a value or subrecords by the options still keep their type, so
// field numbers stay the same.
RecordPtr CopyRecordFields(const RecordBuffer& source, RecordCopyOptions options) {
  auto copy = std::make_unique<RecordBuffer>();
  for (const FieldSlot& slot : source.slots) {
    FieldSlot& copied = copy->slots.Add({slot.type});
    if (options.variableValues || !IsVariableType(slot.type)) copied.stored = slot.stored;
    if (!options.subrecords) continue;
    copied.subrecords = CopyList(slot.subrecords, options);
    copied.deletedSubrecords = CopyList(slot.deletedSubrecords, options);
  }
  copy->changedFields = source.changedFields;
  copy->modifiedFields = source.modifiedFields;
  copy->isNew = source.isNew;
  if (source.savedCopy) copy->savedCopy = CopyRecordFields(*source.savedCopy, options);
  return copy;
}

}  // namespace zq

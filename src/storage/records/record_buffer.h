#pragma once

#include <bitset>
#include <memory>
#include <optional>
#include <vector>

#include "storage/records/field_value.h"
#include "storage/structure/field_array.h"

namespace zq {

struct RecordBuffer;
using RecordPtr = std::unique_ptr<RecordBuffer>;
using SubrecordList = std::vector<RecordPtr>;
using FieldBits = std::bitset<kMaxFields + 1>;  // bit n stands for field n
// Some of a subtable field's subrecords, in an order of their own.
using Subselection = std::vector<const RecordBuffer*>;

// A field as the record holds it. After a change of the structure the type may differ from the
// definition's, until the field is written.
struct FieldSlot {
  FieldType type = FieldType::kAlpha;
  std::string stored;  // see EncodeFieldValue; empty stands for the empty value
  SubrecordList subrecords;
  SubrecordList deletedSubrecords;  // stored ones, whose keys go at the next save
  // The subrecords that the language walks, when a method has picked or sorted them; none for
  // the whole chain. Never stored, and gone with the record, so that a record loaded again, or
  // another one in the same memory, starts with all its subrecords.
  std::optional<Subselection> subselection;
};

// One record or subrecord in memory.
struct RecordBuffer {
  Numbered<FieldSlot> slots;
  FieldBits changedFields;   // since the last save: their index keys are out of date
  FieldBits modifiedFields;  // since ClearModifiedFieldBits
  bool isNew = false;        // never saved, so the indexes hold none of its keys
  RecordPtr savedCopy;       // the values before the first change, without subrecords
};

// An empty record, with every field counting as changed.
RecordPtr NewRecordBuffer(const FieldArray& fields);
inline void FreeRecord(RecordPtr& record) { record.reset(); }

// The value in the type of the definition (without `fields`, in the stored type). It is the empty
// value when there is no record or the record lacks the field.
FieldValue GetFieldValue(const FieldArray* fields, const RecordBuffer* record, int field);
FieldValue GetFieldValueOfSavedCopy(const FieldArray* fields, const RecordBuffer* record,
                                    int field);

// Stores the value, converted to the type of the definition. With `fields`, the table's current
// record counts as modified.
void SetFieldValue(const FieldArray* fields, RecordBuffer& record, int field, FieldValue value);

// The subrecords of a subtable field; none when the record has no such field.
const SubrecordList& GetSubtableHandle(const RecordBuffer* record, int field);
// Nothing here calls this: code here reaches a field's deleted subrecords through its slot.
const SubrecordList& GetDeletedSubrecords(const RecordBuffer* record, int field);
// Both do nothing unless the definition has the field as a subtable.
// Nothing here calls this: subrecords are added one by one (AddSubrecord), never as a list.
void SetSubtableHandle(const FieldArray& fields, RecordBuffer& record, int field,
                       SubrecordList subrecords);
// Nothing here calls this: code here reaches a field's deleted subrecords through its slot.
void SetDeletedSubrecords(const FieldArray& fields, RecordBuffer& record, int field,
                          SubrecordList subrecords);
// The subselection of a subtable field (see FieldSlot); null for the whole chain. Setting it
// marks nothing as changed.
const Subselection* GetSubselection(const RecordBuffer* record, int field);
void SetSubselection(const FieldArray& fields, RecordBuffer& record, int field,
                     std::optional<Subselection> subselection);
// Appends an empty subrecord; null unless the field is a subtable.
RecordBuffer* AddSubrecord(const FieldArray& fields, RecordBuffer& record, int field);
// Takes the subrecord at a position (from 0) out; its keys leave the indexes at the next save.
void RemoveSubrecord(const FieldArray& fields, RecordBuffer& record, int field, size_t position);

// Grows the record to at least `count` fields, the new ones empty.
void ResizeRecordBuffer(const FieldArray& fields, RecordBuffer& record, int count);
// Gives a slot another type, and that type's empty value.
void ConvertFieldSlot(FieldSlot& slot, FieldType type);

void MarkAllFieldsChanged(RecordBuffer& record);
bool RecordHasChangedFields(const RecordBuffer& record);
void ClearModifiedFieldBits(RecordBuffer& record);

struct RecordCopyOptions {
  bool variableValues = true;
  bool subrecords = true;
};
// The copy has the marks and the saved copy of its original, so it can be saved in its place.
RecordPtr CopyRecordFields(const RecordBuffer& source, RecordCopyOptions options = {});

}  // namespace zq

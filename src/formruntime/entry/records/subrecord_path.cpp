#include "formruntime/entry/records/subrecord_path.h"

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/records/current_records.h"
#include "language/interpreter.h"

namespace zq {
namespace {

FieldStateDescriptor::Entry* SubtableEntry(const FieldArray* fields, int field) {
  FieldStateDescriptor* state = fields ? GetSubrecordList(fields) : nullptr;
  return state && state->entries.Has(field) ? &state->entries[field] : nullptr;
}

RecordBuffer* RecordOfFields(const FieldArray* fields, int table, std::span<const int16_t> path) {
  table = std::abs(table);
  return fields == TableFields(table) ? CurrentRecordOf(table) : RecordOnPath(table, path);
}

}  // namespace

bool PushRelation(int field) {
  SubrecordPath& path = EntryProcess().subrecordPath;
  if (path.size() >= kMaxSubrecordPathDepth) return false;
  path.push_back(int16_t(field));
  return true;
}

void PopRelation() {
  SubrecordPath& path = EntryProcess().subrecordPath;
  if (!path.empty()) path.pop_back();
}

RecordBuffer* RecordOnPath(int table, std::span<const int16_t> path) {
  const FieldArray* fields = TableFields(table);
  RecordBuffer* record = CurrentRecordOf(table);
  for (const int field : path) {
    if (!record || !fields) return nullptr;
    record = CurrentSubrecord(fields, field);
    fields = fields->Subtable(field);
  }
  return record;
}

RecordBuffer* FollowRelationPath(const FieldArray* fields, int table) {
  return RecordOfFields(fields, table, EntryProcess().subrecordPath);
}

void FollowCurrentRelationPath() {
  LineContext* line = gLineContext;
  if (!line || !line->fieldArray) return;
  line->record = RecordOfFields(line->fieldArray, line->table, line->relationPath);
}

RecordBuffer* CurrentSubrecord(const FieldArray* fields, int field) {
  const auto* entry = SubtableEntry(fields, field);
  return entry ? entry->currentSubrecord : nullptr;
}

void SetCurrentSubrecord(const FieldArray* fields, int field, RecordBuffer* subrecord) {
  if (auto* entry = SubtableEntry(fields, field)) entry->currentSubrecord = subrecord;
}

}  // namespace zq

#include "selection/search/relations.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/subrecord_path.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/records/selection.h"
#include "selection/search/criteria.h"
#include "selection/search/search.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

// Following relations by value: the related record of a field (relate one), and for every table
// the records that point back to a field's value (relate many). Every look-up goes through the
// related field's index.

namespace zq {
namespace {

inline constexpr Error kErrNoRelation{16};
inline constexpr Error kErrCannotLookUp{26};
inline constexpr Error kErrNotOfRelatedTable{36};

enum class ValueSource : uint16_t { kCurrent = 0, kAsLoaded = 1 };

// A field of a table (not a subfield) and its record.
struct RelationField {
  int table = 0;
  int field = 0;
  const FieldDescriptor* descriptor = nullptr;

  FieldValue Value(ValueSource source) const {
    const RecordBuffer* record = TableState(table).currentRecordBuffer.get();
    return source == ValueSource::kCurrent
               ? GetFieldValue(TableFields(table), record, field)
               : GetFieldValueOfSavedCopy(TableFields(table), record, field);
  }
  bool HasRecord() const { return TableState(table).recordLoaded; }
};

std::optional<RelationField> FieldArgument(RoutineCallFrame& frame, int i) {
  const FieldReference* reference = GetArgField(frame, i);
  if (!reference || reference->field == 0 || !reference->subfields.empty()) return std::nullopt;
  const int table = reference->table ? reference->table : LineTable();
  if (!IsTableNumber(table) || !TableFields(table)->Has(reference->field)) return std::nullopt;
  return RelationField{table, reference->field, &(*TableFields(table))[reference->field]};
}

bool IsTableForm(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  return frame.Count() == 0 || (reference && reference->field == 0);
}

bool HasRelation(const FieldDescriptor& descriptor) {
  return descriptor.relatedTable != 0 && descriptor.relatedField != 0 &&
         IsTableNumber(descriptor.relatedTable) &&
         TableFields(descriptor.relatedTable)->Has(descriptor.relatedField);
}

bool RelatesIntoSubtable(const FieldDescriptor& descriptor) {
  return HasRelation(descriptor) && descriptor.relationPathLength > 0;
}

// The plain relation of the field; nothing after raising error 16, nor for a relation into a
// subtable of the related table.
std::optional<RelationField> RelatedFieldOf(const RelationField& field, RoutineCallFrame& frame) {
  const FieldDescriptor& descriptor = *field.descriptor;
  if (!HasRelation(descriptor)) {
    RaiseLanguageError(kErrNoRelation, frame);
    return std::nullopt;
  }
  if (descriptor.relationPathLength > 0) return std::nullopt;
  return RelationField{descriptor.relatedTable, descriptor.relatedField,
                       &(*TableFields(descriptor.relatedTable))[descriptor.relatedField]};
}

// A relation into a subtable names a subtable field of the related table as its related field,
// and the fields below it as its path, the last of them the subfield that holds the key. From the
// related table's current record, the current subrecord of each level leads to the subtable whose
// first subrecord holding the value becomes its current one; none when no subrecord holds it.
void RelateIntoSubtable(const RelationField& field, const FieldValue& value) {
  const FieldDescriptor& descriptor = *field.descriptor;
  const size_t levels = size_t(descriptor.relationPathLength);
  if (levels > descriptor.relationPath.size()) return;
  std::vector<int16_t> chain{descriptor.relatedField};
  chain.insert(chain.end(), descriptor.relationPath.begin(),
               descriptor.relationPath.begin() + levels);

  const FieldArray* fields = TableFields(descriptor.relatedTable);
  const RecordBuffer* record = CurrentRecordOf(descriptor.relatedTable);
  for (size_t level = 0; level + 1 < levels && record; ++level) {
    record = CurrentSubrecord(fields, chain[level]);
    fields = fields->Subtable(chain[level]);
    if (!fields) return;
  }
  const int subtableField = chain[levels - 1];
  const int keyField = chain[levels];
  const FieldArray* subfields = record ? fields->Subtable(subtableField) : nullptr;
  if (!subfields || !subfields->Has(keyField) || (*subfields)[keyField].type != descriptor.type) {
    return;
  }
  const CriteriaLine equal{.comparator = Comparator::kEqual, .value = value};
  RecordBuffer* found = nullptr;
  for (const RecordPtr& subrecord : GetSubtableHandle(record, subtableField)) {
    if (CompareCriterionValue(equal, GetFieldValue(subfields, subrecord.get(), keyField)) == true) {
      found = subrecord.get();
      break;
    }
  }
  SetCurrentSubrecord(fields, subtableField, found);
}

// Routines 42 and 44.
void RelateOne(RoutineCallFrame& frame) {
  const auto source = ValueSource(frame.selector);
  if (IsTableForm(frame)) {
    const int table = TableOrDefault(frame, 1);
    if (table) IgnoreError(LoadAllRelatedRecords(table));
    return FollowCurrentRelationPath();
  }
  const std::optional<RelationField> field = FieldArgument(frame, 1);
  if (!field || field->descriptor->IsSubtable()) return;
  const std::optional<RelationField> related = RelatedFieldOf(*field, frame);
  if (!IsIndexableType(field->descriptor->type)) return;
  if (RelatesIntoSubtable(*field->descriptor)) {
    RelateIntoSubtable(*field, field->Value(source));
    return FollowCurrentRelationPath();
  }
  if (!related) return;
  std::optional<RelationField> copied;
  if (frame.Count() >= 2) {
    copied = FieldArgument(frame, 2);
    if (!copied || copied->table != related->table) {
      return RaiseLanguageError(kErrNotOfRelatedTable, frame);
    }
    if (!IsIndexableType(copied->descriptor->type)) {
      return RaiseLanguageError(kErrCannotLookUp, frame);
    }
  }
  const int32_t found =
      FindRecordByIndexedValue(field->Value(source), related->field, related->table);
  // The load reports its own failure; the value is copied only from a record that loaded.
  const Error loading = LoadRecordForTable(found, related->table, true);
  if (found >= 0 && copied && field->HasRecord() && loading == kNoErr) {
    TableDescriptor& owner = TableState(field->table);
    SetFieldValue(TableFields(field->table), *owner.currentRecordBuffer, field->field,
                  copied->Value(ValueSource::kCurrent));
    owner.recordModified = true;
  }
  FollowCurrentRelationPath();
}

// Routines 43 and 45.
void SaveRelatedRecord(RoutineCallFrame& frame) {
  const std::optional<RelationField> field = FieldArgument(frame, 1);
  if (!field || field->descriptor->IsSubtable()) return;
  const std::optional<RelationField> related = RelatedFieldOf(*field, frame);
  if (related && TableState(related->table).recordLoaded) {
    IgnoreError(SaveCurrentRecordIfLoaded(related->table));
  }
}

// Routine 65. The new record gets the value in its related field before it is saved, so that a
// second call finds it.
void FindOrMakeRelated(RoutineCallFrame& frame) {
  const std::optional<RelationField> field = FieldArgument(frame, 1);
  if (!field || field->descriptor->IsSubtable()) return;
  const std::optional<RelationField> related = RelatedFieldOf(*field, frame);
  if (!IsIndexableType(field->descriptor->type) || !field->HasRecord()) return;
  const FieldValue value = field->Value(ValueSource::kCurrent);
  if (RelatesIntoSubtable(*field->descriptor)) {
    RelateIntoSubtable(*field, value);
    return FollowCurrentRelationPath();
  }
  if (!related) return;
  if (const int32_t found = FindRecordByIndexedValue(value, related->field, related->table);
      found >= 0) {
    IgnoreError(LoadRecordForTable(found, related->table, true));
    return FollowCurrentRelationPath();
  }
  const int table = related->table;
  if (LoadCurrentRecord(kNewRecord, table)) return;
  TableDescriptor& state = TableState(table);
  SetFieldValue(TableFields(table), *state.currentRecordBuffer, related->field, value);
  IgnoreError(SaveNewRecord(table));
  if (state.currentRecordNumber >= 0) {
    SelectSingleRecord(table, state.currentRecordNumber);
  } else {
    ResetSelection(table, 0);
  }
  CurrentSelection(table).position = 0;
  FollowCurrentRelationPath();
}

// Every field elsewhere that relates to this one gets its table's selection: the records whose
// value is the field's.
void RelateManyOfField(const RelationField& field, ValueSource source) {
  const FieldType type = field.descriptor->type;
  if (field.descriptor->IsSubtable() || type == FieldType::kPicture || type == FieldType::kBlob ||
      !field.HasRecord()) {
    return;
  }
  const FieldValue value = field.Value(source);
  for (int table = 1; table <= TableCount(); ++table) {
    const FieldArray& fields = *TableFields(table);
    for (int number = 1; number <= fields.Count(); ++number) {
      const FieldDescriptor& other = fields[number];
      if (other.relatedTable != field.table || other.relatedField != field.field ||
          other.IsSubtable() || other.type != type || !other.IsIndexed() ||
          other.Has(kFieldIndexMissing)) {
        continue;
      }
      IgnoreError(ExecuteSearch(table, {{.field = int16_t(number), .value = value}}).GetError());
      LoadFirstSelectedRecord(table);
    }
  }
}

// Routines 262 and 263.
void RelateMany(RoutineCallFrame& frame) {
  const auto source = ValueSource(frame.selector);
  if (IsTableForm(frame)) {
    const int table = TableOrDefault(frame, 1);
    if (table == 0) return;
    for (int number = 1; number <= TableFields(table)->Count(); ++number) {
      RelateManyOfField({table, number, &(*TableFields(table))[number]}, source);
    }
  } else if (const std::optional<RelationField> field = FieldArgument(frame, 1)) {
    RelateManyOfField(*field, source);
  }
  FollowCurrentRelationPath();
}

}  // namespace

void InstallRelationRoutines() {
  InstallRoutine(42, RelateOne, uint16_t(ValueSource::kCurrent));
  InstallRoutine(44, RelateOne, uint16_t(ValueSource::kAsLoaded));
  InstallRoutine(43, SaveRelatedRecord);
  InstallRoutine(45, SaveRelatedRecord);
  InstallRoutine(65, FindOrMakeRelated);
  InstallRoutine(262, RelateMany, uint16_t(ValueSource::kCurrent));
  InstallRoutine(263, RelateMany, uint16_t(ValueSource::kAsLoaded));
}

}  // namespace zq

/*
 * Follows relation fields from table to table and turns what they lead to into current records or
 * selections. TargetOf decides whether a field is a usable relation; the table walk, the path
 * search and the loaders all depend on its answer. Values travel through the tables' current
 * records: a step reads the field in one table's current record, looks up the matching record and
 * makes it current, so the next step can start there. The operations on whole selections repeat
 * such lookups for the selected records and gather the results in one record set, which then
 * becomes a selection.
 */
#include "selection/search/relations.h"

#include <deque>

#include "foundation/resources/indexed_strings.h"
#include "selection/index/index.h"
#include "selection/progress_meter.h"
#include "selection/records/selection.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kRelatingManyTitle{25, 6};
constexpr StringItem kRelatingOneTitle{175, 2};

struct TableField {
  int table;
  int field;
};

// The field of the one table; nothing unless the relation is a sound one between two tables.
std::optional<TableField> TargetOf(Relation relation) {
  const FieldLocation source = LocateField(relation.table, relation.field, {});
  if (!source || !IsIndexableType(source.Descriptor().type)) return std::nullopt;
  const TableField target{source.Descriptor().relatedTable, source.Descriptor().relatedField};
  // The source's descriptor gives the target only as two numbers, so the target is located and
  // checked too before anyone uses them as indexes.
  const FieldLocation location = LocateField(target.table, target.field, {});
  if (!location || !IsIndexableType(location.Descriptor().type)) return std::nullopt;
  return target;
}

std::optional<FieldValue> CurrentValue(TableField place) {
  // With no current record there is no value, which callers treat as "nothing related" and not as
  // an error.
  const RecordBuffer* record = TableState(place.table).currentRecordBuffer.get();
  if (!record) return std::nullopt;
  return GetFieldValue(TableFields(place.table), record, place.field);
}

// Adds the records whose field holds the value; with a limit above 0, no more than that many.
Error FindRecordsWithValue(TableField place, const FieldValue& value, RecordSet& found,
                           int32_t limit = 0) {
  const FieldArray& fields = *TableFields(place.table);
  const FieldDescriptor& field = fields[place.field];
  const IndexKey key = ConvertFieldValue(value, field.type);
  // The lock lasts until the index search has returned. Without a usable index it is asked for
  // kNoIndex, and when it tests false the records are read one by one below.
  if (const ScopedIndexLock lock(HasUsableIndex(field) ? field.indexNumber : kNoIndex); lock) {
    return SearchIndexRange(IndexRangeBounds::Exactly(key), place.table, found, limit);
  }

  const RecordSet all = RecordSet::AllOf(place.table);
  for (int32_t record = all.Next(0); record >= 0; record = all.Next(record + 1)) {
    CheckTimeSlice();
    const LoadedRecord loaded = LoadRecord(record, place.table);
    if (loaded.error) return loaded.error;
    const FieldValue held = GetFieldValue(&fields, loaded.record.get(), place.field);
    if (!loaded.exists || CompareKeyWithValue(key, held, KeyComparison::kMatch) != 0) continue;
    found.Add(record);
    // A limit of 1 reaches 0 at the first match and ends the walk. A limit of 0 goes to -1 and
    // further down, so it never stops it.
    if (--limit == 0) break;
  }
  return kNoErr;
}

// For each table that can be reached, in the order of their distance, the relation that leads to
// it.
std::vector<Relation> SpanRelations(int from) {
  std::vector<Relation> steps;
  std::bitset<kMaxTables + 1> reached;
  reached[from] = true;
  for (std::deque waiting{from}; !waiting.empty(); waiting.pop_front()) {
    for (int field = 1; field <= TableFields(waiting.front())->Count(); ++field) {
      const Relation relation{waiting.front(), field};
      const std::optional<TableField> target = TargetOf(relation);
      // The first relation to reach a table is kept, which makes it a shortest one and ends the
      // walk on cycles. If table 1 relates to 2 and 3, and 2 also to 3, then 3 is reached from 1
      // and the relation from 2 is dropped.
      if (!target || reached[target->table]) continue;
      reached[target->table] = true;
      waiting.push_back(target->table);
      steps.push_back(relation);
    }
  }
  return steps;
}

// Makes each selected record of the table the current one in turn.
Error ForEachSelectedRecord(int table, StringItem title, const std::function<Error()>& visit) {
  ProgressMeter meter(GetIndexedString(title), SelectionCount(table));
  for (int32_t position = 0; position < SelectionCount(table); ++position) {
    if (!meter.Step()) return kErrUserCancelled;
    if (Error error = LoadCurrentRecord(GetSelectedRecord(position, table), table)) return error;
    if (Error error = TableState(table).noStoredRecord ? kNoErr : visit()) return error;
  }
  return kNoErr;
}

Error AddRelatedManyRecords(Relation relation, RecordSet& found) {
  // The caller must have checked that the relation has a target, since the result is dereferenced
  // untested.
  const std::optional<FieldValue> value = CurrentValue(*TargetOf(relation));
  return value ? FindRecordsWithValue({relation.table, relation.field}, *value, found) : kNoErr;
}

}  // namespace

std::optional<std::vector<Relation>> FindRelationPath(int from, int to) {
  if (!IsTableNumber(from)) return std::nullopt;
  const std::vector<Relation> steps = SpanRelations(from);
  std::vector<Relation> path;
  // One backward pass is enough, because the relation that reaches a table is listed before those
  // that leave it. With steps 1 to 2, 1 to 3 and 2 to 4, a search from 1 to 4 takes the last,
  // looks for 2, passes over 1 to 3 and takes 1 to 2. When both tables are the same the path is
  // empty, not absent.
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (TargetOf(*step)->table != to) continue;
    path.insert(path.begin(), *step);
    to = step->table;
  }
  return to == from ? std::optional(path) : std::nullopt;
}

Error LoadRelatedRecords(const std::vector<Relation>& path) {
  for (const Relation relation : path) {
    const std::optional<TableField> target = TargetOf(relation);
    if (!target) return kErrFieldNotRelated;
    RecordSet found;
    if (const std::optional<FieldValue> value = CurrentValue({relation.table, relation.field})) {
      if (Error error = FindRecordsWithValue(*target, *value, found, 1)) return error;
    }
    // This runs even when nothing was found, so that the target table does not keep an earlier,
    // unrelated record as its current one.
    if (Error error = LoadCurrentRecord(found.Next(0), target->table)) return error;
  }
  return kNoErr;
}

// The order matters: a table's record is loaded before the relations that leave that table are
// followed.
Error LoadAllRelatedRecords(int table) { return LoadRelatedRecords(SpanRelations(table)); }

Result<RecordSet> FindRelatedManyRecords(Relation relation) {
  if (!TargetOf(relation)) return kErrFieldNotRelated;
  RecordSet found;
  if (Error error = AddRelatedManyRecords(relation, found)) return error;
  return found;
}

Error RelateManyThroughIndex(Relation relation) {
  const std::optional<TableField> target = TargetOf(relation);
  if (!target) return kErrFieldNotRelated;
  // Several selected records may hold the same value; the set still takes each related record
  // once.
  RecordSet found = RecordSet::NoneOf(relation.table);
  const Error error = ForEachSelectedRecord(target->table, kRelatingManyTitle,
                                            [&] { return AddRelatedManyRecords(relation, found); });
  if (!error) SelectionFromRecordSet(found, relation.table);
  return error;
}

Error RelateOneSelection(int table, int relatedTable) {
  const std::optional<std::vector<Relation>> path = FindRelationPath(table, relatedTable);
  if (!path) return kErrFieldNotRelated;
  RecordSet found = RecordSet::NoneOf(relatedTable);
  const Error error = ForEachSelectedRecord(table, kRelatingOneTitle, [&] {
    const Error failure = LoadRelatedRecords(*path);
    if (!failure) found.Add(TableState(relatedTable).currentRecordNumber);
    return failure;
  });
  UnloadCurrentRecord(table);
  SelectionFromRecordSet(found, relatedTable);
  CurrentSelection(relatedTable).position = 0;
  return error;
}

}  // namespace zq

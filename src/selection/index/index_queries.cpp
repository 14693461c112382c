/*
 * Answers sorting, selecting and aggregate requests by walking the entries of an index in key
 * order and testing their record numbers against a set. Each walk covers the whole index unless
 * its callback returns false to end it early. Sorting and selecting lock the field's index
 * themselves, while the aggregate walks the index that is already current, so its caller must have
 * locked one.
 */
#include "selection/index/index_queries.h"

#include "foundation/resources/indexed_strings.h"
#include "selection/progress_meter.h"
#include "selection/records/selection.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr StringItem kSortingByIndexTitle{58, 1};

int UsableIndexOf(int table, int field) {
  const FieldLocation location = LocateField(table, field, {});
  const bool usable = location && HasUsableIndex(location.Descriptor());
  return usable ? location.Descriptor().indexNumber : kNoIndex;
}

double NumberOf(const IndexKey& key) {
  if (key.type == FieldType::kInt64) return 0;
  return key.type == FieldType::kReal ? key.real : static_cast<double>(key.number);
}

}  // namespace

Error SortSelectionByIndex(int table, int field, WalkDirection direction) {
  ++CurrentSelection(table).changeCounter;
  const ScopedIndexLock lock(UsableIndexOf(table, field));
  if (!lock) return kErrBadParameter;
  Result<RecordSet> waiting = SelectionAsRecordSet(table);
  if (!waiting) return waiting.GetError();

  ProgressMeter meter(GetIndexedString(kSortingByIndexTitle), {GetIndexedString(kCountedRecords)},
                      TableRecordCount(table));
  const size_t count = waiting->Count();
  std::vector<int32_t> sorted;
  sorted.reserve(count);
  Error error = WalkIndexRange({}, direction, [&](const IndexEntry& entry) {
    // Removing a record once it is taken keeps a second key of the same record from adding it
    // again. The walk ends as soon as all selected records are found.
    if (waiting->Contains(entry.record)) sorted.push_back(entry.record);
    waiting->Remove(entry.record);
    return meter.Step() && sorted.size() < count;
  });
  if (meter.Stopped()) KeepFirstError(error, kErrUserCancelled);
  if (error) gCurrentProcess->okValue = 0;
  // Records still waiting after a full walk have no key in the index and drop out here.
  ReplaceSelection(table, error ? RecordList() : RecordList(std::move(sorted)));
  return error;
}

Error SelectRecordsByIndexWalk(int table, int field, int32_t count, WalkDirection direction) {
  const ScopedIndexLock lock(UsableIndexOf(table, field));
  if (!lock) return kErrBadParameter;
  RecordSet found = RecordSet::NoneOf(table);
  const Error error = WalkIndexRange({}, direction, [&](const IndexEntry& entry) {
    // Each accepted key uses up the count, even for a record already found: with a count of 3 and
    // keys of records 7, 7 and 2, two records are selected. A count of 0 or less selects none.
    if (count > 0 && IsRecordNumberOf(entry.record, table)) {
      found.Add(entry.record);
      --count;
    }
    return count > 0;
  });
  if (!error) SelectionFromRecordSet(found, table);
  return error;
}

Result<double> ComputeAggregateByIndex(Aggregate operation, int table,
                                       std::optional<UnsavedValue> unsaved) {
  Result<RecordSet> selected = SelectionAsRecordSet(table);
  if (!selected) return selected.GetError();
  const bool sums = operation == Aggregate::kSum || operation == Aggregate::kAverage;
  const bool largest = operation == Aggregate::kMaximum;

  std::optional<double> result;
  const auto take = [&](double value) {
    if (!result) return value;
    return sums ? *result + value : largest ? std::max(*result, value) : std::min(*result, value);
  };
  // The record's key in the index is left out, and its new value starts the result instead.
  if (unsaved) {
    selected->Remove(unsaved->record);
    result = unsaved->value;
  }
  const auto direction = largest ? WalkDirection::kDescending : WalkDirection::kAscending;
  const Error error = WalkIndexRange({}, direction, [&](const IndexEntry& entry) {
    if (!selected->Contains(entry.record)) return true;
    result = take(NumberOf(entry.key));
    // For a maximum or minimum, the first selected entry in the chosen direction is decisive, so
    // the walk ends there.
    return sums;
  });
  if (error) return error;
  // An average divides by the selected records, not by the keys found: keys 2 and 4 with three
  // records selected give 2. The lower limit of 1 prevents division by zero for an empty
  // selection.
  const int32_t divisor = operation == Aggregate::kAverage ? SelectionCount(table) : 1;
  return result.value_or(0) / std::max(divisor, 1);
}

}  // namespace zq

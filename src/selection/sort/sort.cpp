/*
 * Orders a table's selection by the criteria kept for it in the selection state and, for a
 * physical sort, then has the records renumbered in that order. SortSelection is the way in:
 * RunSort settles the criteria and the right to read, OrderSelection picks the index or the sort
 * in memory, and ReorderRecordAddresses comes last. Criteria are marked used after a sort, not
 * cleared; the next sort or added criterion drops them.
 */
#include "selection/sort/sort.h"

#include "selection/index/index_queries.h"
#include "selection/selection_state.h"
#include "selection/sort/reorder.h"
#include "selection/sort/sort_in_memory.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

void DropUsedCriteria(int table) {
  if (SelectionState().sortOrders[table].used) ClearSortCriteria(table);
}

void SelectAllRecordsForSort(int table) {
  ReplaceSelection(table, RecordList(RecordSet::AllOf(table).stored));
  CurrentSelection(table).position = 0;
}

// Walking a whole index pays only for a large enough share of the table.
bool IsBestSortedByIndex(int table, std::span<const SortCriterion> criteria) {
  // The list must not be empty; OrderSelection returns before this when it is.
  const SortCriterion& criterion = criteria.front();
  if (criteria.size() > 1 || criterion.formula) return false;
  if (criterion.table != 0 && criterion.table != table) return false;
  const FieldLocation field = LocateField(table, criterion.field, {});
  // With 310 of 1000 records selected this gives 31, so a threshold of 30 picks the index, while
  // 300 records give 30 and do not. The 64-bit product cannot overflow, and an empty table divides
  // by 1.
  const int64_t percentage =
      int64_t{SelectionCount(table)} * 100 / std::max(TableRecordCount(table), 1);
  return field && HasUsableIndex(field.Descriptor()) &&
         gTableFormEntries[table].indexSortThreshold < percentage;
}

Error OrderSelection(int table, std::span<const SortCriterion> criteria, bool physical) {
  const int32_t count = SelectionCount(table);
  if (count < 2 || criteria.empty()) return kNoErr;
  if (!IsBestSortedByIndex(table, criteria)) return SortInMemory(table, criteria);

  const auto direction =
      criteria[0].ascending ? WalkDirection::kAscending : WalkDirection::kDescending;
  const Error error = SortSelectionByIndex(table, criteria[0].field, direction);
  // An ordinary sort accepts a selection that the index walk left with a different count; only a
  // physical one goes on to sort again.
  if (error || !physical || SelectionCount(table) == count) return error;
  // The index lacks records, and renumbering needs them all.
  SelectAllRecordsForSort(table);
  return SortInMemory(table, criteria);
}

Error RunSort(int table, SortOptions options) {
  const bool asked = SortCriteria(table).empty() || options.askCriteria;
  // With no editor installed this counts as a cancel, and the null pointer is not called.
  if (asked && !(gEditSortOrder && gEditSortOrder(table))) {
    return kErrUserCancelled;
  }
  if (!UserInGroup(gTableAccess.tables[table].readGroup)) {
    ReportRecordError(ErrorClassIndex::kReadRecord, kErrAccessRefused, table, kNoRecord);
    return kErrAccessRefused;
  }
  const std::vector<SortCriterion> criteria = SortCriteria(table);  // a formula may change them
  // The editor can be confirmed with an empty list. This is checked before the selection is
  // replaced, so the selection stays as it was.
  if (options.physical && criteria.empty()) return kErrNoSortOrder;
  // From here on the former selection is gone, even if the sort then fails or is stopped.
  if (options.physical) SelectAllRecordsForSort(table);
  if (Error error = OrderSelection(table, criteria, options.physical)) return error;
  if (!options.physical) return kNoErr;
  // The last moment at which a stop leaves the table as it was.
  return OperationStopRequested() ? kErrUserCancelled : ReorderRecordAddresses(table);
}

}  // namespace

std::vector<SortCriterion>& SortCriteria(int table) {
  return SelectionState().sortOrders[table].criteria;
}

void AddSortCriterion(int table, SortCriterion criterion) {
  DropUsedCriteria(table);
  const FieldLocation field =
      LocateField(criterion.table ? criterion.table : table, criterion.field, {});
  const bool sortable = criterion.formula || (field && IsSortableType(field.Descriptor().type));
  // A criterion beyond the thirtieth is dropped without an error, like a field that cannot be
  // sorted on.
  if (sortable && SortCriteria(table).size() < kMaxSortCriteria) {
    SortCriteria(table).push_back(std::move(criterion));
  }
}

// Replaces the whole entry, so the used mark goes along with the criteria.
void ClearSortCriteria(int table) { SelectionState().sortOrders[table] = {}; }

Error SortSelection(int table, SortOptions options) {
  if (!IsTableNumber(table)) return kErrBadParameter;
  DropUsedCriteria(table);
  const Error error = RunSort(table, options);
  // Set after a failure or a cancel too, so a retry starts without these criteria and has to ask
  // for new ones.
  SelectionState().sortOrders[table].used = true;
  gCurrentProcess->okValue = error == kNoErr;
  // Within an operation the flag is left standing for the code around this sort.
  if (!InOperation()) gOperationInterrupted = false;
  return error;
}

}  // namespace zq

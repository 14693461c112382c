#include "routines/table_argument.h"

#include <cstdlib>

#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "storage/format/addresses.h"
#include "storage/records/record_helpers.h"
#include "storage/structure/structure.h"

namespace zq {

TableRoutineState& TableRoutines() { return gCurrentProcess->State<TableRoutineState>(); }

int LineTable() {
  if (!gLineContext) return 0;
  const int table = std::abs(gLineContext->table);
  return IsTableNumber(table) ? table : 0;
}

int TableOfArgument(RoutineCallFrame& frame, int i) {
  const FieldReference* reference = GetArgField(frame, i);
  if (!reference) return 0;
  const int table = reference->table != 0 ? reference->table : LineTable();
  return IsTableNumber(table) ? table : 0;
}

CommandTable CommandTableOf(RoutineCallFrame& frame) {
  CommandTable found;
  if (IsStarArgument(frame, 1)) {
    found.star = true;
    found.third = frame.Count() >= 2;
  } else if (const int table = TableOfArgument(frame, 1)) {
    found.table = table;
    found.star = frame.Count() >= 2;
    found.third = frame.Count() >= 3;
  }
  if (found.table == 0) found.table = TableRoutines().defaultTable;
  if (!IsTableNumber(found.table)) found.table = found.star ? 1 : 0;
  return found;
}

int DefaultTableOrRaise(RoutineCallFrame& frame, Error missing) {
  const int table = TableRoutines().defaultTable;
  if (IsTableNumber(table)) return table;
  RaiseLanguageError(missing, frame);
  return 0;
}

int TableOrDefault(RoutineCallFrame& frame, int i, Error missing) {
  if (const int table = TableOfArgument(frame, i)) return table;
  return DefaultTableOrRaise(frame, missing);
}

void PublishLockedSet(int table, bool metLocked, int32_t currentRecord) {
  constexpr std::string_view kLockedSetName = "LockedSet";
  if (metLocked) {
    NamedSet& locked = FindOrCreateSet(kLockedSetName);
    locked.table = table;
    locked.currentRecord = currentRecord;
    locked.SetRecords(CurrentSelection(table).marks.value_or(RecordSet::NoneOf(table)));
  } else {
    DeleteSet(kLockedSetName);
  }
  DisposeTableBitsets(table);
}

void LoadFirstSelectedRecord(int table) {
  TableSelection& selection = CurrentSelection(table);
  selection.position = 0;
  // The load reports its own failure.
  IgnoreError(LoadRecordForTable(selection.Count() > 0 ? GetSelectedRecord(0, table) : kNoRecord,
                                 table, false));
}

}  // namespace zq

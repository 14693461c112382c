/*
 * Installs the language routines that act on one table's selection and current record. Most share
 * one entry, which finds the table in the call and dispatches on the selector stored at
 * installation; a few have bodies of their own. They work on shared state for each table: the
 * position in the selection, which may lie before or after its records, and the descriptor of the
 * loaded record. Moving changes the position first and loads second, so the loaded record follows
 * from the position. Commands that may change the current record end by following the relation
 * path again.
 */
#include <span>

#include "formruntime/entry/records/subrecord_path.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "shell/process/scheduler.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/open/open_database.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"

// Moving through a table's selection, making, saving and deleting records, and the tables'
// read-only mode. Twenty routines share one body, told apart by their selector.

namespace zq {
namespace {

// The values are the selectors that the routines are installed with, and the shared entry casts
// the selector straight back, so a value here must agree with its case in RunCommand.
enum class RecordCommand : uint16_t {
  kNewRecord = 0,
  kSave = 1,
  kReload = 2,
  kNext = 3,
  kFirst = 4,
  kSelectAll = 5,
  kDeleteRecord = 6,
  kDeleteSelection = 8,
  kPrevious = 10,
  kPush = 11,
  kPop = 12,
  kLast = 13,
  kReadOnlyOn = 14,
  kReadOnlyOff = 15,
  kUnload = 16,
  kKeepOnlyCurrent = 17,
  kDuplicate = 19,
};

struct CommandRoutine {
  int number;
  RecordCommand command;
};
constexpr CommandRoutine kCommandRoutines[] = {
    {68, RecordCommand::kNewRecord},    {53, RecordCommand::kSave},
    {52, RecordCommand::kReload},       {51, RecordCommand::kNext},
    {50, RecordCommand::kFirst},        {47, RecordCommand::kSelectAll},
    {58, RecordCommand::kDeleteRecord}, {66, RecordCommand::kDeleteSelection},
    {110, RecordCommand::kPrevious},    {176, RecordCommand::kPush},
    {177, RecordCommand::kPop},         {200, RecordCommand::kLast},
    {145, RecordCommand::kReadOnlyOn},  {146, RecordCommand::kReadOnlyOff},
    {212, RecordCommand::kUnload},      {189, RecordCommand::kKeepOnlyCurrent},
    {225, RecordCommand::kDuplicate},
};

inline constexpr Error kErrNoRecordToPush{42};
inline constexpr Error kErrNoSuchRecordNumber{-10503};

// A position outside the selection becomes kNoRecord instead of an index, so callers may step past
// either end and call this without checking.
void LoadAtPosition(int table) {
  const TableSelection& selection = CurrentSelection(table);
  const int32_t record = selection.position >= 0 && selection.position < selection.Count()
                             ? GetSelectedRecord(selection.position, table)
                             : kNoRecord;
  IgnoreError(LoadRecordForTable(record, table, false));
}

// With a star the mode is set on each table from 1 to the table count, and the target's own table
// number plays no part.
void SetReadOnlyMode(const CommandTable& target, bool on) {
  if (!target.star) {
    TableState(target.table).readOnlyMode = on;
    return;
  }
  for (int table = 1; table <= TableCount(); ++table) TableState(table).readOnlyMode = on;
}

// Deletes the selection's records. Those that another process holds stay, and are left in the
// set "LockedSet"; the selection ends empty.
void DeleteSelection(int table) {
  // Marks left from earlier work would otherwise be published among the locked records.
  ClearTableMarks(table);
  bool metLocked = false;
  for (int32_t position = 0; position < SelectionCount(table) && !gLanguageError; ++position) {
    CheckTimeSlice();
    const int32_t record = GetSelectedRecord(position, table);
    // The read-only error is collected here rather than reported, so one locked record doesn't
    // stop the loop. Only a language error ends it early, and the steps after the loop still run
    // then.
    const Error error = DeleteCurrentRecord(table, record, {.reportReadOnly = false});
    if (error == kErrRecordReadOnly) {
      MarkRecordInTable(record, table);
      metLocked = true;
    }
  }
  PublishLockedSet(table, metLocked, 0);
  UnloadCurrentRecord(table);
  ResetSelection(table, 0);
  CurrentSelection(table).position = 0;
}

// A loaded record with a stored number is deleted by that number; with nothing loaded, the
// deletion goes by the selection's position. A loaded record with a negative number meets neither
// case and is only unloaded.
void DeleteOneRecord(int table) {
  const TableDescriptor& state = TableState(table);
  const TableSelection& selection = CurrentSelection(table);
  if (state.recordLoaded && state.currentRecordNumber >= 0) {
    IgnoreError(DeleteCurrentRecord(table, state.currentRecordNumber));
  } else if (!state.recordLoaded && selection.position >= 0 &&
             selection.position < selection.Count()) {
    IgnoreError(DeleteCurrentRecord(table));
  }
  UnloadCurrentRecord(table);
}

// Turns the loaded record into a new one in place. Nothing is stored here: the copy has no number
// or address, and each field is marked as changed because none of its values has been saved under
// the new record.
void Duplicate(int table) {
  TableDescriptor& state = TableState(table);
  if (!state.recordLoaded || !state.currentRecordBuffer) return;
  state.currentRecordNumber = kNewRecord;
  state.recordAddress = kNoAddress;
  state.readOnly = false;
  MarkAllFieldsChanged(*state.currentRecordBuffer);
  state.recordModified = true;
}

void RunCommand(RoutineCallFrame& frame, RecordCommand command, const CommandTable& target) {
  const int table = target.table;
  TableSelection& selection = CurrentSelection(table);
  TableDescriptor& state = TableState(table);
  switch (command) {
    case RecordCommand::kNewRecord: IgnoreError(LoadCurrentRecord(kNewRecord, table)); break;
    case RecordCommand::kSave:
      if (state.recordLoaded) IgnoreError(SaveCurrentRecordIfLoaded(table));
      break;
    case RecordCommand::kReload:
      if (selection.position >= 0 && selection.position < selection.Count()) LoadAtPosition(table);
      break;
    case RecordCommand::kNext:
      // The step below adds one, so starting from -1 lands on the first record, position 0.
      if (selection.position == kBeforeSelection) selection.position = -1;
      // With three records, position 2 moves to 3, just past the end, and further calls stay at 3.
      // Going back from there gives 2, the last record.
      if (selection.position < selection.Count()) ++selection.position;
      LoadAtPosition(table);
      break;
    case RecordCommand::kPrevious:
      // Stepping back from the first record goes to the marker kBeforeSelection, not to -1, and
      // further steps back stay there.
      if (selection.position == 0) {
        selection.position = kBeforeSelection;
      } else if (selection.position != kBeforeSelection) {
        --selection.position;
      }
      LoadAtPosition(table);
      break;
    case RecordCommand::kFirst: LoadFirstSelectedRecord(table); break;
    case RecordCommand::kLast:
      // An empty selection gives 0 rather than -1; LoadAtPosition then finds 0 outside a count of
      // 0 and asks for no record.
      selection.position = std::max(selection.Count() - 1, 0);
      LoadAtPosition(table);
      break;
    case RecordCommand::kSelectAll: SelectAllRecords(table); break;
    case RecordCommand::kDeleteRecord: DeleteOneRecord(table); break;
    case RecordCommand::kDeleteSelection: DeleteSelection(table); break;
    case RecordCommand::kPush:
      if (!PushCurrentRecord(table)) RaiseLanguageError(kErrNoRecordToPush, frame);
      break;
    case RecordCommand::kPop: PopCurrentRecord(table); break;
    case RecordCommand::kReadOnlyOn: SetReadOnlyMode(target, true); break;
    case RecordCommand::kReadOnlyOff: SetReadOnlyMode(target, false); break;
    case RecordCommand::kUnload: UnloadCurrentRecord(table); break;
    case RecordCommand::kKeepOnlyCurrent:
      // A negative number means that no stored record is current, so there is nothing to keep and
      // the selection ends empty.
      if (state.currentRecordNumber < 0) {
        ResetSelection(table, 0);
      } else {
        SelectSingleRecord(table, state.currentRecordNumber);
      }
      selection.position = 0;
      break;
    case RecordCommand::kDuplicate: Duplicate(table); break;
  }
}

// Field references of the calling line see the records that the command loaded.
void FollowLineRecords(RoutineCallFrame& frame) {
  if (frame.savedContext) gLineContext = frame.savedContext;
  FollowCurrentRelationPath();
}

void ApplySelectionCommandRoutine(RoutineCallFrame& frame) {
  const CommandTable target = CommandTableOf(frame);
  if (target.table == 0) return RaiseLanguageError(kErrNoTable, frame);
  RunCommand(frame, RecordCommand(frame.selector), target);
  FollowLineRecords(frame);
}

void MakeTableDefault(RoutineCallFrame& frame) {
  if (const int table = TableOfArgument(frame, 1)) TableRoutines().defaultTable = int16_t(table);
}

void IsReadOnlyModeOn(RoutineCallFrame& frame) {
  const int table = TableOrDefault(frame, 1);
  SetResultBoolean(frame, table != 0 && TableState(table).readOnlyMode);
}

// The numbers that a record of the table may have: the stored ones, and inside a transaction
// those that it has handed out.
bool IsValidRecordNumber(int table, int32_t number) {
  // With 100 stored records, 0 to 99 pass. In a transaction that has made two records,
  // kFirstTransactionRecord and the number after it pass as well.
  if (number < 0) return false;
  if (DataFileInUse().file && DataFileInUse().file->tables.Has(table) &&
      number < DataFileInUse().file->tables[table].recordCount) {
    return true;
  }
  return InTransaction() && number >= kFirstTransactionRecord &&
         number - kFirstTransactionRecord < TableState(table).newRecordCount;
}

void GoToRecordNumber(RoutineCallFrame& frame) {
  const bool hasTable = TableOfArgument(frame, 1) != 0;
  const int table = TableOrDefault(frame, 1);
  if (table == 0) return;
  // The number is the second argument when a table is given, else the first.
  const int32_t number = GetArgLong(frame, hasTable ? 2 : 1);
  IgnoreError(LoadRecordForTable(kNoRecord, table, false));
  if (!IsValidRecordNumber(table, number)) {
    // A bad number is reported and leaves the selection's records as they are, though the position
    // still goes to 0 below. A valid number whose record can't be loaded empties the selection
    // instead.
    ReportRecordError(ErrorClassIndex::kReadRecord, kErrNoSuchRecordNumber, table, number);
  } else if (LoadCurrentRecord(number, table) || TableState(table).noStoredRecord) {
    ResetSelection(table, 0);
    UnloadCurrentRecord(table);
  } else {
    SelectSingleRecord(table, number);
  }
  CurrentSelection(table).position = 0;
  FollowLineRecords(frame);
}

// The argument counts from 1, so 3 means position 2. A number outside the selection leaves the
// position alone, and the record there, if there is one, is loaded again.
void GoToSelectedRecord(RoutineCallFrame& frame) {
  const bool hasTable = TableOfArgument(frame, 1) != 0;
  const int table = TableOrDefault(frame, 1);
  if (table == 0) return;
  const int32_t n = GetArgLong(frame, hasTable ? 2 : 1);
  UnloadCurrentRecord(table);
  TableSelection& selection = CurrentSelection(table);
  if (n >= 1 && n <= selection.Count()) selection.position = n - 1;
  if (selection.position >= 0 && selection.position < selection.Count()) LoadAtPosition(table);
  FollowLineRecords(frame);
}

}  // namespace

void InstallRecordCommandRoutines() {
  for (const CommandRoutine& routine : kCommandRoutines) {
    InstallRoutine(routine.number, ApplySelectionCommandRoutine, uint16_t(routine.command));
  }
  InstallRoutine(46, MakeTableDefault);
  InstallRoutine(362, IsReadOnlyModeOn);
  InstallRoutine(242, GoToRecordNumber);
  InstallRoutine(245, GoToSelectedRecord);
}

}  // namespace zq

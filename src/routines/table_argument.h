#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "language/dispatch/routine_call.h"
#include "platform/system/error.h"
#include "selection/search/criteria.h"

// What the routines on records, selections, sets, queries, sorts and relations share: the table
// that a call works on, and the record that becomes current after a selection changes.

namespace zq {

inline constexpr Error kErrNoTableGiven{1};  // of the selection and transaction routines
inline constexpr Error kErrNoTable{5};

// The selection position before the first record, from which the next record is the first.
inline constexpr int32_t kBeforeSelection = 17'000'000;

// The running process's choices that the language makes about its tables.
struct TableRoutineState {
  int16_t defaultTable = 0;  // 0: none
  int32_t queryOption = 0;   // read by the searches
  // The searches through the search editor and by formula leave the current record as it was,
  // rather than making the first record found current.
  bool keepRecordAcrossQueries = false;
  // The lines that a series of search conditions has added so far, by table.
  std::map<int, std::vector<CriteriaLine>> criteria;
};
TableRoutineState& TableRoutines();

// The table that argument i names: a table reference, or a field reference's own table (the
// calling line's table where it says 0). 0 when the argument names none.
int TableOfArgument(RoutineCallFrame& frame, int i);
// The table of argument i when it names one, else the default table; `missing` is raised, and 0
// given, when there is neither.
int TableOrDefault(RoutineCallFrame& frame, int i, Error missing = kErrNoTable);
// The table of a record or selection command: the table argument, else the default table, else
// table 1 when `star` is set, else 0. `star`: '*' first, or an argument after the table; `third`:
// an argument after '*', or two after the table.
struct CommandTable {
  int table = 0;
  bool star = false;
  bool third = false;
};
CommandTable CommandTableOf(RoutineCallFrame& frame);
// The table of the calling line, or 0.
int LineTable();
// The default table, or 0 after raising `missing`.
int DefaultTableOrRaise(RoutineCallFrame& frame, Error missing = kErrNoTable);

// After a routine that passed over records held by other processes, which it marked in the
// table's marks: the set "LockedSet" lists them, or is gone when there were none. The marks are
// released.
void PublishLockedSet(int table, bool metLocked, int32_t currentRecord);

// Position 0 of the selection becomes current, or no record when the selection is empty.
void LoadFirstSelectedRecord(int table);

}  // namespace zq

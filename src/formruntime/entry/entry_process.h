#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "formruntime/entry/records/subrecord_path.h"
#include "language/values/references.h"
#include "storage/format/field_type.h"

namespace zq {

struct EntryState;
struct FormObjectRecord;
struct Window;

// A window that the language has opened for the process.
struct ProgramWindowLevel {
  Window* window = nullptr;
  EntryState* entry = nullptr;  // the innermost that runs in it
  Str31 closeBoxMethod;
};

// What a method has refused during the event under way.
struct RejectionMarks {
  int table = 0;
  int field = 0;
  Str31 variable;
};

// What the form runtime keeps for each process.
struct EntryProcessState {
  EntryState* currentEntry = nullptr;        // whose event is being dispatched
  EntryState* processWindowEntry = nullptr;  // the innermost that runs in the process's own window
  std::vector<ProgramWindowLevel> programWindows;
  std::bitset<kMaxTables + 1> tablesInEntry;
  SubrecordPath subrecordPath;

  bool noWindows = false;      // its forms run unseen
  bool drawingRecord = false;  // the display methods of a record drawn outside an entry run
  bool showInfoBand = false;   // nothing here turns the band on: no routine or setting sets it

  // Between methods and the entry that runs them.
  std::optional<ValuePointer> methodObject;  // the variable or field of the running object method
  RejectionMarks rejected;
  int requestedAction = 0;
  bool validationRequested = false;

  // Between areas and the entry that calls them.
  bool inAreaCall = false;
  bool areaWantsRedraw = false;
};

EntryProcessState& EntryProcess();

// The position, from 1, of a window among the process's program windows; 0 when it is none of them.
int FindProcessEntryById(const Window* window);
// Closes the program windows from the last one down to number `first`, but none that runs an entry.
void CloseProgramWindowsFrom(int first);

// The entry that runs in a window of the running process; null when there is none.
EntryState* EntryOfProcessWindow(const Window* window);

}  // namespace zq

#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "forms/drawing/value_painters.h"
#include "platform/graphics/geometry.h"

namespace zq {

struct FieldArray;
struct RecordBuffer;
struct Window;

struct RecordEntryOptions {
  bool writeAllowed = true;
  bool onePass = false;  // the caller saves the record, and no button moves to another
  bool hasScrollBars = true;
  int formIndex = 0;  // in the table's form list; 0 for its default input form
};

// Lets the user enter the table's current record in its input form (kNewRecord: a new one), and
// move through the selection with the form's buttons. Each accepted record is saved, unless the
// entry makes one pass. False when they cancel.
bool RunRecordEntry(int table, const RecordEntryOptions& options);

// Lets the user fill in the table's input form as a query, in the process's window, on no record:
// nothing is saved, and the current record stays as it was. What they typed into each field
// (element 0 for field 1), or nothing when they cancel.
std::optional<std::vector<PreparedFieldText>> RunQueryEntry(int table);

// Enters the table's only selected record, and sets OK to whether it was accepted. A selection of
// any other size, or any selection with `alwaysList`, is listed in the table's output form; OK
// then tells whether the list was left other than by cancelling it.
struct SelectionEntryOptions {
  bool alwaysList = false;
  bool hasScrollBars = true;
};
void ModifyTableRecord(int table, bool writeAllowed, const SelectionEntryOptions& options);

// Shows the table's current record in the first of its forms whose name matches, in a modal window
// of the form's size that closes afterwards; the form saves nothing. False when the user cancels or
// the table has no such form.
bool DisplayRecordInNamedForm(int table, std::string_view formName);

struct SubrecordEntryOptions {
  int table = 0;  // whose current record holds the subtable
  std::span<const int16_t>
      path;  // the subtable field, and the subtables it lies in, outermost first
  FieldArray* fields = nullptr;       // of the subtable
  RecordBuffer* subrecord = nullptr;  // the subtable's current subrecord while it is entered
  int formIndex = 0;                  // in the subtable's form list, from 1
  std::string_view title;
};
// Lets the user enter one subrecord in a form of its subtable, in a window of its own that closes
// afterwards. Nothing is saved: the subrecord goes with its record. False when they cancel.
bool RunSubrecordEntry(const SubrecordEntryOptions& options);

enum class EntryWindowKind { kList = 1, kRecord = 2, kModalRecord = 3 };

// Where the window for a form of that size goes: those of later processes are staggered, a modal
// one is centred, and none is larger than the screen allows.
Rect EntryWindowBounds(EntryWindowKind kind, Point formSize, int processNumber, const Rect& screen);
// A program window of the process for the table's form: the last one again when it is free and
// about as wide, else a new one, which takes the place of a free one of another width. Null when
// there is no such form or no window can be made.
Window* SizeEntryWindow(int table, EntryWindowKind kind, bool hasScrollBars, int formIndex = 0);

}  // namespace zq

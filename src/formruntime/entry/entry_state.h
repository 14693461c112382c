#pragma once

// Every form that runs in a window, be it a record's input form, a subform level or a dialog, is
// driven by one EntryState through DispatchEntryEvent (entry_dispatch.h).
//
// The life of an entry, and the function that moves it on:
//   idle     -> loading   StartForm, once the form may be used and is loaded
//   loading  -> running   StartEntry, at its end
//   idle     -> refused   StartEntry, when the form may not be used or cannot be loaded; the entry
//                         then runs only to end at once
//   any      -> idle      StartEntry, before anything else, and CloseEntry
// While the window is redrawn its updates are held (`updateHold`), and entryRunning() reads false.
//
// Apart from its phase, how it ends, and the function that moves it on:
//   going on -> ended       EndBy an action that keeps what was entered: accept, a move to another
//                           record (a button, a key, a method, an unseen form)
//   going on -> cancelled   EndBy cancel or delete (a button, a key, a method, a dialog's close
//                           box); Abandon: a stop, a refused start
//   going on -> cancelling  MarkCancelling: a cancel is under way, and the current value is checked
//                           quietly
//   cancelling or cancelled -> going on or ended   DropCancel: a page change
//   any      -> going on    ResumeEntry: a new record, a caller that runs a dialog on, an end that
//                           the mandatory fields refuse, a save that failed
// The loops that run an entry stop once it has ended, carry out `endAction`, and close it (any ->
// idle); a listed selection carries out nothing.
//
// EnterPhase asserts what each phase holds: a loaded form from loading on, a page set up when
// running, a cancelled end and no page when refused. EnterEnding asserts what each ending holds:
// a refused start never goes on nor is accepted; a cancel is under way only in a running entry;
// an ended entry was not ended by a delete, and a list only by accepting it; a cancelled one
// carries no action but a cancel or a delete, so that nothing is saved.
//
// Beside these an entry carries
//   marks     that last one event: the dispatcher clears them before it hands on the next;
//   activity  what is under way, each set for the length of a call and put back at its end;
//   options   what is entered and how it shows, set by whoever runs the entry before its start,
//             and what the start of each record takes from the form, the process and the record.
//             None of them changes while a record is entered, but for its neighbours in the
//             selection, which follow when another record becomes the entered one
//             (TakeOverRecord), and a dialog's resize option, which SetDialogSizeId may hold off
//             for one resize.

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formruntime/entry/input/entry_format.h"
#include "formruntime/entry/records/subrecord_path.h"
#include "formruntime/entry/subform_area.h"
#include "forms/drawing/value_painters.h"
#include "forms/format/form_record.h"
#include "language/interpreter.h"
#include "platform/system/enum_set.h"
#include "platform/ui/events.h"
#include "platform/ui/text_edit.h"
#include "storage/format/addresses.h"

namespace zq {

struct DialogRecord;
struct EntryState;
struct ListObject;
struct WindowTakeover;

// What an event asks for. The dispatcher carries it out when the event's handler has returned.
struct EntryRequests {
  bool WantsFocusMove() const { return object || fieldNumber != 0 || !variable.name.empty(); }
  void ClearFocusMove() { object.reset(), fieldNumber = fieldTable = 0, variable = {}; }

  int page = 0;
  // The focus goes to a field, else to a variable, else to an object (null: to none at all).
  int fieldNumber = 0;
  int fieldTable = 0;  // 0: the entered table
  VariableRef variable;
  std::optional<FormObjectRecord*> object;
  struct Selection {
    int start;
    int end;
  };
  std::optional<Selection> selection;
  // A cell of a list to select, from 0: of the list that the object shows, or (null) the form's.
  struct ListCell {
    VariableObjectRecord* object = nullptr;
    int row = 0;
    int column = 0;
  };
  std::optional<ListCell> listCell;
};

// One drag of a value onto an object. A row is -1 when the whole object is meant.
struct DragRecord {
  bool pending = false;  // the target has yet to be told
  DataObjectRecord* targetObject = nullptr;
  int32_t dropRow = -1;
  // The source is only named: its form may be gone by the time the drop is handled.
  ValuePointer source;
  int32_t sourceRow = -1;
  int sourceProcess = 0;
  ObjectId sourceEntry = 0;
  Point outlinePosition;  // these two are global
  Point releasePoint;
};

struct FormSizeLimits {
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 32000;
  int maxHeight = 32000;
};

enum class EntryPhase : uint8_t {
  kIdle,
  kLoading,  // the form is loaded and is being started
  kRunning,
  kRefused,  // the start was refused
};

enum class EntryEnding : uint8_t {
  kGoingOn,
  kCancelling,  // not ended yet
  kEnded,       // by accept or a move to another record, as `endAction` says
  kCancelled,   // by cancel, delete, the close box, a stop or a refused start
};

// What lasts one event.
enum class EntryMark : uint8_t {
  kDoubleClick,        // the click is the second of a double click
  kRefreshAfterEvent,  // the objects show their values afresh when the event has been handled
  kSnapshotTaken,      // the record's stamps were taken during this event
};

// What is under way.
enum class EntryActivity : uint8_t {
  kUpdateHold,      // the window is redrawn
  kGettingFocus,    // the getting-focus event runs: the focus is not shown yet
  kInFormEvent,     // methods are running: requests wait until they have returned
  kInRowEvent,      // those of a subform row: the page and the focus must stay
  kEnteringLayout,  // a row's level is set up: events go to the form itself
};

// The record that is entered, and where it stands.
struct EntryRecordOptions {
  bool writeAllowed = true;
  bool givenRecord = false;  // a subrecord, found through `subrecordPath`; entry makes one pass
  bool browsingSelection = false;
  bool hasNextRecord = false;
  bool hasPreviousRecord = false;
  bool addMode = false;      // a row's level was opened to add a record
  bool recordIsNew = false;  // as the record said at the start
};

// What the form shows: one of these at a time.
enum class EntryShowMode : uint8_t {
  kRecord,       // the entered record
  kKeptTitle,    // as in a dialog: fields cannot be entered, records not changed
  kList,         // the records are rows of the table's output form
  kFieldValues,  // the fields hold `fieldValues` and belong to no record
};

// How the entry shows.
struct EntryShowOptions {
  bool keepTitle() const { return mode == EntryShowMode::kKeptTitle; }
  bool listMode() const { return mode == EntryShowMode::kList; }
  bool fieldValueMode() const { return mode == EntryShowMode::kFieldValues; }

  bool hasScrollBars = false;
  EntryShowMode mode = EntryShowMode::kRecord;
  bool textIsProtected = false;  // the text takes no clicks, and cannot be changed
};

// What the start takes from the form, the process and the transaction.
struct EntryStartFacts {
  bool hasResizeOption = false;
  bool widthResizable = true;  // never cleared: a fixed width or height has equal limits
  bool heightResizable = true;
  bool showInfoBand = false;
  bool startedUnderStop = false;
  bool tableWasInEntry = false;
  // Of a row's level: the process was in a transaction when the row was opened, so the row's end
  // neither validates nor cancels it.
  bool transactionFromOutside = false;
};

struct EntryState : Pinned {
  EntryState();
  ~EntryState();

  bool doubleClick() const { return marks.Has(EntryMark::kDoubleClick); }
  bool refreshAfterEvent() const { return marks.Has(EntryMark::kRefreshAfterEvent); }
  bool snapshotTaken() const { return marks.Has(EntryMark::kSnapshotTaken); }
  bool updateHold() const { return activity.Has(EntryActivity::kUpdateHold); }
  bool focusReady() const { return !activity.Has(EntryActivity::kGettingFocus); }
  bool inFormEvent() const { return activity.Has(EntryActivity::kInFormEvent); }
  bool inRowEvent() const { return activity.Has(EntryActivity::kInRowEvent); }
  bool enteringLayout() const { return activity.Has(EntryActivity::kEnteringLayout); }

  // The form was loaded and entry runs; false when the start was refused.
  bool entryStarted() const {
    return phase == EntryPhase::kLoading || phase == EntryPhase::kRunning;
  }
  // The start has finished, and the window may be updated.
  bool entryRunning() const {
    return (phase == EntryPhase::kRunning || phase == EntryPhase::kRefused) && !updateHold();
  }
  // The run loops stop on it.
  bool entryEnded() const {
    return ending == EntryEnding::kEnded || ending == EntryEnding::kCancelled;
  }
  bool entryCancelled() const {
    return ending == EntryEnding::kCancelling || ending == EntryEnding::kCancelled;
  }
  // Cancel and delete cancel the entry; every other action keeps what was entered.
  void EndBy(StandardAction action) {
    endAction = action;
    EnterEnding(IsCancellingAction(action) ? EntryEnding::kCancelled : EntryEnding::kEnded);
  }
  // Cancels the entry whatever was asked before, but for a delete that was confirmed.
  void Abandon() {
    if (!IsCancellingAction(endAction)) endAction = StandardAction::kNone;
    EnterEnding(EntryEnding::kCancelled);
  }
  void MarkCancelling() {
    if (entryEnded()) return Abandon();
    EnterEnding(EntryEnding::kCancelling);
  }
  // A page change withdraws a cancel, and with it the action that asked for it.
  void DropCancel() {
    if (!entryEnded()) return EnterEnding(EntryEnding::kGoingOn);
    if (IsCancellingAction(endAction)) endAction = StandardAction::kNone;
    EnterEnding(EntryEnding::kEnded);
  }
  void ResumeEntry() { EnterEnding(EntryEnding::kGoingOn); }
  static bool IsCancellingAction(StandardAction action) {
    return action == StandardAction::kCancel || action == StandardAction::kDeleteRecord;
  }
  // Moves the entry to the phase, or to the ending, whose invariants it asserts.
  void EnterPhase(EntryPhase next);
  void EnterEnding(EntryEnding next);

  bool IsDialog() const { return parentState != nullptr; }
  bool IsInSubformLevel() const { return enteredSubformArea != 0 || subformLevelRunning; }
  Rect ToWindow(const Rect& formRect) const { return formRect.Moved(-drawOffset); }
  // Where the form's objects show.
  const Rect& FormArea() const { return showOptions.listMode() ? listRect : contentRect; }
  // The object's own edit, or else the in-place edit of the list that has the focus.
  TextEdit* CurrentTextEdit() const;
  // Null for an object that is no subform with rows on this page.
  SubformArea* AreaOf(const FormObjectRecord* subform);
  SubformArea* CurrentArea() { return AreaOf(currentSubform); }

  const RegisteredId<EntryState> id{this};

  // What is entered. Whoever runs the entry sets these, and the options, before its start.
  Window* window = nullptr;
  DialogRecord* parentState = nullptr;  // a dialog points to itself
  int tableNumber = 0;
  FieldArray* tableFields = nullptr;
  RecordBuffer* recordHandle = nullptr;
  int32_t recordNumber = kNoRecord;
  int formIndex = 0;                 // in the table's form list; 0 asks for its default form
  EntryRecordOptions recordOptions;  // the record and its neighbours in the selection
  EntryShowOptions showOptions;      // how the entry shows
  EntryStartFacts startFacts;        // taken by the start of each record

  // The form and its page.
  std::unique_ptr<FormRecord> formRecord;
  int16_t formId = 0;
  MethodCode formMethodCode;
  MethodCode tableMethodCode;
  int currentPage = 0;  // 0 before the first page is set up
  bool pageIsSetUp = false;
  FormObjectList pageObjects;
  std::vector<SubformArea> subformAreas;
  std::vector<VariableObjectRecord*> areaObjects;     // the page's chart and plug-in areas
  std::vector<int> relatedTables;                     // others whose fields the page shows
  std::vector<std::unique_ptr<ListObject>> ownLists;  // made from the objects' choice lists
  std::vector<PreparedFieldText> fieldValues;         // element 0 is for field 1
  std::bitset<256> commandKeys;                       // the characters that end type-ahead

  // How the entry stands.
  EntryPhase phase = EntryPhase::kIdle;
  EnumSet<EntryMark> marks;
  EnumSet<EntryActivity> activity;
  EntryEnding ending = EntryEnding::kGoingOn;
  StandardAction endAction = StandardAction::kNone;
  bool recordModified = false;
  Str31 currentObjectName;  // of the variable whose object acted

  // The focus.
  FormObjectRecord* currentObject = nullptr;
  SubformRecord* currentSubform = nullptr;  // in one of whose rows the current object lies
  FormObjectRecord* lastEnteredObject = nullptr;
  FormObjectRecord* nextEntryObject = nullptr;
  OwnedTextEdit activeTextEdit;
  std::optional<EntryFormatTable> entryFormatTable;
  std::optional<std::string> entryStartText;  // what Undo brings back
  bool listEditActive = false;
  char keyCharacter = 0;  // during the keystroke event, whose methods may change it
  int32_t editForeColor = 0;
  int32_t editBackColor = 0;
  bool rowMarkerShown = false;
  Ticks rowMarkerTime = 0;
  const FormObjectRecord* tipObject = nullptr;  // whose tip was offered last

  // The window.
  Rect windowRect;
  Rect contentRect;      // the window less its scroll bars
  Rect listRect;         // in list mode, the zone of the list that the event at hand works in
  Point drawOffset;      // the scroll position
  int listFirstRow = 0;  // in list mode, the selected record whose row shows first
  int scrollH = 0;       // how far the port's origin is shifted
  bool scrollsHorizontally = false;
  Control* verticalScrollBar = nullptr;
  Control* horizontalScrollBar = nullptr;
  Point placedOffset;     // the scroll position at which the text edit was placed
  Point laidOutOffset;    // and the one that the areas were last told of
  Rect storedWindowRect;  // the size for which the objects are laid out
  FormSizeLimits formSizeLimits;
  int listBandTop = -1000;  // in list mode, the part of the form that makes a row
  int listBandBottom = 32000;
  std::unique_ptr<WindowTakeover> takeover;

  // The event under way.
  EntryRequests pending;
  DragRecord drop;
  bool invalidateWindow = false;  // a routine drew over the window, which is drawn again
  bool updatePending = false;     // an update came while the entry was not running
  const FormObjectRecord* lastClickObject = nullptr;
  Ticks lastClickTime = 0;
  Ticks lastPictureClickTime = 0;  // of a picture shown on its background

  // The record, as it was when methods were last started.
  SubrecordPath subrecordPath;
  int32_t recordStamp = 0;
  int32_t areaRecordStamp = 0;  // as the areas last heard of it
  Rect snapshotWindowRect;

  // The level in which a subform's row is opened as a form of its own.
  std::unique_ptr<EntryState> subformState;
  int enteredSubformArea = 0;  // from 1
  bool subformLevelRunning = false;
};

// The answer to a question of the entry's owner (entry_dispatch.h).
enum class EntryReply : uint8_t { kNone, kYes, kNo };
inline EntryReply ReplyOf(bool yes) { return yes ? EntryReply::kYes : EntryReply::kNo; }

// What the handler of an event works on. A question's handler answers in `reply`, and a level that
// hands the event on passes the answer back.
struct EntryContext {
  EntryState& state;
  EventRecord& event;
  EntryReply reply = EntryReply::kNone;
};

// The form itself, or one row of one of its subforms.
struct EntryLevel {
  FormObjectSpan objects;
  FieldArray* fields = nullptr;
  RecordBuffer* record = nullptr;
  int table = 0;  // to which the record, or the record of the subrecord, belongs
};
// The form for a null area, else the area's current row.
EntryLevel LevelOf(const EntryState& state, const SubformArea* area = nullptr);

// Where a field object of a level has its value. A field of another table is that of the table's
// current record. `descriptor` is null when there is no such field.
struct BoundField {
  FieldArray* fields = nullptr;
  RecordBuffer* record = nullptr;
  int table = 0;
  const FieldDescriptor* descriptor = nullptr;
};
BoundField LocateBoundField(const EntryLevel& level, const FieldObjectRecord& object);

inline VariableRef VariableRefOf(const VariableObjectRecord& object) {
  return {object.varName,
          object.interprocess ? VariableScope::kInterprocess : VariableScope::kProcess};
}

// Drops the text edit of the current object without storing its text; ends a list's edit.
void DiscardTextEntry(EntryState& state);

}  // namespace zq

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
// Apart from its phase, how it ends:
//   going on -> ended or cancelled  MarkEnded: a button, a key, the close box, a stop, a refused
//                                   start
//   going on -> cancelling          MarkCancelling: a cancel is under way, and the current value
//                                   is checked quietly
//   cancelling or cancelled -> going on or ended   DropCancel: a page change, a refused value
//   any      -> going on            ResumeEntry: a new record, a caller that runs a dialog on, an
//                                   end that the mandatory fields refuse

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

struct EntryState : Pinned {
  EntryState();
  ~EntryState();

  // The form was loaded and entry runs; false when the start was refused.
  bool entryStarted() const {
    return phase == EntryPhase::kLoading || phase == EntryPhase::kRunning;
  }
  // The start has finished, and the window may be updated.
  bool entryRunning() const {
    return (phase == EntryPhase::kRunning || phase == EntryPhase::kRefused) && !updateHold;
  }
  // The run loops stop on it.
  bool entryEnded() const {
    return ending == EntryEnding::kEnded || ending == EntryEnding::kCancelled;
  }
  bool entryCancelled() const {
    return ending == EntryEnding::kCancelling || ending == EntryEnding::kCancelled;
  }
  void MarkEnded(bool cancelled) {
    ending = cancelled ? EntryEnding::kCancelled : EntryEnding::kEnded;
  }
  void MarkCancelling() {
    ending = entryEnded() ? EntryEnding::kCancelled : EntryEnding::kCancelling;
  }
  void DropCancel() { ending = entryEnded() ? EntryEnding::kEnded : EntryEnding::kGoingOn; }
  void ResumeEntry() { ending = EntryEnding::kGoingOn; }

  bool IsDialog() const { return parentState != nullptr; }
  bool IsInSubformLevel() const { return enteredSubformArea != 0 || subformLevelRunning; }
  Rect ToWindow(const Rect& formRect) const { return formRect.Moved(-drawOffset); }
  // Where the form's objects show.
  const Rect& FormArea() const { return listMode ? listRect : contentRect; }
  // The object's own edit, or else the in-place edit of the list that has the focus.
  TextEdit* CurrentTextEdit() const;
  // Null for an object that is no subform with rows on this page.
  SubformArea* AreaOf(const FormObjectRecord* subform);
  SubformArea* CurrentArea() { return AreaOf(currentSubform); }

  const RegisteredId<EntryState> id{this};

  // What is entered. Whoever runs the entry sets these before its start.
  Window* window = nullptr;
  DialogRecord* parentState = nullptr;  // a dialog points to itself
  int tableNumber = 0;
  FieldArray* tableFields = nullptr;
  RecordBuffer* recordHandle = nullptr;
  int32_t recordNumber = kNoRecord;
  int formIndex = 0;  // in the table's form list; 0 asks for its default form
  bool writeAllowed = true;
  bool givenRecord = false;  // a subrecord, found through `subrecordPath`; entry makes one pass
  bool browsingSelection = false;
  bool hasNextRecord = false;
  bool hasPreviousRecord = false;
  bool hasScrollBars = false;
  bool keepTitle = false;       // as in a dialog: fields cannot be entered, records not changed
  bool listMode = false;        // the records are rows of the table's output form
  bool fieldValueMode = false;  // the fields hold `fieldValues` and belong to no record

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
  bool updateHold = false;  // set while the window is redrawn
  EntryEnding ending = EntryEnding::kGoingOn;
  bool endedByKey = false;
  StandardAction endAction = StandardAction::kNone;
  bool recordModified = false;
  bool recordIsNew = false;
  bool startedUnderStop = false;
  Str31 currentObjectName;  // of the variable whose object acted

  // The focus.
  FormObjectRecord* currentObject = nullptr;
  SubformRecord* currentSubform = nullptr;  // in one of whose rows the current object lies
  FormObjectRecord* lastEnteredObject = nullptr;
  FormObjectRecord* nextEntryObject = nullptr;
  bool focusReady = true;  // clear while the getting-focus event runs
  OwnedTextEdit activeTextEdit;
  std::optional<EntryFormatTable> entryFormatTable;
  std::optional<std::string> entryStartText;  // what Undo brings back
  bool listEditActive = false;
  bool textIsProtected = false;  // it takes no clicks, and cannot be changed
  char keyCharacter = 0;         // during the keystroke event, whose methods may change it
  int32_t editForeColor = 0;
  int32_t editBackColor = 0;
  bool rowMarkerShown = false;
  Ticks rowMarkerTime = 0;
  const FormObjectRecord* tipObject = nullptr;  // whose tip was offered last

  // The window.
  Rect windowRect;
  Rect contentRect;  // the window less its scroll bars
  Rect listRect;
  Point drawOffset;      // the scroll position
  int listFirstRow = 0;  // in list mode, the selected record whose row shows first
  int scrollH = 0;       // how far the port's origin is shifted
  bool scrollsHorizontally = false;
  bool showInfoBand = false;
  Control* verticalScrollBar = nullptr;
  Control* horizontalScrollBar = nullptr;
  Point placedOffset;     // the scroll position at which the text edit was placed
  Point laidOutOffset;    // and the one that the areas were last told of
  Rect storedWindowRect;  // the size for which the objects are laid out
  bool hasResizeOption = false;
  bool widthResizable = true;
  bool heightResizable = true;
  FormSizeLimits formSizeLimits;
  int listBandTop = -1000;  // in list mode, the part of the form that makes a row
  int listBandBottom = 32000;
  std::unique_ptr<WindowTakeover> takeover;

  // The event under way.
  EntryRequests pending;
  DragRecord drop;
  bool inFormEvent = false;  // methods are running: requests wait until they have returned
  bool inRowEvent = false;   // those of a subform row: the page and the focus must stay
  bool refreshAfterEvent = false;
  bool invalidateWindow = false;
  bool updatePending = false;  // an update came while the entry was not running
  bool doubleClick = false;
  const FormObjectRecord* lastClickObject = nullptr;
  Ticks lastClickTime = 0;
  Ticks lastPictureClickTime = 0;  // of a picture shown on its background
  bool valueChangeMark = false;    // a value was changed by the mouse rather than typed

  // The record, as it was when methods were last started.
  SubrecordPath subrecordPath;
  int32_t recordStamp = 0;
  int32_t areaRecordStamp = 0;  // as the areas last heard of it
  bool snapshotTaken = false;   // during this event
  Rect snapshotWindowRect;
  bool tableWasInEntry = false;

  // The level in which a subform's row is opened as a form of its own.
  std::unique_ptr<EntryState> subformState;
  int enteredSubformArea = 0;  // from 1
  bool subformLevelRunning = false;
  bool enteringLayout = false;
  // Of a row's level: the process was in a transaction when the row was opened, so the row's end
  // neither validates nor cancels it.
  bool transactionFromOutside = false;
  bool addMode = false;  // the row was opened to add a record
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

// Record entry in a table's input form. One window, form and page serve every record that the user
// moves to; the loop below runs the form until a button ends it, and then carries out what the
// button asked for:
//
//   accept          save, and leave
//   next, previous, first, last
//                   save, load the record at the new position, and go on
//   delete          delete the shown record, take it out of the selection, and leave
//   cancel          leave; nothing is saved
//
// A save that the form or the storage refuses keeps the entry running on the same record.
//
// A subrecord is entered the same way, in a window of its own, as the current subrecord of its
// subtable: every ending but a cancel accepts it, and nothing is stored, since it goes with its
// record.
//
// A query is entered in one pass, on no record at all: each field of the form keeps the text typed
// into it (or a boolean's choice), which the caller turns into criteria.
//
// A selection is listed in the table's output form, on no record: the entry ends as its buttons
// say, with no action carried out. A named form shows the current record in a modal window, as a
// dialog would: nothing moves to another record, and nothing is saved.

#include "formruntime/entry/record_entry.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/entry_changes.h"
#include "formruntime/entry/records/subrecord_path.h"
#include "formruntime/entry/records/table_forms.h"
#include "forms/form_loader.h"
#include "forms/object_queries.h"
#include "language/values/variables.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/access/transactions.h"
#include "storage/records/record_delete.h"
#include "storage/records/record_load.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_save.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// What a modal entry window becomes when another entry window opens above it.
constexpr int kCoveredModalWindowKind = 7;

// A window that was hidden by moving it this far to the left comes back.
constexpr int kHiddenWindowOffset = 10000;
constexpr int kHiddenWindowLimit = -5000;

struct FormWindowRequest {
  const FieldArray* fields = nullptr;
  std::string_view title;
  EntryWindowKind kind = EntryWindowKind::kRecord;
  bool hasScrollBars = true;
  int formIndex = 0;
  bool reuse = true;  // a free window of the process that is about as wide serves again
};
// A program window of the process for the form of those fields; null when there is no such form or
// no window can be made.
Window* OpenFormWindow(const FormWindowRequest& request);

bool EntryTransactions() { return gTableAccess.Has(kStructureEntryTransactions); }

Window* ProcessEntryWindow() {
  const auto& levels = EntryProcess().programWindows;
  return levels.empty() ? gCurrentWindow : levels.back().window;
}

// Makes the window current and visible, and has all of it drawn anew.
void PrepareEntryWindow(Window* window) {
  gCurrentWindow = window;
  TbxSetPort(window);
  if (window->ContentRect().left < kHiddenWindowLimit) {
    const Rect global = window->ContentRect();
    TbxMoveWindow(window, global.left + kHiddenWindowOffset, global.top + kHiddenWindowOffset);
  }
  if (!window->visible) TbxShowWindow(window);
  TbxInvalRect(window->portRect);
}

// What an entry that is neither of a record nor of a subrecord or a query shows.
enum class EntryShows { kSelection, kNamedForm };

class RecordEntry : Pinned {
 public:
  RecordEntry(int table, const RecordEntryOptions& options) : table_(table), options_(options) {}
  RecordEntry(int table, EntryShows shows, const RecordEntryOptions& options)
      : table_(table), options_(options), shows_(shows) {}
  RecordEntry(const SubrecordEntryOptions& subrecord)
      : table_(subrecord.table),
        options_({.hasScrollBars = false, .formIndex = subrecord.formIndex}),
        subrecord_(&subrecord) {}
  RecordEntry(int table, std::vector<PreparedFieldText>& typed)
      : table_(table), options_({.onePass = true}), query_(&typed) {}

  bool Run() {
    transactionAtStart_ = InTransaction();
    if (!EntryProcess().noWindows && !OpenWindow()) return false;
    Prepare();
    SendEntryEvent(state_, kEntryStartEvent);
    while (!state_.entryEnded()) {
      PumpEvents();
      if (shows_ == EntryShows::kSelection) break;
      SendEntryEvent(state_, kEntryAreaSaveEvent);
      if (options_.onePass || shows_ || !CarryOutEnding()) break;
    }
    if (query_ && !state_.entryCancelled()) *query_ = state_.fieldValues;
    if (shows_) state_.recordModified = false;
    SendEntryEvent(state_, kEntryCloseEvent);
    if (state_.window) InvalidateEntryWindow(state_);
    // A save has validated its transaction already: only an unsaved one is left to discard.
    if (EntryTransactions() && !shows_) CancelEntryTransaction();
    if (shows_ == EntryShows::kNamedForm) CloseModalWindow();
    return !state_.entryCancelled();
  }

 private:
  bool OpenWindow() {
    Window* window = subrecord_ ? nullptr : ProcessEntryWindow();
    if (!window && subrecord_) {
      window = OpenFormWindow({.fields = subrecord_->fields,
                               .title = subrecord_->title,
                               .kind = EntryWindowKind::kRecord,
                               .formIndex = options_.formIndex,
                               .reuse = false});
    } else if (shows_ == EntryShows::kNamedForm) {
      // The form's own window, modal and of its size.
      if (Window* sized =
              SizeEntryWindow(table_, EntryWindowKind::kModalRecord, false, options_.formIndex)) {
        window = sized;
      }
    } else if (!window) {
      const EntryWindowKind kind =
          shows_ == EntryShows::kSelection ? EntryWindowKind::kList : EntryWindowKind::kRecord;
      window = SizeEntryWindow(table_, kind, options_.hasScrollBars);
    }
    // A form that cannot be measured sizes no window: the entry goes on in the process's own, and
    // its start tells the user what is wrong with the form.
    if (!window) window = gCurrentProcess->processWindow;
    if (!window) return false;
    PrepareEntryWindow(window);
    state_.window = window;
    return true;
  }

  void Prepare() {
    TableDescriptor& table = TableState(table_);
    state_.tableNumber = table_;
    state_.tableFields = TableFields(table_);
    state_.recordHandle = table.currentRecordBuffer.get();
    state_.recordNumber = table.currentRecordNumber;
    state_.recordOptions.writeAllowed = options_.writeAllowed;
    state_.showOptions.hasScrollBars = options_.hasScrollBars;
    state_.formIndex = options_.formIndex;
    if (subrecord_) {
      // The entry finds it again through the subrecord path that the caller has pushed.
      state_.tableFields = subrecord_->fields;
      state_.recordHandle = subrecord_->subrecord;
      state_.recordNumber = kNewRecord;
      state_.recordOptions.givenRecord = true;
    }
    if (query_) {
      // What is typed belongs to no record, and no record is shown.
      state_.showOptions.mode = EntryShowMode::kFieldValues;
      state_.recordHandle = nullptr;
      state_.recordNumber = kNewRecord;
    }
    if (shows_ == EntryShows::kSelection) {
      // The records are the rows of the list.
      state_.showOptions.mode = EntryShowMode::kList;
      state_.showOptions.hasScrollBars = true;
      state_.recordHandle = nullptr;
      state_.recordNumber = kNewRecord;
    }
    if (shows_ == EntryShows::kNamedForm) {
      state_.showOptions.mode = EntryShowMode::kKeptTitle;
      state_.recordOptions.writeAllowed = true;
    }
    NoteSelectionPlace();
  }

  void NoteSelectionPlace() {
    const bool isNew = subrecord_ || query_ || shows_ || state_.recordNumber == kNewRecord;
    const TableSelection& selection = CurrentSelection(table_);
    state_.recordOptions.browsingSelection = !isNew;
    state_.recordOptions.hasNextRecord = !isNew && selection.Count() - 1 > selection.position;
    state_.recordOptions.hasPreviousRecord = !isNew && selection.position > 0;
  }

  // A modal window left open would keep the user from every other window.
  void CloseModalWindow() {
    const auto& levels = EntryProcess().programWindows;
    if (!levels.empty() && levels.back().window == state_.window &&
        state_.window->windowKind == kModalWindowKind) {
      CloseProgramWindowsFrom(int(levels.size()));
    }
  }

  void PumpEvents() {
    EntryProcessState& process = EntryProcess();
    while (!state_.entryEnded()) {
      if (!state_.window) {
        // Nobody can press a button of a form that is not shown: one look is all it gets.
        SendEntryEvent(state_, kEntryIdleEvent);
        if (!state_.entryEnded()) EndUnseen();
        return;
      }
      const ScopedValue current(process.currentEntry, &state_);
      CheckTimeSlice();
      EventRecord event;
      if (!GetProcessEvent(kEveryEvent & ~EventMaskOf(kNullEvent), event))
        event.what = kEntryIdleEvent;
      (void)DispatchEntryEvent(state_, event);
    }
  }

  void EndUnseen() { state_.EndBy(StandardAction::kAccept); }

  // False when the entry is over.
  bool CarryOutEnding() {
    if (state_.entryCancelled()) {
      if (EntryTransactions()) CancelEntryTransaction();
      if (state_.endAction != StandardAction::kDeleteRecord) return false;
      if (state_.recordOptions.writeAllowed) {
        DeleteShownRecord();
        return false;
      }
      state_.ResumeEntry();
      return true;
    }
    if (subrecord_) {
      SaveEntryRecord();
      return !state_.entryEnded();
    }
    switch (state_.endAction) {
      case StandardAction::kAccept: SaveEntryRecord(); break;
      case StandardAction::kNextRecord:
      case StandardAction::kPreviousRecord:
      case StandardAction::kFirstRecord:
      case StandardAction::kLastRecord: SaveAndMove(); break;
      default: return false;
    }
    return !state_.entryEnded();
  }

  // Only a stored record that is the one shown can go: a new one has nothing to delete, and is
  // merely dropped.
  void DeleteShownRecord() {
    TableSelection& selection = CurrentSelection(table_);
    const int32_t position = selection.position;
    if (state_.recordNumber < 0 || position < 0 || position >= selection.Count()) return;
    if (GetSelectedRecord(position, table_) != state_.recordNumber) return;
    gLanguageError = kNoErr;
    if (DeleteCurrentRecord(table_, state_.recordNumber) != kNoErr || gLanguageError != kNoErr)
      return;
    RemoveFromSelection(table_, position);
    state_.recordHandle = nullptr;
  }

  void SaveEntryRecord() {
    recordSaved_ = false;
    if (state_.window && !EntryMayAccept(state_)) return KeepGoing();
    recordSaved_ = true;
    state_.recordModified = false;
    CheckEntryModified(state_);
    if (!state_.recordModified || !state_.recordOptions.writeAllowed || subrecord_) return;

    gLanguageError = kNoErr;
    TableDescriptor& table = TableState(table_);
    if (state_.recordNumber == kNewRecord) {
      table.currentRecordNumber = kNewRecord;
      Error error = SaveRecord(table_);
      if (!error && EntryTransactions()) error = ValidateEntryTransaction();
      if (error || gLanguageError || table.currentRecordNumber == kNewRecord) return KeepGoing();
      CurrentSelection(table_).position = 0;
      SelectSingleRecord(table_, table.currentRecordNumber);
      nextRecordNumber_ = table.currentRecordNumber;
    } else {
      nextRecordNumber_ = table.currentRecordNumber;
      if (nextRecordNumber_ != state_.recordNumber) return;
      Error error = SaveRecord(table_);
      if (!error && EntryTransactions()) error = ValidateEntryTransaction();
      if (error || gLanguageError) return KeepGoing();
    }
  }

  // The record stays shown, with its edits.
  void KeepGoing() {
    recordSaved_ = false;
    state_.ResumeEntry();
  }

  void SaveAndMove() {
    SaveEntryRecord();
    if (!recordSaved_) return;
    TableSelection& selection = CurrentSelection(table_);
    const int32_t count = selection.Count();
    int32_t target = -1;
    switch (state_.endAction) {
      case StandardAction::kNextRecord:
        if (selection.position < count - 1) target = selection.position + 1;
        break;
      case StandardAction::kPreviousRecord:
        if (selection.position >= 1) target = selection.position - 1;
        break;
      case StandardAction::kFirstRecord:
        if (count >= 1) target = 0;
        break;
      default:
        if (count >= 1) target = count - 1;
    }
    if (target < 0) return;
    selection.position = target;
    nextRecordNumber_ = GetSelectedRecord(target, table_);
    LoadEntryRecord();
  }

  void LoadEntryRecord() {
    UnloadCurrentRecord(table_);
    state_.recordNumber = nextRecordNumber_;
    NoteSelectionPlace();
    recordSaved_ = false;
    TableDescriptor& table = TableState(table_);
    {
      const ScopedValue readOnly(table.readOnly,
                                 table.readOnly || !state_.recordOptions.writeAllowed);
      (void)LoadCurrentRecord(state_.recordNumber, table_);
    }
    if (table.recordLoaded && !table.noStoredRecord) {
      state_.recordHandle = table.currentRecordBuffer.get();
      const int holder = RecordLockOwner(table_, state_.recordNumber);
      if (holder == 0 || holder == gCurrentProcess->processNumber ||
          !state_.recordOptions.writeAllowed) {
        recordSaved_ = true;
        state_.recordHandle->changedFields.reset();
      } else {
        // The entry ends on it.
        ShowRecordInUse(table_);
      }
    }
    if (!recordSaved_) return;
    if (state_.window) {
      InvalidateEntryWindow(state_);
      SendEntryEvent(state_, kEntryEndRecordEvent);
      SendEntryEvent(state_, kEntryResetEvent);
      return;
    }
    // Unseen, the entry goes on with the methods of the form loading the new record.
    state_.ResumeEntry();
    if (state_.IsDialog()) {
      (void)RunDialogObjectMethods(state_);
    } else {
      RunObjectMethods({state_.tableFields, state_.recordHandle, table_, &state_},
                       state_.formIndex);
    }
  }

  // Only a transaction that the entry began itself is ended here.
  bool OwnsTransaction() const { return InTransaction() && !transactionAtStart_; }
  void CancelEntryTransaction() const {
    if (OwnsTransaction()) CancelTransaction();
  }
  Error ValidateEntryTransaction() const {
    return OwnsTransaction() ? ValidateTransaction() : kNoErr;
  }

  EntryState state_;
  const int table_;
  const RecordEntryOptions options_;
  const SubrecordEntryOptions* subrecord_ = nullptr;
  std::vector<PreparedFieldText>* query_ = nullptr;
  const std::optional<EntryShows> shows_;
  bool recordSaved_ = false;
  bool transactionAtStart_ = false;
  int32_t nextRecordNumber_ = kNoRecord;
};

}  // namespace

bool RunRecordEntry(int table, const RecordEntryOptions& options) {
  if (!FindTableState(table)) return false;
  return RecordEntry(table, options).Run();
}

std::optional<std::vector<PreparedFieldText>> RunQueryEntry(int table) {
  if (!FindTableState(table)) return std::nullopt;
  std::vector<PreparedFieldText> typed;
  if (!RecordEntry(table, typed).Run()) return std::nullopt;
  return typed;
}

bool RunSubrecordEntry(const SubrecordEntryOptions& options) {
  if (!FindTableState(options.table) || !options.fields || !options.subrecord) return false;
  // The path leads from the table's record, whatever subrecord the caller runs in.
  SubrecordPath& relations = EntryProcess().subrecordPath;
  const SubrecordPath outer = std::exchange(relations, {});
  for (const int16_t field : options.path) {
    if (!PushRelation(field)) {
      relations = outer;
      return false;
    }
  }
  const int windowsBefore = int(EntryProcess().programWindows.size());
  const bool accepted = RecordEntry(options).Run();
  CloseProgramWindowsFrom(windowsBefore + 1);
  relations = outer;
  return accepted;
}

Rect EntryWindowBounds(EntryWindowKind kind, Point formSize, int processNumber,
                       const Rect& screen) {
  constexpr int kScreenMarginH = 20;
  constexpr int kScreenMarginV = 50;
  constexpr Point kBase{10, 45};
  constexpr Point kStagger{10, 20};
  constexpr int kEdgeRoom = 10;
  constexpr int kFirstStaggeredProcess = 3;
  const int width = std::min(formSize.h, screen.Width() - kScreenMarginH);
  const int height = std::min(formSize.v, screen.Height() - kScreenMarginV);
  if (kind == EntryWindowKind::kModalRecord) {
    return Rect::FromSize({(screen.Width() - kScreenMarginH - width) / 2 + kEdgeRoom,
                           (screen.Height() - kScreenMarginV - height) / 2 + 40},
                          width, height);
  }
  Rect bounds = Rect::FromSize(kBase, width, height);
  const int n = std::max(processNumber - kFirstStaggeredProcess, 0);
  const int right = std::max(screen.right - bounds.right - kEdgeRoom, 0);
  const int down = std::max(screen.bottom - bounds.bottom - kEdgeRoom, 0);
  return bounds.Moved({std::min(kStagger.h * n, right), std::min(kStagger.v * n, down)});
}

Window* SizeEntryWindow(int table, EntryWindowKind kind, bool hasScrollBars, int formIndex) {
  return OpenFormWindow({.fields = TableFields(table),
                         .title = TableName(table).View(),
                         .kind = kind,
                         .hasScrollBars = hasScrollBars,
                         .formIndex = formIndex});
}

namespace {

Window* OpenFormWindow(const FormWindowRequest& request) {
  constexpr int kScrollRoom = 21;
  constexpr int kScrollBarWidth = 16;
  constexpr int kListHeight = 330;
  const FieldArray* fields = request.fields;
  const EntryWindowKind kind = request.kind;
  const bool hasScrollBars = request.hasScrollBars;
  int formIndex = request.formIndex;
  if (!fields) return nullptr;
  if (formIndex == 0)
    formIndex =
        kind == EntryWindowKind::kList ? DefaultOutputForm(fields) : DefaultInputForm(fields);
  const std::optional<FormListEntry> entry = GetTableForm(fields, formIndex);
  if (!entry) return nullptr;
  auto form = LoadForm(entry->formId);
  if (!form) return nullptr;
  const FormObjectList objects = (*form)->AllObjects();
  Point size{
      GetObjectListWidth(objects) + kScrollRoom,
      kind == EntryWindowKind::kList ? kListHeight : GetObjectListHeight(objects) + kScrollRoom};
  if (kind == EntryWindowKind::kModalRecord) {
    size = size - Point{kScrollRoom, kScrollRoom};
  } else if (!hasScrollBars) {
    size = size - Point{kScrollBarWidth, kScrollBarWidth};
  }
  const Rect bounds =
      EntryWindowBounds(kind, size, gCurrentProcess->processNumber, gScreenBits.bounds);

  // A free window of the process that fits the form well enough serves again; one of another
  // width gives way.
  auto& levels = EntryProcess().programWindows;
  constexpr int kWidthSlack = 5;
  if (request.reuse && !levels.empty() && !levels.back().entry) {
    if (std::abs(levels.back().window->portRect.Width() - bounds.Width()) <= kWidthSlack)
      return levels.back().window;
    CloseProgramWindowsFrom(int(levels.size()));
  }
  // A modal window that another covers lets clicks reach the new one.
  if (!levels.empty() && levels.back().window->windowKind == kModalWindowKind)
    levels.back().window->windowKind = kCoveredModalWindowKind;
  const bool modal = kind == EntryWindowKind::kModalRecord;
  Window* window = NewProgramWindow({.bounds = bounds,
                                     .title = modal ? std::string() : std::string(request.title),
                                     .definition = modal ? kDialogBoxWindow : kZoomDocumentWindow,
                                     .hasCloseBox = !modal});
  if (!window) return nullptr;
  if (modal) window->windowKind = kModalWindowKind;
  levels.push_back({.window = window});
  gCurrentWindow = window;
  TbxSetPort(window);
  return window;
}

}  // namespace

void ModifyTableRecord(int table, bool writeAllowed, const SelectionEntryOptions& options) {
  ProcessRecord& process = *gCurrentProcess;
  process.okValue = 0;
  if (!FindTableState(table)) return PublishOKVariable();
  if (!options.alwaysList && SelectionCount(table) == 1) {
    CurrentSelection(table).position = 0;
    if (LoadCurrentRecord(GetSelectedRecord(0, table), table) == kNoErr) {
      const int holder = RecordLockOwner(table, TableState(table).currentRecordNumber);
      const bool lockedElsewhere = holder != 0 && holder != process.processNumber;
      if (lockedElsewhere && writeAllowed && !TableState(table).readOnly) ShowRecordInUse(table);
      process.okValue = RunRecordEntry(table, {.writeAllowed = writeAllowed && !lockedElsewhere,
                                               .hasScrollBars = options.hasScrollBars});
    }
  } else {
    process.okValue =
        RecordEntry(table, EntryShows::kSelection, {.writeAllowed = writeAllowed}).Run();
  }
  PublishOKVariable();
}

bool DisplayRecordInNamedForm(int table, std::string_view formName) {
  if (!FindTableState(table) || formName.empty()) return false;
  const int formIndex = FindSubformFormNumber(TableFields(table), formName, 0);
  if (formIndex <= 0) return false;
  return RecordEntry(table, EntryShows::kNamedForm,
                     {.hasScrollBars = false, .formIndex = formIndex})
      .Run();
}

}  // namespace zq

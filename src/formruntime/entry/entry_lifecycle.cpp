/*
 * Takes an entry from its start, through one record after another, to its close. StartEntry takes
 * over the window, loads a table's form unless it is a dialog, and sets up the first page;
 * ResetEntry reuses the loaded form for the next record. EndRecordEntry unloads the record's form
 * objects but keeps the form, while CloseEntry frees the form and gives the window back. The phase
 * in the entry state links these steps: an entry that was refused skips the work of the later
 * ones, apart from returning its window.
 */
#include "formruntime/entry/entry_lifecycle.h"

#include "formruntime/dialogs/dialog_layout.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/entry_idle.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/page/buttons.h"
#include "formruntime/entry/page/object_preparation.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "formruntime/entry/page/page_setup.h"
#include "formruntime/entry/page/start_values.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/table_forms.h"
#include "formruntime/entry/window_takeover.h"
#include "forms/form_loader.h"
#include "foundation/resources/indexed_strings.h"
#include "language/values/host.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "shell/process/field_changes.h"
#include "shell/process/run_state.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "storage/access/record_errors.h"
#include "storage/records/record_load.h"
#include "storage/storage_errors.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kFormNotFoundText{91, 14};
constexpr StringItem kTableHasNoFormText{160, 1};

// Without a record handle the record does not count as new.
void ClearRecordEntry(EntryState& state) {
  state.ResumeEntry();
  state.recordModified = false;
  state.endAction = StandardAction::kNone;
  state.currentObject = state.lastEnteredObject = state.nextEntryObject = nullptr;
  state.currentSubform = nullptr;
  state.enteredSubformArea = 0;
  state.subformLevelRunning = false;
  state.pending = {};
  state.drop = {};
  state.recordOptions.recordIsNew = state.recordHandle && state.recordHandle->isNew;
  if (!state.IsDialog()) {
    // Earlier field changes are published and then taken, so that they are not later put down to
    // the record that is starting. The stamp is read after that.
    PublishFieldChanges();
    TakeFieldChanges();
    state.recordStamp = RecordStampOf(state.tableNumber);
  }
}

// Remembers whether an outer entry had already marked the table, so that UnloadForm clears the
// mark just when this entry set it. With two nested entries on table 3, the inner one finds it set
// and leaves it for the outer. A dialog counts as already marked, so its table number is never
// used as an index.
void MarkTableInEntry(EntryState& state) {
  auto& tables = EntryProcess().tablesInEntry;
  state.startFacts.tableWasInEntry = state.IsDialog() || tables[state.tableNumber];
  if (!state.IsDialog()) tables[state.tableNumber] = true;
}

// Tells the user when the form may not be used, or cannot be loaded.
bool LoadTableForm(EntryState& state) {
  // Index 0 asks for the default form. The choice is stored, so the object methods run later with
  // the real index.
  if (state.formIndex == 0) {
    state.formIndex = state.showOptions.listMode() ? DefaultOutputForm(state.tableFields)
                                                   : DefaultInputForm(state.tableFields);
  }
  const std::optional<FormListEntry> entry = GetTableForm(state.tableFields, state.formIndex);
  if (!entry || !IsTableNumber(state.tableNumber)) {
    ShowAlert(GetIndexedString(kTableHasNoFormText));
    return false;
  }
  if (!UserInGroup(entry->accessGroup)) {
    ShowAccessRefused();
    return false;
  }
  // The right to read the table is checked for the entry of a record; a list and field value mode
  // skip it.
  if (!state.showOptions.listMode() && !state.showOptions.fieldValueMode() &&
      !UserInGroup(gTableAccess.tables[state.tableNumber].readGroup)) {
    ReportRecordError(ErrorClassIndex::kReadRecord, kErrAccessRefused, state.tableNumber,
                      state.recordNumber);
    return false;
  }
  auto form = LoadForm(entry->formId);
  if (!form) {
    ReportFormNotFound();
    return false;
  }

  // The state receives the form after the checks and the load have succeeded, so a refusal leaves
  // no half-loaded form behind.
  state.formRecord = *std::move(form);
  state.formId = entry->formId;
  state.formMethodCode = LoadMethodCode(entry->methodId);
  state.tableMethodCode = LoadMethodCode(state.tableFields->methodId);
  if (state.showOptions.listMode()) {
    state.listBandTop = entry->headerBottom;
    state.listBandBottom = entry->rowBottom;
  }
  return true;
}

void TakeSizeLimits(EntryState& state) {
  const FormRecord& form = *state.formRecord;
  state.formSizeLimits = {form.minWidth, form.minHeight, form.maxWidth, form.maxHeight};
  state.startFacts.hasResizeOption = form.resizable;
  if (!form.resizable) return;
  // The window wants height before width, the reverse of formSizeLimits. Limits of 200 by 100 up
  // to 800 by 600 are stored as 200, 100, 800, 600 there and as 100, 200, 600, 800 here.
  state.window->sizeLimits = {form.minHeight, form.minWidth, form.maxHeight, form.maxWidth};
}

void PrepareObjects(EntryState& state, Preparation preparation) {
  if (state.showOptions.listMode()) return;
  const ObjectValueContext context{.fields = state.tableFields,
                                   .record = state.recordHandle,
                                   .applyDefaults = state.recordOptions.recordIsNew,
                                   .forEntry = true};
  PrepareFormObjects(*state.formRecord, context, preparation);
}

// Windows that the methods leave open are closed.
void RunLoadMethods(EntryState& state) {
  UseFormLevel(state);
  // The empty clip keeps the methods from drawing in the window while the form is still being
  // loaded. EnterFirstObject opens it again.
  TbxClipRect({});
  // Opens the watch that DrawObjectValue closes at the end, so a path that returned in between
  // would leave the depth one too high.
  BeginValueWatch(LevelOf(state));
  const int windowsBefore = int(EntryProcess().programWindows.size());
  if (state.IsDialog()) {
    RunDialogObjectMethods(state);
  } else {
    RunObjectMethods({state.tableFields, state.recordHandle, state.tableNumber, &state},
                     state.formIndex);
  }
  RefreshEntryRecord(state);
  // Windows are counted from 1. With two open before the methods and five after, closing starts at
  // the third and the first two stay.
  CloseProgramWindowsFrom(windowsBefore + 1);
  // The methods may have left another port current, and the redraw below needs this window's.
  TbxSetPort(state.window);
  PublishFieldChanges();
  DrawObjectValue(state, LevelOf(state));
}

void EnterFirstObject(EntryState& state) {
  TbxClipRect(state.windowRect);
  // When a method has asked for another page, no object is entered on the page that is about to be
  // left.
  if (state.pending.page < 1) ActivateEntryObject(state);
  UpdateButtonAvailability(state);
}

void SetUpFirstPage(EntryState& state) {
  // Page 0 means that none has been shown yet. A page number that was kept is used again if the
  // form has that page; otherwise page 1 is shown.
  const bool firstTime = state.currentPage == 0;
  if (firstTime) PrepareObjects(state, Preparation::kAllButTexts);
  if (firstTime || !state.formRecord->HasPage(state.currentPage)) state.currentPage = 1;
  state.pageObjects = GetFormPageObjects(*state.formRecord, state.currentPage);
  BuildEntryKeySet(state);

  // A listed selection places its zones itself (list_layout.h): its form is not scrolled.
  state.drawOffset = {};
  MeasureEntryWindow(state);
  // The three offsets start out equal, so the first scroll finds no difference left over from
  // measuring.
  state.placedOffset = state.laidOutOffset = state.drawOffset;

  if (state.IsDialog()) RetitleDialogButtons(*state.parentState);
  state.scrollsHorizontally = !state.IsDialog();
  InitFormObjectValues(state);
  SetupPageObjects(state);
  UpdateButtonAvailability(state);
  // Comes last so that the marks left by filling in the starting values do not pass for the user's
  // changes.
  ClearEntryModifiedMarks(state);
}

void StartForm(EntryState& state) {
  state.EnterPhase(EntryPhase::kLoading);
  MarkTableInEntry(state);
  TakeSizeLimits(state);
  TbxClipRect({});
  SetUpFirstPage(state);

  if (state.showOptions.listMode()) UnloadCurrentRecord(state.tableNumber);
  if (state.showOptions.fieldValueMode()) {
    // One empty value for each field of the table, in place of a record; the load methods do not
    // run in this mode.
    state.fieldValues.assign(state.tableFields->Count(), {});
  } else {
    RunLoadMethods(state);
    // The texts were left out in SetUpFirstPage and are prepared now, so that they can show what
    // the load methods assigned.
    PrepareObjects(state, Preparation::kTextsOnly);
  }
  InvalidateEntryWindow(state);
  CreateWindowScrollBars(state);
  SetupFormPage(state);

  // A table's form may be shown in a window of any size; a dialog's window is made for its form.
  const FormRecord& form = *state.formRecord;
  // A form with no width or height gives no size to start from and keeps the rectangle taken from
  // the window.
  if (state.startFacts.hasResizeOption && !state.IsDialog() && form.width > 0 && form.height > 0) {
    state.storedWindowRect = Rect::FromSize({}, form.width, form.height);
    RecomputeEntryArea(state);
  }
  if (!state.showOptions.listMode()) EnterFirstObject(state);
}

void ResetSubformAreas(EntryState& state) {
  for (SubformArea& area : state.subformAreas) {
    area.firstRow = area.selectedRow = 0;
    // The current row is forgotten before the rows are counted, as it belonged to the record
    // before.
    area.ForgetCurrentRow();
    area.rowCount = CountSubformRows(state, area);
    // The value goes to 0 before the new maximum is set, so it cannot lie above a smaller one: a
    // bar at 30 may now get a maximum of 12.
    TbxSetControlValue(area.scrollBar, 0);
    TbxSetControlMaximum(area.scrollBar, area.rowCount);
  }
}

void UnloadForm(EntryState& state) {
  RefreshEntryRecord(state);
  if (!state.IsDialog()) {
    RunObjectMethodsForEvent(state.tableFields, state.recordHandle, state.tableNumber,
                             state.formIndex, FormEvent::kUnload);
  }
  if (!state.startFacts.tableWasInEntry) EntryProcess().tablesInEntry[state.tableNumber] = false;
  // Text still being typed is dropped here, not stored; a caller that wants to keep it has to end
  // the object's entry first.
  DiscardTextEntry(state);
  if (!state.showOptions.listMode()) FinishFormObjects(*state.formRecord);
}

}  // namespace

bool IsStopRequested() {
  return gCurrentProcess->abortRequested() || RunState().quitRequested || RunState().loopExit;
}

void ReportFormNotFound() {
  ShowAlert(GetIndexedString(kFormNotFoundText));
  // Set after the alert, so that nothing done while showing it can replace the code.
  gLanguageError = kErrFormNotFound;
}

void StartEntry(EntryState& state) {
  state.EnterPhase(EntryPhase::kIdle);
  state.pageIsSetUp = state.updatePending = false;
  // Noted at the start, because DispatchEntryEvent compares it with the state of things when the
  // event ends.
  state.startFacts.startedUnderStop = IsStopRequested();
  ClearRecordEntry(state);
  if (!state.IsDialog()) {
    for (int table = 1; table <= TableCount(); ++table) SyncRecordBitsetSize(table);
    state.subrecordPath = EntryProcess().subrecordPath;
    state.startFacts.showInfoBand = EntryProcess().showInfoBand;
  }
  // The window is taken over before its origin is set and its rectangle stored, since both depend
  // on it.
  TakeOverWindow(state);
  SetEntryOrigin(state);
  state.storedWindowRect = state.window->portRect;

  if (state.IsDialog() || LoadTableForm(state)) {
    StartForm(state);
  } else {
    state.Abandon();
  }
  state.marks.Remove(EntryMark::kRefreshAfterEvent);
  // A form that could not be loaded ends as refused. CloseEntry then skips the unloading and still
  // returns the window.
  state.EnterPhase(state.entryStarted() ? EntryPhase::kRunning : EntryPhase::kRefused);
}

void ResetEntry(EntryState& state) {
  if (!state.entryStarted()) return;
  // Nothing may be drawn while the values still belong partly to the record before; the whole
  // window is invalidated further down.
  TbxClipRect({});
  DiscardTextEntry(state);
  ClearRecordEntry(state);
  MarkTableInEntry(state);
  if (!state.showOptions.listMode()) {
    state.drawOffset = {};
    MoveEntryCompanions(state);
    RelayoutListsAfterScroll(state);
    SetWindowScrollRanges(state);
  }
  ClearEntryModifiedMarks(state);

  // Texts are prepared together with the rest here, before the load methods, whereas StartForm
  // leaves them until afterwards.
  PrepareObjects(state, Preparation::kEverything);
  InitFormObjectValues(state);
  UpdateButtonAvailability(state);
  RunLoadMethods(state);
  AdjustEntryCursorAndTips(state);
  ClearEntryModifiedMarks(state);
  InvalidateEntryWindow(state);

  if (!state.showOptions.listMode()) {
    ResetTextScrollBars(state);
    // The rows are counted after the load methods have run, since these may have changed the
    // record that the subforms show.
    ResetSubformAreas(state);
    EnterFirstObject(state);
  }
  state.marks.Remove(EntryMark::kRefreshAfterEvent);
}

void EndRecordEntry(EntryState& state) {
  if (!state.entryStarted()) return;
  // An area object gets its entry ended properly; the text of another kind of object is discarded
  // by UnloadForm.
  if (IsAreaObject(state.currentObject)) EndObjectEntry(state, RowExit::kStay);
  UnloadForm(state);
}

void CloseEntry(EntryState& state) {
  // Read before the phase changes, as the phase is what tells whether the entry had started.
  const bool started = state.entryStarted();
  state.EnterPhase(EntryPhase::kIdle);
  if (started) {
    TbxClipRect({});
    UnloadForm(state);
    // The page is taken down while its objects and the form still exist; they are freed just
    // below.
    TearDownFormPage(state);
    // The pointer is cleared as the control goes, so the idle handler finds no bar instead of a
    // disposed one.
    TbxDisposeControl(std::exchange(state.verticalScrollBar, nullptr));
    TbxDisposeControl(std::exchange(state.horizontalScrollBar, nullptr));
    state.pageObjects.clear();
    state.formRecord.reset();
    state.subformState.reset();
    state.fieldValues.clear();
    state.formMethodCode = state.tableMethodCode = {};
  }
  GiveBackWindow(state);
  TbxSetOrigin(0, 0);
  // An update that was put off is passed on once the window has been given back and the origin is
  // at 0, 0 again.
  if (std::exchange(state.updatePending, false)) InvalidateEntryWindow(state);
  if (gTraceHook) {
    HostHookBlock block{HostRequest::kFormCloses};
    gTraceHook(block);
  }
}

}  // namespace zq

// Handlers do not move the focus, change the page or select text themselves. They leave a request
// in the entry state, and the end of the same dispatch carries it out.

#include "formruntime/entry/entry_dispatch.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_lifecycle.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/dragging.h"
#include "formruntime/entry/input/edit_menu.h"
#include "formruntime/entry/input/entry_idle.h"
#include "formruntime/entry/input/entry_keys.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/page/page_setup.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/subform_rows.h"
#include "formruntime/entry/window_events.h"
#include "foundation/text/text_compare.h"
#include "language/interpreter/language_state.h"
#include "language/language_error.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/process/process.h"
#include "shell/windows/window_list.h"
#include "storage/access/data_access.h"
#include "storage/cache/flush.h"

namespace zq {
namespace {

// Events from this number on are requests of the entry's owner, not of the user.
constexpr int kFirstRequestEvent = 30;

// These four are handled even when no page is set up, are not offered to external windows, and end
// without the step that carries out requests.
bool IsLifecycleEvent(int what) {
  return what == kEntryStartEvent || what == kEntryCloseEvent || what == kEntryResetEvent ||
         what == kEntryEndRecordEvent;
}

bool IsTakenByExternalWindow(const EntryState& state, const EventRecord& event) {
  if (gExternalWindowCount == 0 || IsLifecycleEvent(event.what) || state.subformLevelRunning) {
    return false;
  }
  if (event.what == kMouseDown && state.window->windowKind == kModalWindowKind) return false;
  // An idle event is offered to the external windows but does not count as taken, so the entry
  // still gets its own idle work.
  return HandleExternalWindowEvent(event) && event.what != kEntryIdleEvent;
}

bool MayOpenMenu(const EventRecord& event) {
  return event.what == kMouseDown || (event.IsKey() && event.Has(kCommandKey));
}

// The typed character is put in upper case first, because the flush keys are capitals. Zero is
// ruled out so that a key without a character cannot match an entry of gFlushKeys that is zero.
bool IsFlushKey(const EventRecord& event) {
  const char key = UpperCaseChar(event.Character());
  return event.Has(kCommandKey) && key != 0 && (key == gFlushKeys[0] || key == gFlushKeys[1]);
}

// A key that was meant for the window in front only brings this one forward.
bool IsKeyForAnotherWindow(const EntryState& state) {
  // An external window in front does not hold keys back, nor does another window of this process,
  // unless it is the process window. A window of a different process does.
  const Window* front = FrontWindowOfProcess();
  if (!front || front == state.window || front->windowKind == kExternalWindowKind) return false;
  return front == gCurrentProcess->processWindow || ProcessOfWindow(front) != gCurrentProcessNumber;
}

void HandleKey(EntryContext& context) {
  EntryState& state = context.state;
  state.lastClickObject = nullptr;
  // A flush key is used up here even when no database is open; it does not go on to the current
  // object.
  if (IsFlushKey(context.event)) {
    if (DatabaseIsOpen()) MakeFlushDue();
  } else if (IsKeyForAnotherWindow(state)) {
    TbxSelectWindow(state.window);
  } else {
    HandleEntryKey(context);
  }
}

// A window can come to the front without its activate event, which another loop has taken.
void HandleIdle(EntryState& state) {
  const Control* bar = state.verticalScrollBar;
  // A scroll bar that is inactive although its window is highlighted and in front shows that the
  // activation was missed. The event is then made up and handled before the idle work. An entry
  // without a vertical bar is not checked.
  if (bar && !bar->IsActive() && state.window->hilited && state.window == TbxFrontWindow()) {
    EventRecord event{
        .what = kActivateEvent, .modifiers = kActiveFlag | kButtonUpFlag, .window = state.window};
    EntryContext context{state, event};
    ActivateEntry(context);
  }
  EntryIdle(state);
}

// Ending the entry comes first, as the value being typed may be the one that a mandatory field
// needs. A cancelled entry skips the mandatory check, and a true result from that check means
// refusal.
bool MayAccept(EntryState& state) {
  if (!EndObjectEntry(state, RowExit::kLeave)) return false;
  return state.entryCancelled() || !CheckMandatoryFields(state);
}

void HandleLifecycleEvent(EntryContext& context) {
  EntryState& state = context.state;
  const int what = context.event.what;
  if (what == kEntryStartEvent) return StartEntry(state);
  if (what == kEntryResetEvent) return ResetEntry(state);

  if (what == kEntryCloseEvent) DisposeFormListObjects(state);
  // The subform's level hears of the event before its parent acts on it, because CloseEntry
  // destroys the subform state.
  if (state.IsInSubformLevel() && state.pageIsSetUp) ForwardSubformEvent(context);
  if (what == kEntryCloseEvent) {
    CloseEntry(state);
  } else {
    EndRecordEntry(state);
  }
  state.marks.Remove(EntryMark::kRefreshAfterEvent);
}

void HandlePageEvent(EntryContext& context) {
  EntryState& state = context.state;
  EventRecord& event = context.event;
  UseFormLevel(state);
  // An event without a case here, such as kEntryRequestsEvent, does nothing in the switch;
  // HandleEvent still carries out the pending requests afterwards.
  switch (event.what) {
    case kMouseDown: HandleEntryMouseDown(context); break;
    case kKeyDown:
    case kAutoKey: HandleKey(context); break;
    case kUpdateEvent: HandleEntryUpdate(context); break;
    case kActivateEvent:
      ActivateEntry(context);
      EntryIdle(state);
      break;
    case kEntryIdleEvent: HandleIdle(state); break;
    case kEntryAcceptEvent: context.reply = ReplyOf(MayAccept(state)); break;
    // Pushes a watch that kEntryShowChangesEvent pops, so an owner has to send the two as a pair.
    // Nested pairs close from the inside out.
    case kEntryBeginChangesEvent:
      ClearEntryModifiedMarks(state);
      BeginValueWatch(LevelOf(state));
      break;
    case kEntryShowChangesEvent: DrawObjectValue(state, LevelOf(state)); break;
    case kEntryOutsideCallEvent: RunValidationRequest(state); break;
    case kEntryValidateEvent: context.reply = ReplyOf(CheckCurrentEntryValue(state)); break;
    case kEntryResizeEvent: RecomputeEntryArea(state); break;
    case kEntryAreaSaveEvent: SendEvent70ToPluginAreas(state); break;
  }
}

// The request is used up even when it is refused: for a page that the form lacks, during a row
// event, or when the current object cannot be left. After a change of page the values are
// refreshed at the end of CarryOutRequests.
void ChangePageOnRequest(EntryState& state) {
  const int page = std::exchange(state.pending.page, 0);
  if (page <= 0 || state.inRowEvent() || !state.formRecord->HasPage(page)) return;
  if (!EndObjectEntry(state, RowExit::kLeave)) return;
  GotoFormPage(state, page);
  state.marks.Add(EntryMark::kRefreshAfterEvent);
}

void MoveFocusOnRequest(EntryState& state) {
  // Unlike a page request, a focus request that meets a row event stays pending for a later
  // dispatch.
  if (!state.pending.WantsFocusMove() || state.inRowEvent()) return;
  const bool named = state.pending.fieldNumber != 0 || !state.pending.variable.name.empty();
  // The target is read before the request is cleared. It may be null, and then the entry in the
  // current object ends and no other object is entered.
  FormObjectRecord* target = named ? FindRequestedObject(state) : *state.pending.object;
  state.pending.ClearFocusMove();
  if (!IsValueNotRejected(state, state.currentObject)) return;
  if (target && target == state.currentObject) return;
  if (EndObjectEntry(state, RowExit::kLeave) && target) EnterObjectByPseudoClick(state, *target);
}

void SelectTextOnRequest(EntryState& state) {
  const auto selection = std::exchange(state.pending.selection, std::nullopt);
  // A range of 3 to 3 is accepted and sets an insertion point; 5 to 3, or a negative start, is
  // dropped.
  if (!selection || selection->start < 0 || selection->end < selection->start) return;
  ClipToCurrentObject(state);
  const ScopedEditColours colours(state);
  TbxTESetSelect(selection->start, selection->end, state.CurrentTextEdit());
}

void RunErrorMethod(EntryState& state) {
  ProcessRecord& process = *gCurrentProcess;
  // The errors that a dialog's caller has met are the caller's to deal with.
  if (!process.errorMethodInstalled || process.errorMethodCode == kNoErr || state.IsDialog())
    return;
  // Moving the code out of the process record keeps the next event from running the method again
  // for the same error. The codes that stand for a stop are moved too, but do not run it.
  const Error code = gLanguageError = std::exchange(process.errorMethodCode, kNoErr);
  if (code == kErrMemoryStop || code == kErrStopAfterLine || code == kErrMethodStopped ||
      process.abortRequested()) {
    return;
  }
  // The method that the process installed for errors, run as the language runs it after a line.
  LanguageState& language = CurrentLanguageState();
  const int16_t method = FindMethodByName(language.errorMethodName);
  if (method == 0 || !MayRunProjectMethod(method)) return;
  language.errorMethodRunning = true;
  CallProjectMethodByNumber(method, {.entryState = &state});
}

void CarryOutRequests(EntryState& state, int what) {
  // An update may arrive in the midst of another event, whose requests must wait for its end.
  if (what != kUpdateEvent) {
    // The page changes first, so that the focus request further down is resolved against the
    // objects of the new page.
    ChangePageOnRequest(state);
    SelectListCellOnRequest(state);
  }
  if (EntryProcess().noWindows) return;
  if (std::exchange(state.invalidateWindow, false)) InvalidateEntryWindow(state);
  if (what != kUpdateEvent) {
    // The event number is tested before the exchange, so an owner's request such as 37 leaves a
    // pending drop for a later user event. In field value mode the drop is cleared without being
    // run.
    if (what < kFirstRequestEvent && std::exchange(state.drop.pending, false) &&
        !state.showOptions.fieldValueMode()) {
      RunDropEvent(state);
    }
    // The focus moves before the text is selected, because the selection applies to the object
    // that is current by then.
    MoveFocusOnRequest(state);
    SelectTextOnRequest(state);
    RunErrorMethod(state);
  }
  if (state.refreshAfterEvent()) UpdateEntryValues(state);
}

void HandleEvent(EntryContext& context) {
  EntryState& state = context.state;
  const int what = context.event.what;
  const bool lifecycle = IsLifecycleEvent(what);
  // Until a page is set up, an update is the one other event that gets an answer.
  if (!lifecycle && !state.pageIsSetUp) {
    if (what == kUpdateEvent) HandleEntryUpdate(context);
    return;
  }
  if (!lifecycle && state.IsInSubformLevel() && !state.enteringLayout()) {
    return ForwardSubformEvent(context);
  }

  // A start event comes before the window has been taken over; StartEntry sets the origin itself
  // once that is done.
  if (what != kEntryStartEvent) {
    SetEntryOrigin(state);
    if (state.entryStarted() && MayOpenMenu(context.event)) UpdateEditMenu(state);
  }
  if (lifecycle) {
    HandleLifecycleEvent(context);
  } else {
    HandlePageEvent(context);
    // Tested again because the handler may have closed the form. Inside a form event the requests
    // stay pending, to be carried out by a later dispatch that is not within one.
    if (state.pageIsSetUp && !state.inFormEvent()) CarryOutRequests(state, what);
  }
  if (state.entryRunning() && state.updatePending) {
    InvalidateEntryWindow(state);
    UpdateEntryWindow(state);
  }
}

}  // namespace

EntryReply DispatchEntryEvent(EntryState& state, EventRecord& event) {
  // The scoped values give an outer dispatch its own entry and nesting depth back when this one
  // returns, by whichever path.
  const ScopedValue current(EntryProcess().currentEntry, &state);
  const ScopedValue nesting(gCurrentProcess->dialogNesting, gCurrentProcess->dialogNesting + 1);
  // An alert about an error must not wipe out the error.
  const Error errorBefore = gLanguageError;
  const ScopeExit keepError([&] {
    if (state.IsDialog()) gLanguageError = errorBefore;
  });
  const ScopedEntryWindow window(state);
  const ScopedDrawingLevel drawing;
  state.marks = {};  // those of the event before

  EntryContext context{state, event};
  if (!IsTakenByExternalWindow(state, event)) {
    HandleEvent(context);
    if (event.what == kMouseDown || event.IsKey()) TbxHiliteMenu(0);
  }
  // A stop that was already requested when the entry started does not abandon it; otherwise a form
  // opened under a stop would end with its first event.
  if (IsStopRequested() && !state.startFacts.startedUnderStop) state.Abandon();
  return context.reply;
}

void SendEntryEvent(EntryState& state, int what) {
  EventRecord event{.what = what};
  DispatchEntryEvent(state, event);
}

// A missing answer counts as yes here and as no in EntryValueIsValid. Before a page is set up
// neither question reaches its handler, so this returns true and the other false.
bool EntryMayAccept(EntryState& state) {
  EventRecord event{.what = kEntryAcceptEvent};
  return DispatchEntryEvent(state, event) != EntryReply::kNo;
}

bool EntryValueIsValid(EntryState& state) {
  EventRecord event{.what = kEntryValidateEvent};
  return DispatchEntryEvent(state, event) == EntryReply::kYes;
}

}  // namespace zq

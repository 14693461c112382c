/*
 * Takes a click from the window down to one object and runs the event that follows.
 * HandleEntryContentClick makes the point local and chooses between a control, a drag and
 * HandleFormClick, which finds the object for ClickFormObject. That one sends subforms, Cancel
 * buttons, enterable objects and the rest down separate paths. A ClickRecord travels along, and
 * its tookEffect and dataChanged, set while the object is operated, decide in RunButtonClickEvent
 * whether an event runs and which. Where the focus changes, the entry in the old object must end
 * before a new one begins, and a refusal there drops the click.
 */
#include "formruntime/entry/input/form_clicks.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/display/list_layout.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/input/dragging.h"
#include "formruntime/entry/input/entry_scrolling.h"
#include "formruntime/entry/input/hit_testing.h"
#include "formruntime/entry/input/object_clicks.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/subform_rows.h"
#include "formruntime/entry/window_events.h"
#include "forms/controls/numeric_state.h"
#include "platform/ui/controls.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"
#include "shell/windows/window_list.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

// What a method asks for when the entry is to go on after all.
constexpr int kWithdrawEndAction = 3;

bool IsWindowInactive(const Window* window) {
  return window != (window->windowKind == kPaletteWindowKind ? TbxFrontWindow()
                                                             : FrontWindowOfCurrentProcess());
}

// Only a mouse-down can be the second click of a pair, so a key made soon after a click never
// counts as one.
bool IsQuickSuccessor(Ticks earlier, const EventRecord& event) {
  return event.what == kMouseDown && std::abs(event.when - earlier) < TbxGetDblTime();
}

void NoteClick(EntryContext& context, const FormObjectRecord* object) {
  EntryState& state = context.state;
  // Compares with the previous click, so it must run before the two assignments below replace
  // that. A null object always clears the mark.
  state.marks.Set(EntryMark::kDoubleClick,
                  object && object == state.lastClickObject &&
                      IsQuickSuccessor(state.lastClickTime, context.event));
  // A key leaves no object behind, so the mouse click after it can't become a double-click.
  state.lastClickObject = context.event.what == kMouseDown ? object : nullptr;
  state.lastClickTime = context.event.when;
}

// Leaving never waits for a valid value. What was typed is stored as it is, once the click counts.
void ClickCancelButton(VariableObjectRecord& button, ClickRecord& click) {
  EntryState& state = click.context.state;
  OperateActiveObject(button, click);
  // Without effect nothing is stored and no event runs, and the entry stays as it was.
  if (!click.tookEffect) return;
  ValidateEnteredValue(state, EntryEnd::kStaying);
  RunButtonClickEvent(button, click);
}

// Operates an object that does not take the focus. The current object keeps its entry, but its
// value must pass the check first, or the click is dropped.
void ClickActiveObject(FormObjectRecord& target, ClickRecord& click) {
  EntryState& state = click.context.state;
  if (!CheckCurrentEntryValue(state)) return;
  UseFormLevel(state);
  if (VariableObjectRecord* variable = target.AsVariable()) OperateActiveObject(*variable, click);
  if (!click.tookEffect && IsButtonObject(&target)) state.currentObjectName.clear();
  RunButtonClickEvent(target, click);
}

void ClickCurrentObject(FormObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  // Beginning the entry need not have made this object the current one. If another has the focus,
  // or none, the click goes no further.
  if (state.currentObject != &object) return;
  // The object shows that it has the focus before it follows the mouse.
  if (state.entryRunning()) UpdateEntryWindow(state);
  ClipToSubformRow(state, state.CurrentArea());
  OperateEnteredObject(*object.AsData(), click);
}

void ClickEnterableObject(FormObjectRecord& target, ClickRecord& click) {
  EntryState& state = click.context.state;
  if (&target != state.currentObject) {
    // A field that does not take the focus, such as a boolean, leaves it where it is.
    if (FieldObjectRecord* field = target.AsField(); field && !field->enterable) {
      UseFormLevel(state);
      return ChooseBooleanValue(state, *field, nullptr, click.context.event);
    }
    // The target lies on the form and not in a row, so a current subform row is left as well.
    if (!EndObjectEntry(state, RowExit::kLeave)) return;
    BeginObjectEntry(state, target);
  }
  ClickCurrentObject(target, click);
}

// A double-click below the rows gives kNoRow. No record is loaded then, the area forgets its
// current row, and OpenSubformRow runs without one, provided that the subform may be entered.
void OpenRowByDoubleClick(EntryState& state, SubformArea& area, int row) {
  if (!EndObjectEntry(state, RowExit::kLeave)) return;
  const bool ready = row == kNoRow ? CanEnterField(state, area.object, FocusRoute::kDirect)
                                   : MakeRowCurrent(state, area, row);
  if (row == kNoRow) area.ForgetCurrentRow();
  if (ready) OpenSubformRow(state, area);
}

void ClickInRow(SubformArea& area, const SubformHit& hit, ClickRecord& click) {
  EntryState& state = click.context.state;
  // The area may still hold a row number without a record, so the record is tested too before the
  // row counts as the same.
  const bool sameRow = area.object == state.currentSubform && area.currentRecord &&
                       hit.row == CurrentSubformRow(state, area);
  if (!sameRow || hit.object != state.currentObject) {
    // With row 4 current, a click on another field of row 4 ends the entry with kStay and loads
    // nothing. A click in row 5 ends it with kLeave, and MakeRowCurrent then loads row 5.
    if (!EndObjectEntry(state, sameRow ? RowExit::kStay : RowExit::kLeave)) return;
    // Set after the old entry has ended and before the row changes, so that what follows works in
    // this subform.
    state.currentSubform = area.object;
    state.marks.Add(EntryMark::kRefreshAfterEvent);
    if (hit.row == kNoRow || (!sameRow && !MakeRowCurrent(state, area, hit.row))) return;
    // Only now is it known whether another process holds the row's record.
    if (!CanEnterField(state, hit.object, FocusRoute::kDirect, &area)) return;
    BeginObjectEntry(state, *hit.object);
  }
  // The object is null when the same row is clicked between its fields while no object is current.
  if (hit.object) ClickCurrentObject(*hit.object, click);
}

void ClickSubform(SubformArea& area, ClickRecord& click) {
  EntryState& state = click.context.state;
  const EventRecord& event = click.context.event;
  const SubformHit hit = HitSubformRow(state, area, event.where);
  // The exchange hands over the old time and stores the new one in a single step. The time belongs
  // to the area, so two quick clicks in different rows also make a pair.
  const bool second = IsQuickSuccessor(std::exchange(area.lastClickTime, event.when), event);
  // A quick second click in a subform without this flag is handled below like any other click.
  if (second && (area.object->flags & kSubformDoubleClickOpens)) {
    OpenRowByDoubleClick(state, area, hit.row);
  } else if (CanEnterField(state, area.object, FocusRoute::kDirect)) {
    // Notes the object in the row and not the subform, so the mark for a double-click needs both
    // clicks on the same field.
    NoteClick(click.context, hit.object);
    ClickInRow(area, hit, click);
  } else if (area.object->flags & kSubformDisplayOnly) {
    NoteClick(click.context, area.object);
    // A display-only subform takes no focus. The entry elsewhere goes on and need only hold an
    // acceptable value.
    if (CheckCurrentEntryValue(state)) SelectSubformRow(state, area, event.where);
  }
}

void DoRowAction(EntryState& state, StandardAction action) {
  SubformArea* area = state.CurrentArea();
  // Opening and deleting need the current row and stay in it, while adding a row leaves it first.
  const RowExit exit = action == StandardAction::kAddSubformRow ? RowExit::kLeave : RowExit::kStay;
  if (!area || !EndObjectEntry(state, exit)) return;
  // The area was read before the entry ended and is made current again here, because the row
  // functions below work on the current subform.
  state.currentSubform = area->object;
  if (action == StandardAction::kOpenSubformRow) OpenSubformRow(state, *area);
  if (action == StandardAction::kDeleteSubformRow) DeleteSubformRow(state);
  if (action == StandardAction::kAddSubformRow) InsertSubformRow(state);
}

bool IsRowAction(StandardAction action) {
  // Relies on the order of the enumeration: whatever lies from kOpenSubformRow to kAddSubformRow
  // counts as a row action.
  return action >= StandardAction::kOpenSubformRow && action <= StandardAction::kAddSubformRow;
}

}  // namespace

void HandleEntryContentClick(EntryContext& context) {
  EntryState& state = context.state;
  Window* window = TbxFindWindow(context.event.where).window;
  if (!window) return;
  if (IsWindowInactive(window)) {
    // While the entry window is modal, no other window may come to the front, so the click only
    // beeps.
    return state.window->windowKind == kModalWindowKind ? TbxSysBeep() : TbxSelectWindow(window);
  }
  if (window != state.window) return;

  EventRecord event = context.event;
  // Only the copy is made local. The caller's event keeps its point on the screen.
  event.where = window->ToLocal(event.where);
  EntryContext local{state, event};
  const auto click = [&] {
    FormObjectRecord* object =
        state.contentRect.Contains(event.where) ? FindObjectAtPoint(state, event.where) : nullptr;
    // An area object receives the click itself, so no control is looked for under the point.
    const ControlHit control =
        IsAreaObject(object) ? ControlHit() : TbxFindControl(event.where, window);
    if (control.control) {
      HandleEntryControlClick(local, control);
    } else if (IsObjectDraggable(object) &&
               (event.Has(kOptionKey) || !IsObjectClickable(state, object))) {
      TrackObject(state, *object->AsData(), event.where);
    } else {
      HandleFormClick(local);
    }
  };
  // In a listed selection the click works in the zone that is drawn under it.
  const std::optional<ListZone> zone =
      ShowsListRows(state) ? ListZoneAt(state, event.where) : std::nullopt;
  // With list rows but no zone under the point the click still runs. FindObjectAtPoint then finds
  // nothing, which leaves a control as the only possible target.
  zone ? RunInListZone(state, *zone, click) : click();
}

void HandleFormClick(EntryContext& context) {
  EntryState& state = context.state;
  const Point point = context.event.where;
  // Both pseudo coordinates, -1000 and -1001, fail this test. A pseudo click therefore finds no
  // object and does no more than clear the record of the last click.
  const bool real = point.h > kPseudoClickOnObject && state.FormArea().Contains(point);
  if (FormObjectRecord* target = real ? FindObjectAtPoint(state, point) : nullptr) {
    ClickFormObject(context, *target);
  } else {
    NoteClick(context, nullptr);
  }
}

void ClickFormObject(EntryContext& context, FormObjectRecord& target) {
  EntryState& state = context.state;
  ClickRecord click{context};
  // Comes before NoteClick, because ClickSubform notes the object inside the row instead.
  if (SubformArea* area = state.AreaOf(&target)) return ClickSubform(*area, click);

  NoteClick(context, &target);
  UseFormLevel(state);
  VariableObjectRecord* button = IsActionButton(target) ? target.AsVariable() : nullptr;
  // The buttons that work on the current row must not take the focus out of it.
  const bool keepsFocus = state.showOptions.listMode() || (button && IsRowAction(button->action));
  // Must come before the other branches, since both of them can stop at a value that is not valid.
  if (button && button->action == StandardAction::kCancel) {
    ClickCancelButton(*button, click);
  } else if (!keepsFocus && CanEnterField(state, &target, FocusRoute::kDirect)) {
    ClickEnterableObject(target, click);
  } else {
    ClickActiveObject(target, click);
  }
}

void EnterObjectByPseudoClick(EntryState& state, FormObjectRecord& object) {
  // A subform has no entry of its own; the focus goes to its first row.
  if (SubformRecord* subform = object.AsSubform()) return EnterSubformFirstRow(state, *subform);
  BeginObjectEntry(state, object);
  ScrollObjectIntoView(state);
  EventRecord event{
      .what = kMouseDown,
      .where = {state.currentSubform ? kPseudoClickOnSubform : kPseudoClickOnObject, 0}};
  EntryContext context{state, event};
  HandleFormClick(context);
}

void RunButtonClickEvent(FormObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  if (state.showOptions.fieldValueMode() || !click.tookEffect) return;
  ClearEntryModifiedMarks(state);
  // A change of data outranks a double-click, so a click that did both reports only the change.
  RunFormEvent(state, &object,
               click.dataChanged     ? FormEvent::kDataChange
               : state.doubleClick() ? FormEvent::kDoubleClicked
                                     : FormEvent::kClicked);
  // Comes after the event, whose method may refuse the end, and before the test of entryEnded
  // below, which must see the outcome.
  ConfirmEndOfEntry(state);

  VariableObjectRecord* button = IsActionButton(object) ? object.AsVariable() : nullptr;
  if (!button) return;
  // When the entry goes on, the button's number returns to 0. When it ends, the number stays, and
  // a picture button keeps its number in both cases.
  if (!state.entryEnded() && !button->Is(Kind::kPictureButton)) StoreControlNumber(*button, 0);
  if (IsRowAction(button->action)) DoRowAction(state, button->action);
}

void ConfirmEndOfEntry(EntryState& state) {
  // A cancelled entry is not questioned: it may leave mandatory fields empty.
  if (!state.entryEnded() || state.entryCancelled()) return;
  // CheckMandatoryFields gives true when it has found and reported an empty field. A refusal by
  // the method is tested first and so spares the user that alert.
  if (EntryProcess().requestedAction == kWithdrawEndAction || CheckMandatoryFields(state)) {
    state.ResumeEntry();
  }
}

}  // namespace zq

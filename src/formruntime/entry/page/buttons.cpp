/*
 * Turns a click on a push button, check box or radio button into a new number in its variable and,
 * for push buttons, into a standard action of the entry. A click first goes through
 * OperateControl, which refuses a disabled control, follows the mouse or answers a key at once,
 * and notes in the click record whether the click took effect. The action that follows may change
 * that note, for instance when the user declines a deletion. Separately, the page's action buttons
 * are enabled or disabled by checking their actions against the present state of the entry.
 */
#include "formruntime/entry/page/buttons.h"

#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/page/page_setup.h"
#include "forms/bound_variable.h"
#include "forms/controls/numeric_state.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "language/values/variables.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

using Action = StandardAction;

constexpr int kMixedState = 2;
// Added on each side when a control is redrawn: one that spans 10 to 30 is invalidated from 8 to
// 32.
constexpr int kRadioFrameMargin = 2;

bool IsThreeState(const VariableObjectRecord& object) {
  return object.controlOptions & kControlThreeState;
}

LookParamBlock FillLookTrackBlock(const VariableObjectRecord& object, LookKind kind, int value) {
  LookParamBlock block = PrepareLookBlock(object, kind, ToWindowRect(object.rect));
  block.focused = object.hasFocus;
  block.value = int16_t(value);
  return block;
}

// The state that the control is left in; nothing when the mouse was released outside it.
std::optional<int> TrackControl(const VariableObjectRecord& object, LookKind kind, int value,
                                const EventRecord& event) {
  // A key leaves no mouse to follow, so the result is worked out directly. Push and radio buttons
  // give 1. A check box moves on by one: 0, 1, 0 with two states, and 0, 1, 2, 0 with three.
  if (event.what != kMouseDown) {
    return kind != LookKind::kCheckBox ? 1 : (value + 1) % (IsThreeState(object) ? 3 : 2);
  }
  const ScopedDrawingState drawing;
  LookParamBlock block = FillLookTrackBlock(object, kind, value);
  TbxSetFont(object.style);
  ApplyObjectColors(object);
  return LookOrCurrent(LookProcOf(object)).Track(block);
}

// Clicks the control, which is then drawn anew. Nothing for a disabled one.
std::optional<int> OperateControl(const VariableObjectRecord& object, LookKind kind,
                                  ClickRecord& click) {
  click.tookEffect = false;
  const BoundVariable variable = FindBoundVariable(object);
  if (variable.disabled) return std::nullopt;
  // A push button starts from 0 whatever its variable holds. For the other kinds, a number that
  // the control has no state for counts as 0: a 7, or a 2 in a two-state check box, starts as
  // unchecked, and a key then makes it 1.
  const int number = kind == LookKind::kPushButton ? 0 : ControlNumberOf(variable.value);
  const bool known = number == 1 || (number == kMixedState && IsThreeState(object));
  const auto result = TrackControl(object, kind, known ? number : 0, click.context.event);
  // This does not depend on the result, so the control is also redrawn when the mouse was released
  // outside it.
  TbxInvalRect(ToWindowRect(object.rect).Inset(-kRadioFrameMargin));
  click.tookEffect = result.has_value();
  return result;
}

// Sets the rest of the chosen button's group on this page to 0. The chosen one is told apart by
// its address, so its own number survives.
void ClearOtherRadioButtons(const EntryState& state, const VariableObjectRecord& chosen) {
  for (FormObjectRecord* object : state.pageObjects) {
    if (object == &chosen || !object->Is(VariableObjectKind::kRadioButton)) continue;
    VariableObjectRecord& other = *object->AsVariable();
    if (!InSameRadioGroup(other, chosen)) continue;
    // A button at 0 without the focus needs neither a store nor a redraw. One at 0 that still has
    // the focus goes on, since its focus mark must be dropped.
    if (!other.hasFocus && ControlNumberOf(FindBoundVariable(other).value) == 0) continue;
    other.hasFocus = false;
    StoreControlNumber(other, 0);
    TbxInvalRect(ToWindowRect(other.rect).Inset(-kRadioFrameMargin));
  }
}

// Nothing for an action that is always available, whose button is left as the form's owner set it.
std::optional<bool> IsActionAvailable(const EntryState& state, Action action) {
  const bool browses = !state.showOptions.keepTitle() && !state.showOptions.listMode() &&
                       !state.showOptions.fieldValueMode();
  // Adding a row needs no more than this; opening or deleting one also needs a current object.
  const bool editsRows = state.currentSubform && state.recordOptions.writeAllowed &&
                         !(state.currentSubform->flags & kSubformDisplayOnly);
  switch (action) {
    case Action::kNextRecord:
    case Action::kLastRecord: return browses && state.recordOptions.hasNextRecord;
    case Action::kPreviousRecord:
    case Action::kFirstRecord: return browses && state.recordOptions.hasPreviousRecord;
    case Action::kDeleteRecord: return browses && state.recordOptions.writeAllowed;
    case Action::kNextPage:
    case Action::kLastPage:
      // On page 3 of 3 there is no next or last page to go to; on page 1 there is no previous or
      // first.
      return !state.showOptions.listMode() && state.currentPage < state.formRecord->LastPage();
    case Action::kPreviousPage:
    case Action::kFirstPage: return !state.showOptions.listMode() && state.currentPage > 1;
    case Action::kOpenSubformRow:
    case Action::kDeleteSubformRow: return editsRows && state.currentObject;
    case Action::kAddSubformRow: return editsRows;
    default: return std::nullopt;
  }
}

}  // namespace

void ClickButton(VariableObjectRecord& object, ClickRecord& click) {
  // An empty result means a disabled button or a release outside it; neither the variable nor the
  // action is touched then. The 1 is stored before the action, so a click event that the action
  // runs already finds it.
  if (!OperateControl(object, LookKind::kPushButton, click)) return;
  StoreControlNumber(object, 1);
  DoButtonAction(object, click);
}

void ClickCheckBox(VariableObjectRecord& object, ClickRecord& click) {
  if (const auto value = OperateControl(object, LookKind::kCheckBox, click)) {
    StoreControlNumber(object, *value);
  }
}

void ClickRadioButton(VariableObjectRecord& object, ClickRecord& click) {
  if (!OperateControl(object, LookKind::kRadioButton, click)) return;
  EntryState& state = click.context.state;
  StoreControlNumber(object, 1);
  const FormObjectRecord* current = state.currentObject;
  // The focus moves only within the group: when it is on some other object, a click leaves it
  // there. The button that had it loses its mark in ClearOtherRadioButtons.
  if (current && current->Is(VariableObjectKind::kRadioButton) &&
      InSameRadioGroup(*current->AsVariable(), object)) {
    state.currentObject = &object;
    object.hasFocus = true;
  }
  ClearOtherRadioButtons(state, object);
}

void DoButtonAction(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  switch (object.action) {
    case Action::kCancel:
      state.EndBy(object.action);
      click.tookEffect = true;
      break;
    case Action::kAccept:
    case Action::kNextRecord:
    case Action::kPreviousRecord:
    case Action::kFirstRecord:
    case Action::kLastRecord: state.EndBy(object.action); break;
    case Action::kDeleteRecord:
      // A declined question takes back the effect that OperateControl noted, and the entry does
      // not end.
      click.tookEffect = AskAreYouSure();
      if (click.tookEffect) state.EndBy(object.action);
      break;
    case Action::kNextPage:
    case Action::kPreviousPage:
    case Action::kFirstPage:
    case Action::kLastPage:
      // The click event runs before the page changes, while the button's own page is still the
      // current one. Clearing tookEffect afterwards marks the event as no longer due, so it is not
      // run twice for one click.
      RunButtonClickEvent(object, click);
      click.tookEffect = false;
      GoToPageByAction(state, object.action);
      break;
    default: break;
  }
}

bool UpdateButtonAvailability(EntryState& state) {
  bool changed = false;
  for (const FormObjectRecord* object : state.pageObjects) {
    if (!IsActionButton(*object)) continue;
    const VariableObjectRecord& button = *object->AsVariable();
    if (const std::optional<bool> available = IsActionAvailable(state, button.action)) {
      changed |= SetVariableDisabled(button.varName, button.interprocess, !*available);
    }
  }
  return changed;
}

bool SetVariableDisabled(std::string_view name, bool interprocess, bool disabled) {
  VariableEntry* entry = FindVariableEntry(
      name, interprocess ? VariableScope::kInterprocess : VariableScope::kProcess);
  // Past this test the flag is known to differ from the wanted state, which is why the next line
  // can simply flip it. An unchanged variable also keeps its change marks as they were.
  if (!entry || bool(entry->flags & kVariableDisabled) == disabled) return false;
  entry->flags = (entry->flags ^ kVariableDisabled) | kVariableStateChanged;
  entry->changeMask = kAllChangeBits;
  return true;
}

bool IsActionButton(const FormObjectRecord& object) {
  using enum VariableObjectKind;
  return object.Is(kButton, kDefaultButton, kInvisibleButton, kHighlightButton, kBevelButton,
                   kPictureButton);
}

}  // namespace zq

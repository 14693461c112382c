// A key is offered, in this order, to the buttons, to an area that has the focus, to the keys that
// end the entry, to the menus, to the entry order and last to the current object.

#include "formruntime/entry/input/entry_keys.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/display/list_layout.h"
#include "formruntime/entry/input/edit_menu.h"
#include "formruntime/entry/input/entry_scrolling.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/object_clicks.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/event_masks.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/records/record_sync.h"
#include "formruntime/entry/records/subform_rows.h"
#include "forms/bound_variable.h"
#include "forms/lists/drop_down.h"
#include "forms/lists/list_interaction.h"
#include "foundation/settings/cust_settings.h"
#include "foundation/text/text_compare.h"
#include "platform/ui/windows.h"
#include "storage/structure/field_array.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

constexpr Modifiers kKeyModifiers = kCommandKey | kShiftKey | kOptionKey;

// An area gets a key with this bit set, and answers with one of the others to pass it on.
constexpr uint32_t kKeyUntreated = 0x80000000;
enum AreaKeyAnswer : uint32_t { kAreaTabs = 110, kAreaTabsBack = 111, kAreaIgnoresKey = 112 };

template <class Test>
VariableObjectRecord* FindVisibleVariable(const EntryState& state, Test test) {
  for (FormObjectRecord* object : state.pageObjects) {
    if (object->AsVariable() && !object->hidden && test(*object->AsVariable()))
      return object->AsVariable();
  }
  return nullptr;
}

VariableObjectRecord* FindButtonWithAction(const EntryState& state, StandardAction action) {
  return FindVisibleVariable(state, [&](const VariableObjectRecord& object) {
    return IsActionButton(object) && object.action == action;
  });
}

// Return starts a new line in a text field and in a variable's text of several lines, and it ends
// the edit of a list's row.
bool TextTakesReturn(EntryState& state) {
  const TextEdit* edit = state.CurrentTextEdit();
  if (!edit) return false;
  if (const FieldObjectRecord* object = state.currentObject->AsField()) {
    const auto* field = LocateBoundField(LevelOf(state, state.CurrentArea()), *object).descriptor;
    return field && field->type == FieldType::kText;
  }
  return state.listEditActive || edit->wraps;
}

VariableObjectRecord* FindButtonForKey(EntryState& state, const EventRecord& event) {
  const char key = event.Character();
  const Modifiers held = event.modifiers & kKeyModifiers;
  const FormObjectRecord* current = state.currentObject;
  const bool confirms = key == kEnterKey || (key == kReturnKey && !TextTakesReturn(state));
  if (confirms && held == 0 && !(current && current->Is(Kind::kPluginArea))) {
    if (IsButtonObject(current)) return state.currentObject->AsVariable();
    if (VariableObjectRecord* button = FindDefaultButton(state)) return button;
  }
  VariableObjectRecord* object = FindVisibleVariable(state, [&](const VariableObjectRecord& each) {
    const KeyEquivalent& wanted = each.key;
    return wanted.character != 0 && UpperCaseChar(wanted.character) == UpperCaseChar(key) &&
           (wanted.modifiers & (kKeyModifiers | kControlKey)) == held &&
           (key != kFunctionKey || wanted.keyCode == event.KeyCode()) &&
           !FindBoundVariable(each).disabled;
  });
  if (object || !state.IsDialog() || key != kEscapeKey) return object;
  return FindButtonWithAction(state, StandardAction::kCancel);
}

void ClickByKey(EntryContext& context, VariableObjectRecord& object) {
  EntryState& state = context.state;
  EventRecord event = context.event;
  event.where = ShownObjectRect(state, object).Centre();
  EntryContext click{state, event};
  if (!ShowsListRows(state)) return ClickFormObject(click, object);
  RunInListZone(state, ListZoneOf(state, object), [&] { ClickFormObject(click, object); });
}

bool HandleButtonShortcut(EntryContext& context) {
  VariableObjectRecord* button = FindButtonForKey(context.state, context.event);
  // A key that is held down does not press the buttons of dialog after dialog.
  if (button && context.event.what != kAutoKey) ClickByKey(context, *button);
  return button != nullptr;
}

// False when the area passes the key on, perhaps as another.
bool OfferKeyToArea(EntryState& state, EventRecord& event) {
  if (!IsAreaObject(state.currentObject) || state.showOptions.listMode() ||
      !state.recordOptions.writeAllowed)
    return false;
  EventRecord marked = event;
  marked.message |= kKeyUntreated;
  PassEventToArea(state, *state.currentObject->AsVariable(), marked);
  const uint32_t answer = gExternalEvent.message;
  if (answer == kAreaTabs || answer == kAreaTabsBack) {
    event.message = kTabKey;
    event.modifiers = answer == kAreaTabsBack ? kShiftKey : 0;
    return false;
  }
  return answer != kAreaIgnoresKey && answer != kNoPluginAnswer;
}

bool Matches(const CustKey& key, const EventRecord& event) {
  if (key.character == 0 || uint8_t(event.Character()) != key.character) return false;
  return key.modifiers != 0 ? event.Has(key.modifiers) : !event.Has(kKeyModifiers);
}

void EndByKey(EntryState& state, StandardAction action) {
  const bool cancels = action == StandardAction::kCancel;
  if (!cancels && !EndObjectEntry(state, RowExit::kLeave)) return;
  state.EndBy(action);
  if (state.showOptions.fieldValueMode()) return;
  ClearEntryModifiedMarks(state);
  state.currentObjectName.clear();
  RunFormEvent(state, nullptr, FormEvent::kClicked);
  ConfirmEndOfEntry(state);
}

// The keys of the structure's settings count for its own forms. A dialog has Escape, and Enter.
bool HandleEndingKey(EntryState& state, const EventRecord& event) {
  const bool dialog = state.IsDialog();
  const bool accepts = Matches(dialog ? CustKey{kEnterKey} : gCust.acceptKey, event);
  const bool cancels = Matches(dialog ? CustKey{kEscapeKey} : gCust.cancelKey, event);
  if (accepts || cancels)
    EndByKey(state, accepts ? StandardAction::kAccept : StandardAction::kCancel);
  return accepts || cancels;
}

// The character that is left when the object's methods have seen it; 0 for none.
char RunKeystrokeEvent(EntryState& state, char key) {
  if (!ObjectWantsEvent(state.currentObject, FormEvent::kKeystroke)) return key;
  state.keyCharacter = key;
  RunFormEvent(state, state.currentObject, FormEvent::kKeystroke, state.CurrentArea());
  return std::exchange(state.keyCharacter, 0);
}

// The next key, if one is waiting that only types.
std::optional<char> TakeTypeAhead(const EntryState& state) {
  EventRecord next;
  if (!TbxEventAvail(kKeyMask | kMouseDownMask, next) || !next.IsKey() || next.Has(kCommandKey) ||
      uint8_t(next.Character()) < ' ' || state.commandKeys[uint8_t(next.Character())]) {
    return std::nullopt;
  }
  return TbxGetNextEvent(kKeyMask, next) && next.IsKey() ? std::optional(next.Character())
                                                         : std::nullopt;
}

void TypeText(EntryState& state, char first) {
  ScrollObjectIntoView(state);
  const TextEdit& edit = *state.activeTextEdit;
  if (edit.selStart != edit.selEnd) state.entryStartText = edit.text;
  for (std::optional<char> next = first; next && state.activeTextEdit;
       next = TakeTypeAhead(state)) {
    const char key = RunKeystrokeEvent(state, *next);
    if (key != 0 && TypeEntryKey(state, key))
      return MoveFocusInEntryOrder(state, EntryDirection::kForward);
  }
}

void HandleKeyInList(EntryState& state, VariableObjectRecord& object, const EventRecord& event) {
  ListObject* list = ResolveObjectList(object);
  if (!list) return;
  if (CheckListEditEnd(*list, event)) {
    RunFormEvent(state, &object, FormEvent::kDataChange);
    if (!(list = ResolveObjectList(object))) return;
  }
  list->marks.Remove(ListMark::kUserChanged);
  {
    const ScopedDrawingState drawing;
    if (!HandleListKey(*list, event) && list->editRecord) object.modified = true;
  }
  if (list->userChanged()) RunFormEvent(state, &object, FormEvent::kClicked);
}

// False when the key is left for the object's text.
bool HandleKeyInVariable(EntryContext& context, VariableObjectRecord& object) {
  EntryState& state = context.state;
  const char key = context.event.Character();
  const bool backward = key == kLeftArrowKey || key == kUpArrowKey;
  const bool forward = key == kRightArrowKey || key == kDownArrowKey;
  switch (object.subKind) {
    case Kind::kButton:
    case Kind::kDefaultButton:
    case Kind::kCheckBox:
      if (key == ' ') ClickByKey(context, object);
      return true;
    case Kind::kRadioButton:
      if (backward || forward) {
        const auto direction = backward ? EntryDirection::kBackward : EntryDirection::kForward;
        ClickByKey(context, *FindAdjacentRadioButton(state.pageObjects, object, direction));
      }
      return true;
    case Kind::kDropDownList:
    case Kind::kDropDownMenu: ClickByKey(context, object); return true;
    case Kind::kHierarchicalList: HandleKeyInList(state, object, context.event); return true;
    case Kind::kComboBox:
      if (key != kUpArrowKey && key != kDownArrowKey) return false;
      if (HandleComboBoxKey(object, context.event)) {
        SetVariableEntryText(state, object);
        object.modified = true;
        RunKeystrokeEvent(state, key);
      }
      return true;
    default: return false;
  }
}

void HandleKeyInObject(EntryContext& context) {
  EntryState& state = context.state;
  FormObjectRecord* object = state.currentObject;
  if (!object) return;
  ClipToSubformRow(state, state.CurrentArea());
  if (object->AsVariable() && HandleKeyInVariable(context, *object->AsVariable())) return;
  if (state.activeTextEdit) {
    TypeText(state, context.event.Character());
  } else if (FieldObjectRecord* field = object->AsField()) {
    ChooseBooleanValue(state, *field, state.CurrentArea(), context.event);
  }
}

}  // namespace

void HandleEntryKey(EntryContext& context) {
  EntryState& state = context.state;
  EventRecord& event = context.event;
  if (HandleButtonShortcut(context) || OfferKeyToArea(state, event) ||
      HandleEndingKey(state, event))
    return;

  const char key = event.Character();
  const bool enters = state.recordOptions.writeAllowed && !state.showOptions.listMode();
  if (enters && state.currentSubform && event.Has(kCommandKey) && Matches(gCust.addRowKey, event)) {
    InsertSubformRow(state);
  } else if (event.Has(kCommandKey) && uint8_t(key) >= ' ' && key != kDeleteKey) {
    HandleEntryMenuChoice(state, MenuChoiceOfKey(key));
  } else if (enters && (key == kTabKey || (key == kReturnKey && !TextTakesReturn(state)))) {
    MoveFocusInEntryOrder(
        state, event.Has(kShiftKey) ? EntryDirection::kBackward : EntryDirection::kForward);
  } else if (enters) {
    HandleKeyInObject(context);
  } else if (state.showOptions.listMode()) {
    ScrollListByKey(state, key);
  }
}

VariableObjectRecord* FindDefaultButton(const EntryState& state) {
  VariableObjectRecord* button = FindVisibleVariable(
      state, [](const VariableObjectRecord& object) { return object.Is(Kind::kDefaultButton); });
  return button || !state.IsDialog() ? button
                                     : FindButtonWithAction(state, StandardAction::kAccept);
}

VariableObjectRecord* FindAdjacentRadioButton(FormObjectSpan objects, VariableObjectRecord& button,
                                              EntryDirection direction) {
  std::vector<VariableObjectRecord*> group;
  for (FormObjectRecord* object : objects) {
    VariableObjectRecord* other = object->AsVariable();
    if (other == &button || (other && InSameRadioGroup(*other, button) && !other->hidden &&
                             !FindBoundVariable(*other).disabled)) {
      group.push_back(other);
    }
  }
  if (group.empty()) return &button;
  const size_t at = std::find(group.begin(), group.end(), &button) - group.begin();
  return group[(at + (direction == EntryDirection::kForward ? 1 : group.size() - 1)) %
               group.size()];
}

}  // namespace zq

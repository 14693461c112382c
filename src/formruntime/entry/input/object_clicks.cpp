/*
 * Operates a single object for a mouse click or a key and notes in the ClickRecord whether it took
 * effect and changed data. OperateEnteredObject serves the object with the focus and runs its
 * event itself where one is due. OperateActiveObject only operates a variable and leaves the event
 * to its caller, so it also serves objects without the focus. Boolean fields take a third way:
 * ChooseBooleanValue stores the value and runs the event without a ClickRecord.
 */
#include "formruntime/entry/input/object_clicks.h"

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/input/dragging.h"
#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/input/scroll_groups.h"
#include "formruntime/entry/input/value_tracking.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/page/object_lists.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/controls/bevel_button.h"
#include "forms/controls/boolean_choice.h"
#include "forms/controls/numeric_state.h"
#include "forms/controls/picture_controls.h"
#include "forms/drawing/look_frames.h"
#include "forms/lists/drop_down.h"
#include "forms/lists/list_interaction.h"
#include "forms/lists/tab_control.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"
#include "storage/records/record_buffer.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

void DragIfHeld(DataObjectRecord& object, const ClickRecord& click) {
  const EventRecord& event = click.context.event;
  // Runs after the click has been handled, so a drag begins only if the button is still down by
  // then. Kinds that follow the mouse until its release never get that far.
  if (object.draggable && event.what == kMouseDown && TbxStillDown()) {
    TrackObject(click.context.state, object, event.where);
  }
}

bool HasChoiceList(EntryState& state, const DataObjectRecord& object) {
  // The display record on the form is asked first and suffices for any object. Only a field has a
  // second source, its descriptor in the structure.
  if (object.displayRecord && object.displayRecord->hasChoiceList) return true;
  if (!object.AsField()) return false;
  const auto* field =
      LocateBoundField(LevelOf(state, state.CurrentArea()), *object.AsField()).descriptor;
  return field && field->Has(kFieldHasChoiceList);
}

// An object with a choice list keeps plain clicks for it.
void ClickInText(EntryState& state, const DataObjectRecord& object, const EventRecord& event) {
  // With the Option key the click reaches the text even if there is a choice list, but never if
  // the text is protected.
  if (state.showOptions.textIsProtected || (HasChoiceList(state, object) && !event.Has(kOptionKey)))
    return;
  ClipToCurrentObject(state);
  const ScopedEditColours colours(state);
  ClickInEntryText(event.where, event.Has(kShiftKey), *state.activeTextEdit,
                   state.entryFormatTable);
  // Following the mouse in the text may have scrolled it.
  SyncTextScrollBar(state);
}

void ClickList(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  const EventRecord& event = click.context.event;
  ListObject* list = ResolveObjectList(object);
  if (!list || event.what != kMouseDown) return;
  // An edit open in a row is closed before the click is handled, and its change gets an event of
  // its own.
  if (CheckListEditEnd(*list, event)) RunFormEvent(state, &object, FormEvent::kDataChange);

  // The methods may have disposed of the list.
  if (!(list = ResolveObjectList(object))) return;
  const ScopedDrawingState drawing;
  // The mark and the edited row are reset first, so that what they show after HandleListClick
  // comes from this click alone.
  list->marks.Remove(ListMark::kUserChanged);
  list->editedRow = 0;
  // Replaces the mark set by NoteClick: for a list, its own handler decides what a double-click
  // is.
  state.marks.Set(EntryMark::kDoubleClick, HandleListClick(*list, event));
  click.tookEffect = list->userChanged();
  click.dataChanged = list->editedRow != 0;
  DragIfHeld(object, click);
}

void ClickDropDown(VariableObjectRecord& object, ClickRecord& click) {
  const EventRecord& event = click.context.event;
  click.tookEffect = event.IsKey() ? HandleComboBoxKey(object, event) : HandleComboBoxClick(object);
  // The choice changes the variable, but a combo box shows an open edit that still holds the old
  // text.
  if (click.tookEffect && object.Is(Kind::kComboBox))
    SetVariableEntryText(click.context.state, object);
}

void ClickListPopup(VariableObjectRecord& object, ClickRecord& click) {
  ListObject* list = ResolveObjectList(object);
  if (list && click.context.event.what == kMouseDown) PopUpListMenu(*list);
  // The click takes effect whenever there is a list, even for a key, which opens no menu.
  click.tookEffect = list != nullptr;
}

// True when the mouse is released inside, and at once for a key.
bool TrackInverted(const VariableObjectRecord& object, const EventRecord& event) {
  if (event.what != kMouseDown) return true;
  const Rect rect = ToWindowRect(object.rect);
  bool inside = true;
  TbxInvertRect(rect);
  while (TbxStillDown()) {
    if (std::exchange(inside, rect.Contains(TbxGetMouse())) != inside) TbxInvertRect(rect);
  }
  if (inside) TbxInvertRect(rect);
  return inside;
}

void TogglePicture(const EntryState& state, const VariableObjectRecord& object) {
  // Read before the loop, which overwrites the object's own number.
  const bool wasOn = ControlNumberOf(FindBoundVariable(object).value) == 1;
  for (const FormObjectRecord* each : state.pageObjects) {
    const VariableObjectRecord* member = each->AsVariable();
    if (!member || !InSameRadioGroup(*member, object)) continue;
    // The clicked picture flips and the rest of its group goes off. With A on, a click on B gives
    // A 0 and B 1; a second click on B leaves both at 0. Unlike radio buttons, the group may thus
    // end with none on.
    StoreControlNumber(*member, member == &object && !wasOn);
    TbxInvalRect(ToWindowRect(member->rect));
  }
}

// For the kinds whose click is no more than followed: true when it took effect.
bool TrackSimpleObject(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  const EventRecord& event = click.context.event;
  switch (object.subKind) {
    // Nothing is drawn and the mouse is not followed, so the click counts at once, wherever the
    // button is released.
    case Kind::kInvisibleButton: return true;
    case Kind::kHighlightButton:
    case Kind::kPictureToggle: return TrackInverted(object, event);
    case Kind::kPopupMenu: return TrackPopupMenu(object);
    case Kind::kScrollableArea: return ClickAreaRow(state.pageObjects, object, event.where.v);
    case Kind::kThermometer:
    case Kind::kRuler:
    case Kind::kDial: return TrackIndicator(state, object, event.where);
    case Kind::kTabControl: return TrackTabControlClick(object, event);
    case Kind::kPicturePopup: {
      // The pop-up opens at the mouse-down point on the screen; the click knows it in the window.
      EventRecord onScreen = event;
      onScreen.where = state.window->ToGlobal(event.where);
      return HandlePicturePopupClick(object, onScreen);
    }
    case Kind::kGridPalette: return HandleGridPaletteClick(object);
    case Kind::kPictureButton:
      return HandlePictureButtonClick(object, event, state.formRecord->lookNumber);
    case Kind::kBevelButton:
      // A key presses the button without any tracking. The toggle and radio kinds below go to the
      // handler for keys as well.
      if (event.IsKey()) return true;
      [[fallthrough]];
    case Kind::kBevelToggle:
    case Kind::kBevelRadio: return HandleLookButtonClick(object, state.pageObjects);
    default: return false;
  }
}

void ClickSimpleObject(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  click.tookEffect = TrackSimpleObject(object, click);
  if (click.tookEffect) {
    TbxInvalRect(ToWindowRect(object.rect));
    if (object.Is(Kind::kPictureToggle)) TogglePicture(state, object);
    if (object.Is(Kind::kInvisibleButton, Kind::kHighlightButton)) StoreControlNumber(object, 1);
  }
  // Draws what has just been made invalid before a drag may begin.
  if (object.draggable) UpdateEntryWindow(state);
  DragIfHeld(object, click);
  // The button's action comes last, once its number is stored and a drag is over.
  if (click.tookEffect && IsActionButton(object)) DoButtonAction(object, click);
}

// A radio button takes the focus once it is the one that is on.
void ClickRadioAndFocus(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  // The button is switched before the old entry is asked to end. If that refuses, the button stays
  // on and the focus stays where it was.
  ClickRadioButton(object, click);
  if (click.tookEffect && object.enterable && &object != state.currentObject &&
      EndObjectEntry(state, RowExit::kLeave)) {
    BeginObjectEntry(state, object);
  }
}

BooleanChoice ReadBoolean(const EntryState& state, const BoundField& field, int number) {
  // A record knows only true and false. In field value mode the value may also be undetermined,
  // and it is kept in an array that starts at 0, so field 1 is found at index 0.
  if (!state.showOptions.fieldValueMode())
    return BooleanChoice(GetFieldValue(field.fields, field.record, number).number != 0);
  const std::optional<bool> truth = state.fieldValues[number - 1].truth;
  return truth ? BooleanChoice(*truth) : BooleanChoice::kUndetermined;
}

}  // namespace

void OperateEnteredObject(DataObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  const EventRecord& event = click.context.event;
  VariableObjectRecord* variable = object.AsVariable();
  const bool onArrow =
      object.Is(Kind::kComboBox) && IsClickOnDropDownArrow(ToWindowRect(object.rect), event.where);
  // An open edit takes the click, except on the arrow of a combo box, which goes on to
  // OperateActiveObject and opens the list.
  if (state.activeTextEdit && !onArrow) return ClickInText(state, object, event);

  if (IsAreaObject(&object)) return PassEventToArea(state, *variable, event);
  // The two enterable kinds hold nothing to operate, so they pass on to the picture and drag
  // handling below.
  if (variable && !object.Is(Kind::kEnterable, Kind::kDialogEnterable)) {
    OperateActiveObject(*variable, click);
    if (!click.tookEffect && IsActionButton(object)) state.currentObjectName.clear();
    return RunButtonClickEvent(object, click);
  }
  // Fields of other types can be passed too, since ChooseBooleanValue returns at once for them.
  if (FieldObjectRecord* field = object.AsField())
    ChooseBooleanValue(state, *field, state.CurrentArea(), event);
  AdjustPictureOnBackground(state, object, event.where);
  DragIfHeld(object, click);
}

void OperateActiveObject(VariableObjectRecord& object, ClickRecord& click) {
  EntryState& state = click.context.state;
  // Cleared first, so that the early returns for a disabled variable or a combo box without focus
  // read as no effect, and callers run no event.
  click.tookEffect = false;
  if (FindBoundVariable(object).disabled) return;
  // Kinds that return from here skip ApplyGoToPageChoice. Those that break, and the default, reach
  // it and may choose a page.
  switch (object.subKind) {
    case Kind::kButton:
    case Kind::kDefaultButton: return ClickButton(object, click);
    case Kind::kCheckBox: return ClickCheckBox(object, click);
    case Kind::kRadioButton: return ClickRadioAndFocus(object, click);
    case Kind::kHierarchicalList: return ClickList(object, click);
    case Kind::kHierarchicalPopup: return ClickListPopup(object, click);
    case Kind::kChartArea:
    case Kind::kPluginArea:
      gExternalEvent = click.context.event;
      CallObjectMethodAndRedraw(state, object);
      click.tookEffect = true;
      return;
    case Kind::kComboBox:
      // Without the focus there is no open edit of this combo box to receive the chosen text.
      if (&object != state.currentObject) return;
      [[fallthrough]];
    case Kind::kDropDownList:
    case Kind::kDropDownMenu: ClickDropDown(object, click); break;
    default: ClickSimpleObject(object, click);
  }
  if (click.tookEffect) ApplyGoToPageChoice(state, object);
}

void ChooseBooleanValue(EntryState& state, FieldObjectRecord& object, SubformArea* row,
                        const EventRecord& event) {
  // A null row finds the field on the form's level; otherwise it is found in the record of that
  // subform row.
  const BoundField field = LocateBoundField(LevelOf(state, row), object);
  if (!field.descriptor || field.descriptor->type != FieldType::kBoolean) return;
  // Field value mode needs no record, because it stores in state.fieldValues.
  if (!state.showOptions.fieldValueMode() && !field.record) return;
  const int number = object.fieldNumber;
  const Rect rect = ToWindowRect(object.rect);
  const BooleanChoice before = ReadBoolean(state, field, number);
  const BooleanChoice choice = HandleBooleanFieldChoice(event, rect, before, object.text, &object,
                                                        state.showOptions.fieldValueMode());
  TbxInvalRect(rect);
  if (state.showOptions.fieldValueMode()) {
    // Here the value is only kept for later: no record changes and no event runs.
    state.fieldValues[number - 1].truth = choice == BooleanChoice::kUndetermined
                                              ? std::nullopt
                                              : std::optional(choice == BooleanChoice::kTrue);
    return;
  }
  // A key that changes nothing ends here. A mouse click that picks the same value again still
  // stores it and runs its event.
  if (event.IsKey() && choice == before) return;
  ClearEntryModifiedMarks(state, field.record);
  SetFieldValue(field.fields, *field.record, number,
                FieldValue::Boolean(choice == BooleanChoice::kTrue));
  RunFormEvent(state, &object,
               state.doubleClick() ? FormEvent::kDoubleClicked : FormEvent::kClicked, row);
}

void ApplyGoToPageChoice(EntryState& state, const VariableObjectRecord& object) {
  if (object.action != StandardAction::kGoToPage) return;
  int page = ValueAsLongOrSelection(FindBoundVariable(object).value);
  // The number in a tab control's variable, unless that is an array, refers to a list. If it is 12
  // and list 12 has its third row selected, the page becomes 3 and not 12.
  const bool holdsList = object.Is(Kind::kTabControl) && !FindBoundVariable(object).value.IsArray();
  if (const ListObject* list = holdsList ? FindList(page) : nullptr) page = list->selectedRow;
  // The page is only requested here. Zero or less, as when nothing is selected, leaves an earlier
  // request standing.
  if (page > 0) state.pending.page = page;
}

}  // namespace zq

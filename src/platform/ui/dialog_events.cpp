// What the mouse and the keyboard do in a dialog.

#include <cctype>

#include "platform/ui/frame.h"
#include "platform/ui/internal/dialog_state.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/sound.h"

namespace zq {
namespace {

constexpr Ticks kModalSleep = 8;
constexpr Ticks kButtonFlashTicks = 4;

// An item without a control, such as a text or a field, counts as usable.
bool IsUsable(const DialogItem& item) {
  return !item.control || (item.control->visible && item.control->IsActive());
}

bool IsRadioButton(const DialogItem& item) { return item.type == DialogItemType::kRadioButton; }

// Of several radio buttons only the chosen one is a stop for Tab; the arrows reach the others.
bool IsTabStop(const DialogState& state, const DialogItem& item) {
  if (item.type == DialogItemType::kEditText) return true;
  if (!item.control || !IsUsable(item) || item.control->kind == ControlKind::kScrollBar)
    return false;
  const auto isChosen = [](const DialogItem& other) {
    return IsRadioButton(other) && IsUsable(other) && TbxGetControlValue(other.control) != 0;
  };
  // All the radio buttons of a dialog count as one group here. While none of them is on, each
  // usable one is a stop, or Tab could not reach the group at all.
  return !IsRadioButton(item) || isChosen(item) ||
         std::none_of(state.items.begin(), state.items.end(), isChosen);
}

// Goes round from an item, or from the ends when that is 0. Gives 0 when nothing is found.
template <class Predicate>
int FindNextItem(DialogState& state, int from, int direction, Predicate wanted) {
  const int count = state.Count();
  // Going backwards from 0 starts at 1, so that the first step lands on the last item: with 5
  // items, (1 - 1 - 1 + 5) % 5 + 1 = 5. Forwards from 0, the first step gives 1.
  int number = from == 0 && direction < 0 ? 1 : from;
  // As many tries as items brings the search back to where it began, so the starting item is
  // tested last and is found again if it is the only match. With no items the loop never divides
  // by 0.
  for (int tries = 0; tries < count; ++tries) {
    number = (number - 1 + direction + count) % count + 1;
    if (wanted(*state.Item(number))) return number;
  }
  return 0;
}

// Turns an item number into the answer for the program: 0, meaning no hit, if the item is missing,
// disabled, hidden or inactive.
int Reported(DialogState& state, int number) {
  const DialogItem* item = state.Item(number);
  return item && item->enabled && IsUsable(*item) ? number : 0;
}

int PressByKey(DialogState& state, int number) {
  if (!Reported(state, number)) return 0;
  Control* control = state.Item(number)->control;
  if (control && control->kind == ControlKind::kPushButton) {
    TbxHiliteControl(control, kInButton);
    // The frame must be presented before the delay, or the highlight would be gone again before it
    // was seen.
    PresentFrame();
    TbxDelay(kButtonFlashTicks);
    TbxHiliteControl(control, kNoPart);
  }
  return number;
}

void MoveFocus(Window* dialog, int direction) {
  DialogState& state = *dialog->dialog;
  const auto isStop = [&](const DialogItem& item) { return IsTabStop(state, item); };
  // If there is no stop at all, the search gives 0 and the dialog is left without focus.
  layer::SetDialogFocus(dialog, FindNextItem(state, state.focusItem, direction, isStop));
}

// The next radio button is reported as hit; turning it on is the program's business.
int StepRadioButtons(Window* dialog, int direction) {
  DialogState& state = *dialog->dialog;
  const DialogItem* focused = state.Item(state.focusItem);
  const auto isChosen = [](const DialogItem& item) {
    return IsRadioButton(item) && TbxGetControlValue(item.control) != 0;
  };
  // Starts from the focused radio button, else from the one that is on. If neither exists this is
  // 0, and the search goes from the ends.
  const int from =
      focused && IsRadioButton(*focused) ? state.focusItem : FindNextItem(state, 0, 1, isChosen);
  const int next = FindNextItem(state, from, direction, [](const DialogItem& item) {
    return IsRadioButton(item) && IsUsable(item);
  });
  if (next) layer::SetDialogFocus(dialog, next);
  return Reported(state, next);
}

void PasteIntoField(TextEdit* edit) {
  const int start = edit->selStart;
  TbxTEPaste(edit);
  const size_t lineEnd = edit->text.find('\r', start);
  // A field that does not wrap keeps only the first line of what was pasted. With "ab\rcd" pasted
  // at 3, the selection ends at 8 and the return is at 5, so 5 to 8 is deleted. When no return is
  // found, npos is beyond any selection and nothing is cut.
  if (edit->wraps || lineEnd >= size_t(edit->selEnd)) return;
  TbxTESetSelect(int(lineEnd), edit->selEnd, edit);
  TbxTEDelete(edit);
}

void EditByKey(Window* dialog, const EventRecord& event) {
  const layer::ScopedFieldColours colours(dialog);
  TextEdit* edit = dialog->dialog->edit.get();
  const uint8_t key = event.Character();
  // Arrows, delete and other control codes go to the editor even with the command key, along with
  // the modifiers. Other command keys are taken as shortcuts, and those not listed below do
  // nothing. The key is unsigned because std::tolower does not accept negative codes.
  if (!event.Has(kCommandKey) || key < ' ' || key == kDeleteKey) {
    return TbxTEKey(char(key), edit, event.modifiers);
  }
  switch (std::tolower(key)) {
    case 'a': return TbxTESetSelect(0, edit->Length(), edit);
    case 'c': return TbxTECopy(edit);
    case 'v': return PasteIntoField(edit);
    case 'x': return TbxTECut(edit);
  }
}

// A control or a field counts before a text or a user item that lies over it.
int ItemAt(DialogState& state, Point local) {
  int passive = 0;
  for (int number = 1; number <= state.Count(); ++number) {
    const DialogItem& item = *state.Item(number);
    const bool field = item.type == DialogItemType::kEditText;
    const Rect rect = field          ? layer::EditTextBox(item.rect)
                      : item.control ? item.control->rect
                                     : item.rect;
    if (!rect.Contains(local) || !IsUsable(item)) continue;
    if (field || item.control) return number;
    // Remembers the first enabled passive item but goes on looking: a click where user item 1 lies
    // over button 4 must still give 4.
    if (!passive && item.enabled) passive = number;
  }
  return passive;
}

void UpdateDialog(Window* dialog) {
  const ScopedPort port(dialog);
  TbxBeginUpdate(dialog);
  TbxDrawDialog(dialog);
  TbxEndUpdate(dialog);
}

void ActivateDialog(Window* dialog, bool active) {
  const layer::ScopedFieldColours colours(dialog);
  (active ? TbxTEActivate : TbxTEDeactivate)(dialog->dialog->edit.get());
}

Window* DialogOfEvent(const EventRecord& event) {
  // Updates and activations carry the window they are for, which need not be in front; other
  // events go to the front window.
  const bool namesWindow = event.what == kUpdateEvent || event.what == kActivateEvent;
  Window* window = namesWindow ? event.window : TbxFrontWindow();
  return IsLiveWindow(window) && window->dialog ? window : nullptr;
}

// Only keys and clicks can hit an item; updates and activations are served here and give 0.
int HandleDialogEvent(Window* dialog, const EventRecord& event) {
  if (event.IsKey()) return layer::HandleDialogKey(dialog, event);
  if (event.what == kMouseDown) return layer::HandleDialogClick(dialog, event);
  if (event.what == kUpdateEvent) UpdateDialog(dialog);
  if (event.what == kActivateEvent) ActivateDialog(dialog, event.Has(kActiveFlag));
  return 0;
}

// An update that nobody serves would come again for ever.
void ServeOtherWindow(Window* window) {
  if (!IsLiveWindow(window)) return;
  if (window->dialog) return UpdateDialog(window);
  if (gFrameHooks.windowExposed) gFrameHooks.windowExposed(window);
  TbxBeginUpdate(window);
  TbxEndUpdate(window);
}

int HandleModalEvent(Window* dialog, const EventRecord& event) {
  const DialogState& state = *dialog->dialog;
  // An abort is answered like the cancel button, or like OK in a dialog that has none, so that the
  // modal loop ends.
  if (event.what == kAbortEvent) return state.cancelItem ? state.cancelItem : kOkItem;
  if (event.what == kNullEvent) {
    const CursorShape shape = layer::IdleDialog(dialog, TbxGetGlobalMouse());
    if (state.edit) TbxSetCursor({shape});
  }
  // Events that name no window belong to the dialog. Of those for other windows only updates are
  // served; the rest are dropped while the dialog is modal.
  if (!event.window || event.window == dialog) return HandleDialogEvent(dialog, event);
  if (event.what == kUpdateEvent) ServeOtherWindow(event.window);
  return 0;
}

}  // namespace

namespace layer {

int HandleDialogClick(Window* dialog, const EventRecord& event) {
  DialogState& state = *dialog->dialog;
  const auto [part, window] = TbxFindWindow(event.where);
  if (window != dialog) {
    TbxSysBeep();
    return 0;
  }
  if (part == WindowPart::kGoAway) {
    return TbxTrackGoAway(dialog, event.where) ? Reported(state, state.cancelItem) : 0;
  }
  const Point local = dialog->ToLocal(event.where);
  const int number = ItemAt(state, local);
  const DialogItem* item = state.Item(number);
  if (!item) return 0;
  const ScopedPort port(dialog);
  // The mouse was released outside the part where it was pressed, so the click is taken back.
  if (item->control && TbxTrackControl(item->control, local) == kNoPart) return 0;
  // With the focus dropped, the arrow keys start from the button that is on and not from one
  // focused earlier. A dialog with a field keeps its focus, so that typing still goes there.
  if (IsRadioButton(*item) && !state.edit) SetDialogFocus(dialog, 0);
  if (item->type == DialogItemType::kEditText) {
    // The focus must move before the click is passed on, because state.edit has to be the editor
    // of this field.
    if (!state.IsEditing(number)) SetDialogFocus(dialog, number);
    const ScopedFieldColours colours(dialog);
    TbxTEClick(local, event.Has(kShiftKey), state.edit.get());
  }
  return item->enabled ? number : 0;
}

int HandleDialogKey(Window* dialog, const EventRecord& event) {
  DialogState& state = *dialog->dialog;
  const char key = event.Character();
  // A key that is held down must not answer the next dialog too.
  const bool fresh = event.what == kKeyDown;
  if (key == kReturnKey || key == kEnterKey)
    return fresh ? PressByKey(state, state.ReturnItem()) : 0;
  if (key == kEscapeKey) return fresh ? PressByKey(state, state.cancelItem) : 0;
  if (key == kTabKey) {
    MoveFocus(dialog, event.Has(kShiftKey) ? -1 : 1);
    return 0;
  }
  // In a field that wraps, these arrows move between lines; a field of one line has no use for
  // them and leaves them to the radio buttons.
  if ((key == kUpArrowKey || key == kDownArrowKey) && !(state.edit && state.edit->wraps)) {
    return StepRadioButtons(dialog, key == kUpArrowKey ? -1 : 1);
  }
  // Without a field, Space presses the focused item and other keys are ignored. From here on there
  // is an editor, which EditByKey relies on.
  if (!state.edit) return key == ' ' && fresh ? PressByKey(state, state.focusItem) : 0;
  EditByKey(dialog, event);
  // Each key passed to the field reports the field, so the program can follow the text as it is
  // typed.
  return Reported(state, state.focusItem);
}

// Keeps the editor's idle work going and gives the shape that suits the place under the mouse.
// Setting the cursor is left to the caller.
CursorShape IdleDialog(Window* dialog, Point globalMouse) {
  DialogState& state = *dialog->dialog;
  TbxTEIdle(state.edit.get());
  const DialogItem* item = state.Item(ItemAt(state, dialog->ToLocal(globalMouse)));
  return item && item->type == DialogItemType::kEditText ? CursorShape::kIBeam
                                                         : CursorShape::kArrow;
}

int ModalDialog(const ModalFilter& filter) {
  Window* dialog = TbxFrontWindow();
  if (!dialog || !dialog->dialog) {
    TbxSystemTask();
    return 0;
  }
  // The dialog may be closed while events are awaited or by the filter, so the id is looked up
  // before each use of the pointer.
  const ObjectId id = dialog->id;
  while (FindById<Window>(id)) {
    EventRecord event{.what = kRealWaitRequest};
    TbxWaitNextEvent(kEveryEvent & ~kHighLevelMask, event, kModalSleep);
    int item = 0;
    // A filter that returns true ends the call with its own item, even if that is 0. Otherwise its
    // item is overwritten below, and the loop goes on until an item is hit or the dialog is gone.
    if (FindById<Window>(id) && filter && filter(dialog, event, item)) return item;
    if (FindById<Window>(id) && (item = HandleModalEvent(dialog, event))) return item;
  }
  return 0;
}

}  // namespace layer

bool TbxIsDialogEvent(const EventRecord& event) {
  const Window* dialog = DialogOfEvent(event);
  if (!dialog || dialog->windowKind != kDialogWindowKind) return false;
  if (event.what != kMouseDown) return true;
  const WindowHit hit = TbxFindWindow(event.where);
  // A click on the frame, such as the close box, or on another window is not the dialog's, so the
  // program handles it.
  return hit.window == dialog && hit.part == WindowPart::kContent;
}

DialogHit TbxDialogSelect(const EventRecord& event) {
  Window* dialog = DialogOfEvent(event);
  if (!dialog) return {};
  if (event.what == kNullEvent) layer::IdleDialog(dialog, event.where);
  // An event that was served without a hit still names the dialog, with item 0; an empty result
  // means that the event was for no dialog.
  return {dialog, HandleDialogEvent(dialog, event)};
}

}  // namespace zq

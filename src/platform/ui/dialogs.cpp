// A dialog's items: making, changing and drawing them.

#include "platform/ui/dialogs.h"

#include <tuple>

#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/control_painters.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/dialog_state.h"
#include "platform/ui/internal/theme.h"

namespace zq {
namespace {

// Builds a dialog's items on a window, numbers them from 1, and draws or changes them through its
// DialogState. The text of an edit field has two homes: the item, and, while the field has the
// focus, the one live edit in the state. SetDialogFocus moves it between them, so code that reads,
// replaces or draws an item must mind which of the two is current. TbxAttachDialogItems has to
// come first, as it makes that state. These four texts are shared by all dialogs and put in only
// at drawing.
std::array<std::string, 4> gParamTexts;

DialogState* StateOf(const Window* dialog) {
  return IsLiveWindow(dialog) ? dialog->dialog.get() : nullptr;
}

DialogItem* FindItem(const Window* dialog, int item) {
  DialogState* state = StateOf(dialog);
  return state ? state->Item(item) : nullptr;
}

std::optional<ControlKind> ControlKindOf(DialogItemType type) {
  if (type == DialogItemType::kButton) return ControlKind::kPushButton;
  if (type == DialogItemType::kCheckBox) return ControlKind::kCheckBox;
  if (type == DialogItemType::kRadioButton) return ControlKind::kRadioButton;
  return {};
}

std::string WithParamTexts(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The subtraction wraps for characters below '0', so the one comparison that follows rejects
    // them too. "^2" gives 2 and is replaced; "^9" gives 9 and stays as written, as does a caret
    // at the very end. Inserted text is not searched again.
    const size_t index = text[i] == '^' && i + 1 < text.size() ? text[i + 1] - '0' : SIZE_MAX;
    if (index < gParamTexts.size()) {
      result += gParamTexts[index];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// With a line height of 16, a field 31 high keeps to one line and one 32 high wraps.
bool HoldsOneLine(const Rect& rect) { return rect.Height() < 2 * MeasureFont({}).LineHeight(); }

OwnedTextEdit NewItemEdit(Window* dialog, const DialogItem& item) {
  const theme::ScopedCanvas canvas(dialog);
  OwnedTextEdit edit(TbxTENew(item.rect, item.rect));
  edit->wraps = !HoldsOneLine(item.rect);
  edit->autoView = true;
  TbxTESetText(item.text, edit.get());
  return edit;
}

void PaintEditText(Window* dialog, int number) {
  DialogState& state = *dialog->dialog;
  const DialogItem& item = *state.Item(number);
  const bool focused = state.IsEditing(number);
  const Rect box = layer::EditTextBox(item.rect);
  TbxEraseRect(box);
  if (gControlPainters.paintWell) {
    const Rect inside = box.Inset(gControlPainters.wellWidth);
    theme::Fill(inside, theme::kPaper);
    gControlPainters.paintWell(inside);
  } else {
    theme::FillRounded(box, 4, theme::kPaper, focused ? theme::Accent() : theme::kOutline);
  }
  const layer::ScopedFieldColours colours(dialog);
  // A field without the focus gets an edit for this one call, filled from the item; it is gone
  // when the statement ends.
  TbxTEUpdate(item.rect, focused ? state.edit.get() : NewItemEdit(dialog, item).get());
}

void PaintIcon(const DialogItem& item) {
  TbxEraseRect(item.rect);
  if (const std::unique_ptr<ColourIcon> icon = TbxGetCIcon(item.resourceId)) {
    return TbxPlotCIcon(item.rect, *icon);
  }
  TbxPlotIcon(item.rect, TbxGetIcon(item.resourceId));
}

// The button that Return would press stands out.
void MarkButtons(DialogState& state) {
  for (int number = 1; number <= state.Count(); ++number) {
    Control* control = state.Item(number)->control;
    if (!control) continue;
    const auto wanted = std::pair(number == state.ReturnItem(), number == state.focusItem);
    // Only what changes is drawn. With button 1 as default, moving the focus from a field to push
    // button 2 redraws those two: 1 loses its mark, and 2 becomes both default and focused.
    if (wanted == std::pair(control->isDefault, control->hasFocus)) continue;
    std::tie(control->isDefault, control->hasFocus) = wanted;
    TbxDraw1Control(control);
  }
}

}  // namespace

// A focused push button takes Return from the default button, unless it opens a menu.
int DialogState::ReturnItem() {
  const Control* focused = Item(focusItem) ? Item(focusItem)->control : nullptr;
  const bool onButton = focused && focused->kind == ControlKind::kPushButton && !focused->opensMenu;
  return onButton ? focusItem : defaultItem;
}

namespace layer {

ScopedFieldColours::ScopedFieldColours(Window* dialog)
    : port_(dialog), colours_({kWhiteRGB, RGBColor::FromPixel(theme::Text())}) {}

Rect EditTextBox(const Rect& textRect) { return textRect.Inset(-5, -4); }

void DrawDialogItem(Window* dialog, int number) {
  // A copy, so a user item's procedure may replace its own item while it runs. A number that is
  // not there comes back as a user item without a procedure, and the function returns before it
  // sets up a canvas.
  const DialogItem item = TbxGetDialogItem(dialog, number);
  if (item.control) return TbxDraw1Control(item.control);
  if (item.type == DialogItemType::kUser && !item.draw) return;
  const theme::ScopedCanvas canvas(dialog);
  switch (item.type) {
    case DialogItemType::kUser: return item.draw(dialog, number);
    case DialogItemType::kStaticText:
      TbxSetFont(item.font);
      TbxRGBForeColor(RGBColor::FromPixel(item.secondary ? theme::kSecondaryText : theme::Text()));
      return TbxTextBox(WithParamTexts(item.text), item.rect);
    case DialogItemType::kEditText: return PaintEditText(dialog, number);
    case DialogItemType::kIcon: return PaintIcon(item);
    case DialogItemType::kPicture: return TbxDrawPicture(TbxGetPicture(item.resourceId), item.rect);
    default: return;
  }
}

void SetDialogFocus(Window* dialog, int number) {
  DialogState& state = *dialog->dialog;
  const int former = std::exchange(state.focusItem, number);
  // Moving the edit out first makes the former field count as unfocused, so it is drawn from its
  // item, which must have its text back by then.
  if (const OwnedTextEdit edit = std::move(state.edit)) {
    state.Item(former)->text = edit->text;
    DrawDialogItem(dialog, former);
  }
  if (const DialogItem* item = state.Item(number);
      item && item->type == DialogItemType::kEditText) {
    state.edit = NewItemEdit(dialog, *item);
    state.edit->selStart = 0;
    state.edit->active = true;
    DrawDialogItem(dialog, number);
  }
  // Comes last, since ReturnItem depends on the new focus.
  MarkButtons(state);
}

Rect CentredDialogRect(int width, int height) {
  const Rect area = GetFrameWorkArea();
  const int top = area.top + kWindowTitleBarHeight;
  // A third of the spare height goes above: with 300 left over, 100 lie above and 200 below. For a
  // dialog that is too large the spare space counts as 0, not as a negative offset.
  return Rect::FromSize(
      {std::max(0, (area.Width() - width) / 2), top + std::max(0, area.bottom - top - height) / 3},
      width, height);
}

}  // namespace layer

void TbxAttachDialogItems(Window* window, std::vector<DialogItem> items, int defaultItem,
                          int cancelItem) {
  if (!IsLiveWindow(window)) return;
  window->windowKind = kDialogWindowKind;
  window->contentColour = window->colours.back = RGBColor::FromPixel(theme::Face());
  const theme::ScopedCanvas canvas(window);
  TbxEraseRect(window->portRect);
  for (DialogItem& item : items) {
    if (const std::optional<ControlKind> kind = ControlKindOf(item.type)) {
      item.control = TbxNewControl(window, {.rect = item.rect, .title = item.text, .kind = *kind});
    }
  }
  const auto field = std::find_if(items.begin(), items.end(), [](const DialogItem& item) {
    return item.type == DialogItemType::kEditText;
  });
  // Worked out before the list is moved away. Index 2 is item 3, and 0 leaves the focus nowhere.
  const int firstField = field == items.end() ? 0 : int(field - items.begin()) + 1;
  window->dialog.reset(new DialogState{std::move(items), defaultItem, cancelItem});
  layer::SetDialogFocus(window, firstField);
}

int TbxCountDialogItems(const Window* dialog) {
  const DialogState* state = StateOf(dialog);
  return state ? state->Count() : 0;
}

DialogItem TbxGetDialogItem(const Window* dialog, int item) {
  const DialogItem* found = FindItem(dialog, item);
  if (!found) return {};
  DialogItem copy = *found;
  if (dialog->dialog->IsEditing(item)) copy.text = dialog->dialog->edit->text;
  return copy;
}

void TbxSetDialogItem(Window* dialog, int item, DialogItem value) {
  DialogItem* found = FindItem(dialog, item);
  if (!found) return;
  // The live edit must go before the item is replaced, or its text would later be written over the
  // new value.
  if (dialog->dialog->focusItem == item) layer::SetDialogFocus(dialog, 0);
  // A displaced control is only hidden here; the window's list of controls is not touched.
  if (found->control && found->control != value.control) found->control->visible = false;
  *found = std::move(value);
}

std::string TbxGetDialogItemText(const Window* dialog, int item) {
  return TbxGetDialogItem(dialog, item).text;
}

void TbxSetDialogItemText(Window* dialog, int item, std::string_view text) {
  DialogItem* found = FindItem(dialog, item);
  if (!found) return;
  found->text = text;
  if (found->control) found->control->title = text;
  if (!dialog->dialog->IsEditing(item)) return layer::DrawDialogItem(dialog, item);
  // Dropped without saving, or SetDialogFocus would copy the typed text back over the new one. The
  // field then gets a fresh edit from the item.
  dialog->dialog->edit = nullptr;
  layer::SetDialogFocus(dialog, item);
}

void TbxParamText(std::string_view text0, std::string_view text1, std::string_view text2,
                  std::string_view text3) {
  gParamTexts = {std::string(text0), std::string(text1), std::string(text2), std::string(text3)};
}

void TbxDrawDialog(Window* dialog) {
  if (!StateOf(dialog)) return;
  for (int item = 1; item <= TbxCountDialogItems(dialog); ++item) {
    layer::DrawDialogItem(dialog, item);
  }
  // A user item may have brought a control of its own, as a list does its scroll bar.
  for (const auto& control : dialog->controls) {
    if (control->kind == ControlKind::kScrollBar) TbxDraw1Control(control.get());
  }
}

}  // namespace zq

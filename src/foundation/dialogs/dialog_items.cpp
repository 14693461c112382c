/*
 * Reads and changes single items through the layer's item record, making the dialog the current
 * port wherever something is drawn or marked for redrawing.
 */
#include "foundation/dialogs/dialog_items.h"

#include "platform/graphics/graphics.h"

namespace zq {

Rect GetDialogItemRect(const Window* dialog, int item) {
  return TbxGetDialogItem(dialog, item).rect;
}

void SetDialogItemRect(Window* dialog, int item, const Rect& rect) {
  const ScopedPort port(dialog);
  DialogItem value = TbxGetDialogItem(dialog, item);
  const Rect old = std::exchange(value.rect, rect);
  TbxEraseRect(old);
  TbxInvalRect(old);
  TbxInvalRect(rect);
  TbxSetDialogItem(dialog, item, value);
  // Past here the control is made to follow its item's new rectangle.
  if (!value.control || rect == old) return;
  TbxMoveControl(value.control, rect.left, rect.top);
  TbxSizeControl(value.control, rect.Width(), rect.Height());
}

void InvalDialogItem(Window* dialog, int item) {
  const ScopedPort port(dialog);
  TbxInvalRect(GetDialogItemRect(dialog, item));
}

void DrawDialogItemLine(Window* dialog, int item) {
  const ScopedPort port(dialog);
  // Default pen and colours, so that whatever was set before does not show in the line.
  const ScopedPen pen(PenState{});
  const ScopedColours colours(PortColours{});
  TbxFrameRect(GetDialogItemRect(dialog, item));
}

void PlaceControlInRect(Control* control, const Rect& rect) {
  if (!control) return;
  // Marked invisible while it moves, so that neither call draws; the old visibility returns at the
  // end.
  const ScopedValue unseen(control->visible, false);
  TbxMoveControl(control, rect.left, rect.top);
  TbxSizeControl(control, rect.Width(), rect.Height());
}

}  // namespace zq

/*
 * Keeps a platform control in step with a dialog item and turns a completed click into a command
 * for the parent view. Setup creates the control, and until it has succeeded drawing, clicks and
 * value changes do nothing. A click runs from HandleMouse through the control's tracking to the
 * virtual Hit, where check boxes and radio buttons set their value before the base reports it.
 */
#include "formruntime/views/button_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/view_look.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"

namespace zq::views {

ButtonItem::ButtonItem() {
  focusable_ = false;
  showsFocusRing_ = false;
}

// The control goes with its window, which may have gone first.
ButtonItem::~ButtonItem() {
  // The pointer is only compared with what the registry finds under the id, so a control already
  // disposed of with its window is never dereferenced.
  if (control_ && FindById<Control>(controlId_) == control_) TbxDisposeControl(control_);
}

bool ButtonItem::Setup(std::string_view title, const ItemStyle*) {
  control_ = TbxNewControl(GetWindow(), {.rect = rect_,
                                         .title = std::string(title),
                                         .value = 0,
                                         .minimum = 0,
                                         .maximum = 1,
                                         .kind = ControlProcId()});
  if (control_) controlId_ = control_->id;
  return control_ != nullptr;
}

PortTextState ButtonItem::SaveControlDrawState() const {
  PortTextState saved = SavePortTextState();
  TbxRGBBackColor(ViewBackgroundColour());
  return saved;
}

void ButtonItem::DrawContent() {
  // Draws only when the current port is the window that owns the control; in any other port the
  // item leaves no mark.
  if (!control_ || control_->owner != WindowOfPort(TbxGetPort())) return;
  const PortTextState saved = SaveControlDrawState();
  TbxEraseRect(rect_);
  TbxDraw1Control(control_);
  RestoreControlDrawState(saved);
}

void ButtonItem::HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) {
  if (isMouseUp || !control_) return;
  parent_->ClearTrackedItem();
  const PortTextState saved = SaveControlDrawState();
  lastPart_ = TbxTrackControl(control_, point);
  RestoreControlDrawState(saved);
  // The port's text state is restored before Hit, so the view's action doesn't run with the
  // control's background colour. Tracking that ends in kNoPart reports nothing.
  if (lastPart_ != kNoPart) Hit(point, modifiers);
}

void ButtonItem::SetEnabled(bool enabled, bool) {
  enabled_ = enabled;
  if (!control_) return;
  const PortTextState saved = SaveControlDrawState();
  TbxHiliteControl(control_, enabled ? kNoPart : kControlInactive);
  RestoreControlDrawState(saved);
}

void ButtonItem::SetRect(Rect rect, bool redraw) {
  rect = NormalisedRect(rect);
  if (rect == rect_) return;
  if (control_) {
    // Hidden while it is moved and sized, so that neither step draws the control at a half-changed
    // place; its former visibility then comes back.
    const bool visible = std::exchange(control_->visible, false);
    if (rect.TopLeft() != control_->rect.TopLeft()) TbxMoveControl(control_, rect.left, rect.top);
    if (rect.Width() != control_->rect.Width() || rect.Height() != control_->rect.Height()) {
      TbxSizeControl(control_, rect.Width(), rect.Height());
    }
    control_->visible = visible;
  }
  DialogItem::SetRect(rect, redraw);
}

void ButtonItem::SetValue(int value) {
  if (!control_) return;
  const PortTextState saved = SaveControlDrawState();
  TbxSetControlValue(control_, value);
  RestoreControlDrawState(saved);
}

// -1 tells a missing control from the values 0 and 1.
int ButtonItem::GetValue() const { return control_ ? TbxGetControlValue(control_) : -1; }

bool ButtonItem::Hit(Point, Modifiers) {
  parent_->HandleItemAction(command_, GetValue(), *this);
  return true;
}

bool CheckBoxItem::Hit(Point point, Modifiers modifiers) {
  // Toggled first, so the view receives the new value: a box at 0 reports 1.
  SetValue(GetValue() == 1 ? 0 : 1);
  return ButtonItem::Hit(point, modifiers);
}

bool RadioButtonItem::Hit(Point point, Modifiers modifiers) {
  SetValue(1);
  return ButtonItem::Hit(point, modifiers);
}

}  // namespace zq::views

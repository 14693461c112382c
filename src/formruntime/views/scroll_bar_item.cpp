/*
 * Turns clicks in a toolbox scroll bar into proposals to the item that owns the scrolled content.
 * HandleMouse tracks the thumb itself, while arrow and page parts reach ScrollByPart through the
 * tracking action. Both routes end in OfferToOwner with the value before and the value proposed.
 */
#include "formruntime/views/scroll_bar_item.h"

#include "formruntime/views/dialog_view.h"

namespace zq::views {

bool ScrollBarItem::Setup(std::string_view title, const ItemStyle*) {
  // A square rectangle counts as tall: 15 by 15 gives kTallKind, and only a bar wider than it is
  // high gets kWideKind.
  kind_ = rect_.Height() >= rect_.Width() ? kTallKind : kWideKind;
  control_ = TbxNewControl(GetWindow(), {.rect = rect_,
                                         .title = std::string(title),
                                         .maximum = 0,
                                         .kind = ControlKind::kScrollBar,
                                         .reference = Id()});
  if (control_) controlId_ = control_->id;
  return control_ != nullptr;
}

bool ScrollBarItem::IsOwnersHorizontalBar() const {
  return scrollOwner_ && scrollOwner_->HorizontalScrollBar() == this;
}

void ScrollBarItem::OfferToOwner(int part, int oldValue, int newValue) {
  // The value is set here only after the owner answers true, so a refused arrow step leaves the
  // bar where it was.
  if (scrollOwner_ &&
      scrollOwner_->ScrollBarChanged(part, oldValue, newValue, IsOwnersHorizontalBar())) {
    SetValue(newValue);
  }
}

void ScrollBarItem::HandleMouse(Point& point, Modifiers, bool isMouseUp) {
  if (isMouseUp || !control_) return;
  parent_->ClearTrackedItem();
  // The tracking action finds its item through the control's reference, so the reference must hold
  // this item's id while tracking runs. The earlier reference is put back at the end.
  const int32_t reference = std::exchange(control_->reference, Id());
  lastPart_ = TbxTestControl(control_, point);
  if (lastPart_ == kInThumb) {
    // Read before tracking, because dragging the thumb changes the control's own value.
    const int old = GetValue();
    lastPart_ = TbxTrackControl(control_, point);
    if (lastPart_ != kNoPart) OfferToOwner(lastPart_, old, GetValue());
  } else {
    const ObjectId self = Id();
    lastPart_ = TbxTrackControl(control_, point, [self](Control* control, int part) {
      if (part < kInUpButton || part > kInPageDown) return;
      // The action finds its item through the control, as a stored reference, never an address.
      if (auto* bar = dynamic_cast<ScrollBarItem*>(FindById<MessageObject>(control->reference))) {
        if (bar->Id() == self) bar->ScrollByPart(part);
      }
    });
  }
  TbxSetControlReference(control_, reference);
}

void ScrollBarItem::SetRangeAndPage(int minimum, int maximum, int page) {
  TbxSetControlMaximumAndPage(control_, maximum, page);
  TbxSetControlMinimum(control_, minimum);
}

void ScrollBarItem::SetRange(int minimum, int maximum) {
  TbxSetControlMaximum(control_, maximum);
  TbxSetControlMinimum(control_, minimum);
}

void ScrollBarItem::ScrollByPart(int part) {
  if (!scrollOwner_) return;
  const int value = GetValue();
  switch (part) {
    case kScrollToMinimum: return OfferToOwner(kInThumb, value, GetMinimum());
    case kScrollToMaximum: return OfferToOwner(kInThumb, value, GetMaximum());
    case kInUpButton:
      if (GetMinimum() < value) OfferToOwner(part, value, value - 1);
      return;
    case kInDownButton:
      if (GetMaximum() > value) OfferToOwner(part, value, value + 1);
      return;
    case kInPageUp:
    // A page offers the unchanged value twice; the part code alone tells the owner which way to
    // move. Arrows propose a number: from 5, up offers 4, and at the minimum it offers nothing.
    case kInPageDown: return OfferToOwner(part, value, value);
    default: return OfferToOwner(kNoPart, value, value);
  }
}

}  // namespace zq::views

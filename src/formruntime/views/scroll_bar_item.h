#pragma once

#include "formruntime/views/button_item.h"

// A scroll bar of the layer that scrolls the content of the item that attached it (its owner). The
// owner decides through ScrollBarChanged what a step or a page is; a bar without an owner ignores
// the arrows and the page areas.

namespace zq::views {

// Parts that only the keys reach: Home and End.
inline constexpr int kScrollToMinimum = 1;
inline constexpr int kScrollToMaximum = 2;

class ScrollBarItem : public ButtonItem {
 public:
  // A bar at least as tall as it is wide still carries the horizontal kind, as it always has.
  static constexpr FourCC kTallKind = "hScr"_cc;
  static constexpr FourCC kWideKind = "vScr"_cc;

  ScrollBarItem() { kind_ = kWideKind; }

  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  void Activate(bool) override {}
  bool Setup(std::string_view title, const ItemStyle* style) override;

  void SetRangeAndPage(int minimum, int maximum, int page);
  void SetRange(int minimum, int maximum);
  void ScrollByPart(int part);

 protected:
  ControlKind ControlProcId() const override { return ControlKind::kScrollBar; }

 private:
  bool IsOwnersHorizontalBar() const;
  void OfferToOwner(int part, int oldValue, int newValue);
};

}  // namespace zq::views

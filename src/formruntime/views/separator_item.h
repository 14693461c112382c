#pragma once

#include "formruntime/views/dialog_item.h"

// A bar five pixels thick that the user drags to share the room between the areas on either side;
// the view lays its items out again afterwards. Its longer side gives its direction.

namespace zq::views {

class SeparatorItem : public DialogItem {
 public:
  static constexpr FourCC kKind = "eSEP"_cc;
  static constexpr int kThickness = 5;

  SeparatorItem() {
    kind_ = kKind;
    wantsCursor_ = true;
  }

  void DrawContent() override;
  void AdjustCursor(Point, Modifiers) override;
  void HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) override;
  void SetRect(Rect rect, bool redraw) override;
  bool Setup(std::string_view title, const ItemStyle* style) override;

 private:
  Rect Normalised(Rect rect);

  Rect limitRect_;
  bool horizontal_ = false;
};

}  // namespace zq::views

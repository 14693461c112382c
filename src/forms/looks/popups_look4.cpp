// The closed boxes of pop-up menus and drop-down lists in look 4.

#include "forms/looks/look4.h"
#include "forms/looks/painters.h"

namespace zq {
namespace {

// Four pixels of indent before the text and 21 kept free after it: a box 100 wide leaves 75 for
// text.
constexpr int kWidthBesideText = 25;

// Each row is two pixels narrower than the one above.
void DrawDownArrow(RGBColor colour, Point topLeft, int width) {
  // Width 9 gives five rows of 9, 7, 5, 3 and 1 pixels; an even width such as 8 ends in a row of
  // 2.
  for (int row = 0; 2 * row < width; ++row) {
    Stroke(colour, {topLeft + Point{row, row}, topLeft + Point{width - 1 - row, row}});
  }
}

void DrawPopupBoxFrameLook4(const Rect& rect, bool enabled) {
  const auto [t, l, b, r] = rect;
  // The face comes first because the light and dark edges run inside the area it fills.
  FillIn(RampGrey(Grey::kFace), rect.Inset(1));
  TbxRGBForeColor(OutlineGrey(enabled));
  FrameCutCorners(rect, 2);
  Stroke(RampGrey(enabled ? Grey::kLightEdge : Grey::kHighlight),
         {{l + 2, b - 3}, {l + 2, t + 1}, {r - 3, t + 1}});
  Stroke(RampGrey(enabled ? Grey::kDarkEdge : Grey::kShade),
         {{l + 2, b - 2}, {r - 3, b - 2}, {r - 3, b - 3}, {r - 2, b - 3}, {r - 2, t + 3}});
}

void DrawPopupTextLook4(const LookParamBlock& block) {
  const Rect& rect = block.rect;
  TbxRGBForeColor(OutlineGrey(block.enabled));
  DrawTextAt({rect.left + 4, CentredBaseline(rect.Inset(2))},
             TruncateTextWithEllipsis(block.text, rect.Width() - kWidthBesideText));
}

void DrawArrowButtonLook4(const Rect& rect, bool enabled) {
  const auto [t, l, b, r] = rect;
  const int x = r - 20;
  Dots(RampGrey(Grey::kHighlight), {{x - 2, t + 1}});
  Stroke(RampGrey(Grey::kFace), {{x - 1, t + 1}, {x + 17, t + 1}});
  Stroke(RampGrey(enabled ? Grey::kLightEdge : Grey::kHighlight),
         {{x, b - 4}, {x, t + 2}, {x + 16, t + 2}});
  Stroke(ShadeGrey(enabled), {{x - 2, t + 2}, {x - 2, b - 2}});
  // No colour is passed here, so these edges take the port's colour at this point.
  DrawPolyline({{x + 17, t + 3}, {x + 17, b - 4}, {x + 16, b - 3}, {x + 1, b - 3}});
  DrawDownArrow(OutlineGrey(enabled), {x + 4, t + rect.Height() / 2 - 2}, 9);
}

void DrawDropArrowLook4(const Rect& box, bool enabled) {
  // The button is 16 pixels wide and stays one pixel inside the box on three sides. The arrow's
  // rectangle, 4 high and 8 wide, matches the four rows that DrawDownArrow makes for width 8.
  const Rect button{box.top + 1, box.right - 17, box.bottom - 1, box.right - 1};
  FrameIn(RampGrey(enabled ? Grey::kOutline : Grey::kPressedEdge), button);
  FillIn(RampGrey(Grey::kFace), button.Inset(1));
  DrawLookFrameVariation(button.Inset(1), LookVariation::kRaised);
  const Rect arrow = Rect{0, 0, 4, 8}.CentredIn(button);
  DrawDownArrow(BoxOutlineGrey(enabled), arrow.TopLeft(), arrow.Width());
}

}  // namespace

// With a limit of 75, text 75 wide is returned whole, while text 76 wide is cut to fit 74.
std::string TruncateTextWithEllipsis(std::string_view text, int maxWidth) {
  if (TbxTextWidth(text) <= maxWidth) return std::string(text);
  return TbxTruncString(maxWidth - 1, text);
}

// The frame fills the whole interior, so the text, arrow button and focus frame must follow it.
// Look::Draw saves and restores the pen and colours round this call.
void DrawPopupBoxLook4(LookParamBlock& block, LookStyle) {
  TbxPenNormal();
  DrawPopupBoxFrameLook4(block.rect, block.enabled);
  DrawPopupTextLook4(block);
  DrawArrowButtonLook4(block.rect, block.enabled);
  // Around the text, left of the arrow's button.
  const auto [t, l, b, r] = block.rect;
  // The right edge at r - 23 keeps the focus frame clear of the shade line that
  // DrawArrowButtonLook4 draws at r - 22.
  if (block.focused) DrawFocusFrame({t + 3, l + 2, b - 3, r - 23});
}

void DrawSunkenBoxLook4(const LookParamBlock& block) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  const auto [t, l, b, r] = block.rect;
  Stroke(ShadeGrey(block.enabled), {{l, b - 2}, {l, t}, {r - 2, t}});
  Stroke(RampGrey(Grey::kLightEdge), {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}});
  FrameIn(RampGrey(Grey::kOutline), block.rect.Inset(1));
  // The inside is erased in the port's background colour; the block's own background number is not
  // looked at.
  TbxEraseRect(block.rect.Inset(2));
}

void DrawDropDownBoxLook4(const LookParamBlock& block) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  // Comes before the arrow and the text, since it erases the inside of the box where both are
  // drawn.
  DrawSunkenBoxLook4(block);
  DrawDropArrowLook4(block.rect, block.enabled);
  DrawPopupTextLook4(block);
}

}  // namespace zq

#pragma once

#include "platform/graphics/graphics.h"
#include "shell/appearance/appearance.h"

// The small steps of the looks' painters. These unpack a rectangle as `[t, l, b, r]` and write
// points as `{h, v}`. Each step leaves its colour as the port's foreground.

namespace zq {

inline void Stroke(RGBColor colour, std::initializer_list<Point> points) {
  TbxRGBForeColor(colour);
  DrawPolyline(points);
}

inline void Dots(RGBColor colour, std::initializer_list<Point> points) {
  for (const Point point : points) Stroke(colour, {point});
}

inline void FrameIn(RGBColor colour, const Rect& rect) {
  TbxRGBForeColor(colour);
  TbxFrameRect(rect);
}

inline void FillIn(RGBColor colour, const Rect& rect) {
  TbxRGBForeColor(colour);
  TbxFillRect(rect, kBlackPattern);
}

// The rectangle's outermost pixels. The two corners where the colours meet take the second.
inline void StrokeEdges(const Rect& rect, RGBColor topLeft, RGBColor bottomRight) {
  const auto [t, l, b, r] = rect;
  Stroke(topLeft, {{l, b - 1}, {l, t}, {r - 1, t}});
  Stroke(bottomRight, {{r - 1, t}, {r - 1, b - 1}, {l, b - 1}});
}

inline void DrawTextAt(Point place, std::string_view text) {
  TbxTextMode(TransferMode::kSrcOr);
  TbxMoveTo(place);
  TbxDrawText(text);
}

// Of one line of text that is centred between the rectangle's top and bottom.
inline int CentredBaseline(const Rect& rect) {
  const FontInfo font = TbxGetFontInfo();
  return rect.top + (rect.Height() - font.LineHeight()) / 2 + font.ascent;
}

inline Point CentredTextPlace(const Rect& rect, std::string_view text) {
  return {rect.left + (rect.Width() - TbxTextWidth(text)) / 2, CentredBaseline(rect)};
}

inline void DrawFocusFrame(const Rect& rect) {
  const ScopedPen pen({.pattern = kGrayPattern});
  const ScopedColours blackOnWhite(PortColours{});
  TbxFrameRect(rect);
}

}  // namespace zq

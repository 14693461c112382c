/*
 * Draws text shortened to a width, and sets or tests the clip of the current port.
 */
#include "shell/appearance/clipped_drawing.h"

#include "platform/graphics/graphics.h"

namespace zq {

void DrawTruncatedText(std::string_view text, int width) {
  constexpr std::string_view kDots = "...";
  if (width < 1) return;
  const std::vector<int> offsets = TbxMeasureText(text);
  if (offsets.back() < width) return TbxDrawText(text);
  // Less than 0 when even the dots do not fit; then count falls to 0 and nothing is drawn.
  const int room = width - TbxTextWidth(kDots);
  // offsets[count] is the width of the first `count` bytes. With a width of 50 and dots of 12, the
  // longest start of at most 38 stays.
  size_t count = text.size();
  while (count > 0 && offsets[count] > room) --count;
  if (count == 0) return;
  TbxDrawText(text.substr(0, count));
  TbxDrawText(kDots);
}

void ClipToRectWithin(const Region& region, const Rect& rect) {
  TbxSetClip(region.Intersection(rect));
}

void ClipToOvalWithin(const Region& region, const Rect& oval) {
  // While a region is open, framing adds to its outline instead of drawing.
  TbxOpenRgn();
  TbxFrameOval(oval);
  TbxSetClip(region.Intersection(TbxCloseRgn()));
}

bool RectIntersectsClip(const Rect& rect) { return TbxGetPort()->clipRgn.Intersects(rect); }

}  // namespace zq

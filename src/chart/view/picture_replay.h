#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/pattern.h"
#include "platform/memory/bytes.h"

#include <string_view>

// A turned picture that is printed or recorded is played element by element into the current
// port, so that a printer which turns what lies between the rotation comments gets every line,
// shape, text run and comment as a call of its own, with the picture's pen, font and colour put
// on it. Fills are painted in the fill pattern, rectangles come as rounded rectangles with corner
// 0, and bit images are dropped.

namespace zq {

void DrawPictureThroughProcs(ChartArea& area, ByteSpan picture, const Rect& rect);
// The picture at its own size (brought to the area's zoom) at the rectangle's top-left corner,
// or centred in it, clipped to it; through the element replay when `throughProcs`.
void DrawPictureUnscaled(ChartArea& area, bool throughProcs, bool centred, const Rect& rect,
                         ByteSpan picture);
// Text in the application font at 9 points from 5 pixels into the rectangle, cut to it.
void DrawLabelInRect(const ChartArea& area, std::string_view text, const Rect& rect);
// What stands for a picture that shows a published item while the area shows names: its frame
// and the item's name; nothing for an object without a link.
void DrawNamedPlaceholder(ChartArea& area, const Rect& rect, const DrawObject& object);
// The current port's fill pattern, as its last fill left it.
Pattern GetPortFillPattern(const ChartArea& area);

}  // namespace zq

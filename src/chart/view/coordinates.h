#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"
#include "platform/system/fixed_point.h"

// The two spaces of an area: documents in 32-bit units, 1024 to a pixel at 100 %, v growing
// upward; the port in pixels, v growing downward. An area's origin is the pixel at which its
// document position is shown. At exactly 100 % every conversion takes a shift path that rounds
// at three quarters of a pixel; at other zooms a 16.16 product rounded at half a pixel. The two
// may differ by a pixel at the same nominal position, and both are as the stored charts expect.

namespace zq {

// Fixed-point primitives.
int32_t FixRound(Fixed x);        // halves away from zero
int16_t FixRoundHalfUp(Fixed x);  // one more when the half bit is set: 1.5 gives 3
constexpr Fixed IntToFixed(int32_t x) { return Fixed(int64_t(x) * kFixedOne); }
int32_t ScaleDownBy1024(int32_t x);  // bias 256: 767 gives 0, 768 gives 1
constexpr int32_t ScaleBy1024(int32_t x) { return x * kDocUnitsPerPixel; }
// Document units and 16.16 pixels at 100 % differ by a shift of 6 (1024 units are 0x10000).
constexpr int32_t ScaleBy64(int32_t x) { return Saturated(int64_t(x) * 64); }
// Nothing here calls this: only the unused fixed-point conversions from the screen use it.
constexpr int32_t UnscaleBy64(int32_t x) { return x >> 6; }

// Zoom and origins.
void ResetAreaCoordinates(ChartArea& area);
void SetAreaZoom(ChartArea& area, Fixed zoom);
void MultiplyAreaZoom(ChartArea& area, Fixed factor);
// The document position shown at the area's origin, and that origin's pixel.
DocPoint GetDocumentOrigin(const ChartArea& area);
void SetDocumentOrigin(ChartArea& area, DocPoint position);
// Nothing here calls this: the conversions read the origin from the area themselves.
Point GetAreaOrigin(const ChartArea& area);
void SetAreaOrigin(ChartArea& area, Point origin);

// Conversions. Pixels that leave the 16-bit range stop at its ends.
int DocToScreenH(const ChartArea& area, int32_t h);
int DocToScreenV(const ChartArea& area, int32_t v);
int32_t ScreenToDocH(const ChartArea& area, int h);
int32_t ScreenToDocV(const ChartArea& area, int v);
Fixed DocToScreenFixedH(const ChartArea& area, int32_t h);
Fixed DocToScreenFixedV(const ChartArea& area, int32_t v);
// Nothing here calls this: clicks arrive in whole pixels, never as fixed-point positions.
int32_t ScreenFixedToDocH(const ChartArea& area, Fixed h);
// Nothing here calls this: clicks arrive in whole pixels, never as fixed-point positions.
int32_t ScreenFixedToDocV(const ChartArea& area, Fixed v);
Point DocToScreenHV(const ChartArea& area, int32_t h, int32_t v);
Point DocToScreenPoint(const ChartArea& area, DocPoint point);
void ScreenToDocHV(const ChartArea& area, Point point, int32_t& h, int32_t& v);
DocPoint ScreenToDocPoint(const ChartArea& area, Point point);
Rect DocToScreenRect(const ChartArea& area, const DocRect& rect);
DocRect ScreenToDocRect(const ChartArea& area, const Rect& rect);
Rect DocToScreenRectAt100(ChartArea& area, const DocRect& rect);
DocRect ScreenToDocRectAt100(ChartArea& area, const Rect& rect);

// Lengths, with no origin; the wide forms carry the distances of scrolling.
int DocToScreenLength(const ChartArea& area, int32_t length);
int32_t ScreenToDocLength(const ChartArea& area, int pixels);
int32_t DocToScreenLengthWide(const ChartArea& area, int32_t length);
int32_t ScreenToDocLengthWide(const ChartArea& area, int32_t pixels);
// Nothing here calls this: lengths are drawn in whole pixels (`DocToScreenLength`).
Fixed DocToScreenFixedLength(const ChartArea& area, int32_t length);
// Nothing here calls this: drags arrive in whole pixels, never as fixed-point lengths.
int32_t ScreenFixedToDocLength(const ChartArea& area, Fixed pixels);

// Document rectangles: top >= bottom. Rectangles that only touch overlap.
// Nothing here calls this: document points compare with their own ==.
constexpr bool EqualDocPoints(DocPoint a, DocPoint b) { return a.v == b.v && a.h == b.h; }
constexpr bool EqualDocRects(const DocRect& a, const DocRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
bool TestRectsOverlap(const DocRect& a, const DocRect& b);
DocRect InsetDocRect(DocRect rect, int32_t dh, int32_t dv);
DocRect ExtendDocRectToPoint(DocRect rect, DocPoint point);

}  // namespace zq

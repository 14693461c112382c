/*
 * Converts between document units, 1024 to a screen pixel at 100 %, and pixels: settings.position
 * is the document point that falls on the pixel settings.origin, and scaleH and scaleV hold the
 * zoom times 64. At 100 % the offsets take a whole-number path; at other zooms they are multiplied
 * or divided by the scales. Document v grows upward and screen v downward, so the vertical
 * conversions subtract the other way round. Coordinates that leave their range are held at its
 * limit instead of wrapping.
 */
#include "chart/view/coordinates.h"

#include <cmath>
#include <limits>

namespace zq {
namespace {

bool At100(const ChartArea& area) { return area.settings.zoom == kFixedOne; }

int ToPixel(int64_t value) {
  // Screen coordinates are 16-bit, so a far-off point sticks to the edge of that range instead of
  // reappearing on the other side.
  return int(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                 std::numeric_limits<int16_t>::max()));
}

int32_t Offset(int32_t a, int32_t b) { return Saturated(int64_t(a) - b); }

// A document offset in pixels.
int32_t ScaleOffset(const ChartArea& area, int32_t d, Fixed scale) {
  // An offset times the scale is a pixel count in 16.16: at 200 % the scale is 128.0 and 1024
  // units give 2.0.
  return At100(area) ? ScaleDownBy1024(d) : FixRound(TbxFixMul(d, scale));
}

int32_t UnscaleOffset(const ChartArea& area, int32_t pixels, Fixed scale) {
  return At100(area) ? Saturated(int64_t(pixels) * kDocUnitsPerPixel)
                     : TbxFixDiv(IntToFixed(pixels), scale);
}

}  // namespace

int32_t FixRound(Fixed x) {
  // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. The magnitude is taken in 64 bits
  // because the most negative 32-bit value has no positive counterpart.
  const int64_t magnitude = (std::abs(int64_t(x)) + 0x8000) >> 16;
  return int32_t(x < 0 ? -magnitude : magnitude);
}

int16_t FixRoundHalfUp(Fixed x) {
  const int64_t magnitude = std::abs(int64_t(x));
  const int64_t rounded = ((magnitude + 0x8000) >> 16) + ((magnitude & 0x8000) ? 1 : 0);
  return int16_t(x < 0 ? -rounded : rounded);
}

int32_t ScaleDownBy1024(int32_t x) {
  // Adding 256, a quarter of a pixel, makes fractions go up from three quarters: 767 gives 0 and
  // 768 gives 1, and negative values mirror this.
  const int64_t magnitude = (std::abs(int64_t(x)) + 256) >> 10;
  return int32_t(x < 0 ? -magnitude : magnitude);
}

void ResetAreaCoordinates(ChartArea& area) {
  AreaDocumentSettings& settings = area.settings;
  settings.penSize = 0;
  SetAreaOrigin(area, {});
  SetDocumentOrigin(area, {});
  SetAreaZoom(area, kFixedOne);
  settings.transform = {};
}

void SetAreaZoom(ChartArea& area, Fixed zoom) {
  area.settings.zoom = zoom;
  // The scales are derived from the zoom, so the zoom has to be changed through here, except for a
  // call that stays on the 100 % path.
  area.settings.scaleH = area.settings.scaleV = ScaleBy64(zoom);
}

void MultiplyAreaZoom(ChartArea& area, Fixed factor) {
  SetAreaZoom(area, TbxFixMul(area.settings.zoom, factor));
}

DocPoint GetDocumentOrigin(const ChartArea& area) { return area.settings.position; }
void SetDocumentOrigin(ChartArea& area, DocPoint position) { area.settings.position = position; }
Point GetAreaOrigin(const ChartArea& area) { return area.settings.origin; }
void SetAreaOrigin(ChartArea& area, Point origin) { area.settings.origin = origin; }

int DocToScreenH(const ChartArea& area, int32_t h) {
  const AreaDocumentSettings& s = area.settings;
  return ToPixel(int64_t(s.origin.h) + ScaleOffset(area, Offset(h, s.position.h), s.scaleH));
}

int DocToScreenV(const ChartArea& area, int32_t v) {
  const AreaDocumentSettings& s = area.settings;
  return ToPixel(int64_t(s.origin.v) + ScaleOffset(area, Offset(s.position.v, v), s.scaleV));
}

int32_t ScreenToDocH(const ChartArea& area, int h) {
  const AreaDocumentSettings& s = area.settings;
  return Saturated(int64_t(s.position.h) + UnscaleOffset(area, h - s.origin.h, s.scaleH));
}

int32_t ScreenToDocV(const ChartArea& area, int v) {
  const AreaDocumentSettings& s = area.settings;
  return Saturated(int64_t(s.position.v) + UnscaleOffset(area, s.origin.v - v, s.scaleV));
}

Fixed DocToScreenFixedH(const ChartArea& area, int32_t h) {
  const AreaDocumentSettings& s = area.settings;
  const int32_t d = Offset(h, s.position.h);
  // Unlike DocToScreenH this keeps the fraction of the pixel: at 100 %, 1536 units times 64 is
  // 98304, or 1.5 in 16.16.
  return Saturated(int64_t(IntToFixed(s.origin.h)) +
                   (At100(area) ? ScaleBy64(d) : TbxFixMul(d, s.scaleH)));
}

Fixed DocToScreenFixedV(const ChartArea& area, int32_t v) {
  const AreaDocumentSettings& s = area.settings;
  const int32_t d = Offset(s.position.v, v);
  return Saturated(int64_t(IntToFixed(s.origin.v)) +
                   (At100(area) ? ScaleBy64(d) : TbxFixMul(d, s.scaleV)));
}

int32_t ScreenFixedToDocH(const ChartArea& area, Fixed h) {
  const AreaDocumentSettings& s = area.settings;
  const int32_t d = Offset(h, IntToFixed(s.origin.h));
  return Saturated(int64_t(s.position.h) +
                   (At100(area) ? UnscaleBy64(d) : TbxFixDiv(d, s.scaleH)));
}

int32_t ScreenFixedToDocV(const ChartArea& area, Fixed v) {
  const AreaDocumentSettings& s = area.settings;
  const int32_t d = Offset(IntToFixed(s.origin.v), v);
  return Saturated(int64_t(s.position.v) +
                   (At100(area) ? UnscaleBy64(d) : TbxFixDiv(d, s.scaleV)));
}

Point DocToScreenHV(const ChartArea& area, int32_t h, int32_t v) {
  return {DocToScreenH(area, h), DocToScreenV(area, v)};
}

Point DocToScreenPoint(const ChartArea& area, DocPoint point) {
  return DocToScreenHV(area, point.h, point.v);
}

void ScreenToDocHV(const ChartArea& area, Point point, int32_t& h, int32_t& v) {
  h = ScreenToDocH(area, point.h);
  v = ScreenToDocV(area, point.v);
}

DocPoint ScreenToDocPoint(const ChartArea& area, Point point) {
  DocPoint result;
  ScreenToDocHV(area, point, result.h, result.v);
  return result;
}

Rect DocToScreenRect(const ChartArea& area, const DocRect& rect) {
  // The larger document top becomes the smaller screen top, so an upright rectangle stays upright.
  return {DocToScreenV(area, rect.top), DocToScreenH(area, rect.left),
          DocToScreenV(area, rect.bottom), DocToScreenH(area, rect.right)};
}

DocRect ScreenToDocRect(const ChartArea& area, const Rect& rect) {
  return {ScreenToDocV(area, rect.top), ScreenToDocH(area, rect.left),
          ScreenToDocV(area, rect.bottom), ScreenToDocH(area, rect.right)};
}

// The 100 % path reads neither scale, so only the zoom changes for the call.
Rect DocToScreenRectAt100(ChartArea& area, const DocRect& rect) {
  const ScopedValue zoom(area.settings.zoom, kFixedOne);
  return DocToScreenRect(area, rect);
}

DocRect ScreenToDocRectAt100(ChartArea& area, const Rect& rect) {
  const ScopedValue zoom(area.settings.zoom, kFixedOne);
  return ScreenToDocRect(area, rect);
}

int DocToScreenLength(const ChartArea& area, int32_t length) {
  return ToPixel(ScaleOffset(area, length, area.settings.scaleH));
}

int32_t ScreenToDocLength(const ChartArea& area, int pixels) {
  return UnscaleOffset(area, pixels, area.settings.scaleH);
}

int32_t DocToScreenLengthWide(const ChartArea& area, int32_t length) {
  if (At100(area)) return ScaleDownBy1024(length);
  // No 16-bit limit applies here, unlike in DocToScreenLength; away from 100 % the result is cut
  // toward zero, not rounded.
  return Saturated(int64_t(std::trunc(TbxFix2X(area.settings.scaleH) * TbxFix2X(length))));
}

int32_t ScreenToDocLengthWide(const ChartArea& area, int32_t pixels) {
  // Pixel counts beyond 16 bits do not fit a 16.16 number, so they are worked out in floating
  // point: 40000 pixels at 200 %, scale 128.0, give 20480000 units.
  if (pixels >= std::numeric_limits<int16_t>::min() &&
      pixels <= std::numeric_limits<int16_t>::max())
    return ScreenToDocLength(area, pixels);
  const double scale = TbxFix2X(area.settings.scaleH);
  // Dividing by a zero scale would give infinity, so the limit with the sign of pixels is
  // returned.
  if (scale == 0)
    return pixels < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  const double length = std::trunc(pixels / scale * 65536.0);
  return Saturated(int64_t(std::clamp(length, -2147483648.0, 2147483647.0)));
}

Fixed DocToScreenFixedLength(const ChartArea& area, int32_t length) {
  return At100(area) ? ScaleBy64(length) : TbxFixMul(length, area.settings.scaleH);
}

int32_t ScreenFixedToDocLength(const ChartArea& area, Fixed pixels) {
  return At100(area) ? UnscaleBy64(pixels) : TbxFixDiv(pixels, area.settings.scaleH);
}

bool TestRectsOverlap(const DocRect& a, const DocRect& b) {
  // Rectangles that share just an edge count as overlapping. The test relies on top being no less
  // than bottom.
  return !(b.left > a.right || a.left > b.right || b.bottom > a.top || a.bottom > b.top);
}

DocRect InsetDocRect(DocRect rect, int32_t dh, int32_t dv) {
  // A positive inset shrinks the rectangle, a negative one grows it. The sides may cross: a width
  // of 10 inset by 6 ends with right 2 less than left.
  rect.left = Saturated(int64_t(rect.left) + dh);
  rect.right = Saturated(int64_t(rect.right) - dh);
  rect.top = Saturated(int64_t(rect.top) - dv);
  rect.bottom = Saturated(int64_t(rect.bottom) + dv);
  return rect;
}

DocRect ExtendDocRectToPoint(DocRect rect, DocPoint point) {
  // The rectangle has to start from a point that belongs to it; an all-zero one would take in the
  // document origin as well.
  if (point.h < rect.left)
    rect.left = point.h;
  else if (point.h > rect.right)
    rect.right = point.h;
  if (point.v < rect.bottom)
    rect.bottom = point.v;
  else if (point.v > rect.top)
    rect.top = point.v;
  return rect;
}

}  // namespace zq

/*
 * Points given to MoveToDoc and LineToDoc pass through the area's transform, then the zoom and
 * origin, and last a shift by half the pen width, which SetAreaPenWidth has to set beforehand. The
 * transform works on row vectors, h' = h a + v c + tx and v' = h b + v d + ty, and carries a
 * cached identity flag. Document v grows upward, so positive angles turn counterclockwise on the
 * screen.
 */
#include "chart/view/area_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include "chart/view/coordinates.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"

namespace zq {
namespace {

// 180 / pi in 16.16.
constexpr Fixed kDegreesPerRadian = 3754936;

// To the nearest 1/1024, halves away from zero.
Fract RoundFractTo1024th(Fract x) {
  // A Fract has 30 fraction bits, so 1/1024 is 0x100000: half of that is added and the low 20 bits
  // are cleared. The cosine of 90 degrees, computed slightly off zero, becomes exactly 0; the sine
  // of 45 degrees becomes 724/1024.
  const int64_t magnitude = (std::abs(int64_t(x)) + 0x80000) & ~int64_t(0xFFFFF);
  return Saturated(x < 0 ? -magnitude : magnitude);
}

struct SineCosine {
  Fract sine, cosine;
};

SineCosine Turn(Fixed degrees) {
  const Fixed radians = DegreesToRadians(degrees);
  return {TbxFracSin(radians), TbxFracCos(radians)};
}

// x cos - y sin, and y cos + x sin.
std::pair<int32_t, int32_t> Rotated(int32_t x, int32_t y, SineCosine turn) {
  return {Saturated(int64_t(TbxFracMul(x, turn.cosine)) - TbxFracMul(y, turn.sine)),
          Saturated(int64_t(TbxFracMul(y, turn.cosine)) + TbxFracMul(x, turn.sine))};
}

// TransformDocPoint and InvertTransform trust the flag without looking at the matrix, so whatever
// changes a, b, c, d, tx or ty has to call this afterwards.
void Recompute(AreaTransform& transform) { transform.identity = IsIdentityTransform(transform); }

Point Centred(const ChartArea& area, DocPoint point) {
  // A QuickDraw pen hangs below and to the right of its position, so moving it up and left by
  // halfPenWidth centres it on the line.
  const Point screen = TransformedDocToScreen(area, point);
  return {screen.h - area.halfPenWidth, screen.v - area.halfPenWidth};
}

}  // namespace

Fixed DegreesToRadians(Fixed degrees) { return TbxFixDiv(degrees, kDegreesPerRadian); }

AreaTransform GetAreaTransform(const ChartArea& area) { return area.settings.transform; }
void SetAreaTransform(ChartArea& area, const AreaTransform& transform) {
  area.settings.transform = transform;
}

void SetIdentityTransform(AreaTransform& transform) { transform = {}; }

bool IsIdentityTransform(const AreaTransform& t) {
  return t.a == kFixedOne && t.d == kFixedOne && t.b == 0 && t.c == 0 && t.tx == 0 && t.ty == 0;
}

void RotateAreaTransform(ChartArea& area, Fixed degrees) {
  SineCosine turn = Turn(degrees);
  turn = {RoundFractTo1024th(turn.sine), RoundFractTo1024th(turn.cosine)};
  AreaTransform& t = area.settings.transform;
  // Turning each row like a point appends the rotation. To turn about another centre, translate by
  // its negative, rotate, then translate back. From the identity, 90 degrees gives a = 0, b = 1, c
  // = -1, d = 0, so (h, v) goes to (-v, h).
  std::tie(t.a, t.b) = Rotated(t.a, t.b, turn);
  std::tie(t.c, t.d) = Rotated(t.c, t.d, turn);
  std::tie(t.tx, t.ty) = Rotated(t.tx, t.ty, turn);
  Recompute(t);
}

void TranslateAreaTransform(ChartArea& area, int32_t dh, int32_t dv) {
  AreaTransform& t = area.settings.transform;
  t.tx = Saturated(int64_t(t.tx) + dh);
  t.ty = Saturated(int64_t(t.ty) + dv);
  Recompute(t);
}

DocPoint TransformDocPoint(const AreaTransform& t, DocPoint point) {
  if (t.identity) return point;
  return {Saturated(int64_t(TbxFixMul(point.h, t.a)) + TbxFixMul(point.v, t.c) + t.tx),
          Saturated(int64_t(TbxFixMul(point.h, t.b)) + TbxFixMul(point.v, t.d) + t.ty)};
}

// Gauss-Jordan elimination on the 3 x 3 matrix [a b 0; c d 0; tx ty 1].
AreaTransform InvertTransform(const AreaTransform& t) {
  if (t.identity) return t;
  using Matrix = std::array<std::array<Fixed, 3>, 3>;
  Matrix m{{{t.a, t.b, 0}, {t.c, t.d, 0}, {t.tx, t.ty, kFixedOne}}};
  Matrix inverse{{{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {0, 0, kFixedOne}}};
  for (int i = 0; i < 3; ++i) {
    // A row below is swapped in when the pivot is 0, as after a turn of 90 degrees, where a is 0
    // and c is -1.
    for (int j = i + 1; j < 3 && m[i][i] == 0; ++j) {
      if (m[j][i] == 0) continue;
      std::swap(m[i], m[j]);
      std::swap(inverse[i], inverse[j]);
    }
    // No pivot in this column means a singular matrix; skipping it avoids a division by zero.
    if (m[i][i] == 0) continue;
    // Taken before the loop, which turns m[i][i] itself into 1; e below is likewise read before
    // its entry becomes 0. With a = d = 2 and tx = 10, f is 0.5 and e is -10, so the inverse gets
    // a = 0.5 and tx = -5.
    const Fixed f = TbxFixDiv(kFixedOne, m[i][i]);
    for (int n = 0; n < 3; ++n) {
      m[i][n] = TbxFixMul(m[i][n], f);
      inverse[i][n] = TbxFixMul(inverse[i][n], f);
    }
    for (int k = 0; k < 3; ++k) {
      if (k == i) continue;
      const Fixed e = -m[k][i];
      for (int n = 0; n < 3; ++n) {
        m[k][n] = Saturated(int64_t(m[k][n]) + TbxFixMul(e, m[i][n]));
        inverse[k][n] = Saturated(int64_t(inverse[k][n]) + TbxFixMul(e, inverse[i][n]));
      }
    }
  }
  AreaTransform result{false,         inverse[0][0], inverse[0][1], inverse[1][0],
                       inverse[1][1], inverse[2][0], inverse[2][1]};
  Recompute(result);
  return result;
}

Point TransformedDocToScreen(const ChartArea& area, DocPoint point) {
  return DocToScreenPoint(area, TransformDocPoint(area.settings.transform, point));
}

void SetAreaPenWidth(ChartArea& area, int16_t width) {
  area.settings.penSize = width;
  // While thin-pen calls are open the width is stored but not applied; EndThinPen applies it when
  // the depth is back at 0.
  if (area.thinPenDepth < 0) {
    TbxPenSize(1, 1);
    area.halfPenWidth = 0;
    return;
  }
  // At least one pixel, so that a width of 0 still shows. Pens of 5 and 4 pixels give half widths
  // of 2 and 1.
  const int pixels = std::max(1, DocToScreenLength(area, width));
  TbxPenSize(pixels, pixels);
  area.halfPenWidth = int16_t((pixels - 1) >> 1);
}

void BeginThinPen(ChartArea& area) {
  --area.thinPenDepth;
  TbxPenSize(1, 1);
}

void EndThinPen(ChartArea& area) {
  if (++area.thinPenDepth == 0) SetAreaPenWidth(area, area.settings.penSize);
}

DrawStateRecord SaveDrawState(const ChartArea& area) {
  return {area.settings.penSize, TbxGetForeColor(), TbxGetPenState()};
}

void RestoreDrawState(ChartArea& area, const DrawStateRecord& saved) {
  // This also recomputes halfPenWidth, which a pen state does not hold. The pen state goes last,
  // so its saved size replaces the one just worked out.
  SetAreaPenWidth(area, saved.penWidth);
  TbxRGBForeColor(saved.foreground);
  TbxSetPenState(saved.pen);
}

PenFraction GetScaledPenSize(int16_t width) {
  const int32_t pixels = std::max(1, ScaleDownBy1024(width));
  // The mask leaves six fraction bits, so the denominator is at most 64 and the search from bit 10
  // up is sure to end. A width of 1536 is 1 pixel times 1.5: bit 15 is set, the denominator is 2
  // and the result 3/2.
  Fixed f = TbxFixDiv(width, pixels * kDocUnitsPerPixel) & ~0x3FF;
  const int32_t whole = f >> 16;
  const int32_t fraction = f & 0xFFFF;
  if (fraction == 0) return {int16_t(whole), 1};
  int k = 10;
  while (!(fraction & (1 << k))) ++k;
  const int32_t denominator = 1 << (16 - k);
  return {int16_t(whole * denominator + (fraction >> k)), int16_t(denominator)};
}

void NewPenSizeComment(PenFraction fraction) {
  // The zero-sized pen makes a line that leaves no mark. The pen keeps that size afterwards, so
  // the caller has to set it again before drawing.
  TbxPenSize(0, 0);
  TbxMoveTo(0, 0);
  TbxLineTo(0, 0);
  const std::array<uint8_t, 4> data{uint8_t(fraction.numerator >> 8), uint8_t(fraction.numerator),
                                    uint8_t(fraction.denominator >> 8),
                                    uint8_t(fraction.denominator)};
  TbxPicComment(kPenSizeComment, data);
}

void MoveToDoc(const ChartArea& area, DocPoint point) { TbxMoveTo(Centred(area, point)); }
void LineToDoc(const ChartArea& area, DocPoint point) { TbxLineTo(Centred(area, point)); }

void FrameDocRectTransformed(const ChartArea& area, const DocRect& r) {
  MoveToDoc(area, {r.left, r.top});
  for (const DocPoint corner : {DocPoint{r.right, r.top}, DocPoint{r.right, r.bottom},
                                DocPoint{r.left, r.bottom}, DocPoint{r.left, r.top}})
    LineToDoc(area, corner);
}

void FrameDocRectForXor(const ChartArea& area, const DocRect& rect) {
  const Rect r = DocToScreenRect(area, rect);
  TbxMoveTo(r.left, r.top);
  // A flat rectangle is drawn as one line: going back over it would erase it again in XOR mode.
  if (r.top == r.bottom) {
    TbxLineTo(r.left == r.right ? r.left : r.right, r.top);
  } else if (r.left == r.right) {
    TbxLineTo(r.left, r.bottom);
  } else {
    for (const Point corner : {Point{r.right, r.top}, Point{r.right, r.bottom},
                               Point{r.left, r.bottom}, Point{r.left, r.top}}) {
      TbxLineTo(corner);
      TbxLineTo(corner);
    }
  }
}

void DrawPolylineDoc(const ChartArea& area, bool closed, const std::vector<DocPoint>& points) {
  if (points.empty()) return;
  MoveToDoc(area, points.front());
  for (size_t i = 1; i < points.size(); ++i) LineToDoc(area, points[i]);
  if (closed) {
    LineToDoc(area, points.front());
  } else {
    TbxHidePen();
    LineToDoc(area, points.front());
    TbxShowPen();
  }
}

void DrawArcDoc(const ChartArea& area, const DocArc& arc, bool continueLine) {
  const int segments = std::max<int>(1, arc.segments);  // a count from a document may be 0
  Fixed angle = DegreesToRadians(IntToFixed(arc.start));
  // An extent of 90 degrees in 3 segments steps by 30, giving points at 0, 30, 60 and 90 degrees
  // from the start.
  const Fixed step = TbxFixDiv(DegreesToRadians(IntToFixed(arc.extent)), IntToFixed(segments));
  const auto at = [&](Fixed radians) {
    return DocPoint{
        Saturated(int64_t(arc.centre.h) + TbxFracMul(arc.radiusH, TbxFracCos(radians))),
        Saturated(int64_t(arc.centre.v) + TbxFracMul(arc.radiusV, TbxFracSin(radians)))};
  };
  const DocPoint first = at(angle);
  if (continueLine)
    LineToDoc(area, first);
  else
    MoveToDoc(area, first);
  for (int i = 0; i < segments; ++i) {
    angle = Saturated(int64_t(angle) + step);
    LineToDoc(area, at(angle));
  }
  // A partial arc is closed through its centre with the pen hidden, as a wedge; with continueLine
  // the caller's outline goes on instead.
  if (!continueLine && std::abs(int(arc.extent)) < 360) {
    TbxHidePen();
    LineToDoc(area, arc.centre);
    LineToDoc(area, first);
    TbxShowPen();
  }
}

void ScalePointArray(std::vector<DocPoint>& points, DocPoint centre, Fixed factorH, Fixed factorV) {
  for (DocPoint& point : points) {
    point.h =
        Saturated(int64_t(TbxFixMul(Saturated(int64_t(point.h) - centre.h), factorH)) + centre.h);
    point.v =
        Saturated(int64_t(TbxFixMul(Saturated(int64_t(point.v) - centre.v), factorV)) + centre.v);
  }
}

void GetPointArrayBounds(const std::vector<DocPoint>& points, DocRect& bounds) {
  if (points.empty()) return;
  bounds = {points[0].v, points[0].h, points[0].v, points[0].h};
  for (const DocPoint point : points) {
    bounds.left = std::min(bounds.left, point.h);
    bounds.right = std::max(bounds.right, point.h);
    bounds.top = std::max(bounds.top, point.v);
    bounds.bottom = std::min(bounds.bottom, point.v);
  }
}

void OffsetPointArray(std::vector<DocPoint>& points, int32_t dh, int32_t dv) {
  for (DocPoint& point : points)
    point = {Saturated(int64_t(point.h) + dh), Saturated(int64_t(point.v) + dv)};
}

size_t FindPointIndex(const std::vector<DocPoint>& points, DocPoint point) {
  const auto found =
      std::ranges::find_if(points, [&](DocPoint each) { return EqualDocPoints(each, point); });
  return found == points.end() ? 0 : size_t(found - points.begin()) + 1;
}

DocPoint RotatePoint(DocPoint point, DocPoint centre, int16_t degrees) {
  // The sine and cosine are not rounded here as they are in RotateAreaTransform, so a quarter turn
  // can land a few units off when the point lies far from the centre.
  const SineCosine turn = Turn(IntToFixed(degrees));
  const auto [dh, dv] =
      Rotated(Saturated(int64_t(point.h) - centre.h), Saturated(int64_t(point.v) - centre.v), turn);
  return {Saturated(int64_t(dh) + centre.h), Saturated(int64_t(dv) + centre.v)};
}

}  // namespace zq

/*
 * Turns chart values into lists of projected faces, with one builder per chart kind. A builder
 * sets up a KindLayout, which divides the box into category and series bands, then adds faces from
 * the last series at the back to the first at the front, so nearer faces come later in the list.
 * SetDepth has to run before Front is used. Entry numbers tell the sorts of face apart, mostly in
 * runs of m, one number per series.
 */
#include "chartengine/kinds3d/kind_faces_3d.h"

#include <algorithm>

#include "chartengine/scales/value_scale.h"

namespace zq {
namespace {

// The place of category c (from 1) of n on the ticks: the last one exactly at the right end.
Fixed OnTicksX(const ProjectionBlock& view, Fixed dx, int32_t c, int32_t n) {
  // The division behind dx drops a remainder. With xmin 0, xmax 100 and n = 4, dx is 33 and the
  // third place is 66, but the fourth is 100 rather than 99.
  return c == n ? view.xmax : view.xmin + (c - 1) * dx;
}

// A kind's data in the box: categories in bands of dx (or steps of dx when they sit on the
// ticks), series in bands of dz (or steps), a series' item `depth` deep in the middle of its
// band; and the faces written so far.
struct KindLayout {
  const ChartRecord& chart;
  const DataBox3D box;
  // Refers to this object's own `box`, which must be declared before it. A copied KindLayout would
  // keep reading the box of the original.
  const ProjectionBlock& v = box.view;
  const int32_t n = box.categories, m = box.series;
  Fixed dx = 0, dz = 0, depth = 0, zOffset = 0;
  Faces3D faces;

  KindLayout(const ChartRecord& record, bool categoriesOnTicks, bool seriesOnTicks)
      : chart(record), box(record) {
    const int32_t categorySteps = categoriesOnTicks ? n - 1 : n;
    const int32_t seriesSteps = seriesOnTicks ? m - 1 : m;
    // No categories or series, or a single one on the ticks, leaves no band to divide by. dx and
    // dz stay 0, and Empty tells the builder to return no faces.
    if (categorySteps < 1 || seriesSteps < 1) return;
    dx = (v.xmax - v.xmin) / categorySteps;
    dz = (v.zmax - v.zmin) / seriesSteps;
  }
  bool Empty() const { return dx == 0 && dz == 0; }
  void SetDepth(bool gapMode, int16_t percent) {
    depth = SpacedWidth(dz, gapMode, percent);
    // Half of what the item leaves free goes in front of it and half behind.
    zOffset = (dz - depth) >> 1;
  }
  Fixed Front(int32_t s) const { return v.zmin + s * dz + zOffset; }
  // The height of category c (from 1) in series s (from 0).
  Fixed Y(int32_t c, int32_t s) const {
    // Height is measured from the axis minimum, which lies on the floor of the box.
    return v.ymin + box.Height(box.Value(chart, c, s), chart.axisMinimum);
  }
  // Projects the box points at once, so a face holds projected points only. Callers must add far
  // faces before near ones, as the list keeps this order.
  void Add(std::initializer_list<BoxPoint> points, int32_t entry, int32_t category, int32_t series,
           FaceShape shape = FaceShape::kPolygon) {
    Face3D face{
        .entry = entry, .category = int16_t(category), .series = int16_t(series), .shape = shape};
    face.points.resize(points.size());
    Project3DPoints({points.begin(), points.size()}, face.points, box.view);
    faces.push_back(std::move(face));
  }
};

}  // namespace

Fixed SpacedWidth(Fixed band, bool gapMode, int16_t percent) {
  const double share = std::clamp<int16_t>(percent, 0, 100) / 100.0;
  return Fixed(gapMode ? band / (1 + share) : band * share);
}

Faces3D BuildColumn3DFaces(const ChartRecord& chart, const Column3DTail& tail) {
  KindLayout k(chart, false, false);
  if (k.Empty()) return {};
  k.SetDepth(tail.seriesGap, tail.seriesValue);
  const ProjectionBlock& v = k.v;
  const int32_t m = k.m;
  const Fixed w = SpacedWidth(k.dx, tail.categoryGap, tail.categoryValue);
  const Fixed xOffset = (k.dx - w) >> 1;
  // Columns stand on the axis minimum on a date scale and on the value 0 otherwise. With a minimum
  // of -50 the base line lies 50 units above the floor.
  const double base = chart.scaleKind == kScaleDate ? chart.axisMinimum : 0;
  const Fixed baseY = v.ymin + k.box.Height(base, chart.axisMinimum);
  for (int32_t s = m - 1; s >= 0; --s) {
    const Fixed front = k.Front(s), back = front + k.depth;
    for (int32_t c = 1; c <= k.n; ++c) {
      const Fixed left = v.xmin + (c - 1) * k.dx + xOffset, right = left + w;
      const Fixed y = k.Y(c, s);
      Fixed top = y, bottom = baseY;
      // A column below the base line hangs from it, its top face on the line.
      if (y < baseY && !tail.topsOnly) std::swap(top, bottom);
      const BoxPoint p0{left, top, front}, p1{left, bottom, front}, p2{right, bottom, front},
          p3{right, top, front}, p4{left, top, back}, p5{right, bottom, back}, p6{right, top, back};
      k.Add({p0, p4, p6, p3}, m + s + 1, c, s + 1);
      // A column without height has no side or front, so only its top face remains.
      if (tail.topsOnly || top == bottom) continue;
      k.Add({p3, p6, p5, p2}, 2 * m + s + 1, c, s + 1);
      k.Add({p0, p3, p2, p1}, s + 1, c, s + 1);
    }
  }
  // The list is a member of `k`, not a local of its own, so without the move it would be copied.
  return std::move(k.faces);
}

// Cuts a segment to the heights between `bottom` and `top`, with `bottom` not above `top`. A
// segment wholly on one side answers false and leaves `out` untouched. From (0, 0) to (10, 20)
// with a band of 5 to 15, the result runs from (2.5, 5) to (7.5, 15).
bool ClipSegmentToBand(Segment3D segment, Fixed top, Fixed bottom, Segment3D& out) {
  auto& [x0, y0, x1, y1] = segment;
  if ((y0 > top && y1 > top) || (y0 < bottom && y1 < bottom)) return false;
  const auto moveStart = [&](Fixed limit) {
    // The ends cannot be level here, since one lies beyond the limit and the other does not. x0
    // must be worked out before y0 is overwritten.
    x0 += TbxFixMul(x1 - x0, TbxFixDiv(limit - y0, y1 - y0));
    y0 = limit;
  };
  if (y0 > top)
    moveStart(top);
  else if (y0 < bottom)
    moveStart(bottom);
  const auto moveEnd = [&](Fixed limit) {
    // Starts from the already moved start, which still lies on the same line, so the slope is
    // unchanged.
    x1 = x0 + TbxFixMul(x1 - x0, TbxFixDiv(limit - y0, y1 - y0));
    y1 = limit;
  };
  if (y1 > top)
    moveEnd(top);
  else if (y1 < bottom)
    moveEnd(bottom);
  out = segment;
  return true;
}

Faces3D BuildLine3DFaces(const ChartRecord& chart, const Ribbon3DTail& tail) {
  KindLayout k(chart, false, false);
  if (k.Empty()) return {};
  k.SetDepth(tail.seriesGap, tail.seriesValue);
  const ProjectionBlock& v = k.v;
  for (int32_t s = k.m - 1; s >= 0; --s) {
    const Fixed front = k.Front(s), back = front + k.depth;
    Fixed lastX = 0, lastY = 0;
    for (int32_t c = 1; c <= k.n; ++c) {
      // Points sit in the middle of their bands, so n categories give at most n - 1 ribbon pieces,
      // each numbered by its right-hand category.
      const Fixed x = v.xmin + (k.dx >> 1) + (c - 1) * k.dx, y = k.Y(c, s);
      Segment3D cut;
      if (c > 1 && ClipSegmentToBand({lastX, lastY, x, y}, v.ymax, v.ymin, cut))
        k.Add({{cut.x0, cut.y0, front},
               {cut.x0, cut.y0, back},
               {cut.x1, cut.y1, back},
               {cut.x1, cut.y1, front}},
              s + 1, c, s + 1);
      // Keeps the uncut point, so the next piece has its true slope even when this one was clipped
      // or dropped.
      lastX = x;
      lastY = y;
    }
  }
  return std::move(k.faces);
}

Faces3D BuildArea3DFaces(const ChartRecord& chart, const Ribbon3DTail& tail) {
  KindLayout k(chart, true, false);
  if (k.Empty()) return {};
  k.SetDepth(tail.seriesGap, tail.seriesValue);
  const ProjectionBlock& v = k.v;
  const int32_t n = k.n, m = k.m;
  // Indexed from 1 like the categories; slot 0 is unused.
  std::vector<Fixed> heights(size_t(n) + 1);
  for (int32_t s = m - 1; s >= 0; --s) {
    const Fixed front = k.Front(s), back = front + k.depth;
    for (int32_t c = 1; c <= n; ++c) heights[size_t(c)] = k.Y(c, s);
    for (int32_t c = 2; c <= n; ++c) {
      const Fixed x0 = OnTicksX(v, k.dx, c - 1, n), x1 = OnTicksX(v, k.dx, c, n);
      const Fixed y0 = heights[size_t(c) - 1], y1 = heights[size_t(c)];
      k.Add({{x0, y0, back}, {x0, y0, front}, {x1, y1, front}, {x1, y1, back}}, m + s + 1, c,
            s + 1);
    }
    const Fixed last = heights[size_t(n)];
    k.Add({{v.xmax, last, front},
           {v.xmax, last, back},
           {v.xmax, v.ymin, back},
           {v.xmax, v.ymin, front}},
          2 * m + s + 1, n, s + 1);
    // The front is one polygon for the whole series: the floor at the left, the n heights, then
    // the floor at the right, so 3 categories give 5 points. Its size varies, so it is built here
    // rather than through Add's fixed list.
    Face3D frontFace{.entry = s + 1, .category = 1, .series = int16_t(s + 1)};
    frontFace.points.reserve(size_t(n) + 2);
    frontFace.points.push_back(k.box.Screen(v.xmin, v.ymin, front));
    for (int32_t c = 1; c <= n; ++c)
      frontFace.points.push_back(k.box.Screen(OnTicksX(v, k.dx, c, n), heights[size_t(c)], front));
    frontFace.points.push_back(k.box.Screen(v.xmax, v.ymin, front));
    k.faces.push_back(std::move(frontFace));
  }
  return std::move(k.faces);
}

Faces3D BuildSurfaceFaces(const ChartRecord& chart, const SurfaceTail& tail) {
  KindLayout k(chart, true, true);
  if (k.Empty()) return {};
  const ProjectionBlock& v = k.v;
  const int32_t n = k.n, m = k.m;
  const Fixed dx = k.dx, dz = k.dz;
  // Each strip joins series b to the one behind it, so m series give m - 1 strips.
  for (int32_t b = m - 2; b >= 0; --b) {
    // The rearmost strip is placed from zmax so that its back edge meets the end of the box
    // despite the remainder lost in dz.
    const Fixed z = b == m - 2 ? v.zmax - dz : v.zmin + b * dz;
    BoxPoint lastFront, lastBack;
    for (int32_t c = 1; c <= n; ++c) {
      const Fixed x = OnTicksX(v, dx, c, n);
      const BoxPoint back{x, k.Y(c, b + 1), z + dz}, front{x, k.Y(c, b), z};
      if (c > 1) k.Add({lastFront, lastBack, back, front}, b + 1, c, b + 1);
      lastFront = front;
      lastBack = back;
    }
    if (!tail.topsOnly)
      k.Add({{v.xmax, k.Y(n, b), z},
             {v.xmax, k.Y(n, b + 1), z + dz},
             {v.xmax, v.ymin, z + dz},
             {v.xmax, v.ymin, z}},
            m + b + 1, n, b + 1);
  }
  if (tail.topsOnly) return std::move(k.faces);
  BoxPoint lastBase, lastTop;
  // The wall under the first series is nearest to the viewer, so it is added after all the strips.
  for (int32_t c = 1; c <= n; ++c) {
    const Fixed x = v.xmin + (c - 1) * dx;  // not snapped to the right end
    const BoxPoint base{x, v.ymin, v.zmin}, top{x, k.Y(c, 0), v.zmin};
    if (c > 1) k.Add({lastBase, lastTop, top, base}, 2 * m + 1, c, 1);
    lastBase = base;
    lastTop = top;
  }
  return std::move(k.faces);
}

Faces3D BuildTriangleFaces(const ChartRecord& chart, const TriangleTail& tail) {
  KindLayout k(chart, false, false);
  if (k.Empty()) return {};
  k.SetDepth(tail.seriesGap, tail.seriesValue);
  const ProjectionBlock& v = k.v;
  const int32_t m = k.m;
  for (int32_t s = m - 1; s >= 0; --s) {
    const Fixed front = k.Front(s), back = front + k.depth;
    for (int32_t c = 1; c <= k.n; ++c) {
      const Fixed h = k.box.Height(k.box.Value(chart, c, s), chart.axisMinimum);
      // A value at or below the axis minimum has no visible height; it is kept only when
      // plotAtMinimum asks for it.
      if (h <= 0 && !tail.plotAtMinimum) continue;
      const Fixed left = v.xmin + (c - 1) * k.dx, right = left + k.dx;
      const Fixed middle = (left + right) / 2;
      // Flipped, the wide edge lies at the value and the point on the floor; otherwise the wide
      // edge is on the floor and the point at the value.
      const Fixed sides = tail.flipped ? v.ymin + h : v.ymin;
      const Fixed ridge = tail.flipped ? v.ymin : v.ymin + h;
      const BoxPoint leftFront{left, sides, front}, rightFront{right, sides, front},
          middleFront{middle, ridge, front}, leftBack{left, sides, back},
          rightBack{right, sides, back}, middleBack{middle, ridge, back};
      if (k.depth > 0) {
        // A flipped triangle shows its flat lid in place of the left slope, and both use the same
        // entry. With no depth only the front face is added.
        if (tail.flipped)
          k.Add({leftFront, leftBack, rightBack, rightFront}, 2 * m + s + 1, c, s + 1);
        else
          k.Add({leftFront, leftBack, middleBack, middleFront}, 2 * m + s + 1, c, s + 1);
        k.Add({rightFront, rightBack, middleBack, middleFront}, m + s + 1, c, s + 1);
      }
      k.Add({leftFront, middleFront, rightFront}, s + 1, c, s + 1);
    }
  }
  return std::move(k.faces);
}

Faces3D BuildSpikeFaces(const ChartRecord& chart, const SpikeTail& tail) {
  KindLayout k(chart, false, false);
  if (k.Empty()) return {};
  const ProjectionBlock& v = k.v;
  // The marker is a quarter of the band wide and centred in it: a dx of 80 gives a side of 20 and
  // an offset of 30.
  const Fixed side = k.dx >> 2, xOffset = (k.dx - side) / 2;
  for (int32_t s = k.m - 1; s >= 0; --s) {
    const Fixed z = v.zmin + s * k.dz + k.dz / 2;
    for (int32_t c = 1; c <= k.n; ++c) {
      const Fixed left = v.xmin + (c - 1) * k.dx + xOffset, right = left + side;
      Fixed top = k.Y(c, s), bottom = top - side;
      // The marker hangs down from the value's height. One wholly outside the box is skipped along
      // with its stem; one partly outside is trimmed, so with ymax 200 and a side of 20, a top at
      // 210 leaves 190 to 200.
      if (bottom >= v.ymax || top <= v.ymin) continue;
      top = std::min(top, v.ymax);
      bottom = std::max(bottom, v.ymin);
      const Fixed middleX = (left + right) / 2, middleY = (top + bottom) / 2;
      // The stem is added before the marker, which then covers its upper end. Stems of all series
      // share entry 0.
      k.Add({{middleX, middleY, z}, {middleX, v.ymin, z}}, 0, c, s + 1, FaceShape::kStem);
      k.Add({{left, top, z}, {left, bottom, z}, {right, bottom, z}, {right, top, z}}, s + 1, c,
            s + 1, tail.shape == kSpikeSquare ? FaceShape::kPolygon : FaceShape::kOval);
    }
  }
  return std::move(k.faces);
}

}  // namespace zq

#include "platform/graphics/raster/outlines.h"

#include <climits>
#include <cmath>
#include <numbers>

namespace zq {
namespace {

// Gathers runs of pixels into a region.
class Runs {
 public:
  void Add(int v, int left, int right) {
    if (left < right) rects_.push_back({v, left, v + 1, right});
  }
  Region Finish() const { return Region::FromRects(rects_); }

 private:
  std::vector<Rect> rects_;
};

// How far each row of a rounded rectangle stands in from its sides.
class RowInsets {
 public:
  static constexpr int kOutside = INT_MAX / 4;

  RowInsets(const Rect& rect, Point oval)
      : rect_(rect),
        radiusH_(std::max(0, std::min(oval.h, rect.Width())) / 2.0),
        radiusV_(std::max(0, std::min(oval.v, rect.Height())) / 2.0) {}

  int At(int v) const {
    if (v < rect_.top || v >= rect_.bottom) return kOutside;
    const double fromEdge = std::min(v - rect_.top, rect_.bottom - 1 - v) + 0.5;
    if (fromEdge >= radiusV_) return 0;
    const double height = 1 - fromEdge / radiusV_;
    return int(std::lround(radiusH_ * (1 - std::sqrt(1 - height * height))));
  }

 private:
  Rect rect_;
  double radiusH_;
  double radiusV_;
};

// The first and the last of a thin line's steps along the horizontal that fall in one of its rows.
std::pair<int, int> StepsInRow(int64_t row, int64_t across, int64_t down) {
  if (across <= down) {
    const int step = int((2 * row * across + down) / (2 * down));
    return {step, step};
  }
  const auto firstOf = [&](int64_t r) {
    return ((2 * r - 1) * across + 2 * down - 1) / (2 * down);
  };
  return {row == 0 ? 0 : int(firstOf(row)), int(row == down ? across : firstOf(row + 1) - 1)};
}

// A half plane through the middle of a shape, in coordinates where the shape is a square.
class Ray {
 public:
  explicit Ray(int angle) {
    const double radians = (angle % 360 + 360) % 360 * std::numbers::pi / 180;
    x_ = std::sin(radians);
    y_ = std::cos(radians);
  }
  bool IsClockwise(double x, double y) const { return y_ * x - x_ * y >= 0; }

 private:
  double x_;
  double y_;
};

}  // namespace

Region LineRegion(Edge line, Point pen, const Rect& window) {
  if (pen.h <= 0 || pen.v <= 0) return {};
  Rect box = Rect::FromCorners(line.from, line.to);
  const int across = box.Width();
  const int down = box.Height();
  box = Rect::FromSize(box.TopLeft(), across + pen.h, down + pen.v);
  if (across == 0 || down == 0) return box;

  // Always from the top down, so that a line has the same pixels in either direction.
  if (line.from.v > line.to.v) std::swap(line.from, line.to);
  const int direction = line.to.h > line.from.h ? 1 : -1;
  const Rect rows = box.Intersection(window);
  Runs runs;
  for (int v = rows.top; v < rows.bottom; ++v) {
    const int row = v - box.top;
    const int first = StepsInRow(std::max(0, row - pen.v + 1), across, down).first;
    const int last = StepsInRow(std::min(row, down), across, down).second;
    const int a = line.from.h + direction * first;
    const int b = line.from.h + direction * last;
    runs.Add(v, std::min(a, b), std::max(a, b) + pen.h);
  }
  return runs.Finish();
}

Region RoundRectRegion(const Rect& rect, Point oval, const Rect& window) {
  if (oval.h <= 0 || oval.v <= 0) return rect;
  const RowInsets insets(rect, oval);
  const Rect rows = rect.Intersection(window);
  Runs runs;
  for (int v = rows.top; v < rows.bottom; ++v) {
    runs.Add(v, rect.left + insets.At(v), rect.right - insets.At(v));
  }
  return runs.Finish();
}

Region RoundRectFrameRegion(const Rect& rect, Point oval, Point pen, const Rect& window) {
  if (pen.h <= 0 || pen.v <= 0) return {};
  const Rect innerRect = rect.Inset(pen.h, pen.v);
  if (oval.h <= 0 || oval.v <= 0) return Region(rect).Difference(innerRect);
  oval = {std::min(oval.h, rect.Width()), std::min(oval.v, rect.Height())};
  const RowInsets outer(rect, oval);
  const RowInsets inner(innerRect, oval - pen - pen);
  const Rect rows = rect.Intersection(window);
  Runs runs;
  for (int v = rows.top; v < rows.bottom; ++v) {
    const int edge = outer.At(v);
    // The hole also keeps a pen's size away from the outline, or a flat oval would have gaps.
    const int hole =
        std::max({inner.At(v) + pen.h, edge + pen.h, outer.At(v - pen.v), outer.At(v + pen.v)});
    if (2 * hole >= rect.Width()) {
      runs.Add(v, rect.left + edge, rect.right - edge);
    } else {
      runs.Add(v, rect.left + edge, rect.left + hole);
      runs.Add(v, rect.right - hole, rect.right - edge);
    }
  }
  return runs.Finish();
}

Region WedgePart(const Region& area, const Rect& rect, int startAngle, int arcAngle) {
  if (arcAngle == 0) return {};
  if (std::abs(arcAngle) >= 360) return area;
  const Ray start(std::min(startAngle, startAngle + arcAngle));
  const Ray end(std::max(startAngle, startAngle + arcAngle));
  const auto inside = [&](int h, int v) {
    // Slightly off the pixel's middle, which could lie on a ray and belong to both its sides.
    const double x = (h + 0.501 - (rect.left + rect.right) / 2.0) / rect.Width();
    const double y = ((rect.top + rect.bottom) / 2.0 - v - 0.5003) / rect.Height();
    const bool pastStart = start.IsClockwise(x, y);
    const bool beforeEnd = !end.IsClockwise(x, y);
    return std::abs(arcAngle) <= 180 ? pastStart && beforeEnd : pastStart || beforeEnd;
  };
  Runs runs;
  for (const Rect& part : area.Rects()) {
    for (int v = part.top; v < part.bottom; ++v) {
      for (int h = part.left; h < part.right; ++h) {
        const int left = h;
        while (h < part.right && inside(h, v)) ++h;
        runs.Add(v, left, h);
      }
    }
  }
  return runs.Finish();
}

Region EdgesRegion(std::span<const Edge> edges, const Rect& window) {
  std::vector<Point> crossings;
  for (auto [from, to] : edges) {
    if (from.v > to.v) std::swap(from, to);
    for (int v = std::max(from.v, window.top); v < std::min(to.v, window.bottom); ++v) {
      const double along = (v + 0.5 - from.v) / (to.v - from.v);
      crossings.push_back({from.h + int(std::floor(along * (to.h - from.h) + 0.5)), v});
    }
  }
  std::sort(crossings.begin(), crossings.end(),
            [](Point a, Point b) { return a.v != b.v ? a.v < b.v : a.h < b.h; });
  Runs runs;
  for (size_t i = 0; i + 1 < crossings.size(); ++i) {
    // An outline that was left open has crossings without a partner.
    if (crossings[i].v != crossings[i + 1].v) continue;
    runs.Add(crossings[i].v, crossings[i].h, crossings[i + 1].h);
    ++i;
  }
  return runs.Finish();
}

Region PolygonRegion(const Polygon& polygon, const Rect& window) {
  const std::vector<Point>& points = polygon.points;
  std::vector<Edge> edges;
  for (size_t i = 0; i < points.size(); ++i) {
    edges.push_back({points[i], points[(i + 1) % points.size()]});
  }
  return EdgesRegion(edges, window);
}

}  // namespace zq

/*
 * Does set arithmetic on regions by handing their rectangles to pixman and copying the result back
 * into a value. Where plain rectangles, bounds or containment settle the answer, pixman is left
 * out. A result of a single rectangle is stored as bounds alone with rects_ empty; IsRectangular
 * and the comparison of regions depend on that form.
 */
#include "platform/graphics/region.h"

#include <pixman.h>

#include "platform/system/scoped.h"

namespace zq {

// A region in the form that pixman computes with.
class NativeRegion : Pinned {
 public:
  using Operation = decltype(&pixman_region32_union);

  explicit NativeRegion(std::span<const Rect> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& rect : rects) {
      if (!rect.IsEmpty()) boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
    }
    // Pixman sorts the boxes and merges overlaps here, so callers may pass rectangles in any
    // order.
    pixman_region32_init_rects(&region_, boxes.data(), static_cast<int>(boxes.size()));
  }
  ~NativeRegion() { pixman_region32_fini(&region_); }

  static Region Combine(const Region& a, const Region& b, Operation operation) {
    NativeRegion left(a.Rects());
    NativeRegion right(b.Rects());
    // Pixman allows the result to replace an operand.
    operation(&left.region_, &left.region_, &right.region_);
    return left.ToRegion();
  }

  Region ToRegion() {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
    if (count == 0) return {};
    Region result(ToRect(region_.extents));
    if (count > 1) {
      result.rects_.resize(count);
      std::transform(boxes, boxes + count, result.rects_.begin(), ToRect);
    }
    return result;
  }

 private:
  // Rect takes the vertical coordinate first, pixman the horizontal.
  static Rect ToRect(const pixman_box32_t& box) { return {box.y1, box.x1, box.y2, box.x2}; }

  pixman_region32_t region_;
};

namespace {

Region Grown(const Region& region, int dh, int dv) {
  std::vector<Rect> rects;
  for (const Rect& rect : region.Rects()) rects.push_back(rect.Inset(-dh, -dv));
  return Region::FromRects(rects);
}

// Shrinking a region is growing what lies round it.
Region Shrunk(const Region& region, int dh, int dv) {
  // The extra pixel all round gives edges that lie on the bounds something outside to grow from.
  // With a left edge at 10 and dh of 3, column 9 grows to columns 6 to 12, and the region then
  // starts at 13.
  const Region outside = Region(region.Bounds().Inset(-1)).Difference(region);
  return region.Difference(Grown(outside, dh, dv));
}

// False only means that the shortcut does not apply: an outer region of several rectangles may
// still cover the inner one.
bool Covers(const Region& outer, const Region& inner) {
  return outer.IsRectangular() && outer.Bounds().Contains(inner.Bounds());
}

}  // namespace

Region Region::FromRects(std::span<const Rect> rects) { return NativeRegion(rects).ToRegion(); }

bool Region::Contains(Point point) const { return Intersects(Rect::FromSize(point, 1, 1)); }

bool Region::Intersects(const Rect& rect) const {
  if (!bounds_.Intersects(rect)) return false;
  const auto parts = Rects();
  return std::any_of(parts.begin(), parts.end(),
                     [&](const Rect& part) { return part.Intersects(rect); });
}

Region Region::Union(const Region& other) const {
  return NativeRegion::Combine(*this, other, pixman_region32_union);
}

Region Region::Intersection(const Region& other) const {
  // Every drawing call comes here, nearly always with rectangles.
  const Rect common = bounds_.Intersection(other.bounds_);
  // Two rectangles meet in a rectangle, so their common bounds are the exact answer.
  if (common.IsEmpty() || (IsRectangular() && other.IsRectangular())) return common;
  if (Covers(*this, other)) return other;
  if (Covers(other, *this)) return *this;
  return NativeRegion::Combine(*this, other, pixman_region32_intersect);
}

Region Region::Difference(const Region& other) const {
  if (!bounds_.Intersects(other.bounds_)) return *this;
  return NativeRegion::Combine(*this, other, pixman_region32_subtract);
}

Region Region::Xor(const Region& other) const {
  return Difference(other).Union(other.Difference(*this));
}

Region Region::Moved(Point delta) const {
  Region moved(bounds_.Moved(delta));
  // Moving changes neither the order nor the bands, so pixman is not needed.
  moved.rects_ = rects_;
  for (Rect& rect : moved.rects_) rect = rect.Moved(delta);
  return moved;
}

Region Region::Inset(int dh, int dv) const {
  // An empty region counts as rectangular, and a negative inset would otherwise make pixels out of
  // nothing.
  if (IsEmpty()) return {};
  if (IsRectangular()) return bounds_.Inset(dh, dv);
  // The axes may go opposite ways: Inset(-2, 3) first widens by 2 on each side, then takes 3 off
  // top and bottom.
  const Region grown = Grown(*this, std::max(-dh, 0), std::max(-dv, 0));
  return Shrunk(grown, std::max(dh, 0), std::max(dv, 0));
}

}  // namespace zq

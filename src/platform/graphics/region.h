#pragma once

#include <span>
#include <vector>

#include "platform/graphics/geometry.h"

namespace zq {

// Any set of pixels, as a value. A rectangle converts to one and costs no allocation.
class Region {
 public:
  Region() = default;
  Region(const Rect& rect) : bounds_(rect.IsEmpty() ? Rect{} : rect) {}
  // The union of the rectangles, which may overlap and come in any order.
  static Region FromRects(std::span<const Rect> rects);

  bool operator==(const Region&) const = default;
  bool IsEmpty() const { return bounds_.IsEmpty(); }
  bool IsRectangular() const { return rects_.empty(); }
  const Rect& Bounds() const { return bounds_; }
  // Disjoint, in bands from the top down and from left to right within a band.
  std::span<const Rect> Rects() const {
    return IsRectangular() ? std::span(&bounds_, IsEmpty() ? 0 : 1) : std::span(rects_);
  }

  bool Contains(Point point) const;
  bool Intersects(const Rect& rect) const;

  [[nodiscard]] Region Union(const Region& other) const;
  [[nodiscard]] Region Intersection(const Region& other) const;
  [[nodiscard]] Region Difference(const Region& other) const;
  [[nodiscard]] Region Xor(const Region& other) const;
  [[nodiscard]] Region Moved(Point delta) const;
  [[nodiscard]] Region Moved(int dh, int dv) const { return Moved({dh, dv}); }
  // Negative amounts enlarge.
  [[nodiscard]] Region Inset(int dh, int dv) const;

 private:
  friend class NativeRegion;

  Rect bounds_;
  std::vector<Rect> rects_;  // empty when the bounds say it all
};

// The whole coordinate plane: the clip of a new port.
inline constexpr Rect kWideOpenRect{-32767, -32767, 32767, 32767};

}  // namespace zq

/*
 * Gives points and half-open rectangles as plain values, with each operation a constexpr method
 * that returns a new value, apart from the two compound assignments on a point. Larger operations
 * rest on smaller ones: centring goes through moving, and the overlap test goes through the
 * intersection. Nothing is normalised, so a rectangle may have its edges crossed, and IsEmpty is
 * how callers find that out.
 */
#pragma once

#include <algorithm>

namespace zq {

// Coordinates are stored in 16 bits and computed in `int`. The vertical axis points down.
struct Point {
  int h = 0;
  int v = 0;

  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(Point other) const { return {h + other.h, v + other.v}; }
  constexpr Point operator-(Point other) const { return {h - other.h, v - other.v}; }
  constexpr Point operator-() const { return {-h, -v}; }
  constexpr Point& operator+=(Point other) { return *this = *this + other; }
  constexpr Point& operator-=(Point other) { return *this = *this - other; }
};

// The bottom and right edges lie outside. The members are in their stored order.
struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  static constexpr Rect FromSize(Point topLeft, int width, int height) {
    return {topLeft.v, topLeft.h, topLeft.v + height, topLeft.h + width};
  }
  // Takes two opposite corners in either order. Two points that share a coordinate give an empty
  // rectangle, since the far edges lie outside.
  static constexpr Rect FromCorners(Point a, Point b) {
    return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
  }

  constexpr bool operator==(const Rect&) const = default;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr Point BottomRight() const { return {right, bottom}; }
  // Division rounds towards zero, so edges at -3 and 0 have their centre at -1, not -2.
  constexpr Point Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }

  constexpr bool Contains(Point point) const {
    return point.h >= left && point.h < right && point.v >= top && point.v < bottom;
  }
  // Compares edges alone, so an empty rectangle gets no special treatment: an all-zero one counts
  // as inside only if (0, 0) is within or on the edges.
  constexpr bool Contains(const Rect& other) const {
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
  }
  // Rectangles that merely share an edge do not intersect, because what they have in common has no
  // width or height.
  constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }

  [[nodiscard]] constexpr Rect Moved(int dh, int dv) const {
    return {top + dv, left + dh, bottom + dv, right + dh};
  }
  [[nodiscard]] constexpr Rect Moved(Point delta) const { return Moved(delta.h, delta.v); }
  [[nodiscard]] constexpr Rect MovedTo(Point topLeft) const { return Moved(topLeft - TopLeft()); }
  // Halves the spare room, rounding towards zero: a width of 4 in one of 7 starts 1 from the left.
  // If this rectangle is the larger, the offset is negative and it sticks out on both sides.
  [[nodiscard]] constexpr Rect CentredIn(const Rect& outer) const {
    return MovedTo(
        {outer.left + (outer.Width() - Width()) / 2, outer.top + (outer.Height() - Height()) / 2});
  }
  // Negative amounts enlarge.
  [[nodiscard]] constexpr Rect Inset(int dh, int dv) const {
    // Too large an amount makes the edges cross, and the result then tests as empty: 0 to 4 inset
    // by 3 becomes 3 to 1.
    return {top + dv, left + dh, bottom - dv, right - dh};
  }
  [[nodiscard]] constexpr Rect Inset(int amount) const { return Inset(amount, amount); }
  // All zero when the two do not overlap.
  [[nodiscard]] constexpr Rect Intersection(const Rect& other) const {
    const Rect common{std::max(top, other.top), std::max(left, other.left),
                      std::min(bottom, other.bottom), std::min(right, other.right)};
    return common.IsEmpty() ? Rect{} : common;
  }
  // An empty rectangle adds nothing.
  [[nodiscard]] constexpr Rect Union(const Rect& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() ? other : *this;
    return {std::min(top, other.top), std::min(left, other.left), std::max(bottom, other.bottom),
            std::max(right, other.right)};
  }
  // The nearest point that lies inside.
  constexpr Point Pin(Point point) const {
    // The last inside coordinate is right - 1, so 12 pinned to 0 to 10 gives 9. The maximum is
    // taken last, so an empty rectangle yields its top left corner.
    return {std::max(left, std::min(point.h, right - 1)),
            std::max(top, std::min(point.v, bottom - 1))};
  }
};

}  // namespace zq

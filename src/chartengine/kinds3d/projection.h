#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"
#include "platform/system/fixed_point.h"

// The box of a 3D chart, seen in parallel projection. Its front face is the plot rectangle, its
// depth (the larger of its width and height) runs into the screen, and it is turned about its
// centre by the view angle (about the vertical) and then by the elevation (about the horizontal).
// The turned box is scaled about the plot's centre so that it fits the plot both ways.
//
// All geometry is 16.16: x to the right, y upward, z into the screen. The record keeps the view
// as 34 longs; it is rebuilt at every layout, so stored contents are never relied on.

namespace zq {

struct BoxPoint {
  Fixed x = 0, y = 0, z = 0;
  constexpr bool operator==(const BoxPoint&) const = default;
};
// A scaled point before it is flipped and rounded to the screen.
struct ProjectedPoint {
  Fixed y = 0, x = 0;
  constexpr bool operator==(const ProjectedPoint&) const = default;
};

// The eight corners of the box, by their slots in the view.
enum BoxCorner : uint8_t {
  kTopLeftFront = 0,
  kBottomLeftFront = 1,
  kBottomRightFront = 2,
  kTopRightFront = 3,
  kTopLeftBack = 4,
  kBottomLeftBack = 5,
  kBottomRightBack = 6,
  kTopRightBack = 7,
};
inline constexpr size_t kBoxCorners = 8;

struct ProjectionBlock {
  Fixed scale = 0;
  Fixed centreX = 0, centreY = 0;  // the scaling centre; screen v = 2 * centreY - Y
  Fixed angleA = 0, angleB = 0;    // minus the view angle and minus the elevation, in degrees
  Fract sinA = 0, cosA = 0, sinB = 0, cosB = 0;
  Fixed cx = 0, cy = 0, cz = 0;  // the centre of the turn
  std::array<ProjectedPoint, kBoxCorners> corners{};
  Fixed xmin = 0, xmax = 0, ymax = 0, ymin = 0, zmin = 0, zmax = 0;
  constexpr bool operator==(const ProjectionBlock&) const = default;
};

// The record's 34 longs, in their stored order.
ProjectionBlock LoadProjection(const Chart3DPart& part);
void StoreProjection(Chart3DPart& part, const ProjectionBlock& block);
// Moves every screen quantity of the stored view with the chart (the corners, the scaling and
// turning centres and the x and y bounds), so that a moved chart draws without a new layout.
void OffsetProjection(Chart3DPart& part, int dh, int dv);

BoxPoint Rotate3DPoint(BoxPoint point, const ProjectionBlock& block);
void Rotate3DPoints(std::span<BoxPoint> points, const ProjectionBlock& block);
ProjectedPoint Scale3DPoint(BoxPoint turned, const ProjectionBlock& block);
Point ProjectedToScreenPoint(ProjectedPoint point, const ProjectionBlock& block);
Point Project3DPoint(BoxPoint point, const ProjectionBlock& block);
void Project3DPoints(std::span<const BoxPoint> points, std::span<Point> out,
                     const ProjectionBlock& block);
// The screen position of a corner of the box.
Point CornerOnScreen(const ProjectionBlock& block, BoxCorner corner);

// The sines and cosines of the two angles.
void Compute3DRotation(ProjectionBlock& block);
// The view of the plot rectangle at the record's angles.
ProjectionBlock Compute3DView(const ChartRecord& chart);

// Degrees become radians by this 16.16 divisor: 57.275 a radian, as every stored chart was drawn.
inline constexpr Fixed kDegreesPerRadian = 0x394668;

// The record's 3D part; every 3D record has one.
Chart3DPart& Part3D(ChartRecord& chart);
const Chart3DPart& Part3D(const ChartRecord& chart);

}  // namespace zq

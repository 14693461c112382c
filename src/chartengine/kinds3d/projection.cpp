/*
 * Turns points of the 3D box into screen points and keeps the view in the record's projection
 * array. Compute3DView builds a block from the plot rectangle and the two angles without touching
 * the record; StoreProjection and LoadProjection carry it to and from the slots, and
 * OffsetProjection goes through both. A point passes through Rotate3DPoint, Scale3DPoint and
 * ProjectedToScreenPoint in that order, as Project3DPoint shows. The block's corners have already
 * been turned and scaled, so CornerOnScreen needs only the last step.
 */
#include "chartengine/kinds3d/projection.h"

#include <algorithm>

#include "chart/view/coordinates.h"

namespace zq {
namespace {

// The record's longs.
enum ProjectionSlot : size_t {
  // These numbers are the stored layout, so they can't be reordered. Eight corner pairs from 12
  // fill slots 12 to 27, and the bounds resume at 28, with the maximum before the minimum for Y
  // alone.
  kSlotScale = 0,
  kSlotCentreX = 1,
  kSlotCentreY = 2,
  kSlotAngleA = 3,
  kSlotAngleB = 4,
  kSlotSinA = 5,
  kSlotCosA = 6,
  kSlotSinB = 7,
  kSlotCosB = 8,
  kSlotTurnX = 9,
  kSlotTurnY = 10,
  kSlotTurnZ = 11,
  kSlotCorners = 12,  // eight pairs, Y then X
  kSlotXMin = 28,
  kSlotXMax = 29,
  kSlotYMax = 30,
  kSlotYMin = 31,
  kSlotZMin = 32,
  kSlotZMax = 33,
};

// The shift rounds down, also below zero: -3 gives -2.
Fixed Half(Fixed value) { return value >> 1; }

// The stored block is a document's to choose: its sums saturate rather than overflow.
Fixed Add(Fixed a, Fixed b) { return Saturated(int64_t(a) + b); }
// The difference is taken in 64 bits, where two 32-bit values can't overflow, and only then cut to
// the range.
Fixed Sub(Fixed a, Fixed b) { return Saturated(int64_t(a) - b); }

// 8192 pixels are 2^29 in 16.16, so three such places add up within 32 bits, while four would
// reach 2^31.
constexpr int kFarthestPixel = 8192;
Fixed Bounded(Fixed place) {
  return std::clamp(place, -IntToFixed(kFarthestPixel), IntToFixed(kFarthestPixel));
}
int BoundedPixel(int pixel) { return std::clamp(pixel, -kFarthestPixel, kFarthestPixel); }

}  // namespace

// A record holding another alternative loses it here: a default 3D part replaces it, and
// references into the old one dangle.
Chart3DPart& Part3D(ChartRecord& chart) {
  if (!std::holds_alternative<Chart3DPart>(chart.part)) chart.part = Chart3DPart();
  return std::get<Chart3DPart>(chart.part);
}

// A const record can't be given a part, so a reader gets one shared default, which lives as long
// as the program.
const Chart3DPart& Part3D(const ChartRecord& chart) {
  static const Chart3DPart kNone;
  const auto* part = std::get_if<Chart3DPart>(&chart.part);
  return part ? *part : kNone;
}

// The block's places are held to 8192 pixels either way, as no chart reaches: the faces, grids and
// labels add and subtract a few of them, which then stay within 16.16 whatever a document stored.
ProjectionBlock LoadProjection(const Chart3DPart& part) {
  const auto& slot = part.projection;
  const auto place = [&](size_t at) { return Bounded(slot[at]); };
  ProjectionBlock block;
  // The scale, angles, sines and cosines aren't places and are taken as stored.
  block.scale = slot[kSlotScale];
  block.centreX = place(kSlotCentreX);
  block.centreY = place(kSlotCentreY);
  block.angleA = slot[kSlotAngleA];
  block.angleB = slot[kSlotAngleB];
  block.sinA = slot[kSlotSinA];
  block.cosA = slot[kSlotCosA];
  block.sinB = slot[kSlotSinB];
  block.cosB = slot[kSlotCosB];
  block.cx = place(kSlotTurnX);
  block.cy = place(kSlotTurnY);
  block.cz = place(kSlotTurnZ);
  for (size_t k = 0; k < kBoxCorners; ++k)
    block.corners[k] = {place(kSlotCorners + 2 * k), place(kSlotCorners + 2 * k + 1)};
  block.xmin = place(kSlotXMin);
  block.xmax = place(kSlotXMax);
  block.ymax = place(kSlotYMax);
  block.ymin = place(kSlotYMin);
  block.zmin = place(kSlotZMin);
  block.zmax = place(kSlotZMax);
  return block;
}

// Writes the values unbounded, so a block reads back equal only while its places lie within the
// limit that LoadProjection applies.
void StoreProjection(Chart3DPart& part, const ProjectionBlock& block) {
  auto& slot = part.projection;
  slot[kSlotScale] = block.scale;
  slot[kSlotCentreX] = block.centreX;
  slot[kSlotCentreY] = block.centreY;
  slot[kSlotAngleA] = block.angleA;
  slot[kSlotAngleB] = block.angleB;
  slot[kSlotSinA] = block.sinA;
  slot[kSlotCosA] = block.cosA;
  slot[kSlotSinB] = block.sinB;
  slot[kSlotCosB] = block.cosB;
  slot[kSlotTurnX] = block.cx;
  slot[kSlotTurnY] = block.cy;
  slot[kSlotTurnZ] = block.cz;
  for (size_t k = 0; k < kBoxCorners; ++k) {
    slot[kSlotCorners + 2 * k] = block.corners[k].y;
    slot[kSlotCorners + 2 * k + 1] = block.corners[k].x;
  }
  slot[kSlotXMin] = block.xmin;
  slot[kSlotXMax] = block.xmax;
  slot[kSlotYMax] = block.ymax;
  slot[kSlotYMin] = block.ymin;
  slot[kSlotZMin] = block.zmin;
  slot[kSlotZMax] = block.zmax;
}

// The screen v is 2 x centre Y - Y: moving the centre and every Y by dv moves the picture down
// by dv.
void OffsetProjection(Chart3DPart& part, int dh, int dv) {
  // With centre Y 100 and Y 80 the screen v is 120; after dv = 10 they are 110 and 90, and v is
  // 130.
  ProjectionBlock block = LoadProjection(part);
  const Fixed h = IntToFixed(dh), v = IntToFixed(dv);
  for (ProjectedPoint& corner : block.corners) {
    corner.x = Add(corner.x, h);
    corner.y = Add(corner.y, v);
  }
  // The depth bounds and the turning centre's z stay, since the move is parallel to the screen.
  for (Fixed* across : {&block.centreX, &block.cx, &block.xmin, &block.xmax})
    *across = Add(*across, h);
  for (Fixed* up : {&block.centreY, &block.cy, &block.ymin, &block.ymax}) *up = Add(*up, v);
  StoreProjection(part, block);
}

// The first turn mixes x and z; the second changes y alone. The z returned is therefore that of
// the first turn, which is enough because a parallel projection ignores the final depth. A zero
// angle skips its turn and keeps the coordinates exact.
BoxPoint Rotate3DPoint(BoxPoint point, const ProjectionBlock& block) {
  BoxPoint turned = point;
  if (block.angleA != 0) {
    const Fixed dx = Sub(point.x, block.cx), dz = Sub(point.z, block.cz);
    turned.x = Add(Sub(TbxFracMul(dx, block.cosA), TbxFracMul(dz, block.sinA)), block.cx);
    turned.z = Add(Add(TbxFracMul(dz, block.cosA), TbxFracMul(dx, block.sinA)), block.cz);
  }
  if (block.angleB != 0) {
    const Fixed dy = Sub(point.y, block.cy);
    // Needs the z of the first turn, so the two steps can't be exchanged.
    turned.y = Add(Sub(TbxFracMul(dy, block.cosB), TbxFracMul(Sub(turned.z, block.cz), block.sinB)),
                   block.cy);
  }
  return turned;
}

void Rotate3DPoints(std::span<BoxPoint> points, const ProjectionBlock& block) {
  for (BoxPoint& point : points) point = Rotate3DPoint(point, block);
}

// The centre stays fixed: with centre X 100 and scale 0.5, x 140 becomes 120. The result lists Y
// before X, as the struct does.
ProjectedPoint Scale3DPoint(BoxPoint turned, const ProjectionBlock& block) {
  return {Add(TbxFixMul(Sub(turned.y, block.centreY), block.scale), block.centreY),
          Add(TbxFixMul(Sub(turned.x, block.centreX), block.scale), block.centreX)};
}

// Doubling the centre in 64 bits keeps the intermediate from overflowing. With centre Y 100, a Y
// of 130 lands at v 70, above the centre.
Point ProjectedToScreenPoint(ProjectedPoint point, const ProjectionBlock& block) {
  return {FixRound(point.x), FixRound(Saturated(2 * int64_t(block.centreY) - point.y))};
}

Point Project3DPoint(BoxPoint point, const ProjectionBlock& block) {
  return ProjectedToScreenPoint(Scale3DPoint(Rotate3DPoint(point, block), block), block);
}

// The shorter span sets the count; further outputs keep their contents.
void Project3DPoints(std::span<const BoxPoint> points, std::span<Point> out,
                     const ProjectionBlock& block) {
  const size_t count = std::min(points.size(), out.size());
  for (size_t i = 0; i < count; ++i) out[i] = Project3DPoint(points[i], block);
}

Point CornerOnScreen(const ProjectionBlock& block, BoxCorner corner) {
  return ProjectedToScreenPoint(block.corners[corner], block);
}

// Both angles must be set before this call. An angle of 45 degrees becomes about 0.7857 radians.
void Compute3DRotation(ProjectionBlock& block) {
  const Fixed a = TbxFixDiv(block.angleA, kDegreesPerRadian);
  const Fixed b = TbxFixDiv(block.angleB, kDegreesPerRadian);
  block.sinA = TbxFracSin(a);
  block.cosA = TbxFracCos(a);
  block.sinB = TbxFracSin(b);
  block.cosB = TbxFracCos(b);
}

ProjectionBlock Compute3DView(const ChartRecord& chart) {
  const Chart3DPart& part = Part3D(chart);
  const Rect& plot = chart.plot;
  // The box lies one pixel inside the plot on each side: edges 0 and 102 give 1 and 101, a width
  // of 100.
  const Fixed left = IntToFixed(BoundedPixel(plot.left + 1));
  const Fixed right = IntToFixed(BoundedPixel(plot.right - 1));
  const Fixed top = IntToFixed(BoundedPixel(plot.top + 1));
  const Fixed bottom = IntToFixed(BoundedPixel(plot.bottom - 1));
  const Fixed width = Sub(right, left), height = Sub(bottom, top), depth = std::max(width, height);

  ProjectionBlock block;
  block.centreX = Saturated((int64_t(right) + left) >> 1);
  block.centreY = Saturated((int64_t(bottom) + top) >> 1);
  // A stored angle is the document's to choose: the most negative one turns as far as the other
  // end goes.
  block.angleA = Saturated(-int64_t(part.viewAngle));
  block.angleB = Saturated(-int64_t(part.elevation));
  block.cx = block.centreX;
  block.cy = block.centreY;
  block.cz = Half(depth);
  Compute3DRotation(block);
  block.xmin = Sub(block.centreX, Half(width));
  // Adding the whole width to the minimum keeps the span exact even when halving dropped a bit.
  block.xmax = Add(block.xmin, width);
  block.ymin = Sub(block.centreY, Half(height));
  block.ymax = Add(block.ymin, height);
  block.zmin = 0;
  block.zmax = depth;

  // The order must match BoxCorner, whose values index the stored corners.
  std::array<BoxPoint, kBoxCorners> corners{{
      {block.xmin, block.ymax, block.zmin},
      {block.xmin, block.ymin, block.zmin},
      {block.xmax, block.ymin, block.zmin},
      {block.xmax, block.ymax, block.zmin},
      {block.xmin, block.ymax, block.zmax},
      {block.xmin, block.ymin, block.zmax},
      {block.xmax, block.ymin, block.zmax},
      {block.xmax, block.ymax, block.zmax},
  }};
  Rotate3DPoints(corners, block);
  Fixed smallX = corners[0].x, largeX = corners[0].x, smallY = corners[0].y, largeY = corners[0].y;
  for (const BoxPoint& corner : corners) {
    smallX = std::min(smallX, corner.x);
    largeX = std::max(largeX, corner.x);
    smallY = std::min(smallY, corner.y);
    largeY = std::max(largeY, corner.y);
  }
  // The smaller ratio fits both ways: extents of 125 and 200 in a plot of 100 by 100 give 0.8 and
  // 0.5, so 0.5 is used.
  block.scale =
      std::min(TbxFixDiv(width, Sub(largeX, smallX)), TbxFixDiv(height, Sub(largeY, smallY)));
  for (size_t k = 0; k < kBoxCorners; ++k) block.corners[k] = Scale3DPoint(corners[k], block);
  return block;
}

}  // namespace zq

#pragma once

#include "chart/objects/chart_record.h"
#include "chartengine/kinds3d/faces_3d.h"
#include "chartengine/kinds3d/tails_3d.h"

// Where each 3D kind puts its data in the box, face by face, in drawing order. Categories run
// from left to right and series from the front to the back.

namespace zq {

// Columns standing on the base line (or hanging from it); each has a front, a top and a right
// side, or only its top as a flat tile.
Faces3D BuildColumn3DFaces(const ChartRecord& chart, const Column3DTail& tail);
// A ribbon a series, through the band centres, cut at the box's top and floor.
Faces3D BuildLine3DFaces(const ChartRecord& chart, const Ribbon3DTail& tail);
// A slab a series: its top surface, its right end and its front.
Faces3D BuildArea3DFaces(const ChartRecord& chart, const Ribbon3DTail& tail);
// A mesh between neighbouring series; without tops only also the bands' right ends and a
// skirt under the front series.
Faces3D BuildSurfaceFaces(const ChartRecord& chart, const SurfaceTail& tail);
// Triangular prisms as wide as the category band, or troughs when flipped.
Faces3D BuildTriangleFaces(const ChartRecord& chart, const TriangleTail& tail);
// A marker a value, its top edge at the value, on a stem from the floor.
Faces3D BuildSpikeFaces(const ChartRecord& chart, const SpikeTail& tail);

// Cuts the segment at the band's top and bottom; false when it lies wholly above or below.
struct Segment3D {
  Fixed x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  constexpr bool operator==(const Segment3D&) const = default;
};
bool ClipSegmentToBand(Segment3D segment, Fixed top, Fixed bottom, Segment3D& out);

}  // namespace zq

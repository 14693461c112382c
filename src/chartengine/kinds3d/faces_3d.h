#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "chartengine/kinds3d/projection.h"
#include "platform/graphics/geometry.h"

// The faces of a 3D chart's data, on the screen and in the order in which they are drawn: from
// the back to the front and from the left to the right, so that nearer faces cover farther ones.
// A hit test walks them the other way, so the nearest face under the point wins.

namespace zq {

enum class FaceShape : uint8_t {
  kPolygon,
  kOval,  // the oval inscribed in the midpoints of a projected square's edges
  kStem,  // a black hairline from the first point to the second, neither hit nor marked
};
struct Face3D {
  std::vector<Point> points;
  int32_t entry = 0;                 // in the series tables, from 1
  int16_t category = 0, series = 0;  // from 1
  FaceShape shape = FaceShape::kPolygon;
};
using Faces3D = std::vector<Face3D>;

// The modes of a kind's data routine.
enum DataMode3D : int16_t { kDataDraw = 0, kDataMarks = 1, kDataHitTest = 2 };

// What a hit found: the face's entry (0 for none), its category and series and the bounds of
// its outline.
struct FaceHit {
  int32_t entry = 0;
  int16_t category = 0, series = 0;
  Rect bounds;
};

// The path of a closed polygon: to the first point, through the others, back to the first.
void TracePointPolygon(const ChartArea& area, std::span<const Point> points);
// One face with the entry's fill and pen (each left out when its table is not given or the
// entry's kind is 0).
void DrawSeriesPolygon3D(ChartArea& area, std::span<const Point> points, int32_t entry,
                         const std::vector<FillAttributes>* fills,
                         const std::vector<PenAttributes>* pens);
void DrawSpikeMarker(ChartArea& area, std::span<const Point> square, int32_t entry,
                     const std::vector<FillAttributes>* fills,
                     const std::vector<PenAttributes>* pens);
// After a frame was drawn: the pen back to one pixel, also in a recorded picture.
void ResetPenSize3D(ChartArea& area);

void DrawFaces3D(ChartArea& area, const Faces3D& faces, const ChartRecord& chart);
// Handle squares at the corners of every face of the entry.
void MarkFaces3D(ChartArea& area, const Faces3D& faces, int32_t entry);
// The nearest face whose outline, framed with its series pen, holds the point. A face whose pen
// kind is 0 cannot be hit.
FaceHit HitTestFaces3D(ChartArea& area, const Faces3D& faces, Point point,
                       const ChartRecord& chart);

// The box and the scale that the kinds place their data in.
struct DataBox3D {
  ProjectionBlock view;
  int32_t categories = 0, series = 0;
  double factor = 0;  // box units a value unit
  bool logarithmic = false;

  explicit DataBox3D(const ChartRecord& chart);
  // The value of the category (from 1) in the series (from 0); 0 for a series that the names
  // count but the data lacks, so that the faces keep the entries of the series tables.
  double Value(const ChartRecord& chart, int32_t category, int32_t series) const;
  // The box height of a value above the floor: 0 at or below the axis minimum. Values above
  // the axis maximum are not cut, but stop at a few box heights and never pass 16384 pixels.
  Fixed Height(double value, double axisMinimum) const;
  Point Screen(Fixed x, Fixed y, Fixed z) const { return Project3DPoint({x, y, z}, view); }
};

// Of a band, the part that a spacing mode and percentage take: the value is the gap (in
// percent of the item) or the item's width (in percent of the band).
Fixed SpacedWidth(Fixed band, bool gapMode, int16_t percent);

}  // namespace zq

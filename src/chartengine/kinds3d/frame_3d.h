#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "chartengine/kinds3d/projection.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/port.h"

// Everything of a 3D chart but its data: the back wall, the left wall and the floor, the major
// grids of the category and series axes and the two value grids, the labels along three edges
// of the box and the three axis titles. All positions come from the box corners of the view.
//
// The grid and label routines take a mode: draw, paint the selection marks, hit-test, or (labels
// only) measure.

namespace zq {

enum FrameMode3D : int16_t {
  kFrameDraw = 0,
  kFrameMarks = 1,
  kFrameHitTest = 2,
  kFrameMeasure = 3
};
enum Wall3D : int16_t { kBackWall = 0, kLeftWall = 1, kFloor = 2 };

// The record's grids, by axis: minor then major.
GridRecord& Grid3D(ChartRecord& chart, int16_t axis, bool major);
const GridRecord& Grid3D(const ChartRecord& chart, int16_t axis, bool major);

// A pixel test: a port one row of 16 pixels whose first lies under the point. While it is the
// current port the chart draws black and with thick pens, so that anything that passes over the
// point sets that pixel.
class PixelProbe {
 public:
  PixelProbe(ChartArea& area, Point point);
  ~PixelProbe();
  PixelProbe(const PixelProbe&) = delete;
  PixelProbe& operator=(const PixelProbe&) = delete;
  bool Hit() const { return (bits_[0] & 0x80) != 0; }

 private:
  ChartArea& area_;
  std::array<uint8_t, 2> bits_{};
  std::unique_ptr<Port> port_;
  Port* saved_;
  ChartArea::ChartDrawingModes modes_;
};

// Draws the whole chart in its order: walls, grids, labels, titles, the kind's data, the legend.
using DataRoutine3D = std::function<void(ChartArea&, ChartRecord&)>;
void Draw3DChartFrame(ChartArea& area, const DataRoutine3D& data, ChartRecord& chart);

std::array<Point, 4> GetWallPoints3D(int16_t wall, const ProjectionBlock& block);
void DrawWall3D(ChartArea& area, int16_t wall, const ChartRecord& chart);

// Each answers whether the probe (of mode 2) was hit; grid 0 is the minor value grid, 1 the
// major. A grid that is not shown does nothing; one whose pen kind is 0 is still marked and hit.
bool DrawValueGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe, int16_t grid,
                     const ChartRecord& chart);
bool DrawCategoryGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe,
                        const ChartRecord& chart);
bool DrawSeriesGrid3D(ChartArea& area, int16_t mode, const PixelProbe* probe,
                      const ChartRecord& chart);

// The value labels at the major steps along the front-left edge; sets `overlap` when two meet
// (and stops there when the major step is automatic). `unionRect`, when asked for, gets the
// union of the labels and is stored as the block's rectangle.
Error DrawValueLabels3D(ChartArea& area, int16_t draw, bool* overlap, Rect* unionRect,
                        ChartRecord& chart);
// The category labels below the front edge of the floor and the series labels beside its
// right edge. Mode 2 sets `hit` for a point in a shown label; mode 3 measures. The answer is the
// automatic label interval (1 unless measuring with the interval automatic).
uint8_t DrawCategoryLabels3D(ChartArea& area, int16_t mode, bool* hit, Point point, Rect* unionRect,
                             ChartRecord& chart);
uint8_t DrawSeriesLabels3D(ChartArea& area, int16_t mode, bool* hit, Point point, Rect* unionRect,
                           ChartRecord& chart);
// The title of the axis in its rectangle; answers the rectangle it takes, empty when not shown.
Rect DrawAxisTitle3D(ChartArea& area, bool draw, int16_t axis, const ChartRecord& chart);

}  // namespace zq

/*
 * Draws, marks and hit-tests the projected faces of a 3D chart's data, and scales values into the
 * chart's box. DataBox3D supplies the heights and the projection for placing the data; the faces
 * then arrive as a list in drawing order. Drawing follows that order, while the hit test runs
 * against it so that the face on top wins. Each face's entry, counted from 1, picks its fill and
 * pen from the chart's series tables. Whatever sets a pen here puts it back to one pixel
 * afterwards.
 */
#include "chartengine/kinds3d/faces_3d.h"

#include <algorithm>
#include <cmath>

#include "chart/view/area_transform.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/graphics.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

// How far above its box a value may reach before it stops: a few box heights, and never more
// than 16384 pixels, so that with the box's floor (held to 8192 pixels) every later sum stays
// inside 32 bits whatever a document stored.
constexpr int kTallestValueInBoxes = 16;
constexpr double kFarthestReach = double(int64_t(16384) << 16);

// Gives null for a missing table or an entry outside 1 to its size, and the callers then leave out
// that fill or pen.
template <class Entry>
const Entry* TableEntry(const std::vector<Entry>* table, int32_t entry) {
  if (!table || entry < 1 || size_t(entry) > table->size()) return nullptr;
  return &(*table)[size_t(entry) - 1];
}

// Expects the corners in the order top left, bottom left, bottom right, top right. For (10, 20),
// (6, 30), (26, 30) and (30, 20), as h and v, the oval runs from 8 to 29 across and 20 to 31 down;
// the added 1 is there because right and bottom are exclusive.
Rect SpikeOvalRect(std::span<const Point> p) {
  return {(p[0].v + p[3].v) / 2, (p[0].h + p[1].h) / 2, (p[1].v + p[2].v) / 2 + 1,
          (p[2].h + p[3].h) / 2 + 1};
}

// Stems take the default pen and not the series' own, so the entry plays no part.
void DrawStem(ChartArea& area, const Face3D& face) {
  if (face.points.size() < 2) return;
  ApplyPenAttributes(area, PenAttributes());
  ChartMoveTo(area, face.points[0].h, face.points[0].v);
  ChartLineTo(area, face.points[1].h, face.points[1].v);
  ResetPenSize3D(area);
}

// The face's outline as its pen frames it.
void FrameFaceOutline(ChartArea& area, const Face3D& face, const PenAttributes& pen) {
  ApplyPenAttributes(area, pen);
  if (face.shape == FaceShape::kOval && face.points.size() >= 4)
    TbxFrameOval(SpikeOvalRect(face.points));
  else
    TracePointPolygon(area, face.points);
}

// Where a face's outline can reach: its points' bounds grown by the widest pen a hit test draws,
// so that faces far from the point are passed over without being traced.
Rect OutlineReach(const std::vector<Point>& points, const PenAttributes& pen) {
  if (points.empty()) return {};
  // Each point counts as one pixel square, since a rectangle without width or height would be
  // empty.
  Rect reach{points[0].v, points[0].h, points[0].v + 1, points[0].h + 1};
  for (const Point point : points)
    reach = reach.Union({point.v, point.h, point.v + 1, point.h + 1});
  // The pen's width is converted from document units to pixels, and 2 more make up for the
  // division rounding down. Too small a reach would make HitTestFaces3D skip a face that the point
  // is on.
  const int width = std::max<int>(pen.width, kThickHitPenWidth) / kDocUnitsPerPixel + 2;
  return reach.Inset(-width, -width);
}

}  // namespace

void TracePointPolygon(const ChartArea& area, std::span<const Point> points) {
  if (points.empty()) return;
  ChartMoveTo(area, points[0].h, points[0].v);
  for (const Point point : points.subspan(1)) ChartLineTo(area, point.h, point.v);
  ChartLineTo(area, points[0].h, points[0].v);
}

void ResetPenSize3D(ChartArea& area) {
  if (area.chartDrawing.recordingPicture) NewPenSizeComment({1, 1});
  SetChartPenSize(area, 1, 1);
}

void DrawSeriesPolygon3D(ChartArea& area, std::span<const Point> points, int32_t entry,
                         const std::vector<FillAttributes>* fills,
                         const std::vector<PenAttributes>* pens) {
  // The fill comes before the frame, so that the frame's inner half is not painted over.
  if (const FillAttributes* fill = TableEntry(fills, entry); fill && fill->kind != 0) {
    Pattern pattern;
    if (ApplyFillAttributes(area, *fill, pattern)) {
      // While the polygon is open the lines are collected and not drawn, so tracing the outline
      // here leaves no mark of its own.
      TbxOpenPoly();
      TracePointPolygon(area, points);
      const Polygon polygon = TbxClosePoly();
      TbxFillPoly(polygon, pattern);
    }
  }
  if (const PenAttributes* pen = TableEntry(pens, entry); pen && pen->kind != 0) {
    ApplyPenAttributes(area, *pen);
    TracePointPolygon(area, points);
    ResetPenSize3D(area);
  }
}

void DrawSpikeMarker(ChartArea& area, std::span<const Point> square, int32_t entry,
                     const std::vector<FillAttributes>* fills,
                     const std::vector<PenAttributes>* pens) {
  if (square.size() < 4) return;
  const Rect oval = SpikeOvalRect(square);
  if (const FillAttributes* fill = TableEntry(fills, entry); fill && fill->kind != 0) {
    Pattern pattern;
    if (ApplyFillAttributes(area, *fill, pattern)) TbxFillOval(oval, pattern);
  }
  if (const PenAttributes* pen = TableEntry(pens, entry); pen && pen->kind != 0) {
    ApplyPenAttributes(area, *pen);
    TbxFrameOval(oval);
    ResetPenSize3D(area);
  }
}

void DrawFaces3D(ChartArea& area, const Faces3D& faces, const ChartRecord& chart) {
  for (const Face3D& face : faces) switch (face.shape) {
      case FaceShape::kPolygon:
        DrawSeriesPolygon3D(area, face.points, face.entry, &chart.seriesFills, &chart.seriesPens);
        break;
      case FaceShape::kOval:
        DrawSpikeMarker(area, face.points, face.entry, &chart.seriesFills, &chart.seriesPens);
        break;
      case FaceShape::kStem: DrawStem(area, face); break;
    }
}

void MarkFaces3D(ChartArea& area, const Faces3D& faces, int32_t entry) {
  // Stems get no handles. An oval is marked at the four corners of its square, so its face must
  // hold at least four points.
  for (const Face3D& face : faces)
    if (face.shape != FaceShape::kStem && face.entry == entry)
      PaintHandleSquares(
          area,
          std::span(face.points).first(face.shape == FaceShape::kOval ? 4 : face.points.size()));
}

FaceHit HitTestFaces3D(ChartArea& area, const Faces3D& faces, Point point,
                       const ChartRecord& chart) {
  for (auto face = faces.rbegin(); face != faces.rend(); ++face) {
    if (face->shape == FaceShape::kStem) continue;
    const PenAttributes* pen = TableEntry(&chart.seriesPens, face->entry);
    if (!pen || pen->kind == 0) continue;
    // A cheap test on bounds first, as building a region for every face would be slow in a large
    // chart.
    if (!OutlineReach(face->points, *pen).Contains(point)) continue;
    // The outline is gathered into a region and not drawn; the pen is put back once the region is
    // closed.
    TbxOpenRgn();
    FrameFaceOutline(area, *face, *pen);
    const Region outline = TbxCloseRgn();
    ResetPenSize3D(area);
    if (outline.Contains(point))
      return {face->entry, face->category, face->series, outline.Bounds()};
  }
  return {};
}

DataBox3D::DataBox3D(const ChartRecord& chart)
    : view(LoadProjection(Part3D(chart))),
      categories(std::max(ChartElementCount(chart.categories), 0)),
      series(std::max(ChartElementCount(chart.seriesNames), 0)),
      logarithmic(chart.scaleKind == 1) {
  // An empty, reversed or non-finite axis range leaves the factor at 0, and every height is then
  // 0. The box's ends are subtracted as doubles, where two 32-bit values cannot overflow. An axis
  // from 0 to 50 in a box of 100 pixels gives 2 pixels a unit, in fixed point.
  const double range = chart.axisMaximum - chart.axisMinimum;
  const double height = double(view.ymax) - double(view.ymin);
  if (std::isfinite(range) && range > 0) factor = height / range;
}

double DataBox3D::Value(const ChartRecord& chart, int32_t category, int32_t s) const {
  if (s < 0 || size_t(s) >= chart.series.size()) return 0;
  return GetChartDataValue(logarithmic, category - 1, chart.series[size_t(s)].values);
}

Fixed DataBox3D::Height(double value, double axisMinimum) const {
  // Written as a negated comparison so that a NaN axis minimum gives 0 too.
  if (!std::isfinite(value) || !(value > axisMinimum)) return 0;
  // A box stored upside down gives heights below the floor, which stop as far down.
  const double box = std::max(std::abs(double(view.ymax) - view.ymin), 1.0);
  // A box of 100 pixels stops values at 1600 pixels; one of 2000 would allow 32000 and is held to
  // 16384. The box counts as at least 1, so the lower limit never exceeds the upper.
  const double tallest = std::min(kTallestValueInBoxes * box, kFarthestReach);
  return SaturateToInt32(std::clamp((value - axisMinimum) * factor, -tallest, tallest));
}

}  // namespace zq

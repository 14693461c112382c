/*
 * Turns a plot size into a complete 3D layout, and a changed frame size back into a plot size.
 * SetPlotSize3D is the core: it stores the view, fits the value steps and then runs
 * LayoutLabels3D, which measures the labels, places the titles beside them and the legend round
 * the result. The rectangles this leaves in the record are read back by Compute3DMargins, so
 * NoteChart3DChanged depends on an earlier layout when it subtracts the margins from a new frame.
 */
#include "chartengine/kinds3d/layout_3d.h"

#include <algorithm>
#include <cstdlib>

#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds3d/frame_3d.h"
#include "chartengine/kinds3d/parts_3d.h"
#include "chartengine/kinds3d/projection.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/value_scale.h"

namespace zq {
namespace {

constexpr int kTitleGap = 4;
constexpr int kSmallestPlot = 10;
constexpr Fixed kValueLabelSpacing = 0x100000;  // 16 pixels between major steps
constexpr Rect kTitleMeasureRect{0, 0, 100, 100};

// Measures the title in a stand-in rectangle; an empty measure is kept as it is.
Rect MeasureTitle(ChartArea& area, int16_t axis, ChartRecord& chart) {
  // The record holds the 100 by 100 measuring rectangle until the caller stores the placed one. An
  // empty measure is stored here, because the callers then return at once and Compute3DMargins
  // would otherwise read the measuring rectangle.
  TitleBlock& title = Part3D(chart).titles[size_t(axis)];
  title.label.rect = kTitleMeasureRect;
  const Rect measured = DrawAxisTitle3D(area, false, axis, chart);
  if (measured.IsEmpty()) title.label.rect = measured;
  return measured;
}

Rect StoreTitle(ChartRecord& chart, int16_t axis, Rect rect) {
  Part3D(chart).titles[size_t(axis)].label.rect = rect;
  return rect;
}

}  // namespace

void SetPlotSize3D(ChartArea& area, int width, int height, ChartRecord& chart) {
  // Rect lists top, left, bottom, right, so the height comes before the width.
  chart.plot = {0, 0, height, width};
  Chart3DPart& part = Part3D(chart);
  part.projection = {};
  // The fitting and the title placement load the view back from the part, so it must be stored
  // before they run.
  StoreProjection(part, Compute3DView(chart));
  // The steps are fitted first because they decide which value labels LayoutLabels3D measures.
  FitValueLabels3D(area, chart);
  LayoutLabels3D(area, chart);
  chart.changed = 1;
}

void Layout3DChart(ChartArea& area, ChartRecord& chart) {
  // Keeps the plot's width and height, but its origin goes back to (0, 0).
  SetPlotSize3D(area, chart.plot.Width(), chart.plot.Height(), chart);
}

void FitValueLabels3D(ChartArea& area, ChartRecord& chart) {
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  // The length is the box's front left edge, top y less bottom y, the same edge that the value
  // title is centred on. An error from the fit is dropped, so the layout still goes on to the
  // labels.
  const double length =
      double(view.corners[kTopLeftFront].y) - double(view.corners[kBottomLeftFront].y);
  IgnoreError(
      FitValueLabels(area, DrawValueLabels3D, nullptr, length, kValueLabelSpacing, chart, nullptr));
}

void LayoutLabels3D(ChartArea& area, ChartRecord& chart) {
  Rect all = chart.plot, measured;
  const uint8_t categoryInterval =
      DrawCategoryLabels3D(area, kFrameMeasure, nullptr, {}, &measured, chart);
  // The measuring pass returns the interval it worked out; it replaces the stored one only while
  // the interval is automatic, so a fixed choice survives every layout.
  if (chart.autoCategoryInterval) chart.categoryInterval = categoryInterval;
  all = all.Union(measured);
  IgnoreError(DrawValueLabels3D(area, 0, nullptr, &measured, chart));
  all = all.Union(measured);
  const uint8_t seriesInterval =
      DrawSeriesLabels3D(area, kFrameMeasure, nullptr, {}, &measured, chart);
  if (chart.autoSeriesInterval) chart.seriesInterval = seriesInterval;
  all = all.Union(measured);
  // The titles are placed against the label rectangles in the part, so they follow the label
  // passes.
  all = all.Union(PlaceCategoryTitle3D(area, chart));
  all = all.Union(PlaceValueTitle3D(area, chart));
  all = all.Union(PlaceSeriesTitle3D(area, chart));
  if (chart.legend.shown) {
    DrawLegend(area, false, chart);
    // The legend is placed round the union so far, which must already hold the labels and titles.
    // Its own rectangle, adjusted for the frame's pen, joins the union afterwards, shifted by the
    // plot's origin.
    PlaceLegend(area, all, chart);
    Rect legend;
    InsetRectByPen(area, chart.legend.rect, legend, chart.legend.frame);
    all = all.Union(legend.Moved(chart.plot.left, chart.plot.top));
  }
  chart.bounds = all;
}

Rect PlaceCategoryTitle3D(ChartArea& area, ChartRecord& chart) {
  const Rect measured = MeasureTitle(area, kAxis3DCategory, chart);
  if (measured.IsEmpty()) return measured;
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  const Point a = CornerOnScreen(view, kBottomLeftFront),
              b = CornerOnScreen(view, kBottomRightFront);
  const Rect& labels = Part3D(chart).labels[kAxis3DCategory].rect;
  // Centres the title on the front bottom edge: corners at 20 and 220 with a title 60 wide give 20
  // + (140 >> 1) = 90. A title wider than the edge gives a negative half and sticks out equally on
  // both sides, give or take a pixel.
  const int left = std::min(a.h, b.h) + ((std::abs(a.h - b.h) - measured.Width()) >> 1);
  // Below the labels the gap applies; without labels the title starts at the lower of the two
  // corners.
  const int top = labels.IsEmpty() ? std::max(a.v, b.v) : labels.bottom + kTitleGap;
  return StoreTitle(chart, kAxis3DCategory,
                    Rect::FromSize({left, top}, measured.Width(), measured.Height()));
}

Rect PlaceValueTitle3D(ChartArea& area, ChartRecord& chart) {
  const Rect measured = MeasureTitle(area, kAxis3DValue, chart);
  if (measured.IsEmpty()) return measured;
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  const Point a = CornerOnScreen(view, kBottomLeftFront), b = CornerOnScreen(view, kTopLeftFront);
  const Rect& labels = Part3D(chart).labels[kAxis3DValue].rect;
  const int top = std::min(a.v, b.v) + ((std::abs(a.v - b.v) - measured.Height()) >> 1);
  // The title ends 4 pixels left of the labels, or of the leftmost corner when there are none:
  // labels starting at 30 and a title 20 wide put it from 6 to 26.
  const int right = (labels.IsEmpty() ? std::min(a.h, b.h) : labels.left) - kTitleGap;
  return StoreTitle(
      chart, kAxis3DValue,
      Rect::FromSize({right - measured.Width(), top}, measured.Width(), measured.Height()));
}

Rect PlaceSeriesTitle3D(ChartArea& area, ChartRecord& chart) {
  const Rect measured = MeasureTitle(area, kAxis3DSeries, chart);
  if (measured.IsEmpty()) return measured;
  const ProjectionBlock view = LoadProjection(Part3D(chart));
  const Point a = CornerOnScreen(view, kBottomRightFront),
              b = CornerOnScreen(view, kBottomRightBack);
  const Rect& labels = Part3D(chart).labels[kAxis3DSeries].rect;
  // Centred vertically on the edge that runs from front to back at the bottom right, whose two
  // ends can lie at different heights.
  const int top = std::min(a.v, b.v) + ((std::abs(a.v - b.v) - measured.Height()) >> 1);
  const int left = (labels.IsEmpty() ? std::max(a.h, b.h) : labels.right) + kTitleGap;
  return StoreTitle(chart, kAxis3DSeries,
                    Rect::FromSize({left, top}, measured.Width(), measured.Height()));
}

void Compute3DMargins(ChartArea& area, int& widthMargin, int& heightMargin,
                      const ChartRecord& chart) {
  const Chart3DPart& part = Part3D(chart);
  // The room starts as the plot and only grows, so neither margin is negative before the legend is
  // added. Value labels widen it on every side; the other parts count only on the side they are
  // placed on. A plot from 0 to 200 with value labels from -30 and series labels to 225 needs 255,
  // a margin of 55.
  Rect room = chart.plot;
  if (part.labels[kAxis3DValue].placement) room = room.Union(part.labels[kAxis3DValue].rect);
  if (part.labels[kAxis3DCategory].placement)
    room.bottom = std::max(room.bottom, part.labels[kAxis3DCategory].rect.bottom);
  if (part.labels[kAxis3DSeries].placement)
    room.right = std::max(room.right, part.labels[kAxis3DSeries].rect.right);
  if (part.titles[kAxis3DCategory].label.placement)
    room.bottom = std::max(room.bottom, part.titles[kAxis3DCategory].label.rect.bottom);
  if (part.titles[kAxis3DValue].label.placement)
    room.left = std::min(room.left, part.titles[kAxis3DValue].label.rect.left);
  if (part.titles[kAxis3DSeries].label.placement)
    room.right = std::max(room.right, part.titles[kAxis3DSeries].label.rect.right);
  widthMargin = room.Width() - chart.plot.Width();
  heightMargin = room.Height() - chart.plot.Height();
  if (chart.legend.shown) {
    int legendWidth = 0, legendHeight = 0;
    LegendExtent(area, legendWidth, legendHeight, chart.legend);
    widthMargin += legendWidth;
    heightMargin += legendHeight;
  }
}

void NoteChart3DChanged(ChartArea& area, ChartRecord& chart) {
  int boundsWidth = 0, boundsHeight = 0, frameWidth = 0, frameHeight = 0;
  FrameDiffersFromBounds(area, boundsWidth, boundsHeight, frameWidth, frameHeight, chart);
  // An empty frame gives no size to fit, and equal sizes need no work.
  if (chart.frame.IsEmpty() || (frameWidth == boundsWidth && frameHeight == boundsHeight)) return;
  int widthMargin = 0, heightMargin = 0;
  Compute3DMargins(area, widthMargin, heightMargin, chart);
  // Each direction is fitted on its own, and one that already matches keeps its plot size. With a
  // margin of 55, a frame 300 wide gives a plot of 245, while one 40 wide would give -15 and is
  // held at 10.
  const int width = frameWidth == boundsWidth ? chart.plot.Width()
                                              : std::max(frameWidth - widthMargin, kSmallestPlot);
  const int height = frameHeight == boundsHeight
                         ? chart.plot.Height()
                         : std::max(frameHeight - heightMargin, kSmallestPlot);
  // Skips the layout when nothing would change, for example when the plot is already held at its
  // smallest size.
  if (width == chart.plot.Width() && height == chart.plot.Height()) return;
  SetPlotSize3D(area, width, height, chart);
}

}  // namespace zq

#pragma once

#include <cstdint>
#include <span>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"

// The parts of a chart that a user selects, restyles, moves and hits: where each part's pen,
// fill and text attributes live in the record, one level of undo for a change of them, the
// common hit tests and selection handles of 2D charts, and the legend's place and dragging.
//
// A part id holds the part's class in its high 16 bits and its index in the low ones; 0 is no
// part. Commands and dialogs name a part by class and a caller code instead (`PartCodeToPart`).

namespace zq {

enum ChartPartClass : int16_t {
  kPartNone = 0,
  kPartPlot = 1,
  kPartLegend = 2,
  kPartAxis = 3,  // index 0 category, 1 value
  kPartAxisLabels = 4,
  kPartAxisTitle = 5,
  kPartMajorGrid = 6,
  kPartMinorGrid = 7,
  kPartSeries = 8,      // index from 1
  kPartDataLabels = 9,  // index from 1
};

constexpr int32_t MakePartId(int16_t partClass, int16_t index) {
  return int32_t(uint32_t(uint16_t(partClass)) << 16 | uint16_t(index));
}
constexpr int16_t PartClassOf(int32_t part) { return int16_t(uint32_t(part) >> 16); }
constexpr int16_t PartIndexOf(int32_t part) { return int16_t(part & 0xFFFF); }

// The masks of attribute changes.
enum PenChangeMask : int16_t {
  kPenChangePattern = 1,  // kind and pattern bytes; else 2: kind 1 with the shade
  kPenChangeShade = 2,
  kPenChangeColour = 4,
  kPenChangeWidth = 8,
};
enum FillChangeMask : int16_t {
  kFillChangePattern = 1,
  kFillChangeShade = 2,
  kFillChangeColour = 4,
};
enum TextChangeMask : int16_t {
  kTextChangeFont = 1,
  kTextChangeStyle = 2,  // the low 8 bits; with kTextToggleStyle they are toggled
  kTextChangeSize = 4,
  kTextChangeColour = 8,
  kTextToggleStyle = 32,
};

// Caller codes: classes 3 to 7 take 0 for index 0 and 2 for index 1, classes 8 and 9 the index
// times 100, classes 1 and 2 ignore the code. False when the code addresses nothing.
bool PartCodeToPart(const ChartArea& area, int16_t partClass, int32_t code, int16_t& outClass,
                    int16_t& index);
void PartToPartCode(const ChartArea& area, int32_t part, int16_t& partClass, int32_t& code);

// Copies a part's attributes out; false when the record has no such part.
bool GetPartPenAttributes(const ChartArea& area, int16_t partClass, int16_t index,
                          PenAttributes& out, const ChartRecord& chart);
bool GetPartFillAttributes(const ChartArea& area, int16_t partClass, int16_t index,
                           FillAttributes& out, const ChartRecord& chart);
bool GetPartTextAttributes(const ChartArea& area, int16_t partClass, int16_t index,
                           ExternalTextAttributes& out, const ChartRecord& chart);
// Saves the part's attributes as the undo record, then applies the fields of the mask; answers
// the mask, or 0 (and nothing recorded) when the record has no such part. A series' fill
// changes its legend entry's swatch too.
int16_t SetPartPenAttributes(ChartArea& area, int16_t partClass, int16_t index, int16_t mask,
                             const PenAttributes& pen, ChartRecord& chart);
int16_t SetPartFillAttributes(ChartArea& area, int16_t partClass, int16_t index, int16_t mask,
                              const FillAttributes& fill, ChartRecord& chart);
int16_t SetPartTextAttributes(ChartArea& area, int16_t partClass, int16_t index, int16_t mask,
                              const ExternalTextAttributes& text, ChartRecord& chart);
void ApplyPenChange(int16_t mask, const PenAttributes& change, PenAttributes& pen);
void ApplyFillChange(int16_t mask, const FillAttributes& change, FillAttributes& fill);
void ApplyTextChange(int16_t mask, const ExternalTextAttributes& change, TextAttributes& text);
ExternalTextAttributes ToExternalText(const TextAttributes& text);
// Restores what the undo record keeps, keeping the present state in its place, so that a second
// undo redoes. False when there was nothing to restore.
bool UndoPartAttributeChange(ChartArea& area, ChartRecord& chart);

// The first of the two label, title or axis hit rectangles (index 0, then 1) that holds the
// point, of a 2D record.
bool HitTestLabelBlocks2D(const ChartArea& area, int16_t& index, Point point,
                          const ChartRecord& chart);
bool HitTestTitleBlocks2D(const ChartArea& area, int16_t& index, Point point,
                          const ChartRecord& chart);
bool HitTestAxes2D(const ChartArea& area, int16_t& index, Point point, const ChartRecord& chart);
// Within 3 pixels across the segment, inside its h and v range.
bool PointNearSegment(Point point, int startH, int startV, int endH, int endV);

// Selection handles: 7 x 7 squares hanging 3 pixels above and left of their points.
void PaintHandleSquare(const ChartArea& area, int h, int v);
void PaintHandleSquares(const ChartArea& area, std::span<const Point> points);
void PaintRectHandles(const ChartArea& area, const Rect& rect);  // corners and midpoints
void PaintLineHandles(const ChartArea& area, const Rect& rect);  // the ends of its long centre
void DrawLegendHandles(const ChartArea& area, const ChartRecord& chart);
// The marks of the selected part; grids are marked by the 2D frame for the orientation.
void DrawPartSelectionMarks(ChartArea& area, bool horizontal, ChartRecord& chart);

// The legend keeps its rectangle relative to the plot's top-left corner.
Rect GetLegendScreenRect(const ChartArea& area, const ChartRecord& chart);
bool HitTestLegend(const ChartArea& area, Point point, const ChartRecord& chart);
// Places the legend by its two placement bytes beside the plot; a horizontal placement of 0 (a
// legend dragged to a place of its own) leaves it where it is.
void PlaceLegend(const ChartArea& area, const Rect& plot, ChartRecord& chart);
// The room that the legend takes beside the plot.
void LegendExtent(const ChartArea& area, int& width, int& height, const LegendBlock& legend);
// Follows the mouse while its button is down, with an inverted outline. True when it moved.
bool DragLegend(ChartArea& area, Point start, ChartRecord& chart);

// The attribute menu's state for the selected part.
int32_t PartMenuMask2D(const ChartArea& area, const ChartRecord& chart);
int32_t PartMenuMask3D(const ChartArea& area, const ChartRecord& chart);

// The plot's shadow offsets of a 2D record; a value outside -100..100 is not stored.
void GetPlotShadow(const ChartArea& area, Point& offsets, const ChartRecord& chart);
void SetPlotShadow(const ChartArea& area, Point offsets, ChartRecord& chart);

// Fitting the plot into the chart's frame.
bool FrameDiffersFromBounds(const ChartArea& area, int& boundsWidth, int& boundsHeight,
                            int& frameWidth, int& frameHeight, const ChartRecord& chart);
void ComputeChartMargins(ChartArea& area, bool horizontal, int& width, int& height,
                         const ChartRecord& chart);
// True, with the plot's new size, when the plot must change to fill the frame; never narrower
// or lower than 10 pixels.
bool FitPlotToFrame(ChartArea& area, bool horizontal, int& width, int& height,
                    const ChartRecord& chart);
void ExtendMarginsForBlock(const ChartArea& area, bool horizontal, const LabelBlock& block,
                           Rect& rect);
int PenOutset(const ChartArea& area, const PenAttributes& pen);  // pixels
void InsetRectByPen(const ChartArea& area, const Rect& rect, Rect& out, const PenAttributes& pen);
void UnionIntoRect(const ChartArea& area, const Rect& rect, Rect& accumulated);

enum FramePartsMask : int16_t {
  kFramePlot = 1,
  kFrameCategoryAxis = 2,
  kFrameValueAxis = 4,
  kFrameCategoryLabels = 8,
  kFrameValueLabels = 16,
  kFrameFirstTitle = 32,
  kFrameSecondTitle = 64,
};
Rect GetFramePartsRect(const ChartArea& area, int16_t mask, const ChartRecord& chart);
// The block's rectangle becomes `rect` moved `gap` pixels beside the reference (left of it for
// placement 1, right for 2) or beyond its end (below for 1, above for 2); placement 0 empties
// it across.
void PlaceLabelRectSide(const ChartArea& area, int gap, LabelBlock& block, const Rect& rect,
                        const Rect& reference);
void PlaceLabelRectEnd(const ChartArea& area, int gap, LabelBlock& block, const Rect& rect,
                       const Rect& reference);
// Measures title 0 or 1 and places it 10 pixels outside the plot, its axis and its labels.
void LayoutAxisTitle(ChartArea& area, bool horizontal, int index, ChartRecord& chart);

}  // namespace zq

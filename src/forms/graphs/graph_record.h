#pragma once

#include <array>
#include <vector>

#include "language/values/typed_value.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pattern.h"
#include "platform/resources/resource_id.h"
#include "platform/text/pstring.h"

// Graphs: the values of language variables of the graph kind. They have nothing in common with the
// chart module.

namespace zq {

enum class GraphKind : uint8_t {
  kBars = 0,
  kPercentBars = 1,  // stacked, each category to 100 percent
  kStackedBars = 2,
  kLines = 3,
  kStackedAreas = 4,
  kPoints = 5,
  kPie = 6,
  kPictures = 7,
};

inline constexpr int kMaxGraphSeries = 20;
inline constexpr size_t kGraphLabelLength = 21;

// How a label reads as an x value: by the field type codes.
enum class LabelKind : uint8_t { kText = 0, kReal = 1, kDate = 4, kTime = 11 };

struct GraphRecord : ValueRecord {
  int ValueCount() const { return static_cast<int>(labels.size()); }
  int SeriesCount() const { return static_cast<int>(series.size()); }

  bool xAutoScale = true;
  bool yAutoScale = true;
  bool xScaleAxis = false;
  bool verticalGrid = false;
  bool horizontalGrid = false;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  LabelKind labelKind = LabelKind::kText;
  GraphKind kind = GraphKind::kBars;
  std::vector<PString<kGraphLabelLength>> labels;  // one for each value
  struct Series {
    PString<kGraphLabelLength> name;
    std::vector<double> values;  // one for each label; missing ones count as 0
  };
  std::vector<Series> series;  // at most kMaxGraphSeries
  // The swatch of each entry of the legend, relative to the graph's top left corner, as the last
  // drawing left them. A click on one edits that entry's pattern and colours.
  mutable std::vector<Rect> legendCells;

  double Value(int seriesIndex, int valueIndex) const {
    const std::vector<double>& values = series[seriesIndex].values;
    return valueIndex < static_cast<int>(values.size()) ? values[valueIndex] : 0;
  }
};

// The patterns and colour pairs of the series: lists of the structure's resource chain.
inline constexpr ResourceId kSeriesPatternList = 256;
inline constexpr ResourceId kPatternLibrary = 257;
inline constexpr ResourceId kSeriesColourList = 0;
inline constexpr ResourceId kFirstSeriesPicture = 7000;

struct ColourPair {
  int16_t fore = 0;
  int16_t back = 0;
};
// Read from the resources at each drawing; a damaged list counts as none.
struct GraphPalette {
  std::vector<Pattern> patterns;
  std::vector<ColourPair> pairs;
};
GraphPalette LoadGraphPalette();

// Pattern `number` from 1, white past the end; and the pair of `index` from 0, round and round.
Pattern SeriesPattern(const GraphPalette& palette, int number);
void SetSeriesColours(const GraphPalette& palette, int index);

// Into `rect` of the current port. Writes the legend's cells back into the record.
void DrawChart(const GraphRecord& record, const Rect& rect);
// Kinds 0 to 5, on a value axis. The caller keeps the port's settings.
void DrawAxisChart(const GraphRecord& record, const Rect& rect, const GraphPalette& palette);

// The value axis. A range that cannot be divided into steps (no height, or no width of values)
// has no tick spacing above 0, and the graph is then drawn as a cross.
struct ValueScale {
  double minimum = 0, maximum = 0;
  double axisRange = 0;
  double pixelsPerUnit = 0;
  double tickSpacing = 0;
  int plotHeight = 0;
  int plotWidth = 0;
  int labelWidth = 0;
  int legendWidth = 0;
  int categoryWidth = 0;
  int barWidth = 0;
};
ValueScale ComputeValueScale(const GraphRecord& record, const Rect& rect, int labelWidth,
                             int legendWidth);

struct XScale {
  double minimum = 0, maximum = 0;
  double pixelsPerUnit = 0;
  double tickSpacing = 0;
};
XScale ComputeXScale(const GraphRecord& record, const ValueScale& scale);
// The smallest and the largest value of a series (from 0), starting from 1e30 and 1e-30, so that
// a series without values widens nothing.
double SeriesMinimum(const GraphRecord& record, int series);
double SeriesMaximum(const GraphRecord& record, int series);
// The x value of a label by the label kind: a number, a day number or seconds.
double LabelXValue(const GraphRecord& record, int valueIndex);

// The steps of an axis: m steps of a power of ten that cover the range.
struct AxisSteps {
  double steps = 0;  // m, a multiple of 5
  double axisRange = 0;
};
AxisSteps ComputeAxisSteps(double range);

// The pie's slices, in degrees from the top, clockwise.
struct PieSlice {
  int value = 0;  // from 0
  int start = 0;
  int arc = 0;
};
std::vector<PieSlice> PieSlices(const GraphRecord& record);

}  // namespace zq

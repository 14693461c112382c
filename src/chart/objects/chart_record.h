#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart/objects/attributes.h"
#include "chart/objects/kind_registry.h"
#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"
#include "platform/system/fixed_point.h"
#include "platform/text/pstring.h"

// The record of a chart object: what every kind shares (data, scales, legend, value tips), the
// axes, grids, labels and titles of the 2D or the 3D kinds, and the tail that the kind keeps for
// itself. The kinds' handlers answer messages about it (chart_messages.h).

namespace zq {

// The chart kinds, by the numbers that documents store; each has its entry in the kind registry
// (kind_registry.cpp).
enum ChartKindNumber : int8_t {
  kChartArea = 1,
  kChartColumn = 2,
  kChartPicture = 3,
  kChartLine = 4,
  kChartMarkers = 5,
  kChartPie = 6,
  kChartCircular = 7,
  kChartXY = 8,
  kChartXYFromCategories = 80,
  kChart3DColumn = 100,
  kChart3DLine = 101,
  kChart3DArea = 102,
  kChartSurface = 103,
  kChartTriangle = 104,
  kChartSpike = 105,
};

// How values are written: a date and a time format and the text of a number format.
struct ValueFormat {
  uint8_t dateFormat = 0;
  uint8_t timeFormat = 0;
  std::optional<std::string> text;
  bool operator==(const ValueFormat&) const = default;
};

// Values by the host's field types: reals as doubles, texts as their bytes, the other kinds as
// `count` elements of `elementSize` bytes in the machine's order.
enum ChartValueKind : int16_t {
  kValueAlpha = 0,
  kValueReal = 1,
  kValueText = 2,
  kValueDate = 4,
  kValueBoolean = 6,
  kValueInteger = 8,
  kValueLongint = 9,
  kValueTime = 11,
};
struct ChartDataArray {
  int16_t kind = kValueReal;
  int16_t elementSize = 8;
  int32_t count = 0;
  std::vector<double> reals;
  std::vector<std::optional<Bytes>> texts;
  Bytes raw;
  bool operator==(const ChartDataArray&) const = default;
};

struct ChartSeries {
  int16_t sourceField = 0;  // 0 or below: given by the formula
  std::optional<Bytes> formula;
  ChartDataArray values;
  bool operator==(const ChartSeries&) const = default;
};

struct AxisBlock {
  uint8_t minorTicks = 0;  // 0 none, 1 inside, 2 outside, 3 across
  uint8_t majorTicks = 3;
  PenAttributes pen;
  int16_t position = 0;
  Rect hitRect;
  uint8_t reversed = 0;
  uint8_t crossingFixed = 0;
  bool operator==(const AxisBlock&) const = default;
};
struct GridRecord {
  uint8_t shown = 0;
  uint8_t spare = 0;
  PenAttributes pen;
  bool operator==(const GridRecord&) const = default;
};
struct LabelBlock {
  uint8_t placement = 1;  // 0 none, 1 left or below, 2 right or above
  uint8_t arrangement = 0;
  TextAttributes text;
  ValueFormat format;
  Rect rect;
  bool operator==(const LabelBlock&) const = default;
};
struct TitleBlock {
  LabelBlock label{.placement = 0};  // the placement byte says whether the title is shown
  std::optional<Bytes> title;
  bool operator==(const TitleBlock&) const = default;
};

struct LegendEntry {
  FillAttributes fill;
  uint8_t fixedText = 0;  // 0: the text follows the data
  std::optional<Bytes> text;
  bool operator==(const LegendEntry&) const = default;
};
struct LegendBlock {
  uint8_t shown = 0;
  uint8_t vertical = 1;
  uint8_t reversed = 0;
  uint8_t textLeft = 0;
  uint8_t horizontalPlace = 3;
  uint8_t verticalPlace = 2;
  Rect rect;
  PenAttributes frame;
  FillAttributes background{.kind = 1, .colour = 0, .pattern = {}};
  TextAttributes text;
  int16_t horizontalMargin = 8;
  int16_t verticalMargin = 8;
  int16_t swatchSize = 16;
  std::vector<LegendEntry> entries;
  bool operator==(const LegendBlock&) const = default;
};

struct ValueTipBlock {
  uint8_t contents = 7;  // 1 category, 2 series name, 4 value
  uint8_t inToolStrip = 1;
  uint8_t trigger = 0;
  uint8_t display = 0;
  ValueFormat valueFormat;
  ValueFormat xFormat;
  PString<15> procedureName;
  bool operator==(const ValueTipBlock&) const = default;
};

struct DataLabelSettings {
  uint8_t position = 0;
  uint8_t content = 0;
  uint8_t orientation = 0;
  uint8_t spare = 0;
  ValueFormat format;
  bool operator==(const DataLabelSettings&) const = default;
};

struct Chart2DPart {
  uint8_t categoriesOnTicks = 0;
  int16_t shadowH = 0, shadowV = 0;
  PenAttributes plotFrame;
  FillAttributes plotBackground{.kind = 1, .colour = 0, .pattern = {}};
  double crossingValue = 0;
  int16_t crossingCategory = 0;
  std::vector<FillAttributes> labelFills;
  std::vector<TextAttributes> labelTexts;
  DataLabelSettings dataLabels;
  std::array<AxisBlock, 2> axes{};    // category, value
  std::array<GridRecord, 4> grids{};  // category minor, major; value minor, major
  std::array<LabelBlock, 2> labels{};
  std::array<TitleBlock, 2> titles{};
  bool operator==(const Chart2DPart&) const = default;
};

struct WallRecord {
  PenAttributes pen;
  FillAttributes fill{.kind = 1, .colour = 0, .pattern = {}};
  bool operator==(const WallRecord&) const = default;
};
struct Chart3DPart {
  Fixed viewAngle = 25 << 16;
  Fixed elevation = 10 << 16;
  int16_t laidOutSeries = 0;
  uint8_t categoriesOnTicks = 0;
  uint8_t seriesOnTicks = 0;
  std::array<WallRecord, 3> walls{};
  std::array<int32_t, 34> projection{};  // the 3D renderer's
  std::array<AxisBlock, 3> axes{};       // category, value, series
  std::array<GridRecord, 6> grids{};
  std::array<LabelBlock, 3> labels{};
  std::array<TitleBlock, 3> titles{};
  bool operator==(const Chart3DPart&) const = default;
};

// One level of undo for a chart part's attributes or the legend's place (not stored).
enum class PartChangeKind : int16_t { kNone = 0, kFill = 2, kPen = 3, kText = 4, kLegendMove = 5 };
struct LegendPlace {
  uint8_t horizontalPlace = 0;
  uint8_t verticalPlace = 0;
  Rect rect;
  bool operator==(const LegendPlace&) const = default;
};
struct PartChangeUndo {
  PartChangeKind kind = PartChangeKind::kNone;
  int16_t mask = 0;
  int16_t partClass = 0;
  int16_t index = 0;
  std::variant<std::monostate, FillAttributes, PenAttributes, ExternalTextAttributes, LegendPlace>
      saved;
  bool operator==(const PartChangeUndo&) const = default;
};

struct ChartRecord {
  int8_t kind = kChartColumn;
  uint8_t changed = 1;
  uint8_t placement = 1;
  int32_t selectedPart = 0;  // high word the part class, low word its index
  Rect frame, bounds, plot{0, 0, 100, 100};
  uint8_t mergeCategories = 0, mergedSeriesNames = 0, scaleKind = 0, threeFieldSource = 0;
  int16_t table = 0, categoryField = 0, seriesField = 0, valueField = 0;
  std::array<uint8_t, 4> automatic{1, 1, 1, 1};  // minimum, maximum, minor step, major step
  double dataMinimum = 0, dataMaximum = 0, axisMinimum = 0, axisMaximum = 0;
  int16_t minorStepUnit = 1;
  double minorStep = 0;
  int16_t majorStepUnit = 1;
  double majorStep = 0;
  double pixelsPerUnit = 0;
  int32_t formatVersion = 2;
  uint8_t categoryInterval = 1, seriesInterval = 1, autoCategoryInterval = 0,
          autoSeriesInterval = 0;
  ValueTipBlock tips;
  LegendBlock legend;
  PartChangeUndo partUndo;  // run-time: the last part change
  std::vector<FillAttributes> seriesFills;
  std::vector<PenAttributes> seriesPens;
  std::vector<ChartSeries> series;
  ChartDataArray categories;
  ChartDataArray seriesNames;
  std::variant<Chart2DPart, Chart3DPart> part;
  std::optional<Bytes> tail;  // the kind's own, as it stores it
  ByteOrder tailOrder = kNativeOrder;  // run-time: the order that the tail was read in
  std::vector<Rect> barRects;  // run-time: the bar kinds' last layout, category by category

  bool Is2D() const { return std::holds_alternative<Chart2DPart>(part); }
  bool operator==(const ChartRecord&) const = default;
};

}  // namespace zq

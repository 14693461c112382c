#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "chart/documents/chart_blob.h"
#include "chart/module/module_resources.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chart/view/module_colours.h"
#include "chartengine/chart_values.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/commands/command_routines.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/scales/label_texts.h"
#include "platform/resources/resources.h"
#include "platform/ui/windows.h"

// The commands that read and change the settings of one chart object. Each setting is declared
// once, at the bottom: where its value lives, its getter and its setter with their selectors,
// what the getter clears and what the setter's change asks for. One body runs every getter and
// one every setter. Argument 1 names the chart; the arguments after it have names, in a struct
// for each setting; getters leave the no-value marker in every output they do not fill.

namespace zq {
namespace {

constexpr size_t kChartArgument = 1;
constexpr int32_t kAutomaticInterval = 65535;
constexpr uint8_t kLargestInterval = 255;
constexpr int16_t kLargestPenWidth = 16;
constexpr int16_t kLastPenItem = 36;
constexpr int16_t kSmallestTextSize = 4;
constexpr int16_t kLastTextStyle = 31;
constexpr int16_t kLastTickStyle = 3;
constexpr int16_t kLastLabelArrangement = 5;
constexpr int16_t kLastTitleStyle = 3;
constexpr size_t kLongestTitle = 255;
constexpr size_t kLongestTipProcedure = 15;
constexpr double kLargestViewAngle = 90;
constexpr size_t kPictureTrailerSize = 6;
constexpr int kLegendReach = 32000;

enum ChartAxis : int16_t { kCategoryAxis = 0, kSeriesAxis = 1, kValueAxis = 2 };
// Record indexes of the axes: category 0, value 1, series 2.
constexpr size_t kRecordCategory = 0, kRecordValue = 1, kRecordSeries = 2;

enum PositionCode : int16_t {
  kPlaceNone = 0,
  kPlaceAbove = 1,
  kPlaceLeft = 2,
  kPlaceBelow = 3,
  kPlaceRight = 4
};

// The legend's place by position code: horizontal and vertical bytes.
constexpr std::array<std::pair<uint8_t, uint8_t>, 9> kLegendPlaces{{
    {0, 0},
    {1, 2},
    {1, 4},
    {3, 2},
    {3, 4},
    {1, 3},
    {3, 3},
    {2, 1},
    {2, 5},
}};

std::optional<std::string> OptionalText(const ChartCommandArguments& args, size_t i) {
  if (i >= args.Count()) return std::nullopt;
  const CommandValue& value = args.values[i];
  if (std::holds_alternative<Str255>(value) || std::holds_alternative<std::string>(value))
    return args.Text(i);
  if (const Bytes* bytes = std::get_if<Bytes>(&value))
    return std::string(bytes->begin(), bytes->end());
  return std::nullopt;
}

bool IsUnset(double value) { return std::isnan(value) || value == double(kNoValue); }

// Dates cross as an array of three integers (day, month, year).
std::optional<ChartDate> DateArgument(const ChartCommandArguments& args, size_t i) {
  const HostArray* date = args.Array(i);
  if (!date || date->count < 3) return std::nullopt;
  const auto part = [&](int32_t n) { return int32_t(date->Number(n).value_or(0)); };
  return ChartDate{part(1), part(2), part(3)};
}
void SetDateOutput(ChartCommandArguments& args, size_t i, std::optional<ChartDate> date) {
  if (i >= args.Count() || !std::holds_alternative<HostArray>(args.values[i])) return;
  const int16_t none = int16_t(kNoValue);
  args.values[i] =
      date ? HostArray::OfIntegers({int16_t(date->day), int16_t(date->month), int16_t(date->year)})
           : HostArray::OfIntegers({none, none, none});
}

// One argument of a setting command, by its place among the host's arguments.
struct Arg {
  size_t at;

  int16_t Short(const ChartCommandArguments& args) const { return args.Short(at); }
  int32_t Long(const ChartCommandArguments& args) const { return args.Long(at); }
  double Real(const ChartCommandArguments& args) const { return args.Real(at); }
  std::string Text(const ChartCommandArguments& args) const { return args.Text(at); }
  // A text, or the bytes of a handle; nothing when neither is given.
  std::optional<std::string> Given(const ChartCommandArguments& args) const {
    return OptionalText(args, at);
  }
  std::optional<ChartDate> Date(const ChartCommandArguments& args) const {
    return DateArgument(args, at);
  }
  const HostArray* Array(const ChartCommandArguments& args) const { return args.Array(at); }
  const Bytes* Handle(const ChartCommandArguments& args) const { return args.Handle(at); }
  // A flag: 0 or more sets it to (above 0); below leaves it.
  void TakeFlag(const ChartCommandArguments& args, uint8_t& flag) const {
    if (const int16_t value = Short(args); value >= 0) flag = value > 0;
  }

  void Put(ChartCommandArguments& args, double value) const { args.SetNumber(at, value); }
  void PutText(ChartCommandArguments& args, std::string_view text) const { args.SetText(at, text); }
  void PutDate(ChartCommandArguments& args, std::optional<ChartDate> date) const {
    SetDateOutput(args, at, date);
  }
};

// The arguments of each setting after the chart's.
constexpr struct { Arg axis{2}; } kAxisArgs;
constexpr struct { Arg partClass{2}, code{3}; } kPartArgs;
constexpr struct { Arg ask{2}; } kRefreshArgs;
constexpr struct { Arg place{3}, arrangement{4}, format{5}, interval{6}; } kLabelArgs;
constexpr struct { Arg grid{3}, shown{4}; } kGridArgs;
constexpr struct { Arg minorStyle{3}, majorStyle{4}, crossing{5}, reversed{6}; } kTickArgs;
// Pens and fills: the pattern item and the colour; pens also the width in pixels.
constexpr struct { Arg item{4}, colour{5}, width{6}; } kPaintArgs;
constexpr struct { Arg font{4}, size{5}, style{6}, colour{7}; } kPartTextArgs;
constexpr struct {
  Arg shown{2}, stacked{3}, reversed{4}, textLeft{5}, place{6}, left{7}, top{8};
} kLegendArgs;
// The automatic flags of a scale, by the scale's own order: minimum, maximum, minor step and
// major step.
constexpr std::array<Arg, 4> kAutomaticArgs{{{2}, {3}, {5}, {4}}};
constexpr struct { Arg minimum{6}, maximum{7}, majorStep{8}, minorStep{9}; } kLinearScaleArgs;
constexpr struct {
  Arg first{6}, last{7}, majorUnit{8}, majorStep{9}, minorUnit{10}, minorStep{11};
} kDateScaleArgs;
constexpr struct { Arg place{3}, style{4}, text{5}; } kTitleArgs;
constexpr struct { Arg horizontal{2}, vertical{3}; } kShadowArgs;
constexpr struct { Arg angle{2}, elevation{3}; } kViewArgs;
constexpr struct { Arg partClass{2}, code{3}; } kSelectedPartArgs;
constexpr struct { Arg values{2}; } kOptionArgs;
constexpr struct { Arg kind{2}; } kKindArgs;
constexpr struct { Arg entry{2}, text{3}; } kLegendTextArgs;
constexpr struct { Arg picture{4}; } kPictureArgs;
constexpr struct { Arg position{2}, content{3}, orientation{4}, format{5}; } kDataLabelArgs;
constexpr struct { Arg left{2}, top{3}, right{4}, bottom{5}; } kFrameArgs;
constexpr struct {
  Arg contents{2}, inToolStrip{3}, trigger{4}, display{5}, valueFormat{6}, xFormat{7}, procedure{8};
} kTipArgs;
constexpr struct { Arg slice{2}, percent{3}; } kPieArgs;

// The outputs from `first` to `last` hold the no-value marker until a getter fills them.
void ClearOutputs(ChartCommandArguments& args, size_t first, size_t last) {
  for (size_t i = first; i <= last && i < args.Count(); ++i) {
    if (std::holds_alternative<HostArray>(args.values[i])) continue;
    if (std::holds_alternative<Str255>(args.values[i]) ||
        std::holds_alternative<std::string>(args.values[i]))
      SetNoValueText(args, i);
    else
      args.SetNumber(i, kNoValue);
  }
}
template <const Arg& first, const Arg& last>
void Cleared(ChartCommandArguments& args) {
  ClearOutputs(args, first.at, last.at);
}
void NothingCleared(ChartCommandArguments&) {}

// The date outputs of a date scale hold arrays of the no-value marker.
void ClearDateScale(ChartCommandArguments& args) {
  ClearOutputs(args, kAutomaticArgs[0].at, kDateScaleArgs.minorStep.at);
  kDateScaleArgs.first.PutDate(args, std::nullopt);
  kDateScaleArgs.last.PutDate(args, std::nullopt);
}
// The procedure's name starts empty; the other texts hold the no-value text.
void ClearValueTips(ChartCommandArguments& args) {
  ClearOutputs(args, kTipArgs.contents.at, kTipArgs.procedure.at);
  kTipArgs.procedure.PutText(args, "");
}

// The record index of an axis of the interface; none for an axis the chart does not have.
std::optional<size_t> RecordAxis(const ChartRecord& chart, int32_t axis) {
  switch (axis) {
    case kCategoryAxis: return kRecordCategory;
    case kValueAxis: return kRecordValue;
    case kSeriesAxis:
      if (!chart.Is2D()) return kRecordSeries;
      return std::nullopt;
    default: return std::nullopt;
  }
}

LabelBlock& LabelsOf(ChartRecord& chart, size_t axis) {
  if (auto* part = std::get_if<Chart2DPart>(&chart.part)) return part->labels[axis];
  return std::get<Chart3DPart>(chart.part).labels[axis];
}
TitleBlock& TitleOf(ChartRecord& chart, size_t axis) {
  if (auto* part = std::get_if<Chart2DPart>(&chart.part)) return part->titles[axis];
  return std::get<Chart3DPart>(chart.part).titles[axis];
}
GridRecord& GridOf(ChartRecord& chart, size_t axis, bool major) {
  if (auto* part = std::get_if<Chart2DPart>(&chart.part)) return part->grids[axis * 2 + major];
  return std::get<Chart3DPart>(chart.part).grids[axis * 2 + major];
}

// Whether the axis runs across: the category axis unless the chart is horizontal, the value axis
// the other way.
bool RunsHorizontally(ChartArea& area, ChartRecord& chart, size_t axis) {
  const bool horizontal = IsChartHorizontal(area, chart);
  return axis == kRecordCategory ? !horizontal : horizontal;
}

// The code that shows 3D labels on each axis.
int16_t ShownCode3D(size_t axis) {
  return axis == kRecordCategory ? kPlaceBelow : axis == kRecordSeries ? kPlaceRight : kPlaceLeft;
}

int16_t PositionCodeOf(ChartArea& area, ChartRecord& chart, size_t axis, uint8_t placement) {
  if (placement == 0) return kPlaceNone;
  if (!chart.Is2D()) return ShownCode3D(axis);
  if (RunsHorizontally(area, chart, axis)) return placement == 1 ? kPlaceBelow : kPlaceAbove;
  return placement == 1 ? kPlaceLeft : kPlaceRight;
}

// The placement byte for the code; none for a code that does not fit the axis's direction.
std::optional<uint8_t> PlacementOf(ChartArea& area, ChartRecord& chart, size_t axis, int16_t code) {
  if (code == kPlaceNone) return 0;
  if (!chart.Is2D()) return code == ShownCode3D(axis) ? std::optional<uint8_t>(1) : std::nullopt;
  if (RunsHorizontally(area, chart, axis)) {
    if (code == kPlaceBelow) return 1;
    if (code == kPlaceAbove) return 2;
  } else {
    if (code == kPlaceLeft) return 1;
    if (code == kPlaceRight) return 2;
  }
  return std::nullopt;
}

std::string FormatText(const ValueFormat& format) {
  std::string text;
  GetValueFormatText(format, text);
  return text;
}

// Interface units 1 to 4 are the stored units 2 to 5.
int16_t UnitToCommand(int16_t unit) {
  return unit >= kDateUnitDays && unit <= kDateUnitYears ? int16_t(unit - 1) : int16_t(kNoValue);
}

int32_t ExternalColourToCommand(const ExternalTextAttributes& text) {
  return (text.red >> 8) | (text.green >> 8) << 8 | (text.blue >> 8) << 16;
}

double ToShort(double value) { return std::clamp(std::trunc(value), -32768.0, 32767.0); }

constexpr uint8_t kLinearScaleKind = 0, kDateScaleKind = 2;

// The scales that the scale settings read and change: the chart's value scale, or the
// horizontal scale of an XY chart (31 for another kind of chart), each of one scale kind (55 for
// a chart whose scale is of the other kind).
enum class ScaleOwner { kValue, kX };
class ScaleSetting {
 public:
  Error Find(ChartRecord& chart, ScaleOwner owner, uint8_t scaleKind) {
    chart_ = &chart;
    owner_ = owner;
    if (owner == ScaleOwner::kValue)
      return chart.scaleKind == scaleKind ? kNoErr : kCmdKindAnswersNot;
    if (chart.kind != kChartXY) return kCmdBadChartKind;
    tail_ = XYTailOf(chart);
    return tail_.xScaleKind == scaleKind ? kNoErr : kCmdKindAnswersNot;
  }
  ScaleFields Scale() { return owner_ == ScaleOwner::kValue ? ScaleOf(*chart_) : ScaleOf(tail_); }
  // An x scale lives in a copy of the tail, which goes back.
  void Store() {
    if (owner_ == ScaleOwner::kX) StoreXYTail(*chart_, tail_);
  }

 private:
  ChartRecord* chart_ = nullptr;
  ScaleOwner owner_ = ScaleOwner::kValue;
  XYTail tail_;
};

// What a setting reads or changes, found before its getter or setter runs.
struct SettingTarget {
  ChartArea& area;
  int32_t& result;
  DrawObject* object = nullptr;
  ChartRecord* chart = nullptr;
  size_t axis = kRecordCategory;   // the record axis of an axis's setting
  Chart2DPart* part2D = nullptr;   // the 2D part of an axis's ticks
  AxisBlock* axisBlock = nullptr;  // and their axis
  Chart3DPart* part3D = nullptr;   // the 3D part of the view angles
  ScaleSetting scale;              // the scale of a scale's setting

  ChartPartAddress Part(const ChartCommandArguments& args) const {
    return {kPartArgs.partClass.Short(args), kPartArgs.code.Long(args)};
  }
};

// What a setter's change asks for once it is made.
enum class AfterChange {
  kNothing,
  kRefresh,   // the chart refreshed as a whole
  kNote,      // the area modified, the object and the chart marked changed and redrawn
  kRepaint,   // noted, and the chart's rectangle drawn again
  kRelayout,  // noted, and the chart laid out again
  kFlag,      // the object marked changed
};

// The change of a chart object's record: the area modified, the object changed, and the chart
// redrawn where it was and where it is.
void NoteChartChanged(SettingTarget& target) {
  MarkAreaModified(target.area);
  SetObjectChangedFlag(*target.object, true);
  MarkChartChanged(*target.chart);
  InvalidateChartObject(target.area, *target.object);
}

// After the legend or the texts changed: the chart laid out again and its bounds followed.
void RelayoutChart(SettingTarget& target) {
  NoteChartChanged(target);
  LayoutChart(target.area, *target.chart);
  UpdateChartRectFromObject(target.area, *target.object);
  RecomputeSelectionBounds(target.area);
  InvalidateChartObject(target.area, *target.object);
}

void FinishChange(SettingTarget& target, AfterChange after) {
  switch (after) {
    case AfterChange::kNothing: break;
    case AfterChange::kRefresh: RefreshChartObject(target.area, *target.object); break;
    case AfterChange::kNote: NoteChartChanged(target); break;
    case AfterChange::kRepaint:
      NoteChartChanged(target);
      InvalidateChartObject(target.area, *target.object);
      break;
    case AfterChange::kRelayout: RelayoutChart(target); break;
    case AfterChange::kFlag: SetObjectChangedFlag(*target.object, true); break;
  }
}

// The lookups of what a setting reads or changes, after its chart is found.
using Lookup = Error (*)(SettingTarget&, const ChartCommandArguments&);

Error TheChart(SettingTarget&, const ChartCommandArguments&) { return kNoErr; }

// An axis's setting: 47 for an axis that the chart does not have.
Error AnAxis(SettingTarget& target, const ChartCommandArguments& args) {
  const std::optional<size_t> axis = RecordAxis(*target.chart, kAxisArgs.axis.Long(args));
  if (!axis) return kCmdBadAxis;
  target.axis = *axis;
  return kNoErr;
}

// The ticks of a 2D axis: 55 for a 3D chart, 47 for the series axis.
Error ATicksAxis(SettingTarget& target, const ChartCommandArguments& args) {
  target.part2D = std::get_if<Chart2DPart>(&target.chart->part);
  if (!target.part2D) return kCmdKindAnswersNot;
  const int32_t axis = kAxisArgs.axis.Long(args);
  if (axis != kCategoryAxis && axis != kValueAxis) return kCmdBadAxis;
  target.axis = axis == kCategoryAxis ? kRecordCategory : kRecordValue;
  target.axisBlock = &target.part2D->axes[target.axis];
  return kNoErr;
}

// The view of a 3D chart: 55 for a 2D one.
Error A3DChart(SettingTarget& target, const ChartCommandArguments&) {
  target.part3D = std::get_if<Chart3DPart>(&target.chart->part);
  return target.part3D ? kNoErr : kCmdKindAnswersNot;
}

template <ScaleOwner owner, uint8_t scaleKind>
Error AScale(SettingTarget& target, const ChartCommandArguments&) {
  return target.scale.Find(*target.chart, owner, scaleKind);
}

// The getters and setters. A getter answers its error; a setter its error, or whether it changed
// anything.
using Getter = Error (*)(SettingTarget&, ChartCommandArguments&);
using Setter = Result<bool> (*)(SettingTarget&, const ChartCommandArguments&);

Result<bool> RefreshChartDataCommand(SettingTarget& target, const ChartCommandArguments& args) {
  if (const Error error =
          RefreshChartData(target.area, kRefreshArgs.ask.Short(args) != 0, *target.object))
    return error;
  return false;
}

Error GetAxisLabels(SettingTarget& target, ChartCommandArguments& args) {
  ChartRecord& chart = *target.chart;
  const LabelBlock& labels = LabelsOf(chart, target.axis);
  kLabelArgs.place.Put(args, PositionCodeOf(target.area, chart, target.axis, labels.placement));
  kLabelArgs.arrangement.Put(args, labels.arrangement);
  kLabelArgs.format.PutText(args, FormatText(labels.format));
  int16_t interval = -1;
  if (target.axis == kRecordCategory && !chart.autoCategoryInterval)
    interval = chart.categoryInterval;
  if (target.axis == kRecordSeries && !chart.autoSeriesInterval) interval = chart.seriesInterval;
  kLabelArgs.interval.Put(args, interval);
  return kNoErr;
}

// An interval from 65535 up is automatic; one beyond a byte is the largest one, not its low 8
// bits.
void TakeLabelInterval(const ChartCommandArguments& args, size_t axis, ChartRecord& chart) {
  const int32_t given = kLabelArgs.interval.Long(args);
  const bool automatic = given >= kAutomaticInterval;
  const uint8_t interval = uint8_t(std::clamp<int32_t>(given, 1, kLargestInterval));
  if (axis == kRecordCategory) {
    chart.autoCategoryInterval = automatic;
    if (!automatic) chart.categoryInterval = interval;
  } else {
    chart.autoSeriesInterval = automatic;
    if (!automatic) chart.seriesInterval = interval;
  }
}

Result<bool> SetAxisLabels(SettingTarget& target, const ChartCommandArguments& args) {
  ChartRecord& chart = *target.chart;
  LabelBlock& labels = LabelsOf(chart, target.axis);
  const int16_t code = kLabelArgs.place.Short(args);
  if (const auto placement = PlacementOf(target.area, chart, target.axis, code))
    labels.placement = *placement;
  if (const int16_t arrangement = kLabelArgs.arrangement.Short(args);
      arrangement >= 0 && arrangement <= kLastLabelArrangement)
    labels.arrangement = uint8_t(arrangement);
  if (const auto format = kLabelArgs.format.Given(args))
    ParseValueFormat(target.area, *format, labels.format);
  if (target.axis != kRecordValue) TakeLabelInterval(args, target.axis, chart);
  return true;
}

Result<bool> SetGridShown(SettingTarget& target, const ChartCommandArguments& args) {
  const int16_t grid = kGridArgs.grid.Short(args);
  if (grid != 0 && grid != 1) return kCmdBadGrid;
  GridOf(*target.chart, target.axis, grid == 1).shown = kGridArgs.shown.Short(args) != 0;
  return true;
}

Error GetAxisTicks(SettingTarget& target, ChartCommandArguments& args) {
  const AxisBlock& block = *target.axisBlock;
  const Chart2DPart& part = *target.part2D;
  kTickArgs.minorStyle.Put(args, block.minorTicks);
  kTickArgs.majorStyle.Put(args, block.majorTicks);
  kTickArgs.crossing.Put(
      args, target.axis == kRecordCategory ? part.crossingValue : part.crossingCategory);
  kTickArgs.reversed.Put(args, block.reversed);
  return kNoErr;
}

Result<bool> SetAxisTicks(SettingTarget& target, const ChartCommandArguments& args) {
  AxisBlock& block = *target.axisBlock;
  if (const int16_t style = kTickArgs.minorStyle.Short(args); style >= 0 && style <= kLastTickStyle)
    block.minorTicks = uint8_t(style);
  if (const int16_t style = kTickArgs.majorStyle.Short(args); style >= 0 && style <= kLastTickStyle)
    block.majorTicks = uint8_t(style);
  if (const double crossing = kTickArgs.crossing.Real(args); !IsUnset(crossing)) {
    if (target.axis == kRecordCategory)
      target.part2D->crossingValue = crossing;
    else
      target.part2D->crossingCategory = int16_t(ToShort(crossing));
  }
  if (const int16_t reversed = kTickArgs.reversed.Short(args); reversed >= 0)
    block.reversed = uint8_t(reversed);
  return true;
}

// The attributes of the chart part that the arguments name, reported when the part has them.
template <class Attributes, class Report>
Error ReportPart(SettingTarget& target, const ChartCommandArguments& args,
                 bool (*get)(ChartArea&, ChartPartAddress, Attributes&, ChartRecord&),
                 Report report) {
  Attributes attributes;
  if (get(target.area, target.Part(args), attributes, *target.chart)) report(attributes);
  return kNoErr;
}

Error GetChartPartPen(SettingTarget& target, ChartCommandArguments& args) {
  return ReportPart<PenAttributes>(target, args, GetPartPen, [&](const PenAttributes& pen) {
    kPaintArgs.item.Put(args, PaletteItemOf(pen, target.area.settings.penPatterns));
    kPaintArgs.colour.Put(args, ColourToCommand(pen.colour));
    kPaintArgs.width.Put(args, double(pen.width) / kDocUnitsPerPixel);
  });
}

Error GetChartPartFill(SettingTarget& target, ChartCommandArguments& args) {
  return ReportPart<FillAttributes>(target, args, GetPartFill, [&](const FillAttributes& fill) {
    kPaintArgs.item.Put(args, PaletteItemOf(fill, target.area.settings.fillPatterns));
    kPaintArgs.colour.Put(args, ColourToCommand(fill.colour));
  });
}

Error GetChartPartText(SettingTarget& target, ChartCommandArguments& args) {
  return ReportPart<ExternalTextAttributes>(
      target, args, GetPartText, [&](const ExternalTextAttributes& text) {
        kPartTextArgs.font.Put(args, text.font);
        kPartTextArgs.size.Put(args, text.size);
        kPartTextArgs.style.Put(args, text.style);
        kPartTextArgs.colour.Put(args, ExternalColourToCommand(text));
      });
}

// The pattern item (none, a shade or a palette pattern) and the colour of a pen or fill command,
// into the attributes; the bits of the change mask that they set. Pens and fills number the two
// bits alike.
template <class Attributes>
int16_t TakePatternAndColour(const ChartCommandArguments& args,
                             const std::array<PatternBytes, kPalettePatterns>& palette,
                             Attributes& attributes) {
  static_assert(int16_t(kPenChangeShade) == kFillChangeShade &&
                int16_t(kPenChangeColour) == kFillChangeColour);
  int16_t mask = 0;
  if (const int16_t item = kPaintArgs.item.Short(args); item >= 1 && item <= kLastPenItem) {
    ResolvePaletteItem(item, palette, attributes);
    const bool shade = attributes.kind == 1;  // items 2 and 3
    mask |= shade ? kPenChangeShade : kPenChangePattern;
  }
  if (const int32_t colour = kPaintArgs.colour.Long(args); colour >= 0) {
    attributes.colour = ColourFromCommand(colour);
    mask |= kPenChangeColour;
  }
  return mask;
}

// The change of a part's attributes, by its mask: 45 when it changes nothing.
template <class Attributes>
Result<bool> ChangePart(SettingTarget& target, const ChartCommandArguments& args, int16_t mask,
                        const Attributes& attributes,
                        bool (*set)(ChartArea&, ChartPartAddress, int16_t, const Attributes&,
                                    ChartRecord&)) {
  if (mask == 0) return kCmdNothingToChange;
  return set(target.area, target.Part(args), mask, attributes, *target.chart);
}

Result<bool> SetChartPartPen(SettingTarget& target, const ChartCommandArguments& args) {
  PenAttributes pen;
  int16_t mask = TakePatternAndColour(args, target.area.settings.penPatterns, pen);
  if (const double width = kPaintArgs.width.Real(args); width >= 0 && width <= kLargestPenWidth) {
    pen.width = int16_t(std::min<double>(width * kDocUnitsPerPixel, INT16_MAX));
    mask |= kPenChangeWidth;
  }
  return ChangePart(target, args, mask, pen, SetPartPen);
}

Result<bool> SetChartPartFill(SettingTarget& target, const ChartCommandArguments& args) {
  FillAttributes fill;
  const int16_t mask = TakePatternAndColour(args, target.area.settings.fillPatterns, fill);
  return ChangePart(target, args, mask, fill, SetPartFill);
}

// The bits of a part text's change mask.
enum PartTextChange : int16_t {
  kTextChangeFont = 1,
  kTextChangeStyle = 2,
  kTextChangeSize = 4,
  kTextChangeColour = 8,
};

Result<bool> SetChartPartText(SettingTarget& target, const ChartCommandArguments& args) {
  ExternalTextAttributes text;
  int16_t mask = 0;
  if (const int16_t font = kPartTextArgs.font.Short(args); font > 0)
    text.font = font, mask |= kTextChangeFont;
  if (const int16_t size = kPartTextArgs.size.Short(args); size >= kSmallestTextSize)
    text.size = size, mask |= kTextChangeSize;
  if (const int16_t style = kPartTextArgs.style.Short(args); style >= 0 && style <= kLastTextStyle)
    text.style = style, mask |= kTextChangeStyle;
  if (const int32_t colour = kPartTextArgs.colour.Long(args); colour >= 0) {
    const RGBColor rgb = ColorRefToRgb(uint32_t(colour));
    text.red = rgb.red;
    text.green = rgb.green;
    text.blue = rgb.blue;
    mask |= kTextChangeColour;
  }
  return ChangePart(target, args, mask, text, SetPartText);
}

Error GetLegend(SettingTarget& target, ChartCommandArguments& args) {
  const ChartRecord& chart = *target.chart;
  const LegendBlock& legend = chart.legend;
  kLegendArgs.shown.Put(args, legend.shown);
  kLegendArgs.stacked.Put(args, legend.vertical);
  kLegendArgs.reversed.Put(args, legend.reversed);
  kLegendArgs.textLeft.Put(args, legend.textLeft);
  const auto place =
      std::ranges::find(kLegendPlaces, std::pair{legend.horizontalPlace, legend.verticalPlace});
  kLegendArgs.place.Put(args,
                        place == kLegendPlaces.end() ? kNoValue : place - kLegendPlaces.begin());
  kLegendArgs.left.Put(args, legend.rect.left - chart.plot.left);
  kLegendArgs.top.Put(args, legend.rect.top - chart.plot.top);
  return kNoErr;
}

// A place code outside the table leaves the place; code 0 (free) also moves the legend, keeping
// its size, to the given offset from the plot.
Result<bool> SetLegend(SettingTarget& target, const ChartCommandArguments& args) {
  ChartRecord& chart = *target.chart;
  LegendBlock& legend = chart.legend;
  kLegendArgs.shown.TakeFlag(args, legend.shown);
  kLegendArgs.stacked.TakeFlag(args, legend.vertical);
  kLegendArgs.reversed.TakeFlag(args, legend.reversed);
  kLegendArgs.textLeft.TakeFlag(args, legend.textLeft);
  const int16_t code = kLegendArgs.place.Short(args);
  if (code < 0 || code >= int16_t(kLegendPlaces.size())) return true;
  legend.horizontalPlace = kLegendPlaces[size_t(code)].first;
  legend.verticalPlace = kLegendPlaces[size_t(code)].second;
  if (code == 0) {
    const int width = legend.rect.Width(), height = legend.rect.Height();
    const int left =
        std::clamp(chart.plot.left + kLegendArgs.left.Long(args), -kLegendReach, kLegendReach);
    const int top =
        std::clamp(chart.plot.top + kLegendArgs.top.Long(args), -kLegendReach, kLegendReach);
    legend.rect = Rect::FromSize({left, top}, width, height);
  }
  return true;
}

void ReportScaleFlags(const ScaleFields& scale, ChartCommandArguments& args) {
  for (size_t i = 0; i < kAutomaticArgs.size(); ++i)
    kAutomaticArgs[i].Put(args, scale.automatic[i]);
}
void TakeScaleFlags(const ChartCommandArguments& args, const ScaleFields& scale) {
  for (size_t i = 0; i < kAutomaticArgs.size(); ++i)
    kAutomaticArgs[i].TakeFlag(args, scale.automatic[i]);
}

// The scale's automatic flags, by its order.
enum ScaleFlag : size_t { kAutoMinimum = 0, kAutoMaximum = 1, kAutoMinor = 2, kAutoMajor = 3 };

// The value scale of a chart, or the horizontal one of an XY chart.
Error GetValueScale(SettingTarget& target, ChartCommandArguments& args) {
  const ScaleFields scale = target.scale.Scale();
  ReportScaleFlags(scale, args);
  kLinearScaleArgs.minimum.Put(args, scale.minimum);
  kLinearScaleArgs.maximum.Put(args, scale.maximum);
  kLinearScaleArgs.majorStep.Put(args, scale.majorStep);
  kLinearScaleArgs.minorStep.Put(args, scale.minorStep);
  return kNoErr;
}

// Each value is stored when its flag is left at 0 and it is given. A step of 0, below 0, not a
// number or unset would never end a walk along the axis: 34 before anything changes.
Result<bool> SetValueScale(SettingTarget& target, const ChartCommandArguments& args) {
  const ScaleFields scale = target.scale.Scale();
  const double minimum = kLinearScaleArgs.minimum.Real(args),
               maximum = kLinearScaleArgs.maximum.Real(args),
               major = kLinearScaleArgs.majorStep.Real(args),
               minor = kLinearScaleArgs.minorStep.Real(args);
  if (!(major > 0) || !(minor > 0) || !std::isfinite(major) || !std::isfinite(minor))
    return kCmdNotAValueField;
  TakeScaleFlags(args, scale);
  if (!scale.automatic[kAutoMinimum] && !IsUnset(minimum) && std::isfinite(minimum))
    scale.minimum = minimum;
  if (!scale.automatic[kAutoMaximum] && !IsUnset(maximum) && std::isfinite(maximum))
    scale.maximum = maximum;
  if (!scale.automatic[kAutoMajor] && !IsUnset(major)) scale.majorStep = major;
  if (!scale.automatic[kAutoMinor] && !IsUnset(minor)) scale.minorStep = minor;
  target.scale.Store();
  return true;
}

// The date scale of a chart, or the horizontal one of an XY chart.
Error GetDateScale(SettingTarget& target, ChartCommandArguments& args) {
  const ScaleFields scale = target.scale.Scale();
  ReportScaleFlags(scale, args);
  kDateScaleArgs.first.PutDate(args, ChartValueToDate(scale.minimum));
  kDateScaleArgs.last.PutDate(args, ChartValueToDate(scale.maximum));
  kDateScaleArgs.majorUnit.Put(args, UnitToCommand(scale.majorUnit));
  kDateScaleArgs.majorStep.Put(args, ToShort(scale.majorStep));
  kDateScaleArgs.minorUnit.Put(args, UnitToCommand(scale.minorUnit));
  kDateScaleArgs.minorStep.Put(args, ToShort(scale.minorStep));
  return kNoErr;
}

// Dates that do not convert are not taken, nor steps of 0 or below.
Result<bool> SetDateScale(SettingTarget& target, const ChartCommandArguments& args) {
  const ScaleFields scale = target.scale.Scale();
  TakeScaleFlags(args, scale);
  const auto takeDate = [&](const Arg& given, double& into) {
    const std::optional<ChartDate> date = given.Date(args);
    if (!date) return;
    const int32_t number = DateToChartDayNumber(date->day, date->month, date->year);
    if (number != 1) into = number;  // 1: a date that does not convert
  };
  if (!scale.automatic[kAutoMinimum]) takeDate(kDateScaleArgs.first, scale.minimum);
  if (!scale.automatic[kAutoMaximum]) takeDate(kDateScaleArgs.last, scale.maximum);
  const auto takeStep = [&](const Arg& unitArg, const Arg& stepArg, int16_t& unit, double& step) {
    if (const int16_t given = unitArg.Short(args); given >= 1 && given <= 4)
      unit = int16_t(given + 1);
    if (const int16_t given = stepArg.Short(args); given != int16_t(kNoValue) && given > 0)
      step = given;
  };
  if (!scale.automatic[kAutoMajor])
    takeStep(kDateScaleArgs.majorUnit, kDateScaleArgs.majorStep, scale.majorUnit, scale.majorStep);
  if (!scale.automatic[kAutoMinor])
    takeStep(kDateScaleArgs.minorUnit, kDateScaleArgs.minorStep, scale.minorUnit, scale.minorStep);
  target.scale.Store();
  return true;
}

Error GetAxisTitle(SettingTarget& target, ChartCommandArguments& args) {
  const TitleBlock& title = TitleOf(*target.chart, target.axis);
  kTitleArgs.place.Put(
      args, PositionCodeOf(target.area, *target.chart, target.axis, title.label.placement));
  kTitleArgs.style.Put(args, title.label.arrangement);
  kTitleArgs.text.PutText(args,
                          title.title ? std::string(title.title->begin(), title.title->end()) : "");
  return kNoErr;
}

// A title given empty takes the title away.
Result<bool> SetAxisTitle(SettingTarget& target, const ChartCommandArguments& args) {
  TitleBlock& title = TitleOf(*target.chart, target.axis);
  const int16_t code = kTitleArgs.place.Short(args);
  if (const auto placement = PlacementOf(target.area, *target.chart, target.axis, code))
    title.label.placement = *placement;
  if (const int16_t style = kTitleArgs.style.Short(args); style >= 0 && style <= kLastTitleStyle)
    title.label.arrangement = uint8_t(style);
  if (const auto text = kTitleArgs.text.Given(args)) {
    const std::string_view cut = std::string_view(*text).substr(0, kLongestTitle);
    if (cut.empty())
      title.title.reset();
    else
      title.title = Bytes(cut.begin(), cut.end());
  }
  return true;
}

Error GetPlotShadowCommand(SettingTarget& target, ChartCommandArguments& args) {
  int16_t h = int16_t(kNoValue), v = int16_t(kNoValue);
  if (const Error error = GetChartShadow(target.area, h, v, *target.chart)) return error;
  kShadowArgs.horizontal.Put(args, h);
  kShadowArgs.vertical.Put(args, v);
  return kNoErr;
}

Result<bool> SetPlotShadowCommand(SettingTarget& target, const ChartCommandArguments& args) {
  if (const Error error = SetChartShadow(target.area, kShadowArgs.horizontal.Short(args),
                                         kShadowArgs.vertical.Short(args), *target.chart))
    return error;
  return true;
}

Error GetViewAngles(SettingTarget& target, ChartCommandArguments& args) {
  kViewArgs.angle.Put(args, double(target.part3D->viewAngle) / kFixedOne);
  kViewArgs.elevation.Put(args, double(target.part3D->elevation) / kFixedOne);
  return kNoErr;
}

// Each angle is taken when it lies from 0 to 90.
Result<bool> SetViewAngles(SettingTarget& target, const ChartCommandArguments& args) {
  const auto take = [](double angle, Fixed& into) {
    if (angle >= 0 && angle <= kLargestViewAngle) into = Fixed(std::lround(angle * kFixedOne));
  };
  take(kViewArgs.angle.Real(args), target.part3D->viewAngle);
  take(kViewArgs.elevation.Real(args), target.part3D->elevation);
  return true;
}

Error GetSelectedChartPartCommand(SettingTarget& target, ChartCommandArguments& args) {
  const ChartPartAddress part = GetSelectedChartPart(target.area, *target.chart);
  kSelectedPartArgs.partClass.Put(args, part.partClass);
  kSelectedPartArgs.code.Put(args, part.code);
  return kNoErr;
}

// The kind's option values, and the array that gives or takes them: a real, an integer or a
// longint array, else 35.
Result<std::vector<int16_t>> OptionsAndArray(SettingTarget& target,
                                             const ChartCommandArguments& args) {
  const HostArray* given = kOptionArgs.values.Array(args);
  if (!given || (given->type != kHostArrayReal && given->type != kHostArrayInteger &&
                 given->type != kHostArrayLongint))
    return kCmdBadArrays;
  std::vector<int16_t> options;
  if (const Error error = GetChartOptions(target.area, options, *target.chart)) return error;
  return options;
}

Error GetChartOptionValues(SettingTarget& target, ChartCommandArguments& args) {
  const Result<std::vector<int16_t>> options = OptionsAndArray(target, args);
  if (!options) return options.GetError();
  CommandValue& array = args.values[kOptionArgs.values.at];
  const uint8_t type = std::get<HostArray>(array).type;
  if (type == kHostArrayReal)
    array = HostArray::OfReals({options->begin(), options->end()});
  else if (type == kHostArrayLongint)
    array = HostArray::OfLongints({options->begin(), options->end()});
  else
    array = HostArray::OfIntegers(*options);
  return kNoErr;
}

// The values given over the kind's, as far as both go; a value that is not a whole 16-bit
// number keeps the kind's. The chart's old rectangle is drawn again with its new one.
Result<bool> SetChartOptionValues(SettingTarget& target, const ChartCommandArguments& args) {
  Result<std::vector<int16_t>> options = OptionsAndArray(target, args);
  if (!options) return options.GetError();
  const HostArray& given = *kOptionArgs.values.Array(args);
  const size_t n = std::min(options->size(), size_t(std::max(given.count, 0)));
  for (size_t i = 0; i < n; ++i) {
    const std::optional<double> value = given.Number(int32_t(i + 1));
    if (!value || std::isnan(*value)) continue;
    const double whole = std::trunc(*value);
    if (whole >= INT16_MIN && whole <= INT16_MAX) (*options)[i] = int16_t(whole);
  }
  ChartArea& area = target.area;
  const Rect old = DocToScreenRect(area, GetObjectBounds(*target.object));
  SetChartOptions(area, *options, *target.chart);
  MarkAreaModified(area);
  SetObjectChangedFlag(*target.object, true);
  MarkChartChanged(*target.chart);
  UpdateChartRectFromObject(area, *target.object);
  RecomputeSelectionBounds(area);
  TbxInvalRect(old);
  InvalidateChartObject(area, *target.object);
  return true;
}

Error GetChartKind(SettingTarget& target, ChartCommandArguments&) {
  target.result = target.chart->kind;
  return kNoErr;
}

// Only within the chart's family: 2D kinds for a 2D chart, 3D kinds for a 3D one (31).
Result<bool> SetChartKind(SettingTarget& target, const ChartCommandArguments& args) {
  const int32_t kind = kKindArgs.kind.Long(args);
  const bool fits =
      target.chart->Is2D() ? IsTwoDimensionalKind(kind) : IsThreeDimensionalKind(kind);
  if (!fits) return kCmdBadChartKind;
  if (const Error error = SetChartObjectKind(target.area, int8_t(kind), *target.object))
    return error;
  return false;
}

// The legend entry named (from 1); nothing for an entry that the legend does not have.
LegendEntry* LegendEntryArgument(const ChartCommandArguments& args, ChartRecord& chart) {
  std::vector<LegendEntry>& entries = chart.legend.entries;
  const int16_t index = kLegendTextArgs.entry.Short(args);
  return index >= 1 && size_t(index) <= entries.size() ? &entries[size_t(index) - 1] : nullptr;
}

Error GetLegendText(SettingTarget& target, ChartCommandArguments& args) {
  const LegendEntry* entry = LegendEntryArgument(args, *target.chart);
  if (!entry) return kNoErr;
  args.resultHandle = entry->text ? *entry->text : Bytes();
  target.result = int32_t(args.resultHandle->size());
  return kNoErr;
}

// A text given by a command stays when the data changes.
Result<bool> SetLegendText(SettingTarget& target, const ChartCommandArguments& args) {
  LegendEntry* entry = LegendEntryArgument(args, *target.chart);
  if (!entry) return false;
  const std::string text = kLegendTextArgs.text.Given(args).value_or("");
  entry->text = Bytes(text.begin(), text.end());
  entry->fixedText = 1;
  return true;
}

Error GetChartPartPictureCommand(SettingTarget& target, ChartCommandArguments& args) {
  std::optional<Bytes> picture;
  if (const Error error =
          GetChartPartPicture(target.area, target.Part(args), picture, *target.chart))
    return error;
  if (!picture) return kNoErr;
  picture->insert(picture->end(), kPictureTrailerSize, 0);
  args.resultHandle = std::move(*picture);
  return kNoErr;
}

Result<bool> SetChartPartPictureCommand(SettingTarget& target, const ChartCommandArguments& args) {
  const Bytes* given = kPictureArgs.picture.Handle(args);
  if (!given) return kCmdNoPictureGiven;
  Result<Bytes> picture = CopyWithoutFieldTrailer(*given);
  if (!picture) return picture.GetError();
  if (const Error error = SetChartPartPicture(target.area, 0, target.Part(args),
                                              std::move(*picture), *target.chart))
    return error;
  return true;
}

Error GetDataValueLabels(SettingTarget& target, ChartCommandArguments& args) {
  DataLabelBlock labels{.format = std::string()};
  if (const Error error = GetChartDataLabels(target.area, labels, *target.chart)) return error;
  kDataLabelArgs.position.Put(args, labels.position);
  kDataLabelArgs.content.Put(args, labels.content);
  kDataLabelArgs.orientation.Put(args, labels.orientation);
  kDataLabelArgs.format.PutText(args, labels.format.value_or(""));
  return kNoErr;
}

Result<bool> SetDataValueLabels(SettingTarget& target, const ChartCommandArguments& args) {
  DataLabelBlock labels{.position = kDataLabelArgs.position.Short(args),
                        .content = kDataLabelArgs.content.Short(args),
                        .orientation = kDataLabelArgs.orientation.Short(args),
                        .format = kDataLabelArgs.format.Given(args)};
  if (const Error error = SetChartDataLabels(target.area, labels, *target.chart)) return error;
  return true;
}

Error GetChartFrameCommand(SettingTarget& target, ChartCommandArguments& args) {
  const Rect& frame = target.chart->frame;
  kFrameArgs.left.Put(args, frame.left);
  kFrameArgs.top.Put(args, frame.top);
  kFrameArgs.right.Put(args, frame.right);
  kFrameArgs.bottom.Put(args, frame.bottom);
  return kNoErr;
}

// Stored without checks.
Result<bool> SetChartFrameCommand(SettingTarget& target, const ChartCommandArguments& args) {
  SetChartFrame(target.area,
                {kFrameArgs.top.Short(args), kFrameArgs.left.Short(args),
                 kFrameArgs.bottom.Short(args), kFrameArgs.right.Short(args)},
                *target.chart);
  return true;
}

Error GetValueTips(SettingTarget& target, ChartCommandArguments& args) {
  ValueTipSettingsBlock tips;
  int32_t ignored = 0;
  if (const Error error = DispatchChartMessage(target.area, kChartGetValueTipSettings, &tips,
                                               ignored, *target.chart))
    return error;
  kTipArgs.contents.Put(args, tips.contents);
  kTipArgs.inToolStrip.Put(args, tips.inToolStrip);
  kTipArgs.trigger.Put(args, tips.trigger);
  kTipArgs.display.Put(args, tips.display);
  kTipArgs.valueFormat.PutText(args, tips.valueFormat);
  kTipArgs.xFormat.PutText(args, tips.xFormat);
  kTipArgs.procedure.PutText(args, tips.procedureName);
  return kNoErr;
}

Result<bool> SetValueTips(SettingTarget& target, const ChartCommandArguments& args) {
  ValueTipSettingsBlock tips{
      .contents = uint8_t(kTipArgs.contents.Short(args)),
      .inToolStrip = uint8_t(kTipArgs.inToolStrip.Short(args)),
      .trigger = uint8_t(kTipArgs.trigger.Short(args)),
      .display = uint8_t(kTipArgs.display.Short(args)),
      .valueFormat = kTipArgs.valueFormat.Text(args),
      .xFormat = kTipArgs.xFormat.Text(args),
      .procedureName = kTipArgs.procedure.Text(args).substr(0, kLongestTipProcedure)};
  int32_t ignored = 0;
  if (const Error error = DispatchChartMessage(target.area, kChartSetValueTipSettings, &tips,
                                               ignored, *target.chart))
    return error;
  return true;
}

Result<bool> SetPieExplosionCommand(SettingTarget& target, const ChartCommandArguments& args) {
  if (const Error error = CallPieChartOperation(target.area, kPieArgs.slice.Long(args),
                                                kPieArgs.percent.Short(args), *target.chart))
    return error;
  return true;
}

// One setting of a chart object: where its value is found, its getter and its setter by their
// selectors (0 and none for a setting that has no getter or no setter), what the getter clears
// before anything and what the setter's change asks for. A getter whose result is `unfound`
// gives it when it finds nothing.
struct Setting {
  Lookup find = TheChart;
  int32_t getSelector = 0;
  Getter get = nullptr;
  void (*clear)(ChartCommandArguments&) = NothingCleared;
  int32_t setSelector = 0;
  Setter set = nullptr;
  AfterChange after = AfterChange::kRefresh;
  std::optional<int32_t> unfound;
};

constexpr AfterChange kRepaint = AfterChange::kRepaint, kRelayout = AfterChange::kRelayout,
                      kNote = AfterChange::kNote, kFlag = AfterChange::kFlag,
                      kNothing = AfterChange::kNothing;
constexpr auto kValueScale = AScale<ScaleOwner::kValue, kLinearScaleKind>;
constexpr auto kDateScale = AScale<ScaleOwner::kValue, kDateScaleKind>;
constexpr auto kXScale = AScale<ScaleOwner::kX, kLinearScaleKind>;
constexpr auto kXDateScale = AScale<ScaleOwner::kX, kDateScaleKind>;
constexpr auto kScaleOutputs = Cleared<kAutomaticArgs[0], kLinearScaleArgs.minorStep>;

// clang-format off
constexpr Setting kSettings[] = {
    {.setSelector = 29, .set = RefreshChartDataCommand, .after = kNothing},
    {.find = AnAxis, .getSelector = 30, .get = GetAxisLabels,
     .clear = Cleared<kLabelArgs.place, kLabelArgs.interval>,
     .setSelector = 31, .set = SetAxisLabels},
    {.find = AnAxis, .setSelector = 32, .set = SetGridShown, .after = kRepaint},
    {.find = ATicksAxis, .getSelector = 33, .get = GetAxisTicks,
     .clear = Cleared<kTickArgs.minorStyle, kTickArgs.reversed>,
     .setSelector = 34, .set = SetAxisTicks},
    {.getSelector = 89, .get = GetChartPartPen,
     .clear = Cleared<kPaintArgs.item, kPaintArgs.width>,
     .setSelector = 35, .set = SetChartPartPen, .after = kRepaint},
    {.getSelector = 90, .get = GetChartPartFill,
     .clear = Cleared<kPaintArgs.item, kPaintArgs.colour>,
     .setSelector = 36, .set = SetChartPartFill, .after = kRepaint},
    {.getSelector = 91, .get = GetChartPartText,
     .clear = Cleared<kPartTextArgs.font, kPartTextArgs.colour>,
     .setSelector = 37, .set = SetChartPartText},
    {.getSelector = 38, .get = GetLegend, .clear = Cleared<kLegendArgs.shown, kLegendArgs.top>,
     .setSelector = 39, .set = SetLegend, .after = kRelayout},
    {.find = kValueScale, .getSelector = 40, .get = GetValueScale, .clear = kScaleOutputs,
     .setSelector = 41, .set = SetValueScale},
    {.find = kDateScale, .getSelector = 42, .get = GetDateScale, .clear = ClearDateScale,
     .setSelector = 43, .set = SetDateScale},
    // The horizontal scales of an XY chart read and change as the value scales do.
    {.find = kXScale, .getSelector = 112, .get = GetValueScale, .clear = kScaleOutputs,
     .setSelector = 113, .set = SetValueScale},
    {.find = kXDateScale, .getSelector = 114, .get = GetDateScale, .clear = ClearDateScale,
     .setSelector = 115, .set = SetDateScale},
    {.find = AnAxis, .getSelector = 44, .get = GetAxisTitle,
     .clear = Cleared<kTitleArgs.place, kTitleArgs.text>,
     .setSelector = 45, .set = SetAxisTitle},
    {.getSelector = 46, .get = GetPlotShadowCommand,
     .clear = Cleared<kShadowArgs.horizontal, kShadowArgs.vertical>,
     .setSelector = 47, .set = SetPlotShadowCommand},
    {.find = A3DChart, .getSelector = 48, .get = GetViewAngles,
     .clear = Cleared<kViewArgs.angle, kViewArgs.elevation>,
     .setSelector = 49, .set = SetViewAngles},
    {.getSelector = 50, .get = GetSelectedChartPartCommand,
     .clear = Cleared<kSelectedPartArgs.partClass, kSelectedPartArgs.code>},
    {.getSelector = 86, .get = GetChartOptionValues,
     .setSelector = 87, .set = SetChartOptionValues, .after = kNothing},
    {.getSelector = 92, .get = GetChartKind,
     .setSelector = 93, .set = SetChartKind, .after = kNothing, .unfound = kNoValue},
    {.getSelector = 94, .get = GetLegendText,
     .setSelector = 95, .set = SetLegendText, .after = kRelayout, .unfound = 0},
    {.getSelector = 96, .get = GetChartPartPictureCommand,
     .setSelector = 97, .set = SetChartPartPictureCommand, .after = kNote, .unfound = 0},
    {.setSelector = 98, .set = SetPieExplosionCommand},
    {.getSelector = 108, .get = GetDataValueLabels,
     .clear = Cleared<kDataLabelArgs.position, kDataLabelArgs.format>,
     .setSelector = 109, .set = SetDataValueLabels},
    {.getSelector = 110, .get = GetChartFrameCommand,
     .clear = Cleared<kFrameArgs.left, kFrameArgs.bottom>,
     .setSelector = 111, .set = SetChartFrameCommand},
    {.getSelector = 116, .get = GetValueTips, .clear = ClearValueTips,
     .setSelector = 117, .set = SetValueTips, .after = kFlag},
};
// clang-format on

// The chart of argument 1 (13 for another kind of object), then what the setting looks for in it.
Error FindSetting(const Setting& setting, const ChartCommandArguments& args,
                  SettingTarget& target) {
  if (const Error error = GetCommandObject(target.area, DrawObjectType::kChart,
                                           args.Long(kChartArgument), target.object))
    return error;
  target.chart = ChartOf(*target.object);
  if (!target.chart) return kCmdWrongObjectType;
  return setting.find(target, args);
}

// The one body of the getters.
Error RunGetter(const Setting& setting, ChartArea& area, int32_t& result,
                ChartCommandArguments& args) {
  if (setting.unfound) result = *setting.unfound;
  setting.clear(args);
  SettingTarget target{.area = area, .result = result};
  if (const Error error = FindSetting(setting, args, target)) return error;
  return setting.get(target, args);
}

// The one body of the setters: what the change asks for is done when something changed.
Error RunSetter(const Setting& setting, ChartArea& area, int32_t& result,
                ChartCommandArguments& args) {
  SettingTarget target{.area = area, .result = result};
  if (const Error error = FindSetting(setting, args, target)) return error;
  const Result<bool> changed = setting.set(target, args);
  if (!changed) return changed.GetError();
  if (*changed) FinishChange(target, setting.after);
  return kNoErr;
}

template <size_t i, bool set>
Error SettingCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  return set ? RunSetter(kSettings[i], area, result, args)
             : RunGetter(kSettings[i], area, result, args);
}

struct SettingRoutine {
  int32_t selector;
  AreaCommand routine;
};

constexpr auto kSettingRoutines = []<size_t... i>(std::index_sequence<i...>) {
  return std::array{SettingRoutine{kSettings[i].getSelector, SettingCommand<i, false>}...,
                    SettingRoutine{kSettings[i].setSelector, SettingCommand<i, true>}...};
}
(std::make_index_sequence<std::size(kSettings)>());

}  // namespace

AreaCommand FindSettingCommand(int32_t selector) {
  if (selector == 0) return nullptr;
  for (const SettingRoutine& entry : kSettingRoutines)
    if (entry.selector == selector) return entry.routine;
  return nullptr;
}

}  // namespace zq

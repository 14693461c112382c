#include <algorithm>
#include <cmath>
#include <cstring>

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

// The commands that read and change the settings of one chart object. Argument 1 names the
// chart; getters leave the no-value marker in every output they do not fill.

namespace zq {
namespace {

constexpr size_t kChartArgument = 1;
constexpr int32_t kAutomaticInterval = 65535;
constexpr uint8_t kLargestInterval = 255;
constexpr int16_t kLargestPenWidth = 16;
constexpr int16_t kLastPenItem = 36;
constexpr int16_t kSmallestTextSize = 4;
constexpr int16_t kLastTextStyle = 31;
constexpr double kLargestViewAngle = 90;
constexpr size_t kPictureTrailerSize = 6;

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

struct ChartTarget {
  DrawObject* object = nullptr;
  ChartRecord* chart = nullptr;
};

int16_t FindChart(ChartArea& area, const ChartCommandArguments& args, ChartTarget& target) {
  if (const int16_t error =
          GetCommandObject(area, DrawObjectType::kChart, args.Long(kChartArgument), target.object))
    return error;
  target.chart = ChartOf(*target.object);
  return target.chart ? 0 : kCmdWrongObjectType;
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

std::optional<std::string> OptionalText(const ChartCommandArguments& args, size_t i) {
  if (i >= args.Count()) return std::nullopt;
  const CommandValue& value = args.values[i];
  if (std::holds_alternative<Str255>(value) || std::holds_alternative<std::string>(value))
    return args.Text(i);
  if (const Bytes* bytes = std::get_if<Bytes>(&value))
    return std::string(bytes->begin(), bytes->end());
  return std::nullopt;
}

std::string FormatText(const ValueFormat& format) {
  std::string text;
  GetValueFormatText(format, text);
  return text;
}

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

bool IsUnset(double value) { return std::isnan(value) || value == double(kNoValue); }

// A flag argument: 0 or more sets the flag to (above 0); below leaves it.
void TakeFlag(const ChartCommandArguments& args, size_t i, uint8_t& flag) {
  const int16_t value = args.Short(i);
  if (value >= 0) flag = value > 0;
}

// The change of a chart object's record: the area modified, the object changed, and the chart
// redrawn where it was and where it is.
void NoteChartChanged(ChartArea& area, ChartTarget& target) {
  MarkAreaModified(area);
  SetObjectChangedFlag(*target.object, true);
  MarkChartChanged(*target.chart);
  InvalidateChartObject(area, *target.object);
}

// After the legend or the texts changed: the chart laid out again and its bounds followed.
void RelayoutChart(ChartArea& area, ChartTarget& target) {
  NoteChartChanged(area, target);
  LayoutChart(area, *target.chart);
  UpdateChartRectFromObject(area, *target.object);
  RecomputeSelectionBounds(area);
  InvalidateChartObject(area, *target.object);
}

ChartPartAddress PartArgument(const ChartCommandArguments& args) {
  return {args.Short(2), args.Long(3)};
}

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

// Interface units 1 to 4 are the stored units 2 to 5.
int16_t UnitToCommand(int16_t unit) {
  return unit >= kDateUnitDays && unit <= kDateUnitYears ? int16_t(unit - 1) : int16_t(kNoValue);
}

int16_t PaletteItemOfPen(const ChartArea& area, const PenAttributes& pen) {
  return PaletteItemOf(pen, area.settings.penPatterns);
}

int32_t ExternalColourToCommand(const ExternalTextAttributes& text) {
  return (text.red >> 8) | (text.green >> 8) << 8 | (text.blue >> 8) << 16;
}

// Arguments 2 to 5 are the automatic flags of the minimum, the maximum, the major and the minor
// step.
void ReportScaleFlags(const ScaleFields& scale, ChartCommandArguments& args) {
  args.SetNumber(2, scale.automatic[0]);
  args.SetNumber(3, scale.automatic[1]);
  args.SetNumber(4, scale.automatic[3]);
  args.SetNumber(5, scale.automatic[2]);
}
void TakeScaleFlags(const ChartCommandArguments& args, const ScaleFields& scale) {
  TakeFlag(args, 2, scale.automatic[0]);
  TakeFlag(args, 3, scale.automatic[1]);
  TakeFlag(args, 4, scale.automatic[3]);
  TakeFlag(args, 5, scale.automatic[2]);
}

void ReportLinearScale(const ScaleFields& scale, ChartCommandArguments& args) {
  ReportScaleFlags(scale, args);
  args.SetNumber(6, scale.minimum);
  args.SetNumber(7, scale.maximum);
  args.SetNumber(8, scale.majorStep);
  args.SetNumber(9, scale.minorStep);
}

// Each value is stored when its flag is left at 0 and it is given. A step of 0, below 0, not a
// number or unset would never end a walk along the axis: 34 before anything changes.
int16_t TakeLinearScale(const ChartCommandArguments& args, const ScaleFields& scale) {
  const double minimum = args.Real(6), maximum = args.Real(7), major = args.Real(8),
               minor = args.Real(9);
  if (!(major > 0) || !(minor > 0) || !std::isfinite(major) || !std::isfinite(minor))
    return kCmdNotAValueField;
  TakeScaleFlags(args, scale);
  if (!scale.automatic[0] && !IsUnset(minimum) && std::isfinite(minimum)) scale.minimum = minimum;
  if (!scale.automatic[1] && !IsUnset(maximum) && std::isfinite(maximum)) scale.maximum = maximum;
  if (!scale.automatic[3] && !IsUnset(major)) scale.majorStep = major;
  if (!scale.automatic[2] && !IsUnset(minor)) scale.minorStep = minor;
  return 0;
}

void ReportDateScale(const ScaleFields& scale, ChartCommandArguments& args) {
  ReportScaleFlags(scale, args);
  SetDateOutput(args, 6, ChartValueToDate(scale.minimum));
  SetDateOutput(args, 7, ChartValueToDate(scale.maximum));
  args.SetNumber(8, UnitToCommand(scale.majorUnit));
  args.SetNumber(9, std::clamp(std::trunc(scale.majorStep), -32768.0, 32767.0));
  args.SetNumber(10, UnitToCommand(scale.minorUnit));
  args.SetNumber(11, std::clamp(std::trunc(scale.minorStep), -32768.0, 32767.0));
}

// Dates that do not convert are not taken, nor steps of 0 or below.
void TakeDateScale(const ChartCommandArguments& args, const ScaleFields& scale) {
  TakeScaleFlags(args, scale);
  const auto takeDate = [&](size_t i, double& into) {
    const std::optional<ChartDate> date = DateArgument(args, i);
    if (!date) return;
    const int32_t number = DateToChartDayNumber(date->day, date->month, date->year);
    if (number != 1) into = number;  // 1: a date that does not convert
  };
  if (!scale.automatic[0]) takeDate(6, scale.minimum);
  if (!scale.automatic[1]) takeDate(7, scale.maximum);
  const auto takeStep = [&](size_t unitAt, size_t stepAt, int16_t& unit, double& step) {
    if (const int16_t given = args.Short(unitAt); given >= 1 && given <= 4)
      unit = int16_t(given + 1);
    if (const int16_t given = args.Short(stepAt); given != int16_t(kNoValue) && given > 0)
      step = given;
  };
  if (!scale.automatic[3]) takeStep(8, 9, scale.majorUnit, scale.majorStep);
  if (!scale.automatic[2]) takeStep(10, 11, scale.minorUnit, scale.minorStep);
}

void ClearDateOutputs(ChartCommandArguments& args) {
  ClearOutputs(args, 2, 11);
  SetDateOutput(args, 6, std::nullopt);
  SetDateOutput(args, 7, std::nullopt);
}

constexpr uint8_t kLinearScaleKind = 0, kDateScaleKind = 2;

// Outputs `first` to `last`, cleared before a getter looks for its chart.
struct Outputs {
  size_t first = 0, last = 0;
  void operator()(ChartCommandArguments& args) const { ClearOutputs(args, first, last); }
};
constexpr Outputs kNoOutputs{1, 0};

// What a setter's change asks for once it is made.
enum class AfterChange {
  kNothing,
  kRefresh,   // the chart refreshed as a whole
  kNote,      // the area modified, the object and the chart marked changed and redrawn
  kRepaint,   // noted, and the chart's rectangle drawn again
  kRelayout,  // noted, and the chart laid out again
  kFlag,      // the object marked changed
};

// The one body of the getters: the outputs cleared, the chart of argument 1 found, then what the
// getter reads of it.
template <class Clear, class Body>
int16_t GetSetting(ChartArea& area, ChartCommandArguments& args, Clear clear, Body body) {
  clear(args);
  ChartTarget target;
  if (const int16_t error = FindChart(area, args, target)) return error;
  return int16_t(body(target));
}

// The one body of the setters: the chart of argument 1 found, the change made, and what the
// change asks for done when something changed. A setter's body answers its error, or whether it
// changed anything.
template <class Body>
int16_t ChangeSetting(ChartArea& area, ChartCommandArguments& args, AfterChange after, Body body) {
  ChartTarget target;
  if (const int16_t error = FindChart(area, args, target)) return error;
  const Result<bool> changed = body(target);
  if (!changed) return changed.GetError();
  if (!*changed) return 0;
  switch (after) {
    case AfterChange::kNothing: break;
    case AfterChange::kRefresh: RefreshChartObject(area, *target.object); break;
    case AfterChange::kNote: NoteChartChanged(area, target); break;
    case AfterChange::kRepaint:
      NoteChartChanged(area, target);
      InvalidateChartObject(area, *target.object);
      break;
    case AfterChange::kRelayout: RelayoutChart(area, target); break;
    case AfterChange::kFlag: SetObjectChangedFlag(*target.object, true); break;
  }
  return 0;
}

// An axis setting's record axis (31 for an axis that the chart does not have).
Result<size_t> AxisArgument(const ChartRecord& chart, const ChartCommandArguments& args) {
  const std::optional<size_t> axis = RecordAxis(chart, args.Long(2));
  if (!axis) return Error(kCmdBadAxis);
  return *axis;
}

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
      return chart.scaleKind == scaleKind ? kNoErr : Error(kCmdKindAnswersNot);
    if (chart.kind != kChartXY) return Error(kCmdBadChartKind);
    tail_ = XYTailOf(chart);
    return tail_.xScaleKind == scaleKind ? kNoErr : Error(kCmdKindAnswersNot);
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

int16_t GetLinearScale(ChartArea& area, ChartCommandArguments& args, ScaleOwner owner) {
  return GetSetting(area, args, Outputs{2, 9}, [&](ChartTarget& target) {
    ScaleSetting scale;
    if (const Error error = scale.Find(*target.chart, owner, kLinearScaleKind)) return error;
    ReportLinearScale(scale.Scale(), args);
    return kNoErr;
  });
}

int16_t SetLinearScale(ChartArea& area, ChartCommandArguments& args, ScaleOwner owner) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    ScaleSetting scale;
    if (const Error error = scale.Find(*target.chart, owner, kLinearScaleKind)) return error;
    if (const int16_t error = TakeLinearScale(args, scale.Scale())) return Error(error);
    scale.Store();
    return true;
  });
}

int16_t GetDateScaleOf(ChartArea& area, ChartCommandArguments& args, ScaleOwner owner) {
  return GetSetting(area, args, ClearDateOutputs, [&](ChartTarget& target) {
    ScaleSetting scale;
    if (const Error error = scale.Find(*target.chart, owner, kDateScaleKind)) return error;
    ReportDateScale(scale.Scale(), args);
    return kNoErr;
  });
}

int16_t SetDateScaleOf(ChartArea& area, ChartCommandArguments& args, ScaleOwner owner) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    ScaleSetting scale;
    if (const Error error = scale.Find(*target.chart, owner, kDateScaleKind)) return error;
    TakeDateScale(args, scale.Scale());
    scale.Store();
    return true;
  });
}

// The attributes of a chart part (arguments 2 and 3 name it) into outputs 4 on; nothing when
// the part has none.
template <class Attributes, class Report>
int16_t GetPartAttributes(ChartArea& area, ChartCommandArguments& args, size_t lastOutput,
                          bool (*get)(ChartArea&, ChartPartAddress, Attributes&, ChartRecord&),
                          Report report) {
  return GetSetting(area, args, Outputs{4, lastOutput}, [&](ChartTarget& target) {
    Attributes attributes;
    if (get(area, PartArgument(args), attributes, *target.chart)) report(attributes);
    return kNoErr;
  });
}

}  // namespace

int16_t RefreshChartDataCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    return RefreshChartData(area, args.Short(2) != 0, *target.object);
  });
}

int16_t GetAxisLabels(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{3, 6}, [&](ChartTarget& target) {
    ChartRecord& chart = *target.chart;
    const Result<size_t> axis = AxisArgument(chart, args);
    if (!axis) return axis.GetError();
    const LabelBlock& labels = LabelsOf(chart, *axis);
    args.SetNumber(3, PositionCodeOf(area, chart, *axis, labels.placement));
    args.SetNumber(4, labels.arrangement);
    args.SetText(5, FormatText(labels.format));
    int16_t interval = -1;
    if (*axis == kRecordCategory && !chart.autoCategoryInterval) interval = chart.categoryInterval;
    if (*axis == kRecordSeries && !chart.autoSeriesInterval) interval = chart.seriesInterval;
    args.SetNumber(6, interval);
    return kNoErr;
  });
}

namespace {

// An interval from 65535 up is automatic; one beyond a byte is the largest one, not its low 8
// bits.
void TakeLabelInterval(const ChartCommandArguments& args, size_t axis, ChartRecord& chart) {
  const int32_t given = args.Long(6);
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

}  // namespace

int16_t SetAxisLabels(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    ChartRecord& chart = *target.chart;
    const Result<size_t> axis = AxisArgument(chart, args);
    if (!axis) return axis.GetError();
    LabelBlock& labels = LabelsOf(chart, *axis);
    if (const auto placement = PlacementOf(area, chart, *axis, args.Short(3)))
      labels.placement = *placement;
    if (const int16_t arrangement = args.Short(4); arrangement >= 0 && arrangement <= 5)
      labels.arrangement = uint8_t(arrangement);
    if (const auto format = OptionalText(args, 5)) ParseValueFormat(area, *format, labels.format);
    if (*axis != kRecordValue) TakeLabelInterval(args, *axis, chart);
    return true;
  });
}

int16_t SetGridShown(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRepaint, [&](ChartTarget& target) -> Result<bool> {
    const Result<size_t> axis = AxisArgument(*target.chart, args);
    if (!axis) return axis.GetError();
    const int16_t grid = args.Short(3);
    if (grid != 0 && grid != 1) return Error(kCmdBadGrid);
    GridOf(*target.chart, *axis, grid == 1).shown = args.Short(4) != 0;
    return true;
  });
}

namespace {

// The 2D axis of an axis-ticks setting: 55 for a 3D chart, 31 for the series axis.
Result<AxisBlock*> TicksAxis(ChartRecord& chart, const ChartCommandArguments& args,
                             Chart2DPart*& part) {
  part = std::get_if<Chart2DPart>(&chart.part);
  if (!part) return Error(kCmdKindAnswersNot);
  const int32_t axis = args.Long(2);
  if (axis != kCategoryAxis && axis != kValueAxis) return Error(kCmdBadAxis);
  return &part->axes[axis == kCategoryAxis ? kRecordCategory : kRecordValue];
}

}  // namespace

int16_t GetAxisTicks(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{3, 6}, [&](ChartTarget& target) {
    Chart2DPart* part = nullptr;
    const Result<AxisBlock*> block = TicksAxis(*target.chart, args, part);
    if (!block) return block.GetError();
    args.SetNumber(3, (*block)->minorTicks);
    args.SetNumber(4, (*block)->majorTicks);
    args.SetNumber(5, args.Long(2) == kCategoryAxis ? part->crossingValue : part->crossingCategory);
    args.SetNumber(6, (*block)->reversed);
    return kNoErr;
  });
}

int16_t SetAxisTicks(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    Chart2DPart* part = nullptr;
    const Result<AxisBlock*> found = TicksAxis(*target.chart, args, part);
    if (!found) return found.GetError();
    AxisBlock& block = **found;
    if (const int16_t style = args.Short(3); style >= 0 && style <= 3)
      block.minorTicks = uint8_t(style);
    if (const int16_t style = args.Short(4); style >= 0 && style <= 3)
      block.majorTicks = uint8_t(style);
    if (const double crossing = args.Real(5); !IsUnset(crossing)) {
      if (args.Long(2) == kCategoryAxis)
        part->crossingValue = crossing;
      else
        part->crossingCategory = int16_t(std::clamp(std::trunc(crossing), -32768.0, 32767.0));
    }
    if (const int16_t reversed = args.Short(6); reversed >= 0) block.reversed = uint8_t(reversed);
    return true;
  });
}

// The pattern item (argument 4: none, a shade or a palette pattern) and the colour (argument 5)
// of a pen or fill command, into the attributes; the bits of the change mask that they set. Pens
// and fills number the two bits alike.
template <class Attributes>
int16_t TakePatternAndColour(ChartCommandArguments& args,
                             const std::array<PatternBytes, kPalettePatterns>& palette,
                             Attributes& attributes) {
  static_assert(int16_t(kPenChangeShade) == kFillChangeShade &&
                int16_t(kPenChangeColour) == kFillChangeColour);
  int16_t mask = 0;
  if (const int16_t item = args.Short(4); item >= 1 && item <= kLastPenItem) {
    ResolvePaletteItem(item, palette, attributes);
    const bool shade = attributes.kind == 1;  // items 2 and 3
    mask |= shade ? kPenChangeShade : kPenChangePattern;
  }
  if (const int32_t colour = args.Long(5); colour >= 0) {
    attributes.colour = ColourFromCommand(colour);
    mask |= kPenChangeColour;
  }
  return mask;
}

// The change of a part's attributes, by its mask: 25 when it changes nothing.
template <class Attributes>
Result<bool> ChangePart(ChartArea& area, const ChartCommandArguments& args, int16_t mask,
                        const Attributes& attributes,
                        bool (*set)(ChartArea&, ChartPartAddress, int16_t, const Attributes&,
                                    ChartRecord&),
                        ChartRecord& chart) {
  if (mask == 0) return Error(kCmdNothingToChange);
  return set(area, PartArgument(args), mask, attributes, chart);
}

int16_t SetChartPartPen(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRepaint, [&](ChartTarget& target) {
    PenAttributes pen;
    int16_t mask = TakePatternAndColour(args, area.settings.penPatterns, pen);
    if (const double width = args.Real(6); width >= 0 && width <= kLargestPenWidth) {
      pen.width = int16_t(std::min<double>(width * kDocUnitsPerPixel, INT16_MAX));
      mask |= kPenChangeWidth;
    }
    return ChangePart(area, args, mask, pen, SetPartPen, *target.chart);
  });
}

int16_t SetChartPartFill(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRepaint, [&](ChartTarget& target) {
    FillAttributes fill;
    const int16_t mask = TakePatternAndColour(args, area.settings.fillPatterns, fill);
    return ChangePart(area, args, mask, fill, SetPartFill, *target.chart);
  });
}

int16_t SetChartPartText(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) {
    ExternalTextAttributes text;
    int16_t mask = 0;
    if (const int16_t font = args.Short(4); font > 0) text.font = font, mask |= 1;
    if (const int16_t size = args.Short(5); size >= kSmallestTextSize) text.size = size, mask |= 4;
    if (const int16_t style = args.Short(6); style >= 0 && style <= kLastTextStyle)
      text.style = style, mask |= 2;
    if (const int32_t colour = args.Long(7); colour >= 0) {
      const RGBColor rgb = ColorRefToRgb(uint32_t(colour));
      text.red = rgb.red;
      text.green = rgb.green;
      text.blue = rgb.blue;
      mask |= 8;
    }
    return ChangePart(area, args, mask, text, SetPartText, *target.chart);
  });
}

int16_t GetLegend(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 8}, [&](ChartTarget& target) {
    const ChartRecord& chart = *target.chart;
    const LegendBlock& legend = chart.legend;
    args.SetNumber(2, legend.shown);
    args.SetNumber(3, legend.vertical);
    args.SetNumber(4, legend.reversed);
    args.SetNumber(5, legend.textLeft);
    const auto place =
        std::ranges::find(kLegendPlaces, std::pair{legend.horizontalPlace, legend.verticalPlace});
    args.SetNumber(6, place == kLegendPlaces.end() ? kNoValue : place - kLegendPlaces.begin());
    args.SetNumber(7, legend.rect.left - chart.plot.left);
    args.SetNumber(8, legend.rect.top - chart.plot.top);
    return kNoErr;
  });
}

int16_t SetLegend(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRelayout, [&](ChartTarget& target) {
    ChartRecord& chart = *target.chart;
    LegendBlock& legend = chart.legend;
    TakeFlag(args, 2, legend.shown);
    TakeFlag(args, 3, legend.vertical);
    TakeFlag(args, 4, legend.reversed);
    TakeFlag(args, 5, legend.textLeft);
    const int16_t code = args.Short(6);
    if (code < 0 || code >= int16_t(kLegendPlaces.size())) return Result<bool>(true);
    legend.horizontalPlace = kLegendPlaces[size_t(code)].first;
    legend.verticalPlace = kLegendPlaces[size_t(code)].second;
    if (code == 0) {
      const int width = legend.rect.Width(), height = legend.rect.Height();
      const int left = std::clamp(chart.plot.left + args.Long(7), -32000, 32000);
      const int top = std::clamp(chart.plot.top + args.Long(8), -32000, 32000);
      legend.rect = Rect::FromSize({left, top}, width, height);
    }
    return Result<bool>(true);
  });
}

int16_t GetValueScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetLinearScale(area, args, ScaleOwner::kValue);
}

int16_t SetValueScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetLinearScale(area, args, ScaleOwner::kValue);
}

int16_t GetDateScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetDateScaleOf(area, args, ScaleOwner::kValue);
}

int16_t SetDateScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetDateScaleOf(area, args, ScaleOwner::kValue);
}

int16_t GetXScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetLinearScale(area, args, ScaleOwner::kX);
}

int16_t SetXScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetLinearScale(area, args, ScaleOwner::kX);
}

int16_t GetXDateScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetDateScaleOf(area, args, ScaleOwner::kX);
}

int16_t SetXDateScale(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return SetDateScaleOf(area, args, ScaleOwner::kX);
}

int16_t GetAxisTitle(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{3, 5}, [&](ChartTarget& target) {
    ChartRecord& chart = *target.chart;
    const Result<size_t> axis = AxisArgument(chart, args);
    if (!axis) return axis.GetError();
    const TitleBlock& title = TitleOf(chart, *axis);
    args.SetNumber(3, PositionCodeOf(area, chart, *axis, title.label.placement));
    args.SetNumber(4, title.label.arrangement);
    args.SetText(5, title.title ? std::string(title.title->begin(), title.title->end()) : "");
    return kNoErr;
  });
}

int16_t SetAxisTitle(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    ChartRecord& chart = *target.chart;
    const Result<size_t> axis = AxisArgument(chart, args);
    if (!axis) return axis.GetError();
    TitleBlock& title = TitleOf(chart, *axis);
    if (const auto placement = PlacementOf(area, chart, *axis, args.Short(3)))
      title.label.placement = *placement;
    if (const int16_t style = args.Short(4); style >= 0 && style <= 3)
      title.label.arrangement = uint8_t(style);
    if (const auto text = OptionalText(args, 5)) {
      const std::string_view cut = std::string_view(*text).substr(0, 255);
      if (cut.empty())
        title.title.reset();
      else
        title.title = Bytes(cut.begin(), cut.end());
    }
    return true;
  });
}

int16_t GetPlotShadowCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 3}, [&](ChartTarget& target) {
    int16_t h = int16_t(kNoValue), v = int16_t(kNoValue);
    if (const Error error = GetChartShadow(area, h, v, *target.chart)) return error;
    args.SetNumber(2, h);
    args.SetNumber(3, v);
    return kNoErr;
  });
}

int16_t SetPlotShadowCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    if (const Error error = SetChartShadow(area, args.Short(2), args.Short(3), *target.chart))
      return error;
    return true;
  });
}

int16_t GetViewAngles(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 3}, [&](ChartTarget& target) {
    const auto* part = std::get_if<Chart3DPart>(&target.chart->part);
    if (!part) return Error(kCmdKindAnswersNot);
    args.SetNumber(2, double(part->viewAngle) / kFixedOne);
    args.SetNumber(3, double(part->elevation) / kFixedOne);
    return kNoErr;
  });
}

int16_t SetViewAngles(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    auto* part = std::get_if<Chart3DPart>(&target.chart->part);
    if (!part) return Error(kCmdKindAnswersNot);
    const auto take = [](double angle, Fixed& into) {
      if (angle >= 0 && angle <= kLargestViewAngle) into = Fixed(std::lround(angle * kFixedOne));
    };
    take(args.Real(2), part->viewAngle);
    take(args.Real(3), part->elevation);
    return true;
  });
}

int16_t GetSelectedChartPartCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 3}, [&](ChartTarget& target) {
    const ChartPartAddress part = GetSelectedChartPart(area, *target.chart);
    args.SetNumber(2, part.partClass);
    args.SetNumber(3, part.code);
    return kNoErr;
  });
}

namespace {

// The kind's option values, and the array of argument 2 that gives or takes them: a real, an
// integer or a longint array, else 40.
Result<std::vector<int16_t>> OptionsAndArray(ChartArea& area, const ChartCommandArguments& args,
                                             ChartRecord& chart) {
  const HostArray* given = args.Array(2);
  if (!given || (given->type != kHostArrayReal && given->type != kHostArrayInteger &&
                 given->type != kHostArrayLongint))
    return Error(kCmdBadArrays);
  std::vector<int16_t> options;
  if (const Error error = GetChartOptions(area, options, chart)) return error;
  return options;
}

}  // namespace

int16_t GetChartOptionValues(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    const Result<std::vector<int16_t>> options = OptionsAndArray(area, args, *target.chart);
    if (!options) return options.GetError();
    const uint8_t type = args.Array(2)->type;
    if (type == kHostArrayReal)
      args.values[2] = HostArray::OfReals({options->begin(), options->end()});
    else if (type == kHostArrayLongint)
      args.values[2] = HostArray::OfLongints({options->begin(), options->end()});
    else
      args.values[2] = HostArray::OfIntegers(*options);
    return kNoErr;
  });
}

// The values given over the kind's, as far as both go; a value that is not a whole 16-bit
// number keeps the kind's. The chart's old rectangle is drawn again with its new one.
int16_t SetChartOptionValues(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kNothing, [&](ChartTarget& target) -> Result<bool> {
    Result<std::vector<int16_t>> options = OptionsAndArray(area, args, *target.chart);
    if (!options) return options.GetError();
    const HostArray& given = *args.Array(2);
    const size_t n = std::min(options->size(), size_t(std::max(given.count, 0)));
    for (size_t i = 0; i < n; ++i) {
      const std::optional<double> value = given.Number(int32_t(i + 1));
      if (!value || std::isnan(*value)) continue;
      const double whole = std::trunc(*value);
      if (whole >= -32768 && whole <= 32767) (*options)[i] = int16_t(whole);
    }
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
  });
}

int16_t GetChartPartPen(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetPartAttributes<PenAttributes>(area, args, 6, GetPartPen, [&](const PenAttributes& pen) {
    args.SetNumber(4, PaletteItemOfPen(area, pen));
    args.SetNumber(5, ColourToCommand(pen.colour));
    args.SetNumber(6, double(pen.width) / kDocUnitsPerPixel);
  });
}

int16_t GetChartPartFill(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetPartAttributes<FillAttributes>(
      area, args, 5, GetPartFill, [&](const FillAttributes& fill) {
        args.SetNumber(4, PaletteItemOf(fill, area.settings.fillPatterns));
        args.SetNumber(5, ColourToCommand(fill.colour));
      });
}

int16_t GetChartPartText(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetPartAttributes<ExternalTextAttributes>(
      area, args, 7, GetPartText, [&](const ExternalTextAttributes& text) {
        args.SetNumber(4, text.font);
        args.SetNumber(5, text.size);
        args.SetNumber(6, text.style);
        args.SetNumber(7, ExternalColourToCommand(text));
      });
}

int16_t GetChartKind(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    result = target.chart->kind;
    return kNoErr;
  });
}

// Only within the chart's family: 2D kinds for a 2D chart, 3D kinds for a 3D one (31).
int16_t SetChartKind(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    const int32_t kind = args.Long(2);
    const bool fits = target.chart->Is2D() ? (kind >= kChartArea && kind <= kChartXY) ||
                                                 kind == kChartXYFromCategories
                                           : kind >= kChart3DColumn && kind <= kChartSpike;
    if (!fits) return int16_t(kCmdBadChartKind);
    return SetChartObjectKind(area, int8_t(kind), *target.object);
  });
}

namespace {

// The legend entry of argument 2 (from 1); nothing for an entry that the legend does not have.
LegendEntry* LegendEntryArgument(const ChartCommandArguments& args, ChartRecord& chart) {
  std::vector<LegendEntry>& entries = chart.legend.entries;
  const int16_t index = args.Short(2);
  return index >= 1 && size_t(index) <= entries.size() ? &entries[size_t(index) - 1] : nullptr;
}

}  // namespace

int16_t GetLegendText(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = 0;
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    const LegendEntry* entry = LegendEntryArgument(args, *target.chart);
    if (!entry) return kNoErr;
    args.resultHandle = entry->text ? *entry->text : Bytes();
    result = int32_t(args.resultHandle->size());
    return kNoErr;
  });
}

// A text given by a command stays when the data changes.
int16_t SetLegendText(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRelayout, [&](ChartTarget& target) {
    LegendEntry* entry = LegendEntryArgument(args, *target.chart);
    if (!entry) return Result<bool>(false);
    const std::string text = OptionalText(args, 3).value_or("");
    entry->text = Bytes(text.begin(), text.end());
    entry->fixedText = 1;
    return Result<bool>(true);
  });
}

int16_t GetChartPartPictureCommand(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = 0;
  return GetSetting(area, args, kNoOutputs, [&](ChartTarget& target) {
    std::optional<Bytes> picture;
    if (const Error error = GetChartPartPicture(area, PartArgument(args), picture, *target.chart))
      return error;
    if (!picture) return kNoErr;
    picture->insert(picture->end(), kPictureTrailerSize, 0);
    args.resultHandle = std::move(*picture);
    return kNoErr;
  });
}

int16_t SetChartPartPictureCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kNote, [&](ChartTarget& target) -> Result<bool> {
    const Bytes* given = args.Handle(4);
    if (!given) return Error(kCmdNoPictureGiven);
    Result<Bytes> picture = CopyWithoutFieldTrailer(*given);
    if (!picture) return picture.GetError();
    if (const Error error =
            SetChartPartPicture(area, 0, PartArgument(args), std::move(*picture), *target.chart))
      return error;
    return true;
  });
}

int16_t GetDataValueLabels(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 5}, [&](ChartTarget& target) {
    DataLabelBlock labels{.format = std::string()};
    if (const Error error = GetChartDataLabels(area, labels, *target.chart)) return error;
    args.SetNumber(2, labels.position);
    args.SetNumber(3, labels.content);
    args.SetNumber(4, labels.orientation);
    args.SetText(5, labels.format.value_or(""));
    return kNoErr;
  });
}

int16_t SetDataValueLabels(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    DataLabelBlock labels{.position = args.Short(2),
                          .content = args.Short(3),
                          .orientation = args.Short(4),
                          .format = OptionalText(args, 5)};
    if (const Error error = SetChartDataLabels(area, labels, *target.chart)) return error;
    return true;
  });
}

int16_t GetChartFrameCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return GetSetting(area, args, Outputs{2, 5}, [&](ChartTarget& target) {
    const Rect& frame = target.chart->frame;
    args.SetNumber(2, frame.left);
    args.SetNumber(3, frame.top);
    args.SetNumber(4, frame.right);
    args.SetNumber(5, frame.bottom);
    return kNoErr;
  });
}

int16_t SetChartFrameCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) {
    SetChartFrame(area, {args.Short(3), args.Short(2), args.Short(5), args.Short(4)},
                  *target.chart);
    return Result<bool>(true);
  });
}

int16_t GetValueTips(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const auto clear = [](ChartCommandArguments& outputs) {
    ClearOutputs(outputs, 2, 8);
    outputs.SetText(8, "");
  };
  return GetSetting(area, args, clear, [&](ChartTarget& target) {
    ValueTipSettingsBlock tips;
    int32_t ignored = 0;
    if (const int16_t error =
            DispatchChartMessage(area, kChartGetValueTipSettings, &tips, ignored, *target.chart))
      return Error(error);
    args.SetNumber(2, tips.contents);
    args.SetNumber(3, tips.inToolStrip);
    args.SetNumber(4, tips.trigger);
    args.SetNumber(5, tips.display);
    args.SetText(6, tips.valueFormat);
    args.SetText(7, tips.xFormat);
    args.SetText(8, tips.procedureName);
    return kNoErr;
  });
}

int16_t SetValueTips(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kFlag, [&](ChartTarget& target) -> Result<bool> {
    ValueTipSettingsBlock tips{.contents = uint8_t(args.Short(2)),
                               .inToolStrip = uint8_t(args.Short(3)),
                               .trigger = uint8_t(args.Short(4)),
                               .display = uint8_t(args.Short(5)),
                               .valueFormat = args.Text(6),
                               .xFormat = args.Text(7),
                               .procedureName = args.Text(8).substr(0, 15)};
    int32_t ignored = 0;
    if (const int16_t error =
            DispatchChartMessage(area, kChartSetValueTipSettings, &tips, ignored, *target.chart))
      return Error(error);
    return true;
  });
}

int16_t SetPieExplosionCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  return ChangeSetting(area, args, AfterChange::kRefresh, [&](ChartTarget& target) -> Result<bool> {
    if (const Error error = CallPieChartOperation(area, args.Long(2), args.Short(3), *target.chart))
      return error;
    return true;
  });
}

}  // namespace zq

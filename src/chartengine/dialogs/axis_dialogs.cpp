/*
 * Fills named dialog items from a chart record, reacts to each dialog step, and turns the items
 * back into checked record fields. The four axis functions share one path: find the chart and
 * refuse the wrong dimension, open the run, prepare the items, run with a step callback, store,
 * then call Finish. ScaleFields lets the same scale helpers work on a chart's own scale or on an
 * XY tail. Stored bounds can differ from what is shown: logarithmic ones are exponents, dates are
 * day numbers. An entry that does not convert leaves the old field value.
 */
#include <array>
#include <cmath>

#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/kinds2d/xy_chart.h"

// The axis dialogs edit the scale, ticks and labels of one axis; the grid-line dialog the grids
// of one axis. Each reads the record when it opens and writes it only when confirmed.

namespace zq {
namespace {

// The kind decides how a bound is stored: as entered, as its base 10 logarithm, or as a day
// number. Bounds must be shown and read with the same kind.
enum ScaleKind : uint8_t { kLinearScale = 0, kLogScale = 1, kDateScale = 2 };
// Also the lowest minimum and maximum that may be entered on a logarithmic scale, see
// ApplyLogRules.
constexpr double kSmallestStep = 0.0001;
// Goes into crossingFixed whenever a 2D axis dialog is confirmed, even if the crossing was not
// edited.
constexpr uint8_t kConfirmedAxisMark = 5;
constexpr uint8_t kLargestInterval = 255;

// Orientation pop-ups: item 3 is code 3, item 4 code 2.
constexpr std::array<int16_t, 6> kOrientationCodes{0, 1, 3, 2, 4, 5};
// Position k - 1 holds the code of item k, as in the other code tables here; reordering a table
// changes what the menu items mean.
constexpr std::array<int16_t, 4> kTickStyles{0, 1, 2, 3};
constexpr std::array<int16_t, 4> kDateUnits{kDateUnitDays, kDateUnitWeeks, kDateUnitMonths,
                                            kDateUnitYears};

// The record indexes of the axes: category 0, value 1, series 2.
constexpr size_t kCategory = 0, kValue = 1;
// The label placement menus: two chosen by the chart's orientation, and those of the 3D category
// and series axes.
constexpr std::string_view kMenuType = "MENU";
constexpr int16_t kAcrossPlacementMenu = 14556, kUpPlacementMenu = 14557,
                  kCategoryPlacementMenu = 14558, kSeriesPlacementMenu = 14560;

// Item names of one scale dialog. The edit items have the same names in the 2D and 3D dialogs and
// so have defaults; the unit pop-ups differ, and each dialog must name them, or they stay null.
struct ScaleItems {
  const char* minimum = "vEdMin";
  const char* maximum = "vEdMax";
  const char* minor = "vEdMinor";
  const char* major = "vEdMajor";
  const char* majorUnit;
  const char* minorUnit;
};

// Shows a stored bound in the user's terms: on a logarithmic scale a stored 3 appears as 1000, and
// ReadBound turns 1000 back into 3.
void ShowBound(const ChartDialogRun& run, const char* item, double value, uint8_t kind) {
  if (kind == kDateScale) {
    const ChartDate date = ChartValueToDate(value);
    HostSetDialogItemDate(run.Ref(), item,
                          {int16_t(date.day), int16_t(date.month), int16_t(date.year)});
  } else {
    run.SetNumber(item, kind == kLogScale ? std::pow(10.0, value) : value);
  }
}

// The bound as stored; none for what the scale cannot hold (a logarithm of 0 or below, a date
// that does not convert, a number that is not finite).
std::optional<double> ReadBound(const ChartDialogRun& run, const char* item, uint8_t kind) {
  if (kind == kDateScale) {
    const HostDate date = HostGetDialogItemDate(run.Ref(), item);
    const int32_t number = DateToChartDayNumber(date.day, date.month, date.year);
    // A day number of 1 counts as a failed conversion, so the caller keeps its old bound.
    return number == 1 ? std::nullopt : std::optional<double>(number);
  }
  const double entered = run.Number(item);
  if (!std::isfinite(entered)) return std::nullopt;
  if (kind == kLogScale)
    return entered > 0 ? std::optional<double>(std::log10(entered)) : std::nullopt;
  return entered;
}

// A step of 0, a negative one or one that is not finite gives none, and StoreScale then keeps the
// stored step.
std::optional<double> ReadStep(const ChartDialogRun& run, const char* item) {
  const double step = run.Number(item);
  return std::isfinite(step) && step > 0 ? std::optional<double>(step) : std::nullopt;
}

void PrepareScale(const ChartDialogRun& run, const ScaleItems& items, const ScaleFields& scale) {
  const uint8_t kind = scale.kind;
  ShowBound(run, items.minimum, scale.minimum, kind);
  ShowBound(run, items.maximum, scale.maximum, kind);
  run.SetNumber(items.minor, scale.minorStep);
  run.SetNumber(items.major, scale.majorStep);
  for (const auto& [item, unit] :
       {std::pair{items.majorUnit, scale.majorUnit}, {items.minorUnit, scale.minorUnit}}) {
    run.SetValue(item, PopupItemOf(kDateUnits, unit));
    // Units matter only on a date scale; on the others both pop-ups are disabled and hidden, and
    // StoreScale does not read them.
    run.Enable(item, kind == kDateScale);
    run.Show(item, kind == kDateScale);
  }
  run.SetValue("vLog", kind == kLogScale);
  // A date scale cannot be switched to a logarithmic one here; StoreScale likewise leaves its kind
  // alone.
  run.Enable("vLog", kind != kDateScale);
  run.SetValue("vChMin", scale.automatic[0]);
  run.SetValue("vChMax", scale.automatic[1]);
  // The automatic flags are ordered minimum, maximum, minor step, major step, so major is 3 and
  // minor is 2. StoreScale writes them in the same order.
  run.SetValue("vChMajor", scale.automatic[3]);
  run.SetValue("vChMinor", scale.automatic[2]);
}

// Typing into a scale's edit item clears its check box.
void ReactToScale(const ChartDialogRun& run, const ScaleItems& items, const HostDialogStep& step) {
  const std::pair<const char*, const char*> pairs[] = {{items.minimum, "vChMin"},
                                                       {items.maximum, "vChMax"},
                                                       {items.minor, "vChMinor"},
                                                       {items.major, "vChMajor"}};
  for (const auto& [edit, check] : pairs)
    if (run.Hit(step, edit)) run.SetValue(check, 0);
}

// Although `scale` is const, its members are references, so the assignments here reach the chart
// record or the XY tail it was made from.
void StoreScale(const ChartDialogRun& run, const ScaleItems& items, const ScaleFields& scale) {
  // The new kind must be settled before the bounds are read: if the user has just ticked vLog, an
  // entered 100 has to be stored as 2, not as 100.
  if (scale.kind != kDateScale) scale.kind = run.Flag("vLog") ? kLogScale : kLinearScale;
  const uint8_t kind = scale.kind;
  scale.automatic = {uint8_t(run.Flag("vChMin")), uint8_t(run.Flag("vChMax")),
                     uint8_t(run.Flag("vChMinor")), uint8_t(run.Flag("vChMajor"))};
  // An automatic bound is not read back, so the record keeps its former number while the flag is
  // set. The steps below follow the same rule.
  if (!scale.automatic[0])
    if (const auto bound = ReadBound(run, items.minimum, kind)) scale.minimum = *bound;
  if (!scale.automatic[1])
    if (const auto bound = ReadBound(run, items.maximum, kind)) scale.maximum = *bound;
  // The unit and the step are stored independently: a pop-up item without a code keeps the old
  // unit while a valid step is still taken.
  const auto storeStep = [&](const char* unitItem, const char* stepItem, int16_t& unit,
                             double& step) {
    if (kind == kDateScale)
      if (const auto code = CodeOfPopupItem(kDateUnits, run.Value(unitItem))) unit = *code;
    if (const auto given = ReadStep(run, stepItem)) step = *given;
  };
  if (!scale.automatic[3])
    storeStep(items.majorUnit, items.major, scale.majorUnit, scale.majorStep);
  if (!scale.automatic[2])
    storeStep(items.minorUnit, items.minor, scale.minorUnit, scale.minorStep);
}

// A logarithmic scale takes no steps of its own and no bound of 0 or below.
void ApplyLogRules(const ChartDialogRun& run, const ScaleItems& items, bool logarithmic) {
  if (logarithmic) {
    run.SetValue("vChMajor", 1);
    run.SetValue("vChMinor", 1);
  }
  // Turning the logarithm off only enables the boxes again; they stay ticked until the user clears
  // them or types a step.
  for (const char* item : {"vChMajor", "vChMinor"}) run.Enable(item, !logarithmic);
  for (const char* item : {items.major, items.minor}) run.EnableEdit(item, !logarithmic);
  // With no logarithm the empty bound lifts the limit, so that 0 and negative minimums can be
  // entered again.
  const std::optional<double> bound =
      logarithmic ? std::optional<double>(kSmallestStep) : std::nullopt;
  HostSetNumberBound(run.Ref(), items.minimum, bound);
  HostSetNumberBound(run.Ref(), items.maximum, bound);
}

// A step that is not automatic must stay above 0.
void ApplyStepRules(const ChartDialogRun& run, const ScaleItems& items) {
  for (const auto& [check, edit] :
       {std::pair{"vChMinor", items.minor}, std::pair{"vChMajor", items.major}})
    HostSetNumberBound(run.Ref(), edit,
                       run.Flag(check) ? std::nullopt : std::optional<double>(kSmallestStep));
}

// Placement pop-ups: item k is placement k - 1.
void PreparePlacement(const ChartDialogRun& run, const char* item, uint8_t placement) {
  run.SetValue(item, placement + 1);
}
// `last` is the highest placement code, not the item count: with 2, items 1 to 3 store 0 to 2. Any
// other item leaves the placement unchanged.
void StorePlacement(const ChartDialogRun& run, const char* item, uint8_t last, uint8_t& placement) {
  const int32_t value = run.Value(item);
  if (value >= 1 && value <= last + 1) placement = uint8_t(value - 1);
}

void StoreOrientation(const ChartDialogRun& run, const char* item, uint8_t& arrangement) {
  if (const auto code = CodeOfPopupItem(kOrientationCodes, run.Value(item)))
    arrangement = uint8_t(*code);
}

void StoreTicks(const ChartDialogRun& run, const char* item, uint8_t& style) {
  if (const auto code = CodeOfPopupItem(kTickStyles, run.Value(item))) style = uint8_t(*code);
}

// The interval of category and series labels, with its automatic check box.
void StoreInterval(const ChartDialogRun& run, uint8_t& interval, uint8_t& automatic) {
  // The fraction is dropped before the limits apply: 2.7 gives 2, 0 gives 1 and 300 gives 255.
  // Clamping first keeps the conversion to 8 bits in range.
  const double given = run.Number("vFreq");
  if (std::isfinite(given))
    interval = uint8_t(std::clamp(std::trunc(given), 1.0, double(kLargestInterval)));
  automatic = run.Flag("vChFreq");
}

// Call this only after confirmation and once the record, including any XY tail, holds the new
// values.
void Finish(ChartArea& area, DrawObject& object) {
  NoteDialogChange(area, object);
  RedrawRecomputedChart(area, object);
}

}  // namespace

void Do2DAxisValuesDialog(ChartArea& area, DrawObject& object, bool main) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !chart->Is2D()) return;
  // The horizontal scale of an XY chart lives in its tail, with the category axis's ticks and
  // labels.
  const bool horizontal = !main && chart->kind == kChartXY;
  // A local copy that `crossing` and `scale` refer into for an XY horizontal axis. It must outlive
  // both, and edits to it reach the chart only through StoreXYTail.
  XYTail tail;
  if (horizontal) tail = XYTailOf(*chart);
  Chart2DPart& part = std::get<Chart2DPart>(chart->part);
  AxisBlock& axis = part.axes[horizontal ? kCategory : kValue];
  LabelBlock& labels = part.labels[horizontal ? kCategory : kValue];
  int16_t& crossing = horizontal ? tail.xCrossingCategory : part.crossingCategory;
  const ScaleFields scale = horizontal ? ScaleOf(tail) : ScaleOf(*chart);
  ChartDialogRun run("ct_2DAxisValues", main ? kValueAxisTitle : kHorizontalValueAxisTitle);
  if (!run.IsOpen()) return;
  HostSetPopupMenu(run.Ref(), "vLiPos", kMenuType,
                   horizontal || IsChartHorizontal(area, *chart) ? kAcrossPlacementMenu
                                                                 : kUpPlacementMenu);
  // In this dialog vLiMajor and vLiMinor are the tick style pop-ups, so the date units have items
  // of their own.
  const ScaleItems items{.majorUnit = "vLiMajU", .minorUnit = "vLiMinU"};
  LabelFormatItems format(run, "vLiFormat", "vMessage");
  run.SetValue("vLiMajor", PopupItemOf(kTickStyles, axis.majorTicks));
  run.SetValue("vLiMinor", PopupItemOf(kTickStyles, axis.minorTicks));
  PreparePlacement(run, "vLiPos", labels.placement);
  run.SetValue("vLiOrient", PopupItemOf(kOrientationCodes, labels.arrangement));
  format.Prepare(area, labels.format);
  run.SetNumber("vCross", crossing);
  PrepareScale(run, items, scale);
  // An XY chart shows its crossing but does not let the user edit it.
  run.Enable("vCross", chart->kind != kChartXY);
  run.SetValue("vReverse", axis.reversed);
  ApplyLogRules(run, items, scale.kind == kLogScale);
  // Must follow ApplyLogRules, which may tick the step boxes; a ticked box removes the lower limit
  // of its step.
  ApplyStepRules(run, items);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    ReactToScale(run, items, step);
    format.React(step);
    if (run.Hit(step, "vLog")) ApplyLogRules(run, items, run.Flag("vLog"));
    // Runs on every step because typing, a click on a check box or the logarithm box can each
    // change which steps are automatic.
    ApplyStepRules(run, items);
  });
  if (!confirmed) return;
  StoreScale(run, items, scale);
  // The clamp comes before the cast, since a double outside the 16-bit range has no defined
  // conversion: 40000 becomes 32767.
  if (const double cross = run.Number("vCross"); std::isfinite(cross))
    crossing = int16_t(std::clamp(std::trunc(cross), -32768.0, 32767.0));
  axis.reversed = run.Flag("vReverse");
  axis.crossingFixed = kConfirmedAxisMark;
  StoreTicks(run, "vLiMajor", axis.majorTicks);
  StoreTicks(run, "vLiMinor", axis.minorTicks);
  StorePlacement(run, "vLiPos", 2, labels.placement);
  StoreOrientation(run, "vLiOrient", labels.arrangement);
  format.Store(area, labels.format);
  // Without this the new scale and crossing of an XY horizontal axis would be lost with the local
  // copy.
  if (horizontal) StoreXYTail(*chart, tail);
  Finish(area, object);
}

void Do2DAxisCategoryDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !chart->Is2D()) return;
  // std::get throws when the record holds the other part, so the dimension check has to come
  // first.
  Chart2DPart& part = std::get<Chart2DPart>(chart->part);
  AxisBlock& axis = part.axes[kCategory];
  LabelBlock& labels = part.labels[kCategory];
  ChartDialogRun run("ct_2DAxisCategory", kCategoryAxisTitle);
  if (!run.IsOpen()) return;
  HostSetPopupMenu(run.Ref(), "vPosition", kMenuType,
                   IsChartHorizontal(area, *chart) ? kUpPlacementMenu : kAcrossPlacementMenu);
  LabelFormatItems format(run, "vFormat", "vMessage");
  // Selects how the crossing value is both shown and read back; a logarithmic scale is treated as
  // linear here.
  const bool dates = chart->scaleKind == kDateScale;
  run.SetNumber("vFreq", chart->categoryInterval);
  run.SetValue("vMarks", PopupItemOf(kTickStyles, axis.majorTicks));
  PreparePlacement(run, "vPosition", labels.placement);
  run.SetValue("vOrientation", PopupItemOf(kOrientationCodes, labels.arrangement));
  format.Prepare(area, labels.format);
  run.SetValue("vReverse", axis.reversed);
  ShowBound(run, "vCross", part.crossingValue, dates ? kDateScale : kLinearScale);
  run.SetValue("vChFreq", chart->autoCategoryInterval);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    format.React(step);
    if (run.Hit(step, "vFreq")) run.SetValue("vChFreq", 0);
  });
  if (!confirmed) return;
  if (const auto cross = ReadBound(run, "vCross", dates ? kDateScale : kLinearScale))
    part.crossingValue = *cross;
  StoreInterval(run, chart->categoryInterval, chart->autoCategoryInterval);
  axis.reversed = run.Flag("vReverse");
  axis.crossingFixed = kConfirmedAxisMark;
  StoreTicks(run, "vMarks", axis.majorTicks);
  StorePlacement(run, "vPosition", 2, labels.placement);
  StoreOrientation(run, "vOrientation", labels.arrangement);
  format.Store(area, labels.format);
  Finish(area, object);
}

void Do3DAxisValuesDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || chart->Is2D()) return;
  LabelBlock& labels = std::get<Chart3DPart>(chart->part).labels[kValue];
  ChartDialogRun run("ct_3DAxisValues", kValueAxis3DTitle);
  if (!run.IsOpen()) return;
  HostSetPopupMenu(run.Ref(), "vLiPos", kMenuType,
                   IsChartHorizontal(area, *chart) ? kUpPlacementMenu : kAcrossPlacementMenu);
  // Here vLiMajor and vLiMinor are the date unit pop-ups, unlike in the 2D values dialog; this
  // dialog has no tick style items.
  const ScaleItems items{.majorUnit = "vLiMajor", .minorUnit = "vLiMinor"};
  LabelFormatItems format(run, "vLiFormat", "vEdLabels");
  PreparePlacement(run, "vLiPos", labels.placement);
  run.SetValue("vLiOrient", PopupItemOf(kOrientationCodes, labels.arrangement));
  format.Prepare(area, labels.format);
  PrepareScale(run, items, ScaleOf(*chart));
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    ReactToScale(run, items, step);
    format.React(step);
  });
  if (!confirmed) return;
  // ScaleOf is called afresh, which works because its result refers to the chart's own fields.
  StoreScale(run, items, ScaleOf(*chart));
  StorePlacement(run, "vLiPos", 2, labels.placement);
  StoreOrientation(run, "vLiOrient", labels.arrangement);
  format.Store(area, labels.format);
  Finish(area, object);
}

// Accepts axis 0 for categories and 2 for series; axis 1, the value axis, is refused because
// Do3DAxisValuesDialog edits it.
void Do3DAxisCatSeriesDialog(ChartArea& area, int16_t axis, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || chart->Is2D() || (axis != 0 && axis != 2)) return;
  LabelBlock& labels = std::get<Chart3DPart>(chart->part).labels[size_t(axis)];
  const bool series = axis == 2;
  // Both references are picked once, so the values shown and the values stored belong to the same
  // axis.
  uint8_t& interval = series ? chart->seriesInterval : chart->categoryInterval;
  uint8_t& automatic = series ? chart->autoSeriesInterval : chart->autoCategoryInterval;
  ChartDialogRun run("ct_3DAxisCatSeries", series ? kSeriesAxisTitle : kCategoryAxisTitle);
  if (!run.IsOpen()) return;
  HostSetPopupMenu(run.Ref(), "vPosition", kMenuType,
                   series ? kSeriesPlacementMenu : kCategoryPlacementMenu);
  LabelFormatItems format(run, "vFormat", "vName");
  run.SetNumber("vFreq", interval);
  run.SetValue("vChFreq", automatic);
  PreparePlacement(run, "vPosition", labels.placement);
  run.SetValue("vOrient", PopupItemOf(kOrientationCodes, labels.arrangement));
  format.Prepare(area, labels.format);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    format.React(step);
    if (run.Hit(step, "vFreq")) run.SetValue("vChFreq", 0);
  });
  if (!confirmed) return;
  StoreInterval(run, interval, automatic);
  // These menus have two placements, hence 1 as the last code where the other dialogs pass 2.
  StorePlacement(run, "vPosition", 1, labels.placement);
  StoreOrientation(run, "vOrient", labels.arrangement);
  format.Store(area, labels.format);
  Finish(area, object);
}

void DoGridLinesDialog(ChartArea& area, int16_t axis, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  // The range check also guards the grid indexes below: at most 3 for a 2D chart and 5 for a 3D
  // one.
  if (!chart || axis < 0 || axis > (chart->Is2D() ? 1 : 2)) return;
  GridRecord* minor = nullptr;
  GridRecord* major = nullptr;
  if (auto* part = std::get_if<Chart2DPart>(&chart->part)) {
    // Grids lie in pairs by axis, minor before major: axis 1 has its minor grid at 2 and its major
    // grid at 3.
    minor = &part->grids[size_t(axis) * 2];
    major = &part->grids[size_t(axis) * 2 + 1];
  } else {
    auto& part3D = std::get<Chart3DPart>(chart->part);
    minor = &part3D.grids[size_t(axis) * 2];
    major = &part3D.grids[size_t(axis) * 2 + 1];
  }
  // Axis 0 of an XY chart carries values rather than categories, so it takes the horizontal value
  // title.
  const int16_t title = axis == 0   ? chart->kind == kChartXY ? kHorizontalValueAxisTitle
                                                                : kCategoryAxisTitle
                        : axis == 1 ? kValueAxisTitle
                                    : kSeriesAxisTitle;
  ChartDialogRun run("ct_GridLines", title);
  if (!run.IsOpen()) return;
  run.SetValue("vMajor", major->shown);
  run.SetValue("vMinor", minor->shown);
  if (!run.Run()) return;
  NoteDialogChange(area, object);
  major->shown = run.Flag("vMajor");
  minor->shown = run.Flag("vMinor");
  // Invalidated before the layout and again after it, so that both the former and the new extent
  // of the object are covered.
  InvalidateChartObject(area, object);
  LayoutChart(area, *chart);
  UpdateChartRectFromObject(area, object);
  InvalidateChartObject(area, object);
  RecomputeSelectionBounds(area);
}

}  // namespace zq

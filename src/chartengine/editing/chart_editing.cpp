/*
 * Carries out the editing commands for charts in an area: creating them, changing their kind or
 * options, reading their data again and opening dialogs for the selected one. A new chart goes
 * from the dialog's data through merging and a ChartRecord to a drawing object that the area then
 * owns. Changes of kind, data or options mark the area modified, commit the undo state, flag the
 * object and invalidate its rectangle before and after, since its bounds may move. Failures travel
 * back as error codes, and the functions nearest the menu decide whether to show them. The fill
 * palette is set up again before a record is made or given a new kind or new data.
 */
#include "chartengine/editing/chart_editing.h"

#include <algorithm>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/data_import.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "platform/graphics/palette.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Put into both coordinates when there is no usable place; the caller tests the horizontal one.
constexpr int32_t kNoPosition = -32000;
// Bounds for the item width of the series name array, set by the longest formula.
constexpr int16_t kShortestSeriesName = 32;
constexpr int16_t kLongestSeriesName = 255;
constexpr int16_t kChartPaletteId = 2000;
// A palette with fewer colours is passed over in favour of the fill patterns.
constexpr int16_t kFewestPaletteColours = 9;

// The chart menu's items.
enum ChartMenuItem : int16_t {
  kChartTypeItem = 1,
  kLegendItem = 5,
  kViewOrDepthItem = 6,
  kValuesItem = 7,
  kTipsItem = 8,
  kOptionsItem = 9,
  kRefreshItem = 11,
};

// The selection holds the object alone.
void SelectOnly(ChartArea& area, DrawObject& object) {
  // The whole list is cleared before the one flag is set, and the selection is rebuilt last so
  // that it sees the final flags.
  SetListSelectedFlag(area.objects, false);
  SetObjectSelectedFlag(object, true);
  RebuildSelection(area);
}

// Changes the kind's options, read and written by the kind itself; an option left at -1 keeps
// its value (the 3D kinds' options begin with their count). Answers whether the kind had options
// to change.
bool ChangeKindOptions(ChartArea& area, ChartRecord& chart, std::vector<int16_t> changes) {
  // Reads the options, overlays the changes and writes the full list back. Options {0, 1, 100}
  // with changes {-1, 2} become {0, 2, 100}.
  std::vector<int16_t> options;
  if (GetChartOptions(area, options, chart) != 0) return false;
  // Makes room when the kind answers with fewer options than there are changes; places left
  // without a change stay -1.
  if (options.size() < changes.size()) options.resize(changes.size(), -1);
  for (size_t k = 0; k < changes.size(); ++k)
    if (changes[k] >= 0) options[k] = changes[k];
  SetChartOptions(area, options, chart);
  return true;
}

// What the creation dialog's style adds to the chart of its kind: a kind of its own, or settings
// of the kind's tail. Answers whether anything was set.
bool ApplyCreationStyle(ChartArea& area, int16_t style, DrawObject& object) {
  // The object must hold a chart, as the pointer is used unchecked. A kind change is noted and
  // made last, after the settings have been recomputed.
  ChartRecord& chart = *ChartOf(object);
  // Null for a record with another kind of part; the area and column cases are the ones that use
  // it.
  auto* part = std::get_if<Chart2DPart>(&chart.part);
  bool set = false;
  int8_t newKind = 0;
  switch (chart.kind) {
    case kChartArea:
      part->shadowH = -10;
      part->shadowV = 10;
      // Options: horizontal, stack mode.
      if (style == 2 || style == 3) ChangeKindOptions(area, chart, {-1, int16_t(style - 1)});
      // Styles 4, 5 and 6 are horizontal with stack modes 0, 1 and 2. Styles 2 and 3 above keep
      // the direction and take modes 1 and 2.
      if (style >= 4 && style <= 6) ChangeKindOptions(area, chart, {1, int16_t(style - 4)});
      set = true;
      break;
    case kChartColumn: {
      part->shadowH = -10;
      part->shadowV = 10;
      // For an axis from -50 to 150 the crossing goes to 50, so columns rise and hang from the
      // middle.
      const double middle = (chart.axisMinimum + chart.axisMaximum) / 2;
      if (style == 2 || style == 4) part->crossingValue = middle;
      // Options: horizontal, stacking, overlap, gap.
      std::vector<int16_t> changes{-1, -1, -1};
      // Style 7, for example, ends as {1, 1, 100}: horizontal, stacking 1, overlap 100. Style 1
      // leaves the three options as they are.
      if (style == 3 || style == 4 || style == 7 || style == 8) changes[0] = 1;
      if (style >= 5 && style <= 8) {
        // Both stackings come with an overlap of 100, which puts a category's columns in one
        // place.
        changes[1] = style == 5 || style == 7 ? 1 : 2;
        changes[2] = 100;
      }
      ChangeKindOptions(area, chart, changes);
      set = true;
      break;
    }
    case kChartLine:
      if (style == 2) newKind = kChartMarkers;
      // Options: horizontal, stack mode, markers.
      if (style == 3) set = ChangeKindOptions(area, chart, {-1, -1, 0});
      break;
    case kChartXY:
      if (style == 1) {
        // The tail is edited as a copy and has no effect until StoreXYTail writes it back.
        XYTail xy = XYTailOf(chart);
        xy.pointStyle = 1;
        xy.lineStyle = 0;
        xy.regressionShown = 0;
        StoreXYTail(chart, xy);
        set = true;
      }
      if (style == 2) newKind = kChartCircular;
      break;
    // Options: the count, then category gap, series gap, their values and tops only.
    case kChart3DColumn:
      // The leading -1 skips the count, and the others leave the gaps and values alone; just the
      // sixth option is set.
      if (style == 2) set = ChangeKindOptions(area, chart, {-1, -1, -1, -1, -1, 1});
      break;
    // Options: the count, then tops only (surface), flipped (triangle) or the square shape.
    case kChartSurface:
    case kChartTriangle:
    case kChartSpike:
      if (style == 2) set = ChangeKindOptions(area, chart, {-1, 1});
      break;
    default: break;
  }
  if (set) {
    SetObjectChangedFlag(object, true);
    // Recomputed here because the settings were written straight into the record;
    // SetChartObjectKind below does its own recomputing.
    RecomputeChartObject(area, object);
  }
  if (newKind) return SetChartObjectKind(area, newKind, object) == 0 || set;
  return set;
}

// Makes the chart object of a dialog's data and places it (2D: series and categories; 3D: the
// three parallel arrays).
Error BuildChartFromCreation(ChartArea& area, ChartCreation& creation, DrawObject*& placed) {
  // Moves the arrays out of `creation`, so the dialog's data is used up afterwards. Placement 2
  // matches the mode given to CreateObjectAtDefaultPlace at the end.
  NewChartSource source{.kind = creation.kind, .placement = 2};
  bool mergeCategories = creation.mergeCategories, mergeSeries = creation.mergeSeries;
  if (IsThreeDimensionalKind(creation.kind)) {
    // Date values switch both merges off, whatever the dialog asked for.
    if (creation.crossValues.kind == kValueDate) mergeCategories = mergeSeries = false;
    // Has to run before the moves below, as merging changes the category and name arrays in place.
    if (const Error error =
            LoadChartDataFromArrays(area, mergeCategories, mergeSeries, creation.crossCategories,
                                    creation.crossNames, creation.crossValues, source.series))
      return error;
    source.categories = std::move(creation.crossCategories);
    source.names = std::move(creation.crossNames);
    source.table = creation.table;
    source.categoryField = creation.categoryField;
    source.seriesField = creation.valueField;
    source.valueField = creation.thirdField;
  } else {
    source.series = std::move(creation.series);
    source.categories = std::move(creation.categories);
    source.names = std::move(creation.names);
    // LoadChartDataFromText checks the category limit after merging; without merging the check is
    // made here.
    if (mergeCategories) {
      if (const Error error = LoadChartDataFromText(area, source.series, source.categories))
        return error;
    } else if (source.categories.count > kMostChartCategories) {
      return kChartTooManyCategories;
    }
    // Series are not merged in a 2D chart; the flag is cleared so that the record does not claim
    // it.
    mergeSeries = false;
    source.table = creation.table;
    source.categoryField = creation.categoryField;
  }
  ChartRecord chart;
  // Three steps follow one another: the record is made, wrapped in an object, and the object
  // handed to the area. An error in one leaves `placed` without a new object.
  if (const Error error = CreateChartObject(area, source, mergeCategories, mergeSeries, chart))
    return error;
  std::unique_ptr<DrawObject> object;
  if (const Error error = PlaceNewChartObject(area, std::move(chart), object)) return error;
  return CreateObjectAtDefaultPlace(area, 2, std::move(object), placed);
}

// Asks for 2D charts while the area's setting is on. An answer other than going on becomes
// kChartCancelled, which callers treat as a quiet stop.
Error ConfirmKindChange(ChartArea& area, const ChartRecord& chart) {
  if (!chart.Is2D() || !area.settings.kindChangeAlert) return kNoErr;
  return ShowModuleMessage(&area, kConfirmAlert, kChangeKindQuestion) == kAnswerGoOn
             ? kNoErr
             : kChartCancelled;
}

// The record's data read again from its table, into a new block; the record is not touched.
Error RereadChartData(ChartArea& area, const ChartRecord& chart, ChartDataBlock& data) {
  // The merge flags stored at creation are used again, so the new data is grouped as the old was.
  if (chart.threeFieldSource) {
    ChartDataArray values;
    if (const Error error = LoadChartDataFromThreeFields(area, chart.table, chart.categoryField,
                                                         chart.seriesField, chart.valueField,
                                                         data.categories, data.seriesNames, values))
      return error;
    return LoadChartDataFromArrays(area, chart.mergeCategories, chart.mergedSeriesNames,
                                   data.categories, data.seriesNames, values, data.series);
  }
  // Just the source of each series is carried over, its field and formula; the values are read
  // anew.
  for (const ChartSeries& old : chart.series)
    data.series.push_back({.sourceField = old.sourceField, .formula = old.formula});
  if (const Error error = LoadChartDataFromFields(area, chart.table, chart.categoryField,
                                                  data.series, data.categories, data.seriesNames))
    return error;
  if (chart.mergeCategories) return LoadChartDataFromText(area, data.series, data.categories);
  // Merged categories have been checked inside LoadChartDataFromText; this is the check for
  // unmerged ones.
  return data.categories.count > kMostChartCategories ? kChartTooManyCategories : kNoErr;
}

}  // namespace

bool IsChartableFieldType(int16_t type) {
  // Types outside this list cannot be charted.
  switch (HostFieldType(type)) {
    case HostFieldType::kAlpha:
    case HostFieldType::kReal:
    case HostFieldType::kText:
    case HostFieldType::kDate:
    case HostFieldType::kBoolean:
    case HostFieldType::kInteger:
    case HostFieldType::kLongint:
    case HostFieldType::kTime: return true;
    default: return false;
  }
}

// 1 stands for numbers, 2 for dates and 0 for the rest. The 0 also covers chartable types such as
// alpha, boolean and time, so it does not mean that a field is unusable.
int16_t ClassifyFieldForChart(int16_t type) {
  switch (HostFieldType(type)) {
    case HostFieldType::kReal:
    case HostFieldType::kInteger:
    case HostFieldType::kLongint: return 1;
    case HostFieldType::kDate: return 2;
    default: return 0;
  }
}

namespace {

// The kind of the family whose item of the menu is the one given: the first by number, so that
// lines win the item that they share with markers.
int8_t KindOfMenuItem(ChartFamily family, int16_t ChartKindEntry::*menu, int16_t item) {
  // Items count from 1, and 0 stands for no item; without this test, 0 would match entries that
  // have none.
  if (item < 1) return 0;
  for (const ChartKindEntry& entry : ChartKinds())
    if (entry.family == family && entry.*menu == item) return entry.kind;
  return 0;
}

int16_t MenuItemOfKind(ChartFamily family, int16_t ChartKindEntry::*menu, int32_t kind) {
  // A kind of the other family gives 0, as an unknown kind does.
  const ChartKindEntry* entry = FindChartKind(kind);
  return entry && entry->family == family ? entry->*menu : int16_t(0);
}

}  // namespace

int8_t MenuItemTo2DKind(int16_t item) {
  return KindOfMenuItem(ChartFamily::kTwoDimensional, &ChartKindEntry::familyMenuItem, item);
}

int8_t MenuItemTo3DKind(int16_t item) {
  return KindOfMenuItem(ChartFamily::kThreeDimensional, &ChartKindEntry::familyMenuItem, item);
}

// Not a full inverse of MenuItemTo2DKind: kinds that share an item all lead back to the first of
// them.
int16_t Kind2DToMenuItem(int8_t kind) {
  return MenuItemOfKind(ChartFamily::kTwoDimensional, &ChartKindEntry::familyMenuItem, kind);
}

int16_t Kind3DToMenuItem(int8_t kind) {
  return MenuItemOfKind(ChartFamily::kThreeDimensional, &ChartKindEntry::familyMenuItem, kind);
}

// The popup numbers kinds through `defaultKindItem`, apart from the family menus, and makes no
// difference between 2D and 3D.
int16_t MapChartKindToPopupItem(int16_t kind) {
  const ChartKindEntry* entry = FindChartKind(kind);
  return entry ? entry->defaultKindItem : int16_t(0);
}

int16_t MapPopupItemToChartKind(int16_t item) {
  if (item < 1) return 0;
  for (const ChartKindEntry& entry : ChartKinds())
    if (entry.defaultKindItem == item) return entry.kind;
  return 0;
}

void DefaultObjectPosition(ChartArea& area, uint8_t mode, int32_t& h, int32_t& v) {
  const Rect screen = ComputeNewChartRect(area, mode);
  // An empty rectangle means that no place was found, and the sentinel tells the caller to leave
  // the object where it is.
  if (screen.right <= screen.left || screen.bottom <= screen.top) {
    h = v = kNoPosition;
    return;
  }
  const DocRect rect = ScreenToDocRect(area, screen);
  const DocRect& document = area.settings.documentRect;
  // Offsets from the document's corner, with v counted upwards. For a document at (0, 0) and a
  // rectangle at left 20, top 30, h is 20 and v is -30. The differences are taken in 64 bits and
  // saturated.
  h = Saturated(int64_t(rect.left) - document.left);
  v = Saturated(int64_t(document.top) - rect.top);
}

// Builds a chart on built-in sample data and strips its labels and half of its grids. It is
// finished in a local record, so `out` stays as it was on an error.
Error NewPreviewChartRecord(ChartArea& area, int8_t kind, const Rect& rect, ChartRecord& out) {
  NewChartSource source{.kind = kind};
  BuildDefaultChartData(source.series, source.categories, source.names);
  ChartRecord chart;
  if (const Error error = NewChartRecord(area, source, rect, chart)) return error;
  // Generic so that std::visit can apply it to whichever part the record holds; a part type needs
  // `labels` and `grids` for this to compile. Grids 0, 2 and so on are the minor ones.
  const auto plain = [](auto& part) {
    for (LabelBlock& labels : part.labels) labels.placement = 0;
    for (size_t minor = 0; minor < part.grids.size(); minor += 2) part.grids[minor].shown = 0;
  };
  std::visit(plain, chart.part);
  // Comes after the labels are hidden, so that the layout no longer reckons with them.
  RecomputeChart(area, chart);
  out = std::move(chart);
  return kNoErr;
}

// Patterns serve a module without colour and a palette that is too short; otherwise the palette's
// colours are taken.
void SetDefaultChartColors(ChartArea& area) {
  if (gChart && !gChart->hasColour) {
    SetChartKindAttributes(
        area, {area.settings.fillPatterns.begin(), area.settings.fillPatterns.end()}, nullptr);
    return;
  }
  const Palette palette = TbxGetNewPalette(kChartPaletteId);
  if (palette.size() < size_t(kFewestPaletteColours)) {
    SetChartKindAttributes(
        area, {area.settings.fillPatterns.begin(), area.settings.fillPatterns.end()}, nullptr);
    return;
  }
  std::vector<PackedColour> colours;
  for (const RGBColor& colour : palette) colours.push_back(RgbColorToPacked(colour));
  SetChartKindAttributes(area, {}, &colours);
}

// With colours, entry 0 takes colour 2, entry 1 colour 1 and entry n colour n + 1 (from 1), so
// that the first series is not the palette's first, white, colour.
void SetChartKindAttributes(ChartArea& area, const std::vector<PatternBytes>& patterns,
                            const std::vector<PackedColour>* colours) {
  // Cleared before the checks, so fewer than two colours leave the palette empty.
  area.fillPalette.clear();
  if (colours) {
    if (colours->size() < 2) return;
    // Ten colours give nine fills, taken from indexes 1, 0, 2, 3 and on to 8.
    for (size_t n = 0; n + 1 < colours->size(); ++n) {
      const size_t colour = n == 0 ? 1 : n == 1 ? 0 : n;
      FillAttributes fill{.kind = 1, .colour = (*colours)[colour]};
      // The default shade is stored in the first two pattern bytes, high byte first.
      fill.pattern = {uint8_t(kDefaultShade >> 8), uint8_t(kDefaultShade & 0xFF)};
      area.fillPalette.push_back(fill);
    }
    return;
  }
  for (const PatternBytes& pattern : patterns)
    area.fillPalette.push_back({.kind = 2, .colour = 0, .pattern = pattern});
}

// Categories and names are read into local arrays and replace the caller's on success alone. The
// series are filled in place and may be partly loaded after an error.
Error LoadChartDataFromFields(ChartArea& area, int16_t table, int16_t categoryField,
                              std::vector<ChartSeries>& series, ChartDataArray& categories,
                              ChartDataArray& names) {
  int32_t n = 0;
  if (const Error error = HostCountSelectedRecords(table, n)) return error;
  // An empty selection is an error of its own, so an import is never started for zero records.
  if (n < 1) return kChartNoRecords;
  ChartDataArray newCategories, newNames;
  Error error = ImportChartDataFromRecords(area, n, table, categoryField, series, newCategories);
  if (!error) error = BuildSeriesNameArray(area, table, series, newNames);
  if (error) return error;
  categories = std::move(newCategories);
  names = std::move(newNames);
  return kNoErr;
}

Error LoadChartDataFromThreeFields(ChartArea& area, int16_t table, int16_t field1, int16_t field2,
                                   int16_t field3, ChartDataArray& array1, ChartDataArray& array2,
                                   ChartDataArray& array3) {
  // Cleared first, so that a failure leaves no earlier data in them.
  array1 = array2 = array3 = {};
  int32_t n = 0;
  if (const Error error = HostCountSelectedRecords(table, n)) return error;
  if (n < 1) return kChartNoRecords;
  return ImportChartDataFromRecords3(area, n, table, field1, field2, field3, array1, array2,
                                     array3);
}

// Reduces the categories to distinct values and then folds the series' values to match.
Error LoadChartDataFromText(ChartArea& area, std::vector<ChartSeries>& series,
                            ChartDataArray& categories) {
  std::optional<ChartIndexMap> map;
  if (const Error error = MergeEqualValues(area, map, categories)) return error;
  // Tested after merging, so a long selection with few distinct categories is accepted.
  if (categories.count > kMostChartCategories) return kChartTooManyCategories;
  // Without a map the categories kept their positions, and the series need no change.
  if (map) return MergeSeriesByMap(area, categories.count, *map, series);
  return kNoErr;
}

Error LoadChartDataFromArrays(ChartArea& area, bool mergeCategories, bool mergeSeries,
                              ChartDataArray& categories, ChartDataArray& names,
                              const ChartDataArray& values, std::vector<ChartSeries>& series) {
  // Kept from before merging, which lowers `categories.count`. Six rows with two distinct
  // categories and three names are passed on below as 6, 2 and 3.
  const int32_t n = categories.count;
  std::optional<ChartIndexMap> categoryMap, seriesMap;
  if (mergeCategories)
    if (const Error error = MergeEqualValues(area, categoryMap, categories)) return error;
  if (categories.count > kMostChartCategories) return kChartTooManyCategories;
  if (mergeSeries)
    if (const Error error = MergeEqualValues(area, seriesMap, names)) return error;
  // Series names share the limit of the categories but have an error of their own.
  if (names.count > kMostChartCategories) return kChartTooManySeries;
  // A null map tells the import that this direction was not merged.
  return ImportChartDataFromArrays(area, n, categories.count, names.count,
                                   categoryMap ? &*categoryMap : nullptr,
                                   seriesMap ? &*seriesMap : nullptr, values, series);
}

// A series with a field number is named after the field, and one without after its formula.
Error BuildSeriesNameArray(ChartArea&, int16_t table, const std::vector<ChartSeries>& series,
                           ChartDataArray& names) {
  // A missing formula counts as an empty text, and a long one is cut at 255 bytes to fit a Str255.
  const auto formulaText = [](const ChartSeries& entry) {
    const Bytes empty;
    const Bytes& text = entry.formula ? *entry.formula : empty;
    return std::string(text.begin(), text.begin() + std::min<size_t>(text.size(), 255));
  };
  // Grows with the longest formula, from 32 up to 255; field names are not looked at. A formula of
  // 40 characters gives items of 41 bytes below.
  int16_t width = kShortestSeriesName;
  for (const ChartSeries& entry : series)
    if (entry.sourceField < 1)
      width =
          std::max(width, int16_t(std::min<size_t>(formulaText(entry).size(), kLongestSeriesName)));
  ChartDataArray array = NewChartDataArray(kValueAlpha, int32_t(series.size()), int16_t(width + 1));
  for (size_t i = 0; i < series.size(); ++i) {
    // Stays empty when the host cannot describe the field, so the array still has one item for
    // each series.
    std::string name;
    if (series[i].sourceField < 1) {
      name = formulaText(series[i]);
    } else if (HostFieldInfo info; HostGetFieldInfo(table, series[i].sourceField, info) == 0) {
      name = info.name.ToString();
    }
    SetChartDataItem(array, int32_t(i), {HostFieldType::kAlpha, Str255(name)});
  }
  names = std::move(array);
  return kNoErr;
}

Error CreateChartObject(ChartArea& area, NewChartSource& source, bool mergeCategories,
                        bool mergeSeries, ChartRecord& out) {
  SetDefaultChartColors(area);
  const Rect rect = ComputeNewChartRect(area, source.placement);
  ChartRecord chart;
  if (const Error error = NewChartRecord(area, source, rect, chart)) return error;
  // Stored in the record because RereadChartData needs them when the data is refreshed.
  chart.mergeCategories = mergeCategories;
  chart.mergedSeriesNames = mergeSeries;
  SetChartLegendShown(area, true, chart);
  // A chart of placement 1 has its frame replaced by a default-made one.
  if (source.placement == 1) SetChartFrame(area, {}, chart);
  out = std::move(chart);
  return kNoErr;
}

Error PlaceNewChartObject(ChartArea& area, ChartRecord chart, std::unique_ptr<DrawObject>& out) {
  // Worked out before the record is moved into the object on the next line.
  const DocRect bounds = ScreenToDocRectAt100(area, chart.bounds);
  out = NewChartObject(bounds, std::move(chart));
  return kNoErr;
}

// Takes ownership of the object and hands it to the area. `placed` is a borrowed pointer into the
// area's list, null on failure.
Error CreateObjectAtDefaultPlace(ChartArea& area, uint8_t mode, std::unique_ptr<DrawObject> object,
                                 DrawObject*& placed) {
  int32_t h = 0, v = 0;
  DefaultObjectPosition(area, mode, h, v);
  if (h != kNoPosition) {
    const DocRect& document = area.settings.documentRect;
    // Moves the object by the distance from its present corner to the wanted one: a left edge at 5
    // that should be at 20 moves by 15. Subtracting v undoes the upward count of
    // DefaultObjectPosition.
    OffsetObject(*object, Saturated(int64_t(document.left) + h - object->bounds.left),
                 Saturated(int64_t(document.top) - v - object->bounds.top));
  }
  // Taken before the move, after which `object` is empty; cleared again if the area does not
  // accept the object.
  placed = object.get();
  if (const Error error = AddObjectToArea(area, std::move(object))) {
    placed = nullptr;
    return error;
  }
  // Follows the adding, since undo and selection both refer to an object that is in the area by
  // now.
  RecordAddedObjects(area, {placed});
  SelectOnly(area, *placed);
  MarkAreaModified(area);
  InvalidateChartObject(area, *placed);
  area.eventCode = AreaEventCode::kObjectsAdded;
  return kNoErr;
}

// Uses the bounds of the moment, so a caller that may move or resize the object calls it before
// and after the change.
void InvalidateChartObject(ChartArea& area, const DrawObject& object) {
  TbxInvalRect(DocToScreenRect(area, GetObjectBounds(object)));
}

void RefreshChartObject(ChartArea& area, DrawObject& object) {
  MarkAreaModified(area);
  SetObjectChangedFlag(object, true);
  // The first call covers the old place and the one at the end the new; with one alone, a resized
  // chart would leave remains on the screen.
  InvalidateChartObject(area, object);
  RecomputeChartObject(area, object);
  RecomputeSelectionBounds(area);
  InvalidateChartObject(area, object);
}

// An object without a chart, or one that already has the kind, counts as success and changes
// nothing.
Error SetChartObjectKind(ChartArea& area, int8_t kind, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || chart->kind == kind) return kNoErr;
  InvalidateChartObject(area, object);
  SetDefaultChartColors(area);
  // Returns before the area is marked modified or the undo state committed, so a refused change
  // leaves no trace in either.
  if (const Error error = ChangeChartKind(area, kind, *chart)) return error;
  MarkAreaModified(area);
  CommitUndoState(area);
  SetObjectChangedFlag(object, true);
  RecomputeChart(area, *chart);
  // Follows the recomputing, and precedes the selection bounds and the second invalidation, which
  // depend on the object's rectangle.
  UpdateChartRectFromObject(area, object);
  RecomputeSelectionBounds(area);
  InvalidateChartObject(area, object);
  UpdateAreaMenus(area);
  return kNoErr;
}

// An item above 0 names the kind directly; 0 opens the type dialog, which starts from the present
// kind.
Error ChangeChartTypeFromMenu(ChartArea& area, DrawObject& object, int16_t item) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return kNoErr;
  int8_t kind = chart->kind;
  if (item > 0) {
    kind = chart->Is2D() ? MenuItemTo2DKind(item) : MenuItemTo3DKind(item);
  } else if (!DoChartTypeDialog(area, chart->Is2D(), kind)) {
    return kNoErr;
  }
  // 0 means that no kind has this item. Leaving here also spares the user a question about a
  // change that would do nothing.
  if (kind == 0 || kind == chart->kind) return kNoErr;
  // A refusal is returned without a message; an error from the change itself is shown.
  if (const Error refused = ConfirmKindChange(area, *chart)) return refused;
  const Error error = SetChartObjectKind(area, kind, object);
  if (error) ShowModuleError(&area, error);
  return error;
}

Error RefreshChartData(ChartArea& area, bool ask, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return kNoErr;
  if (ask && ShowModuleMessage(&area, kConfirmAlert, kRereadDataQuestion) != kAnswerGoOn)
    return kChartCancelled;
  // A chart without a table has no source to read again, and this counts as success.
  if (chart->table == 0) return kNoErr;
  MarkAreaModified(area);
  CommitUndoState(area);
  SetObjectChangedFlag(object, true);
  // Read into a separate block, so the chart keeps its present data if reading fails.
  ChartDataBlock data;
  if (const Error error = RereadChartData(area, *chart, data)) return error;
  SetDefaultChartColors(area);
  InvalidateChartObject(area, object);
  if (const Error error = SetChartData(area, data, *chart)) return error;
  area.changeMask |= kChangedObjects;
  UpdateChartRectFromObject(area, object);
  InvalidateChartObject(area, object);
  RecomputeSelectionBounds(area);
  return kNoErr;
}

void RefreshChartDataAsked(ChartArea& area, DrawObject& object) {
  const Error error = RefreshChartData(area, true, object);
  // Cancelling is the user's own choice and is not reported as an error.
  if (error && error != kChartCancelled) ShowModuleError(&area, error);
}

// The dialog's own result, a cancel included, is returned without a message. `reportErrors` covers
// the building of the chart.
Error NewChartFromDialog(ChartArea& area, bool reportErrors) {
  ChartCreation creation;
  Error error = DoGraphCreationDialog(area, creation);
  if (error) return error;
  DrawObject* placed = nullptr;
  error = BuildChartFromCreation(area, creation, placed);
  // Needs the finished object in the area, because the style changes the kind's options and may
  // change the kind.
  if (!error && placed) ApplyCreationStyle(area, creation.style, *placed);
  if (reportErrors && error && error != kChartCancelled) ShowModuleError(&area, error);
  return error;
}

bool RunChartOptionsForObject(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return false;
  // Noted before the dialog edits the record, since the options may alter the bounds; both the old
  // and the new rectangle are redrawn.
  const Rect old = DocToScreenRect(area, GetObjectBounds(object));
  if (!RunChartOptionsDialog(area, 0, *chart)) return false;
  MarkAreaModified(area);
  CommitUndoState(area);
  SetObjectChangedFlag(object, true);
  UpdateChartRectFromObject(area, object);
  RecomputeSelectionBounds(area);
  TbxInvalRect(old);
  InvalidateChartObject(area, object);
  return true;
}

// Null unless exactly one object is selected and it is a chart. The callers rely on this when they
// use its record unchecked.
DrawObject* SelectedChartObject(ChartArea& area) {
  const std::vector<DrawObject*> selected = CollectSelectedObjects(area.objects);
  if (selected.size() != 1 || selected.front()->type != DrawObjectType::kChart) return nullptr;
  return selected.front();
}

void DoChartMenuItem(ChartArea& area, int16_t item) {
  int16_t subItem = 0;
  // Items above the offset come from the type submenu: offset + 3 becomes the type item with
  // subItem 3. The plain type item keeps subItem 0, which opens the dialog.
  if (item > kChartSubmenuItemOffset) {
    subItem = int16_t(item - kChartSubmenuItemOffset);
    item = kChartTypeItem;
  }
  DrawObject* object = SelectedChartObject(area);
  // Without a selected chart the type item creates a new one and the other items do nothing.
  if (!object) {
    if (item == kChartTypeItem) IgnoreError(NewChartFromDialog(area, false));
    return;
  }
  switch (item) {
    case kChartTypeItem: IgnoreError(ChangeChartTypeFromMenu(area, *object, subItem)); break;
    case kLegendItem: OpenLegendDialog(area, *object); break;
    case kViewOrDepthItem: Open3DViewOrDepthDialog(area, *object); break;
    case kValuesItem: OpenValuesDialog(area, *object); break;
    case kTipsItem: OpenTipsDialog(area, *object); break;
    case kOptionsItem: RunChartOptionsForObject(area, *object); break;
    case kRefreshItem: RefreshChartDataAsked(area, *object); break;
    default: break;
  }
}

void OpenAxisDialog(ChartArea& area, int16_t item) {
  DrawObject* object = SelectedChartObject(area);
  if (!object) return;
  const ChartRecord& chart = *ChartOf(*object);
  if (chart.Is2D()) {
    // Both axes of an XY chart carry values, so its first axis gets the values dialog and not the
    // category one.
    if (item == 1 && chart.kind == kChartXY)
      Do2DAxisValuesDialog(area, *object, false);
    else if (item == 1)
      Do2DAxisCategoryDialog(area, *object);
    else if (item == 2)
      Do2DAxisValuesDialog(area, *object, true);
    return;
  }
  // Items 1 and 2 are axes 0 and 2, the same numbering that AxisForMenuItem gives.
  if (item == 1 || item == 2)
    Do3DAxisCatSeriesDialog(area, item == 1 ? 0 : 2, *object);
  else if (item == 3)
    Do3DAxisValuesDialog(area, *object);
}

// In 3D the menu's order differs from the axis numbers: items 1, 2 and 3 are axes 0, 2 and 1. An
// item without an axis, or an object without a chart, gives -1, and the callers then open nothing.
int16_t AxisForMenuItem(ChartArea&, int16_t item, const DrawObject& object) {
  const auto* chart = std::get_if<ChartRecord>(&object.data);
  if (!chart) return -1;
  if (chart->Is2D()) return item == 1 ? 0 : item == 2 ? 1 : -1;
  return item == 1 ? 0 : item == 2 ? 2 : item == 3 ? 1 : -1;
}

void OpenGridDialog(ChartArea& area, int16_t item) {
  DrawObject* object = SelectedChartObject(area);
  if (!object) return;
  if (const int16_t axis = AxisForMenuItem(area, item, *object); axis >= 0)
    DoGridLinesDialog(area, axis, *object);
}

void OpenTitlesDialog(ChartArea& area, int16_t item) {
  DrawObject* object = SelectedChartObject(area);
  if (!object) return;
  if (const int16_t axis = AxisForMenuItem(area, item, *object); axis >= 0)
    DoTitlesDialog(area, axis, *object);
}

void OpenLegendDialog(ChartArea& area, DrawObject& object) { DoLegendDialog(area, object); }

// One menu item serves both families: depth for 2D charts and the view for 3D ones.
void Open3DViewOrDepthDialog(ChartArea& area, DrawObject& object) {
  const ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  if (chart->Is2D())
    DoDepthDialog(area, object);
  else
    Do3DViewDialog(area, object);
}

void OpenValuesDialog(ChartArea& area, DrawObject& object) { DoValuesDialog(area, object); }
void OpenTipsDialog(ChartArea& area, DrawObject& object) { DoTipsDialog(area, object); }

}  // namespace zq

/*
 * Turns host data into a chart in three stages: validate the arguments, fill a NewChartSource with
 * categories, series names and series values, then hand it to FinishChart, which builds the
 * record, wraps it in a drawing object and adds it to the area. The field commands let loader
 * routines read the records, while the array command copies elements itself through
 * HostArrayElement. The three commands that fill a source preset the result to kNoValue, so an
 * early error return leaves no id behind. The dialog command passes its work to NewChartFromDialog
 * instead.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/host/host_services.h"
#include "chartengine/chart_values.h"
#include "chartengine/commands/command_routines.h"
#include "chartengine/editing/chart_editing.h"

// The commands that make a chart object from the host's data: from a table's fields (26), from
// three host arrays (27), from three fields of a cross table (28), and through the creation
// dialog (500). Every argument is checked before any data is read.

namespace zq {
namespace {

constexpr int32_t kChartHostVersion = 18000;
constexpr int32_t kMostSeries = 32767;

// A null pointer answers false, so callers may pass args.Array directly and dereference the array
// once this has answered true.
bool IsNumberArray(const HostArray* array) {
  return array && (array->type == kHostArrayReal || array->type == kHostArrayInteger ||
                   array->type == kHostArrayLongint);
}

bool IsValueArray(const HostArray* array) {
  return IsNumberArray(array) || (array && array->type == kHostArrayDate);
}

// Labels may be texts and booleans as well as numbers and dates, so this accepts more than
// IsValueArray. Null answers false here too.
bool IsLabelArray(const HostArray* array) {
  if (!array) return false;
  switch (array->type) {
    case kHostArrayReal:
    case kHostArrayInteger:
    case kHostArrayLongint:
    case kHostArrayDate:
    case kHostArrayText:
    case kHostArrayFixedText:
    case kHostArrayBoolean: return true;
    default: return false;
  }
}

// The answer -1 marks an array type that charts cannot hold. HostArrayToChartData turns it into an
// error, so a new type must be added both here and in IsLabelArray to be usable as labels.
int16_t ValueKindOf(uint8_t type) {
  switch (type) {
    case kHostArrayReal: return kValueReal;
    case kHostArrayInteger: return kValueInteger;
    case kHostArrayLongint: return kValueLongint;
    case kHostArrayDate: return kValueDate;
    case kHostArrayText: return kValueText;
    case kHostArrayFixedText: return kValueAlpha;
    case kHostArrayBoolean: return kValueBoolean;
    default: return -1;
  }
}

// Element i (from 1) of the array as the host's value of its type; none past what it holds.
std::optional<HostFieldValue> HostArrayElement(const HostArray& array, int32_t i) {
  if (i < 1 || i > array.count) return std::nullopt;
  if (array.type == kHostArrayText) {
    // Slot 0 of the texts is not an element: element 1 sits at index 1, so an array of 3 texts
    // needs a vector of at least 4.
    if (size_t(i) >= array.texts.size()) return std::nullopt;
    return HostFieldValue{HostFieldType::kAlpha, Str255(array.texts[size_t(i)])};
  }
  // Number types leave here. The narrowing casts rely on the array's own type bounding its
  // numbers. Types for which Number gives nothing go on to the raw bytes below.
  if (const std::optional<double> number = array.Number(i)) {
    if (array.type == kHostArrayReal) return HostFieldValue{HostFieldType::kReal, *number};
    if (array.type == kHostArrayInteger)
      return HostFieldValue{HostFieldType::kInteger, int16_t(*number)};
    return HostFieldValue{HostFieldType::kLongint, int32_t(*number)};
  }
  // Bytes per element. Width 0 stands for a type that is not read from raw bytes and ends in no
  // value. A fixed text is at least 1 byte wide, which keeps width - 1 below from wrapping around.
  const size_t width = array.type == kHostArrayDate      ? 6
                       : array.type == kHostArrayBoolean ? 1
                       : array.type == kHostArrayFixedText
                           ? size_t(std::max<int16_t>(array.width, 1))
                           : 0;
  // The bytes also start with an unused slot 0, hence i + 1. Date element 2 occupies bytes 12 to
  // 17, so the buffer must hold at least 18 bytes.
  if (width == 0 || !array.elements || (size_t(i) + 1) * width > array.elements->size())
    return std::nullopt;
  const uint8_t* at = array.elements->data() + size_t(i) * width;
  if (array.type == kHostArrayDate) {
    int16_t parts[3];
    // Copied rather than read through a cast pointer, since the byte buffer promises no alignment
    // for int16_t.
    std::memcpy(parts, at, sizeof parts);
    return HostFieldValue{HostFieldType::kDate, HostDate{parts[0], parts[1], parts[2]}};
  }
  if (array.type == kHostArrayBoolean) return HostFieldValue{HostFieldType::kBoolean, *at != 0};
  // The first byte of a fixed text is its length, capped to the room in the slot: with width 10
  // and a length byte of 12, 9 characters are taken and the next element is not touched.
  const size_t length = std::min<size_t>(at[0], width - 1);
  return HostFieldValue{HostFieldType::kAlpha,
                        Str255(std::string_view(reinterpret_cast<const char*>(at + 1), length))};
}

// The kind, the placement and the host's version, as every creation command checks them first.
Error CheckCreation(const ChartCommandArguments& args) {
  // The version comes first, so an old host gets that error whatever the arguments are.
  if (HostGetVersion(kChartHostVersion) < kChartHostVersion) return kCmdHostTooOld;
  if (!IsCreatableKind(args.Long(1))) return kCmdBadChartKind;
  const int32_t placement = args.Long(2);
  // This range also makes the later cast of the placement to uint8_t lossless.
  if (placement < 1 || placement > 3) return kCmdBadPlacement;
  return kNoErr;
}

Error CheckFieldNumber(ChartArea& area, bool label, int16_t table, int16_t fields, int16_t field) {
  // The range is tested before CheckChartField asks the host about the field, so the caller must
  // pass the field count of this same table.
  if (field < 1 || field > fields) return kCmdNoSuchField;
  return CheckChartField(area, label, table, field);
}

// Makes the chart, places it and answers its id.
Error FinishChart(ChartArea& area, NewChartSource& source, bool mergeCategories, bool mergeSeries,
                  int32_t& result) {
  ChartRecord chart;
  if (const Error error = CreateChartObject(area, source, mergeCategories, mergeSeries, chart))
    return error;
  // Ownership moves along: the record goes into the placing call, and the object is then moved
  // into the call that adds it to the area. From there on only the plain pointer `placed` is used.
  std::unique_ptr<DrawObject> object;
  if (const Error error = PlaceNewChartObject(area, std::move(chart), object)) return error;
  DrawObject* placed = nullptr;
  if (const Error error =
          CreateObjectAtDefaultPlace(area, source.placement, std::move(object), placed))
    return error;
  // The result is written only after the last step has succeeded.
  result = placed->id;
  return kNoErr;
}

}  // namespace

Error CheckChartTable(ChartArea&, int16_t table) {
  int16_t count = 0;
  if (const Error error = HostCountTables(count)) return error;
  if (table < 1 || table > count) return kCmdNoSuchTable;
  HostTableProperties properties;
  if (const Error error = HostGetTableProperties(table, properties)) return error;
  // A hidden table answers the same error as a number that does not exist.
  return properties.visible ? kNoErr : kCmdNoSuchTable;
}

Error CheckChartField(ChartArea&, bool label, int16_t table, int16_t field) {
  HostFieldInfo info;
  if (const Error error = HostGetFieldInfo(table, field, info)) return error;
  // An invisible field is likewise reported as missing, before its type is looked at.
  if (info.attributes & kHostFieldInvisible) return kCmdNoSuchField;
  // Labels and values have separate type tests and separate errors, so a field may serve as a
  // category and still be refused as a value.
  if (label) return IsChartableFieldType(info.type) ? kNoErr : kCmdNotALabelField;
  return ClassifyFieldForChart(info.type) != 0 ? kNoErr : kCmdNotAValueField;
}

int16_t HostArrayElementAsShort(ChartArea&, int32_t index, const HostArray& array) {
  const std::optional<double> number = array.Number(index);
  // NaN must be caught before the comparisons, which are false for it and would let it reach the
  // cast. The 0 given here and for a missing element fails the field check, as field numbers start
  // at 1.
  if (!number || std::isnan(*number)) return 0;
  // Out-of-range numbers are pinned instead of wrapping: 70000 becomes 32767, not 4464, which
  // could name a real field. Fractions are cut, so 2.9 gives 2.
  if (*number < -32768) return -32768;
  if (*number >= 32767) return 32767;
  return int16_t(*number);
}

Error HostArrayToChartData(ChartArea&, const HostArray& array, ChartDataArray& out) {
  const int16_t kind = ValueKindOf(array.type);
  if (kind < 0) return kCmdBadArrays;
  // Filled in a local array and moved out at the end. Host elements count from 1 and chart items
  // from 0; an element without a value leaves its item as NewChartDataArray made it.
  ChartDataArray data = NewChartDataArray(kind, array.count, array.width);
  for (int32_t i = 1; i <= array.count; ++i)
    if (const std::optional<HostFieldValue> value = HostArrayElement(array, i))
      SetChartDataItem(data, i - 1, *value);
  out = std::move(data);
  return kNoErr;
}

// The values lie series after series: with 4 categories, series 0 takes elements 1 to 4 and series
// 1 starts at 1 * 4 + 0 + 1 = 5. The caller sizes `series` beforehand and checks the type and
// count of the values.
Error FillSeriesFromValueArray(ChartArea&, int32_t categoryCount, const HostArray& values,
                               std::vector<ChartSeries>& series) {
  const int16_t kind = ValueKindOf(values.type);
  for (size_t s = 0; s < series.size(); ++s) {
    ChartDataArray data = NewChartDataArray(kind, categoryCount);
    for (int32_t i = 0; i < categoryCount; ++i)
      if (const auto value = HostArrayElement(values, int32_t(s) * categoryCount + i + 1))
        SetChartDataItem(data, i, *value);
    series[s].values = std::move(data);
  }
  return kNoErr;
}

Error NewChartFromFields(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  if (const Error error = CheckCreation(args)) return error;
  const int16_t table = args.Short(4), categoryField = args.Short(5);
  if (const Error error = CheckChartTable(area, table)) return error;
  int16_t fields = 0;
  if (const Error error = HostCountFields(table, fields)) return error;
  if (const Error error = CheckFieldNumber(area, true, table, fields, categoryField)) return error;
  const HostArray* valueFields = args.Array(6);
  if (!IsNumberArray(valueFields)) return kCmdBadArrays;
  // Both limits are tested before the loop, so it runs at least once and no series is collected
  // for an oversized array.
  if (valueFields->count > kMostSeries) return kCmdTooManySeries;
  if (valueFields->count < 1) return kCmdBadValueCount;
  NewChartSource source{.kind = int8_t(args.Long(1)),
                        .placement = uint8_t(args.Long(2)),
                        .table = table,
                        .categoryField = categoryField};
  for (int32_t i = 1; i <= valueFields->count; ++i) {
    const int16_t field = HostArrayElementAsShort(area, i, *valueFields);
    if (const Error error = CheckFieldNumber(area, false, table, fields, field)) return error;
    // One series per value field, in the order of the array. Only the field number is set here;
    // the loader below receives the series to fill.
    source.series.push_back({.sourceField = field});
  }
  if (const Error error = LoadChartDataFromFields(area, table, categoryField, source.series,
                                                  source.categories, source.names))
    return error;
  const bool merge = args.Short(3) != 0;
  if (merge) {
    if (const Error error = LoadChartDataFromText(area, source.series, source.categories))
      return error;
  }
  // Tested after the optional merge, so the limit applies to the categories that the chart will
  // really have.
  if (source.categories.count > kMostChartCategories) return kCmdTooManyCategories;
  return FinishChart(area, source, merge, false, result);
}

Error NewChartFromArrays(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  if (const Error error = CheckCreation(args)) return error;
  const HostArray* categories = args.Array(3);
  const HostArray* names = args.Array(4);
  const HostArray* values = args.Array(5);
  if (!IsLabelArray(categories)) return kCmdBadArrays;
  if (categories->count < 1) return kCmdTooFewCategories;
  if (categories->count > kMostChartCategories) return kCmdTooManyCategories;
  if (!IsLabelArray(names)) return kCmdBadArrays;
  if (names->count < 1) return kCmdBadValueCount;
  if (names->count > kMostSeries) return kCmdTooManySeries;
  if (!IsValueArray(values)) return kCmdBadArrays;
  // The count must match exactly: 3 categories and 2 names need 6 values. The product is taken in
  // 64 bits because two large counts could overflow 32, and the match keeps the element index in
  // FillSeriesFromValueArray within range.
  if (int64_t(values->count) != int64_t(categories->count) * names->count) return kCmdBadValueCount;
  NewChartSource source{.kind = int8_t(args.Long(1)), .placement = uint8_t(args.Long(2))};
  if (const Error error = HostArrayToChartData(area, *categories, source.categories)) return error;
  if (const Error error = HostArrayToChartData(area, *names, source.names)) return error;
  // Sized first, because FillSeriesFromValueArray takes the number of series from the vector.
  source.series.resize(size_t(names->count));
  if (const Error error = FillSeriesFromValueArray(area, categories->count, *values, source.series))
    return error;
  return FinishChart(area, source, false, false, result);
}

Error NewChartFromThreeFields(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  result = kNoValue;
  if (const Error error = CheckCreation(args)) return error;
  const int16_t table = args.Short(5);
  const int16_t categoryField = args.Short(6), seriesField = args.Short(7),
                valueField = args.Short(8);
  if (const Error error = CheckChartTable(area, table)) return error;
  int16_t fields = 0;
  if (const Error error = HostCountFields(table, fields)) return error;
  // The category and the series field both supply labels, so both get the label test; only the
  // third field must hold values.
  for (const int16_t field : {categoryField, seriesField})
    if (const Error error = CheckFieldNumber(area, true, table, fields, field)) return error;
  if (const Error error = CheckFieldNumber(area, false, table, fields, valueField)) return error;
  const bool mergeCategories = args.Short(3) != 0, mergeSeries = args.Short(4) != 0;
  NewChartSource source{.kind = int8_t(args.Long(1)),
                        .placement = uint8_t(args.Long(2)),
                        .table = table,
                        .categoryField = categoryField,
                        .seriesField = seriesField,
                        .valueField = valueField};
  // A staging array: the first loader fills it along with the categories and names, and the second
  // turns the three into series, applying the merge flags.
  ChartDataArray values;
  if (const Error error =
          LoadChartDataFromThreeFields(area, table, categoryField, seriesField, valueField,
                                       source.categories, source.names, values))
    return error;
  if (const Error error =
          LoadChartDataFromArrays(area, mergeCategories, mergeSeries, source.categories,
                                  source.names, values, source.series))
    return error;
  return FinishChart(area, source, mergeCategories, mergeSeries, result);
}

Error NewChartFromHostData(ChartArea& area, int32_t& result, ChartCommandArguments& args) {
  if (HostGetVersion(kChartHostVersion) < kChartHostVersion) {
    // Unlike the other commands, this one reports the error through the result and returns kNoErr.
    result = kCmdHostTooOld;
    return kNoErr;
  }
  result = NewChartFromDialog(area, args.Short(1) != 0);
  return kNoErr;
}

}  // namespace zq

#include "chartengine/data_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "chart/host/host_services.h"
#include "chartengine/chart_values.h"
#include "platform/memory/memory.h"
#include "platform/text/text_services.h"

// The host's side of this system answers nothing, so in the program every read below gives its
// error or no data; the chart test host answers from tables in memory.

namespace zq {
namespace {

constexpr Error kErrFieldHasNoType{-1};  // the host gives the field no type

// The longest alphanumeric value an element holds.
constexpr int16_t kLongestAlpha = 255;

// Frees the text or picture handle that the host gave with a value, once the array has its copy.
void ReleaseValue(HostFieldValue& value) {
  if (auto* handle = std::get_if<RawHandle>(&value.value); handle && *handle) {
    TbxDisposeHandle(*handle);
    *handle = RawHandle();
  }
}

// Copies the host's value into element `index` (texts as bytes of the array's own), then lets
// the host's handle go.
bool CopyHostValue(ChartDataArray& array, int32_t index, HostFieldValue& value) {
  const bool stored = SetChartDataItem(array, index, value);
  ReleaseValue(value);
  return stored;
}

Error EvaluatePrepared(HostFieldValue& value, const Bytes& prepared) {
  RawHandle handle = TbxNewHandleFrom(prepared);
  if (!handle) return TbxMemError();
  const Error error = HostEvaluatePrepared(value, handle);
  TbxDisposeHandle(handle);
  return error;
}

// A series' value for the current record: its field, its formula text (0) or its prepared
// formula (below 0).
Error ReadSeriesValue(int16_t table, const ChartSeries& series, HostFieldValue& value) {
  if (series.sourceField > 0) return HostGetFieldValue(table, series.sourceField, value);
  const Bytes none;
  const Bytes& formula = series.formula ? *series.formula : none;
  if (series.sourceField == 0) return EvaluateFormulaText(value, formula);
  return EvaluatePrepared(value, formula);
}

// A formula's type, from one evaluation of it.
Error LearnSeriesType(int16_t table, const ChartSeries& series, int16_t& type) {
  if (series.sourceField > 0) {
    type = HostGetFieldType(table, series.sourceField);
    return type < 0 ? kErrFieldHasNoType : kNoErr;
  }
  HostFieldValue value;
  Error error = kNoErr;
  if (series.sourceField == 0) {
    RawHandle text = TbxNewHandleFrom(series.formula ? ByteSpan(*series.formula) : ByteSpan());
    if (!text) return TbxMemError();
    RawHandle prepared;
    error = HostPrepareFormula(text, prepared);
    TbxDisposeHandle(text);
    if (!error) error = HostEvaluatePrepared(value, prepared);
    if (prepared) TbxDisposeHandle(prepared);
  } else {
    error = EvaluatePrepared(value, series.formula ? *series.formula : Bytes());
  }
  type = int16_t(value.type);
  ReleaseValue(value);
  return error;
}

// Keeps the table's current record for the walk, and makes it current again afterwards.
class RecordWalk {
 public:
  explicit RecordWalk(int16_t table) : table_(table) {
    remembered_ = HostGetCurrentRecord(table, record_);
  }
  ~RecordWalk() {
    if (started_) IgnoreError(HostGotoRecord(table_, record_));
  }
  Error Remembered() const { return remembered_; }
  Error First() {
    started_ = true;
    return HostFirstRecord(table_);
  }
  Error Next() { return HostNextRecord(table_); }

 private:
  int16_t table_;
  int32_t record_ = 0;
  Error remembered_ = kNoErr;
  bool started_ = false;
};

// How equal values are found: a key that sorts equal values together. Values of kinds that are
// never equal (pictures, numbers that are no numbers) have none.
struct ValueKey {
  int16_t kind = 0;
  std::string bytes;
};
struct ValueKeyOrder {
  bool operator()(const ValueKey& a, const ValueKey& b) const {
    if (a.kind == kValueAlpha) {
      if (a.bytes.size() != b.bytes.size()) return a.bytes.size() < b.bytes.size();
      return TbxRelString(a.bytes, b.bytes) < 0;
    }
    return a.bytes < b.bytes;
  }
};

std::optional<ValueKey> KeyOf(const ChartDataArray& array, int32_t index) {
  ValueKey key{array.kind, {}};
  const size_t at = size_t(index);
  switch (array.kind) {
    case kValueReal: {
      if (at >= array.reals.size() || std::isnan(array.reals[at])) return std::nullopt;
      const double real = array.reals[at] == 0 ? 0.0 : array.reals[at];  // the two zeros
      key.bytes = std::string(reinterpret_cast<const char*>(&real), sizeof real);
      return key;
    }
    case kValueText:
      // Both without a text, or both with the same bytes.
      if (at >= array.texts.size()) return std::nullopt;
      key.bytes = array.texts[at] ? "T" + std::string(AsText(*array.texts[at])) : "N";
      return key;
    case kValueAlpha:
    case kValueDate:
    case kValueBoolean:
    case kValueInteger:
    case kValueLongint:
    case kValueTime: {
      const size_t size = size_t(std::max<int16_t>(array.elementSize, 0));
      if (size == 0 || (at + 1) * size > array.raw.size()) return std::nullopt;
      const char* element = reinterpret_cast<const char*>(array.raw.data()) + at * size;
      if (array.kind == kValueAlpha)
        key.bytes.assign(element + 1, std::min<size_t>(uint8_t(element[0]), size - 1));
      else
        key.bytes.assign(element, size);  // equal values have equal bytes
      return key;
    }
    default: return std::nullopt;  // pictures and the rest are never equal
  }
}

// Element `from` copied over element `to` of the same array.
void CopyElement(ChartDataArray& array, int32_t from, int32_t to) {
  if (from == to) return;
  if (array.kind == kValueReal) {
    array.reals[size_t(to)] = array.reals[size_t(from)];
  } else if (array.kind == kValueText) {
    array.texts[size_t(to)] = std::move(array.texts[size_t(from)]);
  } else {
    const size_t size = size_t(std::max<int16_t>(array.elementSize, 0));
    std::memmove(array.raw.data() + size_t(to) * size, array.raw.data() + size_t(from) * size,
                 size);
  }
}

void ShrinkArray(ChartDataArray& array, int32_t count) {
  array.count = count;
  if (array.kind == kValueReal)
    array.reals.resize(size_t(count));
  else if (array.kind == kValueText)
    array.texts.resize(size_t(count));
  else
    array.raw.resize(size_t(count) * size_t(std::max<int16_t>(array.elementSize, 0)));
}

// Element `index` as a number of its kind (reals, 16-bit and 32-bit integers).
double NumberAt(const ChartDataArray& array, int32_t index) {
  return GetChartDataValue(false, index, array);
}

// Adds `add` into element `at` of a number array; false when a 16-bit or 32-bit sum leaves its
// range, which the caller answers by widening.
bool AddInto(ChartDataArray& sums, int32_t at, double add) {
  const double sum = NumberAt(sums, at) + add;
  switch (sums.kind) {
    case kValueReal: sums.reals[size_t(at)] = sum; return true;
    case kValueInteger:
      if (sum < std::numeric_limits<int16_t>::min() || sum > std::numeric_limits<int16_t>::max())
        return false;
      return SetChartDataItem(sums, at, {HostFieldType::kInteger, int16_t(sum)});
    case kValueLongint:
      if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max())
        return false;
      return SetChartDataItem(sums, at, {HostFieldType::kLongint, int32_t(sum)});
    default: return true;
  }
}

// The kind a 16-bit or 32-bit sum widens to.
int16_t WiderKind(int16_t kind) { return kind == kValueInteger ? kValueLongint : kValueReal; }

// The array in the wider kind, every element converted.
ChartDataArray Widened(const ChartDataArray& array) {
  ChartDataArray wide = NewChartDataArray(WiderKind(array.kind), array.count);
  for (int32_t i = 0; i < array.count; ++i) {
    const double number = NumberAt(array, i);
    if (wide.kind == kValueReal)
      wide.reals[size_t(i)] = number;
    else
      (void)SetChartDataItem(wide, i, {HostFieldType::kLongint, int32_t(number)});
  }
  return wide;
}

bool IsSummed(int16_t kind) {
  return kind == kValueReal || kind == kValueInteger || kind == kValueLongint;
}

// The unmerged values summed into `groups` groups, in the kind they need.
ChartDataArray SumByGroup(const ChartDataArray& values, int32_t groups, const ChartIndexMap& map) {
  int16_t kind = values.kind;
  for (;;) {
    ChartDataArray sums = NewChartDataArray(kind, groups, values.elementSize);
    if (!IsSummed(kind)) return sums;
    bool fits = true;
    for (int32_t i = 0; i < values.count && i < int32_t(map.size()) && fits; ++i) {
      const int32_t group = map[size_t(i)] - 1;
      if (group >= 0 && group < groups) fits = AddInto(sums, group, NumberAt(values, i));
    }
    if (fits) return sums;
    kind = WiderKind(kind);
  }
}

}  // namespace

Error NewArrayForField(ChartArea&, int32_t n, int16_t table, int16_t field, ChartDataArray& array) {
  const int16_t type = HostGetFieldType(table, field);
  if (type < 0) return kErrFieldHasNoType;
  int16_t width = 0;
  if (type == kValueAlpha) {
    int16_t length = 0;
    if (const Error error = HostGetFieldAttribute(table, field, length)) return error;
    // A length the host does not give, or beyond what an element holds, takes the longest.
    if (length < 1 || length > kLongestAlpha) length = kLongestAlpha;
    width = int16_t(length + 1);
  }
  array = NewChartDataArray(type, n, width);
  return kNoErr;
}

Error EvaluateFormulaText(HostFieldValue& value, ByteSpan text) {
  return HostEvaluateText(value, AsText(text));
}

bool ChartValuesEqual(const ChartDataArray& array, int32_t a, int32_t b) {
  const std::optional<ValueKey> first = KeyOf(array, a), second = KeyOf(array, b);
  if (!first || !second) return false;
  const ValueKeyOrder less;
  return !less(*first, *second) && !less(*second, *first);
}

Error ImportChartDataFromRecords(ChartArea& area, int32_t n, int16_t table, int16_t categoryField,
                                 std::vector<ChartSeries>& series, ChartDataArray& categories) {
  categories = {};
  n = std::max(n, 0);
  RecordWalk walk(table);
  if (const Error error = walk.Remembered()) return error;
  ChartDataArray made;
  if (const Error error = NewArrayForField(area, n, table, categoryField, made)) return error;
  for (ChartSeries& entry : series) {
    int16_t type = 0;
    if (const Error error = LearnSeriesType(table, entry, type)) return error;
    entry.values = NewChartDataArray(type, n, kLongestAlpha + 1);
  }
  if (const Error error = walk.First()) return error;
  for (int32_t index = 0; index < n; ++index) {
    HostFieldValue category;
    if (HostGetFieldValue(table, categoryField, category) == kNoErr &&
        CopyHostValue(made, index, category)) {
      for (ChartSeries& entry : series) {
        HostFieldValue value;
        if (ReadSeriesValue(table, entry, value)) break;
        (void)CopyHostValue(entry.values, index, value);
      }
    }
    if (const Error error = walk.Next()) {
      if (index + 1 < n) return error;
      break;  // past the last record, as expected
    }
  }
  categories = std::move(made);
  return kNoErr;
}

Error ImportChartDataFromRecords3(ChartArea& area, int32_t n, int16_t table, int16_t field1,
                                  int16_t field2, int16_t field3, ChartDataArray& array1,
                                  ChartDataArray& array2, ChartDataArray& array3) {
  array1 = array2 = array3 = {};
  n = std::max(n, 0);
  const std::array<int16_t, 3> fields{field1, field2, field3};
  std::array<ChartDataArray, 3> arrays;
  for (size_t i = 0; i < fields.size(); ++i)
    if (const Error error = NewArrayForField(area, n, table, fields[i], arrays[i])) return error;
  RecordWalk walk(table);
  if (const Error error = walk.Remembered()) return error;
  if (const Error error = walk.First()) return error;
  for (int32_t index = 0; index < n; ++index) {
    for (size_t i = 0; i < fields.size(); ++i) {
      HostFieldValue value;
      if (HostGetFieldValue(table, fields[i], value) || !CopyHostValue(arrays[i], index, value))
        break;
    }
    if (const Error error = walk.Next()) {
      if (index + 1 < n) return error;
      break;
    }
  }
  array1 = std::move(arrays[0]);
  array2 = std::move(arrays[1]);
  array3 = std::move(arrays[2]);
  return kNoErr;
}

Error MergeEqualValues(ChartArea&, std::optional<ChartIndexMap>& map, ChartDataArray& array) {
  map.reset();
  const int32_t count = ChartElementCount(array);
  ChartIndexMap groups(size_t(count), 0);
  std::map<ValueKey, int32_t, ValueKeyOrder> seen;
  int32_t g = 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<ValueKey> key = KeyOf(array, i);
    if (key) {
      if (const auto found = seen.find(*key); found != seen.end()) {
        groups[size_t(i)] = found->second;
        continue;
      }
    }
    groups[size_t(i)] = ++g;
    if (key) seen.emplace(*key, g);
    CopyElement(array, i, g - 1);
  }
  if (g == count) return kNoErr;
  ShrinkArray(array, g);
  map = std::move(groups);
  return kNoErr;
}

Error MergeSeriesByMap(ChartArea&, int32_t groups, const ChartIndexMap& map,
                       std::vector<ChartSeries>& series) {
  groups = std::max(groups, 0);
  for (auto entry = series.rbegin(); entry != series.rend(); ++entry)
    entry->values = SumByGroup(entry->values, groups, map);
  return kNoErr;
}

Error ImportChartDataFromArrays(ChartArea&, int32_t n, int32_t categoryCount, int32_t seriesCount,
                                const ChartIndexMap* categoryMap, const ChartIndexMap* seriesMap,
                                const ChartDataArray& values, std::vector<ChartSeries>& series) {
  series.clear();
  categoryCount = std::max(categoryCount, 0);
  std::vector<ChartSeries> made(size_t(std::max(seriesCount, 0)));
  for (ChartSeries& entry : made) entry.values = NewChartDataArray(values.kind, categoryCount);
  n = std::min(n, ChartElementCount(values));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c =
        categoryMap ? (size_t(i) < categoryMap->size() ? (*categoryMap)[size_t(i)] : 0) : i + 1;
    const int32_t s =
        seriesMap ? (size_t(i) < seriesMap->size() ? (*seriesMap)[size_t(i)] - 1 : -1) : i;
    // A value whose category or series the arrays do not have goes nowhere.
    if (c < 1 || c > categoryCount || s < 0 || s >= int32_t(made.size())) continue;
    ChartDataArray& sums = made[size_t(s)].values;
    if (sums.kind == kValueDate) {
      HostFieldValue date = ChartElementValue(values, i);
      (void)SetChartDataItem(sums, c - 1, date);
      continue;
    }
    if (!IsSummed(sums.kind)) continue;
    while (!AddInto(sums, c - 1, NumberAt(values, i))) sums = Widened(sums);
  }
  series = std::move(made);
  return kNoErr;
}

}  // namespace zq

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/language_error.h"
#include "language/values/value_array.h"
#include "routines/install.h"
#include "shell/reporting/errors.h"

// Making, resizing, copying, inserting into, deleting from and sorting the language's arrays. An
// array argument is a variable: its value is read, changed and stored back whole.

namespace zq {

namespace {

enum ArrayRoutine : int {
  kMakeStringArray = 218,
  kMakeRealArray = 219,
  kMakeIntegerArray = 220,
  kMakeLongintArray = 221,
  kMakeTextArray = 222,
  kMakeBooleanArray = 223,
  kMakeDateArray = 224,
  kCopyArray = 226,
  kInsertElements = 227,
  kDeleteElements = 228,
  kSortArrays = 229,
  kMakePictureArray = 279,
  kMakePointerArray = 280,
};

constexpr ErrorClassIndex kArrayMemoryClass{62};
constexpr ErrorClassIndex kArrayCopyClass{68};
constexpr Error kErrArrayKindFixed{61};

constexpr int32_t kLongestStringCapacity = 255;
// The stored size of an array's elements; a declaration whose block would pass the largest
// block is refused as memory that cannot be had.
constexpr int64_t kLargestBlock = INT32_MAX;

struct ArrayDeclaration {
  int number;
  ValueKind kind;
  int elementSize;  // as stored
};

constexpr ArrayDeclaration kDeclarations[] = {
    {kMakeStringArray, ValueKind::kStringArray, 0},  {kMakeRealArray, ValueKind::kRealArray, 8},
    {kMakeIntegerArray, ValueKind::kIntegerArray, 2}, {kMakeLongintArray, ValueKind::kLongintArray, 4},
    {kMakeTextArray, ValueKind::kTextArray, 6},      {kMakeBooleanArray, ValueKind::kBooleanArray, 1},
    {kMakeDateArray, ValueKind::kDateArray, 6},      {kMakePictureArray, ValueKind::kPictureArray, 4},
    {kMakePointerArray, ValueKind::kPointerArray, 38},
};
constexpr int kValueElementSize = 12;

const ArrayDeclaration& DeclarationOf(int number) {
  for (const ArrayDeclaration& declaration : kDeclarations)
    if (declaration.number == number) return declaration;
  return kDeclarations[1];
}

bool BlockFits(int64_t count, int elementSize) {
  return (count + 1) * std::max(elementSize, 1) <= kLargestBlock;
}

// The array of the wanted kind and width with `count` elements: the old one resized, or a new one
// in place of a value of another kind.
TypedValue MakeOrResize(const TypedValue& old, ValueKind kind, int32_t count, int width) {
  const ValueArray* array = old.AsArray();
  if (array && array->Kind() == kind && (kind != ValueKind::kStringArray || array->StringWidth() == width)) {
    ValueArray resized = *array;
    resized.Resize(count);
    return TypedValue(std::move(resized));
  }
  return TypedValue(ValueArray(kind, count, width));
}

void MakeArray(RoutineCallFrame& frame) {
  const ArrayDeclaration& declaration = DeclarationOf(frame.number);
  int first = 1;
  int width = ValueArray::kMaxStringWidth;
  int elementSize = declaration.elementSize;
  if (declaration.kind == ValueKind::kStringArray) {
    const int32_t capacity = std::clamp(GetArgLong(frame, 1), 1, kLongestStringCapacity);
    width = (capacity + 2) & ~1;
    elementSize = width;
    first = 2;
  }
  const int32_t count = GetArgLong(frame, first + 1);
  if (count < 0) return;
  int32_t rows = 0;
  const bool twoDimensions = GetOptionalArgLong(frame, first + 2, rows);
  if (!BlockFits(count, twoDimensions ? kValueElementSize : elementSize) ||
      (twoDimensions && (rows < 0 || !BlockFits(rows, elementSize) ||
                         (int64_t{count} + 1) * (int64_t{rows} + 1) * std::max(elementSize, 1) > kLargestBlock))) {
    return ReportLanguageError(kArrayMemoryClass, kErrMemoryFull);
  }
  const TypedValue old = GetArgValue(frame, first);
  if (!twoDimensions) return AssignValueToArgument(frame, first, MakeOrResize(old, declaration.kind, count, width));
  TypedValue outer = MakeOrResize(old, ValueKind::kValueArray, count, width);
  ValueArray* table = outer.AsArray();
  for (int32_t i = 0; i <= count; ++i) {
    TypedValue* row = table->MutableValueAt(i);
    *row = MakeOrResize(*row, declaration.kind, rows, width);
  }
  AssignValueToArgument(frame, first, std::move(outer));
}

void CopyArray(RoutineCallFrame& frame) {
  const TypedValue source = GetArgValue(frame, 1);
  const ValueArray* array = source.AsArray();
  if (!array) return RaiseLanguageError(kErrNotAnArray, frame);
  const TypedValue target = GetArgValue(frame, 2);
  const ValueArray* old = target.AsArray();
  if (old && old->Kind() == ValueKind::kStringArray && array->Kind() == ValueKind::kStringArray &&
      old->StringWidth() != array->StringWidth()) {
    return RaiseLanguageError(kErrArrayKindFixed, frame);
  }
  AssignValueToArgument(frame, 2, source);  // the elements are shared until one side changes
}

// Each inserted element of a two-dimensional array becomes an empty row shaped like row 0.
void ShapeNewRows(ValueArray& table, int32_t first, int32_t count) {
  const TypedValue* model = table.MutableValueAt(0);
  const ValueArray* row = model ? model->AsArray() : nullptr;
  if (!row) return;
  for (int32_t i = first; i < first + count; ++i)
    *table.MutableValueAt(i) = TypedValue(ValueArray(row->Kind(), row->Count(), row->StringWidth()));
}

void InsertOrDelete(RoutineCallFrame& frame) {
  TypedValue value = GetArgValue(frame, 1);
  ValueArray* array = value.AsArray();
  if (!array) return RaiseLanguageError(kErrNotAnArray, frame);
  const int32_t position = GetArgLong(frame, 2);
  int32_t count = 1;
  if (GetOptionalArgLong(frame, 3, count)) count = std::max(count, 0);
  if (gLanguageError != kNoErr || position < 0) return;
  if (frame.number == kDeleteElements) {
    // Only a boolean array gives up its element 0.
    const int32_t first = array->Kind() == ValueKind::kBooleanArray ? 0 : 1;
    if (position < first || position > array->Count())
      return RaiseLanguageError(kErrIndexOutOfRange, frame);
    array->Erase(position, count);
  } else {
    if (!BlockFits(int64_t{array->Count()} + count, kValueElementSize))
      return ReportLanguageError(kArrayMemoryClass, kErrMemoryFull);
    const int32_t before = std::min(position, array->Count() + 1);
    array->Insert(before, count);
    if (array->Kind() == ValueKind::kValueArray) ShapeNewRows(*array, before, count);
  }
  AssignValueToArgument(frame, 1, std::move(value));
}

// The order of the elements 1 to n of the first array, as a list of their indexes.
class SortOrder {
 public:
  SortOrder(const ValueArray& array, bool descending) : array_(array), descending_(descending) {}

  // False for the kinds that are not sorted.
  bool Make(std::vector<int32_t>& order) const {
    order.resize(static_cast<size_t>(array_.Count()));
    std::iota(order.begin(), order.end(), 1);
    switch (array_.Kind()) {
      case ValueKind::kRealArray:
        SortBy<double>(
            order, [reals = array_.Reals()](int32_t i) { return reals[size_t(i - 1)]; },
            LessNumber);
        return true;
      case ValueKind::kIntegerArray:
      case ValueKind::kLongintArray:
        SortBy<int32_t>(
            order, [longs = array_.Longs()](int32_t i) { return longs[size_t(i - 1)]; },
            std::less<>());
        return true;
      case ValueKind::kInt64Array:
        SortBy<int64_t>(
            order, [this](int32_t i) { return array_.Get(i).AsInt64(); }, std::less<>());
        return true;
      case ValueKind::kDateArray:
        SortBy<int32_t>(
            order, [this](int32_t i) { return array_.Get(i).AsDate().OrderKey(); }, std::less<>());
        return true;
      case ValueKind::kBooleanArray:
        SortBy<int>(
            order, [this](int32_t i) { return array_.Get(i).AsBoolean() ? 1 : 0; }, std::less<>());
        return true;
      case ValueKind::kTextArray:
      case ValueKind::kStringArray:
        SortBy<std::string>(
            order, [this](int32_t i) { return std::string(array_.TextAt(i)); }, LessText);
        return true;
      default: return false;
    }
  }

 private:
  // Not a number comes before every number.
  static bool LessNumber(double a, double b) {
    if (std::isnan(a)) return !std::isnan(b);
    return !std::isnan(b) && a < b;
  }
  // The empty text comes before every other.
  static bool LessText(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a.empty() && !b.empty();
    return CompareTextByCollation(a, b) == TextOrder::kBefore;
  }

  // The keys sorted with their indexes beside them, which keeps the comparisons in cache.
  template <class Key, class Read, class Less>
  void SortBy(std::vector<int32_t>& order, Read read, Less less) const {
    std::vector<std::pair<Key, int32_t>> keyed;
    keyed.reserve(order.size());
    for (int32_t i = 1; i <= array_.Count(); ++i) keyed.emplace_back(read(i), i);
    if (descending_) {
      std::sort(keyed.begin(), keyed.end(),
                [&](const auto& a, const auto& b) { return less(b.first, a.first); });
    } else {
      std::sort(keyed.begin(), keyed.end(),
                [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    }
    for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  }

  const ValueArray& array_;
  bool descending_;
};

template <class T>
void SortPlain(std::span<T> values, bool descending) {
  if (descending) {
    std::sort(values.begin(), values.end(), std::greater<>());
  } else {
    std::sort(values.begin(), values.end());
  }
}

// Sorts a numeric array by its values alone, which gives what the sort through a list of indexes
// gives when no other array moves in step: elements that sort as equal are then the same, unless
// they are reals that are not numbers or zeros with a sign, which stay with the other sort.
bool SortNumbersInPlace(ValueArray& array, bool descending) {
  switch (array.Kind()) {
    case ValueKind::kRealArray:
      if (std::ranges::any_of(
              array.Reals(), [](double v) { return std::isnan(v) || (v == 0 && std::signbit(v)); }))
        return false;
      SortPlain(array.MutableReals(), descending);
      return true;
    case ValueKind::kIntegerArray:
    case ValueKind::kLongintArray: SortPlain(array.MutableLongs(), descending); return true;
    default: return false;
  }
}

void Reorder(ValueArray& array, const std::vector<int32_t>& order) { array.Permute(order); }

// Sorts the first array, and reorders in step each further array that has at least as many
// elements; a shorter one stays as it is. The last of the markers '>' and '<' gives the direction.
void SortArrays(RoutineCallFrame& frame) {
  TypedValue first = GetArgValue(frame, 1);
  ValueArray* array = first.AsArray();
  if (!array) return RaiseLanguageError(kErrNotAnArray, frame);
  bool descending = false;
  std::vector<std::pair<int, TypedValue>> together;
  for (int i = 2; i <= frame.Count() && gLanguageError == kNoErr; ++i) {
    if (GetArgVariable(frame, i)) {
      TypedValue value = GetArgValue(frame, i);
      if (!value.AsArray()) return RaiseLanguageError(kErrNotAnArray, frame);
      together.emplace_back(i, std::move(value));
    } else if (const OperatorArgument* marker = GetArgOperator(frame, i)) {
      descending = marker->code != OperatorCode::kGreater;
    }
  }
  if (gLanguageError != kNoErr || array->Count() < 2) return;
  const bool inStep = std::ranges::any_of(together, [&](const auto& other) {
    return other.second.AsArray()->Count() >= array->Count();
  });
  if (!inStep && SortNumbersInPlace(*array, descending))
    return AssignValueToArgument(frame, 1, std::move(first));
  std::vector<int32_t> order;
  if (!SortOrder(*array, descending).Make(order)) return;
  Reorder(*array, order);
  AssignValueToArgument(frame, 1, std::move(first));
  for (auto& [i, value] : together) {
    ValueArray* other = value.AsArray();
    if (other->Count() < array->Count()) continue;
    Reorder(*other, order);
    AssignValueToArgument(frame, i, std::move(value));
  }
}

}  // namespace

void InstallArrayRoutines() {
  for (const ArrayDeclaration& declaration : kDeclarations) InstallRoutine(declaration.number, MakeArray);
  InstallRoutine(kCopyArray, CopyArray);
  InstallRoutine(kInsertElements, InsertOrDelete);
  InstallRoutine(kDeleteElements, InsertOrDelete);
  InstallRoutine(kSortArrays, SortArrays);
}

}  // namespace zq

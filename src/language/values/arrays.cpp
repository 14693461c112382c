/*
 * Builds, reads and writes arrays held in typed values. The simple append and read functions test
 * the array's kind through a few helpers and turn a mismatch into zero, nothing or no change.
 * GetArrayElement and SetArrayElement instead raise runtime errors, and call themselves once more
 * for the second index of a two-dimensional array. Element 0 exists beside the counted elements,
 * so loops that include it run up to and including the count.
 */
#include "language/values/arrays.h"

#include "foundation/numbers/extended_real.h"
#include "foundation/numbers/real_math.h"
#include "language/language_error.h"
#include "language/values/host.h"

namespace zq {

using enum ValueKind;

namespace {

bool HoldsTexts(ValueKind kind) { return kind == kTextArray || kind == kStringArray; }

bool HoldsNumbers(ValueKind kind) {
  return kind == kRealArray || kind == kIntegerArray || kind == kLongintArray;
}

// The caller tests the kind first, and AsArray is reached only when that test passed, so a value
// that is no array is never dereferenced.
void AppendIf(bool suitable, TypedValue& array, const TypedValue& element) {
  if (suitable) array.AsArray()->Append(element);
}

TypedValue ElementIf(bool suitable, const TypedValue& array, int32_t index) {
  return suitable ? array.AsArray()->Get(index) : TypedValue();
}

// The result is a view, so the callers copy it into a string of their own before they return it.
std::string_view TextOf(const TypedValue& array, int32_t index) {
  return array.IsArray() ? array.AsArray()->TextAt(index) : std::string_view();
}

// A fitting array keeps its kind and string width and loses its elements. Otherwise the trace hook
// decides: without one the value becomes an empty array of the usual kind. With one, only a value
// that remembers a fitting former kind changes, so a former string array of width 21 comes back
// with width 21 and not as a text array; other values stay as they are.
void ResetArray(TypedValue& value, bool (*fits)(ValueKind), ValueKind usual) {
  if (fits(value.Kind())) {
    value.AsArray()->Resize(0);
    value.AsArray()->current = 0;
  } else if (!gTraceHook) {
    value = TypedValue::Empty(usual);
  } else if (const FormerArray* former = value.Former(); former && fits(former->kind)) {
    value = TypedValue(ValueArray(former->kind, 0, former->stringWidth));
  }
}

// Bytes count from 0, unlike the elements that are appended to arrays: a BLOB of 3 bytes accepts 0
// to 2.
bool IsByteOf(const TypedValue& blob, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < blob.AsBytes().size();
}

}  // namespace

TypedValue NewTextArray() { return TypedValue::Empty(kTextArray); }
TypedValue NewStringArray(int width) { return TypedValue(ValueArray(kStringArray, 0, width)); }
TypedValue NewLongintArray() { return TypedValue::Empty(kLongintArray); }
TypedValue NewIntegerArray() { return TypedValue::Empty(kIntegerArray); }
TypedValue NewRealArray() { return TypedValue::Empty(kRealArray); }
TypedValue NewPictureArray() { return TypedValue::Empty(kPictureArray); }

int32_t ArrayCount(const TypedValue& array) {
  return array.IsArray() ? array.AsArray()->Count() : 0;
}

void AppendTextElement(TypedValue& array, std::string_view text) {
  AppendIf(HoldsTexts(array.Kind()), array, TypedValue::Text(text));
}

void SetTextElement(TypedValue& array, int32_t index, std::string_view text) {
  if (HoldsTexts(array.Kind())) array.AsArray()->Set(index, TypedValue::Text(text));
}

Str80 GetTextElement(const TypedValue& array, int32_t index) { return TextOf(array, index); }
Str255 GetStringElement(const TypedValue& array, int32_t index) { return TextOf(array, index); }

std::string GetElementIntoHandle(const TypedValue& array, int32_t index) {
  return std::string(TextOf(array, index));
}

void AppendLongElement(TypedValue& array, int32_t number) {
  AppendIf(HoldsNumbers(array.Kind()), array, TypedValue::Longint(number));
}

void AppendRealElement(TypedValue& array, double number) {
  AppendIf(HoldsNumbers(array.Kind()), array, TypedValue::Real(number));
}

// Going through a double loses nothing, since it holds each 32-bit whole number exactly. A real of
// -2.7 gives -2.
int32_t GetLongElement(const TypedValue& array, int32_t index) {
  return static_cast<int32_t>(
      RealWholeToLong(GetRealElement(array, index), RoundingMode::kTowardZero));
}

double GetRealElement(const TypedValue& array, int32_t index) {
  return ElementIf(HoldsNumbers(array.Kind()), array, index).AsReal();
}

void AppendIntegerElement(TypedValue& array, int16_t number) {
  AppendIf(array.Is(kIntegerArray), array, TypedValue::Integer(number));
}

int16_t GetIntegerElement(const TypedValue& array, int32_t index) {
  return static_cast<int16_t>(ElementIf(array.Is(kIntegerArray), array, index).AsLong());
}

void AppendDateElement(TypedValue& array, DateRecord date) {
  AppendIf(array.Is(kDateArray), array, TypedValue::Date(date));
}

DateRecord GetDateElement(const TypedValue& array, int32_t index) {
  return ElementIf(array.Is(kDateArray), array, index).AsDate();
}

ByteSpan GetPictureElement(const TypedValue& array, int32_t index) {
  // The copy of the element shares its bytes with the array, which keeps them alive.
  return ElementIf(array.Is(kPictureArray), array, index).AsBytes();
}

void ResetTextArray(TypedValue& value) { ResetArray(value, HoldsTexts, kTextArray); }
void ResetNumericArray(TypedValue& value) { ResetArray(value, HoldsNumbers, kLongintArray); }

// Row 0 decides for the whole array: unless it is a real array, the result is empty. An array of 2
// rows with 3 elements each gives 3 entries of 4 numbers, because element 0 is stored in both
// dimensions.
std::vector<Bytes> RealArray2DToExtended(const TypedValue& array) {
  std::vector<Bytes> rows;
  if (!ElementIf(array.Is(kValueArray), array, 0).Is(kRealArray)) return rows;
  for (int32_t rowIndex = 0; rowIndex <= ArrayCount(array); ++rowIndex) {
    const TypedValue row = array.AsArray()->Get(rowIndex);
    ByteWriter stored(ByteOrder::kBig);
    for (int32_t i = 0; i <= ArrayCount(row); ++i) WriteExtended(stored, GetRealElement(row, i));
    rows.push_back(stored.Finish());
  }
  return rows;
}

TypedValue ExtendedArray2DToDoubles(std::span<const Bytes> rows) {
  // The first entry becomes row 0, which the size leaves out: 3 entries make an array of 2 rows
  // plus row 0. The size of each row is worked out the same way.
  ValueArray array(kValueArray, std::ssize(rows) - 1);
  for (int32_t rowIndex = 0; rowIndex < std::ssize(rows); ++rowIndex) {
    const std::vector<double> reals = ExtendedArrayToDoubles(rows[rowIndex]);
    ValueArray row(kRealArray, std::ssize(reals) - 1);
    for (int32_t i = 0; i < std::ssize(reals); ++i) row.Set(i, TypedValue::Real(reals[i]));
    array.Set(rowIndex, TypedValue(std::move(row)));
  }
  return TypedValue(std::move(array));
}

// With the indexes 2 and 3, row 2 is fetched and the function calls itself on it with 3. Without a
// second index the whole row is returned, and a second index on an element that is no array is
// ignored.
TypedValue GetArrayElement(const TypedValue& array, int32_t index, ElementIndex second) {
  if (array.Is(kBlob)) {
    if (IsByteOf(array, index)) return TypedValue::Longint(array.AsBytes()[index]);
    RaiseRuntimeError(kErrIndexOutOfRange);
  }
  const ValueArray* elements = array.AsArray();
  if (!elements) return {};
  if (!elements->Contains(index)) {
    // Text arrays alone read as an empty value outside their range. In a two-dimensional array the
    // second index is judged by the row's own kind, so a row of texts is as lenient there.
    if (!array.Is(kTextArray)) RaiseRuntimeError(kErrIndexOutOfRange);
    return {};
  }
  TypedValue element = elements->Get(index);
  return element.IsArray() && second ? GetArrayElement(element, *second) : element;
}

void SetArrayElement(TypedValue& array, const TypedValue& value, int32_t index,
                     ElementIndex second) {
  if (array.Is(kBlob)) {
    // The index is tested before MutableBytes is asked for. The cast keeps the low 8 bits of the
    // number, so 300 is stored as 44.
    if (!IsByteOf(array, index)) return RaiseRuntimeError(kErrIndexOutOfRange);
    (*array.MutableBytes())[index] = static_cast<uint8_t>(ValueAsLong(value));
  }
  ValueArray* elements = array.AsArray();
  if (!elements) return;
  if (!elements->Contains(index)) return RaiseRuntimeError(kErrIndexOutOfRange);

  if (second && elements->Get(index).IsArray()) {
    const TypedValue copy = value;  // it may be the array itself
    // The write goes through MutableValueAt because Get hands out a copy, and a change to that
    // copy would not reach the row.
    return SetArrayElement(*elements->MutableValueAt(index), copy, *second);
  }
  // The index was tested above, so a refusal here is reported as a value of the wrong kind.
  if (!elements->Set(index, value)) RaiseRuntimeError(kErrWrongValueKind);
}

// True tells the caller that the value is now an array; false means that it was left alone. The
// new array takes its kind and string width from the former record before the assignment
// overwrites the value.
bool MakeArrayFromUndefined(TypedValue& value) {
  const FormerArray* former = value.Former();
  if (!value.IsUndefined() || !gTraceHook || !former) return false;
  AssignValue(TypedValue(ValueArray(former->kind, 0, former->stringWidth)), value);
  return true;
}

void SetArrayElementZeroText(std::string_view text, TypedValue& array) {
  ValueArray* elements = array.AsArray();
  // The current element moves only after the text was stored, so an array that refuses texts keeps
  // its selection.
  if (elements && elements->Set(0, TypedValue::Text(text))) elements->current = 0;
}

}  // namespace zq

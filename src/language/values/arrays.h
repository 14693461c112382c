#pragma once

#include "language/values/typed_value.h"

// Building and reading the arrays that dialogs and lists show. Elements are appended from 1 on.
// These raise no language errors: outside the array, or with a value of an unsuitable kind, a
// read gives zero or nothing and a write does nothing.

namespace zq {

TypedValue NewTextArray();
TypedValue NewStringArray(int width);  // the width includes a length byte
TypedValue NewLongintArray();
TypedValue NewIntegerArray();
TypedValue NewRealArray();
TypedValue NewPictureArray();

// The number of the last element; 0 for a value that is no array.
int32_t ArrayCount(const TypedValue& array);

// For text and string arrays.
void AppendTextElement(TypedValue& array, std::string_view text);
void SetTextElement(TypedValue& array, int32_t index, std::string_view text);
Str80 GetTextElement(const TypedValue& array, int32_t index);
Str255 GetStringElement(const TypedValue& array, int32_t index);
std::string GetElementIntoHandle(const TypedValue& array, int32_t index);  // the whole text
inline constexpr auto& AppendTextHandleElement = AppendTextElement;
inline constexpr auto& AppendStringElement = AppendTextElement;
inline constexpr auto& SetElementFromString = SetTextElement;

// For real, integer and longint arrays.
void AppendLongElement(TypedValue& array, int32_t number);
void AppendRealElement(TypedValue& array, double number);
int32_t GetLongElement(const TypedValue& array, int32_t index);  // a real is cut toward zero
double GetRealElement(const TypedValue& array, int32_t index);

// For one kind of array each.
void AppendIntegerElement(TypedValue& array, int16_t number);
int16_t GetIntegerElement(const TypedValue& array, int32_t index);
void AppendDateElement(TypedValue& array, DateRecord date);
DateRecord GetDateElement(const TypedValue& array, int32_t index);
ByteSpan GetPictureElement(const TypedValue& array, int32_t index);  // still the array's

// Empties an array of a fitting kind; makes any other value an empty text or longint array.
void ResetTextArray(TypedValue& value);
void ResetNumericArray(TypedValue& value);

// The rows of a two-dimensional real array as stored extended reals, element 0 included, and back.
// Any other value has no rows.
std::vector<Bytes> RealArray2DToExtended(const TypedValue& array);
TypedValue ExtendedArray2DToDoubles(std::span<const Bytes> rows);

// Element access as the language does it, with its errors for a bad index or kind. A BLOB counts
// as an array of its bytes. The second index reaches into a row of a two-dimensional array.
TypedValue GetArrayElement(const TypedValue& array, int32_t index, int32_t second = kNoElement);
void SetArrayElement(TypedValue& array, const TypedValue& value, int32_t index,
                     int32_t second = kNoElement);

// With a host's trace hook: an undefined value becomes an empty array of the kind in its flag.
bool MakeArrayFromUndefined(TypedValue& value);
// Stores into element 0 of a text or string array, and makes that the current element.
void SetArrayElementZeroText(std::string_view text, TypedValue& array);

}  // namespace zq

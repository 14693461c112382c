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
// Nothing here calls this: the routines set their text arrays' elements as ValueArrays.
void SetTextElement(TypedValue& array, int32_t index, std::string_view text);
Str80 GetTextElement(const TypedValue& array, int32_t index);
// Nothing here calls this: only GetArrayElementString, which nothing calls, reads an element so.
Str255 GetStringElement(const TypedValue& array, int32_t index);
std::string GetElementIntoHandle(const TypedValue& array, int32_t index);  // the whole text

// For real, integer and longint arrays.
void AppendLongElement(TypedValue& array, int32_t number);
void AppendRealElement(TypedValue& array, double number);
int32_t GetLongElement(const TypedValue& array, int32_t index);  // a real is cut toward zero
double GetRealElement(const TypedValue& array, int32_t index);

// For one kind of array each.
// Nothing here calls this: the routines fill their integer arrays as ValueArrays.
void AppendIntegerElement(TypedValue& array, int16_t number);
// Nothing here calls this: the routines read their integer arrays as ValueArrays.
int16_t GetIntegerElement(const TypedValue& array, int32_t index);
// Nothing here calls this: the routines fill their date arrays as ValueArrays.
void AppendDateElement(TypedValue& array, DateRecord date);
// Nothing here calls this: the routines read their date arrays as ValueArrays.
DateRecord GetDateElement(const TypedValue& array, int32_t index);
// Nothing here calls this: the routines read their picture arrays as ValueArrays.
ByteSpan GetPictureElement(const TypedValue& array, int32_t index);  // still the array's

// Empties an array of a fitting kind; makes any other value an empty text or longint array.
void ResetTextArray(TypedValue& value);
void ResetNumericArray(TypedValue& value);

// The rows of a two-dimensional real array as stored extended reals, element 0 included, and back.
// Any other value has no rows.
// Nothing here calls this: no routine here stores a two-dimensional real array as extended reals.
std::vector<Bytes> RealArray2DToExtended(const TypedValue& array);
// Nothing here calls this: no routine here reads a two-dimensional real array from extended reals.
TypedValue ExtendedArray2DToDoubles(std::span<const Bytes> rows);

// Element access as the language does it, with its errors for a bad index or kind. A BLOB counts
// as an array of its bytes. The second index reaches into a row of a two-dimensional array.
TypedValue GetArrayElement(const TypedValue& array, int32_t index,
                           ElementIndex second = kNoElement);
void SetArrayElement(TypedValue& array, const TypedValue& value, int32_t index,
                     ElementIndex second = kNoElement);

// With a host's trace hook: an undefined cell becomes an empty array of the kind that it held.
bool MakeArrayFromUndefined(TypedValue& value);
// Stores into element 0 of a text or string array, and makes that the current element.
// Nothing here calls this: no routine here writes element 0 of a text array.
void SetArrayElementZeroText(std::string_view text, TypedValue& array);

}  // namespace zq

#pragma once

#include <cstdint>

namespace zq {

// What a TypedValue holds. The numbers are stored in code, streams and documents.
enum class ValueKind : uint8_t {
  kAlpha = 0,
  kReal = 1,
  kText = 2,
  kRecord = 3,  // a graph
  kDate = 4,
  kUndefined = 5,
  kBoolean = 6,
  kInteger = 8,
  kLongint = 9,
  kPicture = 10,
  kTime = 11,
  kOpaque = 12,  // 32 bits that the language only carries
  kValueArray = 13,
  kRealArray = 14,
  kIntegerArray = 15,
  kLongintArray = 16,
  kDateArray = 17,
  kTextArray = 18,
  kPictureArray = 19,
  kPointerArray = 20,
  kStringArray = 21,
  kBooleanArray = 22,
  kPointer = 23,
  kString = 24,
  kInt64 = 25,
  kInt64Array = 26,
  kBlob = 30,
  kBlobArray = 31,
};

constexpr bool IsArrayKind(ValueKind kind) {
  return (kind >= ValueKind::kValueArray && kind <= ValueKind::kBooleanArray) ||
         kind == ValueKind::kInt64Array || kind == ValueKind::kBlobArray;
}

}  // namespace zq

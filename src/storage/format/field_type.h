#pragma once

#include <cstdint>

namespace zq {

// A stored type byte may hold any value; the unknown ones take no room and have no value.
enum class FieldType : uint8_t {
  kAlpha = 0,
  kReal = 1,
  kText = 2,
  kPicture = 3,
  kDate = 4,
  kFreeSlot = 5,  // never a field: marks an unused index descriptor
  kBoolean = 6,
  kSubtable = 7,
  kInteger = 8,
  kLongint = 9,
  kTime = 11,
  kInt64 = 25,
  kBlob = 30,
};

inline constexpr int kMaxTables = 255;
inline constexpr int kMaxFields = 511;
inline constexpr int kMaxAlphaLength = 80;
inline constexpr int kMaxSubtableDepth = 16;

// The types whose values follow the fixed data of a record.
constexpr bool IsVariableType(FieldType type) {
  return type == FieldType::kText || type == FieldType::kPicture || type == FieldType::kBlob;
}

// The bytes that a type takes in a record's fixed data; for an alpha field, those of an empty one.
constexpr int FixedWidthOf(FieldType type) {
  using enum FieldType;
  switch (type) {
    case kAlpha:
    case kBoolean:
    case kInteger: return 2;
    case kLongint:
    case kTime: return 4;
    case kDate: return 6;
    case kSubtable:
    case kInt64: return 8;
    case kReal: return 10;
    default: return 0;
  }
}

constexpr bool IsIndexableType(FieldType type) {
  return FixedWidthOf(type) > 0 && type != FieldType::kSubtable;
}

}  // namespace zq

#pragma once

#include <string>
#include <string_view>

#include "foundation/text/date_record.h"
#include "storage/format/field_type.h"

namespace zq {

// The value of a field. Only the member that belongs to the type counts; the others stay empty.
struct FieldValue {
  FieldType type = FieldType::kAlpha;
  int64_t number = 0;      // boolean (the stored word), integer, longint, time, 64-bit
  double real = 0;         // real
  DateRecord date = {};    // date
  std::string bytes = {};  // alpha, text, picture, BLOB

  static FieldValue Alpha(std::string_view text) { return Of(FieldType::kAlpha, text); }
  static FieldValue Text(std::string_view text) { return Of(FieldType::kText, text); }
  static FieldValue Picture(std::string_view data) { return Of(FieldType::kPicture, data); }
  static FieldValue Blob(std::string_view data) { return Of(FieldType::kBlob, data); }
  static FieldValue Real(double value) { return {.type = FieldType::kReal, .real = value}; }
  static FieldValue Date(DateRecord value) { return {.type = FieldType::kDate, .date = value}; }
  static FieldValue Boolean(bool value) { return {FieldType::kBoolean, value}; }
  static FieldValue Integer(int16_t value) { return {FieldType::kInteger, value}; }
  static FieldValue Longint(int32_t value) { return {FieldType::kLongint, value}; }
  static FieldValue Time(int32_t seconds) { return {FieldType::kTime, seconds}; }
  static FieldValue Int64(int64_t value) { return {FieldType::kInt64, value}; }
  static FieldValue Of(FieldType type, std::string_view bytes) {
    return {.type = type, .bytes = std::string(bytes)};
  }

  // Exactly the same; not the comparison of indexes and searches.
  bool operator==(const FieldValue&) const = default;
};

// The value that a field of another type reads it as; the empty value where there is no sense in
// it.
FieldValue ConvertFieldValue(FieldValue value, FieldType type);

// Between a value and its bytes in a native record (of an alpha value, just the characters).
FieldValue DecodeFieldValue(FieldType type, std::string_view stored);
// The same into a value whose room for bytes is used again: nothing is allocated for a value that
// fits where the one before it was.
void DecodeFieldValueInto(FieldType type, std::string_view stored, FieldValue& value);
std::string EncodeFieldValue(FieldValue value);

}  // namespace zq

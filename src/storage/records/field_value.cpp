#include "storage/records/field_value.h"

#include "foundation/numbers/extended_real.h"
#include "foundation/numbers/real_math.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"

namespace zq {
namespace {

using enum FieldType;

bool IsTextual(FieldType type) { return type == kAlpha || type == kText; }
bool IsWhole(FieldType type) {
  return type == kBoolean || type == kInteger || type == kLongint || type == kTime;
}

// A 64-bit value converts to and from nothing.
std::string TextOf(const FieldValue& value) {
  switch (value.type) {
    case kAlpha:
    case kText: return value.bytes;
    case kReal: return RealToText(value.real).ToString();
    case kDate: return DateToText(value.date, DateFormat::kNumericPadded).ToString();
    case kBoolean: return BooleanToText(value.number != 0).ToString();
    case kInteger:
    case kLongint: return std::to_string(value.number);
    case kTime: return TimeToText(int32_t(value.number), TimeFormat::kHourMinuteSecond).ToString();
    default: return {};
  }
}

double RealOf(const FieldValue& value) {
  if (IsTextual(value.type)) return TextToReal(value.bytes);
  return IsWhole(value.type) ? static_cast<double>(value.number) : value.real;
}

int32_t LongOf(const FieldValue& value) {
  if (IsTextual(value.type)) return TextToLong(value.bytes);
  return static_cast<int32_t>(IsWhole(value.type) ? value.number : RealWholeToLong(value.real));
}

}  // namespace

FieldValue ConvertFieldValue(FieldValue value, FieldType type) {
  if (value.type == type) return value;
  const bool fromText = IsTextual(value.type);
  switch (type) {
    case kAlpha: return FieldValue::Alpha(TextOf(value).substr(0, kMaxAlphaLength));
    case kText: return FieldValue::Text(TextOf(value));
    case kReal: return FieldValue::Real(RealOf(value));
    case kDate: return FieldValue::Date(fromText ? TextToDate(value.bytes) : DateRecord());
    case kBoolean:
      return FieldValue::Boolean(fromText ? TextToBoolean(value.bytes) : RealOf(value) != 0);
    case kInteger: return FieldValue::Integer(static_cast<int16_t>(LongOf(value)));
    case kLongint: return FieldValue::Longint(LongOf(value));
    case kTime:
      if (value.type == kBoolean) return {type};
      return FieldValue::Time(fromText ? TextToTime(value.bytes) : LongOf(value));
    default: return {type};
  }
}

FieldValue DecodeFieldValue(FieldType type, std::string_view stored) {
  ByteReader in(AsBytes(stored), kNativeOrder);
  switch (type) {
    case kAlpha: return FieldValue::Alpha(stored.substr(0, kMaxAlphaLength));
    case kText:
    case kPicture:
    case kBlob: return FieldValue::Of(type, stored);
    case kReal: return FieldValue::Real(ReadExtended(in));
    case kDate: return FieldValue::Date({in.I16(), in.I16(), in.I16()});
    case kBoolean:
    case kInteger: return {type, in.I16()};
    case kLongint:
    case kTime: return {type, in.I32()};
    case kInt64: return {type, in.Read<int64_t>()};
    default: return {type};
  }
}

void DecodeFieldValueInto(FieldType type, std::string_view stored, FieldValue& value) {
  const bool bytes = type == kAlpha || type == kText || type == kPicture || type == kBlob;
  if (!bytes) {
    value = DecodeFieldValue(type, stored);
    return;
  }
  value.type = type;
  value.number = 0;
  value.real = 0;
  value.date = {};
  value.bytes.assign(type == kAlpha ? stored.substr(0, kMaxAlphaLength) : stored);
}

std::string EncodeFieldValue(FieldValue value) {
  const auto bytesOf = [](const auto& plain) {
    return std::string(reinterpret_cast<const char*>(&plain), sizeof plain);
  };
  switch (value.type) {
    case kAlpha: return value.bytes.substr(0, kMaxAlphaLength);
    case kText:
    case kPicture:
    case kBlob: return std::move(value.bytes);
    case kReal: return bytesOf(DoubleToExtended80(value.real));
    case kDate: return bytesOf(std::array{value.date.day, value.date.month, value.date.year});
    case kBoolean:
    case kInteger: return bytesOf(static_cast<int16_t>(value.number));
    case kLongint:
    case kTime: return bytesOf(static_cast<int32_t>(value.number));
    case kInt64: return bytesOf(value.number);
    default: return {};
  }
}

}  // namespace zq

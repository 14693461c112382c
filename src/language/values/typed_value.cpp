#include "language/values/typed_value.h"

#include "foundation/numbers/real_math.h"
#include "foundation/text/truncate_text.h"

namespace zq {

using enum ValueKind;

TypedValue::TypedValue(ValueArray array) : kind_(array.Kind()), payload_(std::move(array)) {}

TypedValue TypedValue::Real(double number) { return {kReal, number}; }
TypedValue TypedValue::Integer(int16_t number) { return {kInteger, int64_t{number}}; }
TypedValue TypedValue::Longint(int32_t number) { return {kLongint, int64_t{number}}; }
TypedValue TypedValue::Int64(int64_t number) { return {kInt64, number}; }
TypedValue TypedValue::Time(int32_t seconds) { return {kTime, int64_t{seconds}}; }
TypedValue TypedValue::Boolean(bool truth) { return {kBoolean, int64_t{truth}}; }
TypedValue TypedValue::Date(DateRecord date) { return {kDate, date}; }

TypedValue TypedValue::Alpha(std::string_view text) {
  return {kAlpha, std::string(text.substr(0, kMaxStringCapacity))};
}

TypedValue TypedValue::Text(std::string_view text) { return {kText, std::string(text)}; }

TypedValue TypedValue::String(std::string_view text, size_t capacity) {
  capacity = std::clamp<size_t>(capacity, 1, kMaxStringCapacity);
  TypedValue value(kString, std::string(TruncateText(text, capacity)));
  value.capacity_ = static_cast<uint8_t>(capacity);
  return value;
}

TypedValue TypedValue::Picture(Bytes picture) {
  return {kPicture, std::make_shared<Bytes>(std::move(picture))};
}

TypedValue TypedValue::Blob(Bytes bytes) {
  return {kBlob, std::make_shared<Bytes>(std::move(bytes))};
}

TypedValue TypedValue::Pointer(ValuePointer target) {
  return {kPointer, std::make_shared<const ValuePointer>(std::move(target))};
}

TypedValue TypedValue::Record(std::shared_ptr<const ValueRecord> record) {
  return {kRecord, std::move(record)};
}

TypedValue TypedValue::Empty(ValueKind kind) {
  switch (kind) {
    case kAlpha:
    case kText: return {kind, std::string()};
    case kString: return String({});
    case kReal: return Real(0);
    case kDate: return Date({});
    case kBoolean:
    case kInteger:
    case kLongint:
    case kTime:
    case kOpaque:
    case kInt64: return {kind, int64_t{0}};
    case kPicture: return Picture({});
    case kBlob: return {kBlob, std::shared_ptr<Bytes>()};  // no handle, as a declared BLOB has
    case kPointer: return Pointer({});
    case kRecord: return Record(nullptr);
    default: return IsArrayKind(kind) ? TypedValue(ValueArray(kind)) : TypedValue();
  }
}

bool TypedValue::IsNumber() const {
  return Is(kReal) || Is(kInteger) || Is(kLongint) || Is(kInt64);
}

double TypedValue::AsReal() const {
  const double* real = std::get_if<double>(&payload_);
  return real ? *real : AsLong();
}

int32_t TypedValue::AsLong() const {
  if (const double* real = std::get_if<double>(&payload_)) {
    return static_cast<int32_t>(RealWholeToLong(*real));
  }
  const int64_t* whole = std::get_if<int64_t>(&payload_);
  return whole && !Is(kInt64) && !Is(kBoolean) ? static_cast<int32_t>(*whole) : 0;
}

int64_t TypedValue::AsInt64() const { return Is(kInt64) ? std::get<int64_t>(payload_) : 0; }

bool TypedValue::AsBoolean() const { return Is(kBoolean) && std::get<int64_t>(payload_) != 0; }

DateRecord TypedValue::AsDate() const {
  return Is(kDate) ? std::get<DateRecord>(payload_) : DateRecord();
}

std::string_view TypedValue::AsText() const {
  const std::string* text = std::get_if<std::string>(&payload_);
  return text ? std::string_view(*text) : std::string_view();
}

bool TypedValue::HoldsBytes() const {
  const auto* bytes = std::get_if<std::shared_ptr<Bytes>>(&payload_);
  return bytes && *bytes;
}

ByteSpan TypedValue::AsBytes() const {
  const auto* bytes = std::get_if<std::shared_ptr<Bytes>>(&payload_);
  return bytes && *bytes ? ByteSpan(**bytes) : ByteSpan();
}

const ValuePointer* TypedValue::AsPointer() const {
  const auto* pointer = std::get_if<std::shared_ptr<const ValuePointer>>(&payload_);
  return pointer ? pointer->get() : nullptr;
}

Bytes* TypedValue::MutableBytes() {
  auto* bytes = std::get_if<std::shared_ptr<Bytes>>(&payload_);
  if (!bytes) return nullptr;
  if (bytes->use_count() != 1) {
    const ByteSpan shared = AsBytes();
    *bytes = std::make_shared<Bytes>(shared.begin(), shared.end());
  }
  return bytes->get();
}

bool TypedValue::operator==(const TypedValue& other) const {
  if (kind_ != other.kind_ || capacity_ != other.capacity_) return false;
  if (Is(kPicture) || Is(kBlob)) return std::ranges::equal(AsBytes(), other.AsBytes());
  if (AsPointer() && other.AsPointer()) return *AsPointer() == *other.AsPointer();
  return payload_ == other.payload_;
}

void AssignValue(const TypedValue& source, TypedValue& target) {
  // The source may be an element of the target, so it is copied before the target lets go.
  TypedValue copy = source;
  copy.flag = target.flag;
  target = std::move(copy);
}

namespace {

std::optional<TypedValue> Converted(const TypedValue& source, const TypedValue& target) {
  const bool numeric =
      source.Is(kReal) || source.Is(kLongint) || source.Is(kTime) || source.Is(kInt64);
  const bool textual = source.Is(kText) || source.Is(kString);
  if (numeric && target.Is(kReal)) return TypedValue::Real(source.AsReal());
  if (numeric && target.Is(kLongint)) return TypedValue::Longint(source.AsLong());
  if (numeric && target.Is(kTime)) return TypedValue::Time(source.AsLong());
  if (numeric && target.Is(kInt64)) return TypedValue::Int64(source.AsInt64());
  if (textual && target.Is(kText)) return TypedValue::Text(source.AsText());
  if (textual && target.Is(kString)) return TypedValue::String(source.AsText(), target.Capacity());
  if (source.Kind() == target.Kind()) return source;
  return std::nullopt;
}

}  // namespace

bool ConvertValue(const TypedValue& source, TypedValue& target) {
  const std::optional<TypedValue> converted = Converted(source, target);
  if (converted) AssignValue(*converted, target);
  return converted.has_value();
}

void SetValueFromString(std::string_view text, TypedValue& value) {
  AssignValue(
      value.Is(kString) ? TypedValue::String(text, value.Capacity()) : TypedValue::Text(text),
      value);
}

bool CompareShortTextValues(const TypedValue& a, const TypedValue& b) {
  return !a.Is(kText) || !b.Is(kText) || CompareTextDescriptors(a, b);
}

int32_t ValueAsLong(const TypedValue& value) { return value.IsNumber() ? value.AsLong() : 0; }

void StoreLongInValue(int32_t number, TypedValue& value) {
  if (!value.Is(kLongint) && !value.Is(kInt64)) AssignValue(TypedValue::Real(0), value);
  ConvertValue(TypedValue::Longint(number), value);
}

}  // namespace zq

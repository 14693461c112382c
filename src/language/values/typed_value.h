#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/text/date_record.h"
#include "language/values/references.h"
#include "language/values/value_array.h"
#include "language/values/value_kind.h"
#include "platform/memory/bytes.h"

namespace zq {

// The base of what a value of kind kRecord holds. Once in a value it is never changed.
struct ValueRecord {
  virtual ~ValueRecord() = default;
};

// What an undefined cell of a host remembers of the array that it held.
struct FormerArray {
  ValueKind kind;
  int stringWidth = 0;

  bool operator==(const FormerArray&) const = default;
};

// The language's one value cell. It owns its payload, and a copy is independent of its original.
// Copying is cheap for every kind: arrays, pictures and BLOBs are shared until one side changes.
// Asking a value for what it does not hold gives zero or nothing, never a fault.
class TypedValue {
 public:
  static constexpr size_t kMaxStringCapacity = 255;

  TypedValue() = default;  // undefined
  explicit TypedValue(ValueArray array);

  static TypedValue Real(double number);
  static TypedValue Integer(int16_t number);
  static TypedValue Longint(int32_t number);
  static TypedValue Int64(int64_t number);
  static TypedValue Time(int32_t seconds);
  static TypedValue Boolean(bool truth);
  static TypedValue Date(DateRecord date);
  static TypedValue Alpha(std::string_view text);
  static TypedValue Text(std::string_view text);
  static TypedValue String(std::string_view text, size_t capacity = kMaxStringCapacity);
  static TypedValue Picture(Bytes picture);
  static TypedValue Blob(Bytes bytes);
  static TypedValue Pointer(ValuePointer target);
  static TypedValue Record(std::shared_ptr<const ValueRecord> record);
  static TypedValue Undefined(FormerArray former) { return {ValueKind::kUndefined, former}; }
  // Zero, false, no date, no characters or no elements; a BLOB without even an empty set of bytes.
  // Undefined for a kind without meaning.
  static TypedValue Empty(ValueKind kind);

  ValueKind Kind() const { return kind_; }
  bool Is(ValueKind kind) const { return kind_ == kind; }
  bool IsUndefined() const { return Is(ValueKind::kUndefined); }
  bool IsNumber() const;  // real, integer, longint or 64-bit
  bool IsText() const { return std::holds_alternative<std::string>(payload_); }  // or string, alpha
  bool IsArray() const { return IsArrayKind(kind_); }

  // From a real, integer, longint, time or opaque value. A real is rounded to the nearest whole
  // number. Conversions from the 64-bit kind give 0.
  double AsReal() const;
  int32_t AsLong() const;
  int64_t AsInt64() const;  // only from the 64-bit kind
  bool AsBoolean() const;
  DateRecord AsDate() const;
  // The views last as long as the value stays unchanged.
  std::string_view AsText() const;
  ByteSpan AsBytes() const;                      // of a picture or BLOB
  // Whether a picture or BLOB has bytes, none perhaps; an empty BLOB has none at all.
  bool HoldsBytes() const;
  size_t Capacity() const { return capacity_; }  // of a string
  const ValuePointer* AsPointer() const;         // null for another kind
  const ValueArray* AsArray() const { return std::get_if<ValueArray>(&payload_); }
  ValueArray* AsArray() { return std::get_if<ValueArray>(&payload_); }
  const FormerArray* Former() const { return std::get_if<FormerArray>(&payload_); }
  // The number of a real, to read or change in place; null for another kind.
  const double* RealNumber() const {
    return kind_ == ValueKind::kReal ? std::get_if<double>(&payload_) : nullptr;
  }
  double* RealNumber() {
    return kind_ == ValueKind::kReal ? std::get_if<double>(&payload_) : nullptr;
  }
  // The bytes of a picture or BLOB, else null. Change them before the value is copied again.
  Bytes* MutableBytes();

  // The same kind and exactly the same content. The language's own "=" is not this.
  bool operator==(const TypedValue& other) const;

  uint8_t flag = 0;  // marks declared parameters and variable arguments

 private:
  using Payload = std::variant<std::monostate, double, int64_t, DateRecord, std::string,
                               std::shared_ptr<Bytes>, std::shared_ptr<const ValuePointer>,
                               std::shared_ptr<const ValueRecord>, ValueArray, FormerArray>;
  TypedValue(ValueKind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

  ValueKind kind_ = ValueKind::kUndefined;
  uint8_t capacity_ = 0;
  Payload payload_;
};

// Leaves the value undefined. A value that goes out of scope or is assigned to needs no disposal.
// Nothing here calls this: a value frees what it owns when it is assigned to or goes.
inline void DisposeValue(TypedValue& value) { value = {}; }
// Assignment that keeps the target's flag. Sharing is safe, so the shallow copy is the same.
void AssignValue(const TypedValue& source, TypedValue& target);
// Nothing here calls this: values share their payload safely, so code here assigns them.
inline void CopyValueShallow(const TypedValue& source, TypedValue& target) {
  AssignValue(source, target);
}

// Assigns in the target's kind. False, with the target unchanged, when the kinds do not convert.
bool ConvertValue(const TypedValue& source, TypedValue& target);

// A string keeps its kind and capacity; any other value becomes a text.
void SetValueFromString(std::string_view text, TypedValue& value);
inline Str80 GetValueAsString(const TypedValue& value) { return value.AsText(); }
inline Str255 GetValueAsText(const TypedValue& value) { return value.AsText(); }
// Nothing here calls this: a text is a string here; code takes a value's text by AsText.
inline std::string ValueToTextHandle(const TypedValue& value) {
  return std::string(value.AsText());
}

// Both are true when the texts differ in any byte; the first also when either is not of kind kText.
// Nothing here calls this: values are compared with operator==.
bool CompareShortTextValues(const TypedValue& a, const TypedValue& b);
// Nothing here calls this: values are compared with operator==.
inline bool CompareTextDescriptors(const TypedValue& a, const TypedValue& b) {
  return a.AsText() != b.AsText();
}

// The number of a real or longint; 0 for every other kind, a time too.
int32_t ValueAsLong(const TypedValue& value);
// A longint or 64-bit value keeps its kind; any other becomes a real.
void StoreLongInValue(int32_t number, TypedValue& value);

}  // namespace zq

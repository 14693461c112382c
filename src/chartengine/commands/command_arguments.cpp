/*
 * Gives chart commands typed access to a list of loosely typed argument values, and packs or reads
 * the arrays passed among them. Readers take a zero-based position and answer a missing or wrongly
 * typed argument with a marker, an empty string or null rather than failing; writers ignore
 * positions past the end. Arrays count from 1 instead: their storage keeps an extra slot 0 ahead
 * of the data, which the builders reserve and the element reader refuses.
 */
#include "chartengine/commands/command_arguments.h"

#include <cmath>
#include <cstring>

namespace zq {
namespace {

// Zero marks types whose elements can't be read as numbers, texts and booleans among them;
// HostArray::Number relies on it.
size_t ElementWidth(uint8_t type) {
  switch (type) {
    case kHostArrayReal: return sizeof(double);
    case kHostArrayInteger: return sizeof(int16_t);
    case kHostArrayLongint: return sizeof(int32_t);
    default: return 0;
  }
}

template <class T>
HostArray ArrayOf(uint8_t type, const std::vector<T>& values) {
  // Slot 0 adds one element to the storage but not to the count: three int16_t values take 8
  // bytes, with data from byte 2.
  HostArray array{type, int32_t(values.size()), Bytes((values.size() + 1) * sizeof(T))};
  if (!values.empty())
    std::memcpy(array.elements->data() + sizeof(T), values.data(), values.size() * sizeof(T));
  return array;
}

// Truncated toward zero and held to the width; NaN gives the no-value marker.
template <class T>
T Truncated(double value) {
  if (std::isnan(value)) return T(kNoValue);
  // Clamping must precede the cast, since converting an out-of-range double to an integer is
  // undefined in C++.
  return T(std::clamp(std::trunc(value), double(std::numeric_limits<T>::min()),
                      double(std::numeric_limits<T>::max())));
}

}  // namespace

std::optional<double> HostArray::Number(int32_t i) const {
  const size_t width = ElementWidth(type);
  if (width == 0 || !elements || i < 1 || i > count) return std::nullopt;
  const size_t offset = size_t(i) * width;
  // The count alone is not enough, as the storage may be shorter: 16-bit element 3 sits at offset
  // 6 and needs 8 bytes.
  if (offset + width > elements->size()) return std::nullopt;
  const uint8_t* at = elements->data() + offset;
  switch (type) {
    case kHostArrayReal: {
      double value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    case kHostArrayInteger: {
      int16_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    default: {
      int32_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
  }
}

HostArray HostArray::OfReals(const std::vector<double>& values) {
  return ArrayOf(kHostArrayReal, values);
}
HostArray HostArray::OfLongints(const std::vector<int32_t>& values) {
  return ArrayOf(kHostArrayLongint, values);
}
HostArray HostArray::OfIntegers(const std::vector<int16_t>& values) {
  return ArrayOf(kHostArrayInteger, values);
}

HostArray HostArray::OfTexts(const std::vector<std::string>& texts) {
  HostArray array{kHostArrayText, int32_t(texts.size()), Bytes()};
  array.texts.push_back({});
  array.texts.insert(array.texts.end(), texts.begin(), texts.end());
  return array;
}

HostArray HostArray::OfFixedTexts(int16_t width, const std::vector<std::string>& texts) {
  const size_t room = size_t(std::max<int16_t>(width, 1));
  HostArray array{kHostArrayFixedText, int32_t(texts.size()), Bytes((texts.size() + 1) * room)};
  array.width = int16_t(room);
  for (size_t i = 0; i < texts.size(); ++i) {
    // One byte of each slot holds the length, so width 4 stores "hello" as 3 followed by "hel".
    const std::string_view text = std::string_view(texts[i]).substr(0, room - 1);
    uint8_t* at = array.elements->data() + (i + 1) * room;
    at[0] = uint8_t(text.size());
    std::memcpy(at + 1, text.data(), text.size());
  }
  return array;
}

HostArray HostArray::OfBooleans(const std::vector<bool>& values) {
  // std::vector<bool> has no contiguous bytes to copy, so each flag is widened to one first.
  std::vector<uint8_t> bytes(values.begin(), values.end());
  return ArrayOf(kHostArrayBoolean, bytes);
}

double ChartCommandArguments::Real(size_t i) const {
  if (i >= values.size()) return kNoValue;
  if (const auto* value = std::get_if<double>(&values[i])) return *value;
  if (const auto* value = std::get_if<int32_t>(&values[i])) return *value;
  if (const auto* value = std::get_if<int16_t>(&values[i])) return *value;
  return kNoValue;
}

int32_t ChartCommandArguments::Long(size_t i) const { return Truncated<int32_t>(Real(i)); }
int16_t ChartCommandArguments::Short(size_t i) const {
  const int32_t value = Long(i);
  // The marker is tested before narrowing so that it isn't clamped like an ordinary number; 70000
  // becomes 32767.
  return value == kNoValue ? int16_t(kNoValue) : Truncated<int16_t>(value);
}

std::string ChartCommandArguments::Text(size_t i) const {
  if (i >= values.size()) return {};
  if (const auto* text = std::get_if<Str255>(&values[i])) return std::string(text->View());
  if (const auto* text = std::get_if<std::string>(&values[i])) return *text;
  return {};
}

// The pointer refers into the argument list, so replacing that argument invalidates it.
const Bytes* ChartCommandArguments::Handle(size_t i) const {
  return i < values.size() ? std::get_if<Bytes>(&values[i]) : nullptr;
}

const HostArray* ChartCommandArguments::Array(size_t i) const {
  return i < values.size() ? std::get_if<HostArray>(&values[i]) : nullptr;
}

// Integer slots keep their width; any other slot, even text, becomes a double.
void ChartCommandArguments::SetNumber(size_t i, double value) {
  if (i >= values.size()) return;
  CommandValue& slot = values[i];
  if (std::holds_alternative<int16_t>(slot))
    slot = value == kNoValue ? int16_t(kNoValue) : Truncated<int16_t>(value);
  else if (std::holds_alternative<int32_t>(slot))
    slot = Truncated<int32_t>(value);
  else
    slot = value;
}

// Only a std::string slot stays one; all others turn into Str255.
void ChartCommandArguments::SetText(size_t i, std::string_view text) {
  if (i >= values.size()) return;
  if (std::holds_alternative<std::string>(values[i]))
    values[i] = std::string(text);
  else
    values[i] = Str255(text);
}

}  // namespace zq

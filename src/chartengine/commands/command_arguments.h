#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory/bytes.h"
#include "platform/text/pstring.h"

// What the host hands to a chart command: its arguments, each by reference so that a command can
// write its outputs back, and a result. The host's values are shorts, longs, doubles, texts,
// handles (here their bytes) and arrays.

namespace zq {

// The value that a command cannot deliver, or that a setter is to leave unchanged.
inline constexpr int32_t kNoValue = -32000;

// The host's array kinds, by the codes it gives them.
enum HostArrayType : uint8_t {
  kHostArrayReal = 14,
  kHostArrayInteger = 15,
  kHostArrayLongint = 16,
  kHostArrayDate = 17,
  kHostArrayText = 18,
  kHostArrayFixedText = 21,
  kHostArrayBoolean = 22,
};

// One of the host's arrays: `count` elements, element i (from 1) at i times the element's width
// in the bytes of `elements`, in the machine's order. None when the host gave no element handle.
// Widths: reals 8, integers 2, longints 4, dates 6 (day, month, year), booleans 1, fixed-width
// texts `width` (a length byte, then the characters); the texts of a text array are in `texts`,
// element i at i.
struct HostArray {
  uint8_t type = kHostArrayReal;
  int32_t count = 0;
  std::optional<Bytes> elements;
  std::vector<std::string> texts;
  int16_t width = 0;

  // Element i of a real, integer or longint array; nothing past the count or the bytes held.
  std::optional<double> Number(int32_t i) const;

  static HostArray OfReals(const std::vector<double>& values);
  static HostArray OfLongints(const std::vector<int32_t>& values);
  static HostArray OfIntegers(const std::vector<int16_t>& values);
  static HostArray OfTexts(const std::vector<std::string>& texts);
  static HostArray OfFixedTexts(int16_t width, const std::vector<std::string>& texts);
  static HostArray OfBooleans(const std::vector<bool>& values);
};

using CommandValue =
    std::variant<std::monostate, int16_t, int32_t, double, Str255, std::string, Bytes, HostArray>;

struct ChartCommandArguments {
  std::vector<CommandValue> values;
  // A handle that the command gives as its result (a picture); the caller owns it.
  std::optional<Bytes> resultHandle;

  size_t Count() const { return values.size(); }
  // A number argument in the width asked for: doubles are truncated toward zero, and an argument
  // that is missing or not a number reads as the no-value marker.
  int32_t Long(size_t i) const;
  int16_t Short(size_t i) const;
  double Real(size_t i) const;
  std::string Text(size_t i) const;
  const Bytes* Handle(size_t i) const;
  const HostArray* Array(size_t i) const;

  // Outputs keep the width of the host's variable; an output the host did not give is dropped.
  void SetNumber(size_t i, double value);
  void SetText(size_t i, std::string_view text);
};

}  // namespace zq

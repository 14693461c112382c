#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/text/pstring.h"

// The ways in which the language names a variable or a field without holding its value.

namespace zq {

enum class VariableScope : uint8_t { kLocal = 0, kProcess = 1, kInterprocess = 2 };

// An element or character index as a method gives it, or none. None stands apart from every number
// a method can give, so that an index of -1 is out of range like any other.
using ElementIndex = std::optional<int32_t>;
inline constexpr std::nullopt_t kNoElement = std::nullopt;
// How a stored pointer and the routines that take a pointer apart write "no element".
inline constexpr int32_t kNoElementNumber = -1;

struct VariableRef {
  Str31 name;  // in compiled mode it may hold a direct reference (language/values/host.h)
  VariableScope scope = VariableScope::kProcess;
  ElementIndex elementIndex = kNoElement;
  ElementIndex secondIndex = kNoElement;  // the element within a row of a two-dimensional array

  bool operator==(const VariableRef&) const = default;
};

struct FieldReference {
  int16_t table = 0;  // 0: the field array that the code works on
  int16_t field = 0;
  std::vector<int16_t> subfields = {};  // one for each level of subtables below the field

  bool operator==(const FieldReference&) const = default;
};

// A pointer of the language. The empty pointer is a field reference to field 0.
using ValuePointer = std::variant<FieldReference, VariableRef>;

}  // namespace zq

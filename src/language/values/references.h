#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/text/pstring.h"

// The ways in which the language names a variable or a field without holding its value.

namespace zq {

enum class VariableScope : uint8_t { kLocal = 0, kProcess = 1, kInterprocess = 2 };

inline constexpr int32_t kNoElement = -1;

struct VariableRef {
  Str31 name;  // in compiled mode it may hold a direct reference (language/values/host.h)
  VariableScope scope = VariableScope::kProcess;
  int32_t elementIndex = kNoElement;
  int32_t secondIndex = kNoElement;  // the element within a row of a two-dimensional array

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

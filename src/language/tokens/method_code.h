#pragma once

#include <array>
#include <optional>
#include <vector>

#include "language/tokens/tokenized_code.h"

// The stored form of a method, resource 'CCZQ': two 32-bit header values, a signed line count
// (positive: the lines are linked through their headers; negative: the control structures are
// found from each line's first token; 0: empty), then each line as a 16-bit length and that many
// bytes of its tokenized code.

namespace zq {

struct FieldArray;

struct StoredMethod {
  std::array<uint32_t, 2> header = {};  // kept and written back unchanged
  bool linked = false;
  std::vector<TokenizedCode> lines;

  bool operator==(const StoredMethod&) const = default;
};

// Nothing when the resource is cut short, a line does not fit its length, or a line fails the
// code check (ValidateTokenizedCode): such a method never runs.
std::optional<StoredMethod> DecodeMethodCode(ByteSpan resource, ByteOrder order,
                                             const FieldArray* localFields = nullptr);
Bytes EncodeMethodCode(const StoredMethod& method, ByteOrder order);

}  // namespace zq

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/memory/bytes.h"

// A second reader of the packed form of records, apart from the engine's, to tell what a record
// holds whatever converted it.

namespace zq::test {

// Every value of a record as it reads in the byte order given, in the order of the format: each
// number as a number, every other value as its bytes. Two records hold the same when these are
// equal, and so are their bytes that no number takes.
struct PackedValues {
  std::vector<std::string> values;
  std::vector<bool> ordered;  // the bytes that the order of numbers concerns

  // The values, and the bytes that no number takes, of the data that were read: equal for the
  // same record in either byte order.
  std::string Form(ByteSpan data) const;
};

// Nothing when a part does not fit in the data.
std::optional<PackedValues> ReadPackedValues(ByteSpan data, ByteOrder order);

}  // namespace zq::test

#pragma once

#include "platform/memory/bytes.h"
#include "platform/resources/resource_id.h"

namespace zq {

// A line of saved criteria: the field and the table as 16-bit numbers at 0 and 2, the field's type
// at 6 and the value at 8. Stored lines are big-endian with an extended real; in memory, a double.
inline constexpr size_t kFieldValueEntrySize = 96;

// Converts the whole lines in place. A line's value is left as it is when the open structure has no
// such table or field. Table 0 stands for `defaultTable`.
void SwapFieldValueEntries(MutableByteSpan entries, int defaultTable, FlipDirection direction);

}  // namespace zq

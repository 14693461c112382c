#pragma once

#include <optional>

#include "platform/system/error.h"
#include "selection/index/index_walk.h"

// Questions about a table's selection that an index answers without loading records. A field
// without a usable index gives kErrBadParameter; other failures have been reported.

namespace zq {

// Puts the selection in key order. A record comes once, and not at all if the index lacks it. A
// stop or a failure empties the selection.
Error SortSelectionByIndex(int table, int field, WalkDirection direction);

// Selects the records with the first `count` keys in that direction, in ascending record order.
Error SelectRecordsByIndexWalk(int table, int field, int32_t count, WalkDirection direction);

enum class Aggregate : uint8_t { kSum = 1, kAverage = 2, kMaximum = 3, kMinimum = 4 };

// A record that is being changed, whose value counts in place of its key.
struct UnsavedValue {
  int32_t record;
  double value;
};

// Over the keys that the selected records have in the current index. 0 when there are none.
Result<double> ComputeAggregateByIndex(Aggregate operation, int table,
                                       std::optional<UnsavedValue> unsaved = {});

// The language's look-up of an index value, which finds nothing.
inline int16_t IndexStub() { return 0; }

}  // namespace zq

#pragma once

#include <functional>

#include "selection/index/index.h"

// Walks over the running process's current index, as that process sees it: with the keys that its
// open transaction has added, and without those that it has removed.

namespace zq {

enum class WalkDirection : uint8_t { kAscending, kDescending };

// False ends the walk.
using IndexVisitor = std::function<bool(const IndexEntry&)>;

// Visits every entry within the bounds, in order. It yields, and a failure has been reported.
Error WalkIndexRange(const IndexRangeBounds& bounds, WalkDirection direction,
                     const IndexVisitor& visit);
Error WalkIndexRange(const HeldIndex& index, const IndexRangeBounds& bounds,
                     WalkDirection direction, const IndexVisitor& visit);

// An ascending walk that shows a thermometer once it has taken two seconds. kErrUserCancelled when
// the user stops it.
Error WalkIndexRangeWithProgress(const IndexRangeBounds& bounds, int table,
                                 const IndexVisitor& visit);

}  // namespace zq

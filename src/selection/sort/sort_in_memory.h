#pragma once

#include <span>

#include "selection/sort/sort.h"

namespace zq {

// Reads the keys of the selected records once and orders the selection by them; equal records go by
// descending number. After a stop, or a failure that has been reported, the order is as it was.
Error SortInMemory(int table, std::span<const SortCriterion> criteria);

}  // namespace zq

#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zq {

class ProgressMeter;

// Packed, because there are two of these for each record of a table that is sorted.
struct [[gnu::packed]] SortItem {
  // Left unset, so that making room for millions does not touch all that memory in one go.
  SortItem() {}
  SortItem(uint64_t key, uint32_t row) : key(key), row(row) {}

  uint64_t key;
  uint32_t row;
};

// Puts the items in ascending order of their keys, in linear time; equal ones in any order.
// `scratch` grows as needed. False when the meter, if there is one, says stop.
bool RadixSort(std::span<SortItem> items, std::vector<SortItem>& scratch, ProgressMeter* meter);

}  // namespace zq

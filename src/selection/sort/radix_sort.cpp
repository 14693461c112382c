#include "selection/sort/radix_sort.h"

#include <algorithm>
#include <array>
#include <bit>

#include "selection/progress_meter.h"

namespace zq {
namespace {

constexpr size_t kFewItems = 64;
constexpr int kDigitBits = 8;
constexpr size_t kDigitCount = 1 << kDigitBits;

bool KeyIsLess(const SortItem& a, const SortItem& b) { return a.key < b.key; }

// Deals the items out by the highest eight bits in which they differ, then sorts each pile.
bool SortPile(std::span<SortItem> items, SortItem* scratch, ProgressMeter* meter) {
  if (items.size() <= kFewItems) {
    std::sort(items.begin(), items.end(), KeyIsLess);
    return true;
  }
  uint64_t differing = 0;
  for (const SortItem& item : items) differing |= item.key ^ items[0].key;
  if (differing == 0) return true;
  const int shift = std::max<int>(std::bit_width(differing), kDigitBits) - kDigitBits;
  const auto digitOf = [shift](const SortItem& item) { return (item.key >> shift) % kDigitCount; };

  std::array<uint32_t, kDigitCount> ends = {};
  for (const SortItem& item : items) ++ends[digitOf(item)];
  for (uint32_t start = 0; uint32_t & end : ends) start += std::exchange(end, start);
  for (const SortItem& item : items) {
    scratch[ends[digitOf(item)]++] = item;
    if (meter && !meter->Step()) return false;
  }
  std::copy_n(scratch, items.size(), items.begin());

  for (uint32_t start = 0; const uint32_t end : ends) {
    if (end - start > 1 && !SortPile(items.subspan(start, end - start), scratch, meter))
      return false;
    start = end;
  }
  return true;
}

}  // namespace

bool RadixSort(std::span<SortItem> items, std::vector<SortItem>& scratch, ProgressMeter* meter) {
  if (std::is_sorted(items.begin(), items.end(), KeyIsLess)) return true;
  if (scratch.size() < items.size()) scratch.resize(items.size());
  return SortPile(items, scratch.data(), meter);
}

}  // namespace zq

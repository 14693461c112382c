#include "selection/sort/radix_sort.h"

#include <algorithm>
#include <array>
#include <bit>

#include "selection/progress_meter.h"

namespace zq {
namespace {

constexpr size_t kFewItems = 64;  // and so within the places that a byte gives
constexpr int kDigitBits = 8;
constexpr size_t kDigitCount = 1 << kDigitBits;

bool KeyIsLess(const SortItem& a, const SortItem& b) { return a.key < b.key; }

// Puts a few items in order in one pass where their keys differ within eight bits and no two are
// equal, as the dense numbers of a large table do once dealt out down to their last bits. The
// order of distinct keys is the one that any sort gives; otherwise nothing has moved, and the
// false answer leaves the items to the comparison sort, which also puts equal keys in the order
// that they have always had.
bool PlaceDistinctKeys(std::span<SortItem> items, SortItem* scratch) {
  uint64_t differing = 0;
  for (const SortItem& item : items) differing |= item.key ^ items[0].key;
  if (differing == 0) return false;
  const int shift = std::countr_zero(differing);
  const int width = std::bit_width(differing) - shift;
  if (width > kDigitBits) return false;
  const size_t digits = size_t{1} << width;
  const auto digitOf = [shift, digits](const SortItem& item) {
    return (item.key >> shift) & (digits - 1);
  };

  static_assert(kFewItems <= UINT8_MAX);
  std::array<uint8_t, kDigitCount> places;  // at first, whether a key has the digit
  std::fill_n(places.begin(), digits, 0);
  for (const SortItem& item : items) {
    if (std::exchange(places[digitOf(item)], 1)) return false;
  }
  for (uint8_t place = 0; uint8_t & digit : std::span(places).first(digits)) {
    place += std::exchange(digit, place);
  }
  for (const SortItem& item : items) scratch[places[digitOf(item)]] = item;
  std::copy_n(scratch, items.size(), items.begin());
  return true;
}

// Deals the items out by the highest eight bits in which they differ, then sorts each pile.
bool SortPile(std::span<SortItem> items, SortItem* scratch, ProgressMeter* meter) {
  if (items.size() <= kFewItems) {
    if (!PlaceDistinctKeys(items, scratch)) std::sort(items.begin(), items.end(), KeyIsLess);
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

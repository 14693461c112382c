#include "selection/sort/radix_sort.h"

#include <algorithm>
#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace zq {
namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

// The items come out in the order of their keys, each once. Keys of a few items that differ only in
// their last bits are placed without comparing them, unless two are equal; so are those of the
// dense numbers of a larger table, whose piles end up as such.
TEST(RadixSort, PutsEveryItemInTheOrderOfItsKey) {
  std::mt19937_64 random(3);
  const auto dense = [](size_t count, uint64_t high, uint64_t step) {
    std::vector<uint64_t> keys(count);
    for (size_t i = 0; i < count; ++i) keys[i] = high | i * step;
    return keys;
  };
  const auto withCopies = [](std::vector<uint64_t> keys, size_t copies) {
    for (size_t i = 0; i < copies; ++i) keys[keys.size() - 1 - i] = keys[i];
    return keys;
  };
  const struct {
    const char* name;
    std::vector<uint64_t> keys;
  } cases[] = {
      {"numbers above a sign bit", dense(60, kSignBit, 1)},
      {"eight bits, spaced out", dense(64, kSignBit | 0xff00, uint64_t{1} << 40)},
      {"nine bits", dense(64, 0, 5)},
      {"one pair of copies", withCopies(dense(50, kSignBit, 1), 1)},
      {"all the same", std::vector<uint64_t>(40, kSignBit | 7)},
      {"a large table's numbers", dense(300'000, kSignBit, 1)},
      {"with copies", withCopies(dense(300'000, kSignBit, 1), 5000)},
      {"random",
       [&] {
         std::vector<uint64_t> keys(100'000);
         for (uint64_t& key : keys) key = random();
         return keys;
       }()},
  };
  for (const auto& [name, keys] : cases) {
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::shuffle(order, random);
    std::vector<SortItem> items;
    for (const uint32_t row : order) items.emplace_back(keys[row], row);
    std::vector<SortItem> scratch;
    ASSERT_TRUE(RadixSort(items, scratch, nullptr)) << name;

    ASSERT_TRUE(std::ranges::is_sorted(items, {}, [](const SortItem& item) { return item.key; }))
        << name;
    std::vector<bool> seen(keys.size());
    for (const SortItem& item : items) {
      ASSERT_LT(item.row, keys.size()) << name;
      ASSERT_FALSE(seen[item.row]) << name;
      seen[item.row] = true;
      ASSERT_EQ(item.key, keys[item.row]) << name;
    }
  }
}

// Equal keys dealt into a pile of their own come out in the order that the comparison sort of
// that pile has always given them, so that a sort's records with equal keys keep their places.
TEST(RadixSort, EqualKeysOfAFewItemsComeOutAsTheyAlwaysHave) {
  constexpr uint64_t kLow = 5, kHigh = 1000;
  constexpr size_t kEach = 40;
  std::vector<SortItem> items;
  for (uint32_t row = 0; row < 2 * kEach; ++row) items.emplace_back(row % 2 ? kLow : kHigh, row);
  std::vector<SortItem> expected;
  for (const uint64_t key : {kLow, kHigh}) {
    std::vector<SortItem> pile;
    std::ranges::copy_if(items, std::back_inserter(pile),
                         [key](const SortItem& item) { return item.key == key; });
    std::sort(pile.begin(), pile.end(),
              [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    expected.insert(expected.end(), pile.begin(), pile.end());
  }
  std::vector<SortItem> scratch;
  ASSERT_TRUE(RadixSort(items, scratch, nullptr));
  std::vector<uint32_t> rows, expectedRows;
  for (const SortItem& item : items) rows.push_back(item.row);
  for (const SortItem& item : expected) expectedRows.push_back(item.row);
  EXPECT_EQ(rows, expectedRows);
}

}  // namespace
}  // namespace zq

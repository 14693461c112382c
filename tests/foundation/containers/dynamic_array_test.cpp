/*
 * Checks sorted insertion, index limits and byte edits of the dynamic arrays, and that a long-pair
 * map keeps the value a key got first. The calls in a test build on each other, so moving one
 * changes the results expected after it.
 */
#include "foundation/containers/dynamic_array.h"

#include <gmock/gmock.h>

#include "foundation/containers/long_pair_map.h"
#include "support/hex.h"

namespace zq {
namespace {

using testing::ElementsAre;

TEST(DynamicArray, ASortedOneAddsInOrder) {
  DynamicArray<int32_t> array(Sorted::kYes);
  for (const int value : {30, -10, 20}) array.Add(value);
  EXPECT_EQ(array.Add(25), 2);
  // An equal value goes in front of the one already there, so the second 20 gets index 1, not 2.
  EXPECT_EQ(array.Add(20), 1);
  EXPECT_THAT(array.Elements(), ElementsAre(-10, 20, 20, 25, 30));
  EXPECT_EQ(array.IndexOf(30), 4);
  EXPECT_EQ(array.IndexOf(31), array.kAbsent);

  array.Sort(false);
  EXPECT_THAT(array.Elements(), ElementsAre(30, 25, 20, 20, -10));
  EXPECT_EQ(array.IndexOf(30), 0);
}

TEST(DynamicArray, NoIndexReachesOutside) {
  DynamicArray<int16_t> array;
  array.RemoveLast();
  array.DynamicArraySetHandle(OwnedHandle(TbxNewHandleFrom(test::Hex("0100 0200 0300 0400 ff"))));
  array.InsertAt(0, -3);
  array.InsertAt(5, 99);
  array.RemoveAt(-1);
  array.RemoveAt(6);
  array.RemoveRange(1, -1);
  // 3 + INT_MAX does not fit an int, yet the removal ends at the last element and leaves 0, 1 and
  // 2.
  array.RemoveRange(3, INT_MAX);
  EXPECT_FALSE(array.GetAt(3) || array.GetAt(-1));
  EXPECT_THAT(array.DynamicArrayTakeHandle().Span(), ElementsAre(0, 0, 1, 0, 2, 0));
  EXPECT_EQ(array.GetCount(), 0);

  ByteArray bytes;
  bytes.AppendBytes(AsBytes("adef"));
  bytes.InsertBytes(AsBytes("bc"), 1);
  // Only two bytes remain from index 4 of "abcdef", so deleting three changes nothing; the next
  // two calls leave "bcde".
  bytes.DeleteBytes(4, 3);
  bytes.DeleteBytes(0, 1);
  bytes.Shrink(1);
  Bytes read(3);
  EXPECT_FALSE(bytes.ReadBytes(read, 2) || bytes.ReadBytes(read, -1));
  EXPECT_TRUE(bytes.ReadBytes(read, 1));
  EXPECT_EQ(AsText(read), "cde");
  bytes.Shrink(99);
  EXPECT_EQ(bytes.GetCount(), 0);
}

TEST(LongPairMap, TheFirstValueOfAKeyStays) {
  LongPairMap map;
  map.Put(7, 1);
  map.Put(7, 2);
  EXPECT_EQ(map.Get(7), 1);
  EXPECT_EQ(map.Get(8), 0);
}

}  // namespace
}  // namespace zq

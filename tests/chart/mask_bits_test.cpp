/*
 * Checks that bits 0 and 31 of a word work and that indexes outside it are ignored.
 */
#include <gtest/gtest.h>

#include "chart/editor/mask_bits.h"

namespace zq {
namespace {

TEST(MaskBits, BitsOutsideTheWordNameNothing) {
  uint32_t mask = 0;
  SetWordBit(mask, 0);
  SetWordBit(mask, 31);
  EXPECT_EQ(mask, 0x80000001u);
  // Where shifts wrap at 32, an unchecked 40 would reach bit 8.
  for (const int outside : {-1, 32, 40}) {
    SetWordBit(mask, outside);
    ClearWordBit(mask, outside);
    EXPECT_FALSE(TestWordBit(0xFFFFFFFFu, outside)) << outside;
  }
  EXPECT_EQ(mask, 0x80000001u);
  ClearWordBit(mask, 31);
  EXPECT_TRUE(TestWordBit(mask, 0));
  EXPECT_FALSE(TestWordBit(mask, 31));
}

}  // namespace
}  // namespace zq

#include "foundation/memory/bit_array.h"

#include <gtest/gtest.h>

#include "foundation/memory/byte_blocks.h"
#include "foundation/numbers/extended_real.h"
#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;

TEST(BitArrays, TheTwoConventionsStoreDifferentBytes) {
  Bytes array(3), set(3);
  PutBitRange(array, 6, 11, true);
  BitSetSetRange(set, -5, 9);
  BitSetSet(set, 24);
  EXPECT_EQ(array, Hex("c0 ff 01"));
  EXPECT_EQ(set, Hex("00 03 ff"));
  EXPECT_FALSE(BitSetTest(set, 24));
}

TEST(BitArrays, SearchesCrossWordBoundaries) {
  Bytes bits(21);
  const std::vector<int32_t> places = {37, 63, 64, 167};
  for (const int32_t place : places) SetBit(bits, place);
  EXPECT_EQ(ListSetBits(bits, 1000), places);
  EXPECT_EQ(CountSetBits(bits, 64), 2u);
  EXPECT_EQ(FindNthSetBit(bits, 3), 167u);
  EXPECT_EQ(FindNthSetBit(bits, 4), std::nullopt);
  EXPECT_EQ(FindClearBit(bits, 63), 65u);
  EXPECT_EQ(FindClearBit(bits, 167), 168u);
  EXPECT_EQ(LargestZeroRun(bits), 102u);
}

TEST(ByteBlocks, TheChecksumCoversOnlyTheLow16BitsOfTheLength) {
  EXPECT_EQ(XorFoldChecksum(Hex("01 10 02 20 04 40 08 80 00 01 ff")), 0xF10F);
  Bytes record(70'000);
  record[4463] = 0x12;
  record[4464] = 0x34;
  EXPECT_EQ(XorFoldChecksum(record), 0x1200);
  // It is the exclusive or of the little-endian 16-bit words, whatever the length.
  for (size_t length = 0; length < 200; ++length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + length);
    uint16_t words = 0;
    for (size_t i = 0; i + 1 < length; i += 2) words ^= bytes[i] | bytes[i + 1] << 8;
    EXPECT_EQ(XorFoldChecksum(bytes), words) << length;
  }
  EXPECT_EQ(EncodeNibbles(Hex("3f")), "CO");
  EXPECT_EQ(DecodeNibbles("COOO"), Hex("3f ff"));
}

TEST(ExtendedReals, AreStoredMostSignificantByteFirst) {
  const std::pair<double, const char*> cases[] = {
      {1.0, "3fff 8000000000000000"},      {-2.5, "c000 a000000000000000"},
      {0.0, "0000 0000000000000000"},      {0.1, "3ffb ccccccccccccd000"},
      {INFINITY, "7fff 8000000000000000"}, {0x1p-1074, "3bcd 8000000000000000"}};
  for (const auto& [value, stored] : cases) {
    EXPECT_EQ(DoubleArrayToExtended({&value, 1}), Hex(stored)) << value;
    EXPECT_EQ(Extended80ToDouble(Hex(stored)), value);
  }
  EXPECT_EQ(Extended80ToDouble(Hex("3ffb cccccccccccccccd")), 0.1);
  EXPECT_TRUE(std::isnan(Extended80ToDouble(DoubleToExtended80(NAN))));
}

}  // namespace
}  // namespace zq

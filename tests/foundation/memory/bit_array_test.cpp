/*
 * Checks bit ranges and searches, checksums, nibbles and Adler sums, and the conversion between
 * doubles and ten-byte extended reals. Results are compared with bytes written out in hex or with
 * values worked out a second way. The tests share no state, and many expected values pin down a
 * bit or byte order.
 */
#include "foundation/memory/bit_array.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>

#include "foundation/memory/byte_blocks.h"
#include "foundation/numbers/extended_real.h"
#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;

TEST(BitArrays, TheTwoConventionsStoreDifferentBytes) {
  Bytes array(3), set(3);
  // Here 11 is a count: bits 6 to 16, bit 0 being the lowest bit of the first byte.
  PutBitRange(array, 6, 11, true);
  // Here 9 is the last bit: -5 is cut to 0, and bits 0 to 9 are stored from the last byte
  // backwards.
  BitSetSetRange(set, -5, 9);
  BitSetSet(set, 24);
  EXPECT_EQ(array, Hex("c0 ff 01"));
  EXPECT_EQ(set, Hex("00 03 ff"));
  EXPECT_FALSE(BitSetTest(set, 24));

  // A range that runs past the last byte stops there; one that starts past it changes nothing.
  Bytes tail(3);
  PutBitRange(tail, 22, 5, true);
  PutBitRange(tail, 24, 1, true);
  EXPECT_EQ(tail, Hex("00 00 c0"));
}

TEST(BitArrays, SearchesCrossWordBoundaries) {
  Bytes bits(21);
  const std::vector<int32_t> places = {37, 63, 64, 167};
  for (const int32_t place : places) SetBit(bits, place);
  EXPECT_EQ(ListSetBits(bits, 1000), places);
  // The limit is exclusive: 37 and 63 count, 64 does not.
  EXPECT_EQ(CountSetBits(bits, 64), 2u);
  // Set bits are numbered from 0, so number 3 is the fourth.
  EXPECT_EQ(FindNthSetBit(bits, 3), 167u);
  EXPECT_EQ(FindNthSetBit(bits, 4), std::nullopt);
  EXPECT_EQ(FindClearBit(bits, 63), 65u);
  // No clear bit follows 167, the last of 168, so the result is one past the end.
  EXPECT_EQ(FindClearBit(bits, 167), 168u);
  // The longest run is bits 65 to 166: 166 - 65 + 1 = 102.
  EXPECT_EQ(LargestZeroRun(bits), 102u);
}

TEST(ByteBlocks, TheChecksumCoversOnlyTheLow16BitsOfTheLength) {
  // The words 1001, 2002, 4004, 8008 and 0100 fold to F10F; the odd byte ff is left out.
  EXPECT_EQ(XorFoldChecksum(Hex("01 10 02 20 04 40 08 80 00 01 ff")), 0xF10F);
  // 70000 - 65536 = 4464, so only bytes 0 to 4463 count; 4463 is the high byte of its word.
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
  // Both letters are 0x40 plus the nibble, high nibble first: 3 gives C and f gives O.
  EXPECT_EQ(EncodeNibbles(Hex("3f")), "CO");
  EXPECT_EQ(DecodeNibbles("COOO"), Hex("3f ff"));
}

TEST(ByteBlocks, ZeroTestsValueClearingAndWordXor) {
  for (const auto& [bytes, zero] : {std::pair{"", true}, {"00 00 00", true}, {"00 00 01", false}}) {
    EXPECT_EQ(AreBytesZero(Hex(bytes)), zero) << bytes;
  }
  Bytes block = Hex("05 01 05 ff 05");
  ZeroByteValues(block, 5);
  EXPECT_EQ(block, Hex("00 01 00 ff 00"));

  // The words are little-endian, as the checksum's; an odd length takes the low byte of the last.
  block = Hex("00 00 11 ff 0f");
  XorBlockWithWord(block, 0x1234);
  EXPECT_EQ(block, Hex("34 12 25 ed 3b"));
  XorBlockWithWord(block, 0x1234);
  EXPECT_EQ(block, Hex("00 00 11 ff 0f"));
}

TEST(ByteBlocks, NibblesKeepTheirNeighbours) {
  Bytes array = Hex("21 43");
  // Nibble 0 is the low half of byte 0 and nibble 1 its high half.
  for (size_t n = 0; n < 4; ++n) EXPECT_EQ(GetNibble(array, n), n + 1) << n;
  // Only the low four bits of 0x1F are stored.
  SetNibble(array, 1, 0x1F);
  SetNibble(array, 2, 0xA);
  EXPECT_EQ(array, Hex("f1 4a"));
}

TEST(ByteBlocks, AdlerSumsStayBelowTheModulus) {
  struct Case {
    AdlerSums before;
    AdlerSums after;
  };
  // Each sum loses 65521 only when it goes past it.
  const Case cases[] = {
      {{1, 2}, {3, 5}}, {{65000, 1000}, {479, 1479}}, {{65520, 1}, {65521, 1}}, {{0, 0}, {0, 0}}};
  for (const auto& [before, after] : cases) {
    AdlerSums sums = before;
    // a becomes a + b, then b adds the new a: 65000 + 1000 - 65521 = 479, and 1000 + 479 = 1479. A
    // sum of exactly 65521 stays.
    EXPECT_EQ(AdvanceAdlerSums(sums), after.a << 16 | after.b) << before.a << " " << before.b;
    EXPECT_EQ(sums.a, after.a);
    EXPECT_EQ(sums.b, after.b);
  }
}

TEST(ExtendedReals, AreStoredMostSignificantByteFirst) {
  // The exponent is biased by 16383 and the leading 1 is stored: 2.5 is 1.25 times 2, so 4000 with
  // the sign bit gives c000. The least double has 16383 - 1074 = 0x3bcd.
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

  // Every exponent, with significands that round up, down and to even, reads as the exact value
  // rounded once: near the least and greatest doubles too, where the results are subnormal or
  // infinite.
  const uint64_t significands[] = {0x8000000000000000,
                                   0x8000000000000400,
                                   0x8000000000000401,
                                   0x8000000000000C00,
                                   0xFFFFFFFFFFFFFFFF,
                                   1,
                                   0};
  // Exponent 7fff is left out because it marks infinities and NaNs.
  for (int exponent = 0; exponent < 0x7FFF; ++exponent) {
    for (const uint64_t significand : significands) {
      std::array<uint8_t, 10> stored;
      StoreInteger<uint16_t>(&stored[0], uint16_t(exponent | 0x8000), ByteOrder::kBig);
      StoreInteger<uint64_t>(&stored[2], significand, ByteOrder::kBig);
      const double exact = -std::ldexp(double(significand), exponent - 16383 - 63);
      // Bits are compared because == takes 0 and -0 as equal.
      ASSERT_EQ(std::bit_cast<uint64_t>(Extended80ToDouble(stored)), std::bit_cast<uint64_t>(exact))
          << exponent << " " << significand;
    }
  }
}

}  // namespace
}  // namespace zq

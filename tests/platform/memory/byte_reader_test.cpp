/*
 * Writes one set of values in both byte orders and reads them back, then checks how a reader
 * behaves once its bytes run out.
 */
#include "platform/memory/byte_reader.h"

#include <gtest/gtest.h>

#include "platform/graphics/geometry_codec.h"
#include "platform/text/pstring.h"
#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;

TEST(ByteCodec, WritesAndReadsBothOrders) {
  const std::pair<ByteOrder, Bytes> cases[] = {
      {ByteOrder::kBig, Hex("ff fe 01 02 03 04 03 'abc' 00 06 00 05")},
      {ByteOrder::kLittle, Hex("fe ff 04 03 02 01 03 'abc' 06 00 05 00")}};
  for (const auto& [order, stored] : cases) {
    ByteWriter writer(order);
    writer.I16(-2);
    writer.U32(0x01020304);
    // The field is 4 bytes with its length included, so "abcdef" is cut to a count of 3 and "abc".
    // Text is stored alike in both orders.
    writer.PTextField("abcdef", 4);
    // v goes out before h, so this gives 6 and then 5.
    WritePoint(writer, {.h = 5, .v = 6});
    EXPECT_EQ(writer.Finish(), stored);

    ByteReader reader(stored, order);
    EXPECT_EQ(reader.I16(), -2);
    EXPECT_EQ(reader.U32(), 0x01020304u);
    EXPECT_EQ(Str31(reader.PTextField(4)), "abc");
    EXPECT_EQ(ReadPoint(reader), (Point{5, 6}));
    EXPECT_TRUE(reader.Ok() && reader.AtEnd());
  }
}

TEST(ByteCodec, AReadPastTheEndFailsForGood) {
  const Bytes stored = Hex("05 'ab'");
  ByteReader reader(stored, ByteOrder::kBig);
  // The count promises five bytes and two follow, so the result is empty.
  EXPECT_EQ(reader.PText(), "");
  // The failure sticks: the byte read is 0 and not the 'a' that is still there.
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.Ok());
  EXPECT_FALSE(ByteReader(stored, ByteOrder::kBig).Holds(-1, 1));
  // Two items of two bytes need 4, one more than is stored; a negative count is refused too. New
  // readers are used because the first has already failed.
  EXPECT_FALSE(ByteReader(stored, ByteOrder::kBig).Holds(2, 2));
}

}  // namespace
}  // namespace zq

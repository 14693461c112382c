/*
 * Checks the stored form of typed values, byte for byte, and the reading of text lines from a
 * stream. A value is a kind byte followed by its data, big-endian here; an array adds its count,
 * its current element, a width for strings, and then its elements from 0 on. The same table drives
 * writing, reading back and reading cut streams.
 */
#include "language/values/value_stream.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace zq {
namespace {

using enum ValueKind;
using test::Hex;
using V = TypedValue;

V ArrayOf(ValueKind kind, std::vector<V> elements, int width = 0) {
  ValueArray array(kind, 0, width);
  for (const V& element : elements) array.Append(element);
  // The current element is stored as well; -1 makes it stand out as ffffffff.
  array.current = -1;
  return V(array);
}

TEST(ValueStream, StoresEachKindExactlyAndRefusesEveryShorterStream) {
  // Booleans are packed with the lowest bit first: element 0 is false and 1 to 9 are true, which
  // gives fe for elements 0 to 7 and 03 for 8 and 9.
  const std::pair<V, const char*> cases[] = {
      {V::Real(1), "01 3fff8000000000000000"},
      {V::Text(""), "02 0000"},
      {V::Date({2, 3, 2000}), "04 0002 0003 07d0"},
      {V::Boolean(true), "06 01"},
      {V::Longint(1), "09 00000001"},
      {V::Picture({7, 8}), "0a 00000002 0708"},
      // A picture's size word and frame are native in memory and in the stream's order stored;
      // the opcodes after them, and a BLOB's bytes, stay as they are.
      {V::Picture(Hex("0201 0300 0400 0500 0600 0011")),
       "0a 0000000c 0102 0003 0004 0005 0006 0011"},
      {V::Blob(Hex("0201 0300 0400 0500 0600")), "1e 0000000a 0201 0300 0400 0500 0600"},
      {V::Time(0x01020304), "0b 01020304"},
      {V::String("ab", 20), "18 0014 02 6162"},
      {V(), "05"},
      {V::Empty(kPointerArray), "14"},
      {ArrayOf(kIntegerArray, {V::Real(-2)}), "0f 00000001 ffffffff 0000 fffe"},
      {ArrayOf(kTextArray, {V::Text("a")}), "12 00000001 ffffffff 0000 0001 61"},
      {ArrayOf(kPictureArray, {V::Picture(Hex("0201 0300 0400 0500 0600"))}),
       "13 00000001 ffffffff 00000000 0000000a 0102 0003 0004 0005 0006"},
      {ArrayOf(kStringArray, {V::Text("a")}, 3), "15 00000001 ffffffff 0003 000000 016100"},
      {ArrayOf(kBooleanArray, std::vector(9, V::Boolean(true))), "16 00000009 ffffffff fe03"},
  };
  for (const auto& [value, hex] : cases) {
    SCOPED_TRACE(hex);
    const Bytes stored = Hex(hex);
    ByteWriter writer(ByteOrder::kBig);
    ASSERT_EQ(WriteTypedValue(writer, value), kNoErr);
    EXPECT_EQ(writer.Finish(), stored);
    // Starts at 0, so that an empty stream is refused too.
    for (size_t size = 0; size <= stored.size(); ++size) {
      ByteReader reader(ByteSpan(stored).first(size), ByteOrder::kBig);
      const Result<V> read = ReadTypedValue(reader);
      EXPECT_TRUE(size < stored.size() ? !read : read && *read == value) << size;
    }
  }
}

TEST(ValueStream, SizesAreCheckedBeforeAnythingIsMade) {
  // These counts and lengths promise far more than the bytes that follow, or are negative when
  // signed: fffffffe is -2. Adding element 0 to a count of 7fffffff would overflow 32 signed bits.
  for (const char* hex : {"0e 7ffffffe 00000000", "16 7fffffff 00000000", "10 fffffffe 00000000",
                          "15 7ffffffe 00000000 0000", "1e ffffffff", "16 fffffffe 00000000",
                          "0f fffffffe 00000000", "12 fffffffe 00000000"}) {
    const Bytes stored = Hex(hex);
    ByteReader reader(stored, ByteOrder::kBig);
    EXPECT_EQ(ReadTypedValue(reader).GetError(), kErrBadValueStream) << hex;
  }
  ByteWriter writer(kNativeOrder);
  // A text's length has 16 bits, in which 65536 would become 0. The refusal comes before the kind
  // byte is written, so the stream stays empty.
  EXPECT_EQ(WriteTypedValue(writer, V::Text(std::string(65536, 'x'))), kErrBadParameter);
  EXPECT_EQ(writer.Position(), 0u);
}

TEST(ValueStream, LinesEndWithEitherCharacterOrAPair) {
  // Two different end characters in a row are one line end, in either order; two equal ones are
  // two, hence the empty line after e. The last line needs no end.
  ByteReader reader(AsBytes("ab\r\ncd\n\re\r\rf"), kNativeOrder);
  std::string lines;
  while (const Result<Str255> line = ReadStreamLine(reader)) lines += line->ToString() + "|";
  EXPECT_EQ(lines, "ab|cd|e||f|");
}

}  // namespace
}  // namespace zq

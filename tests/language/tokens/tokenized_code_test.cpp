/*
 * Checks how tokens are laid out as bytes in a line, how they are read back, and that the decoded
 * form of a line agrees with its bytes. Tokens are appended to one buffer and read with an offset
 * that moves on at each read. Damaged bytes end the line instead of giving a token.
 */
#include "language/tokens/tokenized_code.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace zq {
namespace {

using enum TokenKind;
using test::Hex;

TEST(TokenizedCode, StoresEachShapeOfToken) {
  // Numbers stand low byte first, so 258 (0x0102) is 02 01. A text has a length byte and is padded
  // to an even size: "ab" takes 02 61 62 00, while "i" needs no padding. A field token stores the
  // field, the table, the count of subfields and then the subfields. The length byte of an encoded
  // reference covers one byte and its words: 1 + 4 = 5 for two numbers, 7 for three.
  const std::pair<Token, const char*> cases[] = {
      {{.kind = kOperator, .number = 24}, "0000 1800"},
      {{.kind = kCommand, .number = 258}, "0100 0201"},
      {{.kind = kLiteral, .literal = TypedValue::Alpha("ab")}, "0200 0000 02616200"},
      {{.kind = kLiteral, .literal = TypedValue::Real(1)}, "0200 0100 3fff8000000000000000"},
      {{.kind = kLiteral, .literal = TypedValue::Date({2, 3, 4})}, "0200 0400 0200 0300 0400"},
      {{.kind = kField, .field = {2, 5, {6, 7}}}, "0300 0500 0200 0200 0600 0700"},
      {{.kind = kEndCase}, "1500"},
      {{.kind = kLocalVariable, .text = "i"}, "1a00 0169"},
      {{.kind = kComment, .text = "x"}, "1700 0000 0178"},
      {{.kind = kConstant, .encoded = {{1, 2}}}, "2400 0502 0100 0200"},
      {{.kind = kExternalRoutine, .encoded = {{1, 2, 3}}}, "1600 0702 0100 0200 0300"},
  };
  TokenizedCode line;
  Bytes expected;
  for (const auto& [token, hex] : cases) {
    ASSERT_EQ(AppendTokenToCode(line, token), kNoErr);
    for (const uint8_t byte : Hex(hex)) expected.push_back(byte);
    ASSERT_EQ(line.tokens, expected) << hex;
  }

  // The block is a 16-byte header, the tokens and 4 more bytes. Cut to 20 bytes it has room for
  // only 4 of the 82 token bytes, so loading gives no line.
  const Bytes block = line.ToBlock();
  EXPECT_EQ(block.size(), 16 + expected.size() + 4);
  const TokenizedCode loaded = TokenizedCode::FromBlock(block).value();
  size_t offset = 0;
  for (const auto& [token, hex] : cases) EXPECT_TRUE(ReadToken(loaded, offset) == token) << hex;
  EXPECT_EQ(ReadToken(loaded, offset).kind, kEndOfLine);
  EXPECT_EQ(offset, expected.size());
  EXPECT_FALSE(TokenizedCode::FromBlock(ByteSpan(block).first(20)));
}

TEST(TokenizedCode, ADamagedTokenEndsTheLine) {
  // The second number is where the offset stops. An unknown kind (0x25) stops it right after the
  // kind, at 2. A name claiming 127 characters with one left, a bad literal type and a subfield
  // count of 0xffff leave it at the end of the line.
  const std::pair<const char*, size_t> cases[] = {{"0a00 0400", 2},
                                                  {"2500 0400", 2},
                                                  {"0900 7f61", 4},
                                                  {"0200 6300 0400", 6},
                                                  {"0300 0100 0100 ffff", 8}};
  for (const auto& [hex, end] : cases) {
    TokenizedCode line;
    line.tokens = Hex(hex);
    size_t offset = 0;
    EXPECT_EQ(ReadToken(line, offset).kind, kEndOfLine) << hex;
    EXPECT_EQ(offset, end) << hex;
  }
}

// The decoded form reads as the bytes read, from the start and from an offset inside a token,
// and a line whose tokens change in place is decoded again.
TEST(TokenizedCode, ADecodedLineReadsAsItsBytes) {
  TokenizedCode line;
  for (const Token& token : {Token{.kind = kLocalVariable, .text = "i"},
                             Token{.kind = kOperator, .number = 3},
                             Token{.kind = kLiteral, .literal = TypedValue::Real(2)}}) {
    ASSERT_EQ(AppendTokenToCode(line, token), kNoErr);
  }
  line.tokens.insert(line.tokens.end(), {0x02, 0x00, 0x63, 0x00, 0x04, 0x00});  // damaged
  const auto readsAlike = [](const TokenizedCode& code, size_t from) {
    const std::shared_ptr<const DecodedLine> decoded = DecodedLineOf(code);
    size_t plain = from;
    size_t fast = from;
    // Six reads are more than the line holds, so reads at its end are compared as well.
    for (int i = 0; i < 6; ++i) {
      const Token expected = ReadToken(code, plain);
      if (!(decoded->Read(fast) == expected) || fast != plain) return false;
    }
    return true;
  };
  // The tokens start at 0, 4 and 8 and the damaged bytes at 22, so 2, 6 and 9 fall inside tokens.
  for (const size_t from : {size_t{0}, size_t{2}, size_t{4}, size_t{6}, size_t{9}}) {
    EXPECT_TRUE(readsAlike(line, from)) << from;
  }

  size_t offset = 4;
  EXPECT_EQ(DecodedLineOf(line)->Read(offset).number, 3);
  // Byte 6 is the low byte of the operator's number, after its two-byte kind at 4. The line keeps
  // its address and length, so neither can tell that the decoded form is out of date.
  line.tokens[6] = 4;
  offset = 4;
  EXPECT_EQ(DecodedLineOf(line)->Read(offset).number, 4);
  EXPECT_TRUE(readsAlike(line, 0));
}

}  // namespace
}  // namespace zq

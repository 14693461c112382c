#include "language/tokens/tokenized_code.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace zq {
namespace {

using enum TokenKind;
using test::Hex;

TEST(TokenizedCode, StoresEachShapeOfToken) {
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

}  // namespace
}  // namespace zq

/*
 * Checks text searching, trimming and code conversion with one-byte and two-byte characters, and
 * then their limits and empty inputs.
 */
#include "foundation/text/character_codes.h"

#include <gmock/gmock.h>

#include "foundation/text/hex_text.h"
#include "foundation/text/string_operations.h"
#include "platform/text/text_services.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(CharacterCodes, TwoByteCharactersAreNeverTakenApart) {
  const std::string_view text = "a\x83^b^";
  EXPECT_EQ(TextToOSType(text, 1).code, 0x83u);
  EXPECT_EQ(FindText("^", text), 3);

  // From here 0x83 joins the byte after it into one character. The first lone caret therefore
  // moves from position 3 to 5, counted from 1 in bytes.
  const ScopedValue wide(gScriptSystemActive, true);
  EXPECT_EQ(TextToOSType(text, 1).size, 2u);
  EXPECT_EQ(OSTypeToText(TextToOSType(text, 1).code), "\x83^");
  // A lead byte at the end of the text has no partner and stands alone.
  EXPECT_EQ(TextToOSType(text.substr(0, 2), 1).code, 0x83u);
  EXPECT_EQ(FindText("^", text), 5);
  EXPECT_EQ(FindText("\x83^", text), 2);
  EXPECT_EQ(ReplaceCaretMarker(text, "xy"), "a\x83^bxy");
  EXPECT_EQ(TrimTextTrailingBlanks("\x83  "), "\x83 ");
}

TEST(CharacterCodes, ZerosEmptyTextsAndLimits) {
  EXPECT_EQ(OSTypeToText(0), std::string(1, '\0'));
  EXPECT_EQ(TextToOSType(OSTypeToText(0), 0).code, 1u);
  EXPECT_EQ(TextToOSType("a", 1).code, 0u);
  EXPECT_EQ(FindText("", "abc"), 0);
  EXPECT_EQ(ReplaceCaretMarker("none", "x"), "none");
  // The full result would be 257 characters; it is cut to 255.
  EXPECT_EQ(ReplaceCaretMarker("a^b", std::string(255, 'x')).size(), 255u);
  EXPECT_EQ(TrimTextTrailingBlanks("  a\tb\r "), "a_b\r");
  EXPECT_EQ(HexTextToNumber("1g2"), 0x12u);
  // Characters that are not hex digits are skipped, and of the digits 01DEADBEEF the low 32 bits
  // remain.
  EXPECT_EQ(HexTextToNumber("0x-1DeadBeef"), 0xDEADBEEFu);

  const test::ToolResources resources;
  const int symbol = FindCodeInTypeList('<');
  EXPECT_EQ(TextToOSTypeSimple(TbxGetIndString(104, symbol)), uint32_t{'<'});
  EXPECT_EQ(FindCodeInTypeList('q') + FindCodeInTypeList(0), 0);
}

}  // namespace
}  // namespace zq

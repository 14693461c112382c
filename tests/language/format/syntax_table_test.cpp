/*
 * Checks that argument patterns written as text compile into graphs of nodes, and that a table of
 * such graphs survives being stored. Compiled graphs are encoded, then decoded, flipped to native
 * order, cut short or damaged. The expected bytes and the damaged positions both follow the stored
 * layout, so they must change together.
 */
#include "language/format/syntax_table.h"

#include <gtest/gtest.h>

#include "foundation/byte_order/flip_resource.h"
#include "support/hex.h"

namespace zq {
namespace {

using enum ArgumentKind;
using test::Hex;

// Nodes count from 1: a is the node after a match, alternative the one to try otherwise.
SyntaxNode Node(ArgumentKind kind, int16_t a, int16_t alternative = kNoNode) {
  return {.kind = kind, .alternative = alternative, .nodeA = a};
}

TEST(SyntaxTable, CompilesArgumentLists) {
  // In "value, [value, boolean]" node 2 can be passed over to the end, node 4, but once it
  // matches, node 3 has no alternative and the boolean is required.
  const std::pair<const char*, RoutineSyntax> cases[] = {
      {"", {}},
      {"variable, number, [number]",
       {true, {Node(kVariable, 2), Node(kNumber, 3), Node(kNumber, 4, 4), Node(kEnd, kNoNode)}}},
      {"[table], string", {true, {Node(kTable, 2, 2), Node(kString, 3), Node(kEnd, kNoNode)}}},
      {"[star]", {false, {Node(kStar, 2, 2), Node(kEnd, kNoNode)}}},
      {"variable ...", {false, {Node(kVariable, 1, 2), Node(kEnd, kNoNode)}}},
      {"variable, variable|direction ...",
       {true, {Node(kVariable, 2), Node(kVariable, 2, 3), Node(kDirection, 2, 4), Node(kEnd, kNoNode)}}},
      {"value, [value, boolean]",
       {true, {Node(kValue, 2), Node(kValue, 3, 4), Node(kBoolean, 4), Node(kEnd, kNoNode)}}},
  };
  for (const auto& [text, syntax] : cases) {
    const SyntaxText compiled = CompileArgumentSyntax(text);
    ASSERT_TRUE(compiled.syntax) << text << ": " << compiled.error;
    EXPECT_EQ(*compiled.syntax, syntax) << text;
  }
  for (const char* wrong : {"number,", "[number", "numbers", "number | ", "number ]"}) {
    EXPECT_FALSE(CompileArgumentSyntax(wrong).syntax) << wrong;
  }
}

TEST(SyntaxTable, StoresTheFlagAndAPadAfterTheTwoWords) {
  SyntaxTable table;
  table.routines.resize(2);
  table.routines[1] = *CompileArgumentSyntax("[star]").syntax;
  const Bytes big = EncodeSyntaxTable(table, ByteOrder::kBig);
  // The count and two offsets take 4 + 2 * 4 = 12 bytes. The empty first routine still takes six,
  // so the second starts at 18, 0x12.
  EXPECT_EQ(big, Hex("00000002 0000000c 00000012"
                     "0000 0000 0000"
                     "0002 0000 0000"
                     "1200 0002 0000 0000 0002 ffff"
                     "0000 ffff 0000 0000 ffff ffff"));
  EXPECT_EQ(DecodeSyntaxTable(big, ByteOrder::kBig), table);
  EXPECT_EQ(DecodeSyntaxTable(EncodeSyntaxTable(table, kNativeOrder), kNativeOrder), table);

  // The resource manager's conversion walks the same layout.
  Bytes flipped = big;
  // The flag is global, so an earlier overrun would otherwise fail this check.
  gFlipOverrun = false;
  SwapResourceByType(FlipDirection::kToNative, "SYNT"_cc, flipped);
  EXPECT_FALSE(gFlipOverrun);
  EXPECT_EQ(flipped, EncodeSyntaxTable(table, kNativeOrder));
}

TEST(SyntaxTable, RefusesWhatPointsOutsideIt) {
  SyntaxTable table;
  table.routines.push_back(*CompileArgumentSyntax("variable, number").syntax);
  const Bytes stored = EncodeSyntaxTable(table, ByteOrder::kBig);
  for (size_t size = 0; size < stored.size(); ++size) {
    EXPECT_FALSE(DecodeSyntaxTable(ByteSpan(stored).first(size), ByteOrder::kBig)) << size;
  }
  // The only routine starts at byte 8 and its first node at 14. Byte 7 makes the offset 255, past
  // the 50 bytes stored; byte 16 turns the absent alternative ffff into 00ff, node 255 of 3.
  const std::pair<size_t, uint8_t> damage[] = {{0, 0x7f}, {7, 0xff}, {8, 0x7f}, {14, 30}, {16, 0x00}, {19, 0x07}};
  for (const auto& [at, value] : damage) {
    Bytes damaged = stored;
    damaged[at] = value;
    EXPECT_FALSE(DecodeSyntaxTable(damaged, ByteOrder::kBig)) << at;
  }
}

}  // namespace
}  // namespace zq

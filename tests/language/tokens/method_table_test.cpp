/*
 * Resolves names written in a line against global tables of methods, plug-in packages, tables with
 * their fields, and constants, then compares the tokens and some of the printed text. The fixture
 * fills the method and table globals before each test and empties them afterwards, while plug-in
 * packages and constants are added by the tests that need them. Lookups by name, id or reference
 * answer with a position counted from 1, and 0 stands for not found.
 */
#include "language/tokens/method_table.h"

#include <gtest/gtest.h>

#include "foundation/memory/handles.h"
#include "language/constants.h"
#include "language/interpreter.h"
#include "language/tokens/detokenizer.h"
#include "language/tokens/tokenizer.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "storage/access/database_in_use.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum TokenKind;

// Two methods, and the table "Orders" whose fields are Name and Items, a subtable of Price.
class NameLookups : public testing::Test {
 protected:
  NameLookups() {
    // Each method entry takes 44 bytes: a length-prefixed name padded to 32, a two-byte id and 10
    // zeros. For "Total" the position after the name is 6, so the padding ends at 6 - 1 - 5 + 32 =
    // 32; the second entry starts at 44 and its name field ends at 76.
    ByteWriter out(kNativeOrder);
    for (const auto& [name, id] : {std::pair{"Total", 7}, {"Tally", 9}}) {
      out.PText(name);
      out.PadTo(out.Position() - 1 - std::strlen(name) + 32);
      out.I16(int16_t(id));
      out.Zeros(10);
    }
    const Bytes entries = out.Finish();
    methods_ = OwnedHandle(NewHandleChecked(std::ssize(entries)));
    std::ranges::copy(entries, methods_.Span().begin());
    static_cast<void>(DatabaseInUse().UseMethodTable(methods_.Get()));

    auto items = std::make_shared<FieldArray>();
    items->Add({.name = "Price"});
    auto fields = std::make_shared<FieldArray>();
    fields->Add({.name = "Name"});
    fields->Add({.name = "Items", .type = FieldType::kSubtable, .subtable = items});
    gTableNames.Add("Orders");
    gTableFormEntries.Add({.fields = fields});
  }
  ~NameLookups() override {
    // The table in use is withdrawn here, before the member that owns its handle is destroyed.
    static_cast<void>(DatabaseInUse().UseMethodTable(nullptr));
    gTableNames.Clear();
    gTableFormEntries.Clear();
    ClearExternalRoutines();
    gConstants.Clear();
  }

  static std::vector<Token> TokensOf(std::string_view text) {
    const TokenizedCode code = TokenizeLine(text);
    std::vector<Token> tokens;
    size_t offset = 0;
    // ReadToken moves the offset past the token it returns, so the loop needs no step of its own.
    for (Token token = ReadToken(code, offset); token.kind != kEndOfLine; token = ReadToken(code, offset)) {
      tokens.push_back(token);
    }
    return tokens;
  }

  const test::ToolResources resources_;
  OwnedHandle methods_;
};

TEST_F(NameLookups, FindsMethodsByNameOrPatternAndById) {
  EXPECT_EQ(MethodCount(), 2);
  EXPECT_EQ(FindMethodByName("TALLY"), 2);
  // The pattern fits both names, and the first entry wins.
  EXPECT_EQ(FindMethodByName("T@"), 1);
  EXPECT_EQ(FindMethodByName("Nothing"), 0);
  EXPECT_EQ(FindMethodById(9), 2);
  EXPECT_EQ(FindMethodById(8), 0);
  EXPECT_FALSE(MethodEntry(3));
  EXPECT_EQ(TokensOf("tally"), (std::vector<Token>{{.kind = kProjectMethod, .text = "Tally"}}));
}

TEST_F(NameLookups, FindsTheLaterOfTwoPackagesAndPrintsAnAbsentOneByNumbers) {
  // Routines are numbered through both packages in the order of registration: "Ring bell" is 1,
  // "Ring twice" 2 and "Ring thrice" 3. The packages share the id 12000 and differ in their second
  // id.
  RegisterPluginPackage(12000, 1, {"Ring bell"});
  RegisterPluginPackage(12000, 2, {"Ring twice", "Ring thrice"});
  EXPECT_EQ(FindPluginCommandIndex(12000), 2);
  EXPECT_EQ(FindPluginCommand(12000, 1), 1);
  EXPECT_EQ(FindPluginCommand(12000, kAnySecondId), 2);
  EXPECT_EQ(GetPluginCommandNumber("ring THRICE"), 3);
  // Routine 2 of the later package is number 3 overall, because the earlier package holds one
  // routine.
  EXPECT_EQ(GetPluginCommandNumber(EncodedReference{12000, 2}), 3);
  EXPECT_EQ(GetPluginCommandNumber(EncodedReference{12000, 9}), 0);
  EXPECT_EQ(FindPluginCommandByNumber(0), 65535);
  // A reference of seven bytes names its package by its id and by the entry of the
  // package-number table that holds its second id.
  gPackageNumbers = {2, 1};
  EXPECT_EQ(GetPluginCommandNumber(EncodedReference{12000, 1, 1}), 1);  // "Ring bell"
  EXPECT_EQ(GetPluginCommandNumber(EncodedReference{12000, 1, 0}), 2);  // "Ring twice"
  EXPECT_EQ(GetPluginCommandNumber(EncodedReference{12000, 1, 2}), 0);  // past the table
  gPackageNumbers.clear();

  // A package in the numbered range is written by its numbers and printed by its routine's name.
  const TokenizedCode code = TokenizeLine("Ring thrice");
  EXPECT_EQ(TokensOf("Ring thrice"),
            (std::vector<Token>{{.kind = kExternalRoutine, .encoded = EncodedReference{12000, 2}}}));
  EXPECT_EQ(DetokenizeLine(code).text, "Ring thrice");
  // The line was tokenized while the packages were registered, so its token still holds the
  // reference 12000, 2 when no name can be found for it.
  ClearExternalRoutines();
  EXPECT_EQ(GetPluginCommandNumber("Ring thrice"), 0);
  EXPECT_EQ(DetokenizeLine(code).text, "\xD4""12000;2\xD4");
}

TEST_F(NameLookups, ResolvesTablesFieldsAndSubfields) {
  // Tables and fields count from 1, and field 0 means the table alone. "Items" is field 2 and
  // "Price" its subfield 1, hence {1, 2, {1}}. Name is no subtable, so a path through it stays
  // unresolved, and the token keeps the whole text as written.
  const std::pair<const char*, Token> cases[] = {
      {"[Orders]Name", {.kind = kField, .field = {1, 1}}},
      {"[orders]", {.kind = kField, .field = {1, 0}}},
      {"[Orders]Items'Price", {.kind = kField, .field = {1, 2, {1}}}},
      {"[Orders]Name'Price", {.kind = kUnresolvedName, .text = "[Orders]Name'Price"}},
      {"[Orders]Items'Cost", {.kind = kUnresolvedName, .text = "[Orders]Items'Cost"}},
      {"[Nowhere]Name", {.kind = kUnresolvedName, .text = "[Nowhere]Name"}},
      {"[Orders]Nothing", {.kind = kUnresolvedName, .text = "[Orders]Nothing"}},
  };
  for (const auto& [text, token] : cases) EXPECT_EQ(TokensOf(text), std::vector<Token>{token}) << text;
  EXPECT_EQ(DetokenizeLine(TokenizeLine("[Orders]Items'Price")).text, "[Orders]Items'Price");
}

TEST_F(NameLookups, WritesConstantsByTheirResourceOrTheirName) {
  gConstants.FindOrCreate("Blue")->value = TypedValue::Longint(3);
  // The high 16 bits become the first number of the reference and the low 16 bits the second: 900
  // << 16 | 2 gives {900, 2}. With 15001 in the high bits, "Pink" is written by its name instead.
  gConstants.Find("Blue")->changeMask = uint32_t(900) << 16 | 2;
  gConstants.FindOrCreate("Pink")->value = TypedValue::Longint(4);
  gConstants.Find("Pink")->changeMask = uint32_t(15001) << 16 | 1;
  EXPECT_EQ(TokensOf("blue"),
            (std::vector<Token>{{.kind = kConstant, .encoded = EncodedReference{900, 2}}}));
  EXPECT_EQ(TokensOf("pink"), (std::vector<Token>{{.kind = kConstant, .text = "Pink"}}));
}

}  // namespace
}  // namespace zq

#include "language/tokens/detokenizer.h"

#include <gtest/gtest.h>

#include "language/tokens/method_code.h"
#include "language/tokens/syntax_drawing.h"
#include "language/tokens/tokenizer.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resources.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/system/scoped.h"
#include "platform/text/text_services.h"
#include "storage/structure/field_array.h"
#include "support/hex.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum TokenKind;
using test::Hex;

// Name, and Items, a subtable whose field is Price.
std::shared_ptr<FieldArray> OrderFields() {
  auto items = std::make_shared<FieldArray>();
  items->Add({.name = "Price", .type = FieldType::kReal});
  auto fields = std::make_shared<FieldArray>();
  fields->Add({.name = "Name"});
  fields->Add({.name = "Items", .type = FieldType::kSubtable, .subtable = items});
  return fields;
}

class Detokenizer : public testing::Test {
 protected:
  const test::ToolResources resources_;
  const std::shared_ptr<FieldArray> fields_ = OrderFields();
  const TokenizeOptions options_{.localFields = fields_.get(), .keepTableZero = true};

  std::string Print(std::string_view text) {
    return DetokenizeLine(TokenizeLine(text, options_), fields_.get()).text;
  }
};

// Lines that print exactly as they were written, and so read back into the same tokens.
constexpr const char* kCorpus[] = {
    "a:=b+1",
    "x:=(a-b)*c/d",
    "If (a<=b)",
    "Otherwise ",
    "End if ",
    "While ($i>=0)",
    "End while ",
    "Choose ",
    "When (a=1)",
    "End choose ",
    "For ($i;1;10)",
    "End for ",
    "Repeat ",
    "Until (a>3)",
    "$name:=\"text\"+$1",
    "v:=a\xCA&\xCA""b\xCA|\xCA""c",
    "v:=0x00FF\xCA^|\xCA""3",
    "v:=(a)\xCA?+\xCA""1",
    "v:=(a)\xCA<<\xCA""2",
    "$p->:=1",
    "v:=\xA4(\"name\")",
    "t:=s\xB2""1\xB3",
    "a{2}:=3",
    "\xCA\xCA`a comment",
    "v:=1\xCA\xCA`note",
    "t:=\xA0""12:30:00\xA0",
    "t:=\xA0""01:02:03\xA0",
    "v:=\"\"",
    "v:=-1.5",
    "v:=2\xB1""3",
    "v:=a%2",
    "v:=a\\2",
    "<>g:=$0",
    "Name:=Items'Price",
    "\xD4""12;3\xD4",
    "${1}:=0x001F",
    "Make an array of texts($names;10)",
    "$n:=Number of characters in a text(\"abc\")+Number without its sign(-2)",
    "Sort arrays together($a;>)",
};

TEST_F(Detokenizer, PrintsWhatReadsBackTheSame) {
  for (const char* text : kCorpus) {
    const TokenizedCode code = TokenizeLine(text, options_);
    const std::string printed = DetokenizeLine(code, fields_.get()).text;
    EXPECT_EQ(printed, text);
    EXPECT_EQ(TokenizeLine(printed, options_).tokens, code.tokens) << text;
    EXPECT_EQ(ValidateTokenizedCode(code, fields_.get()), kNoErr) << text;
  }
}

// Under the double-byte script the spacer is a plain space, and the symbols read back the same.
TEST_F(Detokenizer, PrintsWhatTheDoubleBytePathReadsBack) {
  for (const char* text : kCorpus) {
    const TokenizedCode code = TokenizeLine(text, options_);
    const ScopedValue<bool> script(gScriptSystemActive, true);
    const std::string printed = DetokenizeLine(code, fields_.get()).text;
    EXPECT_EQ(TokenizeLine(printed, options_).tokens, code.tokens) << printed;
  }
}

TEST_F(Detokenizer, PrintsTheFormsThatDoNotReadBack) {
  const std::string forty(40, 'n');
  const std::pair<std::string, std::string> cases[] = {
      {"0x1F", "0x001F"},
      {"1e3", "1000"},
      {"x := y", "x:=y"},
      {"v:=a ^| 3", "v:=a\xCA^|\xCA""3"},
      {forty, "\xCA\xA5" + forty + "\xA5\xCA"},
      {"$", "$0"},
      {"\xD7g", "<>g"},
  };
  for (const auto& [text, printed] : cases) EXPECT_EQ(Print(text), printed) << text;
}

// Reals print with the digits that read back the same double and an exponent without its sign;
// texts that would read as one token get something between them that the tokenizer skips.
TEST_F(Detokenizer, PrintsReadsAndSeparatesWhatWouldMerge) {
  const std::pair<std::string, std::string> cases[] = {
      {"x:=1e20", "x:=1e20"},
      {"x:=3.14159265358979", "x:=3.14159265358979"},
      {"x:=0.1", "x:=0.1"},
      {"x:=0.0000001", "x:=0.0000001"},
      {"x:=123456789012345678", "x:=123456789012345680"},
      {"x:=1e400", "x:=1e999"},
      {"v:=a< >b", "v:=a<\xCA>b"},
      {"v:=a* +b", "v:=a*\xCA+b"},
      {"v:=a- >b", "v:=a-\xCA>b"},
      {"v:=$0\xA5s", "v:=$0\xA5s"},
      {"v:=Name\xA5"
       "Amount",
       "v:=Name\xA5"
       "Amount"},
      {"v:=a\xA5If\xA5(b)", "v:=a\xA5If (b)"},
      {"v:=a:\xA5=b", "v:=a:\xA5=b"},  // a name ending in ':' before '=' is no assignment
      {"v:=\xD7+1", "v:=\xD7+1"},
      {"v:=$65535", "v:=$65535"},
      {"t:=\xA0"
       "4294967295:0:0\xA0",
       "t:=\xA0"
       "1193045:28:16\xA0"},
  };
  for (const auto& [text, printed] : cases) {
    const TokenizedCode code = TokenizeLine(text, options_);
    EXPECT_EQ(Print(text), printed) << text;
    EXPECT_EQ(TokenizeLine(Print(text), options_).tokens, code.tokens) << text;
  }
}

TEST_F(Detokenizer, MarksTheTokenAtAnOffset) {
  const TokenizedCode code = TokenizeLine("a:=bb+1");
  EXPECT_EQ(DetokenizeLine(code, nullptr, 0).markStart, 0u);
  const DetokenizedLine second = DetokenizeLine(code, nullptr, 6);  // the end of ":="
  EXPECT_EQ(second.markStart, 1u);
  EXPECT_EQ(second.markLength, 2u);
  const DetokenizedLine third = DetokenizeLine(code, nullptr, 7);
  EXPECT_EQ(third.text.substr(third.markStart, third.markLength), "bb");
  const DetokenizedLine beyond = DetokenizeLine(code, nullptr, 1000);
  EXPECT_EQ(beyond.markStart, kNoMark);
  EXPECT_EQ(beyond.markLength, kNoMark);
}

TEST_F(Detokenizer, GivesEachKindOfTokenItsLook) {
  const std::vector<SyntaxRun> runs = SyntaxRuns(TokenizeLine("If (Name=$x)", options_), fields_.get());
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0], (SyntaxRun{"If ", 1, 6}));
  EXPECT_EQ(runs[2], (SyntaxRun{"Name", 0, 1}));
  EXPECT_EQ(runs[4], (SyntaxRun{"$x", 0, 10}));

  // Every other kind, one token each: its face and colour class, and the space after a name
  // that is called.
  const struct {
    Token token;
    uint8_t face;
    uint8_t colourClass;
  } kinds[] = {
      {{.kind = kCommand, .number = 1}, 1, 5},
      {{.kind = kProcessVariable, .text = Str80("total")}, 0, 3},
      {{.kind = kProjectMethod, .text = Str80("Tally")}, 2, 4},
      {{.kind = kParameter, .number = 2}, 0, 11},
      {{.kind = kComment, .text = Str80("note")}, 0, 9},
      {{.kind = kUnresolvedName, .text = Str80("what")}, 0, 8},
      {{.kind = kInterprocessVariable, .text = Str80("shared")}, 0, 12},
      {{.kind = kField, .field = {.table = 1, .field = 0}}, 0, 2},
  };
  TokenizedCode code;
  for (const auto& kind : kinds) ASSERT_EQ(AppendTokenToCode(code, kind.token), kNoErr);
  const std::vector<SyntaxRun> each = SyntaxRuns(code, fields_.get());
  ASSERT_EQ(each.size(), std::size(kinds));
  for (size_t i = 0; i < each.size(); ++i) {
    EXPECT_EQ(each[i].face, kinds[i].face) << i;
    EXPECT_EQ(each[i].colourClass, kinds[i].colourClass) << i;
  }
  EXPECT_EQ(each[2].text, "Tally ");
  EXPECT_TRUE(each[4].text.ends_with("`note")) << each[4].text;
}

// A colour table of `entries` entries whose value words all read 0, so that only the position can
// pick an entry, in a resource file of its own; `lastIndex` is what its header claims.
void PutSyntaxColours(const test::TempFolder& folder, std::span<const RGBColor> entries,
                      int lastIndex) {
  ASSERT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
  ASSERT_EQ(TbxCreateResFile("colours.rsr"), kNoErr);
  ASSERT_NE(TbxOpenResFile("colours.rsr"), kNoResFile);
  ByteWriter writer(kNativeOrder);
  writer.Zeros(6);
  writer.I16(int16_t(lastIndex));
  for (const RGBColor& colour : entries) {
    writer.U16(0);
    writer.U16(colour.red), writer.U16(colour.green), writer.U16(colour.blue);
  }
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(writer.Finish()), "clut"_cc, kSyntaxColourTableId),
            kNoErr);
}

TEST_F(Detokenizer, DrawsEachTokenInItsSyntaxColour) {
  constexpr RGBColor kBlack{0, 0, 0}, kRed{0xFFFF, 0, 0}, kGreen{0, 0xFFFF, 0};
  EXPECT_EQ(GetSyntaxColor(6), kBlack);  // no table
  const test::TempFolder folder;
  // Class 1 (a field) green, class 6 (a keyword) red.
  const RGBColor entries[] = {kRed, kGreen, kRed, kRed, kRed, kRed, kRed};
  PutSyntaxColours(folder, entries, 6);
  EXPECT_EQ(GetSyntaxColor(0), kBlack);
  EXPECT_EQ(GetSyntaxColor(1), kGreen);
  EXPECT_EQ(GetSyntaxColor(6), kRed);
  EXPECT_EQ(GetSyntaxColor(7), kBlack);  // past the table's last entry

  TestCanvas canvas(300, 30);
  TbxMoveTo(2, 20);
  DrawTokenizedLine(TokenizeLine("If (Name=$x)", options_), fields_.get());
  const Rect all{0, 0, 30, 300};
  EXPECT_GT(CountPixels(canvas.portBits, all, 0xFF0000), 0);  // "If"
  EXPECT_GT(CountPixels(canvas.portBits, all, 0x00FF00), 0);  // Name
  EXPECT_GT(CountPixels(canvas.portBits, all, 0x000000), 0);  // the parentheses and $x
  EXPECT_EQ(canvas.colours.fore, kBlack);
}

TEST_F(Detokenizer, AColourTableShorterThanItClaimsGivesBlack) {
  const test::TempFolder folder;
  const RGBColor entries[] = {{0, 0, 0}, {0xFFFF, 0, 0}};
  PutSyntaxColours(folder, entries, 9);
  EXPECT_EQ(GetSyntaxColor(1), (RGBColor{0xFFFF, 0, 0}));
  EXPECT_EQ(GetSyntaxColor(5), (RGBColor{0, 0, 0}));
}

TEST_F(Detokenizer, AnEntryPastTheTablesLastIndexGivesBlack) {
  const test::TempFolder folder;
  const RGBColor entries[] = {{0, 0, 0}, {0xFFFF, 0, 0}, {0, 0xFFFF, 0}};
  PutSyntaxColours(folder, entries, 1);
  EXPECT_EQ(GetSyntaxColor(1), (RGBColor{0xFFFF, 0, 0}));
  EXPECT_EQ(GetSyntaxColor(2), (RGBColor{0, 0, 0}));
}

TEST_F(Detokenizer, RefusesCodeOutOfItsBounds) {
  // A name of 31 characters and texts of 80 are the longest; one more is refused.
  const auto text = [](const char* kind, int length) {
    char count[3];
    std::snprintf(count, sizeof count, "%02x", length);
    const std::string padding = length % 2 == 0 ? " 00" : "";
    return std::string(kind) + " " + count + " '" + std::string(size_t(length), 'a') + "'" +
           padding;
  };
  const std::pair<std::string, Error> cases[] = {
      {text("0900", 31), kNoErr},
      {text("0900", 32), kErrCodeName},
      {text("0200 0000", 80), kNoErr},
      {text("0200 0000", 81), kErrCodeLiteral},
      {text("1700 0000", 80), kNoErr},
      {text("1700 0000", 81), kErrCodeName},
      {text("1b00 0000", 80), kNoErr},
      {text("1b00 0000", 81), kErrCodeName},
      {"0000 1900", kErrCodeOperator},
      {"2500", kErrCodeTokenKind},
      {"0200 0300 0000", kErrCodeLiteral},
      {"0200 0000 5100", kErrCodeLiteral},
      {"0900 2000", kErrCodeName},
      {"0900 0561", kErrCodeDamaged},
      {"0d00 feff", kErrCodeParameter},
      {"0100 ffff", kErrCodeRoutine},
      {"0300 0100 0900 0000", kErrCodeField},
      {"0300 0300 0000 0000", kErrCodeField},
      {"0300 0200 0000 0600 0100 0100 0100 0100 0100 0100", kErrCodeField},
      {"0300 0200 0000 0100 0200", kErrCodeField},
      {"0a00 0900", kNoErr},
      {"0300", kErrCodeDamaged},  // a field token cut after its kind
  };
  for (const auto& [hex, error] : cases) {
    TokenizedCode code;
    code.tokens = Hex(hex);
    EXPECT_EQ(ValidateTokenizedCode(code, fields_.get()), error) << hex;
  }
  // An operator code past the last one has no text: nothing is printed for it.
  TokenizedCode beyond;
  beyond.tokens = Hex("0000 1900 0000 ff00");
  EXPECT_EQ(DetokenizeLine(beyond, fields_.get()).text, "");
}

TEST_F(Detokenizer, StoresMethodsInEitherByteOrder) {
  StoredMethod method{.header = {1, 2}};
  for (const char* text : kCorpus) method.lines.push_back(TokenizeLine(text, options_));
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const Bytes stored = EncodeMethodCode(method, order);
    const std::optional<StoredMethod> loaded = DecodeMethodCode(stored, order, fields_.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines, method.lines);
    for (size_t i = 0; i < method.lines.size(); ++i) {
      EXPECT_EQ(DetokenizeLine(loaded->lines[i], fields_.get()).text, kCorpus[i]);
    }
  }
  const Bytes big = EncodeMethodCode(method, ByteOrder::kBig);
  // The line count, negative for the keyword form, after the two header values.
  const auto count = static_cast<uint16_t>(-std::ssize(kCorpus));
  EXPECT_EQ(Bytes(big.begin() + 8, big.begin() + 10), (Bytes{uint8_t(count >> 8), uint8_t(count)}));
}

// One line of each token kind that has words, stored big-endian, by hand: a routine, a
// parameter, a field with a subfield, longint, time, date and real literals, a constant and an
// external routine by their encoded references, and a variable. The words turn; the real (big-
// endian in memory too), the names and the reference marks stay as they are.
TEST_F(Detokenizer, StoresAMethodBigEndianWordByWord) {
  constexpr const char* kNative =
      "0100 0201  0d00 0300  0300 0200 0000 0100 0100  0200 0900 0403 0201  0200 0b00 100e 0000"
      "0200 0400 1f00 0c00 ea07  0200 0100 3fff 8000 0000 0000 0000  2400 0502 8403 0200"
      "1600 0502 0700 0100  0900 0261 6200";
  constexpr const char* kTurned =
      "0100 0102  0d00 0003  0300 0002 0000 0001 0001  0200 0900 0102 0304  0200 0b00 0000 0e10"
      "0200 0400 001f 000c 07ea  0200 0100 3fff 8000 0000 0000 0000  2400 0502 0384 0002"
      "1600 0502 0007 0001  0900 0261 6200";
  TokenizedCode line{.nextLine = 2, .lineIfTrue = 3, .isCondition = true};
  line.tokens = Hex(kNative);
  ASSERT_EQ(line.tokens.size(), 80u);
  const StoredMethod method{.header = {0x01020304, 0x05060708}, .linked = true, .lines = {line}};
  // The header words and the line count; the line's length (its 16-byte header, the tokens and
  // 4 spare bytes), next line, token bytes, line if true and condition flag.
  const Bytes stored = Hex(std::string("01020304 05060708 0001  0064 0002 0050 0003 01 ") +
                           "000000000000000000" + kTurned + "00000000");
  EXPECT_EQ(EncodeMethodCode(method, ByteOrder::kBig), stored);
  const std::optional<StoredMethod> loaded =
      DecodeMethodCode(stored, ByteOrder::kBig, fields_.get());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, method);

  // A line whose tokens would run past its length is refused, not read as an empty line.
  Bytes overlong = stored;
  overlong[15] = 0x60;  // 96 token bytes, where 84 follow the header
  EXPECT_FALSE(DecodeMethodCode(overlong, ByteOrder::kBig, fields_.get()));
}

TEST_F(Detokenizer, NeverReadsADamagedMethodOutsideItsBytes) {
  StoredMethod method;
  for (const char* text : {"a:=b+1", "If (Name=\"x\")", "Name:=Items'Price", "End if "}) {
    method.lines.push_back(TokenizeLine(text, options_));
  }
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    const Bytes stored = EncodeMethodCode(method, order);
    for (size_t size = 0; size < stored.size(); ++size) {
      const Bytes cut(stored.begin(), stored.begin() + std::ptrdiff_t(size));
      EXPECT_FALSE(DecodeMethodCode(cut, order, fields_.get())) << size;
    }
    for (size_t at = 0; at < stored.size(); ++at) {
      for (const uint8_t value : {0x00, 0x05, 0x25, 0x7f, 0xff}) {
        Bytes mutated = stored;
        mutated[at] = value;
        const std::optional<StoredMethod> loaded = DecodeMethodCode(mutated, order, fields_.get());
        if (!loaded) continue;
        for (const TokenizedCode& line : loaded->lines) {
          EXPECT_EQ(ValidateTokenizedCode(line, fields_.get()), kNoErr);
          DetokenizeLine(line, fields_.get());
        }
      }
    }
  }
}

}  // namespace
}  // namespace zq

/*
 * Turns lines of method text into tokens and compares them with expected lists, first under the
 * single-byte script and at the end under the double-byte one. The cases cover stored bytes,
 * operators, names and their longest lengths, routine lists, and text that resolves to nothing.
 * The routine index and the operator table are globals that outlive a test, so the tests that load
 * them empty them again.
 */
#include "language/tokens/tokenizer.h"

#include <gtest/gtest.h>

#include "language/format/syntax_table.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/routine_lists.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/system/scoped.h"
#include "platform/text/text_services.h"
#include "support/hex.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum TokenKind;
using test::Hex;

// Reads up to the end-of-line token, which is left out of the list, so an empty line gives an
// empty list.
std::vector<Token> TokensOf(const TokenizedCode& code) {
  std::vector<Token> tokens;
  size_t offset = 0;
  for (Token token = ReadToken(code, offset); token.kind != kEndOfLine;
       token = ReadToken(code, offset)) {
    tokens.push_back(token);
  }
  return tokens;
}
// No options are passed, so there is no list of local fields and a bare field name or subfield
// path cannot resolve.
std::vector<Token> TokensOf(std::string_view text) { return TokensOf(TokenizeLine(text)); }

Token Variable(std::string_view name) { return {.kind = kProcessVariable, .text = name}; }
Token Operator(OperatorCode code) { return {.kind = kOperator, .number = uint16_t(code)}; }
Token Real(double value) { return {.kind = kLiteral, .literal = TypedValue::Real(value)}; }
Token Parameter(uint16_t number) { return {.kind = kParameter, .number = number}; }
Token Local(std::string_view name) { return {.kind = kLocalVariable, .text = name}; }

class Tokenizer : public testing::Test {
  const test::ToolResources resources_;
};

TEST_F(Tokenizer, WritesTheBytesOfTheStoredForm) {
  const TokenizedCode code = TokenizeLine("a:=b+1");
  // Each name is its kind, a length byte and its letters; the assignment is a kind alone. The 1 is
  // stored as a ten-byte real although it is whole, which brings the line to 4 + 2 + 4 + 4 + 14 =
  // 28 bytes.
  EXPECT_EQ(code.tokens, Hex("0900 0161 0700 0900 0162 0000 0000 0200 0100 3fff8000000000000000"));
  EXPECT_EQ(code.ToBlock().size(), 16 + code.tokens.size() + 4);
  EXPECT_EQ(TokenizeLine("").ToBlock().size(), 20u);
}

TEST_F(Tokenizer, ReadsOperatorsNumbersAndNames) {
  using enum OperatorCode;
  // Hexadecimal gives a longint, while decimal digits give a real. A space or a lone ":" can
  // belong to a name, so "x :y" is one variable and only ":=" splits it. "$" followed by digits
  // alone is a parameter, but one letter makes it a local variable, as in "$1a". "$" before "{"
  // gets the number 65535 and the braces follow as tokens of their own. A string without its
  // closing quote runs to the end of the line.
  const std::pair<const char*, std::vector<Token>> cases[] = {
      {"0x1F", {{.kind = kLiteral, .literal = TypedValue::Longint(31)}}},
      {"1e3", {Real(1000)}},
      {"x :y", {Variable("x :y")}},
      {"x := y", {Variable("x"), {.kind = kAssignment}, Variable("y")}},
      {"<<>", {Operator(kLess), Operator(kLess), Operator(kGreater)}},
      {"a<=b", {Variable("a"), Operator(kLessOrEqual), Variable("b")}},
      {"a<<2>>1", {Variable("a"), Operator(kShiftLeft), Real(2), Operator(kShiftRight), Real(1)}},
      {"(4) ? 2", {{.kind = kOpenParenthesis}, Real(4), {.kind = kCloseParenthesis},
                   Operator(kTestBit), Real(2)}},
      // After the time mark, the mark again, "+" and "-" are the bit operators.
      {"a\xA0\xA0 1", {Variable("a"), Operator(kTestBit), Real(1)}},
      {"a\xA0+1", {Variable("a"), Operator(kSetBit), Real(1)}},
      {"a\xA0-1", {Variable("a"), Operator(kClearBit), Real(1)}},
      {"p->", {Variable("p"), {.kind = kPointerOperator}}},
      {"$1", {Parameter(1)}},
      {"$", {Parameter(0)}},
      {"${2}", {Parameter(65535), {.kind = kOpenBrace}, Real(2), {.kind = kCloseBrace}}},
      {"$ab", {Local("ab")}},
      // The letters of the upper half that a name holds, after "$" or the interprocess mark.
      {"$a\xA7\xAE\xBE\xCE\xCF\xDA" "b", {Local("a\xA7\xAE\xBE\xCE\xCF\xDA" "b")}},
      {"\xD7" "a\xA7\xAE\xBE\xCE\xCF\xDF",
       {{.kind = kInterprocessVariable, .text = "a\xA7\xAE\xBE\xCE\xCF\xDF"}}},
      {"$1a", {Local("1a")}},
      {"\"text\"", {{.kind = kLiteral, .literal = TypedValue::Alpha("text")}}},
      {"\"open", {{.kind = kLiteral, .literal = TypedValue::Alpha("open")}}},
      {"a `note", {Variable("a"), {.kind = kComment, .text = "note"}}},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(TokensOf(text), tokens) << text;
}

// Every name of the routine table is found, and finds its own routine: one by one, and through
// the index of names.
TEST_F(Tokenizer, FindsEveryRoutineByItsName) {
  // The first pass runs with the index empty and the second after LoadRoutineLists has filled it;
  // both must give the same numbers.
  for (const bool indexed : {false, true}) {
    if (indexed) LoadRoutineLists();
    int named = 0;
    for (int number = 1; number <= RoutineNameCount(); ++number) {
      const Str255 name = RoutineName(number);
      // Hidden names are left out of the count too, because the index is expected to hold exactly
      // the names that are not hidden.
      if (IsHiddenRoutineName(number, name)) continue;
      ++named;
      EXPECT_EQ(TokensOf(name), (std::vector<Token>{{.kind = kCommand, .number = uint16_t(number)}}))
          << name;
    }
    EXPECT_EQ(std::ssize(gCommandIndex), indexed ? named : 0);
  }
  EXPECT_EQ(FindCommandByName("sort ARRAYS Together"), 229);
  EXPECT_EQ(FindCommandByName("sort ARRAYS apart"), 0);  // not in the index either
  EXPECT_EQ(FindCommandByName("@nothing 148"), 0);
  // Themes count from 1, so the routines of theme n are at n - 1.
  for (size_t theme = 1; theme <= gThemeRoutines.size(); ++theme) {
    EXPECT_LE(gThemeRoutines[theme - 1].size(), size_t(kMostRoutinesInATheme));
    EXPECT_TRUE(std::ranges::is_sorted(gThemeRoutines[theme - 1]));
  }
  EXPECT_EQ(gThemeIndex.size(), gThemeRoutines.size());
  // The index is emptied because the first pass of this test expects a size of 0, and a filled one
  // would carry over into a later test in the same process.
  gCommandIndex.clear();
  EXPECT_EQ(TokensOf("If (a=1)")[0].kind, kIf);
  const auto syntax = DecodeSyntaxTable(TbxGetResource("SYNT"_cc, 0).Span(), kNativeOrder);
  ASSERT_TRUE(syntax);
  // 229 is the number found above for "Sort arrays together", so routine names and syntax entries
  // share one numbering.
  EXPECT_EQ(syntax->Find(229)->nodes.size(), 4u);
  EXPECT_TRUE(syntax->Find(229)->parenthesesRequired);
}

// A stored list that cannot be right is built again in its place: a routine index of a count
// below 0, a theme index that names a theme past the last or theme 0.
TEST_F(Tokenizer, BuildsAgainAStoredListThatCannotBeRight) {
  // The lists loaded before a damaged resource exists are the ones that each case must arrive at
  // again.
  LoadRoutineLists();
  const std::vector<uint16_t> routines = gCommandIndex;
  const std::vector<uint16_t> themes = gThemeIndex;
  ASSERT_FALSE(themes.empty());
  // Valid themes run from 1 to the size of the list, so one more than the size is the first number
  // out of range.
  const uint16_t pastLastTheme = uint16_t(gThemeRoutines.size() + 1);
  const test::TempFolder folder;
  ASSERT_EQ(TbxSetVol(*TbxOpenVolume(folder.Path())), kNoErr);
  // Id 8 is the routine index and id 5 the theme index. 0xFFFF is -1 as a signed 16-bit count. In
  // the other two cases the count of 2 is right and one of the two entries is the bad one, first
  // or last.
  const struct {
    ResourceId id;
    std::vector<uint16_t> words;  // the count first
  } cases[] = {
      {8, {0xFFFF, 1}},
      {5, {2, themes[0], pastLastTheme}},
      {5, {2, 0, themes[0]}},
  };
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // The files stay in the same folder, so each case needs a new name for its creation to
    // succeed.
    const std::string name = "lists" + std::to_string(++file);
    ASSERT_EQ(TbxCreateResFile(name), kNoErr);
    const ResFileRef lists = TbxOpenResFile(name);
    ASSERT_NE(lists, kNoResFile);
    ByteWriter words(kNativeOrder);
    for (const uint16_t word : c.words) words.U16(word);
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(words.Finish()), "TR2#"_cc, c.id), kNoErr);
    LoadRoutineLists();
    EXPECT_EQ(gCommandIndex, routines);
    EXPECT_EQ(gThemeIndex, themes);
    // Closing the file takes its damaged list away, so the next case meets only its own.
    ASSERT_EQ(TbxCloseResFile(lists), kNoErr);
  }
  gCommandIndex.clear();
}

TEST_F(Tokenizer, KeepsWhatItCannotResolve) {
  const std::string forty(40, 'n');
  EXPECT_EQ(TokensOf(forty), (std::vector<Token>{{.kind = kUnresolvedName, .text = forty}}));
  EXPECT_EQ(TokensOf("[Nowhere]Field"),
            (std::vector<Token>{{.kind = kUnresolvedName, .text = "[Nowhere]Field"}}));
  // A subfield path where no field list is given.
  EXPECT_EQ(TokensOf("Lines'Price"),
            (std::vector<Token>{{.kind = kUnresolvedName, .text = "Lines'Price"}}));
  // A parameter's number is at most 32767; 65535 is "$" before "{".
  EXPECT_EQ(TokensOf("$32767"), (std::vector<Token>{Parameter(32767)}));
  // 32768 is the first number past the limit. 65534 would fit in 16 bits but is still too large,
  // and 65537 would become 1 if it were cut to 16 bits, so the range has to be checked on the full
  // number.
  for (const std::string parameter : {"$32768", "$65534", "$65537"}) {
    EXPECT_EQ(TokensOf(parameter),
              (std::vector<Token>{{.kind = kUnresolvedName, .text = parameter}}));
  }
  // The line is 101 characters long with its mark; the token keeps 80.
  const std::string comment = "`" + std::string(100, 'c');
  EXPECT_EQ(TokensOf(comment)[0].text.size(), 80u);
}

// A variable's name holds at most 31 characters: a longer process variable is no name, a longer
// local or interprocess one is cut. A string literal keeps 80 characters.
TEST_F(Tokenizer, KeepsEachNameAndLiteralToItsLongest) {
  const auto repeated = [](char c, size_t n) { return std::string(n, c); };
  const auto alpha = [](std::string text) {
    return Token{.kind = kLiteral, .literal = TypedValue::Alpha(text)};
  };
  // The leading mark or quotes do not count towards the length: "$" and 31 letters keep the full
  // 31. A process variable that is too long keeps its whole text as an unresolved name, so nothing
  // of it is lost.
  const std::pair<std::string, Token> cases[] = {
      {repeated('n', 31), Variable(repeated('n', 31))},
      {repeated('n', 32), {.kind = kUnresolvedName, .text = repeated('n', 32)}},
      {"$" + repeated('l', 31), Local(repeated('l', 31))},
      {"$" + repeated('l', 32), Local(repeated('l', 31))},
      {"\xD7" + repeated('g', 31), {.kind = kInterprocessVariable, .text = repeated('g', 31)}},
      {"\xD7" + repeated('g', 32), {.kind = kInterprocessVariable, .text = repeated('g', 31)}},
      {"\"" + repeated('s', 80) + "\"", alpha(repeated('s', 80))},
      {"\"" + repeated('s', 81) + "\"", alpha(repeated('s', 80))},
  };
  for (const auto& [text, token] : cases) {
    EXPECT_EQ(TokensOf(text), std::vector<Token>{token}) << text;
  }
}

// A resource may spell a character with others: here "<>" stands for "#".
TEST_F(Tokenizer, ReadsTheSpellingsOfTheOperatorTable) {
  LoadOperatorTable(Hex("2300 023c 3e00"));
  EXPECT_EQ(TokensOf("a<>b"), (std::vector<Token>{Variable("a"), Operator(OperatorCode::kNotEqual),
                                                  Variable("b")}));
  // A lone "<" begins the spelling "<>" but does not complete it, so it stays the less-than
  // operator.
  EXPECT_EQ(TokensOf("a<b"), (std::vector<Token>{Variable("a"), Operator(OperatorCode::kLess),
                                                 Variable("b")}));
  // An empty table replaces the one loaded above, so that "<>" does not keep this reading in later
  // tests. A result of 0 in the first entry shows that no spelling is left.
  LoadOperatorTable({});
  EXPECT_EQ(gOperatorTable[0].result, 0);
}

TEST_F(Tokenizer, TokenizesEachLineOfAMethod) {
  // A carriage return with a line feed is one break, and so is either of them alone. After "End
  // if" the first return ends that line and the second ends an empty one; the last break opens no
  // further line, which makes four.
  const std::vector<TokenizedCode> lines = TokenizeMethodText("If (a=1)\r\nb:=2\nEnd if\r\r");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(TokensOf(lines[0])[0].kind, kIf);
  EXPECT_EQ(TokensOf(lines[2])[0].kind, kEndIf);
  EXPECT_TRUE(lines[3].tokens.empty());
}

TEST_F(Tokenizer, StopsWhenTheLineIsFull) {
  std::string text;
  // Each "+" takes 4 bytes, so the text would need 80000. A size that is a multiple of 4 shows
  // that the last token was stored whole and not cut at the limit.
  for (int i = 0; i < 20000; ++i) text += "+";
  const TokenizedCode code = TokenizeLine(text);
  EXPECT_LE(code.tokens.size(), TokenizedCode::kMaxTokenBytes);
  EXPECT_EQ(code.tokens.size() % 4, 0u);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Under the double-byte script punctuation is read as the texts of the symbol list.
class DoubleByteTokenizer : public Tokenizer {
 protected:
  // The base class is built first, so the resources are loaded before the flag is set, and the
  // flag's holder is destroyed before they are.
  const ScopedValue<bool> script_{gScriptSystemActive, true};
};

TEST_F(DoubleByteTokenizer, ReadsTheSymbolsOfTheResourceFile) {
  using enum OperatorCode;
  // The second byte is the time mark when it stands alone in single-byte text. Here it has to stay
  // joined to the byte before it, both in a local variable's name and inside a string.
  const std::string twoByte = "\x82\xA0";
  // Blanks alone give no token. Symbols after a comment mark belong to the comment, so ":=" there
  // is no assignment. Parameter numbers keep the same limit as under the single-byte script:
  // "$32768" stays unresolved.
  const std::pair<std::string, std::vector<Token>> cases[] = {
      {"   ", {}},
      {"a<=b", {Variable("a"), Operator(kLessOrEqual), Variable("b")}},
      {"a:=b+1", {Variable("a"), {.kind = kAssignment}, Variable("b"), Operator(kPlus), Real(1)}},
      {"$" + twoByte, {Local(twoByte)}},
      {"$12", {Parameter(12)}},
      {"${1}", {Parameter(65535), {.kind = kOpenBrace}, Real(1), {.kind = kCloseBrace}}},
      {"$32768", {{.kind = kUnresolvedName, .text = "$32768"}}},
      {"x `note:=1", {Variable("x"), {.kind = kComment, .text = "note:=1"}}},
      {"0x1F", {{.kind = kLiteral, .literal = TypedValue::Longint(31)}}},
      {"\"a" + twoByte + "\"", {{.kind = kLiteral, .literal = TypedValue::Alpha("a" + twoByte)}}},
      {"v:=(a) ?+ 1", {Variable("v"), {.kind = kAssignment}, {.kind = kOpenParenthesis}, Variable("a"),
                      {.kind = kCloseParenthesis}, Operator(kSetBit), Real(1)}},
      {"Number of characters in a text(s)",
       {{.kind = kCommand, .number = 16}, {.kind = kOpenParenthesis}, Variable("s"),
        {.kind = kCloseParenthesis}}},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(TokensOf(text), tokens) << text;
}

}  // namespace
}  // namespace zq

/*
 * Source text becomes stored tokens here, one TokenizedCode for each line. TokenizeMethodText cuts
 * the text at its line ends, and TokenizeLine gives a line to ByteTokenizer or, when the script
 * system is active, to the double-byte path. ByteTokenizer passes the next character through
 * gOperatorTable, which can turn a spelling of several characters into one mark, and Step builds a
 * token from the result. The helpers share one position and move it past what they use. Collected
 * names go to the NameResolver, and a line that has no more room ends the run.
 */
#include "language/tokens/tokenizer.h"

#include <algorithm>

#include "foundation/text/hex_text.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/method_table.h"
#include "language/tokens/name_resolver.h"
#include "platform/memory/byte_reader.h"
#include "platform/text/text_services.h"

// The byte-driven path reads fixed characters, one at a time, and builds each token in the order
// of the tests below; the first that matches wins. Names are collected up to a name end (spaces,
// ".", "'" and "!" belong to names) and resolved afterwards.

namespace zq {
namespace {

// This is the capacity of the Str80 in which names, literals and comments are collected.
constexpr size_t kMaxCollected = 80;

constexpr uint8_t kNonBreakingSpace = 0xCA;
// Step and Punctuation compare these marks with what MatchOperator returns, so a mark is reached
// by its own byte in the text or by a spelling that the operator table maps to it.
constexpr uint8_t kTimeMark = 0xA0;  // also the first character of three word operators
constexpr uint8_t kVariableByNameMark = 0xA4;
constexpr uint8_t kPlusMinusMark = 0xB1;
constexpr uint8_t kOpenCharacterMark = 0xB2;
constexpr uint8_t kCloseCharacterMark = 0xB3;
constexpr uint8_t kPointerMark = 0xC8;
constexpr uint8_t kReferenceMark = 0xD4;
constexpr uint8_t kInterprocessMark = 0xD7;

}  // namespace

// The 0 counts as an end because peeking past the text gives 0; without it the loop in Name would
// not stop there.
bool IsNameEnd(uint8_t c, uint8_t next) {
  switch (c) {
    case 0: case '"': case '(': case ')': case '+': case '-': case '/': case '*': case ';':
    case '=': case '&': case '|': case '#': case '>': case '<': case '^': case '`': case '{':
    case '}': case '\\': case '%': case 0xA0: case 0xA4: case 0xA5: case 0xB1: case 0xB2:
    case 0xB3: case 0xC8: case 0xC9: case 0xD4: case 0xD7:
      return true;
    // A colon ends a name only as part of ":=". In "a:=1" the name is "a", while "a:b" is
    // collected as one name.
    case ':': return next == '=';
    default: return false;
  }
}

// Digits are included because numbers are collected by Name too and told apart only when they are
// resolved.
bool IsNameStart(uint8_t c, uint8_t next) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c >= 0x80 && c <= 0x9F) return true;
  if (c >= 0xDA && c <= 0xDF) return true;
  switch (c) {
    case '_': case '[': case 0xA7: case 0xAE: case 0xBE: case 0xCE: case 0xCF: case 0xD8:
      return true;
    case ':': return next != '=';
    // With "." as the decimal separator, ".5" starts here and is collected like a name.
    default: return c == static_cast<uint8_t>(gDecimalSeparator);
  }
}

// There is no range for small letters, so callers pass the character through UpperCaseCharStrip
// first.
bool IsNameCharacter(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ') return true;
  if (c >= 0xDA && c <= 0xDF) return true;
  return c == 0xA7 || c == 0xAE || c == 0xBE || c == 0xCE || c == 0xCF;
}

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

std::string_view TrimTrailing(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || uint8_t(text.back()) == kNonBreakingSpace)) {
    text.remove_suffix(1);
  }
  return text;
}

class ByteTokenizer {
 public:
  // Only a view of the text is kept, so the text must outlive the tokenizer.
  ByteTokenizer(std::string_view text, const TokenizeOptions& options)
      : text_(text), resolver_(options) {}

  TokenizedCode Run() {
    while (position_ < text_.size() && !full_) Step(MatchOperator(ScannerAdvance()));
    // The code is moved out, so a tokenizer serves for one line only.
    return std::move(code_);
  }

 private:
  // The character at the position, moving past it: 0 at the end, and a NUL in the text as 1.
  uint8_t ScannerAdvance() {
    if (position_ >= text_.size()) return 0;
    const uint8_t c = text_[position_++];
    return c == 0 ? 1 : c;
  }
  uint8_t ScannerPeekChar(size_t ahead = 0) const {
    if (position_ + ahead >= text_.size()) return 0;
    const uint8_t c = text_[position_ + ahead];
    return c == 0 ? 1 : c;
  }

  // What the resource's operator table makes of the character and those after it.
  uint8_t MatchOperator(uint8_t c) {
    // The first character is already behind the position, so the one that follows it is at
    // distance 0.
    const auto [result, length] = LookUpOperator(c, 0);
    // The length includes the first character, which is already consumed: a spelling of three
    // characters moves the position by two more, and no match moves it by none.
    position_ += length > 0 ? length - 1 : 0;
    return result;
  }
  uint8_t PeekOperator(size_t& length) const {
    // Here the first character is still at the position, so its follower is at distance 1.
    const auto [result, matched] = LookUpOperator(ScannerPeekChar(), 1);
    // A character that matches no spelling counts as one, so a caller that adds the length gets
    // past it.
    length = matched == 0 ? 1 : matched;
    return result;
  }
  // `at` is the distance of the first character's follower from the position.
  std::pair<uint8_t, size_t> LookUpOperator(uint8_t c, size_t at) const {
    for (const OperatorSpelling& entry : gOperatorTable) {
      // An entry with result 0 ends the table. The first entry that matches wins, so a longer
      // spelling is found only if it stands before a shorter one with the same beginning.
      if (entry.result == 0) break;
      if (entry.characters[0] != c) continue;
      bool matches = true;
      for (size_t i = 1; i < entry.length && matches; ++i) {
        // With `at` 1 and i 1 this looks one place past the position, at the second character of
        // the spelling.
        matches = ScannerPeekChar(at + i - 1) == entry.characters[i];
      }
      if (matches) return {entry.result, entry.length};
    }
    return {c, 0};
  }

  void Append(Token token) {
    // Only a full line ends the run. A token refused for another reason is left out and the line
    // goes on.
    if (AppendTokenToCode(code_, token) == kErrMemoryFull) full_ = true;
  }
  void Append(TokenKind kind, uint16_t number = 0) { Append(Token{.kind = kind, .number = number}); }
  void AppendOperator(OperatorCode code) { Append(TokenKind::kOperator, uint16_t(code)); }

  void Step(uint8_t c);
  bool Punctuation(uint8_t c);
  void Comment();
  Str80 CollectUpTo(uint8_t end);
  void Variable(TokenKind kind, Str31 name);
  void InterprocessVariable();
  void Parameter();
  void Name(uint8_t first);

  std::string_view text_;
  size_t position_ = 0;
  NameResolver resolver_;
  TokenizedCode code_;
  bool full_ = false;
};

void ByteTokenizer::Step(uint8_t c) {
  // A comment takes the rest of the line, so no token follows it.
  if (c == '`') return Comment();
  if (Punctuation(c)) return;
  switch (c) {
    case '!': {
      Append({.kind = TokenKind::kLiteral, .literal = TypedValue::Date(TextToDate(CollectUpTo('!')))});
      return;
    }
    case kTimeMark: {
      const uint8_t next = ScannerPeekChar();
      // The mark doubled, or followed by "+" or "-", is an operator; before anything else it opens
      // a time literal that runs to the next mark.
      if (next == kTimeMark || next == '+' || next == '-') {
        ++position_;
        return AppendOperator(next == '+' ? OperatorCode::kSetBit
                              : next == '-' ? OperatorCode::kClearBit
                                            : OperatorCode::kTestBit);
      }
      Append({.kind = TokenKind::kLiteral,
              .literal = TypedValue::Time(TextToTime(CollectUpTo(kTimeMark)))});
      return;
    }
    case kReferenceMark:
      Append({.kind = TokenKind::kExternalRoutine,
              .encoded = ParseExternalReference(CollectUpTo(kReferenceMark))});
      return;
    case kInterprocessMark: return InterprocessVariable();
    case '$': return Parameter();
    default: break;
  }
  // The character itself is already consumed, so the peek gives its follower, which IsNameStart
  // needs to tell ":" from ":=".
  if (IsNameStart(c, ScannerPeekChar())) Name(c);
  // Anything else, spaces and unknown bytes among them, stands between tokens.
}

// Returns false with the position unmoved when the character is not punctuation, so that Step can
// try it as something else.
bool ByteTokenizer::Punctuation(uint8_t c) {
  using enum OperatorCode;
  const uint8_t next = ScannerPeekChar();
  // Moves past the second character and passes the operator on. A conditional expression evaluates
  // only the branch it chooses, so the position moves only for the spelling that matched.
  const auto take = [&](auto result) {
    ++position_;
    return result;
  };
  switch (c) {
    case '(': Append(TokenKind::kOpenParenthesis); break;
    case ')': Append(TokenKind::kCloseParenthesis); break;
    case ';': Append(TokenKind::kSeparator); break;
    case ':':
      // A colon alone is left for Step, where it can begin a name.
      if (next != '=') return false;
      ++position_;
      Append(TokenKind::kAssignment);
      break;
    case '{': Append(TokenKind::kOpenBrace); break;
    case '}': Append(TokenKind::kCloseBrace); break;
    case '+': AppendOperator(kPlus); break;
    case '-':
      if (next == '>') {
        ++position_;
        Append(TokenKind::kPointerOperator);
      } else {
        AppendOperator(kMinus);
      }
      break;
    case '/': AppendOperator(next == '/' ? take(kShiftRight) : kDivide); break;
    case '*':
      AppendOperator(next == '/' ? take(kScaleHeight) : next == '+' ? take(kScaleWidth) : kTimes);
      break;
    case '<':
      // The tests go from the more specific to the plain "<". In "a<<>b" the ">" after the second
      // "<" prevents a shift: the first "<" becomes kLess, and "<>b" is then read as an
      // interprocess variable.
      if (next == '=') {
        AppendOperator(take(kLessOrEqual));
      } else if (next == '<' && ScannerPeekChar(1) != '>') {
        AppendOperator(take(kShiftLeft));
      } else if (next == '>' && IsNameStart(ScannerPeekChar(1), ScannerPeekChar(2))) {
        // The printed form of an interprocess name, the run-time prefix.
        ++position_;
        InterprocessVariable();
      } else {
        AppendOperator(kLess);
      }
      break;
    case '>':
      AppendOperator(next == '=' ? take(kGreaterOrEqual) : next == '>' ? take(kShiftRight) : kGreater);
      break;
    case '=': AppendOperator(kEqual); break;
    case '#': AppendOperator(kNotEqual); break;
    case '&': AppendOperator(kAnd); break;
    case '|': AppendOperator(kOr); break;
    case '^': AppendOperator(next == '|' ? take(kExclusiveOr) : kPower); break;
    case '\\': AppendOperator(next == '\\' ? take(kShiftLeft) : kLongDivide); break;
    case '%': AppendOperator(kModulo); break;
    case '~': AppendOperator(kBitNot); break;
    case '?':
      AppendOperator(next == '+'   ? take(kSetBit)
                     : next == '-' ? take(kClearBit)
                     : next == '?' ? take(kTestBit)
                                   : kTestBit);
      break;
    case kPlusMinusMark: AppendOperator(kPlusMinus); break;
    case kVariableByNameMark: Append(TokenKind::kVariableByName); break;
    case kOpenCharacterMark: Append(TokenKind::kOpenCharacterBracket); break;
    case kCloseCharacterMark: Append(TokenKind::kCloseCharacterBracket); break;
    case kPointerMark: Append(TokenKind::kPointerOperator); break;
    case '"':
      // The next quote ends the text, so a literal cannot contain one.
      Append({.kind = TokenKind::kLiteral, .literal = TypedValue::Alpha(CollectUpTo('"'))});
      break;
    default: return false;
  }
  return true;
}

// The rest of the line; beyond 80 characters the comment is cut.
void ByteTokenizer::Comment() {
  Str80 text;
  while (position_ < text_.size()) {
    const char c = static_cast<char>(ScannerAdvance());
    // Characters past the limit are still consumed, which leaves the position at the end of the
    // text and so ends the run.
    if (text.size() < kMaxCollected) text += c;
  }
  Append({.kind = TokenKind::kComment, .text = text});
}

// The characters up to the end mark, which is consumed, or the end of the line.
Str80 ByteTokenizer::CollectUpTo(uint8_t end) {
  Str80 text;
  while (position_ < text_.size()) {
    const uint8_t c = ScannerAdvance();
    if (c == end) break;
    // What exceeds 80 characters is dropped but still read, so the end mark is found and the rest
    // does not turn into tokens.
    if (text.size() < kMaxCollected) text += static_cast<char>(c);
  }
  return text;
}

void ByteTokenizer::InterprocessVariable() {
  Str80 name;
  size_t length = 0;
  // PeekOperator also sets the length by which the body moves on. Its result only decides whether
  // the name continues; the character kept is the one in the text.
  while (IsNameCharacter(static_cast<uint8_t>(UpperCaseCharStrip(char(PeekOperator(length)))))) {
    const char c = static_cast<char>(ScannerPeekChar());
    position_ += length;
    if (name.size() < kMaxCollected) name += c;
  }
  // Cut to its 31 characters, the name loses the spaces that the cut leaves at its end.
  Append({.kind = TokenKind::kInterprocessVariable,
          .text = Str31(TrimTrailing(Str31(TrimTrailing(name))))});
}

// "$" and digits, a lone "$", "$" before "{", or a local variable's name.
void ByteTokenizer::Parameter() {
  Str80 name;
  size_t length = 0;
  for (;;) {
    const auto upper = static_cast<uint8_t>(UpperCaseCharStrip(char(PeekOperator(length))));
    // A further "$" is collected as well, but it does not count as a letter in the test for a name
    // below.
    if (!IsNameCharacter(upper) && upper != '$') break;
    const char c = static_cast<char>(ScannerPeekChar());
    position_ += length;
    if (name.size() < kMaxCollected) name += c;
  }
  const std::string_view trimmed = TrimTrailing(name);
  if (trimmed.empty()) {
    // The brace is only peeked at, so the next step makes it a token of its own: "${" gives
    // parameter 65535 and then kOpenBrace. A lone "$" is parameter 0.
    return Append(TokenKind::kParameter, ScannerPeekChar() == '{' ? kParameterBeforeBrace : 0);
  }
  // A local is named by what it keeps of the text: a name that would keep digits alone reads back
  // as a parameter, so it is one.
  const Str31 local(TrimTrailing(Str31(trimmed)));
  // One character other than a digit, a space or "$" is enough for a name: "$1a" is the local
  // variable "1a", while "$12" goes on to ParameterToken.
  const bool isName = std::ranges::any_of(local.View(), [](char c) {
    const auto upper = static_cast<uint8_t>(UpperCaseCharStrip(c));
    return upper != '$' && upper != ' ' && !IsDigit(upper);
  });
  if (isName) return Append({.kind = TokenKind::kLocalVariable, .text = local});
  // The whole trimmed text is passed, not the 31 characters kept for a local, and the spelling
  // gets its "$" back for the case where it does not resolve.
  Append(ParameterToken(trimmed, "$" + std::string(trimmed)));
}

void ByteTokenizer::Name(uint8_t first) {
  Str80 name;
  // The first character was consumed by Run and is taken without a test, since Step has already
  // found that it can start a name.
  name += static_cast<char>(first);
  for (;;) {
    size_t length = 0;
    const uint8_t c = PeekOperator(length);
    // The second argument is the character after the whole matched spelling, which decides whether
    // a colon is part of ":=".
    if (IsNameEnd(c, ScannerPeekChar(length))) break;
    position_ += length;
    // At the most the last character is replaced.
    if (name.size() == kMaxCollected) name.resize(kMaxCollected - 1);
    name += static_cast<char>(c);
  }
  // Spaces belong to names, so "Total + 1" collects "Total " up to the plus sign; the space at its
  // end is removed before the name is resolved.
  Append(resolver_.Resolve(TrimTrailing(name)));
}

}  // namespace

EncodedReference ParseExternalReference(std::string_view text) {
  const Str255 separator = SymbolText(Symbol::kSeparator);
  // An empty separator would be found at position 0 of any text, so it is treated as not found.
  const size_t split = separator.empty() ? std::string_view::npos : text.find(separator.View());
  if (split == std::string_view::npos) {
    // Without a separator the whole text is the container's number.
    return {.container = static_cast<uint16_t>(TextToLong(text)), .item = 0};
  }
  // With ";" as the separator, "12;3" gives container 12 and item 3. The package index stays
  // empty, so the reference is stored in its form of five characters.
  return {.container = static_cast<uint16_t>(TextToLong(text.substr(0, split))),
          .item = static_cast<uint16_t>(TextToLong(text.substr(split + separator.size())))};
}

void LoadOperatorTable(ByteSpan bytes) {
  constexpr size_t kEntrySize = 6;
  // Clearing first leaves result 0 in the entries that the bytes do not fill, and that result ends
  // the search in LookUpOperator.
  gOperatorTable = {};
  // Bytes beyond the table's capacity are ignored.
  ByteReader in(bytes.first(std::min(bytes.size(), gOperatorTable.size() * kEntrySize)), kNativeOrder);
  for (OperatorSpelling& entry : gOperatorTable) {
    if (in.Remaining() < kEntrySize) break;
    entry.result = in.U8();
    in.Skip(1);
    // A length of 0 becomes 1 and one of 9 becomes 3, so a match covers at least its first
    // character and comparison goes no further than the third.
    entry.length = std::clamp<uint8_t>(in.U8(), 1, 3);
    for (uint8_t& c : entry.characters) c = in.U8();
    if (entry.result == 0) break;
  }
}

TokenizedCode TokenizeLine(std::string_view text, const TokenizeOptions& options) {
  if (gScriptSystemActive) return TokenizeLineDoubleByte(text, options);
  return ByteTokenizer(text, options).Run();
}

std::vector<TokenizedCode> TokenizeMethodText(std::string_view text,
                                              const TokenizeOptions& options) {
  std::vector<TokenizedCode> lines;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    // When no line end is left, `end` is npos and substr takes the rest of the text.
    lines.push_back(TokenizeLine(text.substr(0, end), options));
    if (end == std::string_view::npos) break;
    // "\r\n" counts as one line end, and any other "\r" or "\n" as one each: "a\r\nb" gives two
    // lines and "a\r\rb" three, the middle one empty. A line end that closes the text adds no
    // empty line, since the loop stops once nothing is left.
    const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

}  // namespace zq

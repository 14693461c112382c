// The tokenizer's path for double-byte scripts. Characters take one or two bytes, and punctuation
// and operators are the texts of the symbol list: a character that begins one of them ends a word,
// and the longest symbol of one or two characters at the position is taken.

#include <algorithm>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/character_codes.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/value_text.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/name_resolver.h"
#include "language/tokens/routine_lists.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

// Counted in bytes, not characters, and equal to the limits that ValidateTokenizedCode sets for
// stored texts and names.
constexpr size_t kMaxLiteral = 80;
constexpr size_t kMaxName = 31;
constexpr uint8_t kNonBreakingSpace = 0xA0;

// Operators of items 16 to 31 and 40 to 46, in item order.
constexpr OperatorCode kFirstOperators[] = {
    OperatorCode::kPlus,         OperatorCode::kMinus,       OperatorCode::kTimes,
    OperatorCode::kDivide,       OperatorCode::kPower,       OperatorCode::kLess,
    OperatorCode::kGreater,      OperatorCode::kEqual,       OperatorCode::kPlusMinus,
    OperatorCode::kNotEqual,     OperatorCode::kAnd,         OperatorCode::kOr,
    OperatorCode::kLessOrEqual,  OperatorCode::kGreaterOrEqual, OperatorCode::kScaleWidth,
    OperatorCode::kScaleHeight};
constexpr int kFirstOperatorItem = 16;
constexpr int kLastFirstOperatorItem = 31;
constexpr int kFirstWordOperatorItem = 40;
constexpr int kLastSymbolItem = 46;

// The item spelled by the text, by binary search of the sorted index when there is one.
int FindSymbolText(std::string_view text) {
  if (text.empty()) return 0;
  // Without an index, the items are compared one by one and the first match wins.
  if (gSymbolIndex.empty()) {
    for (int item = 1; item <= kLastSymbolItem; ++item) {
      if (GetIndexedString(kSymbolList, item) == text) return item;
    }
    return 0;
  }
  // The index holds item numbers sorted by their texts, and must be sorted as PStrCompare orders
  // them or the search misses. The part still to be searched runs from low up to, but not
  // including, high.
  size_t low = 0;
  size_t high = gSymbolIndex.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const int order = PStrCompare(text, GetIndexedString(kSymbolList, gSymbolIndex[middle]));
    if (order == 0) return gSymbolIndex[middle];
    if (order > 0) low = middle + 1;
    else high = middle;
  }
  return 0;
}

// Reads one line from left to right and appends its tokens to code_. Run repeats Step, which skips
// a blank, collects a word or takes a symbol; words go through the resolver to become names,
// fields or numbers. Every Step moves position_ forward by at least one character, which is what
// ends the loop.
class DoubleByteTokenizer {
 public:
  DoubleByteTokenizer(std::string_view text, const TokenizeOptions& options)
      : text_(text), resolver_(options) {}

  TokenizedCode Run() {
    while (position_ < text_.size() && !full_) Step();
    // The code is moved out, so a tokenizer serves for one run.
    return std::move(code_);
  }

 private:
  // The bytes of the character at an offset: one, or two for the first byte of a pair.
  size_t CharacterSize(size_t at) const {
    if (at >= text_.size()) return 0;
    // A first byte with no partner at the end of the text counts as one byte, so no step goes past
    // the end.
    return TbxCharByte(text_, at) == CharByteKind::kFirstOfTwo && at + 1 < text_.size() ? 2 : 1;
  }
  std::string_view CharacterAt(size_t at) const { return text_.substr(at, CharacterSize(at)); }
  bool IsSingleByte(size_t at) const { return CharacterSize(at) == 1; }
  bool BeginsSymbol(size_t at) const {
    const std::string_view c = CharacterAt(at);
    // Tells only that a symbol may start here: ScanSymbol can still find none and return 0.
    return !c.empty() && FindCodeInTypeList(TextToOSTypeSimple(c)) != 0;
  }

  // The symbol at the position, one or two characters, moving past it; 0 for none.
  int ScanSymbol() {
    const size_t first = CharacterSize(position_);
    const size_t second = CharacterSize(position_ + first);
    // The longer symbol is tried first, or its first character would be taken as a symbol of its
    // own. At the last character second is 0 and only the single one is tried.
    if (second != 0) {
      if (const int item = FindSymbolText(text_.substr(position_, first + second))) {
        position_ += first + second;
        return item;
      }
    }
    const int item = FindSymbolText(text_.substr(position_, first));
    // Moves on even when nothing matched. TakeSymbol then drops the character, and Run cannot get
    // stuck on it.
    position_ += first;
    return item;
  }
  int PeekSymbol() {
    const size_t saved = position_;
    const int item = ScanSymbol();
    position_ = saved;
    return item;
  }

  void Append(Token token) {
    // Running out of room ends Run before its next step, and what code_ holds by then is returned.
    if (AppendTokenToCode(code_, token) == kErrMemoryFull) full_ = true;
  }
  void Append(TokenKind kind, uint16_t number = 0) { Append(Token{.kind = kind, .number = number}); }

  // The characters up to the next character that begins a symbol, keeping the given ones.
  std::string CollectWord(std::initializer_list<Symbol> keep) {
    std::string word;
    while (position_ < text_.size()) {
      if (BeginsSymbol(position_)) {
        const size_t saved = position_;
        const int item = ScanSymbol();
        // A kept symbol is copied into the word as it was spelled. Any other, including a
        // character that only looked like a symbol, ends the word and is left for the next Step.
        if (std::ranges::find(keep, Symbol(item)) == keep.end()) {
          position_ = saved;
          break;
        }
        word += text_.substr(saved, position_ - saved);
        continue;
      }
      word += CharacterAt(position_);
      position_ += CharacterSize(position_);
    }
    return word;
  }
  // The characters up to the next symbol `end`, which is consumed, or the end of the line.
  std::string CollectUpTo(Symbol end) {
    std::string text;
    while (position_ < text_.size()) {
      const size_t saved = position_;
      if (BeginsSymbol(position_) && ScanSymbol() == int(end)) break;
      // ScanSymbol may have passed two characters, the second of which could begin the end symbol.
      // Going back and advancing by a single character keeps it from being skipped.
      position_ = saved + CharacterSize(saved);
      text += text_.substr(saved, position_ - saved);
    }
    return text;
  }
  // Trailing spaces, which are single bytes and not the second of a pair.
  std::string_view Trim(std::string_view text) const {
    while (!text.empty() && (text.back() == ' ' || uint8_t(text.back()) == kNonBreakingSpace) &&
           TbxCharByte(text, text.size() - 1) == CharByteKind::kSingle) {
      text.remove_suffix(1);
    }
    return text;
  }
  // At most the length, without splitting a pair.
  std::string_view Cut(std::string_view text, size_t length) const {
    size_t at = 0;
    while (at < text.size()) {
      const size_t size = TbxCharByte(text, at) == CharByteKind::kFirstOfTwo ? 2 : 1;
      // The length is in bytes: three pairs cut to 5 give two pairs, 4 bytes.
      if (at + size > length) break;
      at += size;
    }
    // A first byte without its partner at the end still counts as two, which puts at one past the
    // text; the minimum brings it back.
    return text.substr(0, std::min(at, text.size()));
  }

  bool IsDigitStart(size_t at) const {
    if (!IsSingleByte(at)) return false;
    const auto c = static_cast<uint8_t>(text_[at]);
    // A number may begin with the decimal separator alone.
    if (c == static_cast<uint8_t>(gDecimalSeparator)) return true;
    // Each entry is the zero of a run of ten digits, and an entry of 0 is unused.
    return std::ranges::any_of(gDigitZeros, [&](uint8_t zero) { return zero != 0 && c >= zero && c < zero + 10; });
  }

  void Step();
  void Word();
  void TakeSymbol(int item);
  void Parameter();

  std::string_view text_;
  // A byte offset that stands at the start of a character between steps, never on the second byte
  // of a pair.
  size_t position_ = 0;
  NameResolver resolver_;
  TokenizedCode code_;
  bool full_ = false;
};

// Blanks are dropped only here, in front of a token. CollectWord stops at symbols, so blanks
// inside a name stay in it and Trim removes those at its end.
void DoubleByteTokenizer::Step() {
  const auto c = static_cast<uint8_t>(text_[position_]);
  if (IsSingleByte(position_) && (c == ' ' || c == '\t')) {
    ++position_;
    return;
  }
  if (!BeginsSymbol(position_)) return Word();
  TakeSymbol(ScanSymbol());
}

void DoubleByteTokenizer::Word() {
  const bool isNumber = IsDigitStart(position_);
  // A name keeps its subfield marks, so a field and its subfields reach the resolver as one word.
  // A number stops at every symbol.
  const std::string word = isNumber ? CollectWord({}) : CollectWord({Symbol::kSubfieldMark});
  const std::string_view name = Trim(word);
  // A word of nothing but non-breaking spaces gives no token.
  if (name.empty()) return;
  Append(isNumber ? resolver_.ResolveNumber(name) : resolver_.Resolve(name.substr(0, kMaxLiteral)));
}

// Runs once the parameter mark has been consumed. Digits after it make a numbered parameter, other
// characters a local variable, and nothing at all the number 0, or kParameterBeforeBrace if a
// brace comes next.
void DoubleByteTokenizer::Parameter() {
  const std::string collected = CollectWord({});
  const std::string_view name = Trim(collected);
  if (name.empty()) {
    // Blanks after the mark were already collected and trimmed, so the brace is found even behind
    // them.
    return Append(TokenKind::kParameter,
                  PeekSymbol() == int(Symbol::kOpenBrace) ? kParameterBeforeBrace : 0);
  }
  // The first byte of a pair is ruled out before it is tested as a digit, since half a character
  // says nothing about the whole.
  if (TbxCharByte(name, 0) != CharByteKind::kFirstOfTwo && IsDigitCharacter(name.front())) {
    return Append(
        ParameterToken(name, SymbolText(Symbol::kParameterMark).ToString() + std::string(name)));
  }
  // Stored without its mark, which TokenText writes in front again.
  Append({.kind = TokenKind::kLocalVariable, .text = Str31(Cut(name, kMaxName))});
}

void DoubleByteTokenizer::TakeSymbol(int item) {
  using enum TokenKind;
  if (item >= kFirstOperatorItem && item <= kLastFirstOperatorItem) {
    // Item 18 is entry 2 of the table, kTimes.
    return Append(kOperator, uint16_t(kFirstOperators[item - kFirstOperatorItem]));
  }
  if (item >= kFirstWordOperatorItem && item <= kLastSymbolItem) {
    // These items rely on consecutive operator codes: item 42 is kExclusiveOr plus 2.
    return Append(kOperator, uint16_t(int(OperatorCode::kExclusiveOr) + item - kFirstWordOperatorItem));
  }
  switch (Symbol(item)) {
    case Symbol::kSeparator: return Append(kSeparator);
    case Symbol::kTableOpen: {
      // The opening mark is already consumed, so it is put back in front. The closing and subfield
      // marks are kept, so the resolver gets the table, field and subfields in one piece.
      const std::string name = SymbolText(Symbol::kTableOpen).ToString() +
                               CollectWord({Symbol::kSubfieldMark, Symbol::kTableClose});
      return Append(resolver_.ResolveField(Trim(name).substr(0, kMaxLiteral)));
    }
    case Symbol::kDateMark: {
      const std::string text = CollectUpTo(Symbol::kDateMark);
      return Append({.kind = kLiteral, .literal = TypedValue::Date(TextToDate(Trim(text)))});
    }
    case Symbol::kQuote: {
      // Not trimmed, unlike a date: blanks inside the quotes belong to the value. Without a
      // closing quote the text runs to the end of the line.
      const std::string text = CollectUpTo(Symbol::kQuote);
      return Append({.kind = kLiteral, .literal = TypedValue::Alpha(Cut(text, kMaxLiteral))});
    }
    case Symbol::kOpenParenthesis: return Append(kOpenParenthesis);
    case Symbol::kCloseParenthesis: return Append(kCloseParenthesis);
    case Symbol::kOpenBrace: return Append(kOpenBrace);
    case Symbol::kCloseBrace: return Append(kCloseBrace);
    case Symbol::kCommentMark: {
      const std::string_view rest = Cut(text_.substr(position_), kMaxLiteral);
      // The rest of the line belongs to the comment, so what lies beyond the limit is dropped, not
      // read as code.
      position_ = text_.size();
      return Append({.kind = kComment, .text = rest});
    }
    case Symbol::kParameterMark: return Parameter();
    case Symbol::kVariableByName: return Append(kVariableByName);
    case Symbol::kAssignment: return Append(kAssignment);
    case Symbol::kPointer: return Append(kPointerOperator);
    case Symbol::kOpenCharacterBracket: return Append(kOpenCharacterBracket);
    case Symbol::kCloseCharacterBracket: return Append(kCloseCharacterBracket);
    case Symbol::kLongDivide: return Append(kOperator, uint16_t(OperatorCode::kLongDivide));
    case Symbol::kModulo: return Append(kOperator, uint16_t(OperatorCode::kModulo));
    case Symbol::kTimeMark: {
      const std::string text = CollectUpTo(Symbol::kTimeMark);
      return Append({.kind = kLiteral, .literal = TypedValue::Time(TextToTime(text))});
    }
    case Symbol::kReferenceMark: {
      const std::string text = CollectUpTo(Symbol::kReferenceMark);
      return Append({.kind = kExternalRoutine, .encoded = ParseExternalReference(Trim(text))});
    }
    case Symbol::kInterprocessMark: {
      const std::string name = CollectWord({});
      // Only the name is stored; the detokenizer's InterprocessText adds the mark.
      return Append({.kind = kInterprocessVariable, .text = Str31(Cut(Trim(name), kMaxName))});
    }
    default: return;  // the closing marks, the unresolved-name mark, and what is no symbol
  }
}

}  // namespace

TokenizedCode TokenizeLineDoubleByte(std::string_view text, const TokenizeOptions& options) {
  return DoubleByteTokenizer(text, options).Run();
}

}  // namespace zq

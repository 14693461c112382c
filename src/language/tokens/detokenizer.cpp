/*
 * Turns tokenized code back into source text, as one line or as runs for drawing. DetokenizeLine
 * and SyntaxRuns both walk the token bytes with ReadToken until it reports the end of the line,
 * and hand each token to TokenText, which chooses a helper by the token's kind. DetokenizeLine
 * also tracks what the tokenizer would be reading after each text, so that Separation can keep
 * neighbours from merging; SyntaxRuns adds no separators. The result depends on shared state: the
 * symbol and word lists, the decimal separator, the script system flag, the structure's tables and
 * the loaded packages.
 */
#include "language/tokens/detokenizer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/hex_text.h"
#include "foundation/text/number_format.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "language/interpreter.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/method_table.h"
#include "language/tokens/tokenizer.h"
#include "platform/memory/byte_reader.h"
#include "platform/text/text_services.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

// Tokens are written one after the other with nothing between them: spacing comes only from the
// texts themselves (the spacer around word operators, comments and unresolved names, the space
// after a keyword). Only where two texts would read as one token, as two names do or "<" and ">",
// does something stand between them.

namespace zq {
namespace {

constexpr size_t kMaxNameLength = 31;
constexpr FourCC kConstantListType = "ZQK#"_cc;
constexpr uint8_t kNonBreakingSpace = 0xCA;
// Ends a name, or the name of a local, and is skipped: the mark around unresolved names.
constexpr std::string_view kNameSeparator = "\xA5";
// What an infinity reads back as: a number beyond the largest.
constexpr std::string_view kInfinityText = "1e999";

// Between word operators and their operands: a non-breaking space, which the tokenizer skips.
std::string Spacer() { return gScriptSystemActive ? " " : "\xCA"; }

std::string Text(Symbol symbol) { return SymbolText(symbol).ToString(); }
std::string WordOperator(int item) { return GetIndexedString(kWordOperatorList, item).ToString(); }
std::string Spaced(std::string text) { return Spacer() + text + Spacer(); }

// Codes below 18 index kPlain directly, so its order must stay that of OperatorCode. Higher codes
// take their words from the word operator list, whose items count from 1: code 18 is item 1, code
// 19 item 2.
std::string OperatorText(int code) {
  using enum zq::Symbol;
  static constexpr zq::Symbol kPlain[] = {
      kPlus,           kMinus,     kDivide,    kTimes,      kLess,       kGreater,
      kEqual,          kNotEqual,  kAnd,       kOr,         kPower,      kLessOrEqual,
      kGreaterOrEqual, kPlusMinus, kTimesPlus, kTimesSlash, kLongDivide, kModulo};
  constexpr int kFirstWordOperator = 18;
  constexpr int kBitNot = 19;
  // A code out of range gives no text, and DetokenizeLine passes over a token without text.
  if (code < 0 || code >= kOperatorCount) return {};
  if (code < kFirstWordOperator) {
    const std::string text = Text(kPlain[code]);
    // These two are symbols, but get spacers as the word operators do.
    return code == int(OperatorCode::kAnd) || code == int(OperatorCode::kOr) ? Spaced(text) : text;
  }
  const std::string text = WordOperator(code - kFirstWordOperator + 1);
  return code == kBitNot ? text : Spaced(text);
}

std::string FieldName(const FieldArray* fields, int field) {
  return fields != nullptr && fields->Has(field) ? (*fields)[field].name.ToString() : std::string();
}

// Table 0 stands for the local fields, and then no table name is written. Each subfield is looked
// up in the subtable of the field before it: for table 2, field 3 and subfield 1, the last name is
// that of field 1 in field 3's subtable. Where a level is missing, the marks are still written,
// with empty names between them.
std::string FieldText(const FieldReference& reference, const FieldArray* localFields) {
  std::string text;
  const FieldArray* fields = localFields;
  if (reference.table != 0) {
    fields = TableFields(reference.table);
    text = Text(Symbol::kTableOpen) + TableName(reference.table).ToString() +
           Text(Symbol::kTableClose);
  }
  text += FieldName(fields, reference.field);
  const FieldArray* level = fields ? fields->Subtable(reference.field) : nullptr;
  for (const int16_t subfield : reference.subfields) {
    text += Text(Symbol::kSubfieldMark) + FieldName(level, subfield);
    level = level ? level->Subtable(subfield) : nullptr;
  }
  return text;
}

// The shortest digits that read back as the same double. An exponent is written without its sign,
// which would read as an operator, and a number that would need a negative one is written out.
std::string RealLiteralText(double value) {
  // Not-a-number has no literal form, so its token yields no text.
  if (std::isnan(value)) return {};
  const std::string sign = value < 0 ? "-" : "";
  const double magnitude = std::abs(value);
  if (std::isinf(magnitude)) return sign + std::string(kInfinityText);
  // Sized for the written-out form: the smallest doubles need more than 300 zeros after the point.
  char digits[512];
  std::string text(digits, std::to_chars(digits, std::end(digits), magnitude).ptr);
  if (const size_t mark = text.find('e'); mark != std::string::npos) {
    // For 0.0000001 the shortest form is 1e-07, whose minus would split the literal, so the digits
    // are produced again in fixed notation.
    if (text[mark + 1] == '-') {
      text.assign(digits,
                  std::to_chars(digits, std::end(digits), magnitude, std::chars_format::fixed).ptr);
    } else {
      // to_chars gives every exponent a sign, so the character after the e is a plus here: 1e+21
      // becomes 1e21.
      text.erase(mark + 1, 1);
    }
  }
  // to_chars writes a point whatever the locale, so the separator in force is put in afterwards.
  std::ranges::replace(text, '.', gDecimalSeparator);
  return sign + text;
}

// A negative time is what hours beyond 596523 wrapped round to when it was read: they are written
// out, to wrap round again.
std::string TimeText(int32_t time) {
  if (time >= 0) return TimeToText(time, TimeFormat::kHourMinuteSecond).ToString();
  const auto seconds = static_cast<uint32_t>(time);
  constexpr uint32_t kHour = 3600;
  const std::string minutes =
      TimeToText(static_cast<int32_t>(seconds % kHour), TimeFormat::kHourMinuteSecond).ToString();
  // The remainder is under an hour, so its text starts with two hour digits, which are cut off to
  // make way for the full count. A time of -1 is 4294967295 seconds: 1193046 hours and 1695
  // seconds, the latter being 28 minutes and 15 seconds.
  return std::to_string(seconds / kHour) + minutes.substr(std::string_view("00").size());
}

std::string LiteralText(const TypedValue& value) {
  switch (value.Kind()) {
    case ValueKind::kReal: return RealLiteralText(value.AsReal());
    case ValueKind::kDate:
      return Text(Symbol::kDateMark) +
             DateToText(value.AsDate(), DateFormat::kNumericPadded).ToString() +
             Text(Symbol::kDateMark);
    // Written in hexadecimal from the unsigned bits, so -1 is formatted from 4294967295. This also
    // keeps a longint distinct from a real, which is written in decimal.
    case ValueKind::kLongint:
      return NumberToHexText(static_cast<uint32_t>(value.AsLong()), true).ToString();
    case ValueKind::kTime:
      return Text(Symbol::kTimeMark) + TimeText(value.AsLong()) + Text(Symbol::kTimeMark);
    case ValueKind::kInt64: return {};
    default: return Text(Symbol::kQuote) + std::string(value.AsText()) + Text(Symbol::kQuote);
  }
}

// A package routine by its name while the package is loaded, else by its numbers.
std::string ExternalRoutineName(const Token& token) {
  // Without encoded numbers, the token's own text is the name.
  if (!token.encoded) return token.text.ToString();
  if (const ExternalRoutine* routine = ExternalRoutineAt(GetPluginCommandNumber(*token.encoded))) {
    return routine->name.ToString();
  }
  // Container 3 and item 2 become "3", the separator and "2" between two reference marks. The
  // double-byte tokenizer hands what stands between such marks to ParseExternalReference.
  const std::string mark = Text(Symbol::kReferenceMark);
  return Str31(mark + std::to_string(token.encoded->container) + Text(Symbol::kSeparator) +
               std::to_string(token.encoded->item) + mark)
      .ToString();
}

// A constant by its resource's item, up to the ":" that begins its value.
std::string ConstantName(const Token& token) {
  if (!token.encoded) return token.text.ToString();
  const RawHandle list =
      TbxGetResource(kConstantListType, static_cast<ResourceId>(token.encoded->container));
  // The list is a 16-bit count followed by length-prefixed strings. They vary in length, so item 3
  // can be reached only by reading the two before it.
  ByteReader in(list.Span(), kNativeOrder);
  const int count = in.U16();
  // A view into the resource's bytes: the list handle has to outlive it, and the return below
  // copies the name out.
  std::string_view item;
  for (int i = 1; i <= count && i <= token.encoded->item && in.Ok(); ++i) item = in.PText();
  // Item 0 never enters the loop and an item above the count leaves it early, so both must be
  // refused here, as must a list that ends before the item.
  if (!in.Ok() || token.encoded->item == 0 || token.encoded->item > count) return {};
  // Without a ":" find gives npos, and the name is then cut at 31 bytes.
  return std::string(item.substr(0, std::min(item.find(':'), kMaxNameLength)));
}

// The empty text for other kinds is relied on: ReadingAfter and SyntaxRuns both tell a keyword by
// its text not being empty.
std::string KeywordTextOf(TokenKind kind) {
  using enum TokenKind;
  switch (kind) {
    case kIf: return KeywordText(Keyword::kIf).ToString() + " ";
    case kElse: return KeywordText(Keyword::kElse).ToString() + " ";
    case kEndIf: return KeywordText(Keyword::kEndIf).ToString() + " ";
    case kWhile: return KeywordText(Keyword::kWhile).ToString() + " ";
    case kEndWhile: return KeywordText(Keyword::kEndWhile).ToString() + " ";
    case kCaseOf: return KeywordText(Keyword::kCaseOf).ToString() + " ";
    case kCaseBranch: return KeywordText(Keyword::kCaseBranch).ToString() + " ";
    case kEndCase: return KeywordText(Keyword::kEndCase).ToString() + " ";
    case kFor: return KeywordText(Keyword::kFor).ToString() + " ";
    case kEndFor: return KeywordText(Keyword::kEndFor).ToString() + " ";
    case kRepeat: return KeywordText(Keyword::kRepeat).ToString() + " ";
    case kUntil: return KeywordText(Keyword::kUntil).ToString() + " ";
    default: return {};
  }
}

// The printed prefix reads back as an interprocess name only before the start of a name; the
// tokenizer's own mark always does.
std::string InterprocessText(std::string_view name) {
  constexpr std::string_view kInterprocessMark = "\xD7";
  const bool prefixReads =
      gScriptSystemActive || (!name.empty() && IsNameStart(name[0], name.size() > 1 ? name[1] : 0));
  return (prefixReads ? Text(Symbol::kInterprocessMark) : std::string(kInterprocessMark)) +
         std::string(name);
}

// What the byte-driven tokenizer is reading when a token's text ends.
enum class Reading { kNothing, kName, kLocalName, kInterprocessName, kPunctuation };

// The answer follows the token's kind, except for a package routine, where the text decides. Texts
// that carry their own closing mark, such as quoted text, dates and times, leave nothing open.
Reading ReadingAfter(const Token& token, std::string_view text) {
  using enum TokenKind;
  switch (token.kind) {
    case kCommand:
    case kField:
    case kProcessVariable:
    case kProjectMethod:
    case kConstant: return Reading::kName;
    case kExternalRoutine:
      // A reference by numbers is closed by its own mark, while a routine's name runs on into a
      // following name.
      return text.starts_with(Text(Symbol::kReferenceMark)) ? Reading::kNothing : Reading::kName;
    case kLiteral:
      // Digits run on like a name: a letter or digit written straight after them would be taken
      // into the number.
      return token.literal.Kind() == ValueKind::kReal || token.literal.Kind() == ValueKind::kLongint
                 ? Reading::kName
                 : Reading::kNothing;
    case kParameter:
    case kLocalVariable: return Reading::kLocalName;
    case kInterprocessVariable: return Reading::kInterprocessName;
    case kComment:
    case kUnresolvedName: return Reading::kNothing;
    // A keyword still counts as a name despite the space at its end. What is left is operators,
    // brackets, separators and the like, which can only merge with another operator character.
    default: return KeywordTextOf(token.kind).empty() ? Reading::kPunctuation : Reading::kName;
  }
}

// Pairs of characters that the tokenizer reads as one operator.
bool JoinsAsOperator(uint8_t first, uint8_t second) {
  switch (first) {
    case '-': return second == '>';
    case '/': return second == '/';
    case '*': return second == '/' || second == '+';
    case '<': return second == '=' || second == '<' || second == '>';
    case '>': return second == '=' || second == '>';
    case '^': return second == '|';
    case '\\': return second == '\\';
    case '?': return second == '+' || second == '-' || second == '?';
    case ':': return second == '=';
    default: return false;
  }
}

// What must stand between the text so far and the next token's text for both to read back as
// they are. Spacers before the next text are trimmed from a name, and do not end it.
std::string Separation(Reading reading, std::string_view before, std::string_view next) {
  // Nothing can merge at the start of a line or with an empty text, and with a script system
  // active no separator is added at all.
  if (before.empty() || next.empty() || gScriptSystemActive) return {};
  const auto last = static_cast<uint8_t>(before.back());
  // Looks past leading spacers, since they do not end a name. If the text is nothing but spacers,
  // find gives npos, the minimum is the text's size, and first becomes 0.
  const std::string_view after =
      next.substr(std::min(next.find_first_not_of(char(kNonBreakingSpace)), next.size()));
  const auto first = static_cast<uint8_t>(after.empty() ? 0 : after[0]);
  switch (reading) {
    case Reading::kName: {
      // IsNameEnd also gets the second byte, or 0 where there is none. The other test covers a
      // name ending in ":" before "=", which together would read as an assignment.
      const bool joins = !IsNameEnd(first, after.size() > 1 ? uint8_t(after[1]) : 0) ||
                         (last == ':' && next[0] == '=');
      return joins ? std::string(kNameSeparator) : std::string();
    }
    case Reading::kLocalName:
    case Reading::kInterprocessName: {
      const auto upper = static_cast<uint8_t>(UpperCaseCharStrip(char(first)));
      // The local $a followed by the variable b would read back as $ab, so the separator goes
      // between them. A local is also kept apart from a "$" that follows.
      const bool joins = IsNameCharacter(upper) || (reading == Reading::kLocalName && first == '$');
      return joins ? std::string(kNameSeparator) : std::string();
    }
    case Reading::kPunctuation:
      // Compares the very first byte, not the one after the spacers: a spacer at the front already
      // keeps two operators apart.
      return JoinsAsOperator(last, uint8_t(next[0])) ? Spacer() : std::string();
    default: return {};
  }
}

}  // namespace

// Works on one token without knowing its neighbours, so whatever depends on what stands next to it
// is left to DetokenizeLine. A kind that is neither listed nor a keyword gives an empty text.
std::string TokenText(const Token& token, const FieldArray* localFields) {
  using enum TokenKind;
  switch (token.kind) {
    case kOperator: return OperatorText(token.number);
    case kCommand: return RoutineName(token.number).ToString();
    case kLiteral: return LiteralText(token.literal);
    case kField: return FieldText(token.field, localFields);
    case kOpenParenthesis: return Text(Symbol::kOpenParenthesis);
    case kCloseParenthesis: return Text(Symbol::kCloseParenthesis);
    case kSeparator: return Text(Symbol::kSeparator);
    case kAssignment: return Text(Symbol::kAssignment);
    case kProcessVariable:
    case kProjectMethod: return token.text.ToString();
    case kVariableByName: return Text(Symbol::kVariableByName);
    case kParameter:
      // The number that stands for "$" before "{" is left out. DetokenizeLine adds it again where
      // no brace follows.
      return Text(Symbol::kParameterMark) +
             (token.number == kParameterBeforeBrace ? std::string() : std::to_string(token.number));
    case kExternalRoutine: return ExternalRoutineName(token);
    case kComment: return Spacer() + Spacer() + Text(Symbol::kCommentMark) + token.text.ToString();
    case kOpenBrace: return Text(Symbol::kOpenBrace);
    case kCloseBrace: return Text(Symbol::kCloseBrace);
    case kLocalVariable: return Text(Symbol::kParameterMark) + token.text.ToString();
    case kUnresolvedName: {
      const std::string mark = Text(Symbol::kUnresolvedMark);
      return Spacer() + mark + token.text.ToString() + mark + Spacer();
    }
    // Taken from the word operator list, but without the spacers that OperatorText adds.
    case kPointerOperator: return WordOperator(8);
    case kOpenCharacterBracket: return Text(Symbol::kOpenCharacterBracket);
    case kCloseCharacterBracket: return Text(Symbol::kCloseCharacterBracket);
    case kInterprocessVariable: return InterprocessText(token.text);
    case kConstant: return ConstantName(token);
    default: return KeywordTextOf(token.kind);
  }
}

// ReadToken moves the offset past each token. It reports damaged bytes as the end of the line, so
// a damaged line yields the text up to the damage and the loop still ends.
DetokenizedLine DetokenizeLine(const TokenizedCode& code, const FieldArray* localFields,
                               size_t markOffset) {
  DetokenizedLine line;
  size_t offset = 0;
  Reading reading = Reading::kNothing;
  for (;;) {
    const Token token = ReadToken(code, offset);
    if (token.kind == TokenKind::kEndOfLine) break;
    std::string text = TokenText(token, localFields);
    // The prefix alone reads back as that number only before a brace.
    size_t next = offset;
    // Looks ahead with a copy of the offset, so the token after the parameter is not consumed.
    if (token.kind == TokenKind::kParameter && token.number == kParameterBeforeBrace &&
        ReadToken(code, next).kind != TokenKind::kOpenBrace) {
      text += std::to_string(token.number);
    }
    // A token without text leaves the reading state alone, so names on either side of it are still
    // kept apart.
    if (!text.empty()) {
      // Separation needs the state left by the previous token, so it must run before reading is
      // updated and before the new text is appended.
      line.text += Separation(reading, line.text, text);
      reading = ReadingAfter(token, text);
    }
    // The offset is already past the token here. With tokens ending at 4 and 9, a mark offset of 6
    // picks the second. The mark starts after any separator, which is therefore not part of it; if
    // no token reaches the offset, both values stay kNoMark.
    if (markOffset != kNoMark && line.markStart == kNoMark && offset >= markOffset) {
      line.markStart = line.text.size();
      line.markLength = text.size();
    }
    line.text += text;
  }
  return line;
}

std::string DetokenizeFormula(const TokenizedCode& code, const FieldArray* localFields) {
  return DetokenizeLine(code, localFields).text;
}

// Gives one run for each token, even one whose text is empty, so runs and tokens correspond by
// position. The texts are meant for drawing: a space is added after methods, package routines and
// constants, and a lone "$" gets no number.
std::vector<SyntaxRun> SyntaxRuns(const TokenizedCode& code, const FieldArray* localFields) {
  // The faces are style bits: bold 1 and italic 2 add up to 3.
  enum Face : uint8_t { kPlain = 0, kBold = 1, kItalic = 2, kBoldItalic = 3, kUnderline = 4 };
  std::vector<SyntaxRun> runs;
  size_t offset = 0;
  for (;;) {
    const Token token = ReadToken(code, offset);
    if (token.kind == TokenKind::kEndOfLine) break;
    SyntaxRun run{.text = TokenText(token, localFields)};
    using enum TokenKind;
    switch (token.kind) {
      case kCommand: run.face = kBold, run.colourClass = 5; break;
      case kField:
        // A reference with a table but no field names the table itself and has its own colour
        // class.
        run.colourClass = token.field.field == 0 && token.field.table != 0 ? 2 : 1;
        break;
      case kProcessVariable: run.colourClass = 3; break;
      case kProjectMethod: run.face = kItalic, run.colourClass = 4, run.text += " "; break;
      case kParameter: run.colourClass = 11; break;
      case kExternalRoutine: run.face = kBoldItalic, run.colourClass = 7, run.text += " "; break;
      case kComment: run.colourClass = 9; break;
      case kLocalVariable: run.colourClass = 10; break;
      case kUnresolvedName: run.colourClass = 8; break;
      case kInterprocessVariable: run.colourClass = 12; break;
      case kConstant: run.face = kUnderline, run.colourClass = 13, run.text += " "; break;
      default:
        // Keywords are the only remaining kinds that get a style; operators, punctuation and
        // literals keep face 0 and class 0.
        if (!KeywordTextOf(token.kind).empty()) run.face = kBold, run.colourClass = 6;
        break;
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace zq

#include "language/tokens/detokenizer.h"

#include <string>

#include "foundation/resources/indexed_strings.h"
#include "foundation/text/hex_text.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "language/interpreter.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/method_table.h"
#include "platform/memory/byte_reader.h"
#include "platform/text/text_services.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

// Tokens are written one after the other with nothing between them: spacing comes only from the
// texts themselves (the spacer around word operators, comments and unresolved names, the space
// after a keyword).

namespace zq {
namespace {

constexpr uint16_t kParameterBeforeBrace = 65535;
constexpr size_t kMaxNameLength = 31;
constexpr FourCC kConstantListType = "ZQK#"_cc;

// Between word operators and their operands: a non-breaking space, which the tokenizer skips.
std::string Spacer() { return gScriptSystemActive ? " " : "\xCA"; }

std::string Text(Symbol symbol) { return SymbolText(symbol).ToString(); }
std::string WordOperator(int item) { return GetIndexedString(kWordOperatorList, item).ToString(); }
std::string Spaced(std::string text) { return Spacer() + text + Spacer(); }

std::string OperatorText(int code) {
  using enum zq::Symbol;
  static constexpr zq::Symbol kPlain[] = {
      kPlus,  kMinus,      kDivide,       kTimes,          kLess,      kGreater,   kEqual,
      kNotEqual, kAnd,     kOr,           kPower,          kLessOrEqual, kGreaterOrEqual,
      kPlusMinus, kTimesPlus, kTimesSlash, kLongDivide,    kModulo};
  constexpr int kFirstWordOperator = 18;
  constexpr int kBitNot = 19;
  if (code < 0 || code >= kOperatorCount) return {};
  if (code < kFirstWordOperator) {
    const std::string text = Text(kPlain[code]);
    return code == int(OperatorCode::kAnd) || code == int(OperatorCode::kOr) ? Spaced(text) : text;
  }
  const std::string text = WordOperator(code - kFirstWordOperator + 1);
  return code == kBitNot ? text : Spaced(text);
}

std::string FieldName(const FieldArray* fields, int field) {
  return fields != nullptr && fields->Has(field) ? (*fields)[field].name.ToString() : std::string();
}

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

std::string LiteralText(const TypedValue& value) {
  switch (value.Kind()) {
    case ValueKind::kReal: return RealToText(value.AsReal()).ToString();
    case ValueKind::kDate:
      return Text(Symbol::kDateMark) +
             DateToText(value.AsDate(), DateFormat::kNumericPadded).ToString() +
             Text(Symbol::kDateMark);
    case ValueKind::kLongint:
      return NumberToHexText(static_cast<uint32_t>(value.AsLong()), true).ToString();
    case ValueKind::kTime:
      return Text(Symbol::kTimeMark) +
             TimeToText(value.AsLong(), TimeFormat::kHourMinuteSecond).ToString() +
             Text(Symbol::kTimeMark);
    case ValueKind::kInt64: return {};
    default:
      return Text(Symbol::kQuote) + std::string(value.AsText()) + Text(Symbol::kQuote);
  }
}

// A package routine by its name while the package is loaded, else by its numbers.
std::string ExternalRoutineName(const Token& token) {
  if (!token.encoded) return token.text.ToString();
  if (const ExternalRoutine* routine = ExternalRoutineAt(GetPluginCommandNumber(*token.encoded))) {
    return routine->name.ToString();
  }
  const std::string mark = Text(Symbol::kReferenceMark);
  return Str31(mark + std::to_string(token.encoded->container) + Text(Symbol::kSeparator) +
               std::to_string(token.encoded->item) + mark)
      .ToString();
}

// A constant by its resource's item, up to the ":" that begins its value.
std::string ConstantName(const Token& token) {
  if (!token.encoded) return token.text.ToString();
  const RawHandle list = TbxGetResource(kConstantListType, static_cast<ResourceId>(token.encoded->container));
  ByteReader in(list.Span(), kNativeOrder);
  const int count = in.U16();
  std::string_view item;
  for (int i = 1; i <= count && i <= token.encoded->item && in.Ok(); ++i) item = in.PText();
  if (!in.Ok() || token.encoded->item == 0 || token.encoded->item > count) return {};
  return std::string(item.substr(0, std::min(item.find(':'), kMaxNameLength)));
}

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

}  // namespace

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
    case kPointerOperator: return WordOperator(8);
    case kOpenCharacterBracket: return Text(Symbol::kOpenCharacterBracket);
    case kCloseCharacterBracket: return Text(Symbol::kCloseCharacterBracket);
    case kInterprocessVariable: return Text(Symbol::kInterprocessMark) + token.text.ToString();
    case kConstant: return ConstantName(token);
    default: return KeywordTextOf(token.kind);
  }
}

DetokenizedLine DetokenizeLine(const TokenizedCode& code, const FieldArray* localFields,
                               size_t markOffset) {
  DetokenizedLine line;
  size_t offset = 0;
  for (;;) {
    const Token token = ReadToken(code, offset);
    if (token.kind == TokenKind::kEndOfLine) break;
    const std::string text = TokenText(token, localFields);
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

std::vector<SyntaxRun> SyntaxRuns(const TokenizedCode& code, const FieldArray* localFields) {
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
      case kField: run.colourClass = token.field.field == 0 && token.field.table != 0 ? 2 : 1; break;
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
        if (!KeywordTextOf(token.kind).empty()) run.face = kBold, run.colourClass = 6;
        break;
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace zq

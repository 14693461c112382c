/*
 * Tokens are converted here between Token values and their stored bytes: a kind byte, a reserved
 * byte, a payload, and padding to an even length. PayloadOf picks the payload's layout from the
 * kind for both ReadToken and AppendTokenToCode, so a change of layout must be made on both sides.
 * FromBlock and ToBlock put the 16-byte line header around these bytes. DecodedLine runs ReadToken
 * over a whole line once and then answers reads by offset, and DecodedLineOf keeps such lines for
 * each thread under the address of their code.
 */
#include "language/tokens/tokenized_code.h"

#include <unordered_map>

#include "foundation/numbers/extended_real.h"

namespace zq {
namespace {

constexpr size_t kCodeHeaderSize = 16;
// These zero bytes follow the tokens in a block but are not counted in its size, and FromBlock
// does not read them.
constexpr size_t kSpareBytes = 4;
constexpr uint16_t kHostCodeMarker = 0xFFFF;  // in place of the number of token bytes
// As the first character of a stored name, this tells ReadReference that numbers follow in place
// of text.
constexpr uint8_t kEncodedReferenceMark = 2;

// What follows a token's kind byte and its reserved byte.
enum class Payload { kInvalid, kNone, kByte, kWord, kLiteral, kField, kName, kReference, kText };

Payload PayloadOf(TokenKind kind) {
  using enum TokenKind;
  switch (kind) {
    case kOperator: return Payload::kByte;
    case kCommand:
    case kParameter: return Payload::kWord;
    case kLiteral: return Payload::kLiteral;
    case kField: return Payload::kField;
    case kProcessVariable:
    case kProjectMethod:
    case kLocalVariable:
    case kInterprocessVariable: return Payload::kName;
    case kExternalRoutine:
    case kConstant: return Payload::kReference;
    case kComment:
    case kUnresolvedName: return Payload::kText;
    // Number 10 is a gap in TokenKind and numbers above kConstant are unknown. The kinds that
    // reach this line otherwise, such as the parentheses and kIf, consist of their two leading
    // bytes alone.
    default: return kind == TokenKind{10} || kind > kConstant ? Payload::kInvalid : Payload::kNone;
  }
}

TypedValue ReadLiteral(ByteReader& reader) {
  const auto kind = static_cast<ValueKind>(reader.U8());
  reader.Skip(1);
  switch (kind) {
    case ValueKind::kAlpha: return TypedValue::Alpha(reader.PText());
    case ValueKind::kReal: return TypedValue::Real(ReadExtended(reader));
    // The reads in a braced list run from left to right, so they follow the stored order: day,
    // month, year.
    case ValueKind::kDate: return TypedValue::Date({reader.I16(), reader.I16(), reader.I16()});
    case ValueKind::kLongint: return TypedValue::Longint(reader.I32());
    case ValueKind::kTime: return TypedValue::Time(reader.I32());
    case ValueKind::kInt64: return TypedValue::Int64(reader.Read<int64_t>());
    // Failing the reader makes ReadToken give kEndOfLine for a literal of a kind that has no
    // stored form.
    default: reader.Fail(); return {};
  }
}

bool WriteLiteral(ByteWriter& writer, const TypedValue& value) {
  // Text of any kind is stored as alpha, so it reads back as an alpha value.
  writer.U8(static_cast<uint8_t>(value.IsText() ? ValueKind::kAlpha : value.Kind()));
  writer.U8(0);
  switch (value.Kind()) {
    case ValueKind::kReal: WriteExtended(writer, value.AsReal()); return true;
    case ValueKind::kLongint:
    case ValueKind::kTime: writer.I32(value.AsLong()); return true;
    case ValueKind::kInt64: writer.Write<int64_t>(value.AsInt64()); return true;
    case ValueKind::kDate:
      writer.I16(value.AsDate().day);
      writer.I16(value.AsDate().month);
      writer.I16(value.AsDate().year);
      return true;
    // A value that is neither text nor one of the kinds above returns false. What was written for
    // it is dropped with AppendTokenToCode's own writer.
    default: writer.PText(GetValueAsString(value)); return value.IsText();
  }
}

FieldReference ReadField(ByteReader& reader) {
  FieldReference field;
  field.field = reader.I16();
  field.table = reader.I16();
  const int depth = reader.U16();
  // The depth can claim up to 65535 subfields; testing the reader in the loop stops it once the
  // bytes run out.
  for (int i = 0; i < depth && reader.Ok(); ++i) field.subfields.push_back(reader.I16());
  return field;
}

void WriteField(ByteWriter& writer, const FieldReference& field) {
  writer.I16(field.field);
  writer.I16(field.table);
  writer.U16(static_cast<uint16_t>(field.subfields.size()));
  for (const int16_t subfield : field.subfields) writer.I16(subfield);
}

// An encoded reference stands in the place of a name of five or seven characters.
void ReadReference(ByteReader& reader, Token& token) {
  const std::string_view name = reader.PText();
  // The mark and two 16-bit numbers make 5 characters, and a third number makes 7. The length is
  // tested first, so name[0] is read only when it exists.
  if ((name.size() != 5 && name.size() != 7) || name[0] != kEncodedReferenceMark) {
    token.text = name;
    return;
  }
  ByteReader numbers(AsBytes(name.substr(1)), kNativeOrder);
  token.encoded = {numbers.U16(), numbers.U16()};
  if (!numbers.AtEnd()) token.encoded->packageIndex = numbers.U16();
}

void WriteReference(ByteWriter& writer, const EncodedReference& reference) {
  // This is the length byte of the name whose place the reference takes; it counts the mark and
  // the numbers, not itself.
  writer.U8(reference.packageIndex ? 7 : 5);
  writer.U8(kEncodedReferenceMark);
  writer.U16(reference.container);
  writer.U16(reference.item);
  if (reference.packageIndex) writer.U16(*reference.packageIndex);
}

bool WritePayload(ByteWriter& writer, const Token& token) {
  switch (PayloadOf(token.kind)) {
    case Payload::kInvalid: return false;
    // kEndOfLine also has no payload, but it is what the reader gives at the end of the tokens, so
    // storing it is refused.
    case Payload::kNone: return token.kind != TokenKind::kEndOfLine;
    case Payload::kLiteral: return WriteLiteral(writer, token.literal);
    case Payload::kByte: writer.U8(static_cast<uint8_t>(token.number)); break;
    case Payload::kWord: writer.U16(token.number); break;
    case Payload::kField: WriteField(writer, token.field); break;
    case Payload::kReference:
      // A reference without numbers falls through and is stored by name, the form that
      // ReadReference takes as plain text.
      if (token.encoded) {
        WriteReference(writer, *token.encoded);
        break;
      }
      [[fallthrough]];
    case Payload::kName: writer.PText(Str31(token.text)); break;
    case Payload::kText:
      // ReadToken skips these two bytes before it reads the text.
      writer.Zeros(2);
      writer.PText(token.text);
      break;
  }
  return true;
}

}  // namespace

std::optional<TokenizedCode> TokenizedCode::FromBlock(ByteSpan block) {
  ByteReader reader(block, kNativeOrder);
  TokenizedCode code;
  code.nextLine = reader.U16();
  // The marker of host code, 65535, is above kMaxTokenBytes, so the size test below turns host
  // code away too.
  const uint16_t size = reader.U16();
  code.lineIfTrue = reader.U16();
  code.isCondition = reader.Flag();
  // The tokens start at byte 16; whatever the header holds after the flag is ignored.
  reader.Seek(kCodeHeaderSize);
  // Host code is made in memory for the host and never comes from a file.
  if (size > kMaxTokenBytes) return std::nullopt;
  const ByteSpan tokens = reader.Take(size);
  code.tokens.assign(tokens.begin(), tokens.end());
  return reader.Ok() ? std::optional(std::move(code)) : std::nullopt;
}

Bytes TokenizedCode::ToBlock() const {
  ByteWriter writer(kNativeOrder);
  writer.U16(nextLine);
  writer.U16(hostCode ? kHostCodeMarker : static_cast<uint16_t>(tokens.size()));
  writer.U16(lineIfTrue);
  writer.Flag(isCondition);
  writer.PadTo(kCodeHeaderSize);
  if (hostCode) {
    for (const uint32_t word : *hostCode) writer.U32(word);
  } else {
    writer.Append(tokens);
    writer.Zeros(kSpareBytes);
  }
  return writer.Finish();
}

Token ReadToken(const TokenizedCode& code, size_t& offset) {
  // A default Token has the kind kEndOfLine, and the offset stays where it was.
  if (code.hostCode || offset >= code.tokens.size()) return {};
  ByteReader reader(ByteSpan(code.tokens).subspan(offset), kNativeOrder);
  Token token{.kind = static_cast<TokenKind>(reader.U8())};
  reader.Skip(1);
  switch (PayloadOf(token.kind)) {
    case Payload::kInvalid: token.kind = TokenKind::kEndOfLine; break;
    case Payload::kNone: break;
    case Payload::kByte: token.number = reader.U8(); break;
    case Payload::kWord: token.number = reader.U16(); break;
    case Payload::kLiteral: token.literal = ReadLiteral(reader); break;
    case Payload::kField: token.field = ReadField(reader); break;
    case Payload::kName: token.text = reader.PText(); break;
    case Payload::kReference: ReadReference(reader, token); break;
    case Payload::kText:
      reader.Skip(2);
      token.text = reader.PText();
      break;
  }
  // Padding is counted from the token's own start. An operator has 3 bytes, so the offset moves by
  // 4 and the next token starts at an even offset again.
  reader.AlignEven();
  // Where a damaged token ends cannot be known, so nothing after it is read.
  offset = reader.Ok() ? offset + reader.Position() : code.tokens.size();
  return reader.Ok() ? token : Token();
}

namespace {
// The tokens of a line start at even offsets; starts_ keeps one slot for each.
constexpr size_t kStartStep = 2;
}  // namespace

DecodedLine::DecodedLine(const TokenizedCode& code) : code_(code) {
  if (code_.hostCode) return;
  starts_.assign(code_.tokens.size() / kStartStep + 1, 0);
  size_t offset = 0;
  // ReadToken moves the offset past at least the two leading bytes or to the end of the tokens, so
  // the loop ends.
  while (offset < code_.tokens.size()) {
    const size_t start = offset;
    Token token = ReadToken(code_, offset);
    entries_.push_back({.token = std::move(token), .end = offset});
    if (start % kStartStep == 0) {
      // The entry has just been pushed, so the size is its number counted from 1. With a first
      // token of 4 bytes, starts_[0] is 1, starts_[1] stays 0 and starts_[2] becomes 2.
      starts_[start / kStartStep] = static_cast<uint32_t>(entries_.size());
    }
  }
}

const DecodedLine::Entry& DecodedLine::EntryAt(size_t offset) const {
  const size_t slot = offset / kStartStep;
  if (offset % kStartStep == 0 && slot < starts_.size() && starts_[slot] != 0) {
    return entries_[starts_[slot] - 1];
  }
  for (const auto& [start, stray] : strays_) {
    if (start == offset) return stray;
  }
  size_t end = offset;
  Token token = ReadToken(code_, end);
  // Read hands out references to these tokens. Adding at the end of a deque leaves references to
  // its earlier elements valid, where a vector could move them.
  return strays_.emplace_back(offset, Entry{.token = std::move(token), .end = end}).second;
}

const Token& DecodedLine::Read(size_t& offset) const {
  // The result is a reference, so the end of a line needs a token that outlives the call.
  static const Token kEndOfLine;
  if (code_.hostCode || offset >= code_.tokens.size()) return kEndOfLine;
  const Entry& entry = EntryAt(offset);
  offset = entry.end;
  return entry.token;
}

std::shared_ptr<const DecodedLine> DecodedLineOf(const TokenizedCode& code) {
  // Enough for the lines of the methods that call one another in a loop.
  constexpr size_t kKeptLines = 1024;
  thread_local std::unordered_map<const TokenizedCode*, std::shared_ptr<const DecodedLine>> kept;
  const auto found = kept.find(&code);
  // The key is only an address, at which the code may have changed or another line may now stand,
  // so the contents are compared before the kept line is used.
  if (found != kept.end() && found->second->Code().tokens == code.tokens &&
      found->second->Code().hostCode == code.hostCode) {
    return found->second;
  }
  // Callers share ownership of the lines they hold, so emptying the map does not take those away
  // from them.
  if (kept.size() >= kKeptLines) kept.clear();
  auto line = std::make_shared<const DecodedLine>(code);
  kept[&code] = line;
  return line;
}

Error AppendTokenToCode(TokenizedCode& code, const Token& token) {
  // The token is first built in a writer of its own, so a failure in the middle of a payload
  // leaves nothing in the line.
  ByteWriter writer(kNativeOrder);
  writer.U8(static_cast<uint8_t>(token.kind));
  writer.U8(0);
  if (code.hostCode || !WritePayload(writer, token)) return kErrBadParameter;
  writer.AlignEven();
  const ByteSpan bytes = writer.View();
  // The padding is already counted here. Tokens have even lengths, so a line made by this function
  // holds at most 32766 bytes. ByteTokenizer takes this error as the sign that the line is full.
  if (code.tokens.size() + bytes.size() > TokenizedCode::kMaxTokenBytes) return kErrMemoryFull;
  code.tokens.insert(code.tokens.end(), bytes.begin(), bytes.end());
  return kNoErr;
}

}  // namespace zq

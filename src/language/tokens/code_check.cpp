// The check that stored code passes before it runs. Every length, count and number that a token
// holds is bounded here; a reader that meets a damaged token only ever ends the line.

#include "language/tokens/detokenizer.h"
#include "language/tokens/language_texts.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr uint8_t kMaxNameLength = 31;
constexpr uint8_t kMaxTextLength = 80;
constexpr size_t kMaxSubfields = 5;
constexpr uint8_t kUnusedKind = 10;
constexpr uint8_t kLastKind = 36;
constexpr int16_t kLowestParameter = -1;  // 65535, "$" before "{"

bool IsLiteralKind(uint8_t kind) {
  switch (ValueKind(kind)) {
    case ValueKind::kAlpha:
    case ValueKind::kReal:
    case ValueKind::kDate:
    case ValueKind::kLongint:
    case ValueKind::kTime:
    case ValueKind::kInt64: return true;
    default: return false;
  }
}

Error CheckField(const FieldReference& reference, const FieldArray* localFields) {
  if (reference.table < 0 || reference.table > TableCount() || reference.field < 0 ||
      reference.subfields.size() > kMaxSubfields) {
    return kErrCodeField;
  }
  const FieldArray* fields = reference.table == 0 ? localFields : TableFields(reference.table);
  if (reference.field == 0) return reference.subfields.empty() ? kNoErr : kErrCodeField;
  if (fields == nullptr) return kNoErr;  // resolved against the caller's fields when it runs
  if (reference.field > fields->Count()) return kErrCodeField;
  const FieldArray* level = fields;
  int field = reference.field;
  for (const int16_t subfield : reference.subfields) {
    level = level->Subtable(field);
    if (level == nullptr || subfield < 1 || subfield > level->Count()) return kErrCodeField;
    field = subfield;
  }
  return kNoErr;
}

// The bytes of the token at the offset, as they are stored, for the lengths the reader cuts.
Error CheckStoredLengths(ByteSpan token) {
  const auto kind = TokenKind(token[0]);
  const auto lengthAt = [&](size_t at) { return at < token.size() ? token[at] : uint8_t{0}; };
  using enum TokenKind;
  switch (kind) {
    case kProcessVariable:
    case kProjectMethod:
    case kLocalVariable:
    case kInterprocessVariable:
    case kExternalRoutine:
    case kConstant: return lengthAt(2) > kMaxNameLength ? kErrCodeName : kNoErr;
    case kComment:
    case kUnresolvedName: return lengthAt(4) > kMaxTextLength ? kErrCodeName : kNoErr;
    case kLiteral:
      return lengthAt(2) == uint8_t(ValueKind::kAlpha) && lengthAt(4) > kMaxTextLength
                 ? kErrCodeLiteral
                 : kNoErr;
    default: return kNoErr;
  }
}

Error CheckToken(const Token& token, const FieldArray* localFields) {
  using enum TokenKind;
  switch (token.kind) {
    case kOperator: return token.number >= kOperatorCount ? kErrCodeOperator : kNoErr;
    case kCommand: return token.number > RoutineNameCount() ? kErrCodeRoutine : kNoErr;
    case kField: return CheckField(token.field, localFields);
    case kParameter:
      return int16_t(token.number) < kLowestParameter ? kErrCodeParameter : kNoErr;
    default: return kNoErr;
  }
}

}  // namespace

Error ValidateTokenizedCode(const TokenizedCode& code, const FieldArray* localFields) {
  if (code.tokens.size() > TokenizedCode::kMaxTokenBytes) return kErrCodeDamaged;
  size_t offset = 0;
  while (offset < code.tokens.size()) {
    const size_t start = offset;
    const ByteSpan stored = ByteSpan(code.tokens).subspan(start);
    const uint8_t kind = stored[0];
    if (kind > kLastKind) return kErrCodeTokenKind;
    if (kind == uint8_t(TokenKind::kLiteral) && (stored.size() < 3 || !IsLiteralKind(stored[2]))) {
      return kErrCodeLiteral;
    }
    if (Error error = CheckStoredLengths(stored)) return error;
    const Token token = ReadToken(code, offset);
    if (token.kind == TokenKind::kEndOfLine) {
      // Only the unused kind and a stored end mark end a line early; anything else was cut short.
      const bool endsTheLine = kind == kUnusedKind || kind == uint8_t(TokenKind::kEndOfLine);
      return endsTheLine && offset == start + 2 ? kNoErr : kErrCodeDamaged;
    }
    if (Error error = CheckToken(token, localFields)) return error;
  }
  return kNoErr;
}

}  // namespace zq

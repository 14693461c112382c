#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/tokens/tokenized_code.h"
#include "platform/system/error.h"

// Tokenized code back to source text, with the texts of the resource file for punctuation and
// operators, so that the text tokenizes again into the same tokens.

namespace zq {

struct FieldArray;

inline constexpr size_t kNoMark = 65535;

struct DetokenizedLine {
  std::string text;
  // The text of the marked token; kNoMark when nothing is marked.
  size_t markStart = kNoMark;
  size_t markLength = kNoMark;
};

// The whole line. With a mark offset, the first token that ends at or after that offset of the
// token bytes is marked. Fields without a table are named from the local fields.
DetokenizedLine DetokenizeLine(const TokenizedCode& code, const FieldArray* localFields = nullptr,
                               size_t markOffset = kNoMark);

// The text of one token, as DetokenizeLine writes it.
std::string TokenText(const Token& token, const FieldArray* localFields = nullptr);

// How a token is drawn in a formula's row: a face (the layer's style bits) and a colour class,
// whose colour is an entry of the syntax colour table.
struct SyntaxRun {
  std::string text;
  uint8_t face = 0;
  uint8_t colourClass = 0;
  bool operator==(const SyntaxRun&) const = default;
};
std::vector<SyntaxRun> SyntaxRuns(const TokenizedCode& code, const FieldArray* localFields);

// Whether every token of the line is whole and within its bounds: kNoErr, or the first fault.
// Code that fails it is never run. Fields without a table are checked against the local fields,
// and only on use when there are none.
inline constexpr Error kErrCodeDamaged{32700};      // a token runs past the end of the line
inline constexpr Error kErrCodeRoutine{32701};      // a routine number without a name
inline constexpr Error kErrCodeTokenKind{32702};
inline constexpr Error kErrCodeOperator{32703};
inline constexpr Error kErrCodeLiteral{32704};      // a literal kind, or a text too long
inline constexpr Error kErrCodeField{32705};        // a table, field or subfield out of range
inline constexpr Error kErrCodeParameter{32706};
inline constexpr Error kErrCodeName{32707};         // a name or text longer than its kind allows
Error ValidateTokenizedCode(const TokenizedCode& code, const FieldArray* localFields = nullptr);

}  // namespace zq

#pragma once

#include <string_view>

#include "language/tokens/tokenized_code.h"
#include "language/tokens/tokenizer.h"

// What the two paths of the tokenizer share: the resolution of a name into its token.

namespace zq {

class NameResolver {
 public:
  explicit NameResolver(const TokenizeOptions& options) : options_(options) {}

  // A field path, a table's field, a field, a routine, a method, an external routine, a keyword,
  // a constant, a number or a variable, the first that the name is; else an unresolved name.
  Token Resolve(std::string_view name) const;
  // A word of digits: a constant, else a hexadecimal or real number.
  Token ResolveNumber(std::string_view word) const;
  // A name between the table marks: "[Table]Field", with or without subfields.
  Token ResolveField(std::string_view name) const;

 private:
  // The last field of the table with the name, table 0 being the local fields; 0 when none.
  int FindFieldByName(std::string_view name, int table) const;
  std::optional<Token> FieldPath(std::string_view name) const;
  std::optional<Token> TableField(std::string_view name) const;
  Token FieldToken(FieldReference field) const;

  TokenizeOptions options_;
};

// The parameter written with the digits (after the mark): 0 to kLargestParameter, or
// kParameterBeforeBrace. Any other number becomes a name that did not resolve, with the spelling.
Token ParameterToken(std::string_view digits, std::string_view spelling);

// "a;b" as the numbers of an encoded reference (the separator is the symbols' item 1).
EncodedReference ParseExternalReference(std::string_view text);

// The path for double-byte scripts, which reads punctuation as the texts of the symbol list.
TokenizedCode TokenizeLineDoubleByte(std::string_view text, const TokenizeOptions& options);

}  // namespace zq

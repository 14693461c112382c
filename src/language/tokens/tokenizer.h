#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "language/tokens/tokenized_code.h"

// Source text to tokenized code. Names are resolved while tokenizing, in this order: a field, a
// routine, a project method, an external routine, a keyword, a constant, a number, a variable. A
// name that cannot be what it must be (a field path, a table's field, a name too long for its
// kind) becomes an unresolved-name token that keeps its text, so the tokenizer reports no errors:
// the line reports them when it runs.

namespace zq {

struct FieldArray;

struct TokenizeOptions {
  // Where names without a table are looked up as fields; null: nowhere.
  const FieldArray* localFields = nullptr;
  // The process's default table, which field tokens of the local fields get unless they keep
  // table 0.
  int16_t defaultTable = 0;
  bool keepTableZero = false;
};

// One line, without its line break. Text is Mac Roman. Under the double-byte script
// (gScriptSystemActive) punctuation is recognised by the symbol texts of the resource file.
TokenizedCode TokenizeLine(std::string_view text, const TokenizeOptions& options = {});

// Each line of a method's text (lines end at CR, LF or CR LF), in order, unlinked: the control
// structures are found from each line's first token when the method runs.
std::vector<TokenizedCode> TokenizeMethodText(std::string_view text,
                                              const TokenizeOptions& options = {});

// The characters of the byte-driven path: where a name starts and ends (a name of the code, a
// number), and what continues an interprocess or a local name after upper-casing. The
// detokenizer keeps apart what they would join.
bool IsNameStart(uint8_t c, uint8_t next);
bool IsNameEnd(uint8_t c, uint8_t next);
bool IsNameCharacter(uint8_t c);

// Lets a resource spell a character of the tokenizer with one to three others ('w2mT' 128): the
// first entry whose characters stand at the position wins, and its result is read in their place.
struct OperatorSpelling {
  uint8_t result = 0;  // 0 ends the table
  uint8_t length = 0;  // 1 to 3
  std::array<uint8_t, 3> characters = {};
};
inline std::array<OperatorSpelling, 10> gOperatorTable = {};
// From the resource's 6-byte entries: result, a reserved byte, length, three characters.
void LoadOperatorTable(ByteSpan bytes);

}  // namespace zq

#pragma once

#include <array>
#include <string>
#include <vector>

#include "language/language_error.h"
#include "language/tokens/tokenized_code.h"

// What the interpreter offers the rest of the system. Errors are left in gLanguageError.

namespace zq {

struct EntryState;
struct FieldArray;
struct RecordBuffer;

// What a line or a method runs on.
struct LineContext {
  FieldArray* fieldArray = nullptr;  // in which field references without a table are resolved
  RecordBuffer* record = nullptr;    // whose fields the code reads and writes
  uint32_t formContext = 0;          // for object commands where there is no entry state
  bool inEntry = false;
  int16_t table = 0;     // a caller negates it for a run inside a subrecord
  uint8_t callKind = 0;  // the form event, or kFormulaCall
  EntryState* entryState = nullptr;
  std::vector<TypedValue>* parameters = nullptr;  // slot 0 takes the result
  std::vector<int16_t> relationPath = {};         // the subtable fields that lead to the subrecord
  const TokenizedCode* code = nullptr;            // the line that is running
  size_t position = 0;  // just past the token being read, where an error is reported
};
inline constexpr uint8_t kFormulaCall = 3;

// Of the code that is running, if any.
inline LineContext* gLineContext = nullptr;

enum class LineMode : uint8_t { kExpression, kStatement };

// The value of an expression; undefined for a statement and after an error. The context is the
// line's while it runs: the code may move it to another record.
TypedValue ExecuteLine(const TokenizedCode& code, LineMode mode, LineContext& context);
inline TypedValue ExecuteLine(const TokenizedCode& code, LineMode mode,
                              const LineContext& context) {
  LineContext copy = context;
  return ExecuteLine(code, mode, copy);
}

// Keyword lines find their control structures from their first tokens; linked lines carry the
// numbers of the lines that follow them.
enum class MethodForm : uint8_t { kKeywords, kLinked };

struct MethodCode {
  int16_t methodId = 0;  // of its 'CCZQ' resource; 0: no method
  std::vector<TokenizedCode> lines = {};
  MethodForm form = MethodForm::kKeywords;
  std::array<uint32_t, 2> header = {};  // carried, not interpreted
};
// Code that is damaged in any way loads as a method without lines, which runs nothing.
MethodCode LoadMethodCode(int16_t methodId);
// Writes the method back as its 'CCZQ' resource in the structure file. A method without an id is
// given an unused one, which the method keeps. The error is also left in gLayerError.
Error SaveMethodCode(MethodCode& method);
// Runs the method and gives its result. A method without lines does nothing.
TypedValue CallMethodChecked(const MethodCode& method, const LineContext& context);

// Project methods. The index counts from 1; 0 means that there is none.
int16_t FindMethodByName(std::string_view name);
// Whether the current user is in the access group of the method.
bool MayRunProjectMethod(int16_t index);
TypedValue CallProjectMethodByNumber(int16_t index, const LineContext& context);
// Whether the method was found and run.
bool CallMethodByName(std::string_view name);

// The source text of a line; fields without a table are named from the given field array.
// Nothing here calls this: the error alert shows a method line by line (DetokenizeLine).
std::string DetokenizeFormula(const TokenizedCode& code, const FieldArray* localFields = nullptr);

}  // namespace zq

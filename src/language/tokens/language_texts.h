#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/resources/resources.h"
#include "platform/text/pstring.h"

// The words and symbols of the language, which live in the resource file: the routine names, the
// statement keywords, and the spellings of punctuation and operators. Stored code holds numbers,
// so changing a spelling never changes a file.

namespace zq {

inline constexpr ResourceId kRoutineNameList = 8;  // item n names routine n
inline constexpr ResourceId kThemeNameList = 4;
inline constexpr ResourceId kKeywordList = 34;
inline constexpr ResourceId kSymbolList = 104;
inline constexpr ResourceId kWordOperatorList = 404;

// The items of the symbol list. For text to tokenize back into the same tokens each must spell
// what the tokenizer reads for the same token.
enum class Symbol : uint8_t {
  kSeparator = 1,
  kTableOpen = 2,
  kTableClose = 3,
  kDateMark = 4,
  kQuote = 5,
  kSubfieldMark = 6,
  kOpenParenthesis = 7,
  kCloseParenthesis = 8,
  kOpenBrace = 9,
  kCloseBrace = 10,
  kCommentMark = 11,
  kParameterMark = 12,
  kUnresolvedMark = 13,
  kVariableByName = 14,
  kAssignment = 15,
  kPlus = 16,
  kMinus = 17,
  kTimes = 18,
  kDivide = 19,
  kPower = 20,
  kLess = 21,
  kGreater = 22,
  kEqual = 23,
  kPlusMinus = 24,
  kNotEqual = 25,
  kAnd = 26,
  kOr = 27,
  kLessOrEqual = 28,
  kGreaterOrEqual = 29,
  kTimesPlus = 30,
  kTimesSlash = 31,
  kPointer = 32,
  kOpenCharacterBracket = 33,
  kCloseCharacterBracket = 34,
  kLongDivide = 35,
  kModulo = 36,
  kTimeMark = 37,
  kReferenceMark = 38,
  kInterprocessMark = 39,
  kLast = 46,
};
Str255 SymbolText(Symbol symbol);

// The statement keywords, items 1 to 12 of the keyword list.
enum class Keyword : uint8_t {
  kNone = 0,
  kIf = 1,
  kElse,
  kEndIf,
  kWhile,
  kEndWhile,
  kCaseOf,
  kCaseBranch,
  kEndCase,
  kFor,
  kEndFor,
  kRepeat,
  kUntil,
};
inline constexpr int kKeywordCount = 12;

// The routine numbers in the order of their names, without those that are no routine's (an
// item that begins with "@", and item 69). Empty until the language tables are loaded, and then
// the names are searched one by one.
inline std::vector<uint16_t> gCommandIndex;
// Whether a routine number is kept out of the index.
bool IsHiddenRoutineName(int number, std::string_view name);

// The routine number whose name equals the name, ignoring case and diacritics; 0 when none.
int FindCommandByName(std::string_view name);
// The statement keyword spelled so, ignoring case and diacritics.
Keyword FindKeyword(std::string_view name);
Str255 KeywordText(Keyword keyword);
// The name of routine n; empty for a number that has none.
Str255 RoutineName(int number);
int RoutineNameCount();

}  // namespace zq

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text/collation_tables.h"
#include "foundation/text/number_format.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "language/dispatch/routine_call.h"
#include "platform/text/text_services.h"
#include "routines/install.h"

// Values to and from text, pieces of texts, letter case, searching and changing characters.
// Positions are 1-based; characters are compared through the collation's match table, so that a
// search finds what an index would.

namespace zq {

namespace {

enum TextRoutine : int {
  kValueAsText = 10,
  kNumberFromText = 11,
  kPiece = 12,
  kCapitals = 13,
  kSmallLetters = 14,
  kPlace = 15,
  kLength = 16,
  kCharacterWithCode = 90,
  kCodeOfCharacter = 91,
  kDateFromText = 102,
  kInsert = 231,
  kDelete = 232,
  kReplace = 233,
  kOverwrite = 234,
  kTransliterate = 360,
};

// No routine here builds a longer text.
constexpr size_t kLongestText = 32767;
constexpr int32_t kDefaultReplacements = 32000;
// A number's format, and a text read as a number, are cut to this.
constexpr size_t kNumberTextLength = 80;
constexpr int kDefaultDateFormat = 1;
constexpr int kDefaultTimeFormat = 1;

const ByteTable& MatchTable() {
  return gUseAltCollation ? gCollation.second.match : gCollation.first.match;
}

bool SameCharacter(char a, char b) {
  const ByteTable& table = MatchTable();
  return table[static_cast<uint8_t>(a)] == table[static_cast<uint8_t>(b)];
}

// The 1-based place of the pattern in the text from offset `from` on, or 0.
size_t FindPattern(std::string_view pattern, std::string_view text, size_t from = 0) {
  if (pattern.size() == text.size() && from == 0)
    return std::ranges::equal(pattern, text, SameCharacter) ? 1 : 0;
  if (pattern.empty() || from > text.size() || pattern.size() > text.size() - from) return 0;
  for (size_t start = from; start + pattern.size() <= text.size(); ++start) {
    if (std::ranges::equal(pattern, text.substr(start, pattern.size()), SameCharacter))
      return start + 1;
  }
  return 0;
}

// Fixed, so that stored texts change the same way whatever the system.
char SmallLetter(char c) {
  static constexpr std::pair<uint8_t, uint8_t> kAccented[] = {
      {128, 138}, {129, 140}, {130, 141}, {131, 142}, {132, 150}, {133, 154},
      {134, 159}, {174, 190}, {175, 191}, {203, 136}, {205, 155}, {206, 207}};
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  for (const auto& [capital, small] : kAccented)
    if (static_cast<uint8_t>(c) == capital) return static_cast<char>(small);
  return c;
}

void ValueAsText(RoutineCallFrame& frame) {
  const TypedValue value = GetArgValue(frame, 1);
  const bool formatted = frame.Count() >= 2;
  switch (value.Kind()) {
    case ValueKind::kDate: {
      const int format = formatted ? GetArgLong(frame, 2) : kDefaultDateFormat;
      return SetResultString(frame, DateToText(value.AsDate(), DateFormat(format)));
    }
    case ValueKind::kTime: {
      const int format = formatted ? GetArgLong(frame, 2) : kDefaultTimeFormat;
      return SetResultString(frame, TimeToText(value.AsLong(), TimeFormat(format)));
    }
    default:
      break;
  }
  if (value.IsText()) return SetResultString(frame, value.AsText());
  const std::string digits = value.Is(ValueKind::kLongint) ? std::to_string(value.AsLong())
                                                           : RealToText(value.AsReal()).ToString();
  if (!formatted) return SetResultString(frame, digits);
  const std::string format = GetArgText(frame, 2).substr(0, kNumberTextLength);
  SetResultString(frame, FormatNumber(digits, format, value.AsReal()));
}

void NumberFromText(RoutineCallFrame& frame) {
  const TypedValue value = GetArgValue(frame, 1);
  if (value.Is(ValueKind::kBoolean)) return SetResultLong(frame, value.AsBoolean() ? 1 : 0);
  const std::string text = GetArgText(frame, 1).substr(0, kNumberTextLength);
  if (frame.result->Is(ValueKind::kLongint)) return SetResultLong(frame, TextToLong(text));
  const double number = TextToReal(text);
  SetResultReal(frame, std::isnan(number) ? 0 : number);
}

// A start below 1 is 1; no count, or one beyond the end, runs to the end.
void Piece(RoutineCallFrame& frame) {
  const std::string text = GetArgText(frame, 1);
  const size_t start = static_cast<size_t>(std::max(GetArgLong(frame, 2), 1) - 1);
  int32_t count = INT32_MAX;
  if (GetOptionalArgLong(frame, 3, count) && count < 0) count = 0;
  if (start >= text.size()) return SetResultString(frame, "");
  SetResultString(frame, std::string_view(text).substr(start, static_cast<size_t>(count)));
}

void LetterCase(RoutineCallFrame& frame) {
  std::string text = GetArgText(frame, 1);
  for (char& c : text) c = frame.number == kCapitals ? UpperCaseChar(c) : SmallLetter(c);
  SetResultString(frame, text);
}

void Place(RoutineCallFrame& frame) {
  SetResultLong(frame, static_cast<int32_t>(FindPattern(GetArgText(frame, 1), GetArgText(frame, 2))));
}

void Length(RoutineCallFrame& frame) {
  SetResultLong(frame, static_cast<int32_t>(GetArgText(frame, 1).size()));
}

void CharacterWithCode(RoutineCallFrame& frame) {
  SetResultString(frame, std::string(1, static_cast<char>(GetArgLong(frame, 1) & 0xFF)));
}

void CodeOfCharacter(RoutineCallFrame& frame) {
  const std::string text = GetArgText(frame, 1);
  SetResultLong(frame, text.empty() ? 0 : static_cast<uint8_t>(text[0]));
}

void DateFromText(RoutineCallFrame& frame) {
  SetResultValue(frame, TypedValue::Date(TextToDate(GetArgText(frame, 1))));
}

size_t CutPosition(int32_t position, size_t length) {
  return static_cast<size_t>(std::clamp<int64_t>(int64_t{position} - 1, 0, static_cast<int64_t>(length)));
}

void Insert(RoutineCallFrame& frame) {
  std::string text = GetArgText(frame, 1);
  const std::string insertion = GetArgText(frame, 2);
  if (text.size() + insertion.size() < kLongestText)
    text.insert(CutPosition(GetArgLong(frame, 3), text.size()), insertion);
  SetResultString(frame, text);
}

void Delete(RoutineCallFrame& frame) {
  std::string text = GetArgText(frame, 1);
  const size_t start = CutPosition(GetArgLong(frame, 2), text.size());
  const int32_t count = std::max(GetArgLong(frame, 3), 0);
  text.erase(start, static_cast<size_t>(count));
  SetResultString(frame, text);
}

// At most `count` replacements, left to right, in a result of at most 32767 characters.
void Replace(RoutineCallFrame& frame) {
  const std::string text = GetArgText(frame, 1);
  const std::string pattern = GetArgText(frame, 2);
  const std::string replacement = GetArgText(frame, 3);
  int32_t count = kDefaultReplacements;
  if (GetOptionalArgLong(frame, 4, count) && count < 0) count = 0;
  if (pattern.empty() || pattern.size() > text.size()) return SetResultString(frame, text);
  std::string result;
  size_t at = 0;
  for (int32_t done = 0; done < count && result.size() < kLongestText; ++done) {
    const size_t found = FindPattern(pattern, text, at);
    if (found == 0) break;
    result.append(text, at, found - 1 - at);
    result += replacement;
    at = found - 1 + pattern.size();
  }
  result.append(text, at);
  if (result.size() > kLongestText) result.resize(kLongestText);
  SetResultString(frame, result);
}

// Never past the end of the first text; a position below 1 changes nothing.
void Overwrite(RoutineCallFrame& frame) {
  std::string text = GetArgText(frame, 1);
  const std::string characters = GetArgText(frame, 2);
  const int32_t position = GetArgLong(frame, 3);
  if (position >= 1 && static_cast<size_t>(position) <= text.size()) {
    const size_t start = static_cast<size_t>(position - 1);
    const size_t count = std::min(characters.size(), text.size() - start);
    text.replace(start, count, characters, 0, count);
  }
  SetResultString(frame, text);
}

// Through the layer's transliteration, with the target and the source mask as the method gives
// them.
void Transliterate(RoutineCallFrame& frame) {
  const std::string text = GetArgText(frame, 1);
  SetResultText(frame, TbxTransliterate(text, GetArgLong(frame, 2), GetArgLong(frame, 3)));
}

}  // namespace

void InstallTextRoutines() {
  InstallRoutine(kValueAsText, ValueAsText);
  InstallRoutine(kNumberFromText, NumberFromText);
  InstallRoutine(kPiece, Piece);
  InstallRoutine(kCapitals, LetterCase);
  InstallRoutine(kSmallLetters, LetterCase);
  InstallRoutine(kPlace, Place);
  InstallRoutine(kLength, Length);
  InstallRoutine(kCharacterWithCode, CharacterWithCode);
  InstallRoutine(kCodeOfCharacter, CodeOfCharacter);
  InstallRoutine(kDateFromText, DateFromText);
  InstallRoutine(kInsert, Insert);
  InstallRoutine(kDelete, Delete);
  InstallRoutine(kReplace, Replace);
  InstallRoutine(kTransliterate, Transliterate);
  InstallRoutine(kOverwrite, Overwrite);
}

}  // namespace zq

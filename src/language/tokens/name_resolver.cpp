/*
 * Decides which token a written name stands for by trying one name space after another and taking
 * the first that knows it. Resolve goes from field paths and bracketed tables through local
 * fields, routines, project methods, external routines, keywords and constants to numbers, and
 * what is left becomes a process variable. A name that cannot be settled comes back as an
 * unresolved token with its full spelling. Field results pass through FieldToken, which applies
 * the default table.
 */
#include "language/tokens/name_resolver.h"

#include <algorithm>

#include "foundation/text/hex_text.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "language/constants.h"
#include "language/tokens/language_texts.h"
#include "language/tokens/method_table.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxLiteralLength = 80;  // of a text that TextToLong reads
// Deeper paths than this are not resolved.
constexpr size_t kMaxSubfields = 5;
// Constants of resources from this id on are written by their name in the code.
constexpr uint16_t kFirstNamedConstantResource = 15000;
// External routines of packages in this range are written by their numbers.
constexpr uint16_t kFirstNumberedPackage = 10000;
constexpr uint16_t kEndNumberedPackages = 15000;

constexpr char kSubfieldMark = '\'';
constexpr char kTableOpen = '[';
constexpr char kTableClose = ']';

Token Unresolved(std::string_view name) { return {.kind = TokenKind::kUnresolvedName, .text = name}; }

bool Equal(std::string_view a, std::string_view b) {
  return EqualTextByLanguage(a, b) == TextOrder::kEqual;
}

// The last field of the array with the name; 0 when none.
int FindFieldInList(std::string_view name, const FieldArray* fields) {
  // A null array counts as empty, so a missing list of fields simply finds nothing.
  if (name.empty() || fields == nullptr) return 0;
  int found = 0;
  for (int field = 1; field <= fields->Count(); ++field) {
    if (Equal(name, (*fields)[field].name)) found = field;
  }
  return found;
}

int FindTableByName(std::string_view name) {
  int found = 0;
  for (int table = 1; table <= TableCount() && !name.empty(); ++table) {
    if (Equal(name, TableName(table))) found = table;
  }
  return found;
}

Token KeywordToken(Keyword keyword) {
  // Has to follow the order of the Keyword enum: kIf is 1 and takes entry 0, kUntil is 12 and
  // takes entry 11. kNone would index before the start, so the caller rules it out first.
  static constexpr TokenKind kKinds[] = {
      TokenKind::kIf,     TokenKind::kElse,       TokenKind::kEndIf,   TokenKind::kWhile,
      TokenKind::kEndWhile, TokenKind::kCaseOf,   TokenKind::kCaseBranch, TokenKind::kEndCase,
      TokenKind::kFor,    TokenKind::kEndFor,     TokenKind::kRepeat,  TokenKind::kUntil};
  return {.kind = kKinds[int(keyword) - 1]};
}

// A constant by its own name, or by the numbers of its resource and item.
std::optional<Token> LookupConstantName(std::string_view name) {
  const VariableEntry* entry = gConstants.Find(name);
  if (entry == nullptr || entry->value.Kind() == ValueKind::kUndefined) return std::nullopt;
  // changeMask holds the resource id in its upper 16 bits and the item in its lower 16: 0x00640003
  // means resource 100, item 3.
  const auto resource = static_cast<uint16_t>(entry->changeMask >> 16);
  if (resource >= kFirstNamedConstantResource) {
    return Token{.kind = TokenKind::kConstant, .text = entry->name};
  }
  return Token{.kind = TokenKind::kConstant,
               .encoded = EncodedReference{.container = resource,
                                           .item = static_cast<uint16_t>(entry->changeMask)}};
}

Token ExternalRoutineTokenName(int index) {
  const ExternalRoutine& routine = *ExternalRoutineAt(index);
  if (routine.packageIndex != 0) {
    const PluginPackage& package = gPluginPackages[routine.packageIndex - 1];
    if (package.id >= kFirstNumberedPackage && package.id < kEndNumberedPackages) {
      return {.kind = TokenKind::kExternalRoutine,
              .encoded = EncodedReference{.container = package.id, .item = routine.numberInPackage}};
    }
  }
  return {.kind = TokenKind::kExternalRoutine, .text = routine.name};
}

// Splits "[Table]Field" into the table and the field; the table is empty without a mark.
std::pair<std::string_view, std::string_view> SplitTable(std::string_view name) {
  if (name.empty() || name.front() != kTableOpen) return {{}, name};
  const size_t close = name.find(kTableClose);
  if (close == std::string_view::npos) return {name.substr(1), {}};
  // For "[Ab]Cd" the closing mark is at 3, so the table is the 2 characters from 1 and the field
  // starts at 4.
  return {name.substr(1, close - 1), name.substr(close + 1)};
}

}  // namespace

Token NameResolver::FieldToken(FieldReference field) const {
  // A field found without a table arrives with table 0 and takes the default table, unless the
  // options ask for 0 to be kept.
  if (field.table == 0 && !options_.keepTableZero) field.table = options_.defaultTable;
  return {.kind = TokenKind::kField, .field = std::move(field)};
}

int NameResolver::FindFieldByName(std::string_view name, int table) const {
  return FindFieldInList(name, table == 0 ? options_.localFields : TableFields(table));
}

// A field of a subtable and the fields below it, each after "'".
std::optional<Token> NameResolver::FieldPath(std::string_view name) const {
  const size_t mark = name.find(kSubfieldMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const std::string_view head = name.substr(0, mark);
  FieldReference reference;
  const FieldArray* fields = options_.localFields;
  if (head.find(kTableOpen) != std::string_view::npos) {
    const auto [table, field] = SplitTable(head);
    reference.table = static_cast<int16_t>(FindTableByName(table));
    fields = TableFields(reference.table);
    if (reference.table == 0) return Unresolved(name);
    reference.field = static_cast<int16_t>(FindFieldByName(field, reference.table));
  } else {
    reference.field = static_cast<int16_t>(FindFieldByName(head, 0));
  }
  // A field number other than 0 proves that fields is not null, because a null array yields 0; the
  // order of the two tests matters.
  if (reference.field == 0 || !(*fields)[reference.field].IsSubtable()) return Unresolved(name);
  const FieldArray* level = fields->Subtable(reference.field);
  std::string_view path = name.substr(mark + 1);
  for (;;) {
    const size_t next = path.find(kSubfieldMark);
    const std::string_view part = path.substr(0, next);
    // An empty part, as in a name that ends with the mark, finds 0 and leaves the name unresolved.
    const int subfield = FindFieldInList(part, level);
    // The limit is tested before adding, so five levels pass and a sixth makes the whole name
    // unresolved.
    if (subfield == 0 || reference.subfields.size() == kMaxSubfields) return Unresolved(name);
    reference.subfields.push_back(static_cast<int16_t>(subfield));
    if (next == std::string_view::npos) break;
    level = level->Subtable(subfield);
    path.remove_prefix(next + 1);
  }
  return FieldToken(std::move(reference));
}

// "[Table]" alone is the table itself, as field 0.
std::optional<Token> NameResolver::TableField(std::string_view name) const {
  if (name.find(kTableOpen) == std::string_view::npos) return std::nullopt;
  return ResolveField(name);
}

Token NameResolver::ResolveField(std::string_view name) const {
  // FieldPath always gives a token when the mark is present, so the result can be dereferenced.
  if (name.find(kSubfieldMark) != std::string_view::npos) return *FieldPath(name);
  const auto [tableName, fieldName] = SplitTable(name);
  const int table = FindTableByName(tableName);
  const int field = table == 0 ? 0 : FindFieldByName(fieldName, table);
  // An empty field name is allowed and means field 0, while a written field name that finds
  // nothing is not; the number alone could not tell them apart.
  if (table == 0 || (!fieldName.empty() && field == 0)) return Unresolved(name);
  return FieldToken({.table = static_cast<int16_t>(table), .field = static_cast<int16_t>(field)});
}

Token NameResolver::ResolveNumber(std::string_view word) const {
  if (auto constant = LookupConstantName(word)) return *constant;
  // "0x1F" becomes the Longint 31; a number without that prefix becomes a Real, even a whole one
  // such as 12.
  if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    return {.kind = TokenKind::kLiteral,
            .literal = TypedValue::Longint(static_cast<int32_t>(HexTextToNumber(word)))};
  }
  return {.kind = TokenKind::kLiteral, .literal = TypedValue::Real(TextToReal(word))};
}

// The order sets which meaning wins when a name exists in several spaces: a local field hides a
// routine, and a routine hides a method. Moving a step changes what names turn into. The name
// needs at least one character, as its first one may be read further down.
Token NameResolver::Resolve(std::string_view name) const {
  if (auto path = FieldPath(name)) return *path;
  if (auto field = TableField(name)) return *field;
  if (const int field = FindFieldByName(name, 0)) {
    return FieldToken({.field = static_cast<int16_t>(field)});
  }
  if (const int routine = FindCommandByName(name)) {
    return {.kind = TokenKind::kCommand, .number = static_cast<uint16_t>(routine)};
  }
  if (const int method = FindMethodIndexByName(name)) {
    if (name.size() > kMaxNameLength) return Unresolved(name);
    // The name may have matched by wildcard, so the token takes the entry's own spelling and not
    // the written one.
    return {.kind = TokenKind::kProjectMethod, .text = MethodEntry(method)->name};
  }
  if (const int routine = GetPluginCommandNumber(name)) return ExternalRoutineTokenName(routine);
  if (const Keyword keyword = FindKeyword(name); keyword != Keyword::kNone) {
    return KeywordToken(keyword);
  }
  if (auto constant = LookupConstantName(name)) return *constant;
  // Constants were tried before this, so one whose name begins with a digit is not taken for a
  // number.
  if ((name.front() >= '0' && name.front() <= '9') || name.front() == gDecimalSeparator) {
    return ResolveNumber(name);
  }
  if (name.size() > kMaxNameLength) return Unresolved(name);
  return {.kind = TokenKind::kProcessVariable, .text = name};
}

Token ParameterToken(std::string_view digits, std::string_view spelling) {
  // The digits' value as it grows, held past 65535 so that no wrap brings it back in range.
  int32_t written = 0;
  for (const char c : digits.substr(0, kMaxLiteralLength)) {
    if (c >= '0' && c <= '9') {
      // "65537" grows to 6553 and is then held at 65536; from there each further digit gives 65536
      // again, so the value neither overflows nor falls back into range.
      written = std::min(written * 10 + (c - '0'), int32_t{kParameterBeforeBrace} + 1);
    }
  }
  const int32_t number = TextToLong(digits);
  const bool fits = number >= 0 && number <= kLargestParameter && written <= kLargestParameter;
  // 65535 is the number that "$" before "{" stands for, and may be written so.
  const bool beforeBrace = number == kParameterBeforeBrace && written == kParameterBeforeBrace;
  if (!fits && !beforeBrace) return Unresolved(spelling);
  return {.kind = TokenKind::kParameter, .number = static_cast<uint16_t>(number)};
}

}  // namespace zq

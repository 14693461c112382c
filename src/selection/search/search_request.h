#pragma once

#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "selection/search/criteria.h"

// The criteria that the search editor builds line by line, and the search by form from what the
// user typed into a table's input form; what the caller keeps of them; and their files.

namespace zq {

inline constexpr FourCC kCriteriaFileType = "RECH"_cc;

// What the caller of the editor keeps between two calls, as the language's variables hold it: the
// lines in native order, and a count. Above 0: search with these lines without asking; below 0:
// the last criteria, offered again; 0: none.
struct CallerCriteria {
  StoredCriteria stored;
  int16_t count = 0;
};

// A line that the user has not finished: no field, no comparator, and no type of value.
inline constexpr FieldType kNoValueType = FieldType::kFreeSlot;
CriteriaLine EmptyCriteriaLine(Conjunction conjunction);
// Lines that name no field are left out of a search.
inline bool NamesField(const CriteriaLine& line) { return line.field != 0; }

struct SearchRequest {
  int table = 0;
  std::vector<CriteriaLine> lines;
  int selected = 0;  // from 1; 0 for none
  bool fresh = false;
  bool execute = false;

  CriteriaLine* Selected() { return selected >= 1 ? &lines[selected - 1] : nullptr; }
  void Append();
  // Before the selected line, or at the end when none is selected.
  void Insert();
  void DeleteSelected();
  void Clear();
};

// Takes the caller's lines over; else one empty line, or the caller's last lines.
SearchRequest InitSearchRequest(int table, const CallerCriteria& caller);
// Hands the lines back as the last criteria, unless asked not to or there is nothing new.
void EndSearchRequest(const SearchRequest& request, CallerCriteria& caller, bool discard);

// A field of an input form filled in as a query: nothing, what was typed, or a boolean's choice.
struct QuerySlot {
  enum class Kind : uint8_t { kEmpty, kText, kTrue, kFalse };
  Kind kind = Kind::kEmpty;
  std::string text;
};
// One slot for each field of the table, from field 1. Appends a line for each slot filled.
void BuildCriteriaTable(SearchRequest& request, std::span<const QuerySlot> slots);
// The comparator that a typed text begins with, and the characters of it.
struct ComparisonPrefix {
  Comparator comparator;
  size_t length;
};
ComparisonPrefix ReadComparisonPrefix(std::string_view text);

// A value as the user types it and sees it, by the field's type.
FieldValue TextToCriterionValue(std::string_view text, FieldType type);
std::string CriterionValueToText(const FieldValue& value, FieldType fieldType);

// The file: a big-endian count, the lines and their links. Every number is checked against the
// open structure, with table 0 standing for `table`.
Bytes EncodeCriteriaFile(std::span<const CriteriaLine> lines);
Result<std::vector<CriteriaLine>> DecodeCriteriaFile(ByteSpan bytes, int table);
// Report their failures with the file's name. Saving writes a new file aside and only then takes
// the old one's place.
Result<std::vector<CriteriaLine>> LoadCriteriaFile(const FileSpec& file, int table);
Error SaveCriteriaFile(const FileSpec& file, std::span<const CriteriaLine> lines);

}  // namespace zq

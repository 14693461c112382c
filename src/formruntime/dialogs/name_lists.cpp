/*
 * Holds small in-memory lists with linear or binary search, and a depth-first search through the
 * relations between tables. Tables and fields are numbered from 1 and stored in 16 bits. Names are
 * compared by the collation of the language, both for sorting and for finding. The relation search
 * uses a sorted number list as its record of the tables it has entered.
 */
#include "formruntime/dialogs/name_lists.h"

#include <algorithm>

#include "foundation/text/text_compare.h"
#include "storage/structure/field_array.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

bool ComesBefore(std::string_view a, std::string_view b) {
  return EqualTextByLanguage(a, b) == TextOrder::kBefore;
}

bool SameName(std::string_view a, std::string_view b) {
  return EqualTextByLanguage(a, b) == TextOrder::kEqual;
}

bool IsFollowedType(FieldType type) {
  return type != FieldType::kBlob && type != FieldType::kSubtable && type != FieldType::kText;
}

}  // namespace

bool ShortNumberList::Add(int16_t number) {
  // The first number not below the new one marks both the duplicate and the place to insert. In
  // {3, 5, 9}, adding 5 stops at 5 and fails, while adding 7 stops at 9 and goes in before it.
  const auto place = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (place != numbers_.end() && *place == number) return false;
  numbers_.insert(place, number);
  return true;
}

bool ShortNumberList::Contains(int16_t number) const {
  return std::binary_search(numbers_.begin(), numbers_.end(), number);
}

void FieldNameOrderList::FillWithAllFields(int table) {
  table_ = table;
  fields_.clear();
  const FieldArray* fields = TableFields(table);
  // The list is then empty, but Table() already gives the new table.
  if (!fields) return;
  for (int field = 1; field <= fields->Count(); ++field) fields_.push_back(int16_t(field));
  // A stable sort leaves fields whose names compare equal in field order.
  std::stable_sort(fields_.begin(), fields_.end(), [&](int16_t a, int16_t b) {
    return ComesBefore((*fields)[a].name, (*fields)[b].name);
  });
}

void TableNameOrderList::FillWithAllTables() {
  tables_.clear();
  for (int table = 1; table <= TableCount(); ++table) tables_.push_back(int16_t(table));
  std::stable_sort(tables_.begin(), tables_.end(),
                   [](int16_t a, int16_t b) { return ComesBefore(TableName(a), TableName(b)); });
}

void TableFieldList::AddTableField(int table, int field) {
  entries_.emplace_back(int16_t(table), int16_t(field));
}

std::optional<std::pair<int, int>> TableFieldList::GetTableField(int index) const {
  if (index < 0 || index >= Count()) return std::nullopt;
  return std::pair<int, int>(entries_[index].first, entries_[index].second);
}

int TableFieldList::AddTableFields(int table, bool skipSubtables) {
  const FieldArray* fields = TableFields(table);
  if (!fields) return 0;
  int added = 0;
  for (int field = 1; field <= fields->Count(); ++field) {
    if (skipSubtables && (*fields)[field].type == FieldType::kSubtable) continue;
    AddTableField(table, field);
    ++added;
  }
  return added;
}

void TableFieldList::CollectRelationFields(const FieldArray& target, ShortNumberList& out) const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    const auto [table, field] = *entry;
    const FieldArray* fields = table == 0 ? defaultFields_ : TableFields(table);
    // Pairs that belong to the target's own fields need no relation, and a field number outside
    // the table is passed over.
    if (!fields || fields == &target || field < 1 || field > fields->Count()) continue;
    // Must be new for each pair: the search enters the target's table first and gives up at once
    // if it is listed already.
    ShortNumberList visited;
    const int through = FindRelationPath(target, table, true, visited);
    if (through > 0) out.Add(int16_t(through));
  }
}

int NameNumberMap::IndexOf(std::string_view name) const {
  for (int i = 0; i < std::ssize(entries_); ++i) {
    if (SameName(entries_[i].first, name)) return i;
  }
  return -1;
}

void NameNumberMap::AddName(int number, std::string_view name) {
  if (name.empty() || IndexOf(name) >= 0) return;
  entries_.emplace_back(std::string(name), number);
}

int NameNumberMap::AddAlias(std::string_view existingName, std::string_view newName) {
  if (existingName.empty() || newName.empty()) return 0;
  const int index = IndexOf(existingName);
  if (index < 0) return 0;
  const int number = entries_[index].second;
  // When the new name is in the map already, it keeps its own number. With a=1 and b=2,
  // AddAlias("a", "b") returns 1 and b stays 2.
  AddName(number, newName);
  return number;
}

std::optional<int> NameNumberMap::FindName(std::string_view name) const {
  const int index = IndexOf(name);
  if (index < 0) return std::nullopt;
  return entries_[index].second;
}

bool NameNumberMap::FindNumber(int number, int& index, std::string* name) const {
  // To go on after a match, the caller passes index + 1. A negative index starts at 0, and a
  // failed search leaves `index` as it was.
  for (int i = std::max(index, 0); i < std::ssize(entries_); ++i) {
    if (entries_[i].second != number) continue;
    index = i;
    if (name) *name = entries_[i].first;
    return true;
  }
  return false;
}

int NameNumberMap::RemoveName(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return 0;
  const int number = entries_[index].second;
  // Later entries move down by one, so an index kept from FindNumber may no longer fit.
  entries_.erase(entries_.begin() + index);
  return number;
}

void ValuePairList::AddPair(int32_t a, int32_t b) {
  // The order within a pair counts: (1, 2) and (2, 1) are two pairs.
  if (std::find(pairs_.rbegin(), pairs_.rend(), std::pair(a, b)) != pairs_.rend()) return;
  pairs_.emplace_back(a, b);
}

void ValuePairList::RemovePair(int32_t a, int32_t b) {
  const auto found = std::find(pairs_.rbegin(), pairs_.rend(), std::pair(a, b));
  // base() of a reverse iterator points one element further on. If p1 matches in {p0, p1, p2},
  // found.base() is p2 and next(found).base() is p1.
  if (found != pairs_.rend()) pairs_.erase(std::next(found).base());
}

int FindRelationPath(const FieldArray& fields, int target, bool skipMarked,
                     ShortNumberList& visited) {
  // Stops relations that run in a circle: a table that was entered before is a dead end.
  if (!visited.Add(int16_t(fields.tableNumber))) return -1;
  for (int field = 1; field <= fields.Count(); ++field) {
    const FieldDescriptor& descriptor = fields[field];
    if (!IsFollowedType(descriptor.type) || descriptor.relatedTable == 0) continue;
    if (skipMarked && descriptor.Has(kFieldSavesRelated)) continue;
    if (descriptor.relatedTable == target) return field;
    const FieldArray* related = TableFields(descriptor.relatedTable);
    // The inner result serves only as yes or no; the answer is the field at this level. If field 3
    // of table 1 leads to table 2, and field 5 there to table 4, a search from table 1 for 4
    // returns 3. An earlier field with a long chain wins over a later one with a direct relation.
    if (related && FindRelationPath(*related, target, false, visited) >= 0) return field;
  }
  return -1;
}

// Compares instead of subtracting, since a difference such as 3000000000 - 0 would not fit an int.
int CompareUnsignedUp(uint32_t a, uint32_t b) { return a > b ? 1 : a < b ? -1 : 0; }
int CompareUnsignedDown(uint32_t a, uint32_t b) { return CompareUnsignedUp(b, a); }

}  // namespace zq

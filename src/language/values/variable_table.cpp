/*
 * Keeps variables in a vector sorted by name and finds them by binary search. FindVariableIndex
 * reports a miss as the negative of the insertion place, which FindOrCreate uses to insert without
 * a second search. The vector holds pointers, so an insertion moves no entry.
 */
#include "language/values/variable_table.h"

#include "foundation/text/text_compare.h"

namespace zq {

int VariableTable::FindVariableIndex(std::string_view name) const {
  // Cut like the stored names, so that an overlong name still finds its entry.
  name = name.substr(0, Str31::kCapacity);
  int low = 1;
  int high = Count();
  while (low <= high) {
    const int middle = (low + high) / 2;
    switch (CompareTextWildcard(At(middle).name, name)) {
      case TextOrder::kEqual: return middle;
      case TextOrder::kAfter: high = middle - 1; break;
      case TextOrder::kBefore: low = middle + 1; break;
    }
  }
  return -low;
}

VariableEntry* VariableTable::Find(std::string_view name) const {
  const int index = FindVariableIndex(name);
  return index > 0 ? &At(index) : nullptr;
}

VariableEntry* VariableTable::FindOrCreate(std::string_view name) {
  if (name.empty()) return nullptr;
  const int index = FindVariableIndex(name);
  if (index > 0) return &At(index);
  auto entry = std::make_unique<VariableEntry>();
  entry->name = name;
  // A name that sorts after all of 3 entries has the index -4, hence offset 3.
  return entries_.insert(entries_.begin() + (-index - 1), std::move(entry))->get();
}

int VariableTable::EraseNamesBeginningWith(std::string_view prefix) {
  const auto begins = [prefix](const std::unique_ptr<VariableEntry>& entry) {
    const std::string_view name = entry->name.View();
    return name.size() >= prefix.size() &&
           EqualTextByLanguage(name.substr(0, prefix.size()), prefix) == TextOrder::kEqual;
  };
  const auto erased = static_cast<int>(std::erase_if(entries_, begins));
  if (erased > 0) stamp_ = NewStamp();
  return erased;
}

}  // namespace zq

#pragma once

#include <string>

#include "forms/lists/list_object.h"

namespace zq {

// Each word is an item, and its leading dots are its level: "a .b ..c d".
inline void FillList(ListObject& list, std::string_view outline) {
  std::vector<ListItem*> parents{nullptr};
  while (!outline.empty()) {
    const std::string_view word = outline.substr(0, outline.find(' '));
    outline.remove_prefix(std::min(word.size() + 1, outline.size()));
    const size_t level = word.find_first_not_of('.');
    parents.resize(level + 1);
    parents.push_back(AddListItem(
        list, {.text = word.substr(level), .enabled = true, .editable = true}, parents.back()));
  }
}

// The rows in the same notation.
inline std::string RowsOf(ListObject& list) {
  RefreshListRows(list);
  std::string outline;
  for (const ListRow& row : list.rows) {
    outline += (outline.empty() ? "" : " ") + std::string(row.level, '.');
    outline += row.item->text;
  }
  return outline;
}

inline ListItem& ItemOf(ListObject& list, std::string_view text) {
  return *FindListItem(list, [&](const ListItem& item) { return item.text == text; });
}

}  // namespace zq

#pragma once

#include <optional>

namespace zq {

struct ListObject;

// Fills the list with the tables' names, so that a row's number is its table's.
void TableList(ListObject& list);

// Asks for the table to sort. Nothing when the user cancels.
std::optional<int> ChooseTableDialog();

}  // namespace zq

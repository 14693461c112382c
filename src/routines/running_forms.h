#pragma once

#include <string_view>

// Redraws the objects of the running form that show a field or a variable.

namespace zq {

struct EntryState;

// Field 0 stands for the table: the subforms that list its records.
void InvalidateObjectsOfField(EntryState& form, int table, int field);
void InvalidateObjectsOfVariable(EntryState& form, std::string_view name);

}  // namespace zq

#pragma once

#include "platform/system/error.h"

namespace zq {

enum class SortOrder { kAsk, kAsSet };

// The user cancelled the Order By editor, before anything began.
inline constexpr Error kErrSortCancelled{-10512};

// Renumbers a table's records in the order that the user gives in the Order By editor, or in that
// of the table's sort criteria. A failure has been reported.
Error SortTable(int table, SortOrder order);

// The command: asks for the table first.
void SortTableCommand();

}  // namespace zq

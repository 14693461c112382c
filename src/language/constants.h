#pragma once

#include "language/values/variable_table.h"

namespace zq {

// An entry's `changeMask` holds the id of its resource in the high half, its item in the low one.
// Defined beside the loader, so that whatever reads it brings the loader into the program.
extern VariableTable gConstants;

// Replaces the language's constants by those of the 'ZQK#' resources, which happens when a
// structure opens. An item reads "name:value", or "name:value:letter" for a type other than
// longint.
void LoadConstantResources();

}  // namespace zq

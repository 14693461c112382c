#pragma once

#include "language/values/variable_table.h"

namespace zq {

// An entry's `changeMask` holds the id of its resource in the high half, its item in the low one.
inline VariableTable gConstants;

// Replaces the language's constants by those of the 'ZQK#' resources, when a structure opens. An
// item reads "name:value", or "name:value:letter" for a type other than longint.
void LoadConstantResources();

}  // namespace zq

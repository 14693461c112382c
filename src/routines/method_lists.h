#pragma once

#include "forms/lists/list_object.h"

namespace zq {

// A new empty list that belongs to the list routines, so that a method may throw it away.
ListObject& MakeMethodList();

}  // namespace zq

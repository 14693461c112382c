#pragma once

// The window in which a drop-down list or a combo box offers the elements of its array.

#include <optional>
#include <string_view>

#include "forms/format/form_object_record.h"
#include "language/values/value_array.h"

namespace zq {

// Shows the list by the object, which lies in the current port, until the user is done. Gives the
// element chosen, or 0 for none; nothing when there is no row to show.
std::optional<int> RunDropList(const VariableObjectRecord& object, const ValueArray& array,
                               int highlighted);

// One line in the current font, at the top of `area` and clipped to it.
void DrawDropDownText(std::string_view text, const Rect& area, ObjectJustification justification);

}  // namespace zq

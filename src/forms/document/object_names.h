#pragma once

#include "forms/format/chunked_form.h"

namespace zq {

// Counts the object among those of its type and, if it has no name, calls it after type and count.
void DefaultObjectName(FormObject& object, StoredForm& form);

// Gives the object the name, numbered if another object of the form has it.
void MakeNameUnique(std::string_view name, FormObject& object, StoredForm& form);

// "Name(n)", in place of any such number that the name has, and shortened to fit.
Str31 AppendNameNumber(std::string_view name, int number);

// As a method would write it.
// Nothing here calls this: only the form editor, not part of this program, shows variable names so.
Str255 VariableNameWithPrefix(const VariableObjectRecord& variable);

}  // namespace zq

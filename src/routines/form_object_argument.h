#pragma once

#include <functional>
#include <string_view>
#include <variant>

#include "language/values/references.h"
#include "platform/text/pstring.h"

// The objects of the running form that a routine's object argument names: '*' and an object name
// (with '@' standing for any characters), or the field or variable that the objects show.

namespace zq {

struct EntryState;
struct FormObjectRecord;
struct RoutineCallFrame;

struct ObjectArgument {
  // The name pattern when the target is empty.
  std::variant<std::monostate, FieldReference, VariableRef> target;
  Str31 name;
};

// Reads the argument at `i` and moves `i` past what it took.
ObjectArgument ParseObjectArgument(RoutineCallFrame& frame, int& i);

// The form that the calling line runs in; null outside one.
EntryState* RunningFormOfLine();

// Calls `change` for each matching object of every page of the form, from page 0, with the form's
// window current and its drawing offset set.
void ForEachMatchingObject(EntryState& form, const ObjectArgument& argument,
                           const std::function<void(FormObjectRecord&)>& change);

// Has the object's area drawn again, frame and all.
void InvalidateObjectArea(const FormObjectRecord& object);

}  // namespace zq

#pragma once

#include <string_view>

#include "forms/format/form_record.h"

namespace zq {

// Nothing here calls this: code here reads an object's `rect` member directly.
inline Rect GetObjectRect(const FormObjectRecord& object) { return object.rect; }
// Nothing here calls this: code here sets an object's `rect` member directly.
inline void SetFormObjectRect(FormObjectRecord& object, const Rect& rect) { object.rect = rect; }

// The largest right and bottom edges, and at least 1.
int GetObjectListWidth(FormObjectSpan objects);
int GetObjectListHeight(FormObjectSpan objects);

// The edges of the marked objects: 10000, 10000, 1 and 1 when none is marked.
// Nothing here calls this: marked objects serve the form editor, which is not part of this program.
int GetMarkedObjectsLeft(FormObjectSpan objects);
// Nothing here calls this: marked objects serve the form editor, which is not part of this program.
int GetMarkedObjectsTop(FormObjectSpan objects);
// Nothing here calls this: marked objects serve the form editor, which is not part of this program.
int GetMarkedObjectsRight(FormObjectSpan objects);
// Nothing here calls this: marked objects serve the form editor, which is not part of this program.
int GetMarkedObjectsBottom(FormObjectSpan objects);

// Null at the list's end and for an object that is not in it. The last object precedes null.
FormObjectRecord* FindPreviousObject(FormObjectSpan objects, const FormObjectRecord* object);
FormObjectRecord* FindNextObject(FormObjectSpan objects, const FormObjectRecord* object);

// The first match, or null. The name may hold the wildcard.
VariableObjectRecord* FindVariableObject(FormObjectSpan objects, std::string_view varName);
VariableObjectRecord* FindVariableObject(const FormRecord& form, std::string_view varName);
FormObjectRecord* FindObjectByName(FormObjectSpan objects, std::string_view name);
FormObjectRecord* FindObjectByName(const FormRecord& form, std::string_view name);

}  // namespace zq

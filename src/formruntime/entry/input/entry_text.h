#pragma once

// The text edit of the current object. It shows the plain value: no display format applies.

#include "formruntime/entry/entry_state.h"

namespace zq {

// Gives the current object an active edit over `rect`, which is in window coordinates.
void OpenEntryText(EntryState& state, DataObjectRecord& object, const Rect& rect,
                   std::string_view text);

// An array gives its current element. Empty for a value that has no text.
std::string EntryTextOf(const TypedValue& value, const DataObjectRecord& object);

// Each puts the object's present value into the open edit.
void SetVariableEntryText(EntryState& state, const VariableObjectRecord& object);
void SetFieldEntryText(EntryState& state, const FieldObjectRecord& object);
void ReplaceEntryText(EntryState& state, std::string_view text);

// Puts a key into the edit and marks the object as modified. True when it has filled the mask.
bool TypeEntryKey(EntryState& state, char key);
// Makes the object's scroll bar follow the edit.
void SyncTextScrollBar(EntryState& state);

// Whether the object's format asks for years of four digits.
bool HasLongYearFormat(const DataObjectRecord& object);

}  // namespace zq

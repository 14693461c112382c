#pragma once

// What an object's entry rules and a field's definition ask of a value. Each check tells the user
// what is wrong, and is then false.

#include <optional>

#include "formruntime/entry/entry_state.h"
#include "storage/records/field_value.h"

namespace zq {

// Whether a value that is wrong is refused, or taken as it is read.
enum class Checking : bool { kQuiet, kStrict };

// Reads a number, date or time of that kind; any other kind gives a text.
std::optional<TypedValue> ParseEnteredValue(std::string_view text, ValueKind kind,
                                            Checking checking);

// The lists of allowed and refused values, then the maximum and the minimum.
bool CheckEntryRules(const TypedValue& value, const std::optional<DisplayFormatRecord>& rules);

// An item is one value or, but for texts, a range such as "10..20".
bool MatchesChoiceItem(const TypedValue& value, std::string_view item);

bool CheckUniqueValue(const BoundField& field, const FieldValue& value);

}  // namespace zq

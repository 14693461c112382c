#pragma once

#include <string_view>

#include "forms/format/form_object_record.h"

// A boolean field shows two labels, which its format gives as "true;false".

namespace zq {

struct EventRecord;

enum class BooleanChoice : int16_t { kUndetermined = -1, kFalse = 0, kTrue = 1 };

// The format, or the standard labels when it is empty.
Str255 BooleanLabels(std::string_view format);

// The value after a click or a key. A key that changes it invalidates `rect`, which is in window
// coordinates. `object` gives the font, the colours and the look, and may be null.
BooleanChoice HandleBooleanFieldChoice(const EventRecord& event, const Rect& rect,
                                       BooleanChoice value, std::string_view format,
                                       const DataObjectRecord* object, bool threeState);

}  // namespace zq

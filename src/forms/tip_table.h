#pragma once

#include <cstdint>
#include <optional>

#include "platform/text/pstring.h"

// The structure's table of tip names, 'LiHe' 0. A name of the form ":list,item" says that the tip's
// text is that item of a string list; any other tip has its text in a resource of its number.

namespace zq {

// Empty when there is no such tip.
Str255 GetTipText(int16_t tipNumber);

// How a stored form names the tip for use in a dialog: string list high, item low. Nothing for a
// tip that is not in a string list.
std::optional<uint32_t> DialogExtraOfTip(int16_t tipNumber);

}  // namespace zq

#pragma once

#include <string_view>

#include "platform/text/pstring.h"

// A short extension is a dot among the last four characters of a name, and what follows it.

namespace zq {

Str255 StripShortExtension(std::string_view name);
// Puts the first three characters of `extension` in its place, if the name has room for them.
Str255 SetShortExtension(std::string_view name, std::string_view extension);

}  // namespace zq

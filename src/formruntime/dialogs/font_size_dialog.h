#pragma once

#include <cstdint>

// Asks for a font size that a size menu does not list.

namespace zq {

inline constexpr int16_t kFontSizeCancelled = -1000;

// The size entered, as it was typed; kFontSizeCancelled when the user cancelled. A current size
// outside 1 to 127 is offered as 12.
int16_t ChooseFontSizeDialog(int16_t currentSize);

}  // namespace zq

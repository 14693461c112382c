#pragma once

#include <cstdint>

#include "platform/system/error.h"

// The program's fonts: from its 'INTZ' resource at start-up, then from the open structure's 'xfon'.

namespace zq {

inline int16_t gDefaultFont = 1;
inline int16_t gDefaultTextSize = 12;
inline int16_t gLargeTextSize = 16;  // also of the default font
inline int16_t gSecondFont = 1;
inline int16_t gSecondTextSize = 12;

// Ascent + descent + leading, and the widest character, as MeasureProgramFonts found them.
inline int gDefaultLineHeight = 15;
inline int gDefaultCharWidth = 12;
inline int gLargeLineHeight = 19;
inline int gLargeCharWidth = 16;
inline int gSecondLineHeight = 15;
inline int gSecondCharWidth = 12;

// From 'INTZ' 0; the built-in values when it is missing.
void LoadProgramFonts();
// Measures in the current port.
void MeasureProgramFonts();

// From and to the structure's 'xfon' 0. Loading fails when there is none.
Error LoadFontPreferences();
Error SaveFontPreferences();
// Replaces the fonts that the screen lacks and, unless they are so already, turns the sizes from
// points into screen units.
void ApplyFontPreferences(bool sizesInScreenUnits);

// Makes the layer's font information follow the line settings of 'CUST'. Printing takes it out.
void InstallFontInfoHook();
void RemoveFontInfoHook();

}  // namespace zq

#pragma once

#include <cstdint>

#include "platform/system/error.h"

// The program's fonts: from its 'INTZ' resource at start-up, then from the open structure's 'xfon'.

namespace zq {

// Read and written through ProgramFonts().
//   defaultFont, defaultTextSize  the program's text; largeTextSize is also of the default font
//   secondFont, secondTextSize    the second font, of fixed width
//   the font numbers are never negative and the sizes always positive: what a resource gives
//   outside that gives way to the value before it, or to the built-in one
//   ...LineHeight, ...CharWidth   ascent + descent + leading, and the widest character, of each of
//                                 the three as MeasureProgramFonts last found them
struct ProgramFontState {
  int16_t defaultFont = 1;
  int16_t defaultTextSize = 12;
  int16_t largeTextSize = 16;
  int16_t secondFont = 1;
  int16_t secondTextSize = 12;

  int defaultLineHeight = 15;
  int defaultCharWidth = 12;
  int largeLineHeight = 19;
  int largeCharWidth = 16;
  int secondLineHeight = 15;
  int secondCharWidth = 12;
};

inline ProgramFontState& ProgramFonts() {
  static constinit ProgramFontState state;
  return state;
}

// The fonts and sizes from 'INTZ' 0, or the built-in values when it is missing: where they start.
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

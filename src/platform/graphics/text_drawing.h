#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

// Text in the current port's font.

namespace zq {

// Draws on the base line at the pen, and moves the pen past the text.
void TbxDrawText(std::string_view text);
inline void TbxDrawString(std::string_view text) { TbxDrawText(text); }
inline void TbxDrawChar(char character) { TbxDrawText({&character, 1}); }

FontInfo TbxGetFontInfo();
// May adjust what that answers.
inline void (*gFontInfoHook)(FontInfo& info) = nullptr;
int TbxTextWidth(std::string_view text);
inline int TbxCharWidth(char character) { return TbxTextWidth({&character, 1}); }
// Entry n is the width of the first n characters; there is one more entry than characters.
std::vector<int> TbxMeasureText(std::string_view text);

// The text itself if it fits the width, else cut, with an ellipsis where the cut is.
enum class Truncation : uint8_t { kEnd, kMiddle };
std::string TbxTruncString(int width, std::string_view text, Truncation where = Truncation::kEnd);

// The numbers are stored in forms and documents.
enum class Justification : int16_t { kLeft = -2, kRight = -1, kDefault = 0, kCentre = 1 };

// The lines of a text, broken at returns, and between words where it is wider than `width`.
std::vector<std::string_view> WrapTextLines(std::string_view text, int width);
// Erases the box and draws the text wrapped in it.
void TbxTextBox(std::string_view text, const Rect& box,
                Justification justification = Justification::kDefault);

}  // namespace zq

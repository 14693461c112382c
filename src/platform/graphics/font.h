#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Fonts and their measures, which are the same in every port. Text is Mac Roman.

namespace zq {

// Documents store these numbers. Any other number draws as the application font.
inline constexpr int16_t kSystemFont = 0;
inline constexpr int16_t kApplicationFont = 1;
inline constexpr int16_t kSerifFont = 2;
inline constexpr int16_t kSansFont = 3;
inline constexpr int16_t kMonospaceFont = 4;

inline constexpr int16_t kSystemFontSize = 12;  // what size 0 stands for

// The bits of a face.
inline constexpr uint8_t kFacePlain = 0;
inline constexpr uint8_t kFaceBold = 0x01;
inline constexpr uint8_t kFaceItalic = 0x02;
inline constexpr uint8_t kFaceUnderline = 0x04;
inline constexpr uint8_t kFaceOutline = 0x08;
inline constexpr uint8_t kFaceShadow = 0x10;
inline constexpr uint8_t kFaceCondense = 0x20;
inline constexpr uint8_t kFaceExtend = 0x40;

// Control characters that every font draws as a mark. The others have no width, but for the tab.
inline constexpr char kCheckMarkChar = 18;
inline constexpr char kDiamondMarkChar = 19;
inline constexpr char kEllipsisChar = char(201);

struct FontSpec {
  int16_t font = kSystemFont;
  int16_t size = 0;
  uint8_t face = kFacePlain;

  constexpr bool operator==(const FontSpec&) const = default;
};

// Size 9 has lines of 13 pixels (10 + 3 + 0), size 12 of 16 (12 + 3 + 1).
struct FontInfo {
  int ascent = 0;
  int descent = 0;
  int widMax = 0;
  int leading = 0;

  constexpr int LineHeight() const { return ascent + descent + leading; }
};

FontInfo MeasureFont(const FontSpec& spec);
// Widths are whole pixels and add up: there is no kerning.
int MeasureTextWidth(const FontSpec& spec, std::string_view text);

// 0 for a name that no installed font answers to.
int16_t TbxGetFNum(std::string_view name);
// Empty for an unknown number.
std::string_view TbxGetFontName(int16_t font);
// The names for a font menu.
std::vector<std::string_view> ListFontNames();

}  // namespace zq

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// Nothing here calls this: numbers become text through the value-text conversions.
std::string TbxNumToString(int64_t value);
// An optional sign and the digits after it, wrapping in 32 bits; 0 when there are none.
int32_t TbxStringToNum(std::string_view text);

enum class DecimalStyle { kFloating = 0, kFixed = 1 };

struct DecimalFormat {
  DecimalStyle style = DecimalStyle::kFloating;
  int digits = 0;  // significant ones when floating, those after the point when fixed
};

// Floating: a space or a minus, then "1.234e+5". Fixed: "-1234.50". Otherwise "INF" or "NAN".
std::string TbxNum2Str(double value, DecimalFormat format);
// The longest number at the start of the text, with '.' as its point; 0 when there is none.
double TbxStr2Num(std::string_view text);
// Whether the whole text is a number, or could still become one ("-", "1e").
bool TbxIsNumberPrefix(std::string_view text);

enum class RoundingMode { kToNearest = 0, kUpward = 1, kDownward = 2, kTowardZero = 3 };

// The whole number next to a value; to nearest, a half goes to the even one.
double TbxIntegerPart(double value, RoundingMode mode = RoundingMode::kToNearest);

// Toward zero; a value out of range gives the nearest limit, and NaN gives 0.
int32_t SaturateToInt32(double value);
int64_t SaturateToInt64(double value);

// From -32767 to 32767.
int16_t TbxRandom();

}  // namespace zq

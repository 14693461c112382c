/*
 * Converts colours between packed and 16-bit form, and numbers to and from text. The number
 * functions take the decimal character from the globals behind gChart, so that test installs its
 * own before the first call.
 */
#include <gtest/gtest.h>

#include "chart/objects/attributes.h"

namespace zq {
namespace {

TEST(ColourConversion, BytesSpreadOverComponentsAndComponentsKeepTheirHighByte) {
  // Red is the top byte, then green and blue; the lowest byte holds no colour. A byte is
  // multiplied by 257 to fill 16 bits: 0x80 gives 128 * 257 = 32896 and 0xFF gives 65535.
  EXPECT_EQ(PackedRgbToRgbColor(0xFF800000), (RGBColor{65535, 32896, 0}));
  EXPECT_EQ(RgbColorToPacked({65535, 32896, 0}), 0xFF800000u);
  EXPECT_EQ(RgbColorToPacked({0x12FF, 0x3401, 0x56AA}), 0x12345600u) << "low bytes are dropped";
  for (const PackedColour colour : {0x00000000u, 0xFFFFFF00u, 0x0A0B0C00u})
    EXPECT_EQ(RgbColorToPacked(PackedRgbToRgbColor(colour)), colour);
}

}  // namespace
}  // namespace zq

#include "chart/module/chart_globals.h"
#include "chart/text/number_text.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

TEST(NumberTexts, FormatWithTheSeparatorAndTrimOnlyDecimals) {
  ChartModuleGlobals globals;
  globals.decimalChar = ',';
  const ScopedValue current(gChart, &globals);
  EXPECT_EQ(FormatNumberText(12.5, 3), "12,500");
  // -0.25 lies exactly between two results and comes out as the one nearer zero.
  EXPECT_EQ(FormatNumberText(-0.25, 1), "-0,2");
  struct Case {
    std::string in, out;
  };
  // Zeros go only behind the decimal character in use. "100" has none, and the point in "12.50"
  // does not count while the comma is set.
  for (const Case& c :
       {Case{"100", "100"}, Case{"12,50", "12,5"}, Case{"3,00", "3"}, Case{"12.50", "12.50"}}) {
    std::string text = c.in;
    TrimDecimalZeros(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  double number = 0;
  ASSERT_TRUE(TextToNumber("1,5", number));
  EXPECT_EQ(number, 1.5);
  // The number that the text begins with: its exponent with or without a sign, of one digit or
  // more; an "e" without digits is not part of it.
  for (const auto& [text, value] : {std::pair<const char*, double>{"1e5", 1e5},
                                    {"2E-3 kg", 2e-3},
                                    {"+3e+12", 3e12},
                                    {" -4e1x", -40},
                                    {"5e", 5},
                                    {"6e+", 6}}) {
    ASSERT_TRUE(TextToNumber(text, number)) << text;
    EXPECT_EQ(number, value) << text;
  }
  EXPECT_FALSE(TextToNumber("e5", number));
}

}  // namespace
}  // namespace zq

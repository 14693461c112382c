#include <gtest/gtest.h>

#include <set>

#include "forms/controls/indicator_format.h"
#include "forms/looks/look_blocks.h"
#include "forms/looks/scale.h"
#include "forms/looks/strokes.h"
#include "shell/appearance/appearance.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum LookKind;
using test::Block;
using test::Draw;
using test::Ramp;

constexpr Pixel kDialFace = kDialFaceRGB.ToPixel();
constexpr Pixel kDialBack = kDialBackRGB.ToPixel();

using test::Colours;
using test::ColoursIn;

class IndicatorLookTest : public testing::Test {
  const test::ToolResources resources_;
};

// The ticks of a look-1 thermometer lie a spacing apart along both long edges, none at the start;
// the last falls on the frame.
TEST_F(IndicatorLookTest, ALookOneThermometerTicksItsEdgesOneSpacingApart) {
  const TestCanvas canvas(130, 30);
  LookParamBlock block = Block(kThermometer, {10, 10, 24, 112}, "0;100;10");
  block.foreground = 0x000000;
  Draw(1, block);
  const auto ticked = [&](int from, int to) {
    std::vector<int> columns;
    for (int h = 11; h < 111; ++h) {
      bool all = true;
      for (int v = from; v < to; ++v) all = all && canvas.At(h, v) == kBlackPixel;
      if (all) columns.push_back(h);
    }
    return columns;
  };
  const std::vector<int> expected{21, 31, 41, 51, 61, 71, 81, 91, 101};
  EXPECT_EQ(ticked(11, 14), expected);
  EXPECT_EQ(ticked(20, 23), expected);
}

// In its own colours a look-1 thermometer fills its bar with the dial's two greys and the rest with
// the dial's face on white; in colours of its own, the bar is dark grey on a light grey rest.
TEST_F(IndicatorLookTest, ALookOneThermometerInTheLooksColoursFillsItsBarWithTheDialGreys) {
  const Rect bar{12, 12, 22, 60};
  const Rect rest{12, 62, 22, 110};
  for (const int32_t foreground : {kLookTextColour, 0x000000}) {
    const TestCanvas canvas(130, 30);
    LookParamBlock block = Block(kThermometer, {10, 10, 24, 112}, "0;100");
    block.foreground = foreground;
    block.indicatorValue = 50;
    Draw(1, block);
    const bool own = foreground == kLookTextColour;
    EXPECT_EQ(ColoursIn(canvas, bar),
              own ? Colours({kDialFace, kDialBack}) : Colours({kBlackPixel, kWhitePixel}));
    EXPECT_EQ(ColoursIn(canvas, rest),
              own ? Colours({kDialFace, kWhitePixel}) : Colours({kBlackPixel, kWhitePixel}));
    if (!own) {
      EXPECT_GT(CountPixels(canvas.portBits, bar, kBlackPixel),
                2 * CountPixels(canvas.portBits, rest, kBlackPixel));
    }
  }
}

// A scale's labels are its numbers laid into its format text, when it has one, centred 6 pixels
// along from each tick and 3 pixels below the line under the scale.
TEST_F(IndicatorLookTest, AScaleLaysItsLabelsIntoItsFormat) {
  const Rect rect{10, 10, 50, 310};
  for (const std::string_view format : {"", "0.00"}) {
    const TestCanvas canvas(330, 60);
    Draw(1, Block(kRuler, rect, "0;100;50;0;2;" + std::string(format)));
    const Rect scale = ReserveScaleLabelSpace(rect, 2, format);
    const Rect labels{scale.bottom, 0, 60, scale.left + 40};
    const PixelBuffer drawn(canvas.portBits, labels);
    TbxEraseRect(canvas.portRect);
    const std::string_view label = format.empty() ? "0" : "0.00";
    const FontInfo font = TbxGetFontInfo();
    DrawTextAt(
        {scale.left + 6 - TbxTextWidth(label) / 2, scale.bottom + font.ascent + font.leading + 3},
        label);
    EXPECT_TRUE(SamePixels(drawn.Bits(), PixelBuffer(canvas.portBits, labels).Bits())) << format;
  }
}

// What a dial fills up to its value: look 1 in its own colours mixes the dial's greys, look 2 takes
// the selection colour, and colours of the object's own fill it in the foreground.
TEST_F(IndicatorLookTest, ADialFillsItsValueInTheColoursOfItsLook) {
  const Rect rect{10, 10, 60, 110};
  const Rect filled{50, 20, 54, 24};
  const Rect empty{50, 96, 54, 100};
  const Pixel selection = LookColours().highlight.ToPixel();
  struct Case {
    int look;
    int32_t foreground;
    std::set<Pixel> filled;
  };
  const Case cases[] = {{1, kLookTextColour, {kDialFace, kDialBack}},
                        {1, 0xFF0000, {0xFF0000}},
                        {2, kLookTextColour, {selection}},
                        {2, 0xFF0000, {0xFF0000}}};
  for (const Case& c : cases) {
    const TestCanvas canvas(120, 70);
    LookParamBlock block = Block(kDial, rect, "0;100");
    block.foreground = c.foreground;
    block.indicatorValue = 50;
    Draw(c.look, block);
    EXPECT_EQ(ColoursIn(canvas, filled), c.filled) << c.look << " " << c.foreground;
    EXPECT_EQ(ColoursIn(canvas, empty), c.look == 1 && c.foreground == kLookTextColour
                                            ? Colours({kDialFace, kWhitePixel})
                                            : Colours({kWhitePixel}))
        << c.look << " " << c.foreground;
  }
}

// The thumb of a look-4 ruler is lit along its top and left edges, with a lighter point at their
// corner, and shaded along its bottom and right; the two corners where they meet keep the face.
TEST_F(IndicatorLookTest, ALookFourRulerThumbIsLitAboveAndShadedBelow) {
  const TestCanvas canvas(220, 40);
  Draw(4, Block(kRuler, {10, 10, 30, 210}, "0;100"));
  // At the minimum the thumb of a ruler without labels is {10, 12, 26, 25}, and this lies inside
  // its outline.
  const Rect inside{11, 13, 25, 24};
  const auto [t, l, b, r] = inside;
  EXPECT_EQ(canvas.At(l, t), Ramp(1));
  EXPECT_EQ(canvas.At(r - 1, t), Ramp(5));
  EXPECT_EQ(canvas.At(l, b - 1), Ramp(5));
  EXPECT_EQ(ColoursIn(canvas, {t, l + 1, t + 1, r - 1}), Colours({Ramp(3)}));
  EXPECT_EQ(ColoursIn(canvas, {t + 1, l, b - 1, l + 1}), Colours({Ramp(3)}));
  EXPECT_EQ(ColoursIn(canvas, {b - 1, l + 1, b, r}), Colours({Ramp(8)}));
  EXPECT_EQ(ColoursIn(canvas, {t + 1, r - 1, b, r}), Colours({Ramp(8)}));
}

}  // namespace
}  // namespace zq

/*
 * Checks how text is measured, drawn, wrapped and shortened. Widths measured from a FontSpec are
 * compared with where drawing leaves the pen and where its ink falls. Wrapping and truncation take
 * no font, so those tests set the current port's font first and give widths in monospaced
 * characters.
 */
#include <gmock/gmock.h>

#include "platform/graphics/graphics.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::ElementsAre;

TEST(Text, HasTheSameMeasuresInEveryPortAndIsSmoothOnlyInColour) {
  constexpr std::string_view kText = "Caf\x8E, Jazz";
  const FontSpec font{kApplicationFont, 12};
  const int width = MeasureTextWidth(font, kText);
  for (const Depth depth : {Depth::kColour, Depth::kMono}) {
    const TestCanvas canvas(100, 30, depth);
    TbxSetFont(font);
    TbxMoveTo(5, 20);
    TbxDrawText(kText);
    EXPECT_EQ(TbxGetPen(), (Point{5 + width, 20}));
    const Rect ink = InkBounds(canvas.portBits);
    // The baseline is at 20, so the ink may rise 12 pixels above it and drop 3 below, between the
    // starting point and the final pen position.
    EXPECT_TRUE((Rect{8, 5, 23, 5 + width}).Contains(ink));
    EXPECT_GT(ink.Width(), width - 4);
    // '+' stands for a pixel that is neither black nor white, which smoothed edges have and a
    // one-bit canvas cannot hold.
    const bool hasGreys = PixelsAsText(canvas.portBits, ink).find('+') != std::string::npos;
    EXPECT_EQ(hasGreys, depth == Depth::kColour);
  }
  EXPECT_EQ(MeasureFont(font).LineHeight(), 16);
  EXPECT_EQ(MeasureFont({kApplicationFont, 9}).LineHeight(), 13);
}

TEST(Text, FontNumbersAreFixedAndUnknownOnesFallBack) {
  EXPECT_EQ(TbxGetFNum("monospace"), kMonospaceFont);
  EXPECT_EQ(TbxGetFNum(TbxGetFontName(20)), 20);
  EXPECT_EQ(TbxGetFNum("No Such Font"), 0);
  EXPECT_EQ(MeasureTextWidth({12345, 12}, "Wide"),
            MeasureTextWidth({kApplicationFont, 12}, "Wide"));
  EXPECT_EQ(MeasureTextWidth({kMonospaceFont, 9}, "iii"),
            MeasureTextWidth({kMonospaceFont, 9}, "WWW"));
}

TEST(Text, IsWrappedAndCutToAWidth) {
  // Nothing is drawn on this canvas; it supplies the port whose font the calls below measure with.
  const TestCanvas canvas(1, 1);
  TbxTextFont(kMonospaceFont);
  const int seven = TbxTextWidth("1234567");
  // Spaces at a break are dropped, two returns leave an empty line, a hyphen stays at the end of
  // its line, and a word longer than seven characters is split.
  EXPECT_THAT(WrapTextLines("one two  three\r\rwell-known unbreakable", seven),
              ElementsAre("one two", "three", "", "well-", "known", "unbreak", "able"));
  // A width too small for any letter still takes one letter a line, so the wrapping ends.
  EXPECT_THAT(WrapTextLines("ab", 0), ElementsAre("a", "b"));
  EXPECT_EQ(TbxTruncString(seven, "1234567"), "1234567");
  // The mark 0xC9 counts towards the width: six letters and the mark, or three on either side of
  // it, fill the seven places.
  EXPECT_EQ(TbxTruncString(seven, "abcdefghi"), "abcdef\xC9");
  EXPECT_EQ(TbxTruncString(seven, "abcdefghi", Truncation::kMiddle), "abc\xC9ghi");
}

TEST(Text, EachFaceLooksDifferent) {
  const TestCanvas canvas(640, 260);
  std::set<std::string> seen;
  int top = 0;
  for (const int face : {0, 1, 2, 4, 8, 16, 32, 64}) {
    TbxMoveTo(4, top + 22);
    for (const int size : {9, 10, 12, 18}) {
      TbxSetFont({kApplicationFont, int16_t(size), uint8_t(face)});
      TbxDrawText("Verify the data file 1,234 \x12\x13 ");
    }
    // Inserting fails if an earlier face gave the same rows. Each strip is 30 high and its left
    // 200 columns are compared.
    EXPECT_TRUE(seen.insert(PixelsAsText(canvas.portBits, {top, 0, top + 30, 200})).second) << face;
    top += 30;
  }
  SaveScreenshot(canvas.portBits, "faces");
}

}  // namespace
}  // namespace zq

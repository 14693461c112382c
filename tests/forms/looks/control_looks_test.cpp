#include <gtest/gtest.h>

#include <set>

#include "forms/looks/look4.h"
#include "forms/looks/look_blocks.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum LookKind;
using test::Block;
using test::Draw;
using test::Ramp;

constexpr Pixel kWellGrey = 0xC8C8C8;  // of the pressed and the mixed marks of look 3

using test::Colours;
using test::ColoursIn;

class ControlLookTest : public testing::Test {
  const test::ToolResources resources_;
};

// Looks 1 and 2 draw their own marks in black and white, 12 pixels square, 4 pixels in from the
// left and centred on the height: a crossed box and a filled circle. Look 3 takes them from its
// icons.
TEST_F(ControlLookTest, LooksOneAndTwoDrawTheirMarksInBlackAndWhite) {
  const Rect rect{10, 10, 30, 110};
  const Rect mark{14, 14, 26, 26};
  for (int look = 1; look <= 3; ++look) {
    for (const LookKind kind : {kCheckBox, kRadioButton}) {
      const TestCanvas canvas(120, 40);
      Draw(look, Block(kind, rect, "Box", 1));
      const std::string what =
          "look " + std::to_string(look) + ", kind " + std::to_string(int(kind));
      EXPECT_EQ(ColoursIn(canvas, mark) == Colours({kBlackPixel, kWhitePixel}), look < 3) << what;
      if (look == 3) continue;
      // The middle of the cross or of the disc, and the top of the frame.
      EXPECT_EQ(canvas.At(mark.left + 6, mark.top + 6), kBlackPixel) << what;
      EXPECT_EQ(canvas.At(mark.left + 6, mark.top), kBlackPixel) << what;
      if (kind == kCheckBox) {
        for (const Point point :
             {mark.TopLeft(), Point{mark.right - 1, mark.bottom - 1},
              Point{mark.left + 3, mark.top + 3}, Point{mark.right - 4, mark.top + 3}})
          EXPECT_EQ(canvas.At(point.h, point.v), kBlackPixel) << what;
      } else {
        EXPECT_EQ(canvas.At(mark.left, mark.top), kWhitePixel) << what;
      }
    }
  }
}

// A three-state check box of look 3 shows 2, and anything above, as its pressed empty mark.
TEST_F(ControlLookTest, AMixedCheckBoxOfLookThreeShowsAGreyWellWithoutAMark) {
  const Rect rect{10, 10, 30, 110};
  const Point well{rect.left + 2, rect.top + 4 + 2};  // the icon lies 4 pixels down in 20
  const Point tick{rect.left + 8, rect.top + 4 + 3};
  struct Case {
    bool threeState;
    int16_t value;
    Pixel well, tick;
  };
  const Case cases[] = {{true, 0, kWhitePixel, kWhitePixel},  {true, 1, kWhitePixel, kBlackPixel},
                        {true, 2, kWellGrey, kWellGrey},      {true, 3, kWellGrey, kWellGrey},
                        {false, 2, kWhitePixel, kBlackPixel}, {false, 1, kWhitePixel, kBlackPixel}};
  for (const Case& c : cases) {
    const TestCanvas canvas(120, 40);
    LookParamBlock block = Block(kCheckBox, rect, "Box", c.value);
    block.threeState = c.threeState;
    Draw(3, block);
    const std::string what = std::to_string(c.threeState) + " " + std::to_string(c.value);
    EXPECT_EQ(canvas.At(well.h, well.v), c.well) << what;
    EXPECT_EQ(canvas.At(tick.h, tick.v), c.tick) << what;
  }
}

// In look 1 the focus of a two-choice switch rings the label that is chosen, and only that one.
TEST_F(ControlLookTest, ALookOneSwitchRingsTheChosenLabelOnlyWhenItHasTheFocus) {
  const Rect rect{10, 10, 30, 200};
  const int firstLabel = rect.left + 20;
  const auto ringed = [&](const TestCanvas& canvas, int label) {
    return CountPixels(canvas.portBits, {rect.top, label - 1, rect.bottom, label}, kBlackPixel) > 0;
  };
  struct Case {
    int16_t value;
    bool focused, first, second;
  };
  for (const Case& c : {Case{1, true, true, false}, Case{0, true, false, true},
                        Case{1, false, false, false}, Case{0, false, false, false}}) {
    const TestCanvas canvas(220, 40);
    // The second button starts 20 pixels after the first label, and its label 20 after that.
    const int secondLabel = firstLabel + TbxTextWidth("On") + 20 + 20;
    LookParamBlock block = Block(kSwitch, rect, "On;Off", c.value);
    block.focused = c.focused;
    Draw(1, block);
    EXPECT_EQ(ringed(canvas, firstLabel), c.first) << c.value << " " << c.focused;
    EXPECT_EQ(ringed(canvas, secondLabel), c.second) << c.value << " " << c.focused;
  }
}

// Look 1 clears every other pixel of a disabled button, its title included, and leaves an
// enabled one whole.
TEST_F(ControlLookTest, ALookOnePushButtonIsDimmedOnlyWhenDisabled) {
  const Rect rect{10, 10, 34, 90};
  int inked[2] = {};
  for (const bool enabled : {false, true}) {
    const TestCanvas canvas(100, 44);
    LookParamBlock block = Block(kPushButton, rect, "Repair");
    block.enabled = enabled;
    Draw(1, block);
    inked[enabled] = CountPixels(canvas.portBits, rect.Inset(3), kBlackPixel);
  }
  EXPECT_GT(inked[false], 0);
  EXPECT_LT(inked[false], inked[true] * 2 / 3);
}

// A look-4 label stays on one line while it is no wider than the room beside its mark and has no
// return, centred on the object's height even where the object is lower than the line; else it
// is wrapped within the room.
TEST_F(ControlLookTest, ALookFourLabelStaysOnOneLineWhileItFitsBesideItsMark) {
  constexpr int kIndent = 16;
  const auto drawn = [](std::string_view label, int room, int height) {
    auto canvas = std::make_unique<TestCanvas>(200, 60);
    Draw(4, Block(kCheckBox, Rect::FromSize({10, 10}, kIndent + room, height), label));
    return canvas;
  };
  const auto widthOf = [](std::string_view text) {
    const TestCanvas canvas(1, 1);
    return TbxTextWidth(text);
  };
  const int lineHeight = [] {
    const TestCanvas canvas(1, 1);
    return TbxGetFontInfo().LineHeight();
  }();
  const Rect labels{0, 10 + kIndent, 60, 200};

  const int room = widthOf("Repair");
  const auto exact = drawn("Repair", room, 13);
  const auto wider = drawn("Repair", room + 20, 13);
  EXPECT_TRUE(SamePixels(PixelBuffer(exact->portBits, labels).Bits(),
                         PixelBuffer(wider->portBits, labels).Bits()));
  EXPECT_FALSE(InkBounds(PixelBuffer(exact->portBits, labels).Bits()).IsEmpty());

  struct Case {
    std::string_view label;
    int spare;  // beside the label's width
    bool wrapped;
  };
  for (const Case& c :
       {Case{"Repair now", 0, false}, Case{"Repair now", -1, true}, Case{"Re\rpair", 20, true}}) {
    const auto canvas = drawn(c.label, widthOf(c.label) + c.spare, 40);
    EXPECT_EQ(InkBounds(PixelBuffer(canvas->portBits, labels).Bits()).Height() > lineHeight,
              c.wrapped)
        << c.label << " " << c.spare;
  }
}

// A look-4 push button clips its title to the button inset by 4 only when the title does not fit:
// a button 4 pixels higher than the font's ascent and descent shows the whole of a title.
TEST_F(ControlLookTest, ALookFourPushButtonClipsItsTitleOnlyWhenItIsTooHigh) {
  for (const int more : {0, -1}) {
    const TestCanvas canvas(100, 40);
    const FontInfo font = TbxGetFontInfo();
    const Rect rect = Rect::FromSize({10, 5}, 80, font.ascent + font.descent + 4 + more);
    Draw(4, Block(kPushButton, rect, "Go|"));
    // Inside its outline only the title is black.
    const int title = CountPixels(canvas.portBits, rect.Inset(2), kBlackPixel);
    const int clipped = CountPixels(canvas.portBits, rect.Inset(4), kBlackPixel);
    EXPECT_GT(clipped, 0) << more;
    EXPECT_EQ(title > clipped, more == 0) << more;
  }
}

// A look-4 bevel button is outlined in black, corners cut by a pixel, up or down and whatever
// colours the object has.
TEST_F(ControlLookTest, ALookFourBevelButtonIsOutlinedInBlackWhateverItsColours) {
  const Rect rect{10, 10, 42, 42};
  for (const int16_t value : {0, 1}) {
    const TestCanvas canvas(60, 60);
    LookParamBlock block = Block(kBevelButton, rect, {}, value);
    block.foreground = 0xFF0000;
    Draw(4, block);
    const auto [t, l, b, r] = rect;
    for (const Point outline : {Point{l + 1, t}, Point{r - 2, t}, Point{l, t + 1}, Point{l, b - 2},
                                Point{r - 1, t + 10}, Point{l + 10, b - 1}})
      EXPECT_EQ(canvas.At(outline.h, outline.v), Ramp(13))
          << value << " " << outline.h << "," << outline.v;
    EXPECT_EQ(canvas.At(l, t), kWhitePixel) << value;
  }
}

// The arrow of a look-4 pop-up box: five rows from 9 pixels down to 1, 4 pixels into the arrow's
// button, which begins 20 pixels before the right edge, and 2 pixels above the middle.
TEST_F(ControlLookTest, ALookFourPopUpBoxPointsItsArrowDown) {
  const Rect rect{10, 10, 30, 110};
  const int x = rect.right - 20;
  const int y = rect.top + rect.Height() / 2 - 2;
  for (const bool enabled : {true, false}) {
    const TestCanvas canvas(120, 40);
    LookParamBlock block = Block(kPopupBox, rect, "Choice");
    block.enabled = enabled;
    Draw(4, block);
    const Rect around{y - 1, x + 3, y + 6, x + 14};
    if (enabled) {
      EXPECT_EQ(PixelsAsText(canvas.portBits, around),
                "+++++++++++\n"
                "+#########+\n"
                "++#######++\n"
                "+++#####+++\n"
                "++++###++++\n"
                "+++++#+++++\n"
                "+++++++++++\n");
    } else {
      EXPECT_EQ(canvas.At(x + 8, y + 4), Ramp(7));
      EXPECT_EQ(canvas.At(x + 4, y), Ramp(7));
      EXPECT_EQ(canvas.At(x + 12, y), Ramp(7));
      EXPECT_EQ(canvas.At(x + 8, y + 5), Ramp(2));
    }
  }
}

// A text that fits is kept whole; else it loses characters until it is narrower than the room
// less an ellipsis, which ends it; no room for more than the ellipsis leaves nothing.
TEST_F(ControlLookTest, TruncatingATextKeepsItWhenItFitsAndElseEndsItWithAnEllipsis) {
  const TestCanvas canvas(1, 1);
  constexpr std::string_view kText = "Repair";
  const int whole = TbxTextWidth(kText);
  const int ellipsis = TbxCharWidth('\xC9');
  const std::pair<int, std::string> cases[] = {
      {whole + 1, "Repair"},  {whole, "Repair"}, {TbxTextWidth("Rep") + ellipsis, "Re\xC9"},
      {ellipsis + 1, "\xC9"}, {ellipsis, ""},    {0, ""}};
  for (const auto& [width, expected] : cases) {
    EXPECT_EQ(TruncateTextWithEllipsis(kText, width), expected) << width;
  }
  EXPECT_NE(TruncateTextWithEllipsis(kText, whole - 1), kText);
}

}  // namespace
}  // namespace zq

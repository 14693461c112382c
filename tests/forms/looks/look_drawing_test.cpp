#include <gmock/gmock.h>

#include <limits>

#include "forms/format/object_kinds.h"
#include "forms/looks/grey_ramp.h"
#include "forms/looks/look.h"
#include "forms/looks/look_blocks.h"
#include "platform/graphics/graphics.h"
#include "shell/appearance/appearance.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using enum LookKind;

using test::Block;
using test::Draw;
using test::DrawBlock;
using test::Ramp;

class LookTest : public testing::Test {
  const test::ToolResources resources_;
};

TEST_F(LookTest, ThePreferenceChoosesTheCurrentLookAtItsFirstUse) {
  const TestCanvas canvas(1, 1);
  const std::pair<std::optional<uint8_t>, int> cases[] = {
      {{}, 3}, {0, 1}, {3, 4}, {254, 3}, {255, 3}};
  for (const auto& [preference, look] : cases) {
    const ScopedValue stored(gLookPreference, preference);
    const ScopedValue current(gCurrentLookProc, nullptr);
    ApplyColors(kLookTextColour, kLookBackColour);
    EXPECT_EQ(LookNumberOfProc(nullptr), look);
  }
  ApplyColors(kLookShadowColour, 0x123456, &kFlatLook);
  EXPECT_EQ(TbxGetForeColor(), RGBColor::Grey(32767));
  EXPECT_EQ(TbxGetBackColor().ToPixel(), 0x123456u);
}

TEST_F(LookTest, AnswersQuestionsAboutAKind) {
  for (int look = 1; look <= 4; ++look) {
    const Look& asked = *LookProcForNumber(look);
    EXPECT_EQ(asked.Enterable(kPushButton), look == 2 || look == 3);
    EXPECT_EQ(asked.Enterable(kSwitch), true);
    EXPECT_EQ(asked.Enterable(kLine), std::nullopt);
    const TestCanvas canvas(20, 20);
    LookParamBlock unknown{.kind = LookKind{-1}, .rect = canvas.portRect};
    EXPECT_EQ(asked.Draw(unknown), LookDrawn::kDrawn);
    EXPECT_EQ(InkBounds(canvas.portBits), Rect{});
    EXPECT_EQ(asked.Track(unknown), std::nullopt);
    EXPECT_EQ(asked.InitLookStrings(LookKind{-1}), nullptr);
  }
  EXPECT_THAT(*kFlatLook.InitLookStrings(kObjectFrame),
              testing::ElementsAre("None", "Plain", "Dotted", "Raised", "Sunken"));
}

TEST_F(LookTest, FramesReportTheirInsideOrLeaveThemselvesToTheCaller) {
  const Rect rect{10, 10, 40, 60};
  for (int look = 1; look <= 4; ++look) {
    const TestCanvas canvas(70, 50);
    LookParamBlock frame = Block(kRectFrame, rect);
    frame.variation = LookVariation::kPlain;
    EXPECT_EQ(DrawBlock(look, frame).leftToCaller, look != 4);
    EXPECT_EQ(InkBounds(canvas.portBits), look == 4 ? rect : Rect{});
    frame.variation = LookVariation::kDouble;
    EXPECT_EQ(Draw(look, frame).rect, rect.Inset(look < 3 ? 3 : 4));
  }
}

// Where frames of looks 1 to 3 put their pixels. A plain object frame rings the object one pixel
// out, and a dotted one takes every other pixel of that ring. A 3D rectangle frame in looks 1 and
// 2 lies inside its rectangle, framed in the button text colour, with its shadow a pixel inside
// the frame's corners, and gives back the inside of that frame. A double object frame in looks 1
// and 2 rings the object 4 and 2 pixels out.
TEST_F(LookTest, FramesInLooksOneAndTwoLieWhereTheirVariationsPutThem) {
  const Rect rect{10, 10, 30, 50};
  const Pixel text = LookColours().buttonText.ToPixel();
  const auto drawn = [&](int look, LookKind kind, LookVariation variation, Rect* inside = nullptr) {
    auto canvas = std::make_unique<TestCanvas>(70, 50);
    LookParamBlock block = Block(kind, rect);
    block.variation = variation;
    const LookParamBlock after = Draw(look, block);
    if (inside) *inside = after.rect;
    return canvas;
  };
  const auto inked = [](const TestCanvas& canvas) {
    return 70 * 50 - CountPixels(canvas.portBits, canvas.portRect, kWhitePixel);
  };
  for (int look = 1; look <= 2; ++look) {
    const std::string what = "look " + std::to_string(look);
    const auto plain = drawn(look, kObjectFrame, LookVariation::kPlain);
    EXPECT_EQ(InkBounds(plain->portBits), rect.Inset(-1)) << what;
    EXPECT_EQ(inked(*plain), 2 * 42 + 2 * 20) << what;
    const auto dotted = drawn(look, kObjectFrame, LookVariation::kDotted);
    EXPECT_EQ(InkBounds(dotted->portBits), rect.Inset(-1)) << what;
    EXPECT_EQ(inked(*dotted), 42 + 20) << what;

    Rect inside;
    const auto sunken = drawn(look, kRectFrame, LookVariation::kSunken, &inside);
    EXPECT_EQ(InkBounds(sunken->portBits), rect) << what;
    EXPECT_EQ(sunken->At(rect.left, rect.top), text) << what;
    EXPECT_NE(sunken->At(rect.right - 1, rect.top + 1), kWhitePixel) << what;
    EXPECT_NE(sunken->At(rect.right - 1, rect.bottom - 1), kWhitePixel) << what;
    EXPECT_NE(sunken->At(rect.left + 1, rect.bottom - 1), kWhitePixel) << what;
    EXPECT_EQ(sunken->At(rect.right - 1, rect.top), kWhitePixel) << what;
    EXPECT_EQ(sunken->At(rect.left, rect.bottom - 1), kWhitePixel) << what;
    EXPECT_EQ(inside, Rect(11, 11, 28, 48)) << what;
    const auto raised = drawn(look, kRectFrame, LookVariation::kRaised, &inside);
    EXPECT_EQ(InkBounds(raised->portBits), rect) << what;
    EXPECT_EQ(raised->At(rect.right - 1, rect.bottom - 1), text) << what;
    EXPECT_EQ(inside, Rect(12, 12, 29, 49)) << what;

    const auto twice = drawn(look, kObjectFrame, LookVariation::kDouble);
    EXPECT_EQ(InkBounds(twice->portBits), rect.Inset(-4)) << what;
    EXPECT_NE(twice->At(rect.left - 2, rect.top + 5), kWhitePixel) << what;
    EXPECT_EQ(twice->At(rect.left - 3, rect.top + 5), kWhitePixel) << what;
    EXPECT_EQ(twice->At(rect.left - 1, rect.top + 5), kWhitePixel) << what;
  }
}

// In look 3 a rectangle's raised or sunken frame is its outer pixel alone, light at the top and
// left when raised and dark when sunken, and what lies inside starts 1 pixel in; an object frame
// of no variation draws nothing at all.
TEST_F(LookTest, LookThreeFramesARectangleInItsOuterPixelAndAnObjectWithoutAFrameNotAtAll) {
  const Rect rect{10, 10, 30, 50};
  const Pixel face = LookColours().buttonFace.ToPixel();
  const Pixel light = LookColours().buttonHighlight.ToPixel();
  const Pixel dark = LookColours().buttonShadow.ToPixel();
  for (const LookVariation variation : {LookVariation::kRaised, LookVariation::kSunken}) {
    const bool raised = variation == LookVariation::kRaised;
    SCOPED_TRACE(raised);
    const TestCanvas canvas(70, 50);
    Draw(3, Block(kBackground, canvas.portRect));
    LookParamBlock block = Block(kRectFrame, rect);
    block.variation = variation;
    EXPECT_EQ(Draw(3, block).rect, rect.Inset(1));
    const Rect inside = rect.Inset(1);
    EXPECT_EQ(CountPixels(canvas.portBits, inside, face), inside.Width() * inside.Height());
    EXPECT_EQ(canvas.At(rect.left, rect.top + 5), raised ? light : dark);
    EXPECT_EQ(canvas.At(rect.left + 5, rect.top), raised ? light : dark);
    EXPECT_EQ(canvas.At(rect.right - 1, rect.top + 5), raised ? dark : light);
    EXPECT_EQ(canvas.At(rect.left + 5, rect.bottom - 1), raised ? dark : light);
  }
  const TestCanvas canvas(70, 50);
  Draw(3, Block(kBackground, canvas.portRect));
  LookParamBlock block = Block(kObjectFrame, rect);
  block.variation = LookVariation::kNone;
  Draw(3, block);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, face), 70 * 50);
}

// An object frame of looks 1 to 3, of any variation, leaves the port black on white, whatever
// colours the object brought: what is drawn next in the port's colours is black on white.
TEST_F(LookTest, AnObjectFrameLeavesThePortBlackOnWhite) {
  constexpr Pixel kRed = 0xFF0000;
  constexpr Pixel kYellow = 0xFFFF00;
  const Rect rect{10, 10, 30, 50};
  const Rect next{40, 10, 46, 50};
  for (int look = 1; look <= 3; ++look) {
    for (int16_t variation = 0; variation <= 5; ++variation) {
      const TestCanvas canvas(70, 50);
      LookParamBlock block = Block(kObjectFrame, rect);
      block.variation = LookVariation{variation};
      block.foreground = kRed;
      block.background = kYellow;
      Draw(look, block);
      const std::string what =
          "look " + std::to_string(look) + ", variation " + std::to_string(variation);
      TbxPenNormal();  // a dotted frame leaves its pattern: the pen is the caller's to set
      TbxPaintRect(next);
      EXPECT_EQ(CountPixels(canvas.portBits, next, kBlackPixel), next.Width() * next.Height())
          << what;
      TbxEraseRect(next);
      EXPECT_EQ(CountPixels(canvas.portBits, next, kWhitePixel), next.Width() * next.Height())
          << what;
    }
  }
}

// A pop-up box rings the inside of its box, 2 pixels in, only while it has the focus.
TEST_F(LookTest, APopUpBoxRingsItsFocus) {
  const Rect rect{10, 10, 30, 80};
  for (const bool focused : {false, true}) {
    const TestCanvas canvas(90, 40);
    LookParamBlock block = Block(kPopupBox, rect);
    block.focused = focused;
    Draw(1, block);
    // The box ends 2 pixels short of the rectangle, for its shadow; its inside is 1 pixel in.
    const Rect ring{rect.top + 2, rect.left + 2, rect.bottom - 4, rect.right - 4};
    // A grey ring: every other pixel of its left edge is black.
    const Rect leftEdge{ring.top, ring.left, ring.bottom, ring.left + 1};
    EXPECT_EQ(CountPixels(canvas.portBits, leftEdge, kBlackPixel), focused ? ring.Height() / 2 : 0);
    EXPECT_EQ(CountPixels(canvas.portBits, leftEdge.Moved(1, 0).Inset(0, 1), kBlackPixel), 0);
  }
}

// In look 3 a raised entry field's frame has a dark inner edge at its lower right and rings the
// object 2 pixels out; any other raised object has its two strokes 1 and 2 pixels out, reaching 3
// pixels out at the upper left.
TEST_F(LookTest, ARaisedObjectFrameInLookThreeTellsAnEntryFieldFromOtherObjects) {
  const Rect rect{10, 10, 30, 50};
  const Pixel face = LookColours().buttonFace.ToPixel();
  for (const uint8_t subKind : {uint8_t(VariableObjectKind::kEnterable), uint8_t(4)}) {
    const TestCanvas canvas(70, 50);
    Draw(3, Block(kBackground, canvas.portRect));
    LookParamBlock block = Block(kObjectFrame, rect);
    block.variation = LookVariation::kRaised;
    block.subKind = subKind;
    Draw(3, block);
    const bool field = subKind == uint8_t(VariableObjectKind::kEnterable);
    const std::string what = "sub-kind " + std::to_string(subKind);
    EXPECT_EQ(
        InkBounds(canvas.portBits, face),
        field ? rect.Inset(-2) : Rect(rect.top - 3, rect.left - 3, rect.bottom + 2, rect.right + 2))
        << what;
    EXPECT_EQ(canvas.At(rect.right, rect.bottom) == LookColours().buttonText.ToPixel(), field)
        << what;
  }
}

// In look 3 a sunken object frame of an entry field or a scrollable area has its two-pixel edge,
// which rings the object 2 pixels out, and any other sunken object a ring of one pixel 2 pixels
// out that reaches 3 at the lower right. Either way the outer ring is in shadow at the left and
// top and lit along the bottom.
TEST_F(LookTest, ASunkenObjectFrameInLookThreeTellsAnEntryFieldFromOtherObjects) {
  const Rect rect{10, 10, 30, 50};
  const Pixel face = LookColours().buttonFace.ToPixel();
  const Pixel light = LookColours().buttonHighlight.ToPixel();
  const Pixel dark = LookColours().buttonShadow.ToPixel();
  const std::pair<uint8_t, Rect> cases[] = {
      {uint8_t(VariableObjectKind::kEnterable), rect.Inset(-2)},
      {uint8_t(VariableObjectKind::kScrollableArea), rect.Inset(-2)},
      {uint8_t(4), Rect(rect.top - 2, rect.left - 2, rect.bottom + 3, rect.right + 3)},
  };
  for (const auto& [subKind, bounds] : cases) {
    const TestCanvas canvas(70, 50);
    Draw(3, Block(kBackground, canvas.portRect));
    LookParamBlock block = Block(kObjectFrame, rect);
    block.variation = LookVariation::kSunken;
    block.subKind = subKind;
    Draw(3, block);
    EXPECT_EQ(InkBounds(canvas.portBits, face), bounds) << int(subKind);
    EXPECT_EQ(canvas.At(bounds.left, rect.top + 5), dark) << int(subKind);
    EXPECT_EQ(canvas.At(rect.left + 5, bounds.top), dark) << int(subKind);
    EXPECT_EQ(canvas.At(rect.left + 5, bounds.bottom - 1), light) << int(subKind);
  }
}

// A raised or sunken object frame of looks 1 and 2 frames the object 1 pixel out and adds a shadow:
// below and to the right when raised, above and to the left, one pixel further out, when sunken.
TEST_F(LookTest, AShadowedObjectFrameInLooksOneAndTwoFallsOnTheSideOfItsVariation) {
  const Rect rect{10, 10, 30, 50};
  const std::pair<LookVariation, Rect> cases[] = {{LookVariation::kRaised, {9, 9, 32, 52}},
                                                  {LookVariation::kSunken, {8, 8, 33, 51}}};
  for (int look = 1; look <= 2; ++look) {
    for (const auto& [variation, bounds] : cases) {
      const TestCanvas canvas(70, 50);
      LookParamBlock block = Block(kObjectFrame, rect);
      block.variation = variation;
      block.subKind = 4;
      Draw(look, block);
      EXPECT_EQ(InkBounds(canvas.portBits), bounds) << look << " " << int(variation);
    }
  }
}

// Look 4 outlines only fields and a few objects of their kind before it draws a 3D frame; round any
// other object the frame starts 2 pixels out, with one pixel more on its lit or its shaded side.
TEST_F(LookTest, ALookFourObjectFrameOutlinesOnlyTheObjectsThatHaveAnOutline) {
  const Rect rect{10, 10, 30, 50};
  struct Case {
    uint8_t subKind;
    LookVariation variation;
    Rect frame;
    bool outlined;
  };
  const Case cases[] = {
      {uint8_t(VariableObjectKind::kCheckBox), LookVariation::kRaised, {7, 7, 32, 52}, false},
      {uint8_t(VariableObjectKind::kCheckBox), LookVariation::kSunken, {8, 8, 33, 53}, false},
      {uint8_t(VariableObjectKind::kEnterable), LookVariation::kRaised, rect.Inset(-2), true},
      {uint8_t(VariableObjectKind::kEnterable), LookVariation::kSunken, rect.Inset(-2), true},
  };
  for (const Case& c : cases) {
    const TestCanvas canvas(70, 50);
    LookParamBlock block = Block(kObjectFrame, rect);
    block.variation = c.variation;
    block.subKind = c.subKind;
    EXPECT_EQ(Draw(4, block).rect, c.frame) << int(c.subKind) << " " << int(c.variation);
    const Rect ring = rect.Inset(-1);
    EXPECT_EQ(CountPixels(canvas.portBits, ring, kBlackPixel),
              c.outlined ? 2 * (ring.Width() + ring.Height()) - 4 : 0)
        << int(c.subKind) << " " << int(c.variation);
  }
}

// A raised or sunken rectangle frame of looks 1 and 2 is drawn with the pen normal, whatever pen
// the port had: its lines are one pixel wide.
TEST_F(LookTest, ARectangleFrameOfLooksOneAndTwoDrawsWithThePenNormal) {
  const Rect rect{10, 10, 30, 50};
  for (int look = 1; look <= 2; ++look) {
    for (const LookVariation variation : {LookVariation::kRaised, LookVariation::kSunken}) {
      const TestCanvas canvas(70, 50);
      ApplyColors(kLookTextColour, kLookBackColour, LookProcForNumber(look));
      TbxPenSize(4, 4);
      LookParamBlock block = Block(kRectFrame, rect);
      block.variation = variation;
      EXPECT_EQ(LookProcForNumber(look)->Draw(block), LookDrawn::kDrawn);
      const std::string what =
          "look " + std::to_string(look) + ", variation " + std::to_string(int(variation));
      EXPECT_EQ(InkBounds(canvas.portBits), rect) << what;
      const Rect middle = block.rect.Inset(2);
      EXPECT_EQ(CountPixels(canvas.portBits, middle, kWhitePixel), middle.Width() * middle.Height())
          << what;
    }
  }
}

// A 3D oval frame has its upper left half and its lower right half in opposite shades: raised,
// lit at the upper left.
TEST_F(LookTest, AThreeDOvalIsLitOnTheSideThatItsVariationSays) {
  const Rect rect{10, 10, 30, 50};
  const int middle = (rect.top + rect.bottom) / 2;
  const Pixel light = LookColours().buttonHighlight.ToPixel(),
              dark = LookColours().buttonShadow.ToPixel();
  for (const LookVariation variation : {LookVariation::kRaised, LookVariation::kSunken}) {
    const TestCanvas canvas(70, 50);
    Draw(3, Block(kBackground, canvas.portRect));
    LookParamBlock block = Block(kOvalFrame, rect);
    block.variation = variation;
    Draw(3, block);
    const bool raised = variation == LookVariation::kRaised;
    EXPECT_EQ(canvas.At(rect.left, middle), raised ? light : dark) << int(variation);
    EXPECT_EQ(canvas.At(rect.right - 1, middle), raised ? dark : light) << int(variation);
  }
}

// A group box takes the look's colours when either of its colours is the look's own, and draws
// its lines in the current colour otherwise.
TEST_F(LookTest, AGroupBoxTakesTheLooksColoursWhenEitherColourIsItsOwn) {
  const Rect rect{10, 10, 40, 60};
  const std::pair<int32_t, int32_t> cases[] = {
      {kLookTextColour, 0x0000FF}, {0xFF0000, kLookBackColour}, {0xFF0000, 0x0000FF}};
  for (const auto& [foreground, background] : cases) {
    const TestCanvas canvas(70, 50);
    LookParamBlock block = Block(kGroupBox, rect, "Box");
    block.foreground = foreground;
    block.background = background;
    Draw(1, block);
    const bool own = foreground == kLookTextColour || background == kLookBackColour;
    EXPECT_EQ(canvas.At(30, rect.bottom - 1) == LookColours().buttonShadow.ToPixel(), own)
        << foreground << " " << background;
  }
}

// Which variations a frame leaves to the form's painter, in looks 1 to 3.
TEST_F(LookTest, FramesLeaveTheVariationsThatTheyDoNotDrawToTheCaller) {
  using enum LookVariation;
  const std::pair<LookKind, std::vector<LookVariation>> drawnOnes[] = {
      {kRectFrame, {kRaised, kSunken, kDouble}},
      {kOvalFrame, {kRaised, kSunken, kDouble}},
      {kRoundRectFrame, {kDouble}},
  };
  for (int look = 1; look <= 3; ++look) {
    for (const auto& [kind, drawn] : drawnOnes) {
      for (const LookVariation variation : {kPlain, kDotted, kRaised, kSunken, kDouble}) {
        const TestCanvas canvas(70, 50);
        LookParamBlock block = Block(kind, {10, 10, 30, 50});
        block.variation = variation;
        const bool draws = std::ranges::find(drawn, variation) != drawn.end();
        EXPECT_EQ(DrawBlock(look, block).leftToCaller, !draws)
            << "look " << look << ", kind " << int(kind) << ", variation " << int(variation);
      }
    }
  }
}

TEST_F(LookTest, AGroupBoxShowsOnAWhiteForm) {
  const TestCanvas canvas(100, 50);
  Draw(1, Block(kGroupBox, canvas.portRect, "Title"));
  EXPECT_NE(canvas.At(50, 49), kWhitePixel);
}

TEST_F(LookTest, Look4HasItsBackgroundRingAndGridWhereFormsExpectThem) {
  const TestCanvas canvas(120, 80);
  Draw(4, Block(kBackground, canvas.portRect));
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, 0xDDDDDD), 120 * 80);

  LookParamBlock button = Block(kPushButton, {10, 10, 30, 80}, "OK");
  button.isDefault = true;
  Draw(4, button);
  EXPECT_EQ(InkBounds(canvas.portBits, Ramp(2)), button.rect.Inset(-3));
  EXPECT_EQ(canvas.At(40, 7), kBlackPixel);
  EXPECT_EQ(canvas.At(40, 9), Ramp(5));

  Draw(4, Block(kGridPalette, {40, 10, 70, 110}, "3;1"));
  std::vector<int> lines;
  for (int h = 0; h < 100; ++h) {
    if (canvas.At(10 + h, 50) == kBlackPixel) lines.push_back(h);
  }
  EXPECT_THAT(lines, testing::ElementsAre(0, 33, 66, 99));
}

TEST_F(LookTest, ShadesKeepTheHueAndTakeTheRampsLightness) {
  for (int entry = 0; entry < 14; ++entry) {
    EXPECT_EQ(ShadeOfColour(entry, RGBColor::Grey(0x1234)), RampGrey(entry));
  }
  EXPECT_EQ(ShadeOfColour(10, {0, 0, 0xFFFF}).ToPixel(), 0x0000AAu);
  EXPECT_EQ(ShadeOfColour(5, {0xFFFF, 0, 0}).ToPixel(), 0xFF5555u);
}

TEST_F(LookTest, AThermometerFillsInProportionAndClampsItsValue) {
  const TestCanvas canvas(100, 14);
  LookParamBlock block = Block(kThermometer, canvas.portRect, "0;100");
  block.indicatorValue = 50;
  Draw(2, block);
  EXPECT_EQ(CountPixels(canvas.portBits, {7, 0, 8, 100}, LookColours().highlight.ToPixel()), 5 * 6);
  block.indicatorValue = 250;
  EXPECT_EQ(Draw(2, block).indicatorValue, 100);
  block.hasIndicatorValue = false;
  Draw(2, block);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, LookColours().highlight.ToPixel()), 0);
}

TEST_F(LookTest, IndicatorsAndGridsStayNearTheirRectanglesWhateverTheirNumbers) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const IndicatorRecord ranges[] = {
      {0, 0, 0},    {5, -5, -1},       {0, 9, 1e-300},        {kNan, 1, 1},
      {0, 1, kNan}, {0, kInfinity, 1}, {-1e308, 1e308, 1e308}};
  const TestCanvas canvas(200, 100);
  const Rect rect{30, 30, 70, 170};
  for (int look = 1; look <= 4; ++look) {
    for (IndicatorRecord numbers : ranges) {
      numbers.formatSelector = 18;
      for (const LookKind kind : {kThermometer, kRuler, kDial}) {
        for (const double value : {kNan, kInfinity}) {
          LookParamBlock block = Block(kind, rect);
          block.indicator = &numbers;
          block.indicatorValue = value;
          Draw(look, block);
        }
      }
    }
    for (const char* cells : {"", "0;3", "-2;-2", "999999999999;1"})
      Draw(look, Block(kGridPalette, rect, cells, 1));
  }
  EXPECT_TRUE(rect.Inset(-4).Contains(InkBounds(canvas.portBits)));
}

// Lays objects out in rows, and checks that each leaves a trace.
class ContactSheet {
 public:
  explicit ContactSheet(int look) : look_(look) {
    TbxSetFont({kApplicationFont, 12});
    Draw(look, Block(kBackground, canvas_.portRect));
  }
  ~ContactSheet() { SaveScreenshot(canvas_.portBits, "look" + std::to_string(look_)); }

  void Add(LookKind kind, Point size, LookParamBlock block) {
    if (next_.h + size.h > canvas_.portRect.right - kGap) NewRow();
    block.kind = kind;
    block.rect = Rect::FromSize(next_, size.h, size.v);
    const Rect around = block.rect.Inset(-5);
    const PixelBuffer before(canvas_.portBits, around);
    const bool left = DrawBlock(look_, block).leftToCaller;
    EXPECT_EQ(SamePixels(before.Bits(), PixelBuffer(canvas_.portBits, around).Bits()), left)
        << "look " << look_ << ", kind " << int(kind) << ", variation " << int(block.variation);
    next_.h += size.h + kGap;
    bottom_ = std::max(bottom_, block.rect.bottom);
  }
  void NewRow() { next_ = {kGap, bottom_ + kGap}; }

 private:
  static constexpr int kGap = 14;

  const TestCanvas canvas_{760, 620};
  int look_;
  Point next_{kGap, kGap};
  int bottom_ = 0;
};

void AddControls(ContactSheet& sheet) {
  for (int state = 0; state < 3; ++state) {
    LookParamBlock block = Block({}, {}, "Repair");
    block.isDefault = block.focused = state == 1;
    block.enabled = state != 2;
    block.threeState = true;
    sheet.Add(kPushButton, {76, 24}, block);
    sheet.Add(kPopupBox, {90, 22}, block);
    for (block.value = 0; block.value < 3; ++block.value) sheet.Add(kCheckBox, {64, 18}, block);
    for (block.value = 0; block.value < 2; ++block.value) sheet.Add(kRadioButton, {64, 18}, block);
    block.text = {};
    sheet.Add(kSwitch, {130, 18}, block);
    sheet.NewRow();
  }
  sheet.Add(kCheckBox, {130, 40}, Block({}, {}, "A label too long for one line", 1));
  sheet.Add(kGroupBox, {120, 44}, Block({}, {}, "Options"));
  for (const int16_t down : {0, 1}) sheet.Add(kBevelButton, {32, 32}, Block({}, {}, {}, down));
  sheet.Add(kGridPalette, {100, 44}, Block({}, {}, "4;2", 6));
  sheet.NewRow();
}

void AddFrames(ContactSheet& sheet) {
  for (int16_t variation = 1; variation <= 5; ++variation) {
    LookParamBlock block = Block({}, {});
    block.variation = LookVariation{variation};
    sheet.Add(kLine, {30, 0}, block);
    sheet.Add(kLine, {0, 24}, block);
    for (const LookKind kind : {kRectFrame, kOvalFrame, kRoundRectFrame, kObjectFrame})
      sheet.Add(kind, {40, 24}, block);
    block.subKind = 4;
    sheet.Add(kObjectFrame, {70, 24}, block);
  }
  sheet.NewRow();
}

void AddIndicators(ContactSheet& sheet) {
  for (const bool upright : {false, true}) {
    for (const LookKind kind : {kThermometer, kRuler}) {
      for (const char* numbers : {"0;100;25;1;0", "0;100;25;1;18;##0", "0;100;25;1;19;##0"}) {
        LookParamBlock block = Block({}, {}, numbers);
        block.indicatorValue = 75;
        const int across = block.text.ends_with(";0") ? 18 : 46;
        sheet.Add(kind, upright ? Point{across + 8, 120} : Point{220, across}, block);
      }
    }
  }
  LookParamBlock dial = Block({}, {}, "0;100");
  dial.indicatorValue = 35;
  sheet.Add(kDial, {100, 50}, dial);
  dial.background = 0x3366CC;
  dial.indicatorValue = 80;
  sheet.Add(kDial, {100, 50}, dial);
  dial.enabled = false;
  sheet.Add(kDial, {100, 50}, dial);
}

TEST_F(LookTest, EveryKindIsDrawnInEveryLook) {
  for (int look = 1; look <= 4; ++look) {
    ContactSheet sheet(look);
    AddControls(sheet);
    AddFrames(sheet);
    AddIndicators(sheet);
  }
}

}  // namespace
}  // namespace zq

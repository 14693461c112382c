/*
 * Drives the mouse tracking of looks 1 to 4 with scripted presses and releases. A test first calls
 * Show, which fills the shared block and draws it; Drag then hands that same block to Track on the
 * mouse-down and stores the value of a hit back in it. Each step therefore starts from the value
 * the last one left.
 */
#include <gtest/gtest.h>

#include "forms/looks/look.h"
#include "platform/graphics/graphics.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

constexpr Rect kObject{20, 20, 50, 180};
// Points are given as h, v and rectangles as top, left, bottom, right, so kOutside at v 90 lies
// below the object's bottom of 50, yet within the window's height of 120.
constexpr Point kInside{30, 30};
constexpr Point kOutside{30, 90};

class LookTracking : public testing::TestWithParam<int> {
 protected:
  void Show(LookKind kind, std::string_view text, int16_t value = 0) {
    block.kind = kind;
    block.text = text;
    block.value = value;
    TbxSetPort(window_);
    TheLook().Draw(block);
  }

  // Returns 1 for a hit, which gives the block its new value, and 0 for a miss.
  int Drag(Point from, Point to) {
    // Stays -1 if no mouse-down arrives, so a lost event fails both the hit and the miss checks.
    int hit = -1;
    user_.Drag(window_->ToGlobal(from), window_->ToGlobal(to)).Run([&](const EventRecord& event) {
      if (event.what != kMouseDown) return;
      TbxSetPort(window_);
      const std::optional<int16_t> value = TheLook().Track(block);
      hit = value.has_value();
      if (value) block.value = *value;
    });
    return hit;
  }
  int Click(Point point) { return Drag(point, point); }

  PixelBuffer Snapshot() const { return {window_->portBits, window_->portRect}; }

  LookParamBlock block{.rect = kObject, .enabled = true};

 private:
  const Look& TheLook() const { return *LookProcForNumber(GetParam()); }

  const test::ToolResources resources_;
  test::ScriptedUser user_;
  Window* window_ = TbxNewWindow({.bounds = {100, 100, 220, 300}});
};

TEST_P(LookTracking, AThreeStateBoxGoesRoundAndAMissChangesNothing) {
  block.threeState = true;
  Show(LookKind::kCheckBox, "Box");
  // The value starts at 0, and each miss before a click must leave it as it was.
  for (const int expected : {1, 2, 0}) {
    EXPECT_EQ(Drag(kInside, kOutside), 0);
    EXPECT_EQ(Click({150, 40}), 1);
    EXPECT_EQ(block.value, expected);
  }
}

TEST_P(LookTracking, APushButtonAnswersAHitAndComesUpAgain) {
  Show(LookKind::kPushButton, "Go");
  const PixelBuffer up = Snapshot();
  EXPECT_EQ(Drag(kInside, kOutside), 0);
  EXPECT_EQ(block.value, 0);
  EXPECT_TRUE(SamePixels(up.Bits(), Snapshot().Bits()));
  EXPECT_EQ(Click(kInside), 1);
  EXPECT_EQ(block.value, 1);
  EXPECT_TRUE(SamePixels(up.Bits(), Snapshot().Bits()));
}

TEST_P(LookTracking, ASwitchTakesTheLabelThatIsHitAndIsABoxWithOnlyOne) {
  constexpr Point kOnSecond{120, 30};
  Show(LookKind::kSwitch, "On;Off", 1);
  EXPECT_EQ(Drag(kOnSecond, kInside), 0);
  EXPECT_EQ(block.value, 1);
  // A second click on the same label keeps 0: with two labels the value follows the label, not a
  // toggle.
  for (const auto& [point, value] : {std::pair{kOnSecond, 0}, {kOnSecond, 0}, {kInside, 1}}) {
    EXPECT_EQ(Click(point), 1);
    EXPECT_EQ(block.value, value);
  }
  Show(LookKind::kSwitch, "Alone", 1);
  Click(kInside);
  EXPECT_EQ(block.value, 0);
}

TEST_P(LookTracking, ABevelButtonTogglesAndMayStopWhenTheMouseLeaves) {
  Show(LookKind::kBevelButton, {});
  EXPECT_EQ(Click(kInside), 1);
  EXPECT_EQ(block.value, 1);
  block.cancelOnLeave = true;
  EXPECT_EQ(Drag(kInside, kOutside), 0);
  EXPECT_EQ(block.value, 1);
}

TEST_P(LookTracking, AGridTakesTheCellUnderTheRelease) {
  Show(LookKind::kGridPalette, "4;3", 2);
  EXPECT_EQ(Drag(kInside, kOutside), 0);
  EXPECT_EQ(block.value, 2);
  // The last point inside the object, since right 180 and bottom 50 are exclusive; it falls in the
  // last of 4 x 3 cells, 12.
  EXPECT_EQ(Drag(kInside, {179, 49}), 1);
  EXPECT_EQ(block.value, 12);
}

// Range leaves out its end, so the looks are 1, 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Looks, LookTracking, testing::Range(1, 5));

}  // namespace
}  // namespace zq

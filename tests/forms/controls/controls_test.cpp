#include <gmock/gmock.h>

#include "forms/bound_variable.h"
#include "forms/controls/bevel_button.h"
#include "forms/controls/boolean_choice.h"
#include "forms/controls/indicator_format.h"
#include "forms/controls/picture_controls.h"
#include "forms/controls/picture_grid.h"
#include "forms/controls/scrollable_area.h"
#include "forms/form_builder.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

using Kind = VariableObjectKind;

constexpr Rect kFirst{10, 10, 40, 40};
constexpr Rect kSecond{10, 50, 40, 80};

class Controls : public testing::Test {
 protected:
  Controls() {
    TbxSetPort(window);
    SetVariableInProcess("cells", TypedValue::Picture(StripePicture({0x10, 0x20, 0x30, 0x40})));
  }
  ~Controls() override { TbxDisposeWindow(window); }

  Point Middle(const Rect& rect) const { return window->ToGlobal(rect.Centre()); }
  // Runs the script, and gives what the handler answered to its mouse-down.
  bool Track(const std::function<bool(const EventRecord&)>& handle) {
    std::optional<bool> answer;
    user.Run([&](const EventRecord& event) {
      if (event.what == kMouseDown && !answer) answer = handle(event);
    });
    return answer.value();
  }
  static double ValueOf(const VariableObjectRecord& object) {
    return FindBoundVariable(object).value.AsReal();
  }

  ToolResources resources;
  ScriptedUser user;
  Window* window = TbxNewWindow({.bounds = {100, 100, 300, 300}});
  PageBuilder page;
};

TEST_F(Controls, ABevelRadioButtonTurnsOffItsGroupAndIgnoresAClickWhenOn) {
  auto& first = page.Add(Kind::kBevelRadio, kFirst, "", TypedValue::Real(1));
  auto& second = page.Add(Kind::kBevelRadio, kSecond, "", TypedValue::Longint(0));
  auto& stranger = page.Add(Kind::kBevelRadio, {}, "", {});
  stranger.varName = "other";
  SetBoundVariable(stranger, TypedValue::Real(1));
  const auto click = [&](const EventRecord&) {
    return HandleLookButtonClick(second, page.Objects());
  };

  user.Drag(Middle(kSecond), Middle(kFirst));
  EXPECT_FALSE(Track(click));
  user.Click(Middle(kSecond));
  EXPECT_TRUE(Track(click));
  EXPECT_EQ(FindBoundVariable(second).value, TypedValue::Longint(1));
  EXPECT_EQ(ValueOf(first), 0);
  EXPECT_EQ(ValueOf(stranger), 1);
  user.Click(Middle(kSecond));
  EXPECT_FALSE(Track(click));
}

TEST_F(Controls, APictureButtonStepsAsItsFlagsSay) {
  struct Case {
    std::string flags;
    int start;
    Modifiers keys;
    int end;
    bool effective;
  };
  for (const Case& c : std::vector<Case>{{"0", 1, 0, 2, true},
                                         {"0", 3, 0, 3, false},
                                         {"130", 2, 0, 0, true},
                                         {"2", 0, kShiftKey, 3, true},
                                         {"32", 1, 0, 0, true}}) {
    SCOPED_TRACE(c.flags);
    auto& button =
        page.Add(Kind::kPictureButton, kFirst, "4;1;cells;" + c.flags, TypedValue::Real(c.start));
    user.Click(Middle(kFirst), c.keys);
    EXPECT_EQ(Track([&](auto& event) { return HandlePictureButtonClick(button, event, 0); }),
              c.effective);
    EXPECT_EQ(ValueOf(button), c.end);
  }
}

// The pop-up takes the first menu id that is free, and leaves the menu that has the one before.
TEST_F(Controls, APicturePopupStoresTheCellThatIsClicked) {
  constexpr int kFirstPopupMenuId = 2578;
  Menu* taken = TbxNewMenu(kFirstPopupMenuId, "Taken");
  TbxInsertMenu(taken, kAsSubmenu);
  auto& popup = page.Add(Kind::kPicturePopup, kFirst, "4;1;cells", TypedValue::Real(1));
  user.Click(Middle(kFirst)).Click(Middle(kFirst) + Point{28, 8});
  EXPECT_TRUE(Track([&](auto& event) { return HandlePicturePopupClick(popup, event); }));
  EXPECT_EQ(ValueOf(popup), 3);
  EXPECT_EQ(TbxGetMenuHandle(kFirstPopupMenuId), taken);
  EXPECT_EQ(TbxGetMenuHandle(kFirstPopupMenuId + 1), nullptr);
  TbxDeleteMenu(kFirstPopupMenuId);
  TbxDisposeMenu(taken);
}

TEST_F(Controls, APictureButtonShowsItsCellOrTheDisabledOne) {
  TestCanvas canvas(50, 50);
  auto& button = page.Add(Kind::kPictureButton, kFirst, "4;1;cells;128", TypedValue::Real(1));
  DrawPictureButtonValue(button, kFirst);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, 0x20), 30 * 30);
  Disable(button);
  DrawPictureButtonValue(button, kFirst);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, 0x40), 30 * 30);
}

TEST_F(Controls, KeysChooseABooleanLabel) {
  using enum BooleanChoice;
  const std::tuple<char, BooleanChoice, BooleanChoice> cases[] = {
      {'p', kFalse, kTrue}, {'O', kTrue, kFalse},        {'y', kFalse, kTrue},
      {' ', kTrue, kFalse}, {' ', kUndetermined, kTrue}, {'x', kUndetermined, kUndetermined},
  };
  for (const auto& [key, before, after] : cases) {
    const EventRecord event{.what = kKeyDown, .message = uint8_t(key)};
    EXPECT_EQ(HandleBooleanFieldChoice(event, kFirst, before, "Paid;Open", nullptr, true), after)
        << key;
  }
}

TEST(PictureGrid, CellsAndPoints) {
  EXPECT_EQ(GetGridCellRect({0, 0, 20, 31}, 6, 3, 2), Rect(10, 20, 20, 31));
  EXPECT_FALSE(GetGridCellRect({0, 0, 20, 30}, 7, 3, 2));
  EXPECT_FALSE(GetGridCellRect({0, 0, 20, 30}, 1, 0, 2));
  EXPECT_EQ(CellFromPoint({0, 0, 20, 30}, 3, 2, -1, {10, 11}), 4);
  EXPECT_EQ(CellFromPoint({0, 0, 20, 30}, 3, 2, -1, {30, 5}), -1);
}

TEST(IndicatorFormat, MissingAndInfinitePartsAreZero) {
  const IndicatorValues all = ParseIndicatorValues("-1;2.5;1e999;4;18;#;(#)");
  EXPECT_THAT(all, testing::FieldsAre(
                       -1, 2.5, testing::Truly([](double step) { return std::isfinite(step); }), 4,
                       18, "#;(#)"));
  EXPECT_THAT(ParseIndicatorValues("1;9"), testing::FieldsAre(1, 9, 0, 0, 0, ""));
}

TEST(ScrollableArea, ARealSelectsAmongNumberedVariables) {
  PageBuilder page;
  const auto& area = page.Add(Kind::kScrollableArea, {}, "", TypedValue::Real(-3));
  SetVariableInProcess(area.varName.ToString() + "0", TypedValue::Real(-5));
  EXPECT_THAT(GetAreaRows(area, FindBoundVariable(area).value), testing::FieldsAre(5, 3));
}

}  // namespace
}  // namespace zq::test

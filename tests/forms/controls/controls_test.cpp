/*
 * Plays scripted mouse and key input against form controls and checks the handler's answer, the
 * value left in the bound variable, or what was drawn. Most cases put objects on a page, queue
 * actions on the scripted user, and then let Track run the script and pass the first mouse-down to
 * the handler. The actions must be queued before that, because the handler follows the mouse
 * itself while the script goes on. The cases outside the fixture call grid geometry, format
 * parsing and list drawing directly.
 */
#include <gmock/gmock.h>

#include "forms/bound_variable.h"
#include "forms/controls/bevel_button.h"
#include "forms/controls/boolean_choice.h"
#include "forms/controls/indicator_format.h"
#include "forms/controls/picture_controls.h"
#include "forms/controls/picture_grid.h"
#include "forms/controls/scrollable_area.h"
#include "forms/form_builder.h"
#include "language/values/host.h"
#include "platform/graphics/draw_procs.h"
#include "platform/graphics/graphics.h"
#include "platform/system/scoped.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

using Kind = VariableObjectKind;

// Rects give top, left, bottom, right, and points give h, v. These are two squares of 30 by 30
// side by side, 10 pixels apart, centred on (25, 25) and (65, 25), so a drag from one centre to
// the other leaves the button.
constexpr Rect kFirst{10, 10, 40, 40};
constexpr Rect kSecond{10, 50, 40, 80};

class Controls : public testing::Test {
 protected:
  Controls() {
    TbxSetPort(window);
    // The picture has four stripes, each of one colour. Formats that begin "4;1;cells" cut it into
    // four cells and find it by this variable's name, so the colour of a pixel tells which cell
    // was drawn.
    SetVariableInProcess("cells", TypedValue::Picture(StripePicture({0x10, 0x20, 0x30, 0x40})));
  }
  ~Controls() override { TbxDisposeWindow(window); }

  Point Middle(const Rect& rect) const { return window->ToGlobal(rect.Centre()); }
  // Runs the script, and gives what the handler answered to its mouse-down.
  bool Track(const std::function<bool(const EventRecord&)>& handle) {
    // The handler gets the first mouse-down alone; a later one that arrives here is dropped. If
    // none arrives, value() throws, so a script without a press cannot pass for an answer of
    // false.
    std::optional<bool> answer;
    user.Run([&](const EventRecord& event) {
      if (event.what == kMouseDown && !answer) answer = handle(event);
    });
    return answer.value();
  }
  // Reads the value as a real, so a case can compare numbers whether the variable holds a Real or
  // a Longint.
  static double ValueOf(const VariableObjectRecord& object) {
    return FindBoundVariable(object).value.AsReal();
  }

  ToolResources resources;
  ScriptedUser user;
  // The window lies away from the screen's corner, so local and global points differ, and a
  // handler that mixed them up would miss its button.
  Window* window = TbxNewWindow({.bounds = {100, 100, 300, 300}});
  PageBuilder page;
};

TEST_F(Controls, ABevelRadioButtonTurnsOffItsGroupAndIgnoresAClickWhenOn) {
  // The references from Add are used after further adds, so the page must not move the objects it
  // already holds.
  auto& first = page.Add(Kind::kBevelRadio, kFirst, "", TypedValue::Real(1));
  // This variable starts as a Longint and must still be one after the click turns it on, unlike
  // the first button's, which is a Real.
  auto& second = page.Add(Kind::kBevelRadio, kSecond, "", TypedValue::Longint(0));
  auto& stranger = page.Add(Kind::kBevelRadio, {}, "", {});
  stranger.varName = "other";
  SetBoundVariable(stranger, TypedValue::Real(1));
  const auto click = [&](const EventRecord&) {
    return HandleLookButtonClick(second, page.Objects());
  };

  // The press falls on the second button and the release on the first, so nothing is chosen: the
  // answer is false, and the next click still finds the second button off.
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

// The group goes by the letter that begins the name, or in compiled mode the one after the name's
// direct reference.
TEST_F(Controls, ARadioGroupGoesByTheLetterOfItsNames) {
  struct Case {
    bool compiled;
    std::string_view first, second, stranger;
  };
  // Without compiled mode the first characters count: 'p' joins the first two names, and the 'p'
  // at index 5 of "xxxxxp_" must not. In compiled mode the first five characters are passed over,
  // so "12345pone" and "67890ptwo" share 'p', while "12345qx" has 'q' and stays out although it
  // begins like the first.
  for (const Case& c : {Case{false, "pone_long", "ptwo", "xxxxxp_"},
                        Case{true, "12345pone", "67890ptwo", "12345qx"}}) {
    SCOPED_TRACE(c.first);
    const ScopedValue compiled(gCompiledMode, c.compiled);
    auto& first = page.Add(Kind::kBevelRadio, kFirst, "", {});
    auto& second = page.Add(Kind::kBevelRadio, kSecond, "", {});
    auto& stranger = page.Add(Kind::kBevelRadio, {}, "", {});
    for (const auto& [object, name, on] :
         {std::tuple{&first, c.first, 1}, {&second, c.second, 0}, {&stranger, c.stranger, 1}}) {
      // The name comes first, because the variable that is set next is found through it.
      object->varName = name;
      SetBoundVariable(*object, TypedValue::Real(on));
    }
    user.Click(Middle(kSecond));
    EXPECT_TRUE(Track([&](auto&) { return HandleLookButtonClick(second, page.Objects()); }));
    EXPECT_EQ(ValueOf(first), 0);
    EXPECT_EQ(ValueOf(second), 1);
    EXPECT_EQ(ValueOf(stranger), 1);
  }
}

TEST_F(Controls, APictureButtonStepsAsItsFlagsSay) {
  struct Case {
    std::string flags;
    int start;
    Modifiers keys;
    int end;
    bool effective;
  };
  // Values count the cells from 0, so 3 is the last of four. With "0", 1 goes to 2, but 3 stays
  // and the click answers false. With "2" and Shift, 0 wraps back to 3. "130" is 128 + 2: from 2
  // it wraps to 0 and passes over cell 3, which 128 sets aside for the disabled button.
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
  // The first click opens the menu and the second picks from it. The cells begin 2 pixels right of
  // the first click and are 10 wide, so 28 is 26 pixels in, on the third cell. A pop-up counts its
  // cells from 1, unlike a picture button, so the value becomes 3.
  user.Click(Middle(kFirst)).Click(Middle(kFirst) + Point{28, 8});
  EXPECT_TRUE(Track([&](auto& event) { return HandlePicturePopupClick(popup, event); }));
  EXPECT_EQ(ValueOf(popup), 3);
  EXPECT_EQ(TbxGetMenuHandle(kFirstPopupMenuId), taken);
  // The pop-up's own menu had this id while it was open, and must be gone once the handler
  // returns.
  EXPECT_EQ(TbxGetMenuHandle(kFirstPopupMenuId + 1), nullptr);
  TbxDeleteMenu(kFirstPopupMenuId);
  TbxDisposeMenu(taken);
}

// The menu shows the whole picture, its cells 10 pixels wide: the cell shown when it opened is
// framed in grey on its edge and a pixel out; the one under the mouse is framed in white from 2
// pixels out to a pixel in, and in black round that, over its neighbours.
TEST_F(Controls, APicturePopupFramesTheShownCellAndTheOneUnderTheMouse) {
  auto& popup = page.Add(Kind::kPicturePopup, kFirst, "4;1;cells", TypedValue::Real(1));
  const Point menu = Middle(kFirst) + Point{2, 2};
  std::string across;
  // The frame is captured while the menu is still open, with the mouse resting on the third cell.
  // The click queued further down then ends the tracking; without it the handler would have no
  // choice to return.
  user.Click(Middle(kFirst)).MoveMouse(Middle(kFirst) + Point{28, 5}).Do([&] {
    const BitMap frame = ComposedFrame();
    // Reads 40 pixels, the width of four cells. The third cell covers 20 to 29, so its white frame
    // falls on 18 to 20 and 29 to 31, with black at 17 and 32. The grey frame of the first cell is
    // made of black and white dots, which gives the '.' at 0, the '#' at 9 and the '.' at 10.
    for (int h = menu.h; h < menu.h + 40; ++h) {
      const Pixel pixel = PixelAt(frame, {h, menu.v + 5});
      across += pixel == kBlackPixel   ? '#'
                : pixel == kWhitePixel ? '.'
                : pixel == 0x10        ? '1'
                : pixel == 0x20        ? '2'
                : pixel == 0x30        ? '3'
                : pixel == 0x40        ? '4'
                                       : '?';
    }
  });
  user.Click(Middle(kFirst) + Point{28, 5});
  EXPECT_TRUE(Track([&](auto& event) { return HandlePicturePopupClick(popup, event); }));
  EXPECT_EQ(ValueOf(popup), 3);
  // A row across the middle: '#' black, '.' white, a digit the colour of that cell.
  EXPECT_EQ(across, ".11111111#.222222#...33333333...#4444444");
}

TEST_F(Controls, APictureButtonShowsItsCellOrTheDisabledOne) {
  TestCanvas canvas(50, 50);
  // Value 1 is the second cell, 0x20. Once the button is disabled, flag 128 makes it show the last
  // cell, 0x40, whatever its value. Either cell must fill all 900 pixels of the button.
  auto& button = page.Add(Kind::kPictureButton, kFirst, "4;1;cells;128", TypedValue::Real(1));
  DrawPictureButtonValue(button, kFirst);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, 0x20), 30 * 30);
  Disable(button);
  DrawPictureButtonValue(button, kFirst);
  EXPECT_EQ(CountPixels(canvas.portBits, canvas.portRect, 0x40), 30 * 30);
}

TEST_F(Controls, KeysChooseABooleanLabel) {
  using enum BooleanChoice;
  // A letter picks the label it begins, here in either case, and 'y' gives true though neither
  // label begins with it. A space turns the choice over and takes an undetermined one to true. A
  // key that fits nothing leaves the choice alone.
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

// The first label is true and the second false, also where a third state is allowed.
TEST_F(Controls, AClickChoosesABooleanLabel) {
  using enum BooleanChoice;
  // The field runs from 10 to 190 across, so the points at 15 and 150 fall on either side of its
  // middle at 100.
  const Rect rect{10, 10, 30, 190};
  const Point first = window->ToGlobal(Point{15, 20});
  const Point second = window->ToGlobal(Point{150, 20});
  const std::tuple<Point, BooleanChoice, BooleanChoice> cases[] = {{second, kTrue, kFalse},
                                                                   {first, kFalse, kTrue},
                                                                   {first, kUndetermined, kTrue},
                                                                   {second, kUndetermined, kFalse}};
  for (const bool threeState : {false, true}) {
    for (const auto& [point, before, after] : cases) {
      // A field with two states cannot start out undetermined, so those cases run for three states
      // alone.
      if (before == kUndetermined && !threeState) continue;
      std::optional<BooleanChoice> chosen;
      user.Click(point).Run([&](const EventRecord& event) {
        if (event.what == kMouseDown && !chosen)
          chosen = HandleBooleanFieldChoice(event, rect, before, "Paid;Open", nullptr, threeState);
      });
      // An empty optional equals no choice, so the check also fails if no mouse-down came.
      EXPECT_EQ(chosen, after) << threeState << " " << point.h;
    }
  }
}

TEST_F(Controls, AGridPaletteTakesTheCellClickedUnlessItsVariableIsDisabled) {
  auto& palette = page.Add(Kind::kGridPalette, kFirst, "2;1", TypedValue::Real(1));
  const auto click = [&](const EventRecord&) { return HandleGridPaletteClick(palette); };
  // The palette has two cells side by side in a width of 30, so 8 pixels right of the middle is in
  // the second. Its value counts from 1 and becomes 2.
  const Point second = Middle(kFirst) + Point{8, 0};
  Disable(palette);
  user.Click(second);
  EXPECT_FALSE(Track(click));
  EXPECT_EQ(ValueOf(palette), 1);
  // The disabled state is a flag of the variable and not of the object. Clearing it lets the very
  // same click succeed.
  FindVariableEntry(palette.varName)->flags &= ~kVariableDisabled;
  user.Click(second);
  EXPECT_TRUE(Track(click));
  EXPECT_EQ(ValueOf(palette), 2);
}

TEST(PictureGrid, CellsAndPoints) {
  // Three cells across 31 pixels are 10 wide, and the last column takes the pixel left over: cell
  // 6 ends at 31. A number past the six cells, or a grid with no columns, has no rect.
  EXPECT_EQ(GetGridCellRect({0, 0, 20, 31}, 6, 3, 2), Rect(10, 20, 20, 31));
  EXPECT_FALSE(GetGridCellRect({0, 0, 20, 30}, 7, 3, 2));
  EXPECT_FALSE(GetGridCellRect({0, 0, 20, 30}, 1, 0, 2));
  EXPECT_EQ(CellFromPoint({0, 0, 20, 30}, 3, 2, -1, {10, 11}), 4);
  // The right edge is not part of the rect, so h = 30 is already outside it.
  EXPECT_EQ(CellFromPoint({0, 0, 20, 30}, 3, 2, -1, {30, 5}), -1);
}

TEST(IndicatorFormat, MissingAndInfinitePartsAreZero) {
  // 1e999 is too large for a double, and the step must still come out finite. The last part keeps
  // its own semicolon: all that follows the fifth separator is the display format.
  const IndicatorValues all = ParseIndicatorValues("-1;2.5;1e999;4;18;#;(#)");
  EXPECT_THAT(all, testing::FieldsAre(
                       -1, 2.5, testing::Truly([](double step) { return std::isfinite(step); }), 4,
                       18, "#;(#)"));
  EXPECT_THAT(ParseIndicatorValues("1;9"), testing::FieldsAre(1, 9, 0, 0, 0, ""));
}

// A scale that is no wider than high is upright: its labels take room at a side.
TEST(IndicatorFormat, AScaleReservesRoomForItsLabels) {
  // The canvas gives the text measurements below a port to work in, the same one that the code
  // under test measures with.
  const TestCanvas canvas(1, 1);
  const FontInfo font = TbxGetFontInfo();
  const int room = TbxTextWidth("WWWWW") + 10;
  const int lines = font.LineHeight() + 5;
  const int labelRoom = TbxTextWidth("-100") + 10;
  // At 101 wide and 100 high the scale lies flat: it loses half a label's width at both ends, and
  // the text lines at the bottom for format 2 or at the top for 19. Upright, format 2 takes room
  // at the right and 3 at the left. The width is that of the given text, or of "WWWWW" when there
  // is none. Formats 1 and 4 reserve nothing.
  const std::tuple<Rect, int16_t, std::string_view, Rect> cases[] = {
      {{0, 0, 100, 101}, 2, "", {0, room / 2, 100 - lines, 101 - room / 2}},
      {{0, 0, 100, 101}, 19, "", {lines, room / 2, 100, 101 - room / 2}},
      {{0, 0, 100, 101}, 1, "", {0, 0, 100, 101}},
      {{0, 0, 100, 100},
       2,
       "-100",
       {font.ascent + font.leading, 0, 100 - font.descent, 100 - labelRoom}},
      {{0, 0, 101, 100}, 3, "", {font.ascent + font.leading, room, 101 - font.descent, 100}},
      {{0, 0, 100, 100}, 4, "", {0, 0, 100, 100}},
  };
  for (const auto& [rect, format, text, reserved] : cases) {
    EXPECT_EQ(ReserveScaleLabelSpace(rect, format, text), reserved) << format << " " << rect.right;
  }
}

TEST(ScrollableArea, ARealSelectsAmongNumberedVariables) {
  PageBuilder page;
  // The elements are variables named after the area with a number added. Element 0 holds the row
  // count and the area's own value the current row; both are negative here and must come out as 5
  // and 3.
  const auto& area = page.Add(Kind::kScrollableArea, {}, "", TypedValue::Real(-3));
  SetVariableInProcess(area.varName.ToString() + "0", TypedValue::Real(-5));
  EXPECT_THAT(GetAreaRows(area, FindBoundVariable(area).value), testing::FieldsAre(5, 3));
}

// Without a display format each kind has its own text; a text stops before its first return.
TEST(ScrollableArea, EachKindOfElementIsShownAsItsText) {
  struct Spy : DrawProcs {
    // Appends, since one element may be drawn in several pieces. The exchange in the loop empties
    // the string, so that each case sees its own text alone.
    void TextProc(std::string_view text, const TextScale&) override { drawn += text; }
    std::string drawn;
  } spy;
  const ToolResources resources;
  const TestCanvas canvas(100, 20);
  const ScopedDrawProcs procs(&spy);
  PageBuilder page;
  const auto& area = page.Add(Kind::kScrollableArea, {}, "", TypedValue::Real(1));
  // The time is in seconds: 3661 is 3600 + 60 + 1, an hour, a minute and a second.
  const std::pair<TypedValue, std::string_view> cases[] = {
      {TypedValue::Time(3661), "01:01:01"},
      {TypedValue::Longint(-42), "-42"},
      {TypedValue::Boolean(true), "True"},
      {TypedValue::Text("first\rsecond"), "first"},
  };
  for (const auto& [element, text] : cases) {
    SetVariableInProcess(area.varName.ToString() + "1", element);
    DrawListElement(area, TypedValue::Real(1), 1, {0, 0, 20, 100});
    EXPECT_EQ(std::exchange(spy.drawn, {}), text);
  }
}

// A press that leaves the button before it is let go shows the cell it had, and keeps it.
TEST_F(Controls, APictureButtonLeftBeforeTheReleaseKeepsItsCell) {
  // With flags "0" a full click would take 1 to 2, so a value that is still 1 shows that the
  // release outside cancelled the step.
  auto& button = page.Add(Kind::kPictureButton, kFirst, "4;1;cells;0", TypedValue::Real(1));
  user.Drag(Middle(kFirst), Middle(kSecond));
  EXPECT_FALSE(Track([&](auto& event) { return HandlePictureButtonClick(button, event, 0); }));
  EXPECT_EQ(ValueOf(button), 1);
}

}  // namespace
}  // namespace zq::test

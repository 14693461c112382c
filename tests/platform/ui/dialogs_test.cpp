/*
 * Runs a modal dialog of nine items against scripted input. A test first queues clicks, keys and
 * actions on the user, then starts the loop, which plays them and reports the items hit. A script
 * therefore has to end in something that yields OK or Cancel, or Run would go on asking.
 * Rectangles are written top, left, bottom, right, but points horizontal first.
 */
#include "platform/ui/dialogs.h"

#include <gmock/gmock.h>

#include "platform/ui/traps.h"
#include "platform/ui/window_services.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

using testing::ElementsAre;
using enum DialogItemType;

// Item numbers count from 1 in the order of the list in the constructor. OK and Cancel are 1 and
// 2, so these names start at 3, and a change of order there has to be made here too.
enum Item { kFirstRadio = 3, kDimmedRadio, kLastRadio, kField, kSecondField, kCheck, kLabel };

class DialogsTest : public testing::Test {
 protected:
  DialogsTest() {
    TbxAttachDialogItems(
        dialog,
        {{.type = kButton, .rect = {196, 252, 224, 344}, .text = "OK"},
         {.type = kButton, .rect = {196, 152, 224, 244}, .text = "Cancel"},
         {.type = kRadioButton, .rect = {40, 16, 60, 200}, .text = "Verify"},
         {.type = kRadioButton, .rect = {62, 16, 82, 200}, .text = "Repair"},
         {.type = kRadioButton, .rect = {84, 16, 104, 200}, .text = "Rebuild"},
         {.type = kEditText, .rect = {120, 21, 136, 160}, .text = "old"},
         {.type = kEditText, .rect = {120, 180, 136, 339}},
         {.type = kCheckBox, .rect = {152, 16, 172, 200}, .text = "Keep a log"},
         {.type = kStaticText, .enabled = false, .rect = {16, 16, 32, 344}, .text = "Check ^0?"}},
        kOkItem, kCancelItem);
    // Verify starts out chosen and Repair dimmed, which the mouse and arrow key tests rely on.
    TbxSetControlValue(ControlOf(kFirstRadio), 1);
    TbxHiliteControl(ControlOf(kDimmedRadio), kControlInactive);
  }
  // One test replaces an entry of the global trap table, so it is reset here for the tests that
  // follow.
  ~DialogsTest() override { gTraps = kLayerTraps; }

  Control* ControlOf(int item) const { return TbxGetDialogItem(dialog, item).control; }
  Point CentreOf(int item) const {
    return dialog->ToGlobal(TbxGetDialogItem(dialog, item).rect.Centre());
  }

  // The items that were hit, but for the fields, up to OK or Cancel.
  std::vector<int> Run() {
    // Typing in a field is reported as a hit too, and these are dropped to keep the expected lists
    // short. The closing OK or Cancel is kept as the last entry.
    std::vector<int> hits;
    for (int item = 0; item != kOkItem && item != kCancelItem;) {
      item = TbxModalDialog();
      if (item != kField && item != kSecondField) hits.push_back(item);
    }
    return hits;
  }

  // Must stay ahead of the dialog: members are initialized in order of declaration, and the window
  // is made on this user's desktop.
  test::ScriptedUser user{{640, 480}};
  Window* dialog = TbxNewWindow(
      {.bounds = {100, 100, 340, 460}, .title = "Dialog", .definition = kMovableDialogWindow});
};

TEST_F(DialogsTest, OnlyAClickThatEndsInAnActiveItemHitsIt) {
  // None of these hits anything: Repair is dimmed, the label is disabled, and the drag leaves OK
  // before the button is released.
  user.Click("Repair").ClickItem(kLabel).Drag(CentreOf(kOkItem), CentreOf(kLabel));
  user.Click({10, 400}).Click("Keep a log").Click("Rebuild").Screenshot("dialog").Click("Cancel");
  EXPECT_THAT(Run(), ElementsAre(kCheck, kLastRadio, kCancelItem));
  // Four inputs hit nothing, counting the click at 10, 400 to the left of the dialog, yet there is
  // just one sound.
  EXPECT_EQ(user.Desktop().sounds.size(), 1u);
}

TEST_F(DialogsTest, KeyboardReachesEveryItem) {
  user.Type("new\t")
      .Do([&] { user.Desktop().SetClipboardText("pasted\nrest"); })
      .Key('v', kCommandKey);
  // From Verify the first down arrow passes the dimmed Repair to Rebuild, and the second wraps
  // round to Verify. Shift-Tab then goes back to Cancel, and Return presses that instead of the
  // default OK.
  user.Type("\t ").Key(kDownArrowKey).Key(kDownArrowKey).Key(kTabKey, kShiftKey).Key(kReturnKey);
  EXPECT_THAT(Run(), ElementsAre(kCheck, kLastRadio, kFirstRadio, kCancelItem));
  EXPECT_EQ(TbxGetDialogItemText(dialog, kField), "new");
  EXPECT_EQ(TbxGetDialogItemText(dialog, kSecondField), "pasted");
}

TEST_F(DialogsTest, ReturnIsIgnoredWhenItRepeatsOrTheDefaultIsInactive) {
  // OK is still active at this point, so only the repeat mark keeps this Return from pressing it.
  user.Do([&] {
    user.Desktop().Send({.kind = Input::Kind::kKey, .character = kReturnKey, .repeated = true});
  });
  user.Key(kEndKey).Do([&] { TbxHiliteControl(ControlOf(kOkItem), kControlInactive); });
  user.Key(kReturnKey).Key(kEscapeKey);
  EXPECT_THAT(Run(), ElementsAre(kCancelItem));
}

TEST_F(DialogsTest, ModalLoopAsksTheTrapTableForARealWaitAndCancelsOnAnAbort) {
  gTraps.waitNextEvent = [](EventMask, EventRecord& event, Ticks) {
    // The loop fills in the request before the call, and the same record carries the answer back.
    EXPECT_EQ(event.what, kRealWaitRequest);
    event = {.what = kAbortEvent};
    return true;
  };
  EXPECT_EQ(TbxModalDialog(), kCancelItem);
}

TEST_F(DialogsTest, TheProgramClicksAnActiveButtonByItsTitleInAnyCase) {
  EXPECT_FALSE(ClickButtonByTitle("Verify"));  // a radio button
  EXPECT_FALSE(ClickButtonByTitle("Close"));
  TbxHiliteControl(ControlOf(kCancelItem), kControlInactive);
  EXPECT_FALSE(ClickButtonByTitle("Cancel"));
  TbxHiliteControl(ControlOf(kCancelItem), 0);
  ASSERT_TRUE(ClickButtonByTitle("cANCEL"));
  // The click was made before the loop started, and the loop still receives it.
  EXPECT_THAT(Run(), ElementsAre(kCancelItem));
}

TEST_F(DialogsTest, ARectangleIsClearOfTheControlsOnlyWhenItNeitherOverlapsNorTouchesOne) {
  const Rect radio = ControlOf(kFirstRadio)->rect;
  ASSERT_EQ(radio.top, 40);
  ASSERT_EQ(radio.right, 200);
  // Edges count as part of a rectangle: a bottom of 40 meets the radio button's top of 40, and a
  // bottom of 39 does not.
  const std::pair<Rect, bool> cases[] = {{{0, 0, 10, 10}, false},    {{45, 20, 50, 30}, true},
                                         {{0, 0, 40, 16}, true},     {{61, 201, 70, 210}, false},
                                         {{0, 0, 300, 400}, true},   {{30, 100, 40, 120}, true},
                                         {{30, 100, 39, 120}, false}};
  for (const auto& [rect, meets] : cases) {
    EXPECT_EQ(RectsIntersect(rect, radio), meets) << rect.top << "," << rect.left;
    EXPECT_EQ(RectsIntersect(radio, rect), meets) << rect.top << "," << rect.left;
  }
  EXPECT_TRUE(NoChildInRect(dialog, {0, 0, 10, 10}));
  EXPECT_FALSE(NoChildInRect(dialog, {45, 30, 50, 40}));      // the first radio button
  EXPECT_FALSE(NoChildInRect(dialog, {224, 344, 230, 350}));  // the corner of OK
  EXPECT_TRUE(NoChildInRect(dialog, {225, 345, 230, 350}));
}

TEST_F(DialogsTest, ScrollBarAnswersToArrowsThumbAndWheel) {
  Control* bar = TbxNewControl(
      dialog, {.rect = {0, 344, 150, 360}, .maximum = 100, .kind = ControlKind::kScrollBar});
  std::vector<int> parts;
  const auto handle = [&](const EventRecord& event) {
    if (event.what != kMouseDown) return;
    TbxTrackControl(bar, dialog->ToLocal(event.where),
                    [&](Control*, int part) { parts.push_back(part); });
  };
  user.ClickLocal({352, 145}).ClickLocal({352, 100}).Wheel({200, 200}, -1).Run(handle);
  // The wheel is turned away from the bar, yet one step up arrives as three presses of its up
  // arrow.
  EXPECT_THAT(parts,
              ElementsAre(kInDownButton, kInPageDown, kInUpButton, kInUpButton, kInUpButton));
  // These points are global: less the dialog's 100 they run from 25 to 75 down the bar. The
  // handler sets no value, so the 50 comes from the tracking itself.
  user.Drag({452, 125}, {452, 175}).Run(handle);
  EXPECT_EQ(bar->value, 50);
}

}  // namespace
}  // namespace zq

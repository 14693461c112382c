/*
 * Exercises the module's alerts, the placing and closing of its dialogs, and the filter that turns
 * keys into item numbers. The filter answers with an item, with 0 when a key is taken but chooses
 * nothing, or with -1 when it has no answer of its own. A ModuleDialogState goes along from one
 * call to the next and holds the last key, the time-out and the special items. Preferences and the
 * decimal character come from gChart, so tests that depend on them set it first.
 */
#include <gtest/gtest.h>

#include "chart/host/module_alerts.h"
#include "chart/host/module_dialogs.h"
#include "chart/module/chart_globals.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/port.h"
#include "platform/system/scoped.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "support/chart/chart_test_host.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

TEST(ModuleDialogs, AlertsShowTheirTextAndAnswerByTheirButtons) {
  const ToolResources resources;
  ScriptedUser user{{640, 480}};
  // The user's actions are queued beforehand, because the alert call returns only once it has been
  // answered.
  user.WaitTicks(10).Screenshot("chart_module_alert").Key(kReturnKey);
  EXPECT_EQ(ShowAlertWithText(kNoticeAlert, "The objects would leave the page."), kOkItem);
  user.WaitTicks(10).Screenshot("chart_module_question").Click("Cancel");
  EXPECT_EQ(ShowAlertWithText(kConfirmAlert, "Read the chart's data again from its table?"),
            kCancelItem);
  // The alerts' cancel item is their first: Escape and the cancel letter answer it.
  user.Key(kEscapeKey);
  EXPECT_EQ(ShowAlertWithText(kConfirmAlert, "Stop?"), kOkItem);
  user.Key('.', kCommandKey);
  EXPECT_EQ(ShowAlertWithText(kNoticeAlert, "Stop?"), kOkItem);
}

TEST(ModuleDialogs, OpenAThirdDownTheScreenAndPaintTheirImagesOnTheButtonFace) {
  constexpr Rect kScreen{0, 0, 600, 800};
  const Rect rect = Rect::FromSize({5, 5}, 200, 100);
  // The rectangle's own origin is ignored: left is (800 - 200) / 2 = 300 and top is (600 - 100) /
  // 3 = 166, rounded down.
  EXPECT_EQ(PositionRectOnScreen(&kScreen, rect), Rect::FromSize({300, 166}, 200, 100));
  // A third of the free height would be negative here, (600 - 700) / 3, so the top is held at 1 to
  // keep the upper edge on the screen.
  EXPECT_EQ(PositionRectOnScreen(&kScreen, Rect::FromSize({}, 200, 700)).top, 1) << "too high";

  const ToolResources resources;
  ScriptedUser user{{640, 480}};
  // On the main screen 12 pixels stay free at the top: 12 + (468 - 100) / 3.
  EXPECT_EQ(PositionRectOnScreen(nullptr, rect).top, 12 + (468 - 100) / 3);
  ModuleDialogState state;
  // Stands for a key left over from an earlier dialog, which opening has to clear.
  state.lastKey = 'x';
  Window* dialog = OpenModuleDialog(state, kConfirmAlert);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(TbxGetPort(), dialog);
  EXPECT_EQ(state.lastKey, 0) << "the state is the dialog's";
  // The content, with its frame, stands a third of the free height down the 480-pixel screen.
  const Rect content = dialog->ContentRect();
  // The content is 124 high with 8 of frame above and below, so the frame starts at 12 + 328 / 3 =
  // 121 and the content at 129.
  EXPECT_EQ(content.top - 8, 12 + (480 - 12 - (124 + 16)) / 3);
  EXPECT_EQ(content.left, (640 - 400) / 2);

  // An image's magenta is drawn as the button face.
  PixelBuffer image(Rect::FromSize({}, 2, 1), Depth::kColour);
  image.Bits().SetPixel({0, 0}, kDialogImageBackground);
  image.Bits().SetPixel({1, 0}, kBlackPixel);
  TbxCopyBits(image.Bits(), dialog->portBits, image.Bounds(), Rect::FromSize({10, 10}, 2, 1),
              TransferMode::kSrcCopy, nullptr);
  EXPECT_EQ(PixelAt(dialog->portBits, {10, 10}),
            TbxGetSystemColour(SystemColour::kButtonFace).ToPixel());
  EXPECT_EQ(PixelAt(dialog->portBits, {11, 10}), kBlackPixel);
  CloseModuleDialog(dialog, state);
  // The state outlives the window, so closing must leave no drawing procedures behind in it.
  EXPECT_FALSE(state.drawProcs);
}

TEST(ModuleDialogs, ErrorsShowTheTextOfTheirCode) {
  const ToolResources resources;
  ChartTestHost host;
  EXPECT_EQ(ShowModuleError(nullptr, kErrFileNotFound), kAnswerStop);
  EXPECT_EQ(ShowModuleError(nullptr, Error(64)), kAnswerStop);
  // Code 70 has no text of its own, so a general sentence carries the number.
  EXPECT_EQ(ShowModuleError(nullptr, Error(70)), kAnswerStop);
  host.confirm = false;
  EXPECT_EQ(ShowModuleMessage(nullptr, kConfirmAlert, kRereadDataQuestion), kAnswerStop);
  // An alert that does not exist is answered without reaching the host: five calls leave only four
  // texts in the list.
  EXPECT_EQ(ShowModuleAlert(nullptr, 14533, "nothing"), kAnswerStop) << "no such alert";
  EXPECT_EQ(host.alerts, (std::vector<std::string>{"The file could not be found.", "No such font.",
                                                   "The operation failed with the error 70",
                                                   "Read the chart's data again from its table?"}));

  // Each of the layer's codes shows its own item of the layer's texts.
  const std::pair<int16_t, int16_t> kLayerCodes[] = {
      {-108, 20}, {-102, 21}, {-61, 17}, {-59, 10}, {-57, 12}, {-54, 13}, {-49, 19},
      {-48, 5},   {-47, 16},  {-46, 15}, {-45, 7},  {-44, 18}, {-43, 8},  {-42, 14},
      {-39, 6},   {-38, 9},   {-37, 2},  {-36, 11}, {-34, 4},  {-33, 3}};
  // The expected text is read from the same string list, so this checks which item a code picks
  // and not its wording. Clearing the alerts first lets each code be compared alone.
  for (const auto& [code, item] : kLayerCodes) {
    host.alerts.clear();
    EXPECT_EQ(ShowModuleError(nullptr, Error(code)), kAnswerStop);
    EXPECT_EQ(host.alerts, std::vector<std::string>{TbxGetIndString(14520, item).ToString()})
        << code;
  }
}

// A dialog of an OK and a Cancel button, driven by events handed to the filter.
struct FilterScene {
  FilterScene() {
    dialog = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 300, 120),
                           .title = "Dialog",
                           .definition = kMovableDialogWindow});
    std::vector<DialogItem> items(2);
    items[0] = {.type = DialogItemType::kButton, .rect = {80, 200, 100, 280}, .text = "OK"};
    items[1] = {.type = DialogItemType::kButton, .rect = {80, 100, 100, 180}, .text = "Cancel"};
    // Items take their numbers from their order in the vector, so OK and Cancel must stay in the
    // order that kOkItem and kCancelItem expect. The last two arguments name the items that Return
    // and Escape answer.
    TbxAttachDialogItems(dialog, std::move(items), kOkItem, kCancelItem);
  }
  ~FilterScene() { TbxDisposeDialog(dialog); }
  int Key(char key, Modifiers modifiers = 0) {
    // The cast keeps a character above 127 from being sign-extended into the message.
    const EventRecord event{.what = kKeyDown, .message = uint8_t(key), .modifiers = modifiers};
    // Calls the filter directly, without an event loop or caller procedures. The same state is
    // passed each time, so what one key leaves there is seen by the next.
    return ModuleDialogFilter(dialog, event, kCancelItem, {}, {}, state);
  }
  Window* dialog = nullptr;
  ModuleDialogState state;
};

TEST(ModuleDialogs, TheFilterChoosesActiveButtonsByKeysAndEndsOnATimeOut) {
  const ToolResources resources;
  ChartModuleGlobals globals;
  const ScopedValue current(gChart, &globals);
  // Declared after the scoped gChart, so the dialog is disposed of while the globals are still in
  // place.
  FilterScene scene;
  EXPECT_EQ(scene.Key(kReturnKey), kOkItem);
  EXPECT_EQ(scene.Key(kEscapeKey), kCancelItem);
  EXPECT_EQ(scene.Key('x'), -1) << "no edit item, no key procedure";
  EnableDialogItem(scene.dialog, kOkItem, false);
  EXPECT_EQ(scene.Key(kReturnKey), 0) << "a dimmed default answers nothing";
  EXPECT_FALSE(IsDialogButtonActive(kOkItem, scene.dialog));
  EnableDialogItem(scene.dialog, kOkItem, true);

  // With the preference, a letter chooses the button it begins.
  globals.preferences.options |= kPreferKeyChoosesButton;
  EXPECT_EQ(FindButtonByInitial('c', scene.dialog), kCancelItem);
  EXPECT_EQ(scene.Key('c'), kCancelItem);
  // No button begins with z, so the key gets -1 and not the 0 of a dimmed button.
  EXPECT_EQ(scene.Key('z'), -1);

  // A time-out starts at the dialog's first update.
  scene.state.timeout = 600;
  const EventRecord update{.what = kUpdateEvent, .window = scene.dialog};
  EXPECT_EQ(ModuleDialogFilter(scene.dialog, update, kCancelItem, {}, {}, scene.state), -1);
  EXPECT_TRUE(scene.state.started);
  // An event of no kind lets the filter check the clock; hardly any ticks have passed since the
  // update, so nothing is answered yet.
  EXPECT_EQ(ModuleDialogFilter(scene.dialog, {}, kCancelItem, {}, {}, scene.state), -1);
  // Moves the start back by the whole time-out instead of waiting for it. The next call then finds
  // at least 600 ticks elapsed and answers the cancel item.
  scene.state.startTick -= 600;
  EXPECT_EQ(ModuleDialogFilter(scene.dialog, {}, kCancelItem, {}, {}, scene.state), kCancelItem);
}

TEST(ModuleDialogs, ShortcutsAndDecimals) {
  const ToolResources resources;
  EXPECT_EQ(MapKeyToShortcut('x'), 1);
  // Letters match in either case, and a key that is no shortcut gives 0.
  EXPECT_EQ(MapKeyToShortcut('V'), 3);
  EXPECT_EQ(MapKeyToShortcut('.'), 4);
  EXPECT_EQ(MapKeyToShortcut('q'), 0);

  ChartModuleGlobals globals;
  const ScopedValue current(gChart, &globals);
  // Trailing zeros do not count, so "12.500" has one decimal.
  EXPECT_EQ(CountDecimals("12.500"), 1);
  EXPECT_EQ(CountDecimals("100"), 0);
  // Counting stops at the first character that is no digit, so the unit after the number does no
  // harm.
  EXPECT_EQ(CountDecimals("3.25 kg"), 2);
  globals.decimalChar = ',';
  EXPECT_EQ(CountDecimals("12,50"), 1);
  EXPECT_EQ(CountDecimals("12.50"), 0) << "a point is no separator here";
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// Command-period cancels; cut and paste in an edit field answer the item after it (or the
// Backspace item), copy answers nothing, and the layer keeps its other Command keys. Tab moves
// on from an edit field; Backspace answers its item when the dialog has one.
TEST(ModuleDialogs, CommandKeysTabAndBackspaceAnswerByTheDialogsState) {
  const ToolResources resources;
  ChartModuleGlobals globals;
  const ScopedValue current(gChart, &globals);
  FilterScene scene;
  // In each row 0 means that the dialog has no such item. With edit item 3 a cut answers 3 + 1 =
  // 4, but a Backspace item of 6 takes precedence and answers 6.
  struct Case {
    const char* what;
    char key;
    Modifiers modifiers;
    int16_t editItem, backspaceItem;
    int answer;
  } const cases[] = {
      {"Command-period", '.', kCommandKey, 0, 0, kCancelItem},
      {"Command-X in an edit field", 'x', kCommandKey, 3, 0, 4},
      {"Command-V in an edit field", 'v', kCommandKey, 3, 0, 4},
      {"Command-V with a Backspace item", 'v', kCommandKey, 3, 6, 6},
      {"Command-X without an edit field", 'x', kCommandKey, 0, 0, 0},
      {"Command-C", 'c', kCommandKey, 3, 0, 0},
      {"Command-Q", 'q', kCommandKey, 3, 0, -1},
      {"Tab in an edit field", kTabKey, 0, 3, 0, 4},
      {"Tab elsewhere", kTabKey, 0, 0, 0, -1},
      {"Backspace with its item", kBackspaceKey, 0, 3, 6, 6},
      {"Backspace without", kBackspaceKey, 0, 3, 0, -1},
      {"Delete", kDeleteKey, 0, 3, 6, -1},
  };
  for (const Case& c : cases) {
    scene.state.editItem = c.editItem;
    scene.state.backspaceItem = c.backspaceItem;
    EXPECT_EQ(scene.Key(c.key, c.modifiers), c.answer) << c.what;
    // The key is noted whatever the answer, even when that is 0 or -1.
    EXPECT_EQ(scene.state.lastKey, uint8_t(c.key)) << c.what;
  }
  // Command-period on a dimmed Cancel answers nothing.
  scene.state = {};
  EnableDialogItem(scene.dialog, kCancelItem, false);
  // As with Return on a dimmed OK, the key is taken and gives 0, not -1.
  EXPECT_EQ(scene.Key('.', kCommandKey), 0);
}

}  // namespace
}  // namespace zq::test

#include "shell/windows/tool_bar.h"

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/windows/program_window.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using ToolBarTest = DialogTest;

constexpr int kMenuId = 3201;

// A raised button: white top and left edge, black bottom and right edge, and a dark grey shadow
// inside them; nothing inside the white one. The first button's box starts 6 pixels in, from 3 to
// 26 down the strip.
PROCESS_TEST(ToolBarTest, AButtonIsDrawnRaised) {
  test::TempFolder folder;
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder.Path()));
  ASSERT_EQ(TbxCreateResFile("icons.rsr"), kNoErr);
  const ResFileRef file = TbxOpenResFile("icons.rsr");
  ByteWriter icons(kNativeOrder);
  for (const int word : {1, 1, 130}) icons.I16(word);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(icons.View()), "Micn"_cc, kMenuId), kNoErr);
  Menu* menu = TbxNewMenu(kMenuId, "Tools");
  TbxAppendMenu(menu, "Verify");
  TbxInsertMenu(menu);

  ShowToolBar();
  EventRecord idle{.what = kNullEvent};
  ServeToolBar(idle);
  const auto colour = [](int h, int v) {
    return PixelAt(gScreenBits, gToolBarWindow->ToGlobal(Point{h, v}));
  };
  constexpr Pixel kShadow = 0x404040;
  EXPECT_EQ(colour(7, 15), kWhitePixel) << "left edge";
  EXPECT_EQ(colour(15, 4), kWhitePixel) << "top edge";
  EXPECT_EQ(colour(27, 15), kBlackPixel) << "right edge";
  EXPECT_EQ(colour(15, 24), kBlackPixel) << "bottom edge";
  EXPECT_EQ(colour(26, 15), kShadow) << "inner right";
  EXPECT_EQ(colour(15, 23), kShadow) << "inner bottom";
  EXPECT_NE(colour(8, 6), kShadow) << "no shadow inside the white edge";

  HideToolBar();
  TbxDeleteMenu(kMenuId);
  TbxDisposeMenu(menu);
  IgnoreError(TbxCloseResFile(file));
}

// A click on a button turns into its menu item's command, unless the item is disabled: then the
// click runs nothing.
PROCESS_TEST(ToolBarTest, AClickOnADisabledButtonRunsNothing) {
  test::TempFolder folder;
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder.Path()));
  ASSERT_EQ(TbxCreateResFile("icons.rsr"), kNoErr);
  const ResFileRef file = TbxOpenResFile("icons.rsr");
  ByteWriter icons(kNativeOrder);
  for (const int word : {2, 1, 130, 2, 130}) icons.I16(word);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(icons.View()), "Micn"_cc, kMenuId), kNoErr);
  Menu* menu = TbxNewMenu(kMenuId, "Tools");
  TbxAppendMenu(menu, "Verify");
  TbxAppendMenu(menu, "Copy");
  TbxInsertMenu(menu);
  TbxDisableItem(menu, 2);

  ShowToolBar();
  const Point verify = gToolBarWindow->ToGlobal(Point{16, 14});
  const Point copy = verify + Point{22, 0};
  std::vector<MenuChoice> commands;
  const ScopedValue observer(gEventObserver, [](EventRecord& event) { ServeToolBar(event); });
  EventRecord idle{.what = kNullEvent};
  ServeToolBar(idle);
  bool done = false;
  script.Click(copy).Click(verify).Click(copy).Do([&] { done = true; });
  while (!done) {
    EventRecord event;
    if (GetProcessEvent(kEveryEvent, event) && event.what == kMouseDown)
      commands.push_back(MenuChoiceOfEvent(event));
  }
  EXPECT_EQ(commands, (std::vector<MenuChoice>{{kMenuId, 1}}));

  HideToolBar();
  TbxDeleteMenu(kMenuId);
  TbxDisposeMenu(menu);
  IgnoreError(TbxCloseResFile(file));
}

// The tool bar takes a strip off the top of the work area while it shows and gives it back when
// hidden; showing it twice, or hiding it twice, changes nothing more.
PROCESS_TEST(ToolBarTest, ShowingAndHidingTakeAndGiveBackTheStrip) {
  const int top = GetFrameWorkArea().top;
  const struct {
    void (*step)();
    bool shown;
    int workTop;
  } steps[] = {{ShowToolBar, true, top + 32},
               {ShowToolBar, true, top + 32},
               {HideToolBar, false, top},
               {HideToolBar, false, top}};
  for (int n = 0; const auto& [step, shown, workTop] : steps) {
    step();
    EXPECT_EQ(gToolBarWindow != nullptr, shown) << "step " << n;
    EXPECT_EQ(GetFrameWorkArea().top, workTop) << "step " << n++;
  }
}

}  // namespace
}  // namespace zq

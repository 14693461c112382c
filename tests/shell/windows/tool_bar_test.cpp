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

// A menu of tool commands with its button icons ('Micn' words: the count, then each item's
// number and icon), in a resource file of a folder of its own; gone again at the end.
class ToolMenu {
 public:
  ToolMenu(std::initializer_list<int> iconWords, std::initializer_list<const char*> items)
      : volume_(*TbxOpenVolume(folder_.Path())) {
    EXPECT_EQ(TbxCreateResFile("icons.rsr"), kNoErr);
    file_ = TbxOpenResFile("icons.rsr");
    ByteWriter icons(kNativeOrder);
    for (const int word : iconWords) icons.I16(word);
    EXPECT_EQ(TbxAddResource(TbxNewHandleFrom(icons.View()), "Micn"_cc, kMenuId), kNoErr);
    menu_ = TbxNewMenu(kMenuId, "Tools");
    for (const char* item : items) TbxAppendMenu(menu_, item);
    TbxInsertMenu(menu_);
  }
  ~ToolMenu() {
    TbxDeleteMenu(kMenuId);
    TbxDisposeMenu(menu_);
    IgnoreError(TbxCloseResFile(file_));
  }
  Menu* menu() const { return menu_; }

 private:
  test::TempFolder folder_;
  ScopedDefaultVolume volume_;
  ResFileRef file_{};
  Menu* menu_ = nullptr;
};

// A raised button: white top and left edge, black bottom and right edge, and a dark grey shadow
// inside them; nothing inside the white one. The first button's box starts 6 pixels in, from 3 to
// 26 down the strip.
PROCESS_TEST(ToolBarTest, AButtonIsDrawnRaised) {
  const ToolMenu tools({1, 1, 130}, {"Verify"});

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
}

// A click on a button turns into its menu item's command, unless the item is disabled: then the
// click runs nothing.
PROCESS_TEST(ToolBarTest, AClickOnADisabledButtonRunsNothing) {
  const ToolMenu tools({2, 1, 130, 2, 130}, {"Verify", "Copy"});
  TbxDisableItem(tools.menu(), 2);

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

/*
 * Puts a bar of two buttons on the running program and plays a user's mouse over it: resting on a
 * button shows its tip, and a click runs the menu command behind it. The steps are queued on the
 * script and take place during Run, so the bar too is put up and taken down by scripted steps.
 */
#include "shell/windows/tool_bar.h"

#include "app/menus.h"
#include "app/program_fixture.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/ui/frame.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

constexpr int kSomeIcon = 130;
constexpr Point kVerifyButton{16, kMenuBarHeight + 14};
constexpr Point kCopyButton = kVerifyButton + Point{22, 0};

void ShowTwoButtons() {
  ByteWriter icons(kNativeOrder);
  // The count of buttons, 2, then two words for each: menu item and icon.
  for (const int word : {2, kVerifyCommand.item, kSomeIcon, kCopyCommand.item, kSomeIcon}) {
    icons.I16(word);
  }
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(icons.View()), "Micn"_cc, kMaintenanceMenuId), kNoErr);
  ShowToolBar();
}

bool IsTipShown() { return TbxFirstWindow()->title == "Tips"; }

TEST_F(ProgramTest, AToolButtonHasATipAndRunsItsCommand) {
  const auto structure = MakeSample("Shop");
  script.Do(ShowTwoButtons).MoveMouse(kCopyButton).WaitUntil(IsTipShown, "the tip");
  script.Screenshot("tool_bar");
  script.MoveMouse({500, 500}).WaitUntil(std::not_fn(IsTipShown), "the tip to go");

  script.Drag(kCopyButton, {500, 500});  // released elsewhere, so no file dialog gets in the way
  script.Click(kVerifyButton).WaitForWindow("Verify and Repair").Key(kEscapeKey);
  script.Do(HideToolBar);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

}  // namespace
}  // namespace zq

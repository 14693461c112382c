// A picture window whose window the layer refused to make: it has none, and it stays inert.

#include <gtest/gtest.h>

#include "platform/system/scoped.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "shell/windows/picture_window.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(PictureWindowRefusedTest, WithoutAWindowItDrawsNothingAndIgnoresClicks) {
  const test::ToolResources resources;
  test::ScriptedUser user{{800, 600}};
  const Window* before = TbxFirstWindow();
  const ScopedValue refused(
      gTraps.newCWindow, +[](const WindowSpec&) -> Window* { return nullptr; });
  PictureWindow shown(Bytes{}, "Picture", Rect::FromSize({100, 80}, 300, 250));
  EXPECT_EQ(shown.GetWindow(), nullptr);
  EXPECT_EQ(shown.PrintButton(), nullptr);
  EXPECT_TRUE(shown.PictureArea().IsEmpty());
  shown.DrawInfoWindow();
  shown.Click({.what = kMouseDown, .where = {200, 180}});
  EXPECT_EQ(TbxFirstWindow(), before) << "no window was added";
}

}  // namespace
}  // namespace zq

#include <gtest/gtest.h>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/graphics.h"
#include "shell/appearance/clipped_drawing.h"
#include "shell/appearance/long_menus.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

TEST(Appearance, ATextThatIsNotNarrowerThanItsRoomEndsInDots) {
  struct Spy : DrawProcs {
    void TextProc(std::string_view text, const TextScale&) override { drawn += text; }
    std::string drawn;
  } spy;
  const TestCanvas canvas(1, 1);
  const ScopedDrawProcs procs(&spy);
  TbxTextFont(kMonospaceFont);
  const int six = TbxTextWidth("abcdef");
  for (const auto& [width, drawn] :
       {std::pair{six + 1, "abcdef"}, {six, "abc..."}, {six / 2, ""}}) {
    DrawTruncatedText("abcdef", width);
    EXPECT_EQ(std::exchange(spy.drawn, {}), drawn);
  }
}

TEST(Appearance, TheLastItemOfAnOverlongMenuOpensAListOfAllItems) {
  const test::ToolResources resources;
  test::ScriptedUser user;
  Menu* menu = TbxNewMenu(200, "Long");
  menu->items.assign(40000, {"x"});
  user.ChoosePopUpItem(32767).Key(kEndKey).Type("\n");
  EXPECT_EQ(PopUpMenuSelectLong(menu, 300, 100, 39000, 12, kSystemFont), (MenuChoice{200, 40000}));
  EXPECT_EQ(TbxCountMItems(menu), 40000);
}

}  // namespace
}  // namespace zq

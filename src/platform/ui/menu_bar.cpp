// The bar shows the list that was in force when it was last drawn: the scheduler swaps lists with
// every process, and most of them never reach the screen.

#include "platform/ui/frame.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/internal/theme.h"

namespace zq::layer {
namespace {

constexpr int kFirstTitleLeft = 4;
constexpr int kTitlePadding = 10;

// A copy of the bar as last drawn; titles are measured and painted from it, not from the list now
// in force.
MenuBar gDrawnBar;
int gHilitedMenu = 0;

std::string_view TitleOf(const Menu& menu) {
  return menu.id == kHelpMenuId ? "Help" : std::string_view(menu.title);
}

}  // namespace

std::vector<MenuTitle> MenuTitles() {
  std::vector<Menu*> menus = gDrawnBar.Menus();
  // Moves the help menu to the end and keeps the order of the others.
  std::stable_partition(menus.begin(), menus.end(),
                        [](const Menu* menu) { return menu->id != kHelpMenuId; });
  std::vector<MenuTitle> titles;
  int left = kFirstTitleLeft;
  for (Menu* menu : menus) {
    // Measured in the default text style, which the canvas also sets for drawing. A title 30 wide
    // spans 4 to 54, and the next one starts at 54.
    const int right = left + MeasureTextWidth({}, TitleOf(*menu)) + 2 * kTitlePadding;
    titles.push_back({menu, {0, std::exchange(left, right), kMenuBarHeight, right}});
  }
  return titles;
}

void RepaintMenuBar() {
  // Without a frame nothing is painted, but the drawn bar and the highlight are already stored for
  // a later repaint.
  if (!IsFrameAttached()) return;
  const theme::ScopedCanvas canvas(ChromePort());
  const int width = GetScreenRect().right;
  theme::Fill(Rect{0, 0, kMenuBarHeight - 1, width}, theme::kPaper);
  theme::Fill(Rect{kMenuBarHeight - 1, 0, kMenuBarHeight, width}, theme::kRule);
  for (const auto& [menu, rect] : MenuTitles()) {
    const Rect cell{rect.top + 2, rect.left, rect.bottom - 3, rect.right};
    if (menu->id == gHilitedMenu) theme::FillRounded(cell, 4, theme::kPressed);
    theme::DrawLabel(TitleOf(*menu), cell.Moved(0, 1),
                     menu->enabled ? theme::Text() : theme::kDisabledText, theme::Align::kCentre);
  }
}

void DrawMenuBar() {
  gDrawnBar = TbxGetMenuBar();
  // The old highlight is dropped, since its id belonged to the former list.
  gHilitedMenu = 0;
  RepaintMenuBar();
}

void HiliteMenu(int id) {
  // Repaints the whole bar, and so skips it when the id is unchanged.
  if (std::exchange(gHilitedMenu, id) != id) RepaintMenuBar();
}

}  // namespace zq::layer

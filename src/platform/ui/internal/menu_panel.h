#pragma once

#include "platform/ui/internal/compositor.h"
#include "platform/ui/menus.h"

namespace zq::layer {

// An open menu. One that is higher than the frame scrolls. All is global.
class MenuPanel {
 public:
  static Point Measure(const Menu& menu);
  // How far an item lies below the top of an unscrolled panel.
  static int ItemOffset(const Menu& menu, int item);

  // Opens with its top left corner as near to `corner` as the frame allows.
  MenuPanel(const Menu& menu, Point corner);

  const Menu& GetMenu() const { return menu_; }
  const Rect& Bounds() const { return overlay_.Bounds(); }
  Rect ItemRect(int item) const;
  int ItemAt(Point point) const;  // 0 unless an enabled item is there
  // -1 or 1 when the point lies on the arrow at the top or the bottom.
  int ScrollArrowAt(Point point) const;

  int HilitedItem() const { return hilited_; }
  void Hilite(int item);
  // Highlights the next enabled item in a direction, round the ends; with `initial`, the next that
  // starts with this letter.
  void Step(int direction, char initial = 0);
  void Reveal(int item);
  void ScrollRows(int rows);

 private:
  Rect ItemArea() const;
  int MaxScroll() const { return std::max(0, height_ - Bounds().Height()); }
  void ScrollTo(int offset);
  void Draw();
  void DrawItem(int number, const Rect& rect) const;

  const Menu& menu_;
  const int height_;
  Overlay overlay_;
  int scroll_ = 0;
  int hilited_ = 0;
};

// The menu bar as it is drawn.
struct MenuTitle {
  Menu* menu = nullptr;
  Rect rect;
};
std::vector<MenuTitle> MenuTitles();

// The innermost open menu, or null.
MenuPanel* OpenMenuPanel();

}  // namespace zq::layer

/*
 * Shows one open menu in an overlay and finds, highlights and scrolls its items. Row positions
 * come from adding up item heights from the top, with scroll_ subtracted to get global
 * coordinates; drawing and hit testing have to add up the same heights. Changes of highlight or
 * scroll end in a full redraw. A menu with its own definition takes over measuring, hit testing
 * and drawing of its items. Items are numbered from 1, and 0 means none.
 */
#include "platform/ui/internal/menu_panel.h"

#include "platform/text/text_services.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/theme.h"

namespace zq::layer {
namespace {

constexpr int kPadding = 5;  // between the border and the items
constexpr int kRowPadding = 8;
constexpr int kSeparatorHeight = 9;
constexpr int kMarkColumn = 22;
constexpr int kRightMargin = 10;
constexpr int kGapBeforeKey = 28;
constexpr int kLeastWidth = 130;
constexpr int kScrollArrowHeight = 16;

int RowHeight(const Menu& menu) { return MeasureFont(menu.font).LineHeight() + kRowPadding; }

int HeightOf(const MenuItem& item, int rowHeight) {
  return item.IsSeparator() ? kSeparatorHeight : rowHeight;
}

// Strips diacritics as well, so an accented initial matches its plain letter. The cast keeps
// characters above 127 from becoming negative indexes.
char Capital(char letter) { return char(UpperCaseTable(Diacritics::kStrip)[uint8_t(letter)]); }

std::string KeyText(const MenuItem& item) {
  return uint8_t(item.key) > ' ' ? std::string("Ctrl+") + Capital(item.key) : "";
}

Rect PlaceInFrame(Point size, Point corner) {
  const Rect frame = GetScreenRect();
  const int width = std::min(size.h, frame.Width());
  const int height = std::min(size.v, frame.Height() - kMenuBarHeight);
  // The lower limit is applied last, so the top left corner stays in view. In a frame 800 wide, a
  // panel of 200 asked for at 700 opens at 600.
  return Rect::FromSize({std::max(0, std::min(corner.h, frame.right - width)),
                         std::max(kMenuBarHeight, std::min(corner.v, frame.bottom - height))},
                        width, height);
}

}  // namespace

Point MenuPanel::Measure(const Menu& menu) {
  if (menu.definition) return menu.definition->Size(menu);
  int text = 0;
  int key = 0;
  for (const MenuItem& item : menu.items) {
    text = std::max(text, MeasureTextWidth({menu.font.font, menu.font.size, item.face}, item.text));
    key = std::max(key, MeasureTextWidth(menu.font, KeyText(item)));
  }
  const int width = 2 * kPadding + kMarkColumn + text + kGapBeforeKey + key + kRightMargin;
  // The offset of the item after the last is the height of all rows plus the top padding.
  return {std::max(width, kLeastWidth), ItemOffset(menu, TbxCountMItems(&menu) + 1) + kPadding};
}

// With rows of 20 and a separator as item 2, item 3 lies at 5 + 20 + 9 = 34. Numbers past the end
// stop at the last row's bottom.
int MenuPanel::ItemOffset(const Menu& menu, int item) {
  const int rowHeight = RowHeight(menu);
  int offset = kPadding;
  for (int i = 0; i < std::min(item - 1, TbxCountMItems(&menu)); ++i) {
    offset += HeightOf(menu.items[i], rowHeight);
  }
  return offset;
}

// Only a reference to the menu is kept, so the menu must outlive the panel. height_ is the full
// height, while the overlay may be cut to the frame; MaxScroll is the difference.
MenuPanel::MenuPanel(const Menu& menu, Point corner)
    : menu_(menu), height_(Measure(menu).v), overlay_(PlaceInFrame(Measure(menu), corner)) {
  Draw();
}

// The arrows cover items while there are more beyond them.
Rect MenuPanel::ItemArea() const {
  Rect area = Bounds().Inset(kPadding, 1);
  if (scroll_ > 0) area.top += kScrollArrowHeight;
  if (scroll_ < MaxScroll()) area.bottom -= kScrollArrowHeight;
  return area;
}

Rect MenuPanel::ItemRect(int item) const {
  const int top = Bounds().top - scroll_;
  return {top + ItemOffset(menu_, item), Bounds().left + kPadding,
          top + ItemOffset(menu_, item + 1), Bounds().right - kPadding};
}

int MenuPanel::ItemAt(Point point) const {
  if (!Bounds().Contains(point)) return 0;
  if (menu_.definition) return menu_.definition->ItemAt(menu_, Bounds(), point);
  const int rowHeight = RowHeight(menu_);
  int bottom = Bounds().top - scroll_ + kPadding;
  // The top padding and the scroll arrows hit no item, even where a row lies beneath an arrow.
  if (point.v < bottom || ScrollArrowAt(point)) return 0;
  for (int item = 1; item <= TbxCountMItems(&menu_); ++item) {
    bottom += HeightOf(menu_.items[item - 1], rowHeight);
    if (point.v < bottom) return IsMenuItemEnabled(&menu_, item) ? item : 0;
  }
  return 0;
}

int MenuPanel::ScrollArrowAt(Point point) const {
  if (!Bounds().Contains(point)) return 0;
  return point.v < ItemArea().top ? -1 : point.v >= ItemArea().bottom ? 1 : 0;
}

void MenuPanel::Hilite(int item) {
  // Redraws only on a real change, so callers may repeat this for every mouse move.
  if (std::exchange(hilited_, item) != item) Draw();
}

void MenuPanel::Step(int direction, char initial) {
  const int count = TbxCountMItems(&menu_);
  // With nothing highlighted, going back starts from item 1, so the first step wraps to the last
  // item; going forward starts from 0 and reaches item 1.
  int item = hilited_ == 0 && direction < 0 ? 1 : hilited_;
  // One full round at most: the current item is tried last, and if nothing fits the highlight
  // stays. An empty menu never gets to the modulo by zero.
  for (int tries = 0; tries < count; ++tries) {
    item = (item - 1 + direction + count) % count + 1;
    const bool matches = !initial || Capital(menu_.items[item - 1].text[0]) == Capital(initial);
    if (matches && IsMenuItemEnabled(&menu_, item)) {
      Reveal(item);
      return Hilite(item);
    }
  }
}

void MenuPanel::Reveal(int item) {
  const Rect rect = ItemRect(item);
  // Keeps the item clear of both arrows, whether or not they show at the moment. At most one term
  // below is nonzero for a row that fits: a row ending 10 below this area scrolls by 10.
  const Rect clear = Bounds().Inset(0, kScrollArrowHeight + 1);
  ScrollTo(scroll_ + std::min(0, rect.top - clear.top) + std::max(0, rect.bottom - clear.bottom));
}

void MenuPanel::ScrollRows(int rows) { ScrollTo(scroll_ + rows * RowHeight(menu_)); }

void MenuPanel::ScrollTo(int offset) {
  offset = std::clamp(offset, 0, MaxScroll());
  if (std::exchange(scroll_, offset) != offset) Draw();
}

void MenuPanel::Draw() {
  const theme::ScopedCanvas canvas(&overlay_);
  theme::Fill(Bounds(), theme::kPaper);
  theme::Outline(Bounds(), theme::kOutline);
  if (menu_.definition) {
    TbxRGBForeColor(kBlackRGB);
    return menu_.definition->Draw(menu_, Bounds(), hilited_);
  }
  const int middle = Bounds().Centre().h;
  const int arrow = kScrollArrowHeight / 2;
  if (scroll_ > 0) theme::DrawChevron({middle, Bounds().top + arrow}, {0, -1}, theme::Text());
  if (scroll_ < MaxScroll()) {
    theme::DrawChevron({middle, Bounds().bottom - arrow}, {0, 1}, theme::Text());
  }

  const Rect area = ItemArea();
  const int rowHeight = RowHeight(menu_);
  // Set after the arrows are drawn, so that half-scrolled rows cannot paint over them.
  TbxClipRect(area);
  TbxSetFont(menu_.font);
  // Starts as an empty row whose bottom is the first item's top; each pass moves the top down to
  // the previous bottom.
  Rect rect{0, area.left, Bounds().top - scroll_ + kPadding, area.right};
  for (int item = 1; item <= TbxCountMItems(&menu_) && rect.bottom < area.bottom; ++item) {
    rect.top = rect.bottom;
    rect.bottom += HeightOf(menu_.items[item - 1], rowHeight);
    if (rect.Intersects(area)) DrawItem(item, rect);
  }
}

void MenuPanel::DrawItem(int number, const Rect& rect) const {
  const MenuItem& item = menu_.items[number - 1];
  const int middle = rect.Centre().v;
  if (item.IsSeparator()) {
    return theme::Fill(Rect{middle, rect.left, middle + 1, rect.right}, theme::kRule);
  }
  const bool enabled = IsMenuItemEnabled(&menu_, number);
  const bool hilited = number == hilited_;
  const Pixel ink = hilited ? theme::OnAccent() : enabled ? theme::Text() : theme::kDisabledText;
  if (hilited) theme::FillRounded(rect, 4, theme::Accent());

  const Rect markCell{rect.top, rect.left, rect.bottom, rect.left + kMarkColumn};
  const Rect textCell{rect.top, markCell.right, rect.bottom, rect.right - kRightMargin};
  // The face stays set in the port, so mark and key reset what the previous item left; the item's
  // own face is for its text alone.
  TbxTextFace(kFacePlain);
  if (item.key == kSubmenuKey) {
    theme::DrawChevron({textCell.right - 2, middle}, {1, 0}, ink);
  } else if (item.mark == kCheckMarkChar) {
    theme::DrawCheckMark(markCell.Centre(), ink);
  } else if (item.mark != 0) {
    theme::DrawLabel(std::string(1, char(item.mark)), markCell, ink, theme::Align::kCentre);
  }
  theme::DrawLabel(KeyText(item), textCell, enabled && !hilited ? theme::kSecondaryText : ink,
                   theme::Align::kRight);
  TbxTextFace(item.face);
  theme::DrawLabel(item.text, textCell, ink);
}

}  // namespace zq::layer

// An open menu follows the mouse with its button down or up, and the keyboard. The release that
// belongs to the opening click chooses only if the mouse has moved on to an item.

#include "platform/ui/balloons.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/menu_panel.h"

namespace zq {
namespace {

using layer::MenuPanel;

constexpr EventMask kTrackedEvents = kMouseMask | kKeyMask;
// Longest waits in Run between two passes: short while the mouse rests on a scroll arrow, so that
// rows keep moving, otherwise a second, after which interruptions are checked again.
constexpr Ticks kScrollPace = 3;
constexpr Ticks kIdlePace = kTicksPerSecond;
// A drift of 3 across and 3 down still counts as a click; 4 on either axis is a move.
constexpr int kClickSlack = 3;
constexpr int kSubmenuOverlap = 3;
// The first panel counts too. Submenus are found by id, so a menu can lead back to itself; this
// ends the chain.
constexpr size_t kDeepestNesting = 8;
constexpr int kRowsPerWheelNotch = 3;

class MenuTracker;
// Set only while Run is at work; OpenMenuPanel reaches the innermost panel through it.
MenuTracker* gTracker = nullptr;
// One slot: a second post before the first is answered replaces it.
std::optional<MenuChoice> gPostedChoice;
std::optional<PopUpBandHook> gPopUpBandHook;

// Follows one open menu until a choice, a dismissal or an interruption. `panels_` runs from the
// outermost panel to the innermost, and the event handlers use Innermost() unchecked, so OpenTitle
// or Open must come before Run.
class MenuTracker {
 public:
  // For a pop-up menu `titles` is empty.
  explicit MenuTracker(std::vector<layer::MenuTitle> titles) : titles_(std::move(titles)) {}

  int TitleAt(Point point) const;  // -1: none
  void OpenTitle(int index);
  MenuPanel& Open(const Menu& menu, Point corner);
  MenuPanel* Innermost() const { return panels_.empty() ? nullptr : panels_.back().get(); }
  MenuChoice Run();

 private:
  bool IsInterrupted() const;
  int PanelAt(Point point) const;  // -1: none
  const Menu* HilitedSubmenu() const;
  bool OpenSubmenu();
  bool EnterSubmenu();
  void ChooseHilited();
  void StepTitle(int direction);

  void OnMouseMoved();
  void OnMouseDown(Point where);
  void OnMouseUp();
  void OnKey(char key);
  bool Scroll();

  const std::vector<layer::MenuTitle> titles_;
  int title_ = -1;
  std::vector<std::unique_ptr<MenuPanel>> panels_;

  // Taken at construction, as the measure for later moves and interruptions. `start_` must stay
  // declared before `mouse_`, which is initialised from it.
  const Point start_ = TbxGetGlobalMouse();
  const Rect frame_ = GetScreenRect();
  const int closeRequests_ = layer::CloseRequestCount();
  const bool wasFocused_ = IsFrameFocused();
  Point mouse_ = start_;
  bool releaseCounts_ = false;
  bool done_ = false;
  MenuChoice choice_;
};

int MenuTracker::TitleAt(Point point) const {
  for (size_t i = 0; i < titles_.size(); ++i) {
    if (titles_[i].rect.Contains(point)) return int(i);
  }
  return -1;
}

int MenuTracker::PanelAt(Point point) const {
  // Innermost first, because a submenu overlaps its parent and must win there.
  int index = int(panels_.size()) - 1;
  while (index >= 0 && !panels_[index]->Bounds().Contains(point)) --index;
  return index;
}

void MenuTracker::OpenTitle(int index) {
  title_ = index;
  panels_.clear();
  const auto& [menu, rect] = titles_[index];
  layer::HiliteMenu(menu->id);
  Open(*menu, {rect.left, rect.bottom});
}

MenuPanel& MenuTracker::Open(const Menu& menu, Point corner) {
  return *panels_.emplace_back(std::make_unique<MenuPanel>(menu, corner));
}

const Menu* MenuTracker::HilitedSubmenu() const {
  const Menu* menu = &Innermost()->GetMenu();
  const int item = Innermost()->HilitedItem();
  // With no item highlighted the key is 0 and the result null. It is null too when the menu named
  // by the mark has not been inserted.
  return TbxGetItemCmd(menu, item) == kSubmenuKey ? TbxGetMenuHandle(TbxGetItemMark(menu, item))
                                                  : nullptr;
}

bool MenuTracker::OpenSubmenu() {
  const Menu* submenu = HilitedSubmenu();
  if (!submenu || panels_.size() >= kDeepestNesting) return false;
  const MenuPanel& parent = *Innermost();
  const int width = MenuPanel::Measure(*submenu).h;
  // The right side is preferred. With a parent from 100 to 200, a width of 80 and a frame ending
  // at 260, 197 + 80 goes too far, so the submenu starts at 23.
  const int right = parent.Bounds().right - kSubmenuOverlap;
  const int left = parent.Bounds().left + kSubmenuOverlap - width;
  Open(*submenu, {right + width <= frame_.right ? right : left,
                  parent.ItemRect(parent.HilitedItem()).top - MenuPanel::ItemOffset(*submenu, 1)});
  return true;
}

bool MenuTracker::EnterSubmenu() {
  if (!OpenSubmenu()) return false;
  Innermost()->Step(1);
  return true;
}

void MenuTracker::ChooseHilited() {
  const Menu& menu = Innermost()->GetMenu();
  const int item = Innermost()->HilitedItem();
  // With no item, or one that only leads to a submenu, the menu stays open.
  if (item == 0 || TbxGetItemCmd(&menu, item) == kSubmenuKey) return;
  choice_ = {menu.id, item};
  done_ = true;
}

void MenuTracker::StepTitle(int direction) {
  const int count = int(titles_.size());
  if (count == 0) return;
  // Adding `count` keeps the remainder from going negative: from title 0 of 4, a step of -1 gives
  // 3.
  OpenTitle((title_ + direction + count) % count);
  Innermost()->Step(1);
}

void MenuTracker::OnMouseMoved() {
  const Point distance = mouse_ - start_;
  if (std::max(std::abs(distance.h), std::abs(distance.v)) > kClickSlack) releaseCounts_ = true;
  const int index = PanelAt(mouse_);
  if (index < 0) {
    const int title = TitleAt(mouse_);
    if (title >= 0 && title != title_) return OpenTitle(title);
    if (titles_.empty() && gPopUpBandHook && gPopUpBandHook->leaves(mouse_)) {
      done_ = true;
      return;
    }
    return Innermost()->Hilite(0);
  }
  const int item = panels_[index]->ItemAt(mouse_);
  const bool leadsToOpenSubmenu =
      index + 1 < int(panels_.size()) && item == panels_[index]->HilitedItem();
  // The mouse is back on the item whose submenu is open, so that submenu must stay.
  if (leadsToOpenSubmenu) return;
  // Panels deeper than the one under the mouse close before the new highlight opens a submenu of
  // its own.
  panels_.resize(index + 1);
  Innermost()->Hilite(item);
  OpenSubmenu();
}

void MenuTracker::OnMouseDown(Point where) {
  releaseCounts_ = true;
  const int title = TitleAt(where);
  // A press off the panels closes the menu if it hits no title or the open one. On another title
  // OnMouseMoved opens that menu.
  done_ = PanelAt(where) < 0 && (title < 0 || title == title_);
  if (!done_) OnMouseMoved();
}

void MenuTracker::OnMouseUp() {
  // The exchange arms the next release even when this one is ignored, so a menu opened by a click
  // can be chosen from by a second click.
  if (!std::exchange(releaseCounts_, true)) return;
  const int index = PanelAt(mouse_);
  if (index == int(panels_.size()) - 1) return ChooseHilited();
  const bool onBandTitle =
      titles_.empty() && gPopUpBandHook && gPopUpBandHook->title.Contains(mouse_);
  // A release on an outer panel or a title leaves the menu open; elsewhere it ends the run without
  // a choice.
  done_ = index < 0 && TitleAt(mouse_) < 0 && !onBandTitle;
}

void MenuTracker::OnKey(char key) {
  MenuPanel& panel = *Innermost();
  switch (key) {
    case kHomeKey:
    // Clearing the highlight first makes the step start from no item, wherever the highlight was.
    case kEndKey: panel.Hilite(0); return panel.Step(key == kHomeKey ? 1 : -1);
    case kDownArrowKey: return panel.Step(1);
    case kUpArrowKey: return panel.Step(-1);
    case kRightArrowKey:
      if (!EnterSubmenu()) StepTitle(1);
      return;
    case kLeftArrowKey: return panels_.size() > 1 ? panels_.pop_back() : StepTitle(-1);
    case kEscapeKey:
      if (panels_.size() > 1) return panels_.pop_back();
      done_ = true;
      return;
    case kReturnKey:
    case kEnterKey:
    case ' ':
      if (!EnterSubmenu()) ChooseHilited();
      return;
    default:
      if (uint8_t(key) > ' ') panel.Step(1, key);
  }
}

// True while the mouse rests on a scroll arrow.
bool MenuTracker::Scroll() {
  const int arrow = Innermost()->ScrollArrowAt(mouse_);
  // Wheel and arrow add up: two notches without an arrow make 6 rows. Other items then lie under a
  // resting mouse, so the highlight is looked up again.
  if (const int rows = layer::TakeWheelNotches() * kRowsPerWheelNotch + arrow) {
    Innermost()->ScrollRows(rows);
    Innermost()->Hilite(Innermost()->ItemAt(mouse_));
  }
  return arrow != 0;
}

bool MenuTracker::IsInterrupted() const {
  // Only the loss of focus counts; a menu opened without it is not closed for lacking it.
  return !IsFrameAttached() || (wasFocused_ && !IsFrameFocused()) || GetScreenRect() != frame_ ||
         layer::CloseRequestCount() != closeRequests_;
}

MenuChoice MenuTracker::Run() {
  const ScopedValue current(gTracker, this);
  const ScopedValue captured(layer::gMenuHasPointer, true);
  TbxRemoveBalloon();
  layer::OverrideCursor(CursorShape::kArrow);
  while (!done_ && !IsInterrupted()) {
    EventRecord event;
    layer::WaitNextEvent(kTrackedEvents, event, Scroll() ? kScrollPace : kIdlePace);
    // kMenuBarMark is no real position. The move is handled before the buttons, so that a release
    // acts on the item under its own position.
    if (event.where != kMenuBarMark && std::exchange(mouse_, event.where) != event.where) {
      OnMouseMoved();
    }
    if (event.what == kMouseDown) OnMouseDown(event.where);
    if (event.what == kMouseUp) OnMouseUp();
    if (event.IsKey()) OnKey(event.Character());
  }
  layer::OverrideCursor({});
  return choice_;
}

}  // namespace

MenuPanel* layer::OpenMenuPanel() { return gTracker ? gTracker->Innermost() : nullptr; }

MenuChoice TbxMenuSelect(Point global) {
  const bool byMouse = global != kMenuBarMark;
  // The slot is emptied at each call, so a real click drops a posted choice instead of leaving it
  // for later.
  if (const auto posted = std::exchange(gPostedChoice, {}); posted && !byMouse) return *posted;
  layer::DrawMenuBar();
  // The hook runs before the titles are read, so changes it makes to the bar count.
  if (gFrameHooks.menuOpening) gFrameHooks.menuOpening();
  const std::vector<layer::MenuTitle> titles = layer::MenuTitles();
  MenuTracker tracker(titles);
  const int title = byMouse ? tracker.TitleAt(global) : 0;
  if (title < 0 || titles.empty()) return {};
  tracker.OpenTitle(title);
  if (!byMouse) tracker.Innermost()->Step(1);
  const MenuChoice choice = tracker.Run();
  if (!choice) layer::HiliteMenu(0);
  return choice;
}

MenuChoice TbxPopUpMenuSelect(Menu* menu, int top, int left, int item) {
  if (!menu || (menu->items.empty() && !menu->definition)) return {};
  // The item's offset is taken off `top`: with an offset of 36 and a top of 200 the panel starts
  // at 164 and the item lies at 200.
  const bool hasItem = item >= 1 && item <= TbxCountMItems(menu) && !menu->definition;
  MenuTracker tracker({});
  MenuPanel& panel =
      tracker.Open(*menu, {left, top - (hasItem ? MenuPanel::ItemOffset(*menu, item) : 0)});
  if (hasItem) panel.Reveal(item);
  // The items of a definition are not in the list, so their numbers are taken unchecked.
  if (item >= 1 && (menu->definition || IsMenuItemEnabled(menu, item))) panel.Hilite(item);
  return tracker.Run();
}

void TbxSetPopUpBandHook(std::optional<PopUpBandHook> hook) { gPopUpBandHook = std::move(hook); }

void TbxPostMenuCommand(MenuChoice choice) {
  gPostedChoice = choice;
  TbxPostEvent({.what = kMouseDown, .where = kMenuBarMark});
}

}  // namespace zq

/*
 * Wraps one list box in a dialog item and keeps it in step with the item's rectangle. CreateList
 * registers the drawing procedure, measures the cell height and makes the list; drawing, clicks
 * and activation then pass to it. Without a window there is no list, and those calls do nothing.
 */
#include "formruntime/views/list_box_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/list_definitions.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq::views {
namespace {

constexpr int kListFont = 1;
constexpr int kListTextSize = 10;
constexpr int kCellPadding = 4;

}  // namespace

ListBoxItem::~ListBoxItem() {
  // The list goes before its definition, which it draws its cells with.
  TbxLDispose(list_);
  if (definitionId_) UnregisterListDefinition(*definitionId_);
}

Rect ListBoxItem::ListView() const {
  Rect view = rect_;
  // The scroll bar's width is kept free at the right, inside the item's rectangle.
  view.right -= kScrollBarWidth;
  return view;
}

bool ListBoxItem::Setup(std::string_view, const ItemStyle*) { return CreateList(0, {}); }

// A list made again lets its old definition go.
bool ListBoxItem::CreateList(int16_t definitionId, ListCellProc draw) {
  TbxLDispose(std::exchange(list_, nullptr));
  if (definitionId_) UnregisterListDefinition(*definitionId_);
  RegisterListDefinition(definitionId, std::move(draw));
  definitionId_ = definitionId;
  Window* window = GetWindow();
  if (!window) return false;
  int cellHeight = 0;
  {
    // The font is set in the window's port only to measure it; the guards end with this block,
    // before the list is made.
    const ScopedPort port(window);
    const ScopedTextState text;
    TbxTextFont(kListFont);
    TbxTextSize(kListTextSize);
    TbxTextFace(0);
    cellHeight = TbxGetFontInfo().LineHeight() + kCellPadding;
  }
  list_ = TbxLNew(ListView(), cellHeight, window, true);
  if (!list_) return false;
  list_->drawCell = ListDefinition(definitionId);
  // Stores the item's id in the list as its reference.
  list_->reference = static_cast<int32_t>(Id());
  return true;
}

void ListBoxItem::DrawContent() {
  if (list_) TbxLUpdate(Region(rect_), list_);
}

void ListBoxItem::SetRect(Rect rect, bool redraw) {
  rect = NormalisedRect(rect);
  if (rect == rect_) return;
  // The base call comes first because ListView works from rect_.
  DialogItem::SetRect(rect, redraw);
  if (!list_) return;
  // Drawing is off while the view and size change, so no half-changed list is shown; the update
  // below then draws it once.
  TbxLDoDraw(false, list_);
  list_->view = ListView();
  TbxLSize(ListView().Width(), ListView().Height(), list_);
  TbxLDoDraw(true, list_);
  if (redraw) TbxLUpdate(Region(rect_), list_);
}

void ListBoxItem::HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) {
  if (isMouseUp || !list_) return;
  // A control-click opens no selection in the list: it goes to ContextClick and returns before the
  // list sees it.
  if (modifiers & kControlKey) return ContextClick(point);
  if (TbxLClick(point, modifiers, list_)) DoubleClick(point, modifiers);
}

// The list draws itself; the view keeps the background out of it.
bool ListBoxItem::GetNativeRegion(Region& region) const {
  region = Region(rect_);
  return true;
}

void ListBoxItem::Activate(bool active) {
  if (list_) TbxLActivate(active, list_);
}

}  // namespace zq::views

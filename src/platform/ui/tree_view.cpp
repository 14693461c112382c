#include "platform/ui/tree_view.h"

#include <algorithm>

#include "platform/graphics/pattern.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/system/clock.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kButtonHalf = 4;
constexpr int kLabelGap = 6;
constexpr int kLabelPadding = 2;
constexpr int kEditRight = 32000;
constexpr RGBColor kLineRGB{0x8000, 0x8000, 0x8000};

}  // namespace

TreeView::TreeView(Window* window, const Rect& bounds, bool editableLabels, TreeNotify notify)
    : window_(window),
      bounds_(bounds),
      editableLabels_(editableLabels),
      notify_(std::move(notify)) {}

TreeView::~TreeView() = default;

bool TreeView::Notify(TreeNotice notice, int item, bool expanding, std::string* text) {
  return notify_ && notify_({.notice = notice, .item = item, .expanding = expanding, .text = text});
}

bool TreeView::IsItem(int item) const {
  return item >= 0 && item < static_cast<int>(items_.size()) && items_[item].live;
}

int TreeView::Count() const {
  return static_cast<int>(
      std::ranges::count_if(items_, [](const Item& item) { return item.live; }));
}

int TreeView::InsertItem(int parent, int after, const TreeItemSpec& spec) {
  if (parent != kNoTreeItem && !IsItem(parent)) return kNoTreeItem;
  const int item = static_cast<int>(items_.size());
  items_.push_back({.live = true,
                    .parent = parent,
                    .label = spec.label,
                    .expanded = spec.expanded,
                    .hasChildrenButton = spec.hasChildrenButton,
                    .data = spec.data});
  int* link = parent == kNoTreeItem ? &firstRoot_ : &items_[parent].firstChild;
  if (after != kNoTreeItem && IsItem(after) && items_[after].parent == parent) {
    items_[item].nextSibling = items_[after].nextSibling;
    items_[after].nextSibling = item;
  } else {
    while (*link != kNoTreeItem) link = &items_[*link].nextSibling;
    *link = item;
  }
  Invalidate();
  return item;
}

void TreeView::DeleteItem(int item) {
  if (item == kNoTreeItem) {
    while (firstRoot_ != kNoTreeItem) DeleteItem(firstRoot_);
    return;
  }
  if (!IsItem(item)) return;
  if (editing_ == item) EndEdit(true);
  while (items_[item].firstChild != kNoTreeItem) DeleteItem(items_[item].firstChild);
  Notify(TreeNotice::kDeleting, item);
  int* link =
      items_[item].parent == kNoTreeItem ? &firstRoot_ : &items_[items_[item].parent].firstChild;
  while (*link != item) link = &items_[*link].nextSibling;
  *link = items_[item].nextSibling;
  items_[item] = Item();
  if (selected_ == item) selected_ = kNoTreeItem;
  if (lastClickItem_ == item) lastClickItem_ = kNoTreeItem;
  Invalidate();
}

std::string TreeView::Label(int item) const {
  if (!IsItem(item)) return {};
  if (items_[item].label) return *items_[item].label;
  std::string text;
  auto& self = const_cast<TreeView&>(*this);
  return self.Notify(TreeNotice::kNeedsText, item, false, &text) ? text : std::string();
}

void TreeView::SetLabel(int item, std::string_view label) {
  if (!IsItem(item)) return;
  items_[item].label = std::string(label);
  Invalidate();
}

int32_t TreeView::Data(int item) const { return IsItem(item) ? items_[item].data : 0; }
void TreeView::SetData(int item, int32_t data) {
  if (IsItem(item)) items_[item].data = data;
}
bool TreeView::IsExpanded(int item) const { return IsItem(item) && items_[item].expanded; }

int TreeView::ChildCount(int item) const {
  int count = 0;
  for (int at = FirstChild(item); at != kNoTreeItem; at = items_[at].nextSibling) ++count;
  return count;
}

int TreeView::Parent(int item) const { return IsItem(item) ? items_[item].parent : kNoTreeItem; }
int TreeView::FirstChild(int item) const {
  if (item == kNoTreeItem) return firstRoot_;
  return IsItem(item) ? items_[item].firstChild : kNoTreeItem;
}
int TreeView::NextSibling(int item) const {
  return IsItem(item) ? items_[item].nextSibling : kNoTreeItem;
}
int TreeView::PreviousSibling(int item) const {
  if (!IsItem(item)) return kNoTreeItem;
  int previous = kNoTreeItem;
  for (int at = FirstChild(items_[item].parent); at != item; at = items_[at].nextSibling) {
    previous = at;
  }
  return previous;
}

bool TreeView::IsShown(int item) const {
  for (int at = items_[item].parent; at != kNoTreeItem; at = items_[at].parent) {
    if (!items_[at].expanded) return false;
  }
  return true;
}

int TreeView::NextVisible(int item) const {
  if (item == kNoTreeItem) return firstRoot_;
  if (!IsItem(item)) return kNoTreeItem;
  if (items_[item].expanded && items_[item].firstChild != kNoTreeItem) {
    return items_[item].firstChild;
  }
  for (int at = item; at != kNoTreeItem; at = items_[at].parent) {
    if (items_[at].nextSibling != kNoTreeItem) return items_[at].nextSibling;
  }
  return kNoTreeItem;
}

int TreeView::PreviousVisible(int item) const {
  int previous = kNoTreeItem;
  for (int at = NextVisible(kNoTreeItem); at != kNoTreeItem && at != item; at = NextVisible(at)) {
    previous = at;
  }
  return previous;
}

int TreeView::Depth(int item) const {
  int depth = 0;
  for (int at = items_[item].parent; at != kNoTreeItem; at = items_[at].parent) ++depth;
  return depth;
}

int TreeView::RowOf(int item) const {
  int row = 0;
  for (int at = NextVisible(kNoTreeItem); at != kNoTreeItem; at = NextVisible(at), ++row) {
    if (at == item) return row;
  }
  return -1;
}

int TreeView::ItemAtRow(int row) const {
  int at = NextVisible(kNoTreeItem);
  for (int k = 0; at != kNoTreeItem && k < row; ++k) at = NextVisible(at);
  return row < 0 ? kNoTreeItem : at;
}

Rect TreeView::RowRect(int row) const {
  const int top = bounds_.top + 1 + (row - topRow_) * kRowHeight;
  return {top, bounds_.left + 1, top + kRowHeight, bounds_.right - 1};
}

bool TreeView::HasButton(int item) const {
  return items_[item].firstChild != kNoTreeItem || items_[item].hasChildrenButton;
}

Rect TreeView::ButtonRect(int item, const Rect& row) const {
  const int h = row.left + indent_ / 2 + Depth(item) * indent_;
  const int v = row.top + kRowHeight / 2;
  return {v - kButtonHalf, h - kButtonHalf, v + kButtonHalf + 1, h + kButtonHalf + 1};
}

bool TreeView::LabelRect(int item, Rect& rect) const {
  if (!IsItem(item) || !IsShown(item)) return false;
  const Rect row = RowRect(RowOf(item));
  const int left = row.left + (Depth(item) + 1) * indent_ + kLabelGap - indent_ / 2;
  const ScopedPort port(window_);
  const int width = TbxTextWidth(Label(item)) + 2 * kLabelPadding;
  rect = {row.top + 1, left, row.bottom - 1, std::min(left + width, bounds_.right - 1)};
  return true;
}

std::optional<Rect> TreeView::ButtonRectOf(int item) const {
  if (!IsItem(item) || !IsShown(item) || !HasButton(item)) return std::nullopt;
  return ButtonRect(item, RowRect(RowOf(item)));
}

void TreeView::Select(int item) {
  if (item != kNoTreeItem && !IsItem(item)) return;
  if (item == selected_) return;
  if (editor_) EndEdit(false);
  selected_ = item;
  EnsureVisible(item);
  Invalidate();
}

void TreeView::Expand(int item, int action) {
  if (!IsItem(item)) return;
  const bool open = action == 2 ? !items_[item].expanded : action == 1;
  if (open == items_[item].expanded || (open && !HasButton(item))) return;
  if (Notify(TreeNotice::kExpanding, item, open)) return;
  items_[item].expanded = open;
  // A selection inside a closed item moves up to it.
  if (!open) {
    for (int at = Parent(selected_); at != kNoTreeItem; at = Parent(at)) {
      if (at == item) selected_ = item;
    }
  }
  Notify(TreeNotice::kExpanded, item, open);
  Invalidate();
}

void TreeView::EnsureVisible(int item) {
  if (!IsItem(item)) return;
  for (int at = Parent(item); at != kNoTreeItem; at = Parent(at)) Expand(at, 1);
  const int row = RowOf(item);
  const int rows = std::max(1, (bounds_.Height() - 2) / kRowHeight);
  if (row < topRow_) topRow_ = row;
  if (row >= topRow_ + rows) topRow_ = row - rows + 1;
}

int TreeView::HitTest(Point point, TreePart& part) const {
  part = TreePart::kNothing;
  if (!bounds_.Inset(1).Contains(point)) return kNoTreeItem;
  const int row = topRow_ + (point.v - bounds_.top - 1) / kRowHeight;
  const int item = ItemAtRow(row);
  if (item == kNoTreeItem) return kNoTreeItem;
  if (HasButton(item) && ButtonRect(item, RowRect(row)).Inset(-2).Contains(point)) {
    part = TreePart::kButton;
    return item;
  }
  Rect label;
  if (LabelRect(item, label) && point.h >= label.left && point.h < label.right) {
    part = TreePart::kLabel;
  }
  return item;
}

void TreeView::Click(Point point, Modifiers) {
  TreePart part = TreePart::kNothing;
  const int item = HitTest(point, part);
  const Ticks now = TbxTickCount();
  if (editor_ && item == editing_ && part == TreePart::kLabel) {
    TbxTEClick(point, false, editor_.get());
    return;
  }
  if (editor_) EndEdit(false);
  if (part == TreePart::kButton) {
    Expand(item, 2);
    Draw();
    TbxWaitMouseUp();
    lastClickItem_ = kNoTreeItem;
    return;
  }
  if (item == kNoTreeItem) return;
  const bool again = item == lastClickItem_ && item == selected_;
  if (again && now - lastClickTime_ < TbxGetDblTime()) {
    lastClickItem_ = kNoTreeItem;
    Notify(TreeNotice::kDoubleClick, item);
    Expand(item, 2);
    Draw();
    return;
  }
  Select(item);
  Draw();
  lastClickItem_ = item;
  lastClickTime_ = now;
  while (TbxStillDown()) {
    if (TbxGetMouse() != point) {
      Notify(TreeNotice::kBeginDrag, item);
      return;
    }
  }
  if (again && part == TreePart::kLabel && editableLabels_) BeginEdit(item);
}

bool TreeView::Key(char character, Modifiers) {
  if (editor_) {
    if (character == kReturnKey || character == kEnterKey) {
      EndEdit(false);
    } else if (character == kEscapeKey) {
      EndEdit(true);
    } else if (character != kTabKey) {
      TbxTEKey(character, editor_.get());
      Draw();
    }
    return character != kTabKey;
  }
  const int current = selected_;
  switch (character) {
    case kUpArrowKey:
      Select(current == kNoTreeItem ? NextVisible(-1) : PreviousVisible(current));
      break;
    case kDownArrowKey:
      Select(current == kNoTreeItem ? NextVisible(-1) : NextVisible(current));
      break;
    case kHomeKey: Select(NextVisible(kNoTreeItem)); break;
    case kEndKey: {
      int last = kNoTreeItem;
      for (int at = NextVisible(kNoTreeItem); at != kNoTreeItem; at = NextVisible(at)) last = at;
      Select(last);
      break;
    }
    case kLeftArrowKey:
      if (IsExpanded(current)) {
        Expand(current, 0);
      } else if (Parent(current) != kNoTreeItem) {
        Select(Parent(current));
      }
      break;
    case kRightArrowKey:
      if (IsItem(current) && HasButton(current) && !IsExpanded(current)) {
        Expand(current, 1);
      } else if (FirstChild(current) != kNoTreeItem && IsItem(current)) {
        Select(FirstChild(current));
      }
      break;
    case kReturnKey:
    case kEnterKey:
      if (!editableLabels_ || current == kNoTreeItem) return false;
      BeginEdit(current);
      break;
    default: return false;
  }
  Draw();
  return true;
}

void TreeView::Idle() {
  if (editor_) TbxTEIdle(editor_.get());
}

void TreeView::BeginEdit(int item) {
  if (!editableLabels_ || !IsItem(item) || Notify(TreeNotice::kBeginEdit, item)) return;
  EnsureVisible(item);
  Rect label;
  if (!LabelRect(item, label)) return;
  const ScopedPort port(window_);
  Rect view = label;
  view.right = bounds_.right - 2;
  Rect destination = view;
  destination.right = kEditRight;
  editor_.reset(TbxTENew(destination, view));
  if (!editor_) return;
  editor_->wraps = false;
  TbxTESetText(Label(item), editor_.get());
  TbxTESetSelect(0, editor_->Length(), editor_.get());
  TbxTEActivate(editor_.get());
  editing_ = item;
  Draw();
}

void TreeView::EndEdit(bool cancel) {
  if (!editor_) return;
  std::string text(TbxTEGetText(editor_.get()));
  editor_.reset();
  const int item = std::exchange(editing_, kNoTreeItem);
  if (!cancel && IsItem(item)) {
    items_[item].label = text;
    Notify(TreeNotice::kEndEdit, item, false, &text);
  }
  Invalidate();
}

void TreeView::SetBounds(const Rect& bounds) {
  Invalidate();
  bounds_ = bounds;
  Invalidate();
}

void TreeView::Invalidate() const {
  if (!drawing_ || !window_) return;
  const ScopedPort port(window_);
  TbxInvalRect(bounds_);
}

void TreeView::DrawRow(int item, const Rect& row) {
  const ScopedPen pen;
  const ScopedColours colours;
  const Rect button = ButtonRect(item, row);
  const Point middle = button.Centre();
  TbxPenPat(kGrayPattern);
  TbxRGBForeColor(kLineRGB);
  // Up to the parent, down to the next sibling, across to the label.
  TbxMoveTo(middle.h, row.top);
  TbxLineTo(middle.h, items_[item].nextSibling != kNoTreeItem ? row.bottom - 1 : middle.v);
  TbxMoveTo(middle.h, middle.v);
  TbxLineTo(middle.h + indent_ / 2, middle.v);
  int x = middle.h;
  for (int at = items_[item].parent; at != kNoTreeItem; at = items_[at].parent) {
    x -= indent_;
    if (items_[at].nextSibling == kNoTreeItem) continue;
    TbxMoveTo(x, row.top);
    TbxLineTo(x, row.bottom - 1);
  }
  TbxPenNormal();
  if (HasButton(item)) {
    TbxRGBForeColor(kLineRGB);
    TbxEraseRect(button);
    TbxFrameRect(button);
    TbxRGBForeColor(kBlackRGB);
    TbxMoveTo(middle.h - 2, middle.v);
    TbxLineTo(middle.h + 2, middle.v);
    if (!items_[item].expanded) {
      TbxMoveTo(middle.h, middle.v - 2);
      TbxLineTo(middle.h, middle.v + 2);
    }
  }
  Rect label;
  if (!LabelRect(item, label) || item == editing_) return;
  if (item == selected_) {
    TbxRGBBackColor(LookColours().highlight);
    TbxRGBForeColor(LookColours().highlightText);
    TbxEraseRect(label);
  } else {
    TbxRGBForeColor(kBlackRGB);
  }
  TbxMoveTo(label.left + kLabelPadding, label.bottom - 3);
  TbxDrawText(Label(item));
}

void TreeView::Draw() {
  if (!drawing_ || !window_) return;
  const ScopedPort port(window_);
  const ScopedDrawingState saved;
  TbxClipRect(bounds_);
  TbxPenNormal();
  TbxRGBBackColor(kWhiteRGB);
  TbxRGBForeColor(kBlackRGB);
  TbxEraseRect(bounds_);
  TbxFrameRect(bounds_);
  TbxClipRect(bounds_.Inset(1));
  int row = 0;
  for (int at = NextVisible(kNoTreeItem); at != kNoTreeItem; at = NextVisible(at), ++row) {
    if (row < topRow_) continue;
    const Rect rect = RowRect(row);
    if (rect.top >= bounds_.bottom) break;
    DrawRow(at, rect);
  }
  if (editor_) {
    TbxTEUpdate(editor_->viewRect, editor_.get());
    TbxFrameRect(editor_->viewRect.Inset(-1));
  }
}

}  // namespace zq

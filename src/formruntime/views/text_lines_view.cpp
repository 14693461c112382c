/*
 * Shows a tree of items as rows of one or two text columns, with expanders, selection, scrolling
 * and in-place editing. Items live in one vector and link to each other by index; texts sit in a
 * separate line store or are asked of the owner through a callback. Inserting, deleting, expanding
 * and collapsing keep visibleCount_ in step, and the scroll range is derived from it. Drawing and
 * hit testing walk the visible items and share the same rectangle helpers. Methods that change
 * items or move rows first close an open editor, because it is tied to an item number and a place.
 */
#include "formruntime/views/text_lines_view.h"

#include <algorithm>

#include "platform/graphics/pattern.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/text/text_services.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/look_colours.h"
#include "platform/ui/windows.h"
#include "shell/offscreen.h"

namespace zq::views {
namespace {

constexpr int kListInset = 2;
constexpr int kExpanderSide = 16;
constexpr int kIconSide = 16;
constexpr int kIconRoom = 20;
constexpr int kDividerWidth = 3;
constexpr int kDividerMinimum = 20;
constexpr int kTreeIndent = 20;
constexpr int kOutlineIndent = 16;
constexpr int kEditableRowExtra = 4;
// Ticks by which a double click is dated back, so that a quick third click does not make another
// pair. If the second click comes at tick 1020, 920 is stored, and a third at 1040 measures 120
// ticks.
constexpr int kDoubleClickCredit = 100;
constexpr int kEditRight = 32000;
constexpr int kWholeText = 32767;
constexpr int kColumnResizeCursor = 500;
// Limits the text both when it is loaded into the editor and when it is handed back.
constexpr size_t kMostEditedText = 255;
constexpr uint8_t kCondensedFace = 32;
constexpr RGBColor kTreeLineRGB{0x4000, 0x4000, 0x4000};

constexpr Modifiers kKeyModifiers = kCommandKey | kShiftKey | kOptionKey | kControlKey;

// The state of the mouse button is no modifier.
bool PrintableWithoutModifiers(char character, Modifiers modifiers) {
  // A plain char may be signed, so a code such as 0xE9 would compare as negative and fail the test
  // against 32. The cast keeps codes above 127 printable.
  const auto code = static_cast<uint8_t>(character);
  return (modifiers & kKeyModifiers) == 0 && code >= 32 && code != 127;
}

}  // namespace

TextLinesView::TextLinesView(bool treeStyle)
    : indent_(treeStyle ? kTreeIndent : kOutlineIndent), treeStyle_(treeStyle) {}

TextLinesView::~TextLinesView() {
  ChangeListUpdateNesting(false);
  // Dropped directly and not through EndInPlaceEdit, so unfinished text is neither stored nor
  // reported to the owner.
  editor_.reset();
  // The owner has gone, or is going: it hears nothing more.
  ownerCallback_ = {};
  items_.clear();
}

// An item number is an index into items_, and a deleted item leaves its record behind with the
// parent kFree. Helpers such as HasChildren, ItemDepth and CollapseItem index without checking, so
// numbers from outside must pass this test first.
bool TextLinesView::IsLiveItem(int item) const {
  return item >= 0 && item < static_cast<int>(items_.size()) &&
         items_[item].parent != ListItemRecord::kFree;
}

bool TextLinesView::HasChildren(int item) const {
  // The marker bit stands for children that the owner has announced but not yet inserted. It lets
  // an expander appear before there is a first child.
  return items_[item].firstChild != -1 || (items_[item].state & kStateChildrenMarker);
}

// The scroll bar belongs to the window, which may have gone first.
bool TextLinesView::InitListControl(Window* window) {
  window_ = window;
  {
    // SetListFont measures in the current port, so the window's port must be set. It also gives
    // rowHeight_ its value, by which the scrolling code divides.
    const ScopedPort port(window);
    SetListFont();
  }
  Rect bar = bounds_;
  bar.left = bar.right - kScrollBarWidth;
  scrollBar_ = TbxNewControl(window, {.rect = bar,
                                      .maximum = 0,
                                      .kind = ControlKind::kScrollBar,
                                      .reference = static_cast<int32_t>(id_)});
  // The divider starts at two thirds of the width, with the division done first: a width of 300
  // puts it 200 from the left, and a width of 100 puts it at 66.
  dividerRect_ = {bounds_.top, bounds_.left + (bounds_.Width() / 3) * 2, bounds_.bottom,
                  bounds_.left + (bounds_.Width() / 3) * 2 + kDividerWidth};
  return true;
}

// Items -------------------------------------------------------------------------------------------

int TextLinesView::TakeFreeRecord() {
  // Deleted numbers are used again, lowest first, so a number kept after its item's deletion may
  // later name another item. The free count drops here, yet the record stays marked free until the
  // caller fills it.
  if (freeRecords_ > 0) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].parent == ListItemRecord::kFree) {
        --freeRecords_;
        return static_cast<int>(i);
      }
    }
  }
  // Growing the vector can move the records, so references into items_ must be taken after this
  // call.
  items_.emplace_back();
  return static_cast<int>(items_.size()) - 1;
}

// Adds an item as the first child when after is -1, else right behind that sibling; parent -1
// means the top level. With children 4 and 7, inserting 9 after 4 gives 4, 9, 7. The result is the
// new item's number, or -1 when parent or after is not live.
int TextLinesView::InsertListItem(int parent, int after, const ListItemInfo& info) {
  EndInPlaceEdit(false);
  const int visibleBefore = visibleCount_;
  // Checked before a record is taken, so a refused call uses up no record.
  if ((parent != -1 && !IsLiveItem(parent)) || (after != -1 && !IsLiveItem(after))) return -1;
  const int item = TakeFreeRecord();
  // A sibling that belongs to another parent cannot be linked to, so the item becomes the first
  // child of the parent that was asked for.
  if (after != -1 && items_[after].parent != parent) after = -1;
  ListItemRecord record;
  record.parent = parent;
  if (after == -1) {
    int& first = parent == -1 ? firstTopItem_ : items_[parent].firstChild;
    record.nextSibling = first;
    first = item;
  } else {
    record.nextSibling = items_[after].nextSibling;
    items_[after].nextSibling = item;
  }
  // A text that is not given leaves its line number unset, and FetchItemTexts then asks the owner
  // for it whenever it is needed.
  if (info.text) record.textLine = lines_.AddLine(*info.text);
  if (info.text2 && IsTwoColumns()) record.text2Line = lines_.AddLine(*info.text2);
  // A row counts as visible only if its parent is both visible and expanded. Visible here means
  // not hidden by a collapsed ancestor; the row may still be scrolled out of sight.
  const bool shown = parent == -1 || (items_[parent].state & kStateExpanded &&
                                      items_[parent].state & kStateVisible);
  if (shown) {
    record.state = kStateVisible;
    ++visibleCount_;
  }
  if (info.flags & kItemExpanded) record.state |= kStateExpanded;
  if (info.flags & kItemNoSecondColumn) record.state |= kStateNoSecondColumn;
  if (info.flags & (kItemHasChildren | kItemChildrenMarker)) record.state |= kStateChildrenMarker;
  record.reference = info.reference;
  record.icon = info.icon;
  record.openIcon = info.openIcon;
  items_[item] = record;
  VisibleCountChanged(visibleBefore);
  return item;
}

void TextLinesView::VisibleCountChanged(int before) {
  // An unchanged count means that no row appeared or vanished, as when an item is added under a
  // collapsed parent, so neither the scroll range nor the list area needs work.
  if (visibleCount_ == before) return;
  AdjustScrollBar(false);
  InvalidateListArea();
}

void TextLinesView::InvalidateListArea() {
  if (IsUpdating() || !window_) return;
  const ScopedPort port(window_);
  TbxInvalRect(GetListArea());
}

// Deletes an item with everything below it; -1 empties the list, after which numbering starts at 0
// again. Children go first, then the owner is told while the item's record is still whole, and
// only then is the item unlinked and its stored lines released.
void TextLinesView::DeleteListItem(int item) {
  EndInPlaceEdit(false);
  const int visibleBefore = visibleCount_;
  if (item == -1) {
    while (firstTopItem_ != -1) DeleteListItem(firstTopItem_);
    visibleCount_ = 0;
    items_.clear();
    freeRecords_ = 0;
    lines_.ClearAllLines();
  } else if (IsLiveItem(item)) {
    DeleteListChildren(item);
    NotifyListOwner(item, ListMessage::kDeleting);
    // Taken after the owner's callback and after the children are gone, since a callback that
    // inserts items could move the vector.
    ListItemRecord& record = items_[item];
    // Walks the links themselves and not the items, so the first child and a later sibling are
    // unlinked the same way. For 4, 9, 7 without 9, the link inside 4 is made to point at 7.
    int* link = record.parent == -1 ? &firstTopItem_ : &items_[record.parent].firstChild;
    while (*link != -1 && *link != item) link = &items_[*link].nextSibling;
    if (*link == item) *link = record.nextSibling;
    if (record.state & kStateVisible) --visibleCount_;
    if (record.textLine >= 0) lines_.DeleteLine(record.textLine);
    if (record.text2Line >= 0) lines_.DeleteLine(record.text2Line);
    if (currentItem_ == item) currentItem_ = kNoListItem;
    // A default record reads as free, which is what lets TakeFreeRecord find it again.
    record = ListItemRecord();
    ++freeRecords_;
  }
  VisibleCountChanged(visibleBefore);
}

// Sends a message about an item, or about the list as a whole when item is -1, and returns the
// owner's answer. Deletions are reported only if the owner asked for them by flag. The item is
// tested again afterwards because the owner may have removed it.
bool TextLinesView::NotifyListOwner(int item, ListMessage message) {
  if (message == ListMessage::kDeleting && !HasFlag(kListTellsDeletion)) return false;
  ListMessageBlock block{.item = item};
  if (item != -1) block.info = FillItemInfo(item, false);
  const bool result = CallListCallback(message, block);
  // The owner may change the item's value.
  if (IsLiveItem(item)) items_[item].reference = block.info.reference;
  return result;
}

// Translates the record's state bits into the flags that owners see. Ask without texts from inside
// FetchItemTexts: that method calls this one, and asking with texts there would recurse without
// end.
ListItemInfo TextLinesView::FillItemInfo(int item, bool withTexts) const {
  const ListItemRecord& record = items_[item];
  ListItemInfo info{
      .reference = record.reference, .icon = record.icon, .openIcon = record.openIcon};
  if (record.state & kStateSelected) info.flags |= kItemSelected;
  if (record.state & kStateExpanded) info.flags |= kItemExpanded;
  if (record.state & kStateNoSecondColumn) info.flags |= kItemNoSecondColumn;
  if (HasChildren(item)) info.flags |= kItemHasChildren;
  if (record.state & kStateChildrenMarker) info.flags |= kItemChildrenMarker;
  if (withTexts) {
    std::string text;
    std::string text2;
    int icon = 0;
    FetchItemTexts(item, text, text2, icon);
    info.text = text;
    if (IsTwoColumns() && !(record.state & kStateNoSecondColumn)) info.text2 = text2;
  }
  return info;
}

// What the record does not hold, the owner is asked for.
void TextLinesView::FetchItemTexts(int item, std::string& text, std::string& text2,
                                   int& icon) const {
  const ListItemRecord& record = items_[item];
  const bool wantsSecond = IsTwoColumns() && !(record.state & kStateNoSecondColumn);
  if (record.textLine >= 0) text = lines_.GetLineText(record.textLine, kMostRowText);
  if (record.text2Line >= 0) text2 = lines_.GetLineText(record.text2Line, kMostRowText);
  icon = record.state & kStateExpanded ? record.openIcon : record.icon;
  // The owner is asked only if a wanted text has no stored line. An item without a second column
  // does not count that column as missing.
  const bool missing = record.textLine < 0 || (wantsSecond && record.text2Line < 0);
  if (!missing) return;
  ListMessageBlock block{.item = item, .info = FillItemInfo(item, false)};
  // An empty string in the block marks a text that the owner is to supply; a text that is already
  // stored is left without a value.
  if (record.textLine < 0) block.info.text = std::string();
  if (wantsSecond && record.text2Line < 0) block.info.text2 = std::string();
  // Asking the owner can set the children marker, so this const method works on the view as
  // non-const.
  auto& self = const_cast<TextLinesView&>(*this);
  if (!self.CallListCallback(ListMessage::kNeedsTexts, block)) return;
  if (record.textLine < 0 && block.info.text) text = block.info.text->substr(0, kMostRowText);
  if (wantsSecond && record.text2Line < 0 && block.info.text2) {
    text2 = block.info.text2->substr(0, kMostRowText);
  }
  // An owner that reports children while none are inserted has its answer remembered in the marker
  // bit, so HasChildren holds from then on.
  const bool marks = (block.info.flags & kItemChildrenMarker) ||
                     ((block.info.flags & kItemHasChildren) && record.firstChild == -1);
  if (marks) self.items_[item].state |= kStateChildrenMarker;
  icon = record.state & kStateExpanded ? block.info.openIcon : block.info.icon;
}

bool TextLinesView::GetListItemInfo(int item, ListItemInfo& info) const {
  if (!IsLiveItem(item)) return false;
  info = FillItemInfo(item, true);
  return true;
}

// Replaces the owner's value, both icons, the children marker and the stored texts. The flags for
// selection and expansion are ignored here; those states have their own methods. A text is
// replaced only where the item already keeps a line, so an item whose text comes from the owner
// stays that way.
void TextLinesView::SetListItemInfo(int item, const ListItemInfo& info) {
  EndInPlaceEdit(false);
  if (!IsLiveItem(item)) return;
  ListItemRecord& record = items_[item];
  record.reference = info.reference;
  record.icon = info.icon;
  record.openIcon = info.openIcon;
  record.state = info.flags & kItemChildrenMarker ? record.state | kStateChildrenMarker
                                                  : record.state & ~kStateChildrenMarker;
  // A failed replacement keeps the old text.
  if (info.text2 && record.text2Line >= 0) (void)lines_.ReplaceLine(record.text2Line, *info.text2);
  if (info.text && record.textLine >= 0) (void)lines_.ReplaceLine(record.textLine, *info.text);
  if (!IsUpdating()) RedrawItemRow(item);
}

// Walks the whole tree depth first, hidden items included: the first child, else the next sibling,
// else the next sibling of the nearest ancestor that has one. For A with children B and C,
// followed by D, the order is A, B, C, D and then -1. Passing -1 starts the walk.
int TextLinesView::NextTreeItem(int item) const {
  if (item == -1) return firstTopItem_;
  if (items_[item].firstChild != -1) return items_[item].firstChild;
  for (int at = item; at != -1; at = items_[at].parent) {
    if (items_[at].nextSibling != -1) return items_[at].nextSibling;
  }
  return -1;
}

int TextLinesView::NextVisibleItem(int item) const {
  do {
    item = NextTreeItem(item);
  } while (item != -1 && !(items_[item].state & kStateVisible));
  return item;
}

// Records have no backward links, so the walk starts from the top each time. With -1 nothing
// matches and the result is the last visible row, which is why the up arrow without a selection
// goes to the end.
int TextLinesView::PreviousVisibleItem(int item) const {
  int previous = -1;
  for (int at = NextVisibleItem(-1); at != -1 && at != item; at = NextVisibleItem(at)) {
    previous = at;
  }
  return previous;
}

// The search begins behind the given item, in tree order; pass -1 to include the first item.
int TextLinesView::FirstSelectedItem(int after) const {
  for (int at = NextTreeItem(after); at != -1; at = NextTreeItem(at)) {
    if (items_[at].state & kStateSelected) return at;
  }
  return -1;
}

int TextLinesView::ItemDepth(int item) const {
  int depth = 0;
  for (int at = items_[item].parent; at != -1; at = items_[at].parent) ++depth;
  return depth;
}

// Relations 2, 3, 5 and 7 have no answer in this view; its owners do not ask for them.
int TextLinesView::GetRelatedListItem(int item, ListRelation relation) const {
  if (item != -1 && !IsLiveItem(item)) return -1;
  switch (relation) {
    case ListRelation::kFirstSelected: return FirstSelectedItem(item);
    case ListRelation::kFirstChild: return item == -1 ? firstTopItem_ : items_[item].firstChild;
    case ListRelation::kNextSibling: return item == -1 ? firstTopItem_ : items_[item].nextSibling;
    case ListRelation::kNextVisible: return NextVisibleItem(item);
    case ListRelation::kCurrent: return currentItem_;
    case ListRelation::kNextInEnumeration:
      // Runs in record order, not tree order, and skips free records. Starting from -1 it reaches
      // each live item once, hidden ones included.
      for (int at = item + 1; at < static_cast<int>(items_.size()); ++at) {
        if (IsLiveItem(at)) return at;
      }
      return -1;
    default: return -1;
  }
}

void TextLinesView::CollapseItem(int item) {
  if (!(items_[item].state & kStateExpanded)) return;
  items_[item].state &= ~kStateExpanded;
  // The stack holds the start of each sibling chain still to visit. Beginning at the first child
  // keeps the item's own siblings out of the walk.
  std::vector<int> pending{items_[item].firstChild};
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    if (at == -1) continue;
    // Descendants already hidden by an inner collapsed item must not be subtracted twice. Their
    // own expanded bits stay set, so opening this item again brings back the same inner rows.
    if (items_[at].state & kStateVisible) {
      items_[at].state &= ~kStateVisible;
      --visibleCount_;
    }
    pending.push_back(items_[at].nextSibling);
    pending.push_back(items_[at].firstChild);
  }
  AdjustScrollBar(false);
  NotifyListOwner(item, ListMessage::kCollapsed);
}

// Opens an item and makes the rows below it visible, but leaves the redraw to the caller. Children
// inserted during the kWillExpand message start hidden, since the item is not yet marked expanded;
// the walk below then shows them.
void TextLinesView::ExpandItem(int item) {
  if (items_[item].state & kStateExpanded) return;
  // The owner may insert the children now.
  NotifyListOwner(item, ListMessage::kWillExpand);
  if (!IsLiveItem(item)) return;
  items_[item].state |= kStateExpanded;
  // An item that is itself hidden only records that it is expanded. Its children appear once an
  // ancestor is opened and the walk reaches them.
  if (items_[item].state & kStateVisible) {
    std::vector<int> pending{items_[item].firstChild};
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      if (at == -1) continue;
      if (!(items_[at].state & kStateVisible)) {
        items_[at].state |= kStateVisible;
        ++visibleCount_;
      }
      pending.push_back(items_[at].nextSibling);
      // Goes down only through expanded items. If A holds B, which is expanded with child C, and
      // D, which is collapsed with child E, opening A adds B, C and D to the count but not E.
      if (items_[at].state & kStateExpanded) pending.push_back(items_[at].firstChild);
    }
  }
  AdjustScrollBar(false);
}

void TextLinesView::ExpandListItem(int item, ExpandAction action) {
  EndInPlaceEdit(false);
  const auto apply = [&](int at) {
    switch (action) {
      case ExpandAction::kCollapse: CollapseItem(at); break;
      case ExpandAction::kExpand: ExpandItem(at); break;
      case ExpandAction::kToggle:
        items_[at].state& kStateExpanded ? CollapseItem(at) : ExpandItem(at);
        break;
    }
  };
  // With -1 the action applies to the top-level items only; expanded items deeper down keep their
  // state.
  if (item == -1) {
    for (int at = firstTopItem_; at != -1; at = items_[at].nextSibling) apply(at);
  } else if (IsLiveItem(item)) {
    apply(item);
  } else {
    return;
  }
  InvalidateListArea();
}

// Brackets a batch of changes: false begins one and true ends it, and batches may nest. The scroll
// bar is hidden when the outermost batch begins. AdjustScrollBar leaves the control's maximum
// alone during a batch, so the outermost end must call it again to catch up.
void TextLinesView::ChangeListUpdateNesting(bool end) {
  const int before = updateNesting_;
  ListControl::ChangeListUpdateNesting(end);
  if (!scrollBar_) return;
  if (!end && before == 0) scrollBar_->visible = false;
  if (end && updateNesting_ == 0) {
    scrollBar_->visible = true;
    AdjustScrollBar(false);
  }
}

void TextLinesView::SetListControlBounds(Rect rect) {
  EndInPlaceEdit(false);
  // Taken from the old bounds before the base class replaces them. A divider 100 into a width of
  // 200 gives 0.5, so at a new width of 300 it lands at 150.
  const double ratio =
      bounds_.Width() == 0
          ? 0.0
          : static_cast<double>(dividerRect_.left - bounds_.left) / bounds_.Width();
  ListControl::SetListControlBounds(rect);
  int divider = bounds_.left + static_cast<int>(bounds_.Width() * ratio);
  if (divider < bounds_.left + kDividerMinimum) divider = bounds_.left + kDividerMinimum;
  // Widths below 6 cannot honour the minimum of 20, so the divider goes to the right edge less 6,
  // and the next line keeps it from passing the left edge.
  if (bounds_.Width() < 6) divider = bounds_.right - 6;
  divider = std::max(divider, bounds_.left);
  dividerRect_ = {bounds_.top, divider, bounds_.bottom, divider + kDividerWidth};
  // The bar is moved and resized inside a batch, while it is not visible. Ending the batch shows
  // it again and fits its range to the new height.
  ChangeListUpdateNesting(false);
  if (scrollBar_) {
    if (scrollBar_->rect.TopLeft() != Point{bounds_.right - kScrollBarWidth, bounds_.top}) {
      TbxMoveControl(scrollBar_, bounds_.right - kScrollBarWidth, bounds_.top);
    }
    if (scrollBar_->rect.Height() != bounds_.Height()) {
      TbxSizeControl(scrollBar_, kScrollBarWidth, bounds_.Height());
    }
  }
  ChangeListUpdateNesting(true);
}

// Scrolling ---------------------------------------------------------------------------------------

int TextLinesView::PageRows() const { return GetListArea().Height() / rowHeight_; }

// Fits the scroll range to the number of rows. The control counts rows, while scrollOffset_ is in
// pixels and a multiple of rowHeight_. With 10 visible rows and room for 6 the maximum is 4; an
// offset of 8 rows is then pulled back to 4, so the list does not end in blank space.
void TextLinesView::AdjustScrollBar(bool invalidate) {
  if (!scrollBar_) return;
  const int pageRows = PageRows();
  const int maximum = pageRows > visibleCount_ ? 0 : visibleCount_ - pageRows;
  if (!IsUpdating()) TbxSetControlMaximum(scrollBar_, maximum);
  if (scrollOffset_ / rowHeight_ > maximum) {
    TbxSetControlValue(scrollBar_, maximum);
    scrollOffset_ = maximum * rowHeight_;
    if (invalidate) InvalidateListArea();
  }
}

// Scrolls by whole rows and stops at both ends. At row height 16, offset 48 and maximum 4, a step
// of 5 rows asks for 128 pixels and is held to 64.
void TextLinesView::ScrollListBy(int rows) {
  int offset = std::max(scrollOffset_ + rows * rowHeight_, 0);
  if (scrollBar_) {
    offset = std::min(offset / rowHeight_, TbxGetControlMaximum(scrollBar_)) * rowHeight_;
    if (TbxGetControlValue(scrollBar_) != offset / rowHeight_) {
      TbxSetControlValue(scrollBar_, offset / rowHeight_);
    }
  }
  // At an end of the range nothing moves, and the list is not redrawn.
  if (offset == scrollOffset_) return;
  scrollOffset_ = offset;
  if (!IsUpdating()) DrawList();
}

void TextLinesView::ScrollItemIntoView(int item) {
  Rect row;
  // Hidden items, dead ones and -1 have no row, so callers may pass the result of a failed search.
  if (!GetItemRowRect(item, row)) return;
  const Rect area = GetListArea();
  if (row.top >= area.top && row.bottom <= area.bottom) return;
  const int pageRows = PageRows();
  int rowIndex = 0;
  if (row.top < area.top) {
    rowIndex = (scrollOffset_ + row.top - area.top) / rowHeight_;
  } else {
    const int limit = pageRows > visibleCount_ ? 0 : visibleCount_ - pageRows;
    // A row below the area becomes the last whole row shown. At offset 0 with room for 6 rows, row
    // 8 gives 8 + 1 - 6 = 3, so rows 3 to 8 appear. A row above the area becomes the first one
    // instead.
    rowIndex = std::min((scrollOffset_ + row.top - area.top) / rowHeight_ + 1 - pageRows, limit);
  }
  ScrollListBy(rowIndex - scrollOffset_ / rowHeight_);
}

void TextLinesView::RevealListItem(int item, bool edit) {
  if (!IsLiveItem(item)) return;
  const ScopedPort port(window_);
  ScrollItemIntoView(item);
  if (edit) BeginInPlaceEdit(item);
}

// Geometry and drawing ----------------------------------------------------------------------------

void TextLinesView::SetListFont() {
  TbxTextFace(0);
  TbxTextFont(kFont);
  TbxTextSize(kTextSize);
  TbxTextMode(TransferMode::kSrcCopy);
  const FontInfo info = TbxGetFontInfo();
  rowHeight_ = info.ascent + info.descent + info.leading;
  if (HasFlag(kListEditable)) rowHeight_ += kEditableRowExtra;
  // Rounds up to an even height: ascent 9, descent 3 and leading 1 make 13, which becomes 14. The
  // gap is computed after the rounding and the minimum, so it takes in all the padding; here it is
  // 2 if the minimum does not raise the height.
  rowHeight_ += rowHeight_ & 1;
  rowHeight_ = std::max(rowHeight_, kMinimumRowHeight);
  rowGap_ = rowHeight_ - info.descent - info.ascent;
  descent_ = info.descent;
}

Rect TextLinesView::GetListArea() const {
  Rect area = bounds_.Inset(kListInset);
  // Top and left are moved to even coordinates: bounds that begin at 5 give 7 after the inset and
  // 8 here. Rows, clicks and scrolling all start from this area, so they agree on the shift.
  area.top += area.top & 1;
  area.left += area.left & 1;
  if (scrollBar_) area.right -= kScrollBarWidth;
  return area;
}

// Finds the first row whose lower edge lies below the scroll offset and gives that edge relative
// to the top of the list area. With rows of 16 and an offset of 20, the second row ends at 32 and
// the result is 12. When no item is found, bottom is left untouched.
int TextLinesView::FirstVisibleRow(int& bottom) const {
  int k = 0;
  for (int at = NextVisibleItem(-1); at != -1; at = NextVisibleItem(at), ++k) {
    const int rowBottom = (k + 1) * rowHeight_;
    if (rowBottom > scrollOffset_) {
      bottom = rowBottom - scrollOffset_;
      return at;
    }
  }
  return -1;
}

// Gives the full rectangle of an item's row, even when it is scrolled out of the area, so callers
// must test for overlap themselves. It fails for items that are dead or hidden under a collapsed
// ancestor.
bool TextLinesView::GetItemRowRect(int item, Rect& rect) const {
  if (!IsLiveItem(item) || !(items_[item].state & kStateVisible)) return false;
  const Rect area = GetListArea();
  int k = 0;
  for (int at = NextVisibleItem(-1); at != -1; at = NextVisibleItem(at), ++k) {
    if (at != item) continue;
    const int bottom = area.top + (k + 1) * rowHeight_ - scrollOffset_;
    rect = {bottom - rowHeight_, area.left, bottom, area.right};
    return true;
  }
  return false;
}

Rect TextLinesView::GetExpanderRect(Point origin, int item) const {
  const int top = origin.v - rowHeight_;
  // In tree style the expander moves right with depth. In the other style the expanders stay in
  // one column and TextRect indents the text instead.
  const int left = origin.h + 3 + (treeStyle_ ? ItemDepth(item) * indent_ : 0);
  return {top, left, top + kExpanderSide, left + kExpanderSide};
}

// Drawing, hit testing and editing share this rectangle, so a change here moves all three
// together. The origin is the lower left corner of the row. The width is measured with the current
// port's font, so the list font must be set before the call.
Rect TextLinesView::TextRect(Point origin, int item, std::string_view text,
                             bool secondColumn) const {
  const Rect area = GetListArea();
  Rect rect;
  if (secondColumn) {
    rect.left = dividerRect_.right + 2;
    rect.right = area.right - 2;
  } else {
    rect.left = HasFlag(kListNoExpanders) ? origin.h + 3 : GetExpanderRect(origin, item).right + 4;
    if (!treeStyle_) rect.left += ItemDepth(item) * indent_;
    if (items_[item].icon > 0 && HasFlag(kListIcons)) rect.left += kIconRoom;
    // An empty text still gets 5 pixels, which leaves something to click and to highlight. Long
    // texts stop at the edge of the area or just short of the divider.
    rect.right = std::min(rect.left + std::max(TbxTextWidth(text), 5), area.right - 2);
    if (IsTwoColumns()) rect.right = std::min(rect.right, dividerRect_.left - 1);
  }
  rect.bottom = origin.v - rowGap_ + (HasFlag(kListEditable) ? 2 : 0);
  rect.top = rect.bottom - rowHeight_ + rowGap_;
  return rect;
}

Rect TextLinesView::IconRect(const Rect& textRect) const {
  // Undoes the offsets that TextRect applied to its lower edge, which gives back the top of the
  // row. The two calculations must change together.
  const int top = textRect.bottom + rowGap_ - (HasFlag(kListEditable) ? 2 : 0) - rowHeight_;
  return {top, textRect.left - kIconRoom, top + kIconSide, textRect.left - 4};
}

// Into the window through the offscreen world; into any other port, such as the world while the
// view draws all its items, directly.
void TextLinesView::DrawList() {
  if (!window_) return;
  Port* current = TbxGetPort();
  const bool inWorld = current != window_ && OffscreenPortFor(current) == window_;
  const ScopedPort port(inWorld ? current : window_);
  const ScopedDrawingState saved;
  {
    // Optional because a list that already draws into the offscreen world must not open a second
    // one. When it is used, its scope closes before the scroll bar is drawn.
    std::optional<ScopedOffscreenDrawing> offscreen;
    if (!inWorld) offscreen.emplace(bounds_);
    TbxClipRect(bounds_);
    TbxPenNormal();
    TbxRGBBackColor(kWhiteRGB);
    TbxRGBForeColor(kBlackRGB);
    TbxEraseRect(bounds_);
    TbxFrameRect(bounds_);
    const Rect area = GetListArea();
    if (!area.IsEmpty()) DrawRows(area);
    if (editor_) {
      // The editor draws into the port named in its record, so it is pointed at the current port
      // for the update and back at the window afterwards. Without the second step, later typing
      // would draw into the wrong port.
      editor_->port = TbxGetPort();
      TbxClipRect(bounds_);
      TbxTEUpdate(bounds_, editor_.get());
      editor_->port = window_;
      TbxPenNormal();
      TbxFrameRect(editor_->viewRect.Inset(-2));
    }
  }
  if (scrollBar_ && scrollBar_->visible) TbxDraw1Control(scrollBar_);
}

void TextLinesView::DrawRows(const Rect& area) {
  const ScopedClipWithin clip{Region(area)};
  TbxPenNormal();
  TbxTextFace(0);
  TbxTextFont(kFont);
  TbxTextSize(kTextSize);
  int bottom = 0;
  int item = FirstVisibleRow(bottom);
  // Goes on while the top of a row is above the lower edge, so a row that is only partly in view
  // is drawn too and cut by the clip.
  for (int rowBottom = area.top + bottom; item != -1 && rowBottom - rowHeight_ < area.bottom;
       item = NextVisibleItem(item), rowBottom += rowHeight_) {
    DrawRow({area.left, rowBottom}, item);
  }
  if (IsTwoColumns()) {
    const ScopedPen pen;
    TbxPenPat(kGrayPattern);
    TbxMoveTo(dividerRect_.left + 1, bounds_.top);
    TbxLineTo(dividerRect_.left + 1, bounds_.bottom - 1);
  }
}

void TextLinesView::DrawRow(Point origin, int item) {
  std::string text;
  std::string text2;
  int icon = 0;
  FetchItemTexts(item, text, text2, icon);
  // Taken after the texts are fetched, because the owner's callback runs in there and may change
  // the list.
  const ListItemRecord& record = items_[item];
  const bool editing = editor_ && editedItem_ == item;
  const Rect area = GetListArea();
  {
    Rect column1 = area;
    if (IsTwoColumns()) column1.right = dividerRect_.left;
    // The column's clip keeps long texts, icons and deep tree lines from running across the
    // divider.
    const ScopedClipWithin clip{Region(column1)};
    if (!HasFlag(kListNoExpanders)) {
      const Rect expander = GetExpanderRect(origin, item);
      if (treeStyle_) DrawTreeLines(origin, item, expander);
      if (HasChildren(item)) DrawExpander(expander, record.state & kStateExpanded, false);
    }
    const Rect textRect = TextRect(origin, item, text, false);
    if (icon > 0 && HasFlag(kListIcons)) {
      const ScopedPen pen;
      TbxFrameRect(IconRect(textRect).Inset(2));
    }
    // The text under edit is left out because the editor draws it; both would otherwise show on
    // top of each other.
    if (!(editing && !editingSecondColumn_)) DrawRowText(textRect, text);
  }
  const bool hasSecond = IsTwoColumns() && !(record.state & kStateNoSecondColumn);
  if (IsTwoColumns()) {
    const ScopedPen pen;
    TbxPenPat(kGrayPattern);
    TbxMoveTo(dividerRect_.left + 1, origin.v);
    TbxLine(0, -rowHeight_);
  }
  if (hasSecond && !(editing && editingSecondColumn_)) {
    DrawRowText(TextRect(origin, item, text2, true), text2);
  }
  if (!(record.state & kStateSelected)) return;
  const bool inSecond = (record.state & kStateSecondColumnSelected) && hasSecond;
  // The column being edited gets no highlight, since inverting it would disturb the editor's own
  // picture.
  if (editing && editingSecondColumn_ == inSecond) return;
  Rect selected =
      inSecond ? TextRect(origin, item, text2, true) : TextRect(origin, item, text, false);
  selected = {selected.top, selected.left - 1, selected.bottom + (treeStyle_ ? 1 : 0),
              selected.right + 1};
  // Inverts what is already drawn, so it has to come after the text.
  TbxInvertRect(selected);
  if (treeStyle_) {
    const ScopedPen pen;
    TbxPenMode(TransferMode::kPatXor);
    TbxPenPat(kGrayPattern);
    TbxFrameRect(selected);
  }
}

void TextLinesView::DrawRowText(const Rect& rect, std::string_view text) const {
  const ScopedClipWithin clip{Region(rect)};
  // FitRowText may switch the port to the condensed face. That face must last until the text is
  // drawn and then be undone, or the next row would inherit it.
  const ScopedTextState face;
  const std::string shown = FitRowText(text, rect.Width());
  TbxMoveTo(rect.left, rect.bottom - descent_);
  TbxDrawText(shown);
}

// Condensed first; then cut, with three periods standing for the rest.
std::string TextLinesView::FitRowText(std::string_view text, int width) const {
  if (TbxTextWidth(text) <= width) return std::string(text);
  TbxTextFace(kCondensedFace);
  text = text.substr(0, kMostRowText);
  // Room is set aside for three periods, measured in the condensed face that was just set.
  const int available = width - 3 * TbxCharWidth('.');
  const std::vector<int> edges = TbxMeasureText(text);
  size_t kept = text.size();
  for (size_t j = 0; j < text.size() && j < edges.size(); ++j) {
    if (edges[j] >= available) {
      kept = j;
      break;
    }
  }
  // No measured edge reached the limit, so the condensed text is returned without a cut.
  if (kept >= text.size()) return std::string(text);
  // Takes three characters past the limit and overwrites the last three with periods. With 7 kept
  // out of 20, the result is 7 characters and three periods; with 7 kept out of 8, it is 5 and
  // three.
  std::string cut(text.substr(0, std::min(kept + 3, text.size())));
  for (size_t i = cut.size() >= 3 ? cut.size() - 3 : 0; i < cut.size(); ++i) cut[i] = '.';
  return cut;
}

// A triangle pointing right, or down when open; in the tree style a box with a plus or a minus.
void TextLinesView::DrawExpander(const Rect& rect, bool expanded, bool pressed) const {
  const ScopedPen pen;
  const ScopedColours colours;
  TbxRGBForeColor(pressed ? kBlackRGB : kTreeLineRGB);
  const Point c = rect.Centre();
  if (treeStyle_) {
    const Rect box{c.v - 4, c.h - 4, c.v + 5, c.h + 5};
    TbxEraseRect(box);
    TbxFrameRect(box);
    TbxRGBForeColor(kBlackRGB);
    TbxMoveTo(c.h - 2, c.v);
    TbxLineTo(c.h + 2, c.v);
    // The vertical stroke turns the minus into a plus, so it is drawn only for a closed item.
    if (!expanded) {
      TbxMoveTo(c.h, c.v - 2);
      TbxLineTo(c.h, c.v + 2);
    }
    return;
  }
  // Between opening and closing the polygon, the line calls are recorded and not drawn; the
  // painting below makes the triangle appear.
  TbxOpenPoly();
  if (expanded) {
    TbxMoveTo(c.h - 4, c.v - 2);
    TbxLineTo(c.h + 4, c.v - 2);
    TbxLineTo(c.h, c.v + 2);
  } else {
    TbxMoveTo(c.h - 2, c.v - 4);
    TbxLineTo(c.h + 2, c.v);
    TbxLineTo(c.h - 2, c.v + 4);
  }
  const Polygon triangle = TbxClosePoly();
  pressed ? TbxPaintPoly(triangle) : TbxFramePoly(triangle);
  if (!pressed) TbxPaintPoly(triangle);
}

void TextLinesView::DrawTreeLines(Point origin, int item, const Rect& expander) const {
  const ScopedPen pen;
  const ScopedColours colours;
  TbxPenPat(kGrayPattern);
  TbxRGBForeColor(kTreeLineRGB);
  const int x = expander.left + 7;
  const bool first = item == firstTopItem_;
  int top = first ? expander.top + 8 : expander.top;
  // The vertical line joins an item to its siblings. At row height 18 a middle sibling gets 18
  // pixels, a last one the upper 8, and the first item of the list the lower 10. A single top item
  // comes to -2 and gets no line.
  int length = first ? 8 : rowHeight_;
  if (items_[item].nextSibling == -1) length -= rowHeight_ - 8;
  if (first && items_[item].nextSibling != -1) length = rowHeight_ - 8;
  if (length > 0) {
    TbxMoveTo(x, top);
    TbxLine(0, length - 1);
  }
  // The short horizontal line takes the place that an expander would otherwise fill.
  if (!HasChildren(item)) {
    TbxMoveTo(x, expander.top + 8);
    TbxLine(8, 0);
  }
  int ancestorX = x;
  for (int at = items_[item].parent; at != -1; at = items_[at].parent) {
    // Moves one level left before the test, so that an ancestor without a later sibling still uses
    // up its column. Only ancestors with a sibling further down need a line through this row.
    ancestorX -= indent_;
    if (items_[at].nextSibling == -1) continue;
    TbxMoveTo(ancestorX, origin.v);
    TbxLine(0, -rowHeight_);
  }
}

// Draws one row straight into the window, without the offscreen world and without touching its
// neighbours. Items without a row or outside the area are skipped, so callers need not test for
// that.
void TextLinesView::RedrawItemRow(int item) {
  Rect row;
  if (!window_ || !GetItemRowRect(item, row)) return;
  const Rect area = GetListArea();
  if (!row.Intersects(area)) return;
  const ScopedPort port(window_);
  const ScopedDrawingState saved;
  TbxClipRect(area);
  TbxPenNormal();
  TbxTextFace(0);
  TbxTextFont(kFont);
  TbxTextSize(kTextSize);
  TbxRGBBackColor(kWhiteRGB);
  TbxRGBForeColor(kBlackRGB);
  TbxEraseRect(row);
  DrawRow({area.left, row.bottom}, item);
}

bool TextLinesView::GetListItemRegion(int item, Region& region) const {
  Rect row;
  if (!GetItemRowRect(item, row)) return false;
  std::string text;
  std::string text2;
  int icon = 0;
  FetchItemTexts(item, text, text2, icon);
  // The region covers the column in which the item is selected, and the first column when no such
  // mark is set.
  const bool second = items_[item].state & kStateSecondColumnSelected;
  const Rect textRect = TextRect({row.left, row.bottom}, item, second ? text2 : text, second);
  region = Region(textRect);
  if (items_[item].icon > 0 && HasFlag(kListIcons)) region = region.Union(IconRect(textRect));
  return true;
}

ListControl::ColumnEdges TextLinesView::GetListColumnEdges() const {
  const Rect area = GetListArea();
  if (IsTwoColumns()) {
    return {area.left + 3, dividerRect_.left, dividerRect_.right + 2, area.right - 2};
  }
  return {area.left + 3, area.left - 2, area.left - 2, area.left - 2};
}

// Mouse -------------------------------------------------------------------------------------------

TextLinesView::Hit TextLinesView::TextLinesViewHitTest(Point point, int& item,
                                                       Point& rowOrigin) const {
  // Tests from the outside inwards: bounds, scroll bar, divider, then rows, so the divider wins
  // over a text beneath it. The item stays -1 unless a text, icon or expander was hit, but
  // rowOrigin is set as soon as a row contains the point.
  item = -1;
  if (!bounds_.Contains(point)) return Hit::kOutside;
  if (scrollBar_ && scrollBar_->rect.Contains(point)) return Hit::kScrollBar;
  const Rect area = GetListArea();
  if (!area.Contains(point)) return Hit::kInside;
  if (IsTwoColumns() && dividerRect_.Contains(point)) return Hit::kDivider;
  int bottom = 0;
  int at = FirstVisibleRow(bottom);
  for (int rowBottom = area.top + bottom; at != -1 && rowBottom - rowHeight_ < area.bottom;
       at = NextVisibleItem(at), rowBottom += rowHeight_) {
    if (!(rowBottom - rowHeight_ < point.v && point.v <= rowBottom)) continue;
    rowOrigin = {area.left, rowBottom};
    std::string text;
    std::string text2;
    int icon = 0;
    FetchItemTexts(at, text, text2, icon);
    if (!HasFlag(kListNoExpanders)) {
      const Rect expander = GetExpanderRect(rowOrigin, at);
      // Only the horizontal position is compared, so the whole height of the row works as the
      // expander.
      if (point.h >= expander.left && point.h < expander.right) {
        if (!HasChildren(at)) return Hit::kInside;
        item = at;
        return Hit::kExpander;
      }
    }
    // The editor's view can grow past the width of the stored text, so it is tested first. A click
    // on newly typed characters then still counts as a click on the text.
    if (editor_ && editedItem_ == at) {
      Rect view = editor_->viewRect;
      view.right += 2;
      if (view.Contains(point)) {
        item = at;
        return editingSecondColumn_ ? Hit::kSecondText : Hit::kText;
      }
    }
    const Rect textRect = TextRect(rowOrigin, at, text, false);
    // Set ahead of the tests below and taken back at the end if the point lies in a blank part of
    // the row.
    item = at;
    if (point.h >= textRect.left && point.h < textRect.right) return Hit::kText;
    const Rect iconRect = IconRect(textRect);
    if (icon > 0 && HasFlag(kListIcons) && point.h >= iconRect.left && point.h < iconRect.right) {
      return Hit::kIcon;
    }
    const Rect text2Rect = TextRect(rowOrigin, at, text2, true);
    if (IsTwoColumns() && !(items_[at].state & kStateNoSecondColumn) && point.h >= text2Rect.left &&
        point.h < text2Rect.right) {
      return Hit::kSecondText;
    }
    item = -1;
    return Hit::kInside;
  }
  return Hit::kInside;
}

int TextLinesView::HitTestList(Point point, ListHitPart& part) {
  // The hit test measures texts, which needs the window's port to be current.
  const ScopedPort port(window_);
  int item = -1;
  Point origin;
  switch (TextLinesViewHitTest(point, item, origin)) {
    case Hit::kText: part = ListHitPart::kText; break;
    case Hit::kExpander: part = ListHitPart::kExpander; break;
    case Hit::kDivider: part = ListHitPart::kDivider; break;
    case Hit::kSecondText: part = ListHitPart::kSecondText; break;
    case Hit::kIcon: part = ListHitPart::kIcon; break;
    default: part = ListHitPart::kNothing; break;
  }
  return item;
}

// Handles one press and returns true for a double click. The hit decides the path: scroll bar,
// divider, empty space, expander, open editor or item. On an item it selects first and then
// watches the mouse until release, to tell a drag from a click that starts editing.
bool TextLinesView::ClickList(Point point, Modifiers modifiers, bool& dragStarted) {
  dragStarted = false;
  bool isDouble = false;
  const ScopedPort port(window_);
  const ScopedClipWithin clip{Region(bounds_)};
  int item = -1;
  Point origin;
  const Hit hit = TextLinesViewHitTest(point, item, origin);
  const bool onText = item != -1 && (hit == Hit::kText || hit == Hit::kSecondText);
  // A click on text does not close the editor yet, because it may be meant for the editor itself;
  // that is decided further down.
  if (!onText) EndInPlaceEdit(false);
  const Ticks now = TbxTickCount();
  if (item == -1) {
    if (hit == Hit::kScrollBar) {
      TrackScrollBar(point);
    } else if (hit == Hit::kDivider) {
      DragDivider(point);
      DrawList();
    } else {
      DeselectAllItems();
      // The number -2 stands for empty space, so two quick clicks there also count as a double
      // click without being mistaken for an item.
      isDouble = lastClickItem_ == -2 && now - lastClickTime_ < TbxGetDblTime();
      lastClickItem_ = -2;
      lastClickTime_ = now - (isDouble ? kDoubleClickCredit : 0);
    }
    return isDouble;
  }
  if (hit == Hit::kExpander) {
    const bool expanded = items_[item].state & kStateExpanded;
    // Tree style reacts to the press at once and waits for the release afterwards; the other style
    // acts only if the button is released inside the triangle.
    if (treeStyle_ || TrackExpander(GetExpanderRect(origin, item), expanded)) {
      expanded ? CollapseItem(item) : ExpandItem(item);
      DrawList();
    }
    if (treeStyle_) TbxWaitMouseUp();
    // No item has the number -1, so the next click cannot pair with this one as a double click.
    lastClickItem_ = -1;
    return false;
  }
  const bool second = hit == Hit::kSecondText;
  if (editor_ && editedItem_ == item && editingSecondColumn_ == second && hit != Hit::kIcon) {
    TbxTEClick(point, false, editor_.get());
    return false;
  }
  EndInPlaceEdit(false);
  bool editNow = false;
  if (HasFlag(kListSelectable)) {
    // These tests read the selection as the previous click left it, so they must come before
    // SelectOutlineItem changes it.
    const bool sameAsLast =
        IsLiveItem(lastClickItem_) && lastClickItem_ == item &&
        static_cast<bool>(items_[item].state & kStateSecondColumnSelected) == second;
    const bool lastSelected =
        IsLiveItem(lastClickItem_) && (items_[lastClickItem_].state & kStateSelected);
    if (lastSelected && sameAsLast && now - lastClickTime_ < TbxGetDblTime()) {
      isDouble = true;
    } else if (lastSelected && sameAsLast && hit != Hit::kIcon) {
      // A later single click on a text that is already selected starts editing, while a first
      // click in the first column only selects.
      editNow = true;
    } else if (SelectOutlineItem(item, modifiers, second) && second) {
      editNow = true;
    }
  }
  lastClickItem_ = item;
  lastClickTime_ = now - (isDouble ? kDoubleClickCredit : 0);
  if (isDouble) {
    TbxWaitMouseUp();
    return true;
  }
  while (TbxStillDown()) {
    // Moving the mouse or holding the button longer than kDragDelay makes the press a drag and
    // cancels the edit. The item is kept in currentItem_, which the owner can ask for through
    // kCurrent.
    if (TbxGetMouse() != point || TbxTickCount() - now > kDragDelay) {
      dragStarted = true;
      editNow = false;
      currentItem_ = item;
      break;
    }
  }
  if (editNow) BeginInPlaceEdit(item);
  return false;
}

void TextLinesView::TrackScrollBar(Point point) {
  if (TbxTestControl(scrollBar_, point) == kInThumb) {
    if (TbxTrackControl(scrollBar_, point) != kNoPart) {
      // The control's value is in rows and is turned back into pixels here. In the thumb case the
      // list is drawn once, after the release.
      scrollOffset_ = TbxGetControlValue(scrollBar_) * rowHeight_;
      DrawList();
    }
    return;
  }
  // The action keeps the view's id and looks the view up on each call, so it does nothing once the
  // view has gone.
  const ObjectId self = id_;
  TbxTrackControl(scrollBar_, point, [self](Control*, int part) {
    TextLinesView* view = FindById<TextLinesView>(self);
    if (!view) return;
    view->EndInPlaceEdit(false);
    switch (part) {
      case kInUpButton: view->ScrollListBy(-1); break;
      case kInDownButton: view->ScrollListBy(1); break;
      case kInPageUp: view->ScrollListBy(-view->PageRows()); break;
      case kInPageDown: view->ScrollListBy(view->PageRows()); break;
      default: break;
    }
  });
}

void TextLinesView::DragDivider(Point point) {
  constexpr int kLeftRoom = 23;
  constexpr int kRightRoom = 3;
  const Rect area = GetListArea();
  const int least = area.left + kLeftRoom;
  // Keeps the upper limit from dropping below the lower one in a narrow list, as std::clamp
  // requires; the divider then stays at the lower limit.
  const int most = std::max(least, area.right - kRightRoom);
  const auto pinned = [&](Point at) { return std::clamp(at.h, least, most); };
  const ScopedPen pen;
  TbxPenMode(TransferMode::kPatXor);
  TbxPenPat(kGrayPattern);
  Rect shown = dividerRect_;
  // XOR painting shows the bar, and the same call again removes it. Each move therefore paints the
  // old place, shifts, and paints the new one, and the last call clears the bar.
  TbxPaintRect(shown);
  int last = pinned(point);
  while (TbxStillDown()) {
    const int now = pinned(TbxGetMouse());
    if (now == last) continue;
    TbxPaintRect(shown);
    shown = shown.Moved({now - last, 0});
    TbxPaintRect(shown);
    last = now;
  }
  TbxPaintRect(shown);
  dividerRect_ = shown;
  // Sent after dividerRect_ holds the new place, so an owner that asks for the column edges in its
  // callback gets the new ones.
  NotifyListOwner(-1, ListMessage::kDividerMoved);
}

// Follows the mouse until release and shows the expander pressed only while the mouse is over it.
// The result tells whether the release was inside, so the user can still back out by moving away.
bool TextLinesView::TrackExpander(const Rect& expander, bool expanded) {
  bool inside = true;
  DrawExpander(expander, expanded, true);
  while (TbxStillDown()) {
    const bool now = expander.Contains(TbxGetMouse());
    if (now != inside) {
      inside = now;
      TbxEraseRect(expander);
      DrawExpander(expander, expanded, inside);
    }
  }
  TbxEraseRect(expander);
  DrawExpander(expander, expanded, false);
  return inside;
}

// Returns true if the item ends up as the only selected one. Without the Command key, or in a list
// for single selection, it replaces the selection. Otherwise it toggles the item: switching it off
// gives false, and so does switching it on beside another selected item.
bool TextLinesView::SelectOutlineItem(int item, Modifiers modifiers, bool secondColumn) {
  if (!IsLiveItem(item)) return false;
  const uint32_t wanted =
      kStateSelected | (secondColumn ? uint32_t{kStateSecondColumnSelected} : 0u);
  const auto setState = [&](int at, uint32_t state) {
    const uint32_t old = items_[at].state;
    items_[at].state = (old & ~(kStateSelected | kStateSecondColumnSelected)) | state;
    // Rows whose bits did not change are not redrawn, which avoids flicker when the same item is
    // selected again.
    if (items_[at].state != old) RedrawItemRow(at);
  };
  if (!HasFlag(kListMultipleSelection) || !(modifiers & kCommandKey)) {
    for (int at = 0; at < static_cast<int>(items_.size()); ++at) {
      if (at != item && IsLiveItem(at) && (items_[at].state & kStateSelected)) setState(at, 0);
    }
    setState(item, wanted);
    return true;
  }
  if (items_[item].state & kStateSelected) {
    setState(item, 0);
    return false;
  }
  setState(item, wanted);
  for (int at = 0; at < static_cast<int>(items_.size()); ++at) {
    if (at != item && IsLiveItem(at) && (items_[at].state & kStateSelected)) return false;
  }
  return true;
}

void TextLinesView::DeselectAllItems() {
  for (int at = 0; at < static_cast<int>(items_.size()); ++at) {
    if (IsLiveItem(at) && (items_[at].state & kStateSelected)) {
      items_[at].state &= ~(kStateSelected | kStateSecondColumnSelected);
      RedrawItemRow(at);
    }
  }
}

// Keys --------------------------------------------------------------------------------------------

bool TextLinesView::ListKey(char character, Modifiers modifiers) {
  // Keys are offered in a fixed order: the keys handled here, then an open editor, then type
  // selection, then the arrow and delete keys. Home, End and the page keys therefore close the
  // editor even in the middle of typing.
  switch (character) {
    case kHomeKey:
      EndInPlaceEdit(false);
      scrollOffset_ = 0;
      if (scrollBar_) TbxSetControlValue(scrollBar_, 0);
      DrawList();
      return true;
    case kEnterKey:
    case kReturnKey: {
      // With an editor open, Return or Enter only stores the text; a second press opens the editor
      // again on the first selected item.
      if (editor_) {
        EndInPlaceEdit(false);
        return true;
      }
      const int selected = FirstSelectedItem(-1);
      if (selected == -1 || !HasFlag(kListEditable)) return false;
      ScrollItemIntoView(selected);
      BeginInPlaceEdit(selected);
      return true;
    }
    case kEndKey: {
      EndInPlaceEdit(false);
      int last = -1;
      for (int at = NextVisibleItem(-1); at != -1; at = NextVisibleItem(at)) last = at;
      ScrollItemIntoView(last);
      return true;
    }
    case kPageUpKey:
    case kPageDownKey:
      EndInPlaceEdit(false);
      ScrollListBy(character == kPageUpKey ? -PageRows() : PageRows());
      return true;
    case kEscapeKey:
      if (!editor_) return false;
      EndInPlaceEdit(true);
      return true;
    default: break;
  }
  // An open editor takes every remaining key. Without this, the delete keys would remove the
  // selected items while the user corrects a text.
  if (editor_) {
    EditorKey(character, std::nullopt);
    return true;
  }
  if (PrintableWithoutModifiers(character, modifiers)) {
    TypeSelect(character);
    return true;
  }
  return NavigationKey(character, modifiers);
}

bool TextLinesView::NavigationKey(char character, Modifiers modifiers) {
  const int selected = FirstSelectedItem(-1);
  const bool inSecond = selected != -1 && (items_[selected].state & kStateSecondColumnSelected);
  const bool noSecond = selected == -1 || (items_[selected].state & kStateNoSecondColumn);
  if (static_cast<uint8_t>(character) < kBackspaceKey) return false;
  switch (character) {
    case kBackspaceKey:
    case kDeleteKey:
      if (!HasFlag(kListDeleteKeys)) return false;
      // Searches afresh after each deletion, because deleting an item also removes its children,
      // and some of those may have been selected.
      for (int at = FirstSelectedItem(-1); at != -1; at = FirstSelectedItem(-1)) DeleteListItem(at);
      DrawList();
      return true;
    case kLeftArrowKey:
    case kRightArrowKey:
      if (selected == -1) return true;
      if (modifiers & kCommandKey) {
        const bool expanded = items_[selected].state & kStateExpanded;
        if (character == kLeftArrowKey && expanded) CollapseItem(selected);
        if (character == kRightArrowKey && !expanded && HasChildren(selected)) ExpandItem(selected);
        DrawList();
      } else if (IsTwoColumns() && !noSecond) {
        SelectOutlineItem(selected, modifiers | kCommandKey, !inSecond);
      }
      return true;
    case kUpArrowKey:
    case kDownArrowKey: {
      // Without a selection, up leads to the last row and down to the first. Past either end the
      // result is -1, which both calls below ignore, so the selection stays.
      const int next =
          character == kUpArrowKey ? PreviousVisibleItem(selected) : NextVisibleItem(selected);
      SelectOutlineItem(next, modifiers | kCommandKey, inSecond);
      ScrollItemIntoView(next);
      return true;
    }
    default: return false;
  }
}

void TextLinesView::TypeSelect(char character) {
  const Ticks now = TbxTickCount();
  // Keys in quick succession build up one word: a, then b, searches for ab. After a pause of
  // kTypeSelectPause or more, the next key starts a new word. The time is renewed on each key,
  // even when the word is full.
  if (now - typeSelectTime_ < kTypeSelectPause) {
    if (typeSelectText_.View().size() < kMostTypeSelect)
      typeSelectText_ += std::string_view(&character, 1);
  } else {
    typeSelectText_ = std::string_view(&character, 1);
  }
  typeSelectTime_ = now;
  const int item = FindTypeSelectItem(typeSelectText_.View());
  if (item == -1) return;
  ScrollItemIntoView(item);
  SelectOutlineItem(item, 0, false);
}

int TextLinesView::FindTypeSelectItem(std::string_view typed) const {
  int best = -1;
  std::string bestText;
  for (int at = 0; at < static_cast<int>(items_.size()); ++at) {
    if (!IsLiveItem(at)) continue;
    std::string text;
    std::string text2;
    int icon = 0;
    FetchItemTexts(at, text, text2, icon);
    // An equal text wins at once; otherwise the nearest text that sorts after the typed one is
    // chosen. With apple, cherry and date, typing c finds cherry. Typing something that sorts
    // behind all texts finds nothing.
    if (TbxCompareTextEqual(text, typed)) return at;
    if (TbxCompareText(text, typed) > 0 && (best == -1 || TbxCompareText(text, bestText) <= 0)) {
      best = at;
      bestText = text;
    }
  }
  return best;
}

// In-place editing --------------------------------------------------------------------------------

std::string_view TextLinesView::EditorText() const {
  return editor_ ? TbxTEGetText(editor_.get()) : std::string_view();
}

// Opens an editor over one column of an item, the second if it is selected there. An edit already
// open is stored first. The owner can forbid the edit by answering true, and an item without a
// visible row is not edited.
void TextLinesView::BeginInPlaceEdit(int item) {
  EndInPlaceEdit(false);
  if (!IsLiveItem(item) || !HasFlag(kListEditable)) return;
  const bool second = items_[item].state & kStateSecondColumnSelected;
  if (NotifyListOwner(item, second ? ListMessage::kWillEditSecond : ListMessage::kWillEditFirst)) {
    return;
  }
  Rect row;
  if (!GetItemRowRect(item, row)) return;
  const ScopedPort port(window_);
  const ScopedDrawingState saved;
  TbxPenNormal();
  std::string text;
  std::string text2;
  int icon = 0;
  FetchItemTexts(item, text, text2, icon);
  // The drawn texts are cut to kMostRowText, so a stored text is read again from the line store
  // before the limit for editing applies.
  if (second) {
    if (items_[item].text2Line >= 0) text2 = lines_.GetLinePointer(items_[item].text2Line);
  } else if (items_[item].textLine >= 0) {
    text = lines_.GetLinePointer(items_[item].textLine);
  }
  std::string_view edited = second ? text2 : text;
  edited = edited.substr(0, kMostEditedText);
  const Rect area = GetListArea();
  const Rect textRect = TextRect({area.left, row.bottom}, item, edited, second);
  const int columnRight = IsTwoColumns() && !second ? dividerRect_.left : area.right;
  {
    const ScopedColours colours;
    TbxRGBBackColor(kWhiteRGB);
    TbxEraseRect({row.top, textRect.left, row.bottom, columnRight});
  }
  Rect view = textRect;
  view.right = std::clamp(view.right + 2, area.left, area.right);
  Rect destination = view;
  // The text is laid out on a far wider line than the view shows. Together with wrapping switched
  // off, this makes long text scroll sideways and not break.
  destination.right = kEditRight;
  TbxFrameRect(view.Inset(-2));
  TbxTextFace(0);
  TbxTextFont(kFont);
  TbxTextSize(kTextSize);
  editor_.reset(TbxTENew(destination, view));
  if (!editor_) return;
  editor_->wraps = false;
  TbxTEAutoView(true, editor_.get());
  TbxTEInsert(edited, editor_.get());
  TbxTESetSelect(0, kWholeText, editor_.get());
  TbxTEActivate(editor_.get());
  // These two fields are set only once the editor exists, and other methods read them only while
  // editor_ is set.
  editedItem_ = item;
  editingSecondColumn_ = second;
}

// Closes the editor if there is one, storing its text unless cancelled. It does nothing without an
// editor, so methods that change the list can call it first without testing.
void TextLinesView::EndInPlaceEdit(bool cancel) {
  if (!editor_) return;
  if (!cancel) {
    const std::string text(TbxTEGetText(editor_.get()));
    StoreEditedText(editedItem_, text, editingSecondColumn_);
  }
  TbxTEDeactivate(editor_.get());
  editor_.reset();
  // The editor must be gone before this, because DrawRow leaves out the text of a column that is
  // being edited.
  if (!IsUpdating()) RedrawItemRow(editedItem_);
}

void TextLinesView::StoreEditedText(int item, std::string_view text, bool secondColumn) {
  if (!IsLiveItem(item)) return;
  ListMessageBlock block{.item = item, .info = FillItemInfo(item, false)};
  (secondColumn ? block.info.text2 : block.info.text) =
      std::string(text.substr(0, kMostEditedText));
  // An owner that answers true has dealt with the edit, and the record and its line stay as they
  // are. Otherwise the block is stored, including a text that the owner changed in it. An item
  // without a stored line keeps no copy.
  if (CallListCallback(ListMessage::kEdited, block)) return;
  ListItemRecord& record = items_[item];
  record.reference = block.info.reference;
  record.state = block.info.flags & kItemChildrenMarker ? record.state | kStateChildrenMarker
                                                        : record.state & ~kStateChildrenMarker;
  const int line = secondColumn ? record.text2Line : record.textLine;
  const std::optional<std::string>& stored = secondColumn ? block.info.text2 : block.info.text;
  if (line >= 0 && stored) (void)lines_.ReplaceLine(line, *stored);
}

void TextLinesView::EditorKey(char character, std::optional<ListEdit> command) {
  if (!editor_) return;
  const Rect area = GetListArea();
  Rect editArea = area;
  if (IsTwoColumns() && !editingSecondColumn_) editArea.right = dividerRect_.left;
  const ScopedPort port(window_);
  const ScopedClipWithin clip{Region(editArea)};
  TextEdit& edit = *editor_;
  if (!command) {
    // Tab is swallowed, so it cannot end up in the text of an item.
    if (character != kTabKey) TbxTEKey(character, &edit);
  } else {
    switch (*command) {
      case ListEdit::kCut: TbxTECut(&edit); break;
      case ListEdit::kCopy: TbxTECopy(&edit); break;
      case ListEdit::kPaste: TbxTEPaste(&edit); break;
      case ListEdit::kClear: TbxTEDelete(&edit); break;
      case ListEdit::kSelectAll: TbxTESetSelect(0, kWholeText, &edit); break;
    }
  }
  if (!editingSecondColumn_) {
    const ScopedTextState text;
    TbxTextFont(kFont);
    TbxTextSize(kTextSize);
    // In the first column the frame grows and shrinks with the text, plus one pixel, up to 2 short
    // of the column's edge. The second column already spans its full width and keeps it.
    edit.viewRect.right =
        std::min(edit.viewRect.left + TbxTextWidth(edit.text) + 1, editArea.right - 2);
  }
  TbxTESelView(&edit);
  // The row is drawn first, without the edited text, and the editor and its frame go on top. This
  // also wipes what a shrinking frame leaves behind.
  if (!IsUpdating()) RedrawItemRow(editedItem_);
  if (!IsUpdating()) {
    TbxTEUpdate(edit.viewRect, &edit);
    const ScopedPen pen;
    TbxPenNormal();
    TbxFrameRect(edit.viewRect.Inset(-2));
  }
}

void TextLinesView::ListIdle() {
  if (editor_) TbxTEIdle(editor_.get());
}

bool TextLinesView::ListEditCommand(ListEdit command) {
  // False tells the caller that no edit was open and that the command is still to be handled.
  if (!editor_) return false;
  EditorKey(0, command);
  return true;
}

void TextLinesView::ActivateList(bool active, int) {
  // Losing activation stores an open edit; becoming active again does not reopen it.
  if (!active) EndInPlaceEdit(false);
}

void TextLinesView::AdjustListCursor(Point point, Modifiers) {
  int id = kArrowCursorId;
  if (IsTwoColumns() && dividerRect_.Contains(point)) id = kColumnResizeCursor;
  // Tested after the divider, so the text cursor wins where the editor's view and the divider
  // overlap.
  if (editor_ && editor_->viewRect.Contains(point)) id = kIBeamCursorId;
  if (id == kArrowCursorId) return TbxSetCursor(kArrowCursor);
  if (const Cursor* cursor = TbxGetCursor(id)) TbxSetCursor(*cursor);
}

}  // namespace zq::views

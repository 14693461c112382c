/*
 * Places a list control inside a dialog view as one item, with room for a header line above it.
 * Setup creates the control from the settings that the constructor kept, and the event methods
 * then hand their work to it through the ListControl calls. GetHeaderAndListRects alone splits
 * rect_ between header and list, so creation, drawing, clicks and resizing agree on the areas. A
 * press that turns into a drag goes to the view's handler, which calls back into DragEnter,
 * DrawDragFeedback, GetDragData and DragLeave.
 */
#include "formruntime/views/tree_list_item.h"

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/drag_tracker.h"
#include "formruntime/views/list_control_calls.h"
#include "formruntime/views/view_window.h"
#include "forms/drawing/look_frames.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_writer.h"
#include "platform/ui/windows.h"

namespace zq::views {

TreeListItem::TreeListItem(ListOwnerCallback ownerCallback, int listKind, uint32_t listFlags,
                           bool hasHeader)
    : ownerCallback_(std::move(ownerCallback)),
      listKind_(listKind),
      listFlags_(listFlags),
      hasHeader_(hasHeader) {
  kind_ = kKind;
  wantsCursor_ = true;
}

TreeListItem::~TreeListItem() = default;

// With a header, one row of pixels between the two areas belongs to neither: a rect_ from top 10
// to bottom 110 gives a header from 10 to 26 and a list from 27 to 110. Without one the header
// stays empty, and DrawContent then skips it.
void TreeListItem::GetHeaderAndListRects(Rect& header, Rect& list) const {
  header = {};
  list = rect_;
  if (!hasHeader_) return;
  header = rect_;
  header.bottom = rect_.top + kHeaderHeight;
  list.top = rect_.top + kHeaderHeight + 1;
}

bool TreeListItem::Setup(std::string_view, const ItemStyle*) {
  Rect header;
  Rect list;
  GetHeaderAndListRects(header, list);
  control_ = ListControlCreate(listKind_, list, listFlags_, GetWindow(), ownerCallback_,
                               static_cast<int32_t>(Id()));
  return control_ != nullptr;
}

bool TreeListItem::CanDraw() const {
  return rect_.Height() >= kSmallestSide && rect_.Width() >= kSmallestSide;
}

void TreeListItem::GetHeaderTitles(std::string& first, std::string& second) const {
  first.clear();
  second.clear();
}

void TreeListItem::DrawContent() {
  if (!control_) return;
  Rect header;
  Rect list;
  GetHeaderAndListRects(header, list);
  if (!header.IsEmpty()) {
    const ScopedDrawingState saved;
    DrawLookFrame(header);
    TbxTextFont(font_);
    TbxTextSize(textSize_);
    TbxTextFace(face_);
    TbxTextMode(TransferMode::kSrcOr);
    // Two pixels are left below the descent: with a bottom of 26 and a descent of 3 the baseline
    // is 21.
    const int baseline = header.bottom - TbxGetFontInfo().descent - 2;
    std::string first;
    std::string second;
    GetHeaderTitles(first, second);
    const ListControl::ColumnEdges edges = ListControlColumnEdges(control_.get());
    TbxMoveTo(edges.textLeft, baseline);
    TbxDrawText(TbxTruncString(edges.divider - edges.textLeft, first));
    if (!second.empty()) {
      TbxMoveTo(edges.column2Left, baseline);
      TbxDrawText(TbxTruncString(edges.right - edges.column2Left, second));
    }
  }
  ListControlDraw(control_.get());
}

void TreeListItem::DrawFrame() {
  Rect header;
  Rect list;
  GetHeaderAndListRects(header, list);
  // The base class draws the frame from rect_, so rect_ holds the list area for the length of that
  // call and the header stays outside the frame.
  const Rect own = std::exchange(rect_, list);
  DialogItem::DrawFrame();
  rect_ = own;
}

void TreeListItem::HandleMouse(Point& point, Modifiers modifiers, bool isMouseUp) {
  if (isMouseUp) return;
  if (modifiers & kControlKey) return ContextClick(point);
  Rect header;
  Rect list;
  GetHeaderAndListRects(header, list);
  if (!list.Contains(point)) return;
  bool dragStarted = false;
  // The click has three outcomes: a double click, told by the result; the start of a drag, told by
  // dragStarted; or neither, when nothing is left to do here.
  if (ListControlClick(control_.get(), point, modifiers, dragStarted)) {
    DoubleClick(point, modifiers);
  } else if (dragStarted) {
    parent_->Handler().BeginViewDrag(point, *this);
  }
}

bool TreeListItem::HandleKey(char key, Modifiers modifiers) {
  return ListControlKey(control_.get(), key, modifiers);
}

void TreeListItem::AdjustCursor(Point point, Modifiers modifiers) {
  ListControlAdjustCursor(control_.get(), point, modifiers);
}

bool TreeListItem::Idle() {
  ListControlIdle(control_.get());
  return true;
}

// The last argument tells a change of the window's activation, 1, from a change of focus, 0.
// TreeViewControl::ActivateList ignores it.
void TreeListItem::Activate(bool active) { ListControlActivate(control_.get(), active, 1); }

void TreeListItem::FocusChanged(bool focused) { ListControlActivate(control_.get(), focused, 0); }

void TreeListItem::SetRect(Rect rect, bool redraw) {
  rect = NormalisedRect(rect);
  // The comparison comes after normalising, so a rect that differs only in swapped edges causes no
  // work. The list area is worked out after the base call because it is derived from rect_.
  if (rect == rect_) return;
  DialogItem::SetRect(rect, redraw);
  Rect header;
  Rect list;
  GetHeaderAndListRects(header, list);
  ListControlSetBounds(control_.get(), list);
}

bool TreeListItem::HandleCommand(EditCommand command) {
  ListControl* control = control_.get();
  switch (command) {
    case EditCommand::kCut: return ListControlEditCommand(control, ListEdit::kCut);
    case EditCommand::kCopy: return ListControlEditCommand(control, ListEdit::kCopy);
    case EditCommand::kPaste: return ListControlEditCommand(control, ListEdit::kPaste);
    case EditCommand::kClear: return ListControlEditCommand(control, ListEdit::kClear);
    case EditCommand::kSelectAll: return ListControlEditCommand(control, ListEdit::kSelectAll);
  }
  return DialogItem::HandleCommand(command);
}

bool TreeListItem::DoubleClick(Point, Modifiers) {
  const int item = ListControlGetRelatedItem(control_.get(), -1, ListRelation::kFirstSelected);
  // Without a selection no message goes out, yet the double click still counts as handled.
  if (item == -1) return true;
  parent_->SendObjectMessage(
      {.sender = Id(), .code = kListDoubleClickMessage, .value1 = item, .value2 = 0});
  return true;
}

void TreeListItem::DragEnter(Point point, DragTracker& tracker) {
  tracker.AddDragFlavour(kTextFlavour);
  tracker.AddDragFlavour(kListItemFlavour);
  if (ListControlRebuildHighlight(control_.get(), point)) {
    Region region;
    control_->GetListItemRegion(control_->CurrentItem(), region);
    tracker.dragRect = region.Bounds();
  }
}

// The list draws its own outline of the row.
void TreeListItem::DrawDragFeedback(Point point, DragTracker&, int) {
  ListControlMoveHighlight(control_.get(), point);
}

void TreeListItem::DragLeave(Point, DragTracker&) { ListControlDisposeHighlight(control_.get()); }

// A row leaves as its owner's reference, which the layer's byte order stores, or as its text.
bool TreeListItem::GetDragData(FourCC flavour, Bytes& data) {
  // The current item is the row that the drag began on, which need not be the selected one.
  const int item = ListControlGetRelatedItem(control_.get(), -1, ListRelation::kCurrent);
  ListItemInfo info;
  if (item == -1 || !ListControlGetItemInfo(control_.get(), item, info)) return false;
  if (flavour == kListItemFlavour) {
    ByteWriter writer(kNativeOrder);
    writer.I32(info.reference);
    data = writer.Finish();
    return true;
  }
  if (flavour != kTextFlavour) return false;
  // A row without text still yields the text flavour, as empty data. A text of 100 characters is
  // cut to its first 80.
  const std::string text = info.text.value_or("").substr(0, kMostDraggedText);
  data.assign(text.begin(), text.end());
  return true;
}

}  // namespace zq::views

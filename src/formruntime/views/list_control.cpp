/*
 * Gives list controls their neutral base behaviour, the shared highlight outline and the factory
 * that picks an implementation. The base versions hold no items and report failure or nothing, so
 * a subclass overrides what it supports. An outline is built by RebuildHighlightRegion, drawn and
 * erased by MoveListHighlight, and dropped by DisposeHighlightRegion, all sharing the current item
 * and region.
 */
#include "formruntime/views/list_control.h"

#include "formruntime/views/text_lines_view.h"
#include "formruntime/views/tree_view_control.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/windows.h"

namespace zq::views {
namespace {

constexpr int kPlaceholderPen = 10;
// Either flag asks for what only the outline can show.
constexpr uint32_t kOutlineOnlyFlags = kListTwoColumns | kListNoExpanders;

}  // namespace

int ListControl::InsertListItem(int, int, const ListItemInfo&) { return kNoListItem; }

void ListControl::SetListControlBounds(Rect rect) {
  // An inverted rectangle collapses to zero size: left 50 and right 20 give right 50.
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  bounds_ = rect;
}

void ListControl::DrawList() {
  const ScopedPen pen;
  TbxPenSize(kPlaceholderPen, kPlaceholderPen);
  TbxPenPat(kGrayPattern);
  TbxEraseRect(bounds_);
  TbxFrameRect(bounds_);
}

bool ListControl::ClickList(Point, Modifiers, bool& dragStarted) {
  dragStarted = false;
  return false;
}

int ListControl::GetRelatedListItem(int, ListRelation) const { return kNoListItem; }

int ListControl::HitTestList(Point, ListHitPart& part) {
  part = ListHitPart::kNothing;
  return kNoListItem;
}

bool ListControl::GetListItemInfo(int, ListItemInfo&) const { return false; }

bool ListControl::ListKey(char, Modifiers) { return false; }

void ListControl::DeleteListChildren(int item) {
  // Asks for the first child afresh each time, since a deletion can change the numbering. The loop
  // ends only if DeleteListItem really removes the child.
  for (int child = GetRelatedListItem(item, ListRelation::kFirstChild); child != kNoListItem;
       child = GetRelatedListItem(item, ListRelation::kFirstChild)) {
    DeleteListItem(child);
  }
}

bool ListControl::CallListCallback(ListMessage message, ListMessageBlock& block) {
  // Without an owner the answer is false, which lets an edit go ahead and means that no texts were
  // given.
  if (!ownerCallback_) return false;
  ++callbackNesting_;
  const bool result = ownerCallback_(*this, message, block);
  --callbackNesting_;
  return result;
}

bool ListControl::RebuildHighlightRegion(Point point) {
  if (currentItem_ == kNoListItem) return false;
  highlightRegion_ = Region();
  if (!GetListItemRegion(currentItem_, *highlightRegion_)) return false;
  // Nothing is drawn yet; the first move from this point shows the outline.
  highlightVisible_ = false;
  highlightOrigin_ = point;
  return true;
}

// Drawn in XOR: a call at the old point takes the outline away, one at a new point draws it.
void ListControl::MoveListHighlight(Point point) {
  if (currentItem_ == kNoListItem || !highlightRegion_) return;
  const ScopedPort port(window_);
  *highlightRegion_ = highlightRegion_->Moved(point - highlightOrigin_);
  ToggleListHighlight();
  // The next shift is measured from here: from an origin of x 10, a call at x 14 moves the region
  // 4 pixels, and a second call at 14 moves it by 0 and erases it.
  highlightOrigin_ = point;
}

void ListControl::DisposeHighlightRegion() {
  if (currentItem_ == kNoListItem) return;
  // Draws nothing, so an outline still on screen must be toggled off first, while its region
  // exists.
  highlightRegion_.reset();
  currentItem_ = kNoListItem;
}

void ListControl::ToggleListHighlight() {
  if (!highlightRegion_) return;
  const ScopedPen pen;
  TbxPenSize(1, 1);
  TbxPenMode(TransferMode::kPatXor);
  TbxPenPat(kGrayPattern);
  TbxFrameRgn(*highlightRegion_);
  highlightVisible_ = !highlightVisible_;
}

std::unique_ptr<ListControl> CreateListControl(int kind, Rect rect, uint32_t flags, Window* window,
                                               ListOwnerCallback ownerCallback, int32_t reference) {
  if (kind == 2) kind = 1;
  std::unique_ptr<ListControl> control;
  switch (kind) {
    case 0: control = std::make_unique<TextLinesView>(false); break;
    case 1:
      // Flags of 9 include kListTwoColumns, so 9 & 136 gives 8 and the outline is chosen; flags of
      // 3 give 0 and leave the choice to IsTreeViewAvailable.
      if ((flags & kOutlineOnlyFlags) == 0 && IsTreeViewAvailable()) {
        control = NewTreeViewControl();
      } else {
        control = std::make_unique<TextLinesView>(true);
      }
      break;
    case 3: control = std::make_unique<TextLinesView>(true); break;
    default: return nullptr;
  }
  if (!control) return nullptr;
  // All fields are filled before InitListControl, so an implementation can read its flags, bounds
  // and window there. If it fails, the control is destroyed on return.
  control->reference_ = reference;
  control->flags_ = flags;
  control->ownerCallback_ = std::move(ownerCallback);
  control->bounds_ = rect;
  control->window_ = window;
  if (!control->InitListControl(window)) return nullptr;
  return control;
}

}  // namespace zq::views

/*
 * Runs a list control on top of the layer's tree and translates between the two. Calls from the
 * list control's side go down to tree_, and most of them do nothing or return -1, 0 or false while
 * there is no tree. Notices come up through OnNotice, which either sets a flag or asks the owner
 * through its callback and returns an answer to the tree. FinishTreeClick joins both directions:
 * it starts a click and then reads the flags that the notices left. CreateTreeWindow has to run
 * before the control can hold items.
 */
#include "formruntime/views/tree_view_control.h"

#include "platform/graphics/port_guards.h"
#include "platform/ui/tree_view.h"

namespace zq::views {
namespace {

// The longest label that the tree is given.
constexpr size_t kMostTreeLabel = 254;

// A missing text stays missing instead of becoming an empty one, so the tree can tell the two
// apart. A text of 300 characters is cut to 254.
std::optional<std::string> TreeLabel(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return text->substr(0, kMostTreeLabel);
}

}  // namespace

// The layer has its tree wherever it has windows.
bool IsTreeViewAvailable() { return true; }

std::unique_ptr<ListControl> NewTreeViewControl() { return std::make_unique<TreeViewControl>(); }

TreeViewControl::TreeViewControl() = default;

TreeViewControl::~TreeViewControl() {
  // Nobody is told of the items that go with the control.
  ownerCallback_ = {};
  tree_.reset();
}

bool TreeViewControl::CreateTreeWindow(Window* window) {
  // The notice function captures this, so the control must stay where it is for as long as the
  // tree exists.
  tree_ = std::make_unique<TreeView>(
      window, bounds_, HasFlag(kListEditable),
      [this](const TreeNotification& notice) { return OnNotice(notice); });
  return true;
}

// Sends the owner the item's reference and its present state, and returns the owner's answer. With
// an item of -1 the block carries no state.
bool TreeViewControl::Tell(ListMessage message, int item) {
  ListMessageBlock block{.item = item};
  if (item != -1) {
    block.info.reference = tree_->Data(item);
    if (tree_->IsExpanded(item)) block.info.flags |= kItemExpanded;
    if (tree_->Selected() == item) block.info.flags |= kItemSelected;
    if (tree_->FirstChild(item) != kNoTreeItem) block.info.flags |= kItemHasChildren;
  }
  // The owner may delete the item during the callback, which is why IsItem is asked before the
  // reference is written back.
  const bool result = CallListCallback(message, block);
  // The owner may give the item a new value.
  if (item != -1 && tree_->IsItem(item)) tree_->SetData(item, block.info.reference);
  return result;
}

// Double clicks and drags are only noted here, for FinishTreeClick to read. Opening or closing an
// item clears both flags, so a double click that also opens an item is not reported as one if the
// opening notice comes second. The owner hears before an item opens and after one has closed, but
// not before a closing or after an opening.
bool TreeViewControl::OnNotice(const TreeNotification& notice) {
  switch (notice.notice) {
    case TreeNotice::kDoubleClick:
      doubleClicked_ = true;
      dragStarted_ = false;
      return false;
    case TreeNotice::kBeginDrag:
      dragStarted_ = true;
      currentItem_ = notice.item;
      return false;
    case TreeNotice::kExpanding:
      doubleClicked_ = dragStarted_ = false;
      return notice.expanding && Tell(ListMessage::kWillExpand, notice.item);
    case TreeNotice::kExpanded:
      doubleClicked_ = dragStarted_ = false;
      return !notice.expanding && Tell(ListMessage::kCollapsed, notice.item);
    case TreeNotice::kBeginEdit: return Tell(ListMessage::kWillEditFirst, notice.item);
    case TreeNotice::kDeleting: return Tell(ListMessage::kDeleting, notice.item);
    // The owner receives the new label in the block's text. Its answer is not used, and unlike in
    // Tell a changed reference is not written back.
    case TreeNotice::kEndEdit: {
      ListMessageBlock block{.item = notice.item};
      block.info.reference = tree_->Data(notice.item);
      block.info.text = *notice.text;
      CallListCallback(ListMessage::kEdited, block);
      return false;
    }
    case TreeNotice::kNeedsText: {
      ListMessageBlock block{.item = notice.item};
      block.info.reference = tree_->Data(notice.item);
      block.info.text = std::string();
      if (!CallListCallback(ListMessage::kNeedsTexts, block) || !block.info.text) return false;
      *notice.text = *block.info.text;
      return true;
    }
  }
  return false;
}

int TreeViewControl::InsertTreeItem(int parent, int after, const ListItemInfo& info) {
  if (!tree_) return -1;
  // After -1 the tree puts an item last.
  return tree_->InsertItem(
      parent, after,
      {.label = TreeLabel(info.text),
       .expanded = (info.flags & kItemExpanded) != 0,
       .hasChildrenButton = (info.flags & (kItemHasChildren | kItemChildrenMarker)) != 0,
       .data = info.reference});
}

void TreeViewControl::SetTreeBounds(Rect rect) {
  ListControl::SetListControlBounds(rect);
  if (tree_) tree_->SetBounds(bounds_);
}

void TreeViewControl::RedrawTreeArea() {
  if (tree_ && !IsUpdating()) tree_->Draw();
}

void TreeViewControl::EnsureTreeItemVisible(int item, bool edit) {
  if (!tree_) return;
  tree_->EnsureVisible(item);
  if (edit) tree_->BeginEdit(item);
}

int TreeViewControl::CountTreeItems() const { return tree_ ? tree_->Count() : 0; }

bool TreeViewControl::FinishTreeClick(Point point, Modifiers modifiers, bool& dragStarted) {
  // Notices that arrive during Click set these flags, so they are cleared before it and read after
  // it. Otherwise an earlier click's result would be reported again.
  doubleClicked_ = dragStarted_ = false;
  if (!tree_) return dragStarted = false;
  tree_->Click(point, modifiers);
  dragStarted = dragStarted_;
  return doubleClicked_;
}

int TreeViewControl::GetRelatedTreeItem(int item, ListRelation relation) const {
  if (!tree_ || (item != -1 && !tree_->IsItem(item))) return -1;
  switch (relation) {
    case ListRelation::kFirstSelected: return tree_->Selected();
    case ListRelation::kFirstChild: return tree_->FirstChild(item);
    case ListRelation::kParent: return tree_->Parent(item);
    case ListRelation::kRoot: return tree_->FirstChild(-1);
    case ListRelation::kNextSibling: return tree_->NextSibling(item);
    case ListRelation::kPreviousSibling: return tree_->PreviousSibling(item);
    case ListRelation::kNextVisible: return tree_->NextVisible(item);
    case ListRelation::kPreviousVisible: return tree_->PreviousVisible(item);
    // This is the stored number, set when a drag begins, and it is not checked against the tree
    // here; GetTreeItem does that check.
    case ListRelation::kCurrent: return currentItem_;
    // Walks the tree with parents before their children. If A has the children B and C and is
    // followed by D, the order from -1 is A, B, C, D: C has neither child nor sibling, so the loop
    // climbs to A and finds D. After D comes -1.
    case ListRelation::kNextInEnumeration: {
      if (item == -1) return tree_->FirstChild(-1);
      if (tree_->FirstChild(item) != -1) return tree_->FirstChild(item);
      for (int at = item; at != -1; at = tree_->Parent(at)) {
        if (tree_->NextSibling(at) != -1) return tree_->NextSibling(at);
      }
      return -1;
    }
  }
  return -1;
}

int TreeViewControl::HitTestTree(Point point, ListHitPart& part) {
  part = ListHitPart::kNothing;
  if (!tree_) return -1;
  TreePart at = TreePart::kNothing;
  const int item = tree_->HitTest(point, at);
  // The cast carries the number over unchanged, so TreePart and ListHitPart must keep the same
  // values for the same parts.
  part = static_cast<ListHitPart>(at);
  return item;
}

bool TreeViewControl::GetTreeItem(int item, ListItemInfo& info) const {
  if (!tree_ || !tree_->IsItem(item)) return false;
  info = {.text = tree_->Label(item), .reference = tree_->Data(item)};
  if (tree_->Selected() == item) info.flags |= kItemSelected;
  if (tree_->IsExpanded(item)) info.flags |= kItemExpanded;
  if (tree_->ChildCount(item) > 0) info.flags |= kItemHasChildren;
  return true;
}

void TreeViewControl::SetTreeItem(int item, const ListItemInfo& info) {
  if (!tree_ || !tree_->IsItem(item)) return;
  // The reference is always replaced, while a missing text keeps the old label. The flags in info
  // are not applied.
  tree_->SetData(item, info.reference);
  if (info.text) tree_->SetLabel(item, *TreeLabel(info.text));
}

// The navigation keys always; the editing keys only with editable labels; never Tab.
bool TreeViewControl::TreeWantsKey(char character, Modifiers modifiers) {
  if (!tree_ || character == kTabKey) return false;
  const bool editingKey = character == kEnterKey || character == kBackspaceKey ||
                          character == kReturnKey || character == kEscapeKey ||
                          character == kDeleteKey;
  if (editingKey && !HasFlag(kListEditable)) return false;
  return tree_->Key(character, modifiers);
}

void TreeViewControl::ListIdle() {
  if (tree_) tree_->Idle();
}

void TreeViewControl::DeleteTreeItem(int item) {
  if (tree_) tree_->DeleteItem(item);
}

void TreeViewControl::FocusTree(bool toTree) {
  if (tree_ && !toTree && tree_->IsEditing()) tree_->EndEdit(false);
}

void TreeViewControl::ChangeTreeUpdateCount(bool decrement) {
  ListControl::ChangeListUpdateNesting(decrement);
  // IsUpdating is asked after the base class has changed the nesting, so the tree's drawing
  // follows the new state and not the one before the call.
  if (tree_) tree_->SetDrawing(!IsUpdating());
}

bool TreeViewControl::ListEditCommand(ListEdit command) {
  // The commands work on the label being edited. With no editor open the result is false and
  // nothing changes.
  TextEdit* editor = tree_ ? tree_->Editor() : nullptr;
  if (!editor) return false;
  switch (command) {
    case ListEdit::kCut: TbxTECut(editor); break;
    case ListEdit::kCopy: TbxTECopy(editor); break;
    case ListEdit::kPaste: TbxTEPaste(editor); break;
    case ListEdit::kClear: TbxTEDelete(editor); break;
    case ListEdit::kSelectAll: TbxTESetSelect(0, editor->Length(), editor); break;
  }
  return true;
}

void TreeViewControl::ExpandListItem(int item, ExpandAction action) {
  if (!tree_) return;
  // An item of -1 stands for the whole list: the action is then applied to each top-level item in
  // turn. The action's number goes to the tree as it is, so the two sides must agree on the
  // values.
  if (item != -1) return tree_->Expand(item, static_cast<int>(action));
  for (int at = tree_->FirstChild(-1); at != -1; at = tree_->NextSibling(at)) {
    tree_->Expand(at, static_cast<int>(action));
  }
}

int TreeViewControl::GetTreeIndent() const { return tree_ ? tree_->Indent() : 0; }

void TreeViewControl::SetTreeIndent(int pixels) {
  if (tree_) tree_->SetIndent(pixels);
}

bool TreeViewControl::GetTreeItemRegion(int item, Region& region) const {
  Rect label;
  if (!tree_ || !tree_->LabelRect(item, label)) return false;
  region = Region(label);
  return true;
}

}  // namespace zq::views

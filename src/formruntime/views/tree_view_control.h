#pragma once

#include <memory>

#include "formruntime/views/list_control.h"

// The list control that wraps the layer's tree, for lists of kinds 1 and 2. The tree's notices
// become messages to the owner; the tree keeps the items, and an item's number is the tree's.

namespace zq {
class TreeView;
struct TreeNotification;
}  // namespace zq

namespace zq::views {

bool IsTreeViewAvailable();
std::unique_ptr<ListControl> NewTreeViewControl();

class TreeViewControl : public ListControl {
 public:
  TreeViewControl();
  ~TreeViewControl() override;

  // The tree's own operations.
  bool CreateTreeWindow(Window* window);
  int InsertTreeItem(int parent, int after, const ListItemInfo& info);
  void SetTreeBounds(Rect rect);
  void RedrawTreeArea();
  void EnsureTreeItemVisible(int item, bool edit);
  int CountTreeItems() const;
  // Whether it was a double click.
  bool FinishTreeClick(Point point, Modifiers modifiers, bool& dragStarted);
  int GetRelatedTreeItem(int item, ListRelation relation) const;
  int HitTestTree(Point point, ListHitPart& part);
  bool GetTreeItem(int item, ListItemInfo& info) const;
  void SetTreeItem(int item, const ListItemInfo& info);
  bool TreeWantsKey(char character, Modifiers modifiers);
  void DeleteTreeItem(int item);
  // To the tree itself, or away from it: a label being edited is then kept.
  void FocusTree(bool toTree);
  void ChangeTreeUpdateCount(bool decrement);
  int GetTreeIndent() const;
  void SetTreeIndent(int pixels);
  bool GetTreeItemRegion(int item, Region& region) const;

  // The list control's slots, each filled by the tree operation of the same place.
  int InsertListItem(int parent, int after, const ListItemInfo& info) final {
    return InsertTreeItem(parent, after, info);
  }
  void SetListControlBounds(Rect rect) final { SetTreeBounds(rect); }
  void DrawList() final { RedrawTreeArea(); }
  void RevealListItem(int item, bool edit) final { EnsureTreeItemVisible(item, edit); }
  int GetListItemCount() const final { return CountTreeItems(); }
  bool ClickList(Point point, Modifiers modifiers, bool& dragStarted) final {
    return FinishTreeClick(point, modifiers, dragStarted);
  }
  int GetRelatedListItem(int item, ListRelation relation) const final {
    return GetRelatedTreeItem(item, relation);
  }
  int HitTestList(Point point, ListHitPart& part) final { return HitTestTree(point, part); }
  bool GetListItemInfo(int item, ListItemInfo& info) const final { return GetTreeItem(item, info); }
  void SetListItemInfo(int item, const ListItemInfo& info) final { SetTreeItem(item, info); }
  bool ListKey(char character, Modifiers modifiers) final {
    return TreeWantsKey(character, modifiers);
  }
  void DeleteListItem(int item) final { DeleteTreeItem(item); }
  void ActivateList(bool active, int) final { FocusTree(active); }
  void ChangeListUpdateNesting(bool end) final { ChangeTreeUpdateCount(end); }
  int GetListIndent() const final { return GetTreeIndent(); }
  void SetListIndent(int pixels) final { SetTreeIndent(pixels); }
  bool GetListItemRegion(int item, Region& region) const final {
    return GetTreeItemRegion(item, region);
  }
  bool InitListControl(Window* window) final { return CreateTreeWindow(window); }

  // The layer's tree keeps the caret and the label being edited: it needs the idle time, the
  // edit commands and the opening of items that the list control passes on.
  void ListIdle() final;
  bool ListEditCommand(ListEdit command) final;
  void ExpandListItem(int item, ExpandAction action) final;

  TreeView* Tree() const { return tree_.get(); }

 private:
  bool OnNotice(const TreeNotification& notice);
  bool Tell(ListMessage message, int item);

  std::unique_ptr<TreeView> tree_;
  bool doubleClicked_ = false;
  bool dragStarted_ = false;
};

}  // namespace zq::views

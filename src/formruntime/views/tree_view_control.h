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

  int InsertListItem(int parent, int after, const ListItemInfo& info) override;
  void SetListControlBounds(Rect rect) override;
  void DrawList() override;
  void RevealListItem(int item, bool edit) override;
  int GetListItemCount() const override;
  bool ClickList(Point point, Modifiers modifiers, bool& dragStarted) override;
  int GetRelatedListItem(int item, ListRelation relation) const override;
  int HitTestList(Point point, ListHitPart& part) override;
  bool GetListItemInfo(int item, ListItemInfo& info) const override;
  void SetListItemInfo(int item, const ListItemInfo& info) override;
  bool ListKey(char character, Modifiers modifiers) override;
  void ListIdle() override;
  void DeleteListItem(int item) override;
  void ChangeListUpdateNesting(bool end) override;
  bool ListEditCommand(ListEdit command) override;
  void ExpandListItem(int item, ExpandAction action) override;
  int GetListIndent() const override;
  void SetListIndent(int pixels) override;
  bool GetListItemRegion(int item, Region& region) const override;
  bool InitListControl(Window* window) override;

  TreeView* Tree() const { return tree_.get(); }

 private:
  bool OnNotice(const TreeNotification& notice);
  bool Tell(ListMessage message, int item);

  std::unique_ptr<TreeView> tree_;
  bool doubleClicked_ = false;
  bool dragStarted_ = false;
};

}  // namespace zq::views

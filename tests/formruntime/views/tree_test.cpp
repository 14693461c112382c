// The layer's tree as the list of a dialog view, beside an outline with the same items.

#include <gmock/gmock.h>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/text_lines_view.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/tree_view_control.h"
#include "formruntime/views/view_window.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/windows.h"
#include "support/scripted_user.h"

namespace zq::views {
namespace {

using testing::ElementsAre;
using testing::Pair;

class TreeTest : public testing::Test {
 protected:
  TreeTest() {
    IgnoreError(view.AttachWindow(window));
    for (int kind : {1, 0}) {
      auto item = std::make_unique<TreeListItem>(
          [this, kind](ListControl&, ListMessage message, ListMessageBlock& block) {
            if (kind == 1) heard.emplace_back(message, block.item);
            return false;
          },
          kind, kListEditable | kListSelectable, false);
      const int left = kind == 1 ? 10 : 190;
      EXPECT_GE(item->Init(view, {10, left, 200, left + 170}, true, {}, nullptr, -1), 0);
      ListControl& list = *item.release()->GetListControl();
      // The outline puts an item inserted after -1 first, the tree last.
      const bool tree = kind == 1;
      const int first = list.InsertListItem(-1, -1, {.text = tree ? "Birds" : "Fish"});
      const int second = list.InsertListItem(-1, -1, {.text = tree ? "Fish" : "Birds"});
      const int parent = tree ? first : second;
      const int owl = list.InsertListItem(parent, -1, {.text = "owl"});
      list.InsertListItem(parent, owl, {.text = "finch"});
      if (!tree) {
        outlineList = &list;
        outlineBirds = second;
      }
      if (tree) {
        treeList = &list;
        this->birds = first;
        this->owl = owl;
      }
    }
    view.SetFocusItem(view.GetDialogItem(1));
  }

  TreeView& Tree() const { return *dynamic_cast<TreeViewControl&>(*treeList).Tree(); }
  Point LabelPoint(int item) const {
    Rect label;
    EXPECT_TRUE(Tree().LabelRect(item, label));
    return label.Centre();
  }

  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 260, 420}, .title = "Tree"});
  DialogView view;
  ListControl* treeList = nullptr;
  ListControl* outlineList = nullptr;
  int outlineBirds = -1;
  int birds = -1;
  int owl = -1;
  std::vector<std::pair<ListMessage, int>> heard;
};

TEST_F(TreeTest, FactoryGivesTheTreeUnlessTheFlagsAskForTheOutline) {
  EXPECT_TRUE(IsTreeViewAvailable());
  for (int kind : {1, 2}) {
    EXPECT_NE(dynamic_cast<TreeViewControl*>(CreateListControl(kind, {}, 0, window, {}, 0).get()),
              nullptr);
    for (uint32_t flags : {uint32_t{kListTwoColumns}, uint32_t{kListNoExpanders}}) {
      EXPECT_NE(
          dynamic_cast<TextLinesView*>(CreateListControl(kind, {}, flags, window, {}, 0).get()),
          nullptr);
    }
  }
}

TEST_F(TreeTest, KeysAndMouseExpandCollapseSelectAndEditALabel) {
  std::vector<int> selected;
  const auto note = [&] {
    selected.push_back(treeList->GetRelatedListItem(-1, ListRelation::kFirstSelected));
  };
  user.ClickLocal(LabelPoint(birds)).Do(note);
  user.Key(kRightArrowKey).Key(kDownArrowKey).Do(note);
  user.Key(kLeftArrowKey).Do(note).Key(kLeftArrowKey);
  user.Do([&] { EXPECT_FALSE(Tree().IsExpanded(birds)); });
  user.ClickAt(
      [&] { return std::optional(window->ToGlobal(Tree().ButtonRectOf(birds)->Centre())); });
  user.Do([&] { EXPECT_TRUE(Tree().IsExpanded(birds)); });
  user.Do([&] {
    outlineList->ExpandListItem(outlineBirds, ExpandAction::kExpand);
    TbxInvalRect(window->portRect);
  });
  user.Key(kReturnKey).Type("Fowl").Screenshot("tree_beside_outline").Key(kReturnKey);
  const auto owlLabel = [&] { return std::optional(window->ToGlobal(LabelPoint(owl))); };
  user.ClickAt(owlLabel).WaitTicks(40).ClickAt(owlLabel).Type("hawk").Key(kEscapeKey);
  user.Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  EXPECT_THAT(selected, ElementsAre(birds, owl, birds));
  EXPECT_EQ(Tree().Label(birds), "Fowl");
  EXPECT_EQ(Tree().Label(owl), "owl");  // Escape discarded the edit
  EXPECT_THAT(
      heard,
      ElementsAre(Pair(ListMessage::kWillExpand, birds), Pair(ListMessage::kCollapsed, birds),
                  Pair(ListMessage::kWillExpand, birds), Pair(ListMessage::kWillEditFirst, birds),
                  Pair(ListMessage::kEdited, birds), Pair(ListMessage::kWillEditFirst, owl)));
}

}  // namespace
}  // namespace zq::views

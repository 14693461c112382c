// The layer's tree as the list of a dialog view, beside an outline with the same items.

#include <gmock/gmock.h>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/list_control_calls.h"
#include "formruntime/views/text_lines_view.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/tree_view_control.h"
#include "formruntime/views/view_window.h"
#include "platform/graphics/port_guards.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/windows.h"
#include "support/scripted_user.h"

namespace zq::views {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Keeps what its items tell it.
class RecordingView : public DialogView {
 public:
  // Keeps the code with the first value, which for a double click is the item's id, and answers
  // that the message was handled.
  bool HandleObjectMessage(const ObjectMessage& message) override {
    messages.emplace_back(message.code, message.value1);
    return true;
  }
  std::vector<std::pair<int32_t, int32_t>> messages;
};

// Sets a tree on the left and an outline on the right of one window, both holding Birds with owl
// and finch, then Fish. The tests drive the tree; the outline is there to compare with.
class TreeTest : public testing::Test {
 protected:
  TreeTest() {
    IgnoreError(view.AttachWindow(window));
    // The tree is made first, which makes it the view's item 1, as later tests rely on.
    for (int kind : {1, 0}) {
      auto item = std::make_unique<TreeListItem>(
          [this, kind](ListControl&, ListMessage message, ListMessageBlock& block) {
            // Only the tree's messages are noted. The answer false refuses nothing, so opening and
            // editing go ahead.
            if (kind == 1) heard.emplace_back(message, block.item);
            return false;
          },
          kind, kListEditable | kListSelectable, false);
      // Each list is 170 wide: the tree spans 10 to 180 and the outline 190 to 360.
      const int left = kind == 1 ? 10 : 190;
      EXPECT_GE(item->Init(view, {10, left, 200, left + 170}, true, {}, nullptr, -1), 0);
      // After Init the view owns the item, so the pointer is released to avoid deleting it twice;
      // the reference stays good as long as the view keeps the item.
      ListControl& list = *item.release()->GetListControl();
      // The outline puts an item inserted after -1 first, the tree last.
      const bool tree = kind == 1;
      // The two top items go in by opposite orders, so both lists end up with Birds above Fish.
      const int first = list.InsertListItem(-1, -1, {.text = tree ? "Birds" : "Fish"});
      const int second = list.InsertListItem(-1, -1, {.text = tree ? "Fish" : "Birds"});
      const int parent = tree ? first : second;
      const int owl = list.InsertListItem(parent, -1, {.text = "owl"});
      // Names owl as the item to follow, since -1 would put finch in a different place in each
      // list.
      list.InsertListItem(parent, owl, {.text = "finch"});
      if (!tree) {
        outlineList = &list;
        outlineBirds = second;
      }
      if (tree) {
        treeList = &list;
        this->birds = first;
        // Written with this-> because the loop's own owl hides the member.
        this->owl = owl;
      }
    }
    // Key presses go to the item with the focus, so the scripted keys reach the tree.
    view.SetFocusItem(view.GetDialogItem(1));
  }

  // The cast is to a reference, so a control of another class throws instead of giving null.
  TreeView& Tree() const { return *dynamic_cast<TreeViewControl&>(*treeList).Tree(); }
  // Gives a point in the window's coordinates, as things stand at the moment of the call. Where
  // earlier steps move or reveal a row, the tests wrap it in a function to be called during the
  // script.
  Point LabelPoint(int item) const {
    Rect label;
    EXPECT_TRUE(Tree().LabelRect(item, label));
    return label.Centre();
  }

  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 260, 420}, .title = "Tree"});
  RecordingView view;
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
    // Either flag alone is enough to give the outline. The conversions give both values the one
    // type that the braced list needs.
    for (uint32_t flags : {uint32_t{kListTwoColumns}, uint32_t{kListNoExpanders}}) {
      EXPECT_NE(
          dynamic_cast<TextLinesView*>(CreateListControl(kind, {}, flags, window, {}, 0).get()),
          nullptr);
    }
  }
}

TEST_F(TreeTest, KeysAndMouseExpandCollapseSelectAndEditALabel) {
  std::vector<int> selected;
  // Run as a step of the script, so it notes the selection at that moment and not the final one.
  const auto note = [&] {
    selected.push_back(treeList->GetRelatedListItem(-1, ListRelation::kFirstSelected));
  };
  user.ClickLocal(LabelPoint(birds)).Do(note);
  // The right arrow opens Birds and the down arrow moves to owl.
  user.Key(kRightArrowKey).Key(kDownArrowKey).Do(note);
  // On a leaf the left arrow goes up to the parent; pressed again on the open parent, it closes
  // it.
  user.Key(kLeftArrowKey).Do(note).Key(kLeftArrowKey);
  user.Do([&] { EXPECT_FALSE(Tree().IsExpanded(birds)); });
  // The button's place is asked for when the click is played, after the keys before it have
  // changed the rows.
  user.ClickAt(
      [&] { return std::optional(window->ToGlobal(Tree().ButtonRectOf(birds)->Centre())); });
  user.Do([&] { EXPECT_TRUE(Tree().IsExpanded(birds)); });
  // Opens the outline to match the tree and has the window drawn anew, so that the screenshot
  // shows both lists alike.
  user.Do([&] {
    outlineList->ExpandListItem(outlineBirds, ExpandAction::kExpand);
    TbxInvalRect(window->portRect);
  });
  // The first Return opens the selected label for editing and the last one keeps what was typed.
  user.Key(kReturnKey).Type("Fowl").Screenshot("tree_beside_outline").Key(kReturnKey);
  const auto owlLabel = [&] { return std::optional(window->ToGlobal(LabelPoint(owl))); };
  // The clicks lie 40 ticks apart, so they count as two single ones: the first selects owl and the
  // second opens its label.
  user.ClickAt(owlLabel).WaitTicks(40).ClickAt(owlLabel).Type("hawk").Key(kEscapeKey);
  // The Escape before this one went to the label being edited; this one ends the modal loop.
  user.Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  EXPECT_THAT(selected, ElementsAre(birds, owl, birds));
  EXPECT_EQ(Tree().Label(birds), "Fowl");
  EXPECT_EQ(Tree().Label(owl), "owl");  // Escape discarded the edit
  // Opening is announced beforehand, closing afterwards. The edit of owl was discarded, so no
  // kEdited follows its kWillEditFirst.
  EXPECT_THAT(
      heard,
      ElementsAre(Pair(ListMessage::kWillExpand, birds), Pair(ListMessage::kCollapsed, birds),
                  Pair(ListMessage::kWillExpand, birds), Pair(ListMessage::kWillEditFirst, birds),
                  Pair(ListMessage::kEdited, birds), Pair(ListMessage::kWillEditFirst, owl)));
}

TEST_F(TreeTest, LongLabelsAreCutTheEnumerationEndsAndPlainLabelsLeaveEditingKeys) {
  const int finch = treeList->GetRelatedListItem(owl, ListRelation::kNextSibling);
  const int fish = treeList->GetRelatedListItem(birds, ListRelation::kNextSibling);
  const int last = treeList->InsertListItem(fish, -1, {.text = std::string(300, 'x')});
  ListItemInfo info;
  ASSERT_TRUE(treeList->GetListItemInfo(last, info));
  // Of the 300 letters given, 254 are kept.
  EXPECT_EQ(info.text->size(), 254u);
  std::vector<int> order;
  // Each answer is fed back as the next question, starting from -1 and stopping when -1 returns.
  // The walk goes down into Birds although it is closed.
  for (int at = -1;
       (at = treeList->GetRelatedListItem(at, ListRelation::kNextInEnumeration)) != -1;)
    order.push_back(at);
  EXPECT_THAT(order, ElementsAre(birds, owl, finch, fish, last));

  // A tree without an owner: an item without its label shows none, and an item opens, as nobody
  // refuses it.
  auto plain = CreateListControl(1, {10, 10, 100, 100}, 0, window, {}, 0);
  const int one = plain->InsertListItem(-1, -1, {.text = "one"});
  // A child of "one" with a reference but no text; nobody is there to be asked for its label.
  const int unlabelled = plain->InsertListItem(one, -1, {.reference = 9});
  // Without the editable flag these keys are not taken, which leaves them to whoever holds the
  // list.
  for (char key : {kReturnKey, kDeleteKey, kEnterKey, kEscapeKey, kTabKey})
    EXPECT_FALSE(plain->ListKey(key, 0)) << int(key);
  for (char key : {kDownArrowKey, kUpArrowKey}) EXPECT_TRUE(plain->ListKey(key, 0)) << int(key);
  plain->ExpandListItem(one, ExpandAction::kExpand);
  ASSERT_TRUE(plain->GetListItemInfo(one, info));
  EXPECT_TRUE(info.flags & kItemExpanded);
  ASSERT_TRUE(plain->GetListItemInfo(unlabelled, info));
  // The "?" tells a missing text from an empty one: the item must report a label, and it must be
  // "".
  EXPECT_EQ(info.text.value_or("?"), "");
  EXPECT_EQ(info.reference, 9);
  // The fixture's tree is editable, so here Return is taken and opens the label.
  Tree().Select(birds);
  EXPECT_TRUE(treeList->ListKey(kReturnKey, 0));
  EXPECT_TRUE(Tree().IsEditing());
  // Moving the focus away keeps the label being edited.
  TbxTESetText("Fowl", Tree().Editor());
  // Losing the focus ends the edit as Return does, keeping the text, where Escape would drop it.
  ListControlActivate(treeList, false, 0);
  EXPECT_FALSE(Tree().IsEditing());
  EXPECT_EQ(Tree().Label(birds), "Fowl");
}

// Item code may hold a list that could not be made: each call then gives "no list".
TEST(ListControlCalls, ANullControlAnswersNothing) {
  ListControl* none = nullptr;
  ListItemInfo info;
  // Both outputs start with values other than those expected, so the checks show that the calls
  // set them even without a list.
  ListHitPart part = ListHitPart::kText;
  bool dragStarted = true;
  EXPECT_EQ(ListControlInsertItem(none, -1, -1, {.text = "a"}), -1);
  EXPECT_EQ(ListControlGetRelatedItem(none, -1, ListRelation::kRoot), -1);
  EXPECT_EQ(ListControlHitTest(none, {5, 5}, part), -1);
  EXPECT_EQ(part, ListHitPart::kNothing);
  EXPECT_FALSE(ListControlClick(none, {5, 5}, 0, dragStarted));
  EXPECT_FALSE(dragStarted);
  EXPECT_FALSE(ListControlGetItemInfo(none, 0, info));
  EXPECT_FALSE(ListControlKey(none, 'a', 0));
  EXPECT_FALSE(ListControlEditCommand(none, ListEdit::kSelectAll));
  EXPECT_FALSE(ListControlRebuildHighlight(none, {0, 0}));
  EXPECT_EQ(ListControlGetItemCount(none), 0);
  EXPECT_EQ(ListControlGetIndent(none), 0);
  EXPECT_EQ(ListControlGetReference(none), 0);
  EXPECT_EQ(ListControlColumnEdges(none).right, 0);
  // These calls give no result; that they return at all is what is tested.
  ListControlDraw(none);
  ListControlDeleteItem(none, -1);
  ListControlSetBounds(none, {0, 0, 10, 10});
  ListControlUpdateNesting(none, true);
}

TEST_F(TreeTest, TheCallsReachTheControlItself) {
  // Counts children as well as top items: Birds, owl, finch and Fish. Without the children of
  // Birds, 2 remain.
  EXPECT_EQ(ListControlGetItemCount(treeList), 4);
  ListControlSetReference(treeList, 77);
  EXPECT_EQ(ListControlGetReference(treeList), 77);
  ListControlDeleteChildren(treeList, birds);
  EXPECT_EQ(ListControlGetItemCount(treeList), 2);
  EXPECT_EQ(ListControlGetRelatedItem(treeList, birds, ListRelation::kFirstChild), -1);
}

// The tree answers the list's calls for its items, their parts and regions, its bounds, its
// indent and the edit commands.
TEST_F(TreeTest, TheTreeAnswersTheListsCallsOnItsItemsPartsBoundsAndIndent) {
  treeList->SetListItemInfo(owl, {.text = "eagle", .reference = 9});
  // No item has this id, so the call changes nothing and adds nothing: the count below is still 4.
  treeList->SetListItemInfo(999, {.text = "none"});
  EXPECT_EQ(Tree().Label(owl), "eagle");
  ListItemInfo info;
  ASSERT_TRUE(treeList->GetListItemInfo(owl, info));
  EXPECT_EQ(info.reference, 9);
  EXPECT_EQ(treeList->GetListItemCount(), 4);

  // While Birds is closed owl has no row, and so no label to hit.
  treeList->ExpandListItem(birds, ExpandAction::kExpand);
  ListHitPart part = ListHitPart::kNothing;
  EXPECT_EQ(treeList->HitTestList(LabelPoint(owl), part), owl);
  EXPECT_EQ(part, ListHitPart::kText);
  EXPECT_EQ(treeList->HitTestList(Tree().ButtonRectOf(birds)->Centre(), part), birds);
  EXPECT_EQ(part, ListHitPart::kExpander);
  // Lies outside the list, whose top and left edges are both at 10.
  EXPECT_EQ(treeList->HitTestList({5, 5}, part), -1);
  EXPECT_EQ(part, ListHitPart::kNothing);

  // A dragged row's outline is its label.
  Region region;
  ASSERT_TRUE(treeList->GetListItemRegion(owl, region));
  Rect label;
  ASSERT_TRUE(Tree().LabelRect(owl, label));
  EXPECT_EQ(region.Bounds(), label);
  EXPECT_FALSE(treeList->GetListItemRegion(-1, region));

  // A child's label lies one indent right of its parent's; the indent has a least value.
  const auto step = [&] {
    Rect parent;
    Rect child;
    EXPECT_TRUE(Tree().LabelRect(birds, parent) && Tree().LabelRect(owl, child));
    return child.left - parent.left;
  };
  const int indent = treeList->GetListIndent();
  EXPECT_EQ(step(), indent);
  // The step between the labels must grow by the same 12, which shows that the indent is used for
  // placing rows and not just stored.
  treeList->SetListIndent(indent + 12);
  EXPECT_EQ(treeList->GetListIndent(), indent + 12);
  EXPECT_EQ(step(), indent + 12);
  // An indent of 2 is raised to the least value, 8.
  treeList->SetListIndent(2);
  EXPECT_EQ(treeList->GetListIndent(), 8);

  const Rect bounds{20, 12, 180, 170};
  // The new bounds must reach both the control and the layer's tree inside it, hence the two
  // checks.
  ListControlSetBounds(treeList, bounds);
  EXPECT_EQ(treeList->Bounds(), bounds);
  EXPECT_EQ(Tree().Bounds(), bounds);

  // No label is being edited yet, so there is nothing for the command to act on.
  EXPECT_FALSE(treeList->ListEditCommand(ListEdit::kSelectAll));
  // With true the item is not just brought into view: its label is opened for editing.
  ListControlRevealItem(treeList, owl, true);
  ASSERT_TRUE(Tree().IsEditing());
  EXPECT_EQ(Tree().EditedItem(), owl);
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kSelectAll));
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kCut));
  EXPECT_EQ(TbxTEGetText(Tree().Editor()), "");
  // The cut text is pasted twice, turning "eagle" into "eagleeagle".
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kPaste));
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kPaste));
  EXPECT_EQ(TbxTEGetText(Tree().Editor()), "eagleeagle");
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kSelectAll));
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kCopy));
  // Clearing leaves the clipboard alone, so the paste after it brings the copied text back.
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kClear));
  EXPECT_EQ(TbxTEGetText(Tree().Editor()), "");
  EXPECT_TRUE(treeList->ListEditCommand(ListEdit::kPaste));
  ListControlActivate(treeList, false, 0);
  EXPECT_EQ(Tree().Label(owl), "eagleeagle");
}

// Each relation walks the tree as it stands; expanding the top level opens every top item.
TEST_F(TreeTest, TheRelationsFollowTheTreeAndTheTopLevelExpandsWhole) {
  const int finch = treeList->GetRelatedListItem(owl, ListRelation::kNextSibling);
  const int fish = treeList->GetRelatedListItem(birds, ListRelation::kNextSibling);
  using enum ListRelation;
  // The name of the state goes into the failure message, as the same relation is asked for before
  // and after opening.
  const auto check = [&](const char* when,
                         std::initializer_list<std::tuple<int, ListRelation, int>> cases) {
    for (const auto& [item, relation, expected] : cases) {
      EXPECT_EQ(treeList->GetRelatedListItem(item, relation), expected)
          << when << ": " << item << " " << int(relation);
    }
  };
  // With Birds closed its children are passed over, so the next visible row is Fish. An item that
  // does not exist answers -1, as does a top item asked for its parent.
  check("closed", {{owl, kParent, birds},
                   {birds, kParent, -1},
                   {owl, kRoot, birds},
                   {finch, kPreviousSibling, owl},
                   {birds, kPreviousSibling, -1},
                   {birds, kNextVisible, fish},
                   {fish, kPreviousVisible, birds},
                   {99, kParent, -1}});
  // Here -1 stands for the top level as a whole.
  treeList->ExpandListItem(-1, ExpandAction::kExpand);
  EXPECT_TRUE(Tree().IsExpanded(birds));
  check("open", {{birds, kNextVisible, owl}, {fish, kPreviousVisible, finch}});
  treeList->ExpandListItem(-1, ExpandAction::kCollapse);
  EXPECT_FALSE(Tree().IsExpanded(birds));
}

// A double click on a leaf's label tells the view which item it chose; on an item with children it
// opens or closes the item, and that is all.
TEST_F(TreeTest, ADoubleClickTellsTheViewOfALeafAndTogglesAParent) {
  const auto label = [&](int item) {
    // Copies the item's id, since label has returned long before the step is played.
    return [this, item] { return std::optional(window->ToGlobal(LabelPoint(item))); };
  };
  bool opened = false;
  // The state is noted right after the double click, before later steps can change it.
  user.DoubleClickAt(label(birds)).Do([&] { opened = Tree().IsExpanded(birds); });
  // Waits one tick longer than the double-click time, so that the next press is not joined to the
  // clicks before it. By now Birds is open and owl has a row.
  user.WaitTicks(TbxGetDblTime() + 1).DoubleClickAt(label(owl)).Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  EXPECT_TRUE(opened);
  EXPECT_THAT(view.messages, ElementsAre(Pair(kListDoubleClickMessage, owl)));
}

// An item stored without a label asks its owner for one each time it is drawn or read.
TEST_F(TreeTest, AnItemWithoutALabelAsksItsOwnerForOne) {
  int asked = 0;
  auto list = CreateListControl(
      1, {10, 10, 100, 100}, 0, window,
      [&](ListControl&, ListMessage message, ListMessageBlock& block) {
        if (message != ListMessage::kNeedsTexts) return false;
        ++asked;
        // The answer false leaves the item without a text, which then reads as "".
        if (block.info.reference == 0) return false;
        block.info.text = "item " + std::to_string(block.info.reference);
        return true;
      },
      0);
  const int named = list->InsertListItem(-1, -1, {.reference = 7});
  const int unnamed = list->InsertListItem(-1, -1, {});
  auto& tree = *dynamic_cast<TreeViewControl&>(*list).Tree();
  EXPECT_EQ(tree.Label(named), "item 7");
  EXPECT_EQ(tree.Label(unnamed), "");
  // One question for each of the two labels read; inserting the items asked nothing, and nothing
  // has been drawn yet.
  EXPECT_EQ(asked, 2);
}

// While a row is dragged it leaves as its owner's reference in the layer's byte order, or as its
// label cut at the most that a drag carries; in another flavour, or with no row dragged, nothing
// leaves. The row is found after the first one has gone.
TEST_F(TreeTest, ADraggedRowLeavesAsItsReferenceOrItsLabel) {
  auto* item = dynamic_cast<TreeListItem*>(view.GetDialogItem(1));
  ASSERT_NE(item, nullptr);
  const int fish = treeList->GetRelatedListItem(birds, ListRelation::kNextSibling);
  // One letter more than a drag carries, so that the cut shows.
  const std::string label(TreeListItem::kMostDraggedText + 1, 'f');
  treeList->SetListItemInfo(fish, {.text = label, .reference = 0x01020304});
  // Birds takes its children along, and Fish becomes the first row while keeping its id. An id and
  // a row's position therefore no longer agree.
  ListControlDeleteItem(treeList, birds);
  Rect shown;
  ASSERT_TRUE(Tree().LabelRect(fish, shown));
  // Starts near the label's corner, as the centre of so long a label could lie beyond the list's
  // edge.
  const Point start = window->ToGlobal(shown.TopLeft() + Point{4, 4});
  Bytes reference;
  Bytes text;
  bool other = true;
  // The button stays down while the step runs, because the data can be had only during the drag.
  user.DragAndHold(start, start + Point{0, 40}).Do([&] {
    EXPECT_TRUE(item->GetDragData(kListItemFlavour, reference));
    EXPECT_TRUE(item->GetDragData(kTextFlavour, text));
    other = item->GetDragData("PICT"_cc, text);
  });
  user.Release().Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  // The lowest byte leaves first: 0x01020304 goes out as 04 03 02 01.
  EXPECT_EQ(reference, (Bytes{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(std::string(text.begin(), text.end()), label.substr(0, TreeListItem::kMostDraggedText));
  EXPECT_FALSE(other);
  Bytes after;
  EXPECT_FALSE(item->GetDragData(kTextFlavour, after)) << "the drag is over";
}

// The tree's first row has the id 0, which leaves like any other.
TEST_F(TreeTest, TheFirstRowLeavesWhenDragged) {
  auto* item = dynamic_cast<TreeListItem*>(view.GetDialogItem(1));
  ASSERT_NE(item, nullptr);
  // The case depends on this id, as -1 and not 0 means "no row"; code that took 0 for none would
  // refuse the drag.
  ASSERT_EQ(birds, 0);
  treeList->SetListItemInfo(birds, {.text = "Birds", .reference = 0x0A0B0C0D});
  const Point start = window->ToGlobal(LabelPoint(birds));
  Bytes reference;
  Bytes text;
  user.DragAndHold(start, start + Point{0, 40}).Do([&] {
    EXPECT_TRUE(item->GetDragData(kListItemFlavour, reference));
    EXPECT_TRUE(item->GetDragData(kTextFlavour, text));
  });
  user.Release().Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  EXPECT_EQ(reference, (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
  EXPECT_EQ(std::string(text.begin(), text.end()), "Birds");
}

// Between the begin and end of an update the tree neither draws nor asks to be drawn.
TEST_F(TreeTest, WhileUpdatingTheTreeAsksForNoDrawing) {
  // Empties the update region, which still holds what the window's creation and the inserted items
  // asked for. TbxValidRect works on the current port, so the window is made current for the call.
  const auto validated = [&] {
    const ScopedPort port(window);
    TbxValidRect(window->portRect);
  };
  validated();
  // The value false begins the update and true ends it.
  ListControlUpdateNesting(treeList, false);
  treeList->SetListItemInfo(owl, {.text = "eagle"});
  // Opens Birds while drawing is held back, so that owl has a row by the time the later change is
  // made.
  treeList->ExpandListItem(birds, ExpandAction::kToggle);
  EXPECT_TRUE(window->updateRgn.IsEmpty());
  ListControlUpdateNesting(treeList, true);
  EXPECT_EQ(Tree().Label(owl), "eagle");
  // The update is over, so the same kind of change now has to mark the list for drawing.
  treeList->SetListItemInfo(owl, {.text = "hawk"});
  EXPECT_TRUE(window->updateRgn.Bounds().Contains(treeList->Bounds().Centre()));
}

}  // namespace
}  // namespace zq::views

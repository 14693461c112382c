// The outline under the user's keys and clicks once it holds more rows than it shows: the
// selection moves and stays in view, the scroll bar and the expanders answer, the parts of a row
// are told apart, and the view's edit commands reach the text being edited.

#include <gmock/gmock.h>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/list_box_item.h"
#include "formruntime/views/list_control_calls.h"
#include "formruntime/views/text_lines_view.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/view_window.h"
#include "platform/graphics/colour.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq::views {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pair;

constexpr int kRowCount = 20;

std::string TextOf(const ListControl& list, int item) {
  ListItemInfo info;
  return list.GetListItemInfo(item, info) ? info.text.value_or("") : "?";
}

class RecordingView : public DialogView {
 public:
  bool HandleObjectMessage(const ObjectMessage& message) override {
    messages.push_back(message.code);
    return true;
  }
  std::vector<int32_t> messages;
};

// An outline of twenty rows, "row 0" at the top, in a list that shows about half of them.
class OutlineNavigationTest : public testing::Test {
 protected:
  // Each outline gets a window and a view of its own.
  void MakeOutline(uint32_t flags, int kind = 0) {
    window = TbxNewWindow({.bounds = {40, 40, 280, 360}, .title = "Outline"});
    views_.push_back(std::make_unique<RecordingView>());
    IgnoreError(View().AttachWindow(window));
    rows.clear();
    heard.clear();
    auto item = std::make_unique<TreeListItem>(
        [this](ListControl&, ListMessage message, ListMessageBlock& block) {
          heard.emplace_back(message, block.item);
          return false;
        },
        kind, flags, false);
    outline = item.get();
    ASSERT_EQ(item->Init(View(), {10, 10, 180, 200}, true, {}, nullptr, -1), 0);
    item.release();
    int after = -1;
    for (int i = 0; i < kRowCount; ++i) {
      after = List().InsertListItem(-1, after, {.text = "row " + std::to_string(i)});
      rows.push_back(after);
    }
    View().SetFocusItem(outline);
  }

  RecordingView& View() const { return *views_.back(); }

  ListControl& List() const { return *outline->GetListControl(); }
  TextLinesView& Lines() const { return dynamic_cast<TextLinesView&>(List()); }
  int Selected() const { return List().GetRelatedListItem(-1, ListRelation::kFirstSelected); }
  std::vector<int> AllSelected() const {
    std::vector<int> selected;
    for (int at = Selected(); at != -1;
         at = List().GetRelatedListItem(at, ListRelation::kFirstSelected)) {
      selected.push_back(at);
    }
    return selected;
  }
  int IndexOf(int item) const {
    const auto at = std::find(rows.begin(), rows.end(), item);
    return at == rows.end() ? -1 : int(at - rows.begin());
  }
  int PageRows() const { return Lines().GetListArea().Height() / Lines().RowHeight(); }
  int TopRow() const { return Lines().ScrollOffset() / Lines().RowHeight(); }
  int BarValue() const { return TbxGetControlValue(Lines().ScrollBar()); }
  Rect RowRect(int item) const {
    Rect row;
    EXPECT_TRUE(Lines().GetItemRowRect(item, row));
    return row;
  }
  bool IsShownWhole(int item) const {
    Rect row;
    const Rect area = Lines().GetListArea();
    return Lines().GetItemRowRect(item, row) && row.top >= area.top && row.bottom <= area.bottom;
  }
  Point TextPoint(int item) const { return {RowRect(item).left + 40, RowRect(item).Centre().v}; }
  void Run() { View().Handler().RunViewModalLoop(); }

  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 280, 360}, .title = "Lists"});
  TreeListItem* outline = nullptr;
  std::vector<int> rows;
  std::vector<std::pair<ListMessage, int>> heard;

 private:
  std::vector<std::unique_ptr<RecordingView>> views_;
};

TEST_F(OutlineNavigationTest, ArrowsMoveTheSelectionAndTheListFollowsIt) {
  MakeOutline(kListSelectable);
  ASSERT_EQ(PageRows(), 10);
  struct Moment {
    int row;
    int top;
    bool operator==(const Moment&) const = default;
  };
  std::vector<Moment> moments;
  const auto note = [&] {
    EXPECT_EQ(TopRow(), BarValue());
    if (Selected() != -1) {
      EXPECT_TRUE(IsShownWhole(Selected())) << IndexOf(Selected());
    }
    moments.push_back({IndexOf(Selected()), TopRow()});
  };
  // Down without a selection takes the first row; the eleventh row down scrolls by one.
  user.Key(kDownArrowKey).Do(note);
  for (int i = 0; i < 10; ++i) user.Key(kDownArrowKey);
  user.Do(note);
  user.Key(kUpArrowKey).Do(note);
  for (int i = 0; i < 12; ++i) user.Key(kUpArrowKey);
  user.Do(note);  // it stopped at the first row
  user.Key(kEscapeKey);
  Run();
  EXPECT_THAT(moments, ElementsAre(Moment{0, 0}, Moment{10, 1}, Moment{9, 1}, Moment{0, 0}));
}

TEST_F(OutlineNavigationTest, HomeEndAndPageKeysScrollWithinTheRows) {
  MakeOutline(kListSelectable);
  std::vector<int> tops;
  const auto note = [&] {
    EXPECT_EQ(TopRow(), BarValue());
    tops.push_back(TopRow());
  };
  user.Key(kEndKey).Do(note).Key(kHomeKey).Do(note);
  user.Key(kPageDownKey).Do(note).Key(kPageDownKey).Do(note);
  user.Key(kPageUpKey).Do(note).Key(kPageUpKey).Do(note);
  user.Key(kEscapeKey);
  Run();
  // Ten rows fit: the end shows rows 10 to 19, and a page down stops there.
  EXPECT_THAT(tops, ElementsAre(10, 0, 10, 10, 0, 0));
  EXPECT_EQ(Selected(), -1);  // scrolling selects nothing
  EXPECT_TRUE(IsShownWhole(rows[0]));
}

// With several rows allowed, the arrows add the next row to the selection, or take it away.
TEST_F(OutlineNavigationTest, InAListOfManySelectionsTheArrowsToggleTheNextRow) {
  MakeOutline(kListSelectable | kListMultipleSelection);
  std::vector<std::vector<int>> moments;
  const auto note = [&] { moments.push_back(AllSelected()); };
  user.ClickAt([&] { return std::optional(window->ToGlobal(TextPoint(rows[3]))); }).Do(note);
  user.Key(kDownArrowKey).Do(note).Key(kDownArrowKey).Do(note);
  user.Key(kUpArrowKey).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(moments, ElementsAre(ElementsAre(rows[3]), ElementsAre(rows[3], rows[4]),
                                   ElementsAre(rows[3]), ElementsAre(rows[2], rows[3])));
}

TEST_F(OutlineNavigationTest, DeleteKeysRemoveTheSelectedRowsOnlyWhereTheListAllowsIt) {
  struct Case {
    uint32_t flags;
    char key;
    int left;
    size_t heard;
  } cases[] = {
      {0, kDeleteKey, kRowCount, 0},
      {kListDeleteKeys, kDeleteKey, kRowCount - 2, 0},
      {kListDeleteKeys | kListTellsDeletion, kBackspaceKey, kRowCount - 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    MakeOutline(c.flags | kListSelectable | kListMultipleSelection);
    const int first = rows[2];
    const int second = rows[5];
    user.ClickAt([&] { return std::optional(window->ToGlobal(TextPoint(first))); });
    user.ClickAt([&] { return std::optional(window->ToGlobal(TextPoint(second))); }, kCommandKey);
    user.Do([&] { EXPECT_THAT(AllSelected(), ElementsAre(first, second)); });
    user.Key(c.key).Key(kEscapeKey);
    Run();
    EXPECT_EQ(List().GetListItemCount(), c.left);
    EXPECT_EQ(heard.size(), c.heard);
    if (c.left < kRowCount) {
      EXPECT_EQ(AllSelected(), std::vector<int>{});
    }
  }
}

TEST_F(OutlineNavigationTest, ClickingBesideTheRowsSelectsNothingAndItsDoubleClickSaysNothing) {
  MakeOutline(kListSelectable);
  // Five rows, so that the list has room below them.
  for (int i = 5; i < kRowCount; ++i) List().DeleteListItem(rows[i]);
  const auto below = [&] {
    return std::optional(window->ToGlobal(Point{RowRect(rows[4]).left + 40, 160}));
  };
  user.ClickAt([&] { return std::optional(window->ToGlobal(TextPoint(rows[1]))); });
  user.Do([&] { EXPECT_EQ(Selected(), rows[1]); });
  user.ClickAt(below).Do([&] { EXPECT_EQ(Selected(), -1); });
  user.WaitTicks(TbxGetDblTime() + 1).DoubleClickAt(below);
  user.Key(kEscapeKey);
  Run();
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(View().messages.empty());
}

// A double click on a row's text selects it and tells the view; the second click of a pair that
// comes too late only selects again.
TEST_F(OutlineNavigationTest, ADoubleClickOnARowTellsTheView) {
  MakeOutline(kListSelectable);
  const auto text = [&](int index) {
    return [this, index] { return std::optional(window->ToGlobal(TextPoint(rows[index]))); };
  };
  std::vector<size_t> told;
  const auto note = [&] { told.push_back(View().messages.size()); };
  user.DoubleClickAt(text(2)).Do(note);
  user.WaitTicks(TbxGetDblTime() + 1).ClickAt(text(3)).WaitTicks(TbxGetDblTime() + 1);
  user.ClickAt(text(3)).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_EQ(Selected(), rows[3]);
  EXPECT_THAT(told, ElementsAre(1u, 1u));
  EXPECT_THAT(View().messages, ElementsAre(kListDoubleClickMessage));
}

// With two columns, the plain arrows move the selection between the columns of a row that has a
// second one; with the command key they close and open the row.
TEST_F(OutlineNavigationTest, SideArrowsSwitchColumnsAndWithTheCommandKeyCollapseAndExpand) {
  MakeOutline(kListSelectable | kListTwoColumns);
  List().DeleteListItem(-1);
  const int birds = List().InsertListItem(-1, -1, {.text = "Birds", .text2 = "many"});
  List().InsertListItem(birds, -1, {.text = "owl", .text2 = "one"});
  const int mute = List().InsertListItem(-1, birds, {.text = "Mute", .flags = kItemNoSecondColumn});
  const auto inSecond = [&](int item) {
    return (Lines().Record(item)->state & kStateSecondColumnSelected) != 0;
  };
  std::vector<std::tuple<int, bool, int>> moments;
  const auto note = [&] {
    moments.emplace_back(Selected(), inSecond(Selected()), Lines().VisibleCount());
  };
  user.Key(kDownArrowKey).Do(note);
  user.Key(kRightArrowKey).Do(note).Key(kLeftArrowKey).Do(note);
  user.Key(kRightArrowKey, kCommandKey).Do(note).Key(kLeftArrowKey, kCommandKey).Do(note);
  user.Do([&] { List().ExpandListItem(birds, ExpandAction::kCollapse); });
  user.Key(kDownArrowKey).Key(kRightArrowKey).Do(note);
  user.Key(kRightArrowKey, kCommandKey).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(moments, ElementsAre(std::tuple{birds, false, 2}, std::tuple{birds, true, 2},
                                   std::tuple{birds, false, 2}, std::tuple{birds, false, 3},
                                   std::tuple{birds, false, 2}, std::tuple{mute, false, 2},
                                   std::tuple{mute, false, 2}));
  EXPECT_THAT(heard, ElementsAre(Pair(ListMessage::kWillExpand, birds),
                                 Pair(ListMessage::kCollapsed, birds)));
}

// Each part of a row answers the hit test by its own code; the columns' edges place them.
TEST_F(OutlineNavigationTest, HitTestNamesThePartOfTheRowUnderThePoint) {
  MakeOutline(kListSelectable | kListTwoColumns | kListIcons);
  List().DeleteListItem(-1);
  const int birds = List().InsertListItem(
      -1, -1, {.text = "Birds", .text2 = "many", .flags = kItemChildrenMarker, .icon = 128});
  const int fish = List().InsertListItem(-1, birds, {.text = "Fish", .text2 = "few"});
  const int mute = List().InsertListItem(-1, fish, {.text = "Mute", .flags = kItemNoSecondColumn});
  const Rect area = Lines().GetListArea();
  const ListControl::ColumnEdges edges = List().GetListColumnEdges();
  const Rect& bounds = List().Bounds();
  EXPECT_EQ(edges.textLeft, area.left + 3);
  EXPECT_EQ(edges.divider, bounds.left + (bounds.Width() / 3) * 2);
  EXPECT_EQ(edges.column2Left, edges.divider + 3 + 2);
  EXPECT_EQ(edges.right, area.right - 2);

  const auto at = [&](int item, int h) { return Point{h, RowRect(item).Centre().v}; };
  const int expander = area.left + 3 + 8;
  const int plainText = area.left + 3 + 16 + 4 + 2;  // no icon: the text follows the expander
  const int icon = plainText + 8;                    // within the icon that precedes the text
  struct Case {
    Point point;
    int item;
    ListHitPart part;
  } cases[] = {
      {at(birds, expander), birds, ListHitPart::kExpander},
      {at(fish, expander), -1, ListHitPart::kNothing},  // nothing to open
      {at(birds, icon), birds, ListHitPart::kIcon},
      {at(fish, icon), fish, ListHitPart::kText},
      {at(birds, icon + 20), birds, ListHitPart::kText},
      {at(birds, edges.column2Left + 2), birds, ListHitPart::kSecondText},
      {at(mute, edges.column2Left + 2), -1, ListHitPart::kNothing},
      {at(fish, edges.divider + 1), -1, ListHitPart::kDivider},
      {at(fish, edges.divider - 4), -1, ListHitPart::kNothing},          // past the text
      {{bounds.right - 8, bounds.top + 30}, -1, ListHitPart::kNothing},  // the scroll bar
      {{area.left + 40, area.bottom - 4}, -1, ListHitPart::kNothing},    // below the rows
      {{bounds.left - 5, bounds.top + 5}, -1, ListHitPart::kNothing},
  };
  for (const Case& c : cases) {
    ListHitPart part = ListHitPart::kText;
    EXPECT_EQ(List().HitTestList(c.point, part), c.item) << c.point.h << "," << c.point.v;
    EXPECT_EQ(part, c.part) << c.point.h << "," << c.point.v;
  }
  // With one column there are no other edges.
  auto single = CreateListControl(0, {10, 10, 180, 200}, 0, window, {}, 0);
  const ListControl::ColumnEdges one = single->GetListColumnEdges();
  const int left = dynamic_cast<TextLinesView&>(*single).GetListArea().left;
  EXPECT_EQ(one.textLeft, left + 3);
  EXPECT_THAT((std::array{one.divider, one.column2Left, one.right}),
              ElementsAre(left - 2, left - 2, left - 2));
}

// A child's text lies one indent further right than its parent's.
TEST_F(OutlineNavigationTest, TheIndentPlacesTheTextOfEachLevel) {
  for (int kind : {0, 3}) {
    auto list = CreateListControl(kind, {10, 10, 180, 200}, 0, window, {}, 0);
    EXPECT_EQ(ListControlGetIndent(list.get()), kind == 0 ? 16 : 20);
    ListControlSetIndent(list.get(), 40);
    EXPECT_EQ(ListControlGetIndent(list.get()), 40);
    const int parent = list->InsertListItem(-1, -1, {.text = "parent", .flags = kItemExpanded});
    const int child = list->InsertListItem(parent, -1, {.text = "child"});
    auto& lines = dynamic_cast<TextLinesView&>(*list);
    Rect parentRow;
    Rect childRow;
    ASSERT_TRUE(lines.GetItemRowRect(parent, parentRow));
    ASSERT_TRUE(lines.GetItemRowRect(child, childRow));
    const int textLeft = lines.GetListArea().left + 3 + 16 + 4;
    ListHitPart part = ListHitPart::kNothing;
    EXPECT_EQ(list->HitTestList({textLeft + 2, parentRow.Centre().v}, part), parent);
    EXPECT_EQ(part, ListHitPart::kText);
    EXPECT_EQ(list->HitTestList({textLeft + 2, childRow.Centre().v}, part), -1) << kind;
    EXPECT_EQ(list->HitTestList({textLeft + 40 + 2, childRow.Centre().v}, part), child) << kind;
    EXPECT_EQ(part, ListHitPart::kText);
  }
}

TEST_F(OutlineNavigationTest, NewBoundsKeepTheDividerInProportionAndWithinTheList) {
  struct Case {
    Rect from;
    Rect to;
    Rect stored;
    int divider;
  } cases[] = {
      {{0, 0, 100, 300}, {0, 0, 100, 600}, {0, 0, 100, 600}, 400},
      {{0, 0, 100, 300}, {0, 100, 100, 160}, {0, 100, 100, 160}, 140},
      {{0, 0, 100, 300}, {0, 0, 100, 24}, {0, 0, 100, 24}, 20},    // not nearer the left than 20
      {{0, 0, 100, 0}, {0, 0, 100, 300}, {0, 0, 100, 300}, 20},    // no width before
      {{0, 0, 100, 300}, {0, 50, 100, 54}, {0, 50, 100, 54}, 50},  // under 6 wide
      {{0, 0, 100, 300}, {60, 50, 40, 30}, {60, 50, 60, 50}, 50},  // upside down
  };
  for (const Case& c : cases) {
    auto list = CreateListControl(0, c.from, kListTwoColumns, window, {}, 0);
    ListControlSetBounds(list.get(), c.to);
    EXPECT_EQ(list->Bounds(), c.stored);
    EXPECT_EQ(list->GetListColumnEdges().divider, c.divider) << c.to.right;
    const Control* bar = dynamic_cast<TextLinesView&>(*list).ScrollBar();
    EXPECT_EQ(bar->rect,
              (Rect{c.stored.top, c.stored.right - 16, c.stored.bottom, c.stored.right}));
  }
}

// The arrows move by a row, the grey areas by a page, and the thumb to where it is let go.
TEST_F(OutlineNavigationTest, TheScrollBarScrollsByRowsPagesAndTheThumb) {
  MakeOutline(kListSelectable);
  const Rect bar = Lines().ScrollBar()->rect;
  const Point down{bar.left + 8, bar.bottom - 8};
  const Point up{bar.left + 8, bar.top + 8};
  const Point pageDown{bar.left + 8, bar.bottom - 30};
  std::vector<int> tops;
  const auto note = [&] {
    EXPECT_EQ(TopRow(), BarValue());
    tops.push_back(TopRow());
  };
  user.ClickLocal(down).Do(note).ClickLocal(down).Do(note).ClickLocal(up).Do(note);
  user.ClickLocal(pageDown).Do(note);
  user.Key(kHomeKey).Do(note);
  user.DragAt(
      [&] {
        return std::optional(window->ToGlobal(Point{bar.left + 8, bar.top + 24}));
      },
      {0, 400});
  user.Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(tops, ElementsAre(1, 2, 1, 10, 0, 10));
}

// The outline's expander opens its row only when the button is let go over it; the tree's style
// opens it at the press.
TEST_F(OutlineNavigationTest, AnExpanderTogglesWhenReleasedOverItOrAtOnceInTheTreeStyle) {
  struct Case {
    int kind;
    bool releasedOver;
    bool expanded;
  } cases[] = {{0, true, true}, {0, false, false}, {3, true, true}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.releasedOver);
    MakeOutline(kListSelectable, c.kind);
    const int parent = rows[0];
    const int child = List().InsertListItem(parent, -1, {.text = "child"});
    const Rect row = RowRect(parent);
    const int left = row.left + 3;  // the first level has no indent
    const Point expander = window->ToGlobal(Point{left + 8, row.Centre().v});
    if (c.releasedOver) {
      user.Click(expander);
    } else {
      user.Drag(expander, expander + Point{120, 60});
    }
    user.Key(kEscapeKey);
    Run();
    EXPECT_EQ(Lines().Record(parent)->state & kStateExpanded ? true : false, c.expanded);
    EXPECT_EQ(Lines().VisibleCount(), kRowCount + (c.expanded ? 1 : 0));
    EXPECT_EQ(Selected(), -1);  // an expander selects nothing
    (void)child;
  }
}

// A row's icon stands in the 16-by-16 square that ends 4 pixels before its text, level with the
// row's top.
TEST_F(OutlineNavigationTest, AnIconStandsInItsSquareBeforeTheText) {
  MakeOutline(kListSelectable | kListIcons);
  List().DeleteListItem(-1);
  const int birds = List().InsertListItem(-1, -1, {.text = "Birds", .icon = 128});
  const int textLeft = Lines().GetListArea().left + 3 + 16 + 4 + 20;  // after the expander's room
  const auto inkInSquare = [&](int item) {
    const int top = RowRect(item).top;
    return CountPixels(window->portBits, {top, textLeft - 20, top + 16, textLeft - 4},
                       kBlackPixel);
  };
  int withIcon = 0, beside = 0;
  user.WaitTicks(1).Do([&] {
    withIcon = inkInSquare(birds);
    const int top = RowRect(birds).top;
    beside = CountPixels(window->portBits, {top, textLeft - 4, top + 16, textLeft}, kBlackPixel);
  });
  user.Key(kEscapeKey);
  Run();
  EXPECT_GT(withIcon, 0);
  EXPECT_EQ(beside, 0) << "the gap between the icon and the text";
}

// With two columns a grey line stands just right of the divider down the whole list, below the
// last row as well as beside the rows.
TEST_F(OutlineNavigationTest, TheColumnDividerRunsDownTheWholeList) {
  MakeOutline(kListSelectable | kListTwoColumns);
  List().DeleteListItem(-1);
  const int owl = List().InsertListItem(-1, -1, {.text = "owl", .text2 = "bird"});
  int inked = 0, height = 0;
  user.WaitTicks(1).Do([&] {
    const int x = List().GetListColumnEdges().divider + 1;
    const Rect below{RowRect(owl).bottom, x, Lines().GetListArea().bottom, x + 1};
    height = below.Height();
    inked = height - CountPixels(window->portBits, below, kWhitePixel);
  });
  user.Key(kEscapeKey);
  Run();
  EXPECT_GT(height, 40);
  EXPECT_GE(inked, height / 2 - 1) << "every other pixel of the grey pattern";
}

// An expander shows which way its row stands: it points right while the row is closed, and down
// once it is open. The closed triangle's left edge runs from 4 pixels above the centre to 4 below,
// the open one's top edge from 4 pixels left of it to 4 right.
TEST_F(OutlineNavigationTest, AnExpanderPointsDownOnceItsRowIsOpen) {
  MakeOutline(kListSelectable);
  const int parent = rows[0];
  List().InsertListItem(parent, -1, {.text = "child"});
  const Rect row = RowRect(parent);
  const Point centre{row.left + 3 + 8, row.top + 8};
  // Only the closed triangle reaches below the centre on its left, out to its corners; only the
  // open one right of it above, out to its top corners.
  const Point closedOnly = centre + Point{-2, 3}, openOnly = centre + Point{3, -2};
  const Point closedTop = centre + Point{-2, -4}, closedBottom = centre + Point{-2, 4};
  const Point openLeft = centre + Point{-4, -2}, openRight = centre + Point{4, -2};
  std::vector<std::vector<bool>> inked;
  const auto note = [&] {
    const auto ink = [&](Point at) { return PixelAt(window->portBits, at) != kWhitePixel; };
    inked.push_back({ink(closedOnly), ink(closedTop), ink(closedBottom),
                     ink(closedBottom + Point{0, 1}), ink(openOnly), ink(openLeft), ink(openRight),
                     ink(openLeft - Point{1, 0})});
  };
  user.WaitTicks(1).Do(note).Click(window->ToGlobal(centre)).WaitTicks(1).Do(note);
  user.Key(kEscapeKey);
  Run();
  EXPECT_THAT(inked, ElementsAre(ElementsAre(true, true, true, false, false, false, false, false),
                                 ElementsAre(false, false, false, false, true, true, true, false)));
}

// Cut, copy, paste, clear and select all go from the view to the text being edited, and to
// nothing while no text is.
TEST_F(OutlineNavigationTest, TheViewsEditCommandsReachTheTextBeingEdited) {
  MakeOutline(kListSelectable | kListEditable);
  const int row = rows[1];
  std::vector<std::string> texts;
  const auto note = [&] { texts.emplace_back(Lines().EditorText()); };
  user.Do([&] { EXPECT_FALSE(View().SelectAll()); });
  user.ClickAt([&] { return std::optional(window->ToGlobal(TextPoint(row))); });
  user.Do([&] { EXPECT_FALSE(View().Cut()); });
  user.Key(kReturnKey).Do([&] { ASSERT_TRUE(Lines().IsEditing()); }).Do(note);
  user.Do([&] { EXPECT_TRUE(View().Cut()); }).Do(note);
  user.Do([&] { EXPECT_TRUE(View().Paste()); }).Do([&] { EXPECT_TRUE(View().Paste()); }).Do(note);
  user.Do([&] { EXPECT_TRUE(View().SelectAll()); }).Do([&] { EXPECT_TRUE(View().Copy()); });
  user.Do([&] { EXPECT_TRUE(View().Clear()); }).Do(note);
  user.Do([&] { EXPECT_TRUE(View().Paste()); }).Do(note);
  user.Key(kReturnKey).Key(kEscapeKey);
  Run();
  EXPECT_THAT(texts, ElementsAre("row 1", "", "row 1row 1", "", "row 1row 1"));
  EXPECT_EQ(TextOf(List(), row), "row 1row 1");
}

// A list with a header shows its owner's column titles above the rows; a click on the header
// selects nothing.
class TitledList : public TreeListItem {
 public:
  TitledList() : TreeListItem(nullptr, 0, kListSelectable | kListTwoColumns, true) {}
  void GetHeaderTitles(std::string& first, std::string& second) const override {
    TreeListItem::GetHeaderTitles(first, second);
    EXPECT_TRUE(first.empty() && second.empty());
    first = "Name";
    second = "Kind";
    ++asked;
  }
  mutable int asked = 0;
};

TEST_F(OutlineNavigationTest, AHeaderShowsTheColumnTitlesAndTakesNoClicks) {
  MakeOutline(kListSelectable);
  auto owned = std::make_unique<TitledList>();
  TitledList* titled = owned.get();
  const Rect rect{10, 210, 120, 310};
  ASSERT_GE(titled->Init(View(), rect, true, {}, nullptr, -1), 0);
  owned.release();
  ListControl& list = *titled->GetListControl();
  EXPECT_EQ(list.Bounds(), (Rect{rect.top + 17, rect.left, rect.bottom, rect.right}));
  const int row = list.InsertListItem(-1, -1, {.text = "owl", .text2 = "bird"});
  Rect rowRect;
  ASSERT_TRUE(dynamic_cast<TextLinesView&>(list).GetItemRowRect(row, rowRect));
  const Point header = window->ToGlobal(Point{rect.left + 30, rect.top + 8});
  const Point first = window->ToGlobal(Point{rowRect.left + 30, rowRect.Centre().v});
  user.Do([&] { TbxInvalRect(window->portRect); }).WaitTicks(2);
  user.Click(header).Do([&] {
    EXPECT_GT(titled->asked, 0);
    EXPECT_EQ(list.GetRelatedListItem(-1, ListRelation::kFirstSelected), -1);
  });
  user.Click(first).Key(kEscapeKey);
  Run();
  EXPECT_EQ(list.GetRelatedListItem(-1, ListRelation::kFirstSelected), row);
}

// Drawn offscreen, the items that lie where a list box draws itself are drawn into the window
// afterwards, those too small to show anything left out.
TEST_F(OutlineNavigationTest, OffscreenTheItemsOverAListBoxAreDrawnAfterItWhenTheyCanBe) {
  MakeOutline(kListSelectable);
  std::unique_ptr<DialogItem> box = View().CreateItemOfKind("LstM"_cc);
  ASSERT_GE(box->Init(View(), {10, 210, 200, 310}, true, {}, nullptr, -1), 0);
  box.release();
  std::vector<TitledList*> titled;
  for (const Rect rect : {Rect{20, 220, 39, 300}, Rect{60, 220, 120, 300}}) {
    auto owned = std::make_unique<TitledList>();
    titled.push_back(owned.get());
    ASSERT_GE(owned->Init(View(), rect, true, {}, nullptr, -1), 0);
    owned.release();
  }
  View().SetOffscreenDrawing(true);
  View().DrawItems();
  EXPECT_EQ(titled[0]->asked, 0);  // 19 pixels high
  EXPECT_EQ(titled[1]->asked, 1);
}

// A click with the control key is the context click, which the list leaves to its item: it
// selects nothing and opens nothing.
TEST_F(OutlineNavigationTest, AControlClickSelectsNothing) {
  MakeOutline(kListSelectable | kListEditable);
  const auto row = [&] { return std::optional(window->ToGlobal(TextPoint(rows[1]))); };
  user.ClickAt(row, kControlKey).Do([&] {
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(Lines().IsEditing());
  });
  user.ClickAt(row).Key(kEscapeKey);
  Run();
  EXPECT_EQ(Selected(), rows[1]);
}

// Item code reaches a live control through the flat calls as it would through the control.
TEST_F(OutlineNavigationTest, TheFlatCallsRevealEditChangeAndDeleteThroughALiveControl) {
  MakeOutline(kListSelectable | kListEditable);
  ListControl* list = &List();
  ListControlRevealItem(list, rows[15], false);
  EXPECT_EQ(TopRow(), 15 + 1 - PageRows());
  EXPECT_TRUE(IsShownWhole(rows[15]));
  EXPECT_FALSE(Lines().IsEditing());
  ListControlRevealItem(list, rows[2], true);
  EXPECT_EQ(TopRow(), 2);
  EXPECT_TRUE(Lines().IsEditing());
  EXPECT_EQ(Lines().EditedItem(), rows[2]);
  EXPECT_EQ(Lines().EditorText(), "row 2");
  ListControlRevealItem(list, 999, true);  // no such item: nothing changes
  EXPECT_EQ(TopRow(), 2);

  ListItemInfo info;
  ASSERT_TRUE(ListControlGetItemInfo(list, rows[3], info));
  info.text = "renamed";
  info.reference = 42;
  info.flags = kItemChildrenMarker;
  ListControlSetItemInfo(list, rows[3], info);
  EXPECT_FALSE(Lines().IsEditing());  // changing an item ends the edit, keeping its text
  ASSERT_TRUE(ListControlGetItemInfo(list, rows[3], info));
  EXPECT_EQ(info.text, "renamed");
  EXPECT_EQ(info.reference, 42);
  EXPECT_EQ(info.flags & (kItemHasChildren | kItemChildrenMarker),
            uint32_t{kItemHasChildren | kItemChildrenMarker});

  ListControlExpandItem(list, rows[3], ExpandAction::kExpand);
  EXPECT_THAT(heard, testing::Contains(Pair(ListMessage::kWillExpand, rows[3])));
  EXPECT_TRUE(Lines().Record(rows[3])->state & kStateExpanded);
  ListControlExpandItem(list, -1, ExpandAction::kCollapse);
  EXPECT_FALSE(Lines().Record(rows[3])->state & kStateExpanded);

  auto own = ListControlCreate(0, {10, 10, 100, 100}, 0, window, {}, 0);
  ASSERT_NE(own, nullptr);
  ListControlDelete(own);
  EXPECT_EQ(own, nullptr);
  ListControlDelete(own);  // a second time finds nothing to delete
}

}  // namespace
}  // namespace zq::views

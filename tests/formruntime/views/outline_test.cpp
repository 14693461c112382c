// The outline list: its items, and the user at work on it inside a dialog view.

#include <gmock/gmock.h>

#include <map>

#include "formruntime/views/dialog_view.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/text_lines_view.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/user_item.h"
#include "formruntime/views/view_window.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_writer.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq::views {
namespace {

using testing::ElementsAre;
using testing::Pair;

ListItemInfo Named(std::string text, uint32_t flags = 0) {
  return {.text = std::move(text), .flags = flags};
}

// The children of an item (or the top level) in their order.
std::vector<int> Children(const ListControl& list, int parent) {
  std::vector<int> children;
  for (int at = list.GetRelatedListItem(parent, ListRelation::kFirstChild); at != -1;
       at = list.GetRelatedListItem(at, ListRelation::kNextSibling)) {
    children.push_back(at);
  }
  return children;
}

std::string TextOf(const ListControl& list, int item) {
  ListItemInfo info;
  return list.GetListItemInfo(item, info) ? info.text.value_or("") : "?";
}

class OutlineTest : public testing::Test {
 protected:
  std::unique_ptr<ListControl> MakeList(uint32_t flags, int kind = 0) {
    return CreateListControl(
        kind, {10, 10, 200, 200}, flags, window,
        [this](ListControl&, ListMessage message, ListMessageBlock& block) {
          heard.emplace_back(message, block.item);
          return false;
        },
        0);
  }

  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 300, 400}, .title = "Outline"});
  std::vector<std::pair<ListMessage, int>> heard;
};

TEST_F(OutlineTest, ItemsInsertedFirstListInReverseAndDeletedNumbersReturn) {
  auto list = MakeList(kListTellsDeletion);
  const int a = list->InsertListItem(-1, -1, Named("a"));
  const int b = list->InsertListItem(-1, -1, Named("b"));
  const int c = list->InsertListItem(-1, -1, Named("c"));
  EXPECT_THAT(Children(*list, -1), ElementsAre(c, b, a));
  const int after = list->InsertListItem(-1, b, Named("after b"));
  EXPECT_THAT(Children(*list, -1), ElementsAre(c, b, after, a));
  EXPECT_EQ(list->InsertListItem(99, -1, Named("x")), -1);
  // An `after` of another parent counts as none.
  const int child = list->InsertListItem(a, c, Named("child"));
  EXPECT_THAT(Children(*list, a), ElementsAre(child));
  for (ListRelation relation : {ListRelation::kParent, ListRelation::kRoot,
                                ListRelation::kPreviousSibling, ListRelation::kPreviousVisible}) {
    EXPECT_EQ(list->GetRelatedListItem(child, relation), -1);
  }
  list->DeleteListItem(b);
  EXPECT_EQ(list->GetListItemCount(), 4);
  // A deleted item takes no more calls, and answers none.
  ListItemInfo info;
  const size_t toldBefore = heard.size();
  EXPECT_FALSE(list->GetListItemInfo(b, info));
  list->SetListItemInfo(b, Named("ghost"));
  list->ExpandListItem(b, ExpandAction::kExpand);
  list->RevealListItem(b, true);
  list->DeleteListItem(b);
  EXPECT_EQ(list->InsertListItem(b, -1, Named("under a ghost")), -1);
  EXPECT_EQ(list->GetListItemCount(), 4);
  EXPECT_THAT(Children(*list, -1), ElementsAre(c, after, a));
  EXPECT_EQ(heard.size(), toldBefore) << "the owner hears nothing of a deleted item";
  EXPECT_EQ(list->InsertListItem(-1, -1, Named("again")), b);
  EXPECT_EQ(TextOf(*list, b), "again");
  EXPECT_EQ(TextOf(*list, a), "a");
}

TEST_F(OutlineTest, OwnerHearsOfDeletionsChildrenFirstOnlyWhenItAsked) {
  for (uint32_t flags : {uint32_t{0}, uint32_t{kListTellsDeletion}}) {
    heard.clear();
    auto list = MakeList(flags);
    const int parent = list->InsertListItem(-1, -1, Named("parent"));
    const int child = list->InsertListItem(parent, -1, Named("child"));
    const int grandchild = list->InsertListItem(child, -1, Named("grandchild"));
    list->DeleteListItem(parent);
    if (flags == 0) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_THAT(heard, ElementsAre(Pair(ListMessage::kDeleting, grandchild),
                                     Pair(ListMessage::kDeleting, child),
                                     Pair(ListMessage::kDeleting, parent)));
    }
    EXPECT_EQ(list->GetListItemCount(), 0);
  }
}

// An item stored without its text asks the owner for it each time it is shown; the owner may also
// say that the item has children still to come, and the row then offers to open.
TEST_F(OutlineTest, AnItemWithoutItsTextAsksTheOwner) {
  int asked = 0;
  auto list = CreateListControl(
      0, {10, 10, 200, 200}, 0, window,
      [&](ListControl&, ListMessage message, ListMessageBlock& block) {
        if (message != ListMessage::kNeedsTexts) return false;
        ++asked;
        if (block.info.reference == 0) return false;
        block.info.text = std::string(300, 'x');
        block.info.flags |= kItemHasChildren;
        return true;
      },
      0);
  const int told = list->InsertListItem(-1, -1, {.reference = 7});
  const int untold = list->InsertListItem(-1, -1, {});
  int unkept = -1;  // its text finds no room in the view's store
  {
    const test::ScopedFault noRoom(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    unkept = list->InsertListItem(-1, -1, {.text = "lost", .reference = 8});
    EXPECT_TRUE(noRoom.Fired());
  }
  ASSERT_NE(unkept, -1);
  ListItemInfo info;
  ASSERT_TRUE(list->GetListItemInfo(told, info));
  EXPECT_EQ(info.text->size(), TextLinesView::kMostRowText) << "cut to a row's length";
  ASSERT_TRUE(list->GetListItemInfo(told, info));
  EXPECT_TRUE(info.flags & kItemChildrenMarker);
  ASSERT_TRUE(list->GetListItemInfo(untold, info));
  EXPECT_EQ(info.text, "");
  EXPECT_FALSE(info.flags & kItemChildrenMarker);
  ASSERT_TRUE(list->GetListItemInfo(unkept, info));
  EXPECT_EQ(info.text->size(), TextLinesView::kMostRowText) << "the owner's text";
  EXPECT_EQ(asked, 4);
}

// In two columns the owner is handed a place for each text that the item does not store, and
// only for those: a stored text is kept, and an item without a second column is not asked for one.
TEST_F(OutlineTest, TheOwnerIsAskedOnlyForTheTextsAnItemLacks) {
  struct Asked {
    bool text;
    bool text2;
  };
  std::map<int, Asked> asked;
  auto list = CreateListControl(
      0, {10, 10, 200, 200}, kListTwoColumns, window,
      [&](ListControl&, ListMessage message, ListMessageBlock& block) {
        if (message != ListMessage::kNeedsTexts) return false;
        asked[block.item] = {block.info.text.has_value(), block.info.text2.has_value()};
        if (block.info.text) *block.info.text = "owner's first";
        if (block.info.text2) *block.info.text2 = "owner's second";
        return true;
      },
      0);
  const int both = list->InsertListItem(-1, -1, {.text = "first", .text2 = "second"});
  const int noSecond = list->InsertListItem(-1, -1, {.text = "first"});
  const int noFirst = list->InsertListItem(-1, -1, {.text2 = "second"});
  const int oneColumn = list->InsertListItem(-1, -1, {.flags = kItemNoSecondColumn});
  struct Case {
    int item;
    const char* text;
    std::optional<std::string> text2;
  };
  for (const Case& c :
       {Case{both, "first", "second"}, Case{noSecond, "first", "owner's second"},
        Case{noFirst, "owner's first", "second"}, Case{oneColumn, "owner's first", std::nullopt}}) {
    ListItemInfo info;
    ASSERT_TRUE(list->GetListItemInfo(c.item, info)) << c.item;
    EXPECT_EQ(info.text, c.text) << c.item;
    EXPECT_EQ(info.text2, c.text2) << c.item;
  }
  EXPECT_EQ(asked.count(both), 0u);
  EXPECT_TRUE(!asked[noSecond].text && asked[noSecond].text2);
  EXPECT_TRUE(asked[noFirst].text && !asked[noFirst].text2);
  EXPECT_TRUE(asked[oneColumn].text && !asked[oneColumn].text2);
}

TEST_F(OutlineTest, OnlyRowsUnderExpandedAncestorsCount) {
  auto list = MakeList(0);
  auto& view = dynamic_cast<TextLinesView&>(*list);
  const int top = list->InsertListItem(-1, -1, Named("top"));
  const int middle = list->InsertListItem(top, -1, Named("middle"));
  list->InsertListItem(middle, -1, Named("deep"));
  EXPECT_EQ(view.VisibleCount(), 1);
  list->ExpandListItem(middle, ExpandAction::kExpand);
  EXPECT_EQ(view.VisibleCount(), 1);  // its parent is still closed
  list->ExpandListItem(top, ExpandAction::kToggle);
  EXPECT_EQ(view.VisibleCount(), 3);
  list->ExpandListItem(top, ExpandAction::kExpand);  // already open: the owner is not asked again
  EXPECT_EQ(view.VisibleCount(), 3);
  list->ExpandListItem(-1, ExpandAction::kCollapse);
  EXPECT_EQ(view.VisibleCount(), 1);
  EXPECT_THAT(heard,
              ElementsAre(Pair(ListMessage::kWillExpand, middle),
                          Pair(ListMessage::kWillExpand, top), Pair(ListMessage::kCollapsed, top)));
}

// Many rows inserted one by one with no sibling to follow all come to the top level, each one
// first: the last inserted is listed first.
TEST_F(OutlineTest, TenThousandItemsInsertedFirstAreListedLastToFirst) {
  auto list = MakeList(0);
  for (int i = 0; i < 10000; ++i) list->InsertListItem(-1, -1, Named(std::to_string(i)));
  EXPECT_EQ(list->GetListItemCount(), 10000);
  const std::vector<int> rows = Children(*list, -1);
  ASSERT_EQ(rows.size(), 10000u);
  for (const int i : {0, 1, 4999, 9998, 9999})
    EXPECT_EQ(TextOf(*list, rows[size_t(i)]), std::to_string(9999 - i));
}

TEST_F(OutlineTest, FactoryMakesOutlinesOfKindsZeroAndThree) {
  for (int kind : {0, 3}) {
    for (uint32_t flags : {uint32_t{0}, uint32_t{kListTwoColumns}, uint32_t{kListNoExpanders}}) {
      EXPECT_NE(dynamic_cast<TextLinesView*>(MakeList(flags, kind).get()), nullptr) << kind;
    }
  }
  EXPECT_EQ(CreateListControl(4, {}, 0, window, {}, 0), nullptr);
}

TEST_F(OutlineTest, TextThatDoesNotFitEndsInThreePeriods) {
  auto list = MakeList(0);
  const auto& view = dynamic_cast<TextLinesView&>(*list);
  const ScopedPort port(window);
  EXPECT_EQ(view.FitRowText("short", 200), "short");
  const std::string cut = view.FitRowText("a text much too long for its row", 60);
  EXPECT_LT(cut.size(), 32u);
  EXPECT_THAT(cut, testing::EndsWith("..."));
  EXPECT_EQ(view.FitRowText("ab", 1), "..");
}

// The two styles side by side, with the same items.
TEST_F(OutlineTest, BothStylesShowTheirRows) {
  DialogView view;
  IgnoreError(view.AttachWindow(window));
  for (int kind : {0, 3}) {
    auto item = std::make_unique<TreeListItem>(nullptr, kind, kListSelectable, false);
    const int left = kind == 0 ? 10 : 180;
    ASSERT_GE(item->Init(view, {10, left, 240, left + 160}, true, {}, nullptr, -1), 0);
    ListControl& list = *item.release()->GetListControl();
    list.InsertListItem(-1, -1, Named("a name far too long for the row"));
    const int birds = list.InsertListItem(-1, -1, Named("Birds", kItemExpanded));
    list.InsertListItem(birds, -1, Named("owl"));
    const int finch = list.InsertListItem(birds, -1, Named("finches", kItemChildrenMarker));
    const int fish = list.InsertListItem(-1, -1, Named("Fish"));
    list.InsertListItem(fish, -1, Named("hidden"));
    list.ExpandListItem(finch, ExpandAction::kCollapse);
    EXPECT_EQ(dynamic_cast<TextLinesView&>(list).VisibleCount(), 5);
  }
  TbxInvalRect(window->portRect);
  user.Screenshot("outline_styles").Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
}

class RecordingView : public DialogView {
 public:
  bool HandleObjectMessage(const ObjectMessage& message) override {
    messages.push_back(message.code);
    return true;
  }
  std::vector<int32_t> messages;
};

// A view with an outline beside an edit field.
class OutlineViewTest : public testing::Test {
 protected:
  OutlineViewTest() {
    IgnoreError(view.AttachWindow(window));
    auto list = std::make_unique<TreeListItem>(
        [this](ListControl&, ListMessage message, ListMessageBlock& block) {
          heard.emplace_back(message, block.item);
          return refusesEdits && (message == ListMessage::kWillEditFirst ||
                                  message == ListMessage::kWillEditSecond);
        },
        0, kListEditable | kListSelectable, false);
    outline = list.get();
    EXPECT_EQ(list->Init(view, {10, 10, 180, 200}, true, {}, nullptr, -1), 0);
    list.release();
    int index = -1;
    field = view.NewEditText({200, 10, 224, 300}, true, nullptr, index);
    for (std::string_view name : {"ibis", "bee", "bird", "owl"}) {
      rows.push_back(List().InsertListItem(-1, -1, Named(std::string(name))));
    }
    view.SetFocusItem(outline);
  }

  ListControl& List() const { return *outline->GetListControl(); }
  TextLinesView& Lines() const { return dynamic_cast<TextLinesView&>(List()); }
  int Selected() const { return List().GetRelatedListItem(-1, ListRelation::kFirstSelected); }
  // The middle of a row's text, in the window.
  Point RowPoint(int item) const {
    Rect row;
    EXPECT_TRUE(Lines().GetItemRowRect(item, row));
    return {row.left + 40, row.Centre().v};
  }
  void Run() { view.Handler().RunViewModalLoop(); }

  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 280, 360}, .title = "Outline"});
  RecordingView view;
  TreeListItem* outline = nullptr;
  EditTextItem* field = nullptr;
  std::vector<int> rows;  // owl, bird, bee, ibis from the top
  std::vector<std::pair<ListMessage, int>> heard;
  bool refusesEdits = false;  // the owner's answer to an edit about to begin
};

TEST_F(OutlineViewTest, TypeSelectStartsAgainAfterAPause) {
  std::vector<int> selected;
  const auto note = [&] { selected.push_back(Selected()); };
  user.Type("bi").Do(note).WaitTicks(61).Type("b").WaitTicks(61).Type("i").Do(note);
  user.Type("B").Do(note).Key(kEscapeKey);
  Run();
  // "bi" is the bird; after a pause "i" alone goes to the ibis; a shifted letter selects nothing.
  EXPECT_THAT(selected, ElementsAre(rows[2], rows[0], rows[0]));
}

TEST_F(OutlineViewTest, SlowSecondClickEditsAndEscapeDiscards) {
  const int bee = rows[1];
  user.ClickLocal(RowPoint(bee)).WaitTicks(40).ClickLocal(RowPoint(bee));
  user.Do([&] { EXPECT_TRUE(Lines().IsEditing()); }).Type("wasp");
  user.Do([&] { EXPECT_EQ(Lines().EditorText(), "wasp"); }).Key(kEscapeKey);
  user.Do([&] {
    EXPECT_FALSE(Lines().IsEditing());
    EXPECT_EQ(TextOf(List(), bee), "bee");
  });
  // Return keeps what was typed.
  user.Key(kReturnKey).Type("moth").Key(kReturnKey).Screenshot("outline").Key(kEscapeKey);
  Run();
  EXPECT_EQ(TextOf(List(), bee), "moth");
  EXPECT_THAT(heard,
              ElementsAre(Pair(ListMessage::kWillEditFirst, bee),
                          Pair(ListMessage::kWillEditFirst, bee), Pair(ListMessage::kEdited, bee)));
}

// An edit that the owner refuses, by the slow second click or by Return, opens no editor, and the
// row keeps its text.
TEST_F(OutlineViewTest, AnEditThatTheOwnerRefusesOpensNothing) {
  refusesEdits = true;
  const int bee = rows[1];
  std::vector<bool> editing;
  const auto note = [&] { editing.push_back(Lines().IsEditing()); };
  user.ClickLocal(RowPoint(bee)).WaitTicks(40).ClickLocal(RowPoint(bee)).Do(note);
  user.Key(kReturnKey).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(editing, ElementsAre(false, false));
  EXPECT_EQ(TextOf(List(), bee), "bee");
  EXPECT_THAT(heard, ElementsAre(Pair(ListMessage::kWillEditFirst, bee),
                                 Pair(ListMessage::kWillEditFirst, bee)));
}

// While a row is edited, a click in its text moves the caret and the edit goes on; a click on the
// scroll bar ends the edit and keeps what was typed.
TEST_F(OutlineViewTest, AClickInTheEditedTextGoesOnAndOneOnTheBarEndsTheEdit) {
  const int bee = rows[1];
  ASSERT_NE(Lines().ScrollBar(), nullptr);
  const Rect bar = Lines().ScrollBar()->rect;
  std::vector<std::pair<bool, std::string>> seen;  // editing, and the text being edited
  const auto note = [&] {
    seen.emplace_back(Lines().IsEditing(), Lines().IsEditing() ? Lines().EditorText() : "");
  };
  user.ClickLocal(RowPoint(bee)).WaitTicks(40).ClickLocal(RowPoint(bee)).Type("wasp");
  user.WaitTicks(40).ClickLocal(RowPoint(bee)).Do(note);
  user.ClickLocal({bar.left + 8, bar.bottom - 8}).Do(note).Key(kEscapeKey);
  Run();
  EXPECT_THAT(seen, ElementsAre(Pair(true, "wasp"), Pair(false, "")));
  EXPECT_EQ(TextOf(List(), bee), "wasp");
  EXPECT_THAT(heard,
              ElementsAre(Pair(ListMessage::kWillEditFirst, bee), Pair(ListMessage::kEdited, bee)))
      << "one edit, not one ended and another begun";
}

TEST_F(OutlineViewTest, DraggingARowOntoAFieldInsertsItsText) {
  user.Drag(window->ToGlobal(RowPoint(rows[3])), window->ToGlobal(field->GetRectPointer().Centre()));
  user.Key(kEscapeKey);
  Run();
  EXPECT_EQ(field->Text(), "owl");
  EXPECT_FALSE(view.Handler().IsDragging());
  EXPECT_THAT(view.messages, ElementsAre(kItemDroppedMessage));
}

// A list whose owner was never given goes on as though the owner had let everything pass: the
// edit that nobody refused opens and the list keeps what was typed, rows open and close, a row is
// deleted when asked, and an item stored without its text shows none and gains no children. Each
// item keeps its own value throughout.
TEST(OutlineWithoutOwnerTest, NothingIsAnsweredAndTheListGoesOnByItself) {
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 280, 360}, .title = "Unowned"});
  DialogView view;
  IgnoreError(view.AttachWindow(window));
  auto made = std::make_unique<TreeListItem>(
      nullptr, 0, kListEditable | kListSelectable | kListDeleteKeys | kListTellsDeletion, false);
  ASSERT_EQ(made->Init(view, {10, 10, 180, 200}, true, {}, nullptr, -1), 0);
  TreeListItem* outline = made.release();
  ListControl& list = *outline->GetListControl();
  auto& lines = dynamic_cast<TextLinesView&>(list);
  const int untold = list.InsertListItem(-1, -1, {.reference = 7});
  const int birds = list.InsertListItem(-1, -1, {.text = "birds", .reference = 3});
  const int owl = list.InsertListItem(birds, -1, {.text = "owl", .reference = 4});
  const int bee = list.InsertListItem(-1, -1, {.text = "bee", .reference = 5});
  view.SetFocusItem(outline);
  const auto row = [&](int item) {
    return [&, item] {
      Rect rect;
      if (!lines.GetItemRowRect(item, rect)) return std::optional<Point>();
      return std::optional(window->ToGlobal(Point{rect.left + 40, rect.Centre().v}));
    };
  };
  std::vector<int> visible;
  bool editing = false;
  const auto note = [&] { visible.push_back(lines.VisibleCount()); };
  user.ClickAt(row(birds)).Key(kRightArrowKey, kCommandKey).Do(note);
  user.Key(kLeftArrowKey, kCommandKey).Do(note).Key(kRightArrowKey, kCommandKey);
  user.WaitTicks(TbxGetDblTime() + 1).ClickAt(row(owl)).Key(kBackspaceKey).Do(note);
  user.WaitTicks(TbxGetDblTime() + 1).ClickAt(row(bee)).WaitTicks(40).ClickAt(row(bee));
  user.Do([&] { editing = lines.IsEditing(); }).Type("wasp").Key(kReturnKey).Key(kEscapeKey);
  view.Handler().RunViewModalLoop();

  EXPECT_THAT(visible, ElementsAre(4, 3, 3));
  EXPECT_EQ(list.GetListItemCount(), 3);
  EXPECT_EQ(list.GetRelatedListItem(birds, ListRelation::kFirstChild), -1);
  EXPECT_TRUE(editing);
  ListItemInfo info;
  ASSERT_TRUE(list.GetListItemInfo(bee, info));
  EXPECT_EQ(info.text, "wasp");
  EXPECT_EQ(info.reference, 5);
  ASSERT_TRUE(list.GetListItemInfo(birds, info));
  EXPECT_EQ(info.reference, 3);
  ASSERT_TRUE(list.GetListItemInfo(untold, info));
  EXPECT_EQ(info.text, "");
  EXPECT_EQ(info.reference, 7);
  EXPECT_FALSE(info.flags & (kItemChildrenMarker | kItemHasChildren));
}

// The divider between two columns follows the mouse, stays within the list, and the owner hears
// where it went.
TEST(OutlineColumnsTest, TheDividerIsDraggedWithinTheListAndTheOwnerHearsOfIt) {
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = {40, 40, 280, 360}, .title = "Columns"});
  DialogView view;
  IgnoreError(view.AttachWindow(window));
  std::vector<std::pair<ListMessage, int>> heard;
  auto item = std::make_unique<TreeListItem>(
      [&](ListControl&, ListMessage message, ListMessageBlock& block) {
        heard.emplace_back(message, block.item);
        return false;
      },
      0, kListSelectable | kListTwoColumns, false);
  ASSERT_EQ(item->Init(view, {10, 10, 180, 250}, true, {}, nullptr, -1), 0);
  ListControl& list = *item.release()->GetListControl();
  list.InsertListItem(-1, -1, {.text = "owl", .text2 = "bird"});
  const auto& lines = dynamic_cast<TextLinesView&>(list);
  const int start = list.GetListColumnEdges().divider;
  const int middle = 100;

  std::vector<int> dividers;
  const auto note = [&] { dividers.push_back(list.GetListColumnEdges().divider); };
  user.Drag(window->ToGlobal(Point{start + 1, middle}),
            window->ToGlobal(Point{start - 59, middle}));
  user.Do(note);
  user.DragAt([&] { return std::optional(window->ToGlobal(Point{start - 59, middle})); }, {400, 0});
  user.Do(note).Key(kEscapeKey);
  view.Handler().RunViewModalLoop();
  EXPECT_THAT(dividers, ElementsAre(start - 60, lines.GetListArea().right - 3 - 1));
  EXPECT_THAT(heard, ElementsAre(Pair(ListMessage::kDividerMoved, -1),
                                 Pair(ListMessage::kDividerMoved, -1)));
}

// Takes a dragged row as its reference.
class ReferenceTarget : public UserItem {
 public:
  FourCC AcceptedDragFlavour(Point, DialogItem&, const Rect&, DragTracker&) override {
    return kListItemFlavour;
  }
  int32_t ReceiveDrop(DialogItem&, Point, ByteSpan data, FourCC flavour) override {
    received = Bytes(data.begin(), data.end());
    this->flavour = flavour;
    return 0;
  }
  Bytes received;
  FourCC flavour = 0;
};

TEST_F(OutlineViewTest, ARowDraggedAsAnItemCarriesItsFourByteReference) {
  ListItemInfo info;
  ASSERT_TRUE(List().GetListItemInfo(rows[3], info));
  info.reference = 0x01020304;
  List().SetListItemInfo(rows[3], info);
  auto target = std::make_unique<ReferenceTarget>();
  ReferenceTarget* drop = target.get();
  ASSERT_GE(target->Init(view, {200, 120, 230, 300}, true, {}, nullptr, -1), 0);
  target.release();
  user.Drag(window->ToGlobal(RowPoint(rows[3])), window->ToGlobal(Point{200, 215}));
  user.Key(kEscapeKey);
  Run();
  EXPECT_EQ(drop->flavour, kListItemFlavour);
  ByteWriter expected(kNativeOrder);
  expected.I32(0x01020304);
  EXPECT_EQ(drop->received, expected.Finish());
}

// The target that the row is over is framed while the button is held, and the frame goes once the
// row is dropped on it.
TEST_F(OutlineViewTest, ATargetIsFramedWhileARowIsOverItAndNoLongerOnceDropped) {
  auto target = std::make_unique<ReferenceTarget>();
  ReferenceTarget* drop = target.get();
  ASSERT_GE(target->Init(view, {200, 120, 230, 300}, true, {}, nullptr, -1), 0);
  target.release();
  const Point corner = drop->GetBoundsRect().TopLeft();
  const auto at = [&] { return PixelAt(window->portBits, corner); };
  Pixel before = 0, during = 0, after = 0;
  user.Do([&] { before = at(); });
  user.DragAndHold(window->ToGlobal(RowPoint(rows[3])), window->ToGlobal(Point{200, 215}));
  user.Do([&] { during = at(); }).Release().Do([&] { after = at(); }).Key(kEscapeKey);
  Run();
  EXPECT_EQ(drop->flavour, kListItemFlavour);
  EXPECT_NE(during, before) << "framed while the row is over it";
  EXPECT_EQ(after, before) << "the frame goes with the drop";
}

// In the tree style the lines that join the rows are dotted: of their pixels, none touches another
// beside it or above it.
TEST_F(OutlineTest, TheTreeStylesLinesAreDotted) {
  DialogView view;
  IgnoreError(view.AttachWindow(window));
  auto item = std::make_unique<TreeListItem>(nullptr, 3, kListSelectable, false);
  ASSERT_GE(item->Init(view, {10, 10, 240, 170}, true, {}, nullptr, -1), 0);
  ListControl& list = *item.release()->GetListControl();
  for (const char* name : {"owl", "bee", "wasp"}) list.InsertListItem(-1, -1, Named(name));
  TbxSetPort(window);
  TbxEraseRect(window->portRect);
  view.DrawItems();
  const Pixel line = RGBColor{0x4000, 0x4000, 0x4000}.ToPixel();
  const auto at = [&](int h, int v) { return PixelAt(window->portBits, {h, v}); };
  int dots = 0;
  for (int v = 10; v < 80; ++v) {
    for (int h = 10; h < 40; ++h) {
      if (at(h, v) != line) continue;
      ++dots;
      EXPECT_NE(at(h + 1, v), line) << h << "," << v;
      EXPECT_NE(at(h, v + 1), line) << h << "," << v;
    }
  }
  EXPECT_GT(dots, 10);
}

}  // namespace
}  // namespace zq::views

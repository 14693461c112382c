#include <bitset>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/page/object_lists.h"
#include "forms/drawing/form_offset.h"
#include "forms/lists/choice_lists.h"
#include "forms/lists/icon_ref.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/list_interaction.h"
#include "forms/lists/list_samples.h"
#include "forms/lists/list_scrolling.h"
#include "forms/lists/tab_control.h"
#include "forms/lists/tab_row.h"
#include "forms/object_queries.h"
#include "language/values/arrays.h"
#include "platform/system/enum_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/windows/help_tips.h"
#include "shell/windows/program_window.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// The form "TestLists" and what it shows.
struct ListsDialog {
  ListsDialog() {
    tree.dialogStyle = menu.dialogStyle = false;
    FillList(tree, "ash .bark ..moss .leaf beech cedar elm fir larch maple oak pine yew");
    FillList(menu, "one .a ..deep two three .b .c");
    SetDialogLong(dialog, "tTree", tree.id);
    SetDialogLong(dialog, "tMenu", menu.id);
    SetTexts("aTabs", {"First", "Second", "Third"});
    SetTexts("aFruit", {"Apple", "-", "Banana", "Cherry"});
    for (int element = 5; element <= 20; ++element) {
      SetDialogTextElement(dialog, "aFruit", element, "Plum " + std::to_string(element));
    }
    SetDialogLongArray(dialog, "aCount");
    for (const int element : {1, 2, 3})
      SetDialogLongElement(dialog, "aCount", element, element * 10);
  }

  void SetTexts(std::string_view name, std::initializer_list<std::string_view> texts) {
    TypedValue array = NewTextArray();
    for (const std::string_view text : texts) AppendTextElement(array, text);
    array.AsArray()->current = 1;
    SetDialogArray(dialog, name, array);
  }

  // Until the script has run.
  void Run(FormUser& script) {
    script.Click("bOK");
    if (!IsDialogOpen(dialog)) OpenDialog(dialog, "TestLists");
    EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  }

  int Current(std::string_view name) { return GetDialogLong(dialog, name); }

  ListObject tree, menu;
  FormDialog dialog;
};

using ListsInFormsTest = DialogTest;

PROCESS_TEST(ListsInFormsTest, AListExpandsScrollsTakesTypeAheadAndIsEditedInPlace) {
  ListsDialog form;
  ListObject& tree = form.tree;
  script.ClickAt(FormUser::At("tTree", {6, 8})).Key(kDownArrowKey).Key(kRightArrowKey);
  script.Screenshot("lists").Do(
      [&] { EXPECT_EQ(RowsOf(tree).substr(0, 23), "ash .bark ..moss .leaf "); });
  for (int row = 2; row < 9; ++row) script.Key(kDownArrowKey);
  script.Do([&] {
    EXPECT_EQ(CurrentListItem(tree)->text, "larch");
    EXPECT_EQ(tree.firstVisibleRow, 9 - FullListRows(tree));
    EXPECT_EQ(tree.scrollBar->value, tree.firstVisibleRow);
    // Scrolling by copying leaves what a redraw would.
    const ScopedPort port(form.dialog->window);
    const ScopedClip clip(kWideOpenRect);
    const std::string scrolled = PixelsAsText(TbxGetPort()->portBits, tree.contentRect);
    RedrawListRows(tree);
    EXPECT_EQ(scrolled, PixelsAsText(TbxGetPort()->portBits, tree.contentRect));
  });
  script.Type("pi").Do([&] { EXPECT_EQ(CurrentListItem(tree)->text, "pine"); });
  script.WaitTicks(60).Type("c").Do([&] { EXPECT_TRUE(IsListRowInView(tree, 6)); });
  script.ClickAt([&] { return form.dialog->window->ToGlobal(ListRowRect(tree, 6).Centre()); },
                 kCommandKey);
  script.Type("s").Screenshot("list_edit").Key(kDownArrowKey);
  form.Run(script);
  EXPECT_EQ(tree.ItemAt(6)->text, "cedars");
  EXPECT_EQ(tree.selectedRow, 7);
}

// Type-ahead that no row begins with leaves the selection where it was; a character that the
// list's filter refuses is not typed into the row being edited, only beeped at.
PROCESS_TEST(ListsInFormsTest, TypeAheadWithoutACandidateAndARefusedCharacterChangeNothing) {
  ListsDialog form;
  ListObject& tree = form.tree;
  std::string selected;
  size_t beepsBefore = 0, beepsAfter = 0;
  script.ClickAt(FormUser::At("tTree", {6, 8})).Type("q");
  std::string edited;
  script.Do([&] {
    selected = CurrentListItem(tree)->text;
    edited = tree.ItemAt(3)->text;
  });
  script.Do([&] {
    std::bitset<256> letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) letters.set(uint8_t(letter));
    tree.charFilter = letters;
    beepsBefore = script.Desktop().sounds.size();
  });
  script.ClickAt([&] { return form.dialog->window->ToGlobal(ListRowRect(tree, 3).Centre()); },
                 kCommandKey);
  script.Type("1s").Do([&] { beepsAfter = script.Desktop().sounds.size(); });
  script.Key(kDownArrowKey);
  form.Run(script);
  EXPECT_EQ(selected, "ash");
  EXPECT_EQ(tree.ItemAt(3)->text, edited + "s");
  EXPECT_EQ(beepsAfter, beepsBefore + 1);
}

// A selected row past the last is drawn as no selection at all; a real one is highlighted.
PROCESS_TEST(ListsInFormsTest, ASelectedRowPastTheLastIsDrawnAsNone) {
  ListsDialog form;
  ListObject& tree = form.tree;
  std::vector<std::string> drawn;
  const auto drawWith = [&](int row) {
    tree.selectedRow = row;
    const ScopedPort port(form.dialog->window);
    const ScopedClip clip(kWideOpenRect);
    RedrawListRows(tree);
    drawn.push_back(PixelsAsText(TbxGetPort()->portBits, tree.contentRect));
  };
  script.Do([&] {
    drawWith(0);
    drawWith(99);
    drawWith(-3);
    drawWith(1);
    tree.selectedRow = 0;
  });
  form.Run(script);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[1], drawn[0]);
  EXPECT_EQ(drawn[2], drawn[0]);
  EXPECT_NE(drawn[3], drawn[0]);
}

// An item with a drawing procedure of its own is drawn by it, with the pen where the text would
// start; while its text is edited in place, the edit shows in its row instead, up to 2 pixels short
// of the rows' right edge.
PROCESS_TEST(ListsInFormsTest, AnItemsOwnDrawingProcedureDrawsItsRowUnlessItIsEditedInPlace) {
  ListsDialog form;
  ListObject& tree = form.tree;
  std::vector<std::pair<int, Point>> calls;
  std::string editedRow;
  script.Do([&] {
    ListItem& beech = ItemOf(tree, "beech");
    beech.drawProc = [&](const ListObject&, const ListItem& item, int row, const Rect&) {
      EXPECT_EQ(&item, &beech);
      calls.emplace_back(row, TbxGetPort()->pen.location);
    };
    const ScopedPort port(form.dialog->window);
    const ScopedClip clip(kWideOpenRect);
    RedrawListRows(tree);
    ASSERT_EQ(calls.size(), 1u);
    const int row = calls[0].first;
    EXPECT_EQ(tree.ItemAt(row), &beech);
    const Rect rect = ListRowRect(tree, row);
    EXPECT_EQ(calls[0].second, Point(ListRowContentLeft(tree, row),
                                     rect.top + tree.fontInfo.ascent + tree.fontInfo.leading));

    calls.clear();
    tree.selectedRow = row;
    BeginListItemEdit(tree);
    ASSERT_TRUE(tree.editRecord);
    EXPECT_EQ(tree.editRecord->viewRect,
              Rect(rect.top, ListRowTextLeft(tree, row), rect.top + tree.rowHeight,
                   tree.contentRect.right - 2));
    RedrawListRows(tree);
    EXPECT_TRUE(calls.empty()) << "the edit is drawn";
    EXPECT_GT(CountPixels(TbxGetPort()->portBits, rect.Inset(1), kBlackPixel), 0);
    EndListItemEdit(tree);
    beech.drawProc = nullptr;
  });
  form.Run(script);
}

// An item whose icon or picture is missing, or whose reference names no kind of image, is drawn
// as one without an icon: nothing in the icon's place and its text where it would be.
PROCESS_TEST(ListsInFormsTest, AMissingIconOrPictureDrawsNothingAndTakesNoRoom) {
  constexpr IconRef kNoIcon = 0, kMissingIcon = 30000, kMissingPicture = 0x1'0000 | 30000,
                    kMissingStructurePicture = 0x2'0000 | 30000, kNoSuchKind = 0x3'0000 | 138,
                    kNodeIcon = 138;
  constexpr IconRef kIcons[] = {
      kNoIcon, kMissingIcon, kMissingPicture, kMissingStructurePicture, kNoSuchKind, kNodeIcon};
  ListsDialog form;
  ListObject& tree = form.tree;
  std::vector<std::string> drawn;
  std::vector<Point> sizes;
  script.Do([&] {
    for (const IconRef icon : kIcons) {
      tree.Row(1).item->icon = icon;
      sizes.push_back(GetIconRefSize(icon));
      const ScopedPort port(form.dialog->window);
      const ScopedClip clip(kWideOpenRect);
      RedrawListRows(tree);
      drawn.push_back(PixelsAsText(TbxGetPort()->portBits, tree.contentRect));
    }
    tree.Row(1).item->icon = kNoIcon;
  });
  form.Run(script);
  ASSERT_EQ(drawn.size(), std::size(kIcons));
  for (size_t i = 1; i + 1 < std::size(kIcons); ++i) {
    EXPECT_EQ(drawn[i], drawn[0]) << std::hex << kIcons[i];
    EXPECT_EQ(sizes[i], Point{}) << std::hex << kIcons[i];
  }
  EXPECT_NE(drawn.back(), drawn[0]) << "an icon that is there";
  EXPECT_NE(sizes.back(), Point{});
}

// A list without rows takes clicks, arrows, type-ahead and Return without choosing anything.
PROCESS_TEST(ListsInFormsTest, AListWithoutRowsChoosesNothing) {
  ListsDialog form;
  ListObject empty;
  SetDialogLong(form.dialog, "tTree", empty.id);
  std::vector<int> selected;
  const auto note = [&] { selected.push_back(empty.selectedRow); };
  script.ClickAt(FormUser::At("tTree", {40, 8})).Do(note);
  script.Key(kDownArrowKey).Key(kUpArrowKey).Type("a").Do(note);
  script.ClickAt(FormUser::At("tTree", {40, 8}), kCommandKey).Do(note);
  form.Run(script);
  EXPECT_THAT(selected, testing::ElementsAre(0, 0, 0));
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(empty.editRecord);
}

// Going up past the top of the view scrolls it by one row at a time; closing a row closes the rows
// open under it too.
PROCESS_TEST(ListsInFormsTest, UpScrollsARowAtATimeAndClosingARowClosesItsBranch) {
  ListsDialog form;
  ListObject& tree = form.tree;
  // The click on the first row's expander opens it; the right arrow opens the second row.
  script.ClickAt(FormUser::At("tTree", {6, 8})).Key(kDownArrowKey).Key(kRightArrowKey);
  script.Do([&] { EXPECT_EQ(RowsOf(tree).substr(0, 23), "ash .bark ..moss .leaf "); });
  for (int i = 0; i < 12; ++i) script.Key(kDownArrowKey);
  std::vector<int> tops;
  const auto note = [&] {
    EXPECT_TRUE(IsListRowInView(tree, tree.selectedRow)) << tree.selectedRow;
    tops.push_back(tree.firstVisibleRow);
  };
  script.Do(note);
  for (int i = 0; i < 12; ++i) script.Key(kUpArrowKey).Do(note);
  script.Key(kLeftArrowKey).Do([&] { EXPECT_EQ(RowsOf(tree).substr(0, 11), "ash beech c"); });
  script.Key(kRightArrowKey);
  form.Run(script);
  EXPECT_EQ(RowsOf(tree).substr(0, 24), "ash .bark .leaf beech ce");
  ASSERT_GT(tops.front(), 1);
  EXPECT_EQ(tops.back(), 0);
  for (size_t i = 1; i < tops.size(); ++i) {
    EXPECT_TRUE(tops[i] == tops[i - 1] || tops[i] == tops[i - 1] - 1) << i;
  }
}

PROCESS_TEST(ListsInFormsTest, TheCallerStartsAndEndsTheEditOfTheSelectedRow) {
  ListsDialog form;
  ListObject& tree = form.tree;
  ASSERT_TRUE(SelectListItemByText(tree, "elm"));
  script.Do([&] {
    BeginDialogListEdit(form.dialog, "tTree");
    EXPECT_TRUE(IsListEditActive(tree));
    EXPECT_TRUE(form.dialog->listEditActive);
  });
  script.Key(kRightArrowKey).Type("s").Do([&] {
    EndDialogListEdit(form.dialog, tree);
    EXPECT_FALSE(IsListEditActive(tree));
    EXPECT_FALSE(form.dialog->listEditActive);
    EXPECT_EQ(CurrentListItem(tree)->text, "elms");
    // A variable that holds no list starts nothing.
    BeginDialogListEdit(form.dialog, "aFruit");
    EXPECT_FALSE(form.dialog->listEditActive);
  });
  script.Type("x");
  form.Run(script);
  EXPECT_EQ(CurrentListItem(tree)->text, "elms") << "typing after the edit does not change it";
}

// Building the rows again ends the edit of a row, unless the list's owner asks to keep it open.
PROCESS_TEST(ListsInFormsTest, BuildingTheRowsEndsTheEditUnlessItIsKeptOpen) {
  ListsDialog form;
  ListObject& tree = form.tree;
  ASSERT_TRUE(SelectListItemByText(tree, "elm"));
  for (const bool keep : {false, true}) {
    script.Do([&, keep] {
      SCOPED_TRACE(keep);
      BeginDialogListEdit(form.dialog, "tTree");
      ASSERT_TRUE(IsListEditActive(tree));
      {
        const ScopedMember kept(tree.marks, ListMark::kKeepEditOpen, keep);
        RebuildListRows(tree);
      }
      EXPECT_EQ(IsListEditActive(tree), keep);
      EndDialogListEdit(form.dialog, tree);
      EXPECT_EQ(CurrentListItem(tree)->text, "elm");
    });
  }
  form.Run(script);
}

// A click inside the row being edited stays in the edit: what is typed next goes into the row.
PROCESS_TEST(ListsInFormsTest, AClickInTheEditedRowKeepsTheEdit) {
  ListsDialog form;
  ListObject& tree = form.tree;
  ASSERT_TRUE(SelectListItemByText(tree, "elm"));
  script.Do([&] { BeginDialogListEdit(form.dialog, "tTree"); });
  script.ClickAt(
      [&] { return form.dialog->window->ToGlobal(ListRowRect(tree, tree.selectedRow).Centre()); });
  script.Do([&] { EXPECT_TRUE(IsListEditActive(tree)); });
  script.Type("s").Do([&] {
    EndDialogListEdit(form.dialog, tree);
    EXPECT_EQ(CurrentListItem(tree)->text.size(), 4u) << CurrentListItem(tree)->text;
  });
  form.Run(script);
}

// A pop-up list shows all its rows in its menu and never scrolls: a row chosen or selected past
// its box, rows added and the scrolling calls leave its first row at the top, and it never gets a
// scroll bar, nor does the window.
PROCESS_TEST(ListsInFormsTest, APopUpListSelectsTheRowChosenPastDeeperLevels) {
  ListsDialog form;
  ListObject& menu = form.menu;
  std::vector<std::pair<int, int>> shown;  // the selected row and the rows above the top
  size_t controls = 0;
  const auto note = [&] {
    shown.emplace_back(menu.selectedRow, menu.firstVisibleRow);
    EXPECT_EQ(menu.scrollBar, nullptr);
    EXPECT_EQ(form.dialog->window->controls.size(), controls);
  };
  script.Do([&] { controls = form.dialog->window->controls.size(); });
  script.Click("tMenu").ChoosePopUpItem(3).ChoosePopUpItem(2).Do(note);
  script.Do([&] {
    FillList(menu, "four five six seven eight nine ten");
    EXPECT_EQ(CurrentListItem(menu)->text, "c");
    note();
    ASSERT_TRUE(SelectListItemByText(menu, "nine"));
    note();
    const ScopedPort port(form.dialog->window);
    ListScrollAction(menu, kInPageDown);
    ScrollListDownOneRow(menu);
    ScrollSelectionIntoView(menu);
    note();
  });
  script.Click("tMenu").ChoosePopUpItem(10);
  form.Run(script);
  EXPECT_EQ(CurrentListItem(menu)->text, "ten");
  EXPECT_THAT(shown, testing::ElementsAre(testing::Pair(7, 0), testing::Pair(7, 0),
                                          testing::Pair(13, 0), testing::Pair(13, 0)));
  EXPECT_EQ(menu.firstVisibleRow, 0);
}

// Once the form has closed, its scrolling list has let go of the scroll bar that went with the
// window; the list still follows rows added and a row selected past its view, and nothing reaches
// for the bar.
PROCESS_TEST(ListsInFormsTest, AListThatLostItsScrollBarStillScrollsWithoutIt) {
  ListsDialog form;
  ListObject& tree = form.tree;
  Control* bar = nullptr;
  script.Do([&] { bar = tree.scrollBar; });
  form.Run(script);
  CloseDialog(form.dialog);
  ASSERT_NE(bar, nullptr) << "the list had one while the form was open";
  EXPECT_EQ(tree.scrollBar, nullptr);
  FillList(tree, "one two three four five six seven eight nine ten");
  EXPECT_EQ(RowsOf(tree).substr(0, 9), "ash beech");
  ASSERT_TRUE(SelectListItemByText(tree, "ten"));
  const int page = FullListRows(tree);
  EXPECT_EQ(tree.selectedRow, tree.RowCount());
  EXPECT_EQ(tree.firstVisibleRow, tree.RowCount() - page);
  EXPECT_TRUE(IsListRowInView(tree, tree.selectedRow));
  EXPECT_EQ(tree.scrollBar, nullptr);
}

PROCESS_TEST(ListsInFormsTest, ADropDownListScrollsSkipsSeparatorsAndEscapeChangesNothing) {
  ListsDialog form;
  const auto expectFruit = [&](int element) {
    script.Do([&form, element] { EXPECT_EQ(form.Current("aFruit"), element); });
  };
  script.Click("aFruit");
  for (int step = 0; step < 12; ++step) script.Key(kDownArrowKey);
  script.Screenshot("drop_list").Do([] { EXPECT_GT(gTransientWindow->controls[0]->value, 0); });
  script.Key(kEscapeKey);
  expectFruit(1);
  script.Click("aFruit").Key(kDownArrowKey).Key(kReturnKey);
  expectFruit(3);
  // In one gesture, to the second row; the list opens with the current element at its top.
  script.DragAt(FormUser::At("aFruit", {20, 10}), {0, 35});
  expectFruit(4);
  script.Type("apple");
  expectFruit(1);
  script.Click("aFruit").Key(kDownArrowKey).ClickAt([&] {
    return form.dialog->window->ToGlobal(Point{5, 250});
  });
  expectFruit(3);
  // Each arrow moves one element, up as well as down.
  script.Click("aFruit").Key(kDownArrowKey).Key(kDownArrowKey).Key(kUpArrowKey).Key(kReturnKey);
  expectFruit(4);
  form.Run(script);
}

// A drop-down list whose array has no elements does not open, nor one whose variable is disabled,
// nor one whose rows are too tall; none changes its element.
PROCESS_TEST(ListsInFormsTest, ADropDownListWithoutElementsOrDisabledDoesNotOpen) {
  ListsDialog form;
  std::vector<bool> opened;
  const auto note = [&] { opened.push_back(gTransientWindow != nullptr); };
  form.SetTexts("aFruit", {});
  script.Click("aFruit").Do(note).Key(kDownArrowKey).Do(note);
  script.Do([&] {
    form.SetTexts("aFruit", {"Apple", "Banana"});
    EnableNamedObject(form.dialog, "aFruit", false);
  });
  script.Click("aFruit").Do(note).Key(kDownArrowKey).Do(note);
  // A row taller than the most that a list may be leaves no row to show.
  constexpr int16_t kTallerThanTheList = 110;
  script.Do([&] {
    EnableNamedObject(form.dialog, "aFruit", true);
    FindVariableObject(form.dialog->pageObjects, "aFruit")->style.size = kTallerThanTheList;
  });
  script.Click("aFruit").Do(note).Key(kDownArrowKey).Do(note);
  form.Run(script);
  EXPECT_THAT(opened, testing::ElementsAre(false, false, false, false, false, false));
  EXPECT_EQ(form.Current("aFruit"), 1);
}

// Where the frame ends too soon below a drop-down list, its list opens above it, and chooses there
// as it does below.
PROCESS_TEST(ListsInFormsTest, ADropListWithoutRoomBelowOpensAbove) {
  ListsDialog form;
  OpenDialog(form.dialog, "TestLists");
  Window* window = form.dialog->window;
  const Rect field = ToWindowRect(FindVariableObject(form.dialog->pageObjects, "aFruit")->rect);
  constexpr int kRoomBelow = 10;
  const int screenBottom = TbxGetWMgrPort()->portRect.bottom;
  TbxMoveWindow(window, window->ContentRect().left, screenBottom - field.bottom - kRoomBelow);
  Rect list, shown;
  script.Click("aFruit").Do([&] {
    list = gTransientWindow->ContentRect();
    shown = window->ToGlobal(field);
  });
  script.Key(kDownArrowKey).Key(kReturnKey);
  form.Run(script);
  EXPECT_GT(list.Height(), kRoomBelow);
  EXPECT_LE(list.bottom, shown.top);
  EXPECT_EQ(form.Current("aFruit"), 3);
}

// A click in the track below the thumb jumps a page less one row and shows the rows it jumped to,
// as a redraw would.
PROCESS_TEST(ListsInFormsTest, APageDownByTheTrackShowsTheRowsJumpedTo) {
  ListsDialog form;
  ListObject& tree = form.tree;
  int before = -1;
  script.ClickAt(FormUser::At("tTree", {6, 8})).Do([&] { before = tree.firstVisibleRow; });
  script.ClickAt([&]() -> std::optional<Point> {
    if (!tree.scrollBar) return std::nullopt;
    return form.dialog->window->ToGlobal(tree.scrollBar->rect.BottomRight() - Point{6, 24});
  });
  script.Do([&] {
    EXPECT_EQ(tree.firstVisibleRow, before + std::max(tree.visibleRows - 1, 1));
    const ScopedPort port(form.dialog->window);
    const ScopedClip clip(kWideOpenRect);
    const std::string shown = PixelsAsText(TbxGetPort()->portBits, tree.contentRect);
    RedrawListRows(tree);
    EXPECT_EQ(shown, PixelsAsText(TbxGetPort()->portBits, tree.contentRect));
  });
  form.Run(script);
}

// The open list scrolls by its bar, a row by the arrow and more by the track; a click on its top
// row then chooses the element shown there.
PROCESS_TEST(ListsInFormsTest, ADropListScrollsByItsBarBeforeARowIsChosen) {
  ListsDialog form;
  const auto inOpenList = [](auto place) {
    return [place]() -> std::optional<Point> {
      if (!gTransientWindow || gTransientWindow->controls.empty()) return std::nullopt;
      return gTransientWindow->ToGlobal(place(gTransientWindow->controls[0]->rect));
    };
  };
  const auto downArrow = inOpenList([](const Rect& bar) {
    return bar.BottomRight() - Point{6, 6};
  });
  const auto track = inOpenList([](const Rect& bar) { return bar.BottomRight() - Point{6, 24}; });
  const auto topRow = inOpenList([](const Rect&) { return Point{10, 6}; });
  std::vector<int> firstRows;
  int page = 0;
  const auto note = [&] {
    firstRows.push_back(gTransientWindow->controls[0]->value + 1);
    page = gTransientWindow->controls[0]->page;
  };
  script.Click("aFruit").ClickAt(downArrow).Do(note).ClickAt(track).Do(note).ClickAt(topRow);
  script.Do([&] {
    ASSERT_EQ(firstRows.size(), 2u);
    EXPECT_EQ(firstRows[0], 2);
    EXPECT_GT(firstRows[1], 4);
    EXPECT_EQ(firstRows[1], firstRows[0] + page - 1) << "a page less one row";
    EXPECT_EQ(form.Current("aFruit"), firstRows[1]);
  });
  form.Run(script);
}

// The text of a row too narrow for it is found on the rows as they are now, after a change that
// has not been drawn yet; a row whose text fits has none.
PROCESS_TEST(ListsInFormsTest, ACutRowIsFoundOnTheRowsAsTheyAreNow) {
  ListsDialog form;
  ListObject& tree = form.tree;
  const std::string wide(60, 'W');
  std::optional<CutListText> cut, fits;
  script.Do([&] {
    ItemOf(tree, "bark").text = wide;
    ItemOf(tree, "ash").expanded = true;
    MarkListDirty(tree);
    cut = FindCutListText(tree, ListRowRect(tree, 2).Centre());
    fits = FindCutListText(tree, ListRowRect(tree, 3).Centre());
  });
  form.Run(script);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->text, wide);
  EXPECT_EQ(cut->cell.left, ListRowTextLeft(tree, 2));
  EXPECT_FALSE(fits);
}

// Keys other than the arrows, Return, Enter and Escape leave an open drop-down list as it is.
PROCESS_TEST(ListsInFormsTest, AnOpenDropListIgnoresOtherKeys) {
  ListsDialog form;
  bool open = false;
  script.Click("aFruit").Type("xb").Key(kTabKey).Do([&] { open = gTransientWindow != nullptr; });
  script.Key(kReturnKey);
  script.Do([&] { EXPECT_EQ(form.Current("aFruit"), 1); });
  form.Run(script);
  EXPECT_TRUE(open);
}

// A list that has room for two rows only still pages by a row less than it shows: by one.
PROCESS_TEST(ListsInFormsTest, ADropListOfTwoRowsPagesByOne) {
  ListsDialog form;
  constexpr int16_t kTwoRowsHigh = 36;
  script.Do(
      [&] { FindVariableObject(form.dialog->pageObjects, "aFruit")->style.size = kTwoRowsHigh; });
  const auto track = [] {
    const Rect bar = gTransientWindow->controls[0]->rect;
    return gTransientWindow->ToGlobal(bar.BottomRight() - Point{6, 24});
  };
  int page = 0, firstRow = 0;
  script.Click("aFruit").ClickAt(track).Do([&] {
    page = gTransientWindow->controls[0]->page;
    firstRow = gTransientWindow->controls[0]->value + 1;
  });
  script.Key(kEscapeKey);
  form.Run(script);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(firstRow, 2);
}

PROCESS_TEST(ListsInFormsTest, AComboBoxKeepsWhatIsTypedOrChosenInElementZero) {
  ListsDialog form;
  const auto typed = [&] { return GetLongElement(GetDialogArray(form.dialog, "aCount"), 0); };
  script.ClickAt(FormUser::At("aCount", {172, 10})).Key(kDownArrowKey).Key(kDownArrowKey);
  script.Key(kReturnKey).Do([&] { EXPECT_EQ(typed(), 20); });
  script.ClickAt(FormUser::At("aCount", {100, 10})).Type("5");
  form.Run(script);
  EXPECT_EQ(typed(), 205);
}

// An arrow typed in a combo box's text opens its list; where the box takes keystrokes the arrows
// step through the elements in place, from the first to the last, and the text shows the element
// reached.
PROCESS_TEST(ListsInFormsTest, ArrowsInAComboBoxOpenItsListOrStepThroughIt) {
  ListsDialog form;
  const auto typed = [&] { return GetLongElement(GetDialogArray(form.dialog, "aCount"), 0); };
  const auto shown = [&] {
    const EntryState* entry = GetWindowEntryState(form.dialog->window);
    return entry && entry->activeTextEdit ? std::string(entry->activeTextEdit->text) : "";
  };
  script.ClickAt(FormUser::At("aCount", {100, 10})).Key(kDownArrowKey);
  script.Do([&] { EXPECT_NE(gTransientWindow, nullptr) << "the list is open"; });
  script.Key(kDownArrowKey).Key(kReturnKey).Do([&] { EXPECT_EQ(typed(), 10); });
  script.Do([&] {
    FindVariableObject(form.dialog->pageObjects, "aCount")->AsVariable()->eventMask |=
        1u << int(FormEvent::kKeystroke);
  });
  script.ClickAt(FormUser::At("aCount", {100, 10})).Key(kDownArrowKey).Key(kDownArrowKey);
  script.Do([&] {
    EXPECT_EQ(gTransientWindow, nullptr) << "no list opens";
    EXPECT_EQ(typed(), 20);
    EXPECT_EQ(shown(), "20");
  });
  script.Key(kDownArrowKey).Key(kDownArrowKey).Do([&] { EXPECT_EQ(typed(), 30); });
  script.Key(kUpArrowKey).Key(kUpArrowKey).Key(kUpArrowKey);
  form.Run(script);
  EXPECT_EQ(typed(), 10);
}

// The current tab stands out in its own place: whichever it is, a tab that is not current shows
// the same, its text where it belongs.
PROCESS_TEST(ListsInFormsTest, TheCurrentTabIsDrawnInItsOwnPlace) {
  TabRow row;
  for (const char* text : {"First", "Second", "Third"}) row.tabs.push_back({.text = text});
  row.height = 20;
  const auto third = [&](int current) {
    TestCanvas canvas(300, 100);
    row.current = current;
    EXPECT_EQ(DrawTabRow(row, {0, 0, 100, 300}), 0);
    const Rect inside{6, row.Width(1, 2) + 4, row.height - 2, row.Width(1, 3) - 4};
    EXPECT_GT(CountPixels(canvas.portBits, inside, kBlackPixel), 0) << "its text";
    return PixelsAsText(canvas.portBits, inside);
  };
  const std::string alone = third(1);
  EXPECT_EQ(third(2), alone);
}

// On the grey tabs of look 4 a disabled tab's text is engraved: a copy in the back colour one pixel
// right of and below the text in the shadow colour. An enabled tab's text has no such copy. The
// text is smoothed, so its pixels are told by whether they are lighter or darker than the face.
PROCESS_TEST(ListsInFormsTest, ADisabledTabsTextIsEngraved) {
  TabRow row;
  for (const char* text : {"First", "Second", "Third"}) row.tabs.push_back({.text = text});
  row.tabs[1].enabled = false;
  row.height = 20;
  row.look = &kGreyRampLook;
  TestCanvas canvas(300, 100);
  ASSERT_EQ(DrawTabRow(row, {0, 0, 100, 300}), 0);
  const auto luminance = [&](int h, int v) {
    const Pixel pixel = canvas.At(h, v);
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  };
  struct Label {
    int light = 0;
    int lightBelowDark = 0;  // with a darker pixel above and to the left
    int dark = 0;
  };
  // Inside the face of tab n, clear of its outline; tabs 2 and 3 are not current and share a face.
  const auto label = [&](int n) {
    const Rect inside{5, row.Width(1, n - 1) + 4, row.height - 1, row.Width(1, n) - 2};
    const uint32_t face = luminance(inside.right - 1, inside.top);
    Label seen;
    for (int v = inside.top; v < inside.bottom; ++v) {
      for (int h = inside.left; h < inside.right; ++h) {
        seen.dark += luminance(h, v) < face;
        if (luminance(h, v) <= face) continue;
        ++seen.light;
        seen.lightBelowDark += luminance(h - 1, v - 1) < face;
      }
    }
    return seen;
  };

  const Label disabled = label(2);
  EXPECT_GT(disabled.dark, 20);
  EXPECT_GT(disabled.light, 20);
  EXPECT_GE(disabled.lightBelowDark * 10, disabled.light * 9) << disabled.lightBelowDark;
  const Label enabled = label(3);
  EXPECT_GT(enabled.dark, 20);
  EXPECT_EQ(enabled.light, 0);
}

PROCESS_TEST(ListsInFormsTest, ADisabledTabIgnoresClicksAndACutOneScrollsIntoView) {
  ListsDialog form;
  form.SetTexts("aTabs", {"First", "Second", "Third", "Fourth of them", "Fifth", "Sixth"});
  ValueArray enabled(ValueKind::kBooleanArray, 2);
  enabled.Set(1, TypedValue::Boolean(true));
  SetDialogArray(form.dialog, "aTabs_", TypedValue(enabled));
  const auto layout = [&] {
    return FindVariableObject(form.dialog->pageObjects, "aTabs")->AsVariable()->tabs;
  };

  script.ClickAt(FormUser::At("aTabs", {60, 10})).Screenshot("tabs").Do([&] {
    EXPECT_EQ(form.Current("aTabs"), 1);
    EXPECT_EQ(layout().cutTab, 4);
  });
  script.ClickAt(FormUser::At("aTabs", {170, 10})).Screenshot("tabs_scrolled").Do([&] {
    EXPECT_EQ(form.Current("aTabs"), 4);
    EXPECT_EQ(layout().firstVisibleTab, 2);
  });
  script.ClickAt(FormUser::At("aTabs", {220, 12})).Do([&] {
    EXPECT_EQ(layout().firstVisibleTab, 1);
  });
  form.Run(script);
}

// Tabs that show no text show the text of the one under the resting mouse as a tip; tabs with
// their texts show none.
// Tabs whose variable is no array of texts, or names no list, show their panel alone and take no
// click: the variable keeps its value. With their texts a click chooses the tab.
PROCESS_TEST(ListsInFormsTest, TabsWithoutTheirTextsTakeNoClick) {
  constexpr int32_t kNoSuchList = 987654;
  for (const int variant : {0, 1, 2}) {
    SCOPED_TRACE(variant);
    ListsDialog form;
    // The whole value is replaced: the setters would change the array's chosen element.
    if (variant == 1) SetDialogArray(form.dialog, "aTabs", TypedValue::Longint(kNoSuchList));
    if (variant == 2) SetDialogArray(form.dialog, "aTabs", TypedValue::Text("plain"));
    script.ClickAt(FormUser::At("aTabs", {60, 10})).Click("bOK");
    OpenDialog(form.dialog, "TestLists");
    std::vector<std::string> passes;
    for (DialogPass pass; !pass.ended;) {
      pass = RunModalDialog(form.dialog);
      passes.push_back(pass.objectName.ToString());
    }
    EXPECT_EQ(std::ranges::count(passes, "aTabs"), variant == 0 ? 1 : 0) << "a click that counts";
    switch (variant) {
      case 0: EXPECT_EQ(form.Current("aTabs"), 2); break;
      case 1: EXPECT_EQ(form.Current("aTabs"), kNoSuchList); break;
      default: EXPECT_EQ(GetDialogText(form.dialog, "aTabs"), "plain");
    }
  }
}

PROCESS_TEST(ListsInFormsTest, ATabWithoutItsTextShowsItAsATip) {
  ListsDialog form;
  form.SetTexts("aTabs", {"First", "Second", "Third", "Fourth of them"});
  OpenDialog(form.dialog, "TestLists");
  VariableObjectRecord& tabs = *FindVariableObject(form.dialog->pageObjects, "aTabs")->AsVariable();
  const auto over = [&](int h) {
    return form.dialog->window->ToGlobal(ToWindowRect(tabs.rect).TopLeft() + Point{h, 8});
  };
  const auto tipWidth = [] {
    const Window* front = TbxFirstWindow();
    return front && front->title == "Tips" ? front->portRect.Width() : 0;
  };
  const auto shown = [&] { return tipWidth() > 0; };
  constexpr int kTabWidth = 10;  // of a tab without its text and without an icon
  const Point away = form.dialog->window->ToGlobal(Point{4, 4});
  int second = 0, fourth = 0;
  script.MoveMouse(over(kTabWidth + 5)).WaitTicks(90).Do([&] { EXPECT_FALSE(shown()); });
  script.MoveMouse(away).Do([&] { tabs.tabs.flags |= kTabsIconsOnly; });
  script.MoveMouse(over(kTabWidth + 5)).WaitUntil(shown, "the second tab's tip");
  // The program's event loop takes a tip away once the mouse leaves it; no such loop runs here.
  script.Do([&] { second = tipWidth(); }).MoveMouse(away).Do(HideTip);
  script.MoveMouse(over(3 * kTabWidth + 5)).WaitUntil(shown, "the fourth tab's tip");
  script.Do([&] { fourth = tipWidth(); }).MoveMouse(away).Do(HideTip);
  form.Run(script);
  EXPECT_GT(second, 0);
  EXPECT_GT(fourth, second) << "the longer text";
}

PROCESS_TEST(ListsInFormsTest, ADragBetweenListsRaisesTheDropEventWithBothRows) {
  ListObject from, to;
  FillList(from, "ash .bark .leaf beech");
  FillList(to, "a b c d e f g h i j");
  SelectListItemByText(from, "bark");
  FormDialog dialog;
  SetDialogLong(dialog, "tFrom", from.id);
  SetDialogLong(dialog, "tTo", to.id);
  OpenDialog(dialog, "TestTwoLists");
  const auto at = [&](ListObject& list, int row) {
    return dialog->window->ToGlobal(ListRowRect(list, row).Centre());
  };
  const Point downArrow = dialog->window->ToGlobal(to.scrollBar->rect.BottomRight() - Point{8, 8});
  script.Click(downArrow).Drag(at(from, 3), at(to, 2));
  script.Drag(at(from, 1), at(from, 4)).Screenshot("lists_dragged").Click("bOK");

  std::vector<DialogFocusInfo> drops;
  const DialogFilter filter = [&](DialogRecord& same, const DialogFilterEvent& event) {
    if (event.event == FormEvent::kDrop) drops.push_back(GetDialogFocusInfo(same));
  };
  while (!RunModalDialogFiltered(dialog, filter).ended) continue;
  ASSERT_EQ(drops.size(), 1u) << "the first list takes no drops";
  EXPECT_EQ(drops[0].sourceName, "tFrom");
  EXPECT_EQ(from.ItemAt(drops[0].sourceRow)->text, "leaf");
  EXPECT_EQ(drops[0].targetName, "tTo");
  EXPECT_EQ(to.ItemAt(drops[0].targetRow)->text, "c") << "it has scrolled by a row";
}

PROCESS_TEST(ListsInFormsTest, ClosingFreesTheFormsOwnListsAndLeavesThoseOfTheCaller) {
  OpenSample(1);
  ListObject mine;
  FillList(mine, "ash beech");
  const ResourceId stored = *SaveChoiceList(Bytes(1), "Trees");
  ASSERT_EQ(WriteChoiceList(stored, mine), kNoErr);

  for (int round = 0; round < 2; ++round) {
    FormDialog dialog;
    SetDialogLong(dialog, "tFrom", mine.id);
    OpenDialog(dialog, "TestTwoLists");
    VariableObjectRecord& object = *FindObjectByName(*dialog->formRecord, "tTo")->AsVariable();
    object.EnsureDisplayRecord().choiceListId = stored;
    {
      const ScopedDialogContext variables(&static_cast<DialogRecord&>(dialog));
      FillListFromChoiceList(dialog, object);
    }
    const ObjectId own = object.ownList;
    ASSERT_EQ(RowsOf(*FindList(own)), "ash beech");
    EXPECT_NE(mine.owner, nullptr);

    CloseDialog(dialog);
    EXPECT_FALSE(IsValidList(own));
    ASSERT_TRUE(IsValidList(mine.id));
    EXPECT_EQ(RowsOf(mine), "ash beech");
    EXPECT_EQ(mine.owner, nullptr);
    EXPECT_EQ(mine.scrollBar, nullptr);
  }
}

}  // namespace
}  // namespace zq

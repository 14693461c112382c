// Lists in the user items of a numbered dialog, driven by the user through the dialog's filter.

#include "forms/lists/dialog_lists.h"

#include <gmock/gmock.h>

#include "forms/lists/list_samples.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::ElementsAre;

constexpr int kExpandItem = 2;
constexpr int kOptionItem = 3;
constexpr int kTreeItem = 4, kWordsItem = 5, kOffItem = 6;
constexpr StringItem kExpandTitle{70, 3};
constexpr StringItem kCollapseTitle{70, 4};

class DialogListsTest : public DialogTest {
 protected:
  void OpenDialog() {
    dialog = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 420, 200),
                           .title = "Lists",
                           .definition = kMovableDialogWindow});
    std::vector<DialogItem> items(kOffItem);
    items[kOkItem - 1] = {
        .type = DialogItemType::kButton, .rect = {160, 330, 180, 410}, .text = "OK"};
    items[kExpandItem - 1] = {.type = DialogItemType::kButton,
                              .rect = {130, 330, 150, 410},
                              .text = GetIndexedString(kExpandTitle).ToString()};
    items[kOptionItem - 1] = {
        .type = DialogItemType::kButton, .rect = {100, 330, 120, 410}, .text = "Options"};
    for (const int item : {kTreeItem, kWordsItem, kOffItem}) {
      items[item - 1] = {.rect = Rect::FromSize({10 + (item - kTreeItem) * 105, 10}, 100, 150)};
    }
    TbxAttachDialogItems(dialog, std::move(items), kOkItem, 0);
    FillList(tree, "ash .bark beech cedar");
    tree.expandButtonItem = kExpandItem;
    tree.optionButtonItem = kOptionItem;
    FillList(words, "one two three");
    words.dialogStyle = false;
    FillList(off, "never");
    off.active = false;
    lists.emplace(dialog);
    AttachListToWindow(dialog, kTreeItem, tree);
    AttachListToWindow(dialog, kWordsItem, words);
    AttachListToWindow(dialog, kOffItem, off);
  }

  // Until OK, with the items that the dialog reported.
  std::vector<int> Run() {
    std::vector<int> hits;
    for (int item = 0; item != kOkItem;)
      hits.push_back(item = TbxModalDialog(FilterListDialogEvent));
    return hits;
  }

  int Focus() const { return FindWindowListEntry(dialog)->focusId; }
  std::string ExpandTitle() const { return TbxGetDialogItem(dialog, kExpandItem).control->title; }

  Window* dialog = nullptr;
  std::optional<ScopedDialogLists> lists;
  ListObject tree, words, off;
};

// In a dialog that has no lists attached, the filter takes no key or click, and the user item draws
// nothing: the dialog reports its own items.
PROCESS_TEST(DialogListsTest, ADialogWithoutListsKeepsItsEventsAndItsItemsBlank) {
  dialog = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 420, 200),
                         .title = "No lists",
                         .definition = kMovableDialogWindow});
  std::vector<DialogItem> items(kExpandItem);
  items[kOkItem - 1] = {
      .type = DialogItemType::kButton, .rect = {160, 330, 180, 410}, .text = "OK"};
  items[kExpandItem - 1] = {.rect = Rect::FromSize({10, 10}, 100, 150)};
  TbxAttachDialogItems(dialog, std::move(items), kOkItem, 0);
  const Rect blank = Rect::FromSize({10, 10}, 100, 150);
  script.Type("a").ClickAt([&] { return std::optional(dialog->ToGlobal(blank.Centre())); });
  script.Do([&] {
    const ScopedPort port(dialog);
    TbxPaintRect(blank);
    DrawDialogListItem(dialog, kExpandItem);
  });
  script.Click("OK");
  EXPECT_THAT(Run(), ElementsAre(kExpandItem, kOkItem));
  EXPECT_EQ(CountPixels(dialog->portBits, blank.Inset(1, 1), kBlackPixel),
            (blank.Width() - 2) * (blank.Height() - 2))
      << "nothing drawn over it";
  TbxDisposeWindow(dialog);
}

// Tab goes round the scrolling lists that are active, and a list reached without a selection
// selects its first row; the keys go to the list with the focus, and Return to the dialog.
PROCESS_TEST(DialogListsTest, TabGoesRoundTheActiveListsAndTheKeysFollowIt) {
  OpenDialog();
  std::vector<int> focus;
  const auto note = [&] { focus.push_back(Focus()); };
  script.Do(note).Key(kTabKey).Do(note).Do([&] { EXPECT_EQ(words.selectedRow, 1); });
  script.Key(kDownArrowKey).Do([&] { EXPECT_EQ(words.selectedRow, 2); });
  script.Key(kTabKey).Do(note).Key(kDownArrowKey).Do([&] { EXPECT_EQ(words.selectedRow, 2); });
  script.Key(kReturnKey);
  const std::vector<int> hits = Run();
  EXPECT_THAT(focus, ElementsAre(kTreeItem, kWordsItem, kTreeItem));
  EXPECT_THAT(hits, ElementsAre(kNoListItemHit, kWordsItem, kNoListItemHit, kTreeItem, kOkItem));
}

// The buttons of a dialog-style list follow its selected item: OK for an enabled item, the options
// for an item that has them, and the expand button, titled for what it would do, for an item with
// children.
PROCESS_TEST(DialogListsTest, TheButtonsFollowTheSelectedItem) {
  OpenDialog();
  ItemOf(tree, "beech").enabled = false;
  ItemOf(tree, "ash").optionEnabled = true;
  struct Buttons {
    bool ok, expand, option;
    std::string title;
    bool operator==(const Buttons&) const = default;
  };
  std::vector<Buttons> seen;
  const auto note = [&] {
    const auto active = [&](int item) {
      return TbxGetDialogItem(dialog, item).control->IsActive();
    };
    seen.push_back({active(kOkItem), active(kExpandItem), active(kOptionItem), ExpandTitle()});
  };
  tree.selectedRow = 1;
  script.Key(kDownArrowKey).Key(kUpArrowKey).Do(note).Key(kRightArrowKey).Do(note);
  script.Key(kDownArrowKey).Key(kDownArrowKey).Do(note).Key(kUpArrowKey).Key(kUpArrowKey);
  script.Key(kLeftArrowKey).Do(note).Key(kReturnKey);
  Run();
  const std::string expand = GetIndexedString(kExpandTitle).ToString();
  const std::string collapse = GetIndexedString(kCollapseTitle).ToString();
  EXPECT_THAT(seen,
              ElementsAre(Buttons{true, true, true, expand}, Buttons{true, true, true, collapse},
                          Buttons{false, false, false, expand}, Buttons{true, true, true, expand}));
}

// The scroll bar takes the 16 pixels at the right of the list's rectangle; the frame overlaps its
// left edge and the rows stop inside the frame.
PROCESS_TEST(DialogListsTest, AListsScrollBarTakesTheRightOfItsRectangle) {
  OpenDialog();
  script.Do([&] {
    for (const ListObject* list : {&tree, &words}) {
      const Rect& whole = list->objectRect;
      ASSERT_NE(list->scrollBar, nullptr);
      EXPECT_EQ(list->scrollBar->rect,
                Rect(whole.top, whole.right - 16, list->frameRect.bottom, whole.right));
      EXPECT_EQ(list->frameRect.right, whole.right - 15);
      EXPECT_EQ(list->contentRect, list->frameRect.Inset(1));
    }
  });
  script.Key(kReturnKey);
  Run();
}

}  // namespace
}  // namespace zq

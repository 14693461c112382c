// Keys in a list whose row is being edited in place, in a dialog: the methods and the dialog's
// filter hear of the change when a key ends the edit, or when the close box is clicked during it;
// the frame that shows which list has the focus. A list object that names no list takes its
// clicks as nothing.

#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "formruntime/entry/form_event.h"
#include "forms/lists/list_drawing.h"
#include "forms/lists/list_samples.h"
#include "language/values/arrays.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using ListKeysTest = DialogTest;

// The variables of the TestLists form: its two lists, and arrays for its other objects.
void GiveTestListsTheirValues(FormDialog& dialog, int32_t tree, int32_t menu) {
  SetDialogLong(dialog, "tTree", tree);
  SetDialogLong(dialog, "tMenu", menu);
  for (const std::string_view name : {"aTabs", "aFruit"}) {
    TypedValue texts = NewTextArray();
    AppendTextElement(texts, "First");
    texts.AsArray()->current = 1;
    SetDialogArray(dialog, name, texts);
  }
  SetDialogLongArray(dialog, "aCount");
}

// Each key that ends the edit (an arrow, Return) tells of one change to the list, and only of one:
// the keys typed into the row tell of none.
PROCESS_TEST(ListKeysTest, AKeyThatEndsTheEditOfARowTellsOfTheChange) {
  ListObject tree, menu;
  tree.dialogStyle = menu.dialogStyle = false;
  FillList(tree, "ash beech cedar elm fir");
  FillList(menu, "one two");
  FormDialog dialog;
  GiveTestListsTheirValues(dialog, tree.id, menu.id);
  ASSERT_TRUE(OpenDialog(dialog, "TestLists"));
  const auto rowAt = [&](int row) {
    return
        [&tree, &dialog, row] { return dialog->window->ToGlobal(ListRowRect(tree, row).Centre()); };
  };
  script.ClickAt(FormUser::At("tTree", {6, 8}));
  script.ClickAt(rowAt(2), kCommandKey).Type("s").Key(kDownArrowKey);
  script.ClickAt(rowAt(4), kCommandKey).Type("s").Key(kReturnKey).Click("bOK");
  std::vector<std::string> changed;
  const DialogFilter filter = [&](DialogRecord&, const DialogFilterEvent& event) {
    if (event.event == FormEvent::kDataChange) changed.emplace_back(event.objectName);
  };
  while (!RunModalDialogFiltered(dialog, filter).ended) continue;
  EXPECT_EQ(RowsOf(tree), "ash beechs cedar elms fir");
  EXPECT_THAT(changed, testing::ElementsAre("tTree", "tTree"));
}

// A row still being edited when the close box is clicked has changed the list: the methods hear of
// it before the dialog is cancelled.
PROCESS_TEST(ListKeysTest, TheCloseBoxTellsOfARowStillBeingEdited) {
  ListObject tree;
  tree.dialogStyle = false;
  FillList(tree, "ash beech cedar");
  FormDialog dialog;
  GiveTestListsTheirValues(dialog, tree.id, 0);
  ASSERT_TRUE(OpenDialog(dialog, "TestLists", {.closeBox = true}));
  script.ClickAt(FormUser::At("tTree", {6, 8}));
  script.ClickAt([&] { return dialog->window->ToGlobal(ListRowRect(tree, 2).Centre()); },
                 kCommandKey);
  script.Type("s").ClickAt(FormUser::FrontCloseBox());
  std::vector<std::string> changed;
  const DialogFilter filter = [&](DialogRecord&, const DialogFilterEvent& event) {
    if (event.event == FormEvent::kDataChange) changed.emplace_back(event.objectName);
  };
  DialogPass run;
  while (!(run = RunModalDialogFiltered(dialog, filter)).ended) continue;
  EXPECT_TRUE(run.cancelled);
  EXPECT_THAT(changed, testing::ElementsAre("tTree"));
}

// A list object whose variable names no list takes clicks as nothing, and the dialog goes on.
PROCESS_TEST(ListKeysTest, AClickOnAListObjectThatNamesNoListDoesNothing) {
  FormDialog dialog;
  GiveTestListsTheirValues(dialog, 0, 0);
  ASSERT_TRUE(OpenDialog(dialog, "TestLists"));
  script.ClickAt(FormUser::At("tTree", {6, 8})).ClickAt(FormUser::At("tTree", {40, 30}));
  script.Click("bOK");
  DialogPass run;
  while (!(run = RunModalDialog(dialog)).ended) continue;
  EXPECT_FALSE(run.cancelled);
  EXPECT_EQ(GetDialogLong(dialog, "tTree"), 0);
}

// The list in focus is framed in black one pixel outside its edges; two pixels out is left to
// the look, and the frame goes when the focus moves on.
PROCESS_TEST(ListKeysTest, TheListInFocusIsFramedOnePixelOutside) {
  ListObject tree;
  FillList(tree, "ash beech cedar");
  FormDialog dialog;
  GiveTestListsTheirValues(dialog, tree.id, 0);
  ASSERT_TRUE(OpenDialog(dialog, "TestLists"));
  const Rect list = GetDialogVariableRect(dialog, "tTree");
  const Point middle = list.Centre();
  // One and two pixels out from the middle of the left edge and of the top edge.
  const auto outside = [&](int out) {
    const BitMap& bits = dialog->window->portBits;
    return std::pair{PixelAt(bits, {list.left - out, middle.v}),
                     PixelAt(bits, {middle.h, list.top - out})};
  };
  struct Seen {
    std::pair<Pixel, Pixel> one, two;
  };
  std::vector<Seen> seen;
  const auto look = [&] { seen.push_back({outside(1), outside(2)}); };
  script.Do(look).Key(kTabKey).Do(look).ClickAt(FormUser::At("tTree", {6, 8})).Do(look);
  script.Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  ASSERT_EQ(seen.size(), 3u);
  const Seen& away = seen[1];
  EXPECT_NE(away.one.first, kBlackPixel) << "no frame once the focus has moved on";
  EXPECT_NE(away.one.second, kBlackPixel) << "no frame once the focus has moved on";
  for (const int focused : {0, 2}) {
    EXPECT_EQ(seen[focused].one, std::pair(kBlackPixel, kBlackPixel)) << focused;
    EXPECT_EQ(seen[focused].two, away.two) << focused;
  }
}

}  // namespace
}  // namespace zq

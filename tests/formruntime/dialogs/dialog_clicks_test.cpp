#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/named_objects.h"
#include "forms/lists/list_object.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using testing::ElementsAre;
using testing::Pair;

using DialogClicksTest = DialogTest;

// Where the tabs of "TestTabPages" stand, from the left of the row.
constexpr int kSecondTab = 50;
constexpr int kThirdTab = 80;

// The close box cancels the dialog, but not while the value being typed is refused.
PROCESS_TEST(DialogClicksTest, TheCloseBoxCancelsOnceTheTypedValueIsRight) {
  FormDialog dialog;
  SetDialogLong(dialog, "vCount", 7);
  OpenDialog(dialog, "TestEntry", {.closeBox = true});
  SetNamedObjectsRange(dialog, "vCount", TypedValue::Real(10), RangeBound::kMaximum);
  GotoDialogObject(dialog, "vCount");
  bool stillOpen = false;
  script.Key('a', kCommandKey).Type("11").ClickAt(FormUser::FrontCloseBox());
  script.Do([&] { stillOpen = TbxFrontWindow() == dialog->window && user.alerts.size() == 1; });
  script.Key('a', kCommandKey).Type("9").ClickAt(FormUser::FrontCloseBox());
  EXPECT_TRUE(RunDialogToEnd(dialog).cancelled);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(user.alerts.size(), 1u);
}

// A modal dialog moves by its title bar; the windows behind it do not.
PROCESS_TEST(DialogClicksTest, OnlyTheModalDialogItselfCanBeDragged) {
  Window* behind = TbxNewWindow({.bounds = Rect::FromSize({20, 60}, 120, 80), .title = "Behind"});
  ASSERT_NE(behind, nullptr);
  FormDialog dialog;
  OpenDialog(dialog, "TestToggles");
  const Point distance{30, 20};
  const Rect behindBefore = behind->StructureRect();
  const Rect dialogBefore = dialog->window->StructureRect();
  Rect dialogAfter;
  script.DragAt(FormUser::TitleBarOf(behind), distance)
      .DragAt(FormUser::TitleBarOf(dialog->window), distance)
      .Do([&] { dialogAfter = dialog->window->StructureRect(); })
      .Click("bOK");
  EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
  EXPECT_EQ(behind->StructureRect(), behindBefore);
  EXPECT_EQ(dialogAfter, dialogBefore.Moved(distance));
  TbxDisposeWindow(behind);
}

// Tabs that show the rows of a list turn to the page of the row clicked, unless that row may not
// be chosen.
PROCESS_TEST(DialogClicksTest, TabsOfAListTurnThePagesButNotToADisabledRow) {
  for (const bool thirdEnabled : {true, false}) {
    ListObject tabs;
    AddListItem(tabs, {.text = "One", .enabled = true});
    AddListItem(tabs, {.text = "Two", .enabled = true});
    AddListItem(tabs, {.text = "Six", .enabled = thirdEnabled});
    tabs.selectedRow = 1;
    FormDialog dialog;
    SetDialogLong(dialog, "aTabs", tabs.id);
    OpenDialog(dialog, "TestTabPages");
    std::vector<std::pair<int, int>> seen;  // page and chosen row
    const auto note = [&] { seen.emplace_back(GetDialogCurrentPage(dialog), tabs.selectedRow); };
    script.ClickAt(FormUser::At("aTabs", {kThirdTab, 10})).Do(note);
    script.ClickAt(FormUser::At("aTabs", {kSecondTab, 10})).Do(note);
    script.Type("b").Click("bOK");
    EXPECT_TRUE(RunDialogToEnd(dialog).Accepted());
    const std::pair<int, int> afterThird = thirdEnabled ? std::pair(3, 3) : std::pair(1, 1);
    EXPECT_THAT(seen, ElementsAre(afterThird, Pair(2, 2))) << thirdEnabled;
    EXPECT_EQ(GetDialogText(dialog, "vSecond"), "b");
  }
}

}  // namespace
}  // namespace zq

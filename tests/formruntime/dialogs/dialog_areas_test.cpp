/*
 * Plays scripted mouse and key input into modal dialogs and checks what their scrolling areas,
 * pop-up, drags, resizing and editor classes make of it; the last two tests work on dialog
 * variables alone, with no form open. Input is queued on `script` before the call that runs the
 * dialog, and results are read once that call returns, or inside a filter or script step when they
 * exist only while the dialog runs. The modal call returns at a hit, so a test that expects
 * several events calls it again until the pass has ended.
 */
#include <gmock/gmock.h>

#include "formruntime/dialogs/dialog_commands.h"
#include "formruntime/dialogs/dialog_object.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/form_event.h"
#include "forms/object_queries.h"
#include "language/values/arrays.h"
#include "platform/system/id_registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

constexpr int kLine = 16;  // the areas show five

Point InRow(int line) { return {20, line * kLine - kLine / 2}; }

// Fills the arrays before the form opens, so that the areas start with their rows. Thirty rows
// against five visible lines leave 25 to scroll. It returns void because ASSERT_TRUE may only
// stand in a function without a result.
void OpenAreas(DialogRecord& dialog, const DialogWindowOptions& options = {}) {
  ClearDialogTextArray(dialog, "aNames");
  SetDialogLongArray(dialog, "aSizes");
  for (int row = 1; row <= 30; ++row) {
    SetDialogTextElement(dialog, "aNames", row, "Segment " + std::to_string(row));
    SetDialogLongElement(dialog, "aSizes", row, row * 100);
  }
  FillDialogArrayFromText(dialog, "aChosen", "one\rtwo", TextCut::kLines);
  ASSERT_TRUE(OpenDialog(dialog, "TestAreas", options));
}

// Looks the object up anew at each call, so a test sees the scroll state of that moment. The name
// must be one the form has, since the lookup result is dereferenced unchecked.
const VariableObjectRecord& Area(const DialogRecord& dialog, std::string_view name) {
  return *FindVariableObject(*dialog.formRecord, name);
}

using DialogAreasTest = DialogTest;

PROCESS_TEST(DialogAreasTest, AGroupScrollsAndSelectsAsOne) {
  FormDialog dialog;
  OpenAreas(dialog);
  const auto downArrow = FormUser::At("aSizes", {90, 74});
  script.ClickAt(downArrow).ClickAt(downArrow).ClickAt(FormUser::At("aNames", InRow(3)));
  EXPECT_TRUE(RunModalDialog(dialog).Is("aNames"));
  EXPECT_EQ(GetDialogText(dialog, "aNames"), "Segment 5");
  EXPECT_EQ(GetDialogLong(dialog, "aSizes"), 5);

  {
    // The inner block ends the update before anything is checked; by then the selection and
    // scrolling have reached the other area of the group.
    const ScopedDialogUpdate update(dialog);
    SetDialogLong(dialog, "aNames", 25);
  }
  EXPECT_EQ(GetDialogLong(dialog, "aSizes"), 25);
  // firstRow counts the rows scrolled out above. With 20 hidden, rows 21 to 25 are visible, so row
  // 25 has come into view on the last line. The scroll bar's maximum is 30 - 5 = 25.
  EXPECT_EQ(Area(dialog, "aNames").firstRow, 20);
  EXPECT_EQ(Area(dialog, "aSizes").firstRow, 20);
  EXPECT_EQ(Area(dialog, "aSizes").scrollBar->value, 20);
  EXPECT_EQ(Area(dialog, "aSizes").scrollBar->maximum, 25);

  // Both set in one update: the area with the scroll bar leads the group.
  {
    const ScopedDialogUpdate update(dialog);
    SetDialogLong(dialog, "aNames", 10);
    SetDialogLong(dialog, "aSizes", 12);
  }
  EXPECT_EQ(GetDialogLong(dialog, "aSizes"), 12);
  EXPECT_EQ(GetDialogLong(dialog, "aNames"), 12);

  SetDialogLong(dialog, "aChosen", 2);
  script.Screenshot("areas_dialog").ClickAt(FormUser::At("aChosen", InRow(4)));
  RunModalDialog(dialog);
  EXPECT_EQ(GetDialogLong(dialog, "aChosen"), 0) << "a click below the rows selects none";
}

// The pop-up is menu 990 while it is open, and is gone once the choice is made.
PROCESS_TEST(DialogAreasTest, APopUpStartsWithItsItemsAndTakesTheChoice) {
  FormDialog dialog;
  OpenAreas(dialog);
  EXPECT_EQ(GetDialogText(dialog, "aUnit"), "KB");
  int shownId = 0;
  ObjectId shown = 0;
  // The menu can only be examined while the pop-up is open. Its number and reference are copied
  // out instead of a pointer, because the lookup afterwards has to work with a menu that no longer
  // exists.
  script.Click("aUnit").Do([&] {
    const layer::MenuPanel* panel = layer::OpenMenuPanel();
    ASSERT_NE(panel, nullptr);
    shownId = panel->GetMenu().id;
    shown = panel->GetMenu().reference;
  });
  script.ChoosePopUpItem(3);
  EXPECT_TRUE(RunModalDialog(dialog).Is("aUnit"));
  EXPECT_EQ(GetDialogText(dialog, "aUnit"), "GB");
  EXPECT_EQ(shownId, 990);
  EXPECT_EQ(FindById<Menu>(shown), nullptr) << "the menu outlived its pop-up";
  EXPECT_EQ(TbxGetMenuHandle(990), nullptr);
}

PROCESS_TEST(DialogAreasTest, ADragRaisesTheDropEventWithBothRows) {
  FormDialog dialog;
  OpenAreas(dialog);
  script.DragAt(FormUser::At("aNames", InRow(4)), {3, 0});
  script.DragAt(FormUser::At("aNames", InRow(3)), {240, -kLine}).Click("bOK");
  std::vector<DialogFocusInfo> drops;
  const DialogFilter filter = [&](DialogRecord& same, const DialogFilterEvent& event) {
    EXPECT_FALSE(gCurrentProcess->inDialogContext());
    // The focus info is read while the drop event is being handled, and saved for the checks after
    // the loop.
    if (event.event == FormEvent::kDrop) drops.push_back(GetDialogFocusInfo(same));
  };
  while (!RunModalDialogFiltered(dialog, filter).ended) continue;
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].sourceName, "aNames");
  EXPECT_EQ(drops[0].sourceRow, 3);
  EXPECT_EQ(drops[0].targetName, "aChosen");
  EXPECT_EQ(drops[0].targetRow, 2);
}

// A press becomes a drag only once the mouse has gone more than 4 pixels from it: a row let go
// 4 pixels away, on the area beside, is no drop; 5 pixels away it is.
PROCESS_TEST(DialogAreasTest, ADragBeginsOnlyPastFourPixels) {
  const struct {
    int distance;
    bool drops;
  } cases[] = {{4, false}, {5, true}};
  for (const auto& each : cases) {
    FormDialog dialog;
    FillDialogArrayFromText(dialog, "aNames", "a\rb\rc", TextCut::kLines);
    FillDialogArrayFromText(dialog, "aChosen", "x\ry", TextCut::kLines);
    ASSERT_TRUE(OpenDialog(dialog, "TestNearDrop"));
    // Column 99 is the last one inside aNames, so moves of 4 and of 5 pixels both end outside it.
    // Only the distance can then decide whether there is a drop.
    const Point nearRightEdge{99, InRow(2).v};  // of the area's 100 columns
    script.DragAt(FormUser::At("aNames", nearRightEdge), {each.distance, 0}).Click("bOK");
    std::vector<DialogFocusInfo> drops;
    const DialogFilter filter = [&](DialogRecord& same, const DialogFilterEvent& event) {
      if (event.event == FormEvent::kDrop) drops.push_back(GetDialogFocusInfo(same));
    };
    while (!RunModalDialogFiltered(dialog, filter).ended) continue;
    // Has to be an assertion that stops the test, as drops[0] is read below.
    ASSERT_EQ(drops.size(), each.drops ? 1u : 0u) << each.distance;
    if (!each.drops) continue;
    EXPECT_EQ(drops[0].sourceName, "aNames");
    EXPECT_EQ(drops[0].sourceRow, 2);
    EXPECT_EQ(drops[0].targetName, "aChosen");
    EXPECT_EQ(drops[0].targetRow, 2);
  }
}

PROCESS_TEST(DialogAreasTest, ObjectsFollowTheWindowWithinItsLimits) {
  FormDialog dialog;
  OpenAreas(dialog, {.kind = 0, .definition = kDocumentWindow});
  // A callable instead of a fixed point, since the first drag moves the corner that the second one
  // must grab.
  const auto corner = [&] { return dialog->window->ContentRect().BottomRight() + Point{1, 1}; };
  script.DragAt(corner, {40, 10});
  EXPECT_EQ(RunModalDialog(dialog).objectName, kDialogResized);
  // Rects are written top, left, bottom, right. OK and aChosen end at the same right edge, 424,
  // and the scroll bar goes with its area, while aNames keeps its width of 100.
  EXPECT_EQ(GetDialogVariableRect(dialog, "bOK"), (Rect{138, 340, 164, 424}));
  EXPECT_EQ(GetDialogVariableRect(dialog, "aChosen"), (Rect{12, 240, 92, 424}));
  EXPECT_EQ(Area(dialog, "aChosen").scrollBar->rect.right, 424);
  EXPECT_EQ(GetDialogVariableRect(dialog, "aNames"), (Rect{12, 16, 92, 116}));

  // Asks for far less than the form allows; the window stops at 150 high and 380 wide.
  script.DragAt(corner, {-200, -100});
  RunModalDialog(dialog);
  EXPECT_EQ(dialog->window->portRect, (Rect{0, 0, 150, 380}));
}

// Notes what the user asks of the two areas, and does not take the first OK.
class Chooser : public DialogObject {
 public:
  Chooser() : DialogObject("TestAreas") {}
  std::vector<int32_t> requests;

 private:
  void BeforeOpen() override {
    for (const char* name : {"aNames", "aChosen"})
      FillDialogArrayFromText(Record(), name, "a\rb", TextCut::kLines);
  }
  // Records the request an event amounts to for the two areas, if any, and still hands the event
  // to the base class, whose answer is returned.
  bool FilterEvent(const DialogFilterEvent& event) override {
    if (const auto request = FilterDialogEvent(event, "aNames", "aChosen"))
      requests.push_back(request->item);
    return DialogObject::FilterEvent(event);
  }
  // The count rises only on OK, because && skips the increment for other items. The first OK
  // clears pass.ended, which keeps the dialog running; the second is let through, and its return
  // value 2 becomes the dialog's answer.
  int32_t ItemHit(int, DialogPass& pass) override {
    if (ItemNameIs("bOK") && ++accepts_ == 1) pass.ended = false;
    return accepts_;
  }

  int accepts_ = 0;
};

PROCESS_TEST(DialogAreasTest, AnEditorClassGetsItsRequestsAndMayRefuseTheEnd) {
  Chooser chooser;
  script.DoubleClickAt(FormUser::At("aNames", InRow(1))).Click("bOK");
  // The drag ends one line lower, on row 2 of aChosen, and Return stands in for the second OK.
  script.DragAt(FormUser::At("aNames", InRow(1)), {240, kLine}).Key(kReturnKey);
  EXPECT_EQ(chooser.OpenAndRunDialog(), 2);
  EXPECT_THAT(chooser.requests, testing::ElementsAre(-1, 2));

  // A new Chooser counts from 0, so its first OK is refused again. Escape then ends the dialog
  // with 0, although one OK has been counted.
  script.Click("bOK").Key(kEscapeKey);
  EXPECT_EQ(Chooser().OpenAndRunDialog(), 0);
}

// Without its form an editor class opens nothing, and running or changing it does nothing.
PROCESS_TEST(DialogAreasTest, AnEditorClassWithoutItsFormRunsNothing) {
  class Missing : public DialogObject {
   public:
    Missing() : DialogObject("NoSuchForm") {}
    int opened = 0;
    int hits = 0;

   private:
    void AfterOpen() override { ++opened; }
    // Returning the count makes an unexpected hit visible in the dialog's answer as well as in
    // hits.
    int32_t ItemHit(int, DialogPass&) override { return ++hits; }
  };
  Missing missing;
  EXPECT_EQ(missing.OpenAndRunDialog(), 0);
  EXPECT_EQ(missing.RunModal(), 0);
  missing.EnableDialogObjects("@", false);
  EXPECT_EQ(missing.opened, 0);
  EXPECT_EQ(missing.hits, 0);
  EXPECT_EQ(TbxFrontWindow(), nullptr);
}

// A process that is being stopped ends the editor's loop after the hit in hand, whether that hit
// ended the dialog or not, and the dialog answers 0 whatever the hit returned.
PROCESS_TEST(DialogAreasTest, AnEditorClassStopsWithItsProcess) {
  class Stopping : public DialogObject {
   public:
    Stopping() : DialogObject("TestAreas") {}
    int hits = 0;

   private:
    int32_t ItemHit(int, DialogPass&) override {
      // Sets the stop request from within the hit, so the loop finds it as soon as ItemHit
      // returns. The nonzero result shows that the answer 0 does not come from the hit.
      gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
      return ++hits;
    }
  };
  for (const bool ending : {false, true}) {
    Stopping stopping;
    // OK ends the dialog by itself, a click on a row does not; both must give one hit and the
    // answer 0.
    ending ? script.Click("bOK") : script.ClickAt(FormUser::At("aNames", InRow(1)));
    const int32_t result = stopping.OpenAndRunDialog();
    // The mark belongs to the process, not the dialog, and would otherwise still be set when the
    // next case runs.
    gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
    EXPECT_EQ(result, 0) << ending;
    EXPECT_EQ(stopping.hits, 1) << ending;
  }
}

// Copies the elements, numbered from 1, into a vector that can be compared as a whole.
std::vector<std::string> TextsOf(const TypedValue& array) {
  std::vector<std::string> texts;
  for (int i = 1; i <= ArrayCount(array); ++i) texts.push_back(GetElementIntoHandle(array, i));
  return texts;
}

using DialogVariablesTest = ProcessTest;

TEST_F(DialogVariablesTest, CutsATextIntoElements) {
  // The sample mixes CR LF with a lone CR, and its final line end adds no empty element. The first
  // line sets the number of columns: with two there, the third field "f" is dropped, and the
  // missing second field of "c" becomes an empty one.
  const std::pair<TextCut, std::vector<std::string>> cases[] = {
      {TextCut::kColumns, {"a\tc\td\t", "b\t\te\t"}},
      {TextCut::kLines, {"a\tb", "c", "d\te\tf"}},
      {TextCut::kFirstFieldOfEachLine, {"a", "c", "d"}},
      {TextCut::kFieldsOfFirstLine, {"a", "b"}},
  };
  FormDialog dialog;
  for (const auto& [cut, texts] : cases) {
    FillDialogArrayFromText(dialog, "a", "a\tb\r\nc\rd\te\tf\r\n", cut);
    EXPECT_EQ(TextsOf(GetDialogArray(dialog, "a")), texts);
  }
}

TEST_F(DialogVariablesTest, TakesAnyElementNumberAndAnyKind) {
  FormDialog dialog;
  FillDialogArrayFromText(dialog, "a", "1\r2\r3\r4", TextCut::kLines);
  // Starts before element 1 or past element 4 delete nothing. The next call deletes elements 3 and
  // 4, its huge count being cut to what is there.
  for (const int first : {-5, 0, 5}) DeleteDialogArrayElements(dialog, "a", first, 2);
  DeleteDialogArrayElements(dialog, "a", 3, INT32_MAX);
  // An element number outside the array appends, so "last" becomes the third element; the longint
  // 9 is not taken by a text array and leaves "1" in place.
  SetDialogTextElement(dialog, "a", -1, "last");
  SetDialogLongElement(dialog, "a", 1, 9);
  EXPECT_THAT(TextsOf(GetDialogArray(dialog, "a")), testing::ElementsAre("1", "2", "last"));
  // A number set on an array variable chooses its current element. There is no element 99, so the
  // text read back is empty.
  SetDialogLong(dialog, "a", 99);
  EXPECT_EQ(GetDialogText(dialog, "a"), "");

  // Reading a real as a longint cuts toward zero, -2.9 to -2; as a text or a time it gives the
  // empty value instead of a conversion.
  SetDialogReal(dialog, "r", -2.9);
  EXPECT_EQ(GetDialogLong(dialog, "r"), -2);
  EXPECT_EQ(GetDialogText(dialog, "r"), "");
  EXPECT_EQ(GetDialogTime(dialog, "r"), 0);
}

}  // namespace
}  // namespace zq

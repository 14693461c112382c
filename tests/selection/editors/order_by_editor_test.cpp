/*
 * Drives the sort order editor as a user would, with keys, clicks and drags, and checks the
 * criteria it leaves for table 1. A test opens a sample database and queues its steps in a script,
 * and the steps run while OpenOrderByEditor has the dialog open. Checks of the order in between
 * must therefore be queued too, and each script has to end by closing the dialog. The call gives
 * true when the editor is accepted and false when it is cancelled. The last test needs no dialog
 * and covers the change between a criterion and its code.
 */
#include "selection/editors/order_by_editor.h"

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/dialogs/form_dialog.h"
#include "platform/ui/controls.h"
#include "selection/editors/order_by_field_list.h"
#include "support/engine/dialog_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using enum FieldType;

constexpr int kRowHeight = 20;
// Horizontal places within a row: over the name, and over the direction icon of a criterion.
constexpr int kOnText = 100, kOnArrow = 218;
// How far right a drag goes to get from the list of fields to the same height in the list of
// criteria.
constexpr int kListDistance = 360;

class OrderByEditorTest : public DialogTest {
 protected:
  // The editor lists Amount, Name, Notes, Owner (with Town below it), Rank.
  void OpenTables() {
    // The relation to Owners is what puts Town below Owner. The fields' numbers follow the
    // structure, not the editor's sorted list: Name is 1 but stands in row 2.
    FieldDescriptor owner = SampleField("Owner", kAlpha);
    owner.relatedTable = 2;
    owner.relatedField = 1;
    OpenSample({{"Items",
                 {SampleField("Name", kAlpha, kFieldIndexed), SampleField("Rank", kInteger),
                  SampleField("Amount", kReal), SampleField("Notes", kText), owner}},
                {"Owners", {SampleField("Town", kAlpha)}}});
  }

  // Aims at the middle of a row counted from 1: row 2 gives 2 * 20 - 10 = 30.
  static FormUser::Target Row(std::string list, int row, int h = kOnText) {
    return FormUser::At(std::move(list), {h, row * kRowHeight - kRowHeight / 2});
  }
  // Long enough for the next click not to make a double one.
  test::ScriptedUser& Later() { return script.WaitTicks(60); }

  // As in "Name -Rank", where the second is descending.
  static std::string Describe(const std::vector<SortCriterion>& criteria) {
    std::string text;
    for (const SortCriterion& each : criteria) {
      // A criterion whose table is 0 is looked up in table 1.
      text += std::string(text.empty() ? "" : " ") + (each.ascending ? "" : "-");
      text += LocateField(each.table ? each.table : 1, each.field, {}).Descriptor().name.ToString();
    }
    return text;
  }
  void ExpectOrder(std::string order) {
    // The step runs later, inside the editor, so the expected text is copied into it, while the
    // criteria are held by reference to be read as they are at that moment.
    Later().Do([order, &criteria = SortCriteria(1)] { EXPECT_EQ(Describe(criteria), order); });
  }
};

PROCESS_TEST(OrderByEditorTest, AddsWhatCanBeSortedByOnceAndKeepsItAfterACancel) {
  OpenTables();
  // There are five rows to add. After each press the next row is current, and the sixth press
  // finds Rank already added and does not add it twice.
  for (int press = 0; press < 6; ++press) script.Key('e', kCommandKey);
  ExpectOrder("Amount Name Notes Owner Rank");
  // Up goes from Rank to Owner, Right opens it, and Down reaches Town.
  script.Key(kUpArrowKey).Key(kRightArrowKey).Key(kDownArrowKey).Click("bOne");
  ExpectOrder("Amount Name Notes Owner Rank Town");
  script.Screenshot("order_by_related").Click("bRemoveOne").Click("bRemoveOne");
  // The two removals before took Town and Rank. Tab goes to the criteria, Up to Notes, and Delete
  // removes it, which leaves Owner current for the space to reverse. Escape makes the call give
  // false, yet these changes stay.
  script.Key(kTabKey).Key(kUpArrowKey).Key(kDeleteKey).Key(' ').Key(kEscapeKey);
  EXPECT_FALSE(OpenOrderByEditor(1));
  EXPECT_EQ(Describe(SortCriteria(1)), "Amount Name -Owner");

  script.Click("bRemoveOne");
  ExpectOrder("Name -Owner");
  // No formula is written here: a double click on a criterion changes nothing.
  script.DoubleClickAt(Row("tSortedFields", 1));
  ExpectOrder("Name -Owner");
  // An empty list of criteria can be accepted as well.
  Later().Click("bRemoveAll").Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
  EXPECT_TRUE(SortCriteria(1).empty());
}

// "n" finds Name, Ctrl+E adds it, and "r" typed at once after it finds Rank on its own, not "nr".
PROCESS_TEST(OrderByEditorTest, TypingAfterCtrlEFindsAFieldAnew) {
  OpenTables();
  // The keys are posted in a single step, so no pause between them can end the search for "n";
  // Ctrl+E has to do it.
  script.Do([] {
    for (const auto& [key, modifiers] :
         {std::pair<char, Modifiers>{'n', 0}, {'e', kCommandKey}, {'r', 0}, {'e', kCommandKey}}) {
      TbxPostKey(key, modifiers);
    }
  });
  script.Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
  EXPECT_EQ(Describe(SortCriteria(1)), "Name Rank");
}

PROCESS_TEST(OrderByEditorTest, TheMouseAddsMovesAndReverses) {
  OpenTables();
  script.DoubleClickAt(Row("tFields", 2));
  Later().DragAt(Row("tFields", 5), {kListDistance, 0});
  ExpectOrder("Name Rank");
  // The drop point moves from row 1 to row 2 of the criteria, and Amount goes in before the
  // criterion that was there.
  script.DragAt(Row("tFields", 1), {kListDistance, kRowHeight});
  ExpectOrder("Name Amount Rank");
  script.ClickAt(Row("tSortedFields", 3, kOnArrow));
  ExpectOrder("Name Amount -Rank");
  // None of the next five gestures may change the order. A double click on the icon reverses
  // twice, a double click on a criterion's name does nothing, row 4 of the criteria is empty, and
  // Owner, having a field below it, is not added by a double click.
  script.DoubleClickAt(Row("tSortedFields", 2, kOnArrow));
  Later().DoubleClickAt(Row("tSortedFields", 1));
  Later().ClickAt(Row("tSortedFields", 4, kOnArrow));
  Later().DoubleClickAt(Row("tFields", 4));
  Later().ClickAt(Row("tSortedFields", 3));  // on its name, not its icon
  ExpectOrder("Name Amount -Rank");
  // A drag that starts on the icon moves the criterion and does not reverse it.
  script.DragAt(Row("tSortedFields", 3, kOnArrow), {0, -2 * kRowHeight});
  ExpectOrder("-Rank Name Amount");
  // Dropped on row 3, the criterion goes in before Amount, which was there, and so ends up second.
  script.DragAt(Row("tSortedFields", 1), {0, 2 * kRowHeight});
  ExpectOrder("Name -Rank Amount");
  // A drop far below the last row puts the criterion at the end.
  script.DragAt(Row("tSortedFields", 1), {0, 6 * kRowHeight});
  ExpectOrder("-Rank Amount Name");
  script.Screenshot("order_by_dragged").Click("bOK");
  EXPECT_TRUE(OpenOrderByEditor(1));
}

PROCESS_TEST(OrderByEditorTest, TakesThirtyCriteria) {
  std::vector<FieldDescriptor> fields;
  // Makes 32 fields, two more than fit. With two digits in each name, the sorted order is also the
  // order of the field numbers.
  for (int number = 10; number < 42; ++number) {
    fields.push_back(SampleField("F" + std::to_string(number), kInteger));
  }
  OpenSample({{"Wide", fields}});
  for (size_t press = 0; press < fields.size(); ++press) script.Key('e', kCommandKey);
  script.Screenshot("order_by_full").Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
  ASSERT_EQ(SortCriteria(1).size(), 30);
  // The last one taken is field 30, so the two presses too many neither replaced nor moved a
  // criterion.
  EXPECT_EQ(SortCriteria(1).back().field, 30);
}

// Pictures, BLOBs and subtables, with their fields, are there to see but not to add.
PROCESS_TEST(OrderByEditorTest, GreysWhatCannotBeSortedByAndAddsATextButNothingElse) {
  OpenSample({{"Items",
               {SampleField("A Name", kAlpha), SampleField("B Notes", kText),
                SampleField("C Photo", kPicture), SampleField("D Scan", kBlob),
                SampleSubtable("E Parts", {SampleField("Part", kAlpha)})}}});
  for (int press = 0; press < 5; ++press) script.Key('e', kCommandKey);
  ExpectOrder("A Name B Notes");
  script.Screenshot("order_by_refused");
  // Row 5 is the subtable; the double click opens it, and Down then goes to Part in row 6. Both
  // the key and the button must refuse that field.
  script.DoubleClickAt(Row("tFields", 5));
  Later().Key(kDownArrowKey).Key('e', kCommandKey).Click("bOne");
  ExpectOrder("A Name B Notes");
  script.Do([this] {
    // A failed ASSERT leaves this step alone; the script still goes on to the Return that closes
    // the editor.
    DialogRecord* dialog = GetWindowDialog(TbxFrontWindow());
    ASSERT_NE(dialog, nullptr);
    const ListObject* fields = FindList(GetDialogLong(*dialog, "tFields"));
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->RowCount(), 6) << "the subtable opens";
    EXPECT_EQ(fields->ItemAt(6)->text.ToString(), "Part");
  });
  script.Screenshot("order_by_subtable").Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
}

// The editor opens on the first field. A field of a subtable is refused, and is not taken for the
// table's own field of the same number.
PROCESS_TEST(OrderByEditorTest, OpensOnTheFirstFieldAndRefusesTheFieldsOfASubtable) {
  OpenSample(
      {{"Items",
        {SampleField("A Name", kAlpha), SampleField("C Code", kAlpha),
         SampleSubtable("B Parts", {SampleField("Kind", kAlpha), SampleField("Part", kAlpha)})}}});
  // Pressed before anything is chosen, so it adds A Name only if the editor opens with the first
  // row current.
  script.Key('e', kCommandKey);
  ExpectOrder("A Name");
  // The subtable stands in row 3, below C Code, in spite of the B in its name. Two steps down from
  // it lead past Kind to Part, which is field 2 of the subtable as C Code is field 2 of the table;
  // going by the number alone would add C Code.
  script.DoubleClickAt(Row("tFields", 3));
  Later().Key(kDownArrowKey).Key(kDownArrowKey).Key('e', kCommandKey);
  ExpectOrder("A Name");
  script.Do([this] {
    const ListObject* fields =
        FindList(GetDialogLong(*GetWindowDialog(TbxFrontWindow()), "tFields"));
    ASSERT_NE(fields, nullptr);
    // Shows that the refused key was pressed on Part and not on some other row.
    EXPECT_EQ(fields->ItemAt(fields->selectedRow)->text.ToString(), "Part");
  });
  script.Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
  EXPECT_EQ(Describe(SortCriteria(1)), "A Name");
}

// A criterion's direction icon stands whole in the middle of the 16 pixels that end 5 before the
// row's right edge, where a click reverses it.
PROCESS_TEST(OrderByEditorTest, TheDirectionIconStandsInTheAreaThatReversesIt) {
  OpenTables();
  // Both criteria exist before the editor opens. The second, descending one is the row that gets
  // drawn.
  AddSortCriterion(1, {.field = 1});
  AddSortCriterion(1, {.ascending = false, .field = 2});
  // Filled while the window is open and compared after it has closed.
  std::string drawn;
  script.WaitTicks(10).Do([&drawn] {
    DialogRecord* dialog = GetWindowDialog(TbxFrontWindow());
    ASSERT_NE(dialog, nullptr);
    const Rect list = GetDialogVariableRect(*dialog, "tSortedFields");
    // A row ends where the scroll bar begins, and adding one row height goes on to the second row.
    const int rowRight = list.right - kScrollBarWidth, rowTop = list.top + 1 + kRowHeight;
    // The 21 columns are the 16 of the icon's area and the 5 after it. The arrow is 9 wide, with 4
    // free columns to its left and 3 to its right within the area. The line break in front matches
    // the one that opens the expected text.
    drawn = "\n" + PixelsAsText(dialog->window->portBits,
                                {rowTop, rowRight - 21, rowTop + kRowHeight, rowRight});
  });
  script.Key(kReturnKey);
  EXPECT_TRUE(OpenOrderByEditor(1));
  EXPECT_EQ(drawn, R"(
.....................
.....................
.....................
.....................
.....................
.......###...........
.......###...........
.......###...........
.......###...........
.......###...........
.......###...........
....#########........
.....#######.........
......#####..........
.......###...........
........#............
.....................
.....................
.....................
.....................
)");
}

TEST(OrderByCriteria, OnlyALoneFieldIsNoFormula) {
  TokenizedCode code = CodeFromCriterion({.field = 3, .table = 2});
  const SortCriterion lone = CriterionFromCode(code);
  EXPECT_TRUE(!lone.formula && lone.field == 3 && lone.table == 2);
  // One more token after the field is enough to make the code a formula, which then keeps the
  // whole code, field included.
  ASSERT_EQ(AppendTokenToCode(code, {.kind = TokenKind::kOperator, .number = 1}), kNoErr);
  EXPECT_EQ(CriterionFromCode(code).formula, code);
}

}  // namespace
}  // namespace zq

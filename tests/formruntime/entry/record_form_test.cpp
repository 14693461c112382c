// A table's input form, with a subform of a related table, driven as a record entry would.

#include <gmock/gmock.h>

#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/table_form_fixture.h"
#include "forms/object_queries.h"
#include "platform/ui/text_edit.h"
#include "platform/ui/windows.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/users/users.h"
#include "support/screenshot.h"

namespace zq {
namespace {

using testing::HasSubstr;

constexpr int kPeople = 1;
constexpr int kPets = 2;

class RecordFormTest : public TableFormTest {
 public:
  void EnterProcess() {
    DialogTest::EnterProcess();
    const unsigned open = kFieldEnterable | kFieldModifiable;
    const unsigned unique = open | kFieldIndexed | kFieldUnique;
    OpenSample(
        {{"People",
          {SampleField("Number", FieldType::kLongint, unique),
           SampleField("Name", FieldType::kAlpha, open | kFieldMandatory)},
          2,
          [](int32_t record, SampleRow row) { row.Set(1, FieldValue::Longint(record + 1)); }},
         {"Pets",
          {SampleField("Name", FieldType::kAlpha, open)},
          5,
          [](int32_t record, SampleRow row) {
            row.Set(1, FieldValue::Alpha("Pet " + std::to_string(record)));
          }}});
    InstallForm(kPeople, 20101);
    InstallForm(kPets, 20102);
    SelectAllRecords(kPets);
    ASSERT_EQ(LoadRecordForTable(0, kPeople, true), kNoErr);
    PrepareEntry(kPeople);
  }

 protected:
  static FormUser::Target PetRow(int shown) {
    return FormUser::At("pets", {150, (shown + 1) * kZoneHeight + kZoneHeight / 2});
  }
};

// The compiled subform has no flags, so the test lets it be entered.
void AllowRowEntry(EntryState& entry) {
  SendEntryEvent(entry, kEntryStartEvent);
  FindObjectByName(*entry.formRecord, "pets")->AsSubform()->flags |= kSubformEnterable;
}

PROCESS_TEST(RecordFormTest, RefusesADuplicateAndAnEmptyMandatoryField) {
  script.Type("2\t").Type("9\t").Click("bOK").Screenshot("record_form");
  RunScript();
  EXPECT_FALSE(entry.entryEnded());
  EXPECT_THAT(user.alerts,
              testing::ElementsAre(HasSubstr("unique"), HasSubstr("Name of the table")));

  script.Click("name").Type("Ada").Click("bOK");
  RunScript();
  EXPECT_TRUE(entry.entryEnded());
  EXPECT_EQ(GetFieldValue(entry.tableFields, entry.recordHandle, 1), FieldValue::Longint(9));
  EXPECT_EQ(GetFieldValue(entry.tableFields, entry.recordHandle, 2), FieldValue::Alpha("Ada"));
}

// The record has no name yet, which only a cancel under way lets through.
PROCESS_TEST(RecordFormTest, TheOwnerMayAcceptOnlyWhatTheFieldsAllow) {
  RunScript();
  EXPECT_TRUE(entry.entryStarted() && entry.entryRunning());
  entry.MarkCancelling();
  EXPECT_TRUE(EntryMayAccept(entry));
  EXPECT_TRUE(user.alerts.empty());
  EXPECT_FALSE(entry.entryEnded());

  entry.DropCancel();
  EXPECT_FALSE(EntryMayAccept(entry));
  EXPECT_THAT(user.alerts, testing::ElementsAre(HasSubstr("Name of the table")));

  script.Click("name").Type("Ada");
  RunScript();
  EXPECT_TRUE(EntryMayAccept(entry));
  EXPECT_FALSE(entry.entryEnded() || entry.entryCancelled());
}

PROCESS_TEST(RecordFormTest, DrawingRowsLeavesTheRelatedRecordAsItIs) {
  ASSERT_EQ(LoadCurrentRecord(4, kPets), kNoErr);
  CurrentSelection(kPets).position = 4;
  RecordBuffer* record = TableState(kPets).currentRecordBuffer.get();
  SetFieldValue(TableFields(kPets), *record, 1, FieldValue::Alpha("unsaved"));
  RunScript();

  const Rect lastRow = entry.subformAreas.at(0).RowBand(entry.subformAreas[0].object->rect, 2);
  EXPECT_GT(CountPixels(entry.window->portBits, lastRow, kBlackPixel), 0);
  ASSERT_EQ(TableState(kPets).currentRecordBuffer.get(), record);
  EXPECT_EQ(GetFieldValue(TableFields(kPets), record, 1).bytes, "unsaved");
  EXPECT_EQ(CurrentSelection(kPets).position, 4);
  EXPECT_EQ(ValueOf(kPets, 4, 1).bytes, "Pet 4");
}

PROCESS_TEST(RecordFormTest, TabbingThroughRowsSavesEachAndScrolls) {
  AllowRowEntry(entry);
  script.ClickAt(PetRow(2)).Type("a\t").Type("b").Click("name");
  RunScript();
  EXPECT_EQ(ValueOf(kPets, 2, 1).bytes, "Pet 2a");
  EXPECT_EQ(ValueOf(kPets, 3, 1).bytes, "b");
  EXPECT_EQ(entry.subformAreas[0].firstRow, 1);
  EXPECT_EQ(entry.currentSubform, nullptr);
}

PROCESS_TEST(RecordFormTest, ARowThatCannotBeSavedIsKept) {
  AllowRowEntry(entry);
  script.ClickAt(PetRow(0)).Type("!");
  RunScript();
  const ScopedValue refused(gTableAccess.tables[kPets].modifyGroup, 99);
  const ScopedValue restricted(gAllAccess, false);
  script.Click("name");
  RunScript();
  EXPECT_EQ(user.errors.size(), 1u);
  EXPECT_NE(entry.currentSubform, nullptr);
  EXPECT_EQ(GetFieldValue(TableFields(kPets), TableState(kPets).currentRecordBuffer.get(), 1).bytes,
            "Pet 0!");
}

// A resizable form lays its objects out for its own size, and those that follow the window's edges
// grow by what the window differs from it; a form with a height and no width has no size to lay
// them out for, and they stay where the form puts them.
class ResizableFormTest : public RecordFormTest {
 protected:
  // The form's size, and how far the name field's bottom right corner moved as the entry started.
  struct Started {
    Point size;
    Point moved;
    Point windowGrowth;  // the window's size minus the form's
  };
  Started Start(int16_t form) {
    constexpr Rect kDesigned{42, 16, 59, 150};
    TbxCloseWindow(entry.window);
    InstallForm(kPeople, form);
    PrepareEntry(kPeople);
    RunScript();
    const Point size{entry.formRecord->width, entry.formRecord->height};
    const Rect window = entry.storedWindowRect;
    EXPECT_EQ(window.Width(), entry.window->portRect.Width());
    const Rect name = FindObjectByName(*entry.formRecord, "name")->rect;
    EXPECT_EQ(name.TopLeft(), kDesigned.TopLeft());
    return {size, name.BottomRight() - kDesigned.BottomRight(),
            Point{window.Width(), window.Height()} - size};
  }
};

PROCESS_TEST(ResizableFormTest, ItsObjectsFollowTheWindowFromTheFormsSize) {
  const Started started = Start(20127);
  EXPECT_EQ(started.size, (Point{300, 120}));
  EXPECT_NE(started.windowGrowth, Point{});
  EXPECT_EQ(started.moved, started.windowGrowth);
}

PROCESS_TEST(ResizableFormTest, AFormWithAHeightAndNoWidthLeavesItsObjectsWhereTheyAre) {
  const Started started = Start(20126);
  EXPECT_EQ(started.size, (Point{0, 59 + 91})) << "the name field's bottom and the margin below it";
  EXPECT_EQ(started.moved, Point{});
}

// As the window grows, the button follows its corner while the text being typed stays in its own
// field, which does not move.
PROCESS_TEST(ResizableFormTest, TheTextBeingTypedStaysInItsFieldAsTheOthersMove) {
  Start(20115);
  const Rect number = FindObjectByName(*entry.formRecord, "number")->rect;
  const Rect button = FindObjectByName(*entry.formRecord, "bCancel")->rect;
  const auto corner = [&] { return entry.window->ContentRect().BottomRight() + Point{1, 1}; };
  script.Click("number").Type("5").DragAt(corner, {40, 10});
  RunScript();
  EXPECT_EQ(FindObjectByName(*entry.formRecord, "bCancel")->rect, button.Moved(40, 10));
  ASSERT_EQ(entry.currentObject, FindObjectByName(*entry.formRecord, "number"));
  ASSERT_TRUE(entry.activeTextEdit);
  EXPECT_EQ(entry.activeTextEdit->viewRect, entry.ToWindow(number));
  EXPECT_EQ(entry.activeTextEdit->text, "15");  // typed after the number of the first person
}

PROCESS_TEST(RecordFormTest, ARefusedStartTakesNothing) {
  entry.formIndex = 2;
  SendEntryEvent(entry, kEntryStartEvent);
  EXPECT_TRUE(entry.entryEnded() && entry.entryCancelled());
  EXPECT_THAT(user.alerts, testing::ElementsAre(HasSubstr("no form")));

  // The table is in entry elsewhere, which the close must not undo.
  EntryProcess().tablesInEntry[kPeople] = true;
  SendEntryEvent(entry, kEntryCloseEvent);
  EXPECT_TRUE(EntryProcess().tablesInEntry[kPeople]);
  EXPECT_EQ(GetWindowEntryState(entry.window), nullptr);
  EntryProcess().tablesInEntry.reset();
}

}  // namespace
}  // namespace zq

#include "formruntime/entry/entry_process.h"
#include "platform/ui/windows.h"
#include "routines/form_host.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

// A method walks a record's subrecords, makes, picks, sorts and deletes them, and has the user
// enter one in a form of the subtable; what it saves comes back after a reload.

namespace zq {
namespace {

class SubrecordRoutines : public FormRoutineTest {
 protected:
  static constexpr int kLines = 2;

  void OpenOrders(std::vector<Method> methods, int32_t recordCount = 1) {
    using enum FieldType;
    SampleTable orders{.name = "Orders",
                       .fields = {SampleField("Number", kLongint),
                                  SampleSubtable("Lines", {SampleField("Item", kAlpha),
                                                           SampleField("Qty", kLongint)})},
                       .recordCount = recordCount};
    orders.fill = [](int32_t, SampleRow row) {
      row.Set(1, FieldValue::Longint(1));
      for (const auto& [item, qty] : {std::pair{"Nails", 5}, {"Bolts", 2}, {"Screws", 5}}) {
        SampleRow line = row.AddSubrecord(kLines);
        line.Set(1, FieldValue::Alpha(item));
        line.Set(2, FieldValue::Longint(qty));
      }
    };
    OpenWithMethods(methods, {orders});
    RunText("Make a table the default([Orders])\nSelect every record of a table([Orders])");
  }

  // The items of the stored record's subrecords, in their order.
  static std::vector<std::string> StoredItems() {
    const FieldArray* lines = TableFields(1)->Subtable(kLines);
    std::vector<std::string> items;
    for (const RecordPtr& line : GetSubtableHandle(TableState(1).currentRecordBuffer.get(), kLines))
      items.push_back(GetFieldValue(lines, line.get(), 1).bytes);
    return items;
  }
};

PROCESS_TEST(SubrecordRoutines, MadePickedSortedAndDeletedSubrecordsSurviveASave) {
  OpenOrders({{"Change", R"m(Go to the first record
Select every subrecord([Orders]Lines)
Make a new subrecord([Orders]Lines)
[Orders]Lines'Item:="Pins"
[Orders]Lines'Qty:=5
Pick subrecords by a formula([Orders]Lines;[Orders]Lines'Qty=5)
Sort the subrecords([Orders]Lines;[Orders]Lines'Item;<)
Go to the first subrecord([Orders]Lines)
first:=[Orders]Lines'Item
Go to the next subrecord([Orders]Lines)
second:=[Orders]Lines'Item
Go to the last subrecord([Orders]Lines)
last:=[Orders]Lines'Item
Go to the next subrecord([Orders]Lines)
past:=[Orders]Lines'Item
Go to the first subrecord([Orders]Lines)
Delete the current subrecord([Orders]Lines)
deleted:=[Orders]Lines'Item
Go to the first subrecord([Orders]Lines)
afterDelete:=[Orders]Lines'Item
Select every subrecord([Orders]Lines)
again:=[Orders]Lines'Item
Store the current record)m"}});
  ASSERT_TRUE(Run("Change"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // Picked: Nails, Screws and Pins; sorted down: Screws, Pins, Nails.
  EXPECT_EQ(Text("first"), "Screws");
  EXPECT_EQ(Text("second"), "Pins");
  EXPECT_EQ(Text("last"), "Nails");
  EXPECT_EQ(Text("past"), "");         // after the last there is none
  EXPECT_EQ(Text("deleted"), "");      // the deleted one is current no more
  EXPECT_EQ(Text("afterDelete"), "");  // a deletion empties the subselection
  EXPECT_EQ(Text("again"), "Nails");
  ExpectVerifiesClean();
  Reopen();
  RunText("Select every record of a table([Orders])\nGo to the first record([Orders])");
  EXPECT_EQ(StoredItems(), (std::vector<std::string>{"Nails", "Bolts", "Pins"}));
}

// An error in the formula stops the pick at the subrecord where it came: the subrecords kept
// before it are the subselection, and the method stops.
PROCESS_TEST(SubrecordRoutines, AnErrorInAPickingFormulaStopsAtItsSubrecord) {
  // Past the array's end for the second line (Bolts, 2), and true for the first (Nails, 5).
  OpenOrders({{"Pick",
               "Go to the first record\nMake an array of longints(a;4)\n"
               "Pick subrecords by a formula([Orders]Lines;([Orders]Lines'Qty=5) & "
               "(a{7-[Orders]Lines'Qty}=0))\nafter:=1"},
              {"Kept",
               "Go to the first subrecord([Orders]Lines)\nfirst:=[Orders]Lines'Item\n"
               "Go to the next subrecord([Orders]Lines)\nsecond:=[Orders]Lines'Item"}});
  ASSERT_TRUE(Run("Pick"));
  EXPECT_EQ(LanguageError(), Error(53));
  EXPECT_TRUE(Variable("after").IsUndefined());
  ASSERT_TRUE(Run("Kept"));
  EXPECT_EQ(Text("first"), "Nails");
  EXPECT_EQ(Text("second"), "");
}

// The selection goes into arrays by fields of the table only: a subfield is refused, and the
// array is left as it was.
PROCESS_TEST(SubrecordRoutines, ASubfieldIsRefusedAsAColumnOfTheSelection) {
  OpenOrders({{"Columns",
               "Make an array of longints(q;2)\nq{1}:=7\n"
               "Copy the selection to arrays([Orders]Lines'Qty;q)\nafter:=1"}});
  ASSERT_TRUE(Run("Columns"));
  EXPECT_EQ(LanguageError(), Error(2));
  EXPECT_TRUE(Variable("after").IsUndefined());
  const TypedValue q = Variable("q");
  ASSERT_NE(q.AsArray(), nullptr);
  EXPECT_EQ(q.AsArray()->Count(), 2);
  EXPECT_EQ(q.AsArray()->Get(1).AsLong(), 7);
}

// A subfield has no index: a look-up, a search and a walk along one are refused, and the selection
// stays as it was.
PROCESS_TEST(SubrecordRoutines, ASubfieldIsRefusedAsAnIndex) {
  OpenOrders({});
  const std::pair<const char*, Error> cases[] = {
      {"Look up a value in an index([Orders]Lines'Qty; v)", Error(19)},
      {"Search through an index([Orders]Lines'Item; \"Nails\")", Error(62)},
      {"Select records along an index([Orders]Lines'Qty; 1)", Error(62)},
  };
  for (const auto& [line, error] : cases) {
    EXPECT_EQ(RunForError(std::string("v:=5\n") + line), error) << line;
    EXPECT_EQ(Selected(1), std::vector<int32_t>{0}) << line;
  }
}

// The usual walk of a record's subrecords ends when the walk is beyond the last one.
PROCESS_TEST(SubrecordRoutines, AWalkEndsBeyondTheLastSubrecord) {
  OpenOrders({{"Walk", R"m(Go to the first record
items:=""
Go to the first subrecord([Orders]Lines)
While (Opposite of a condition(Beyond the last subrecord([Orders]Lines)))
items:=items+[Orders]Lines'Item+";"
Go to the next subrecord([Orders]Lines)
End while
after:=Beyond the last subrecord([Orders]Lines)
Go to the last subrecord([Orders]Lines)
onLast:=Beyond the last subrecord([Orders]Lines))m"},
              {"Wrong", "Go to the first record\nx:=Beyond the last subrecord([Orders]Number)"}});
  ASSERT_TRUE(Run("Walk"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Text("items"), "Nails;Bolts;Screws;");
  EXPECT_TRUE(Variable("after") == TypedValue::Boolean(true));
  EXPECT_TRUE(Variable("onLast") == TypedValue::Boolean(false));
  Run("Wrong");
  EXPECT_EQ(LanguageError(), Error(6));
}

// A pick belongs to the record that it was made in: the next record, and the same one loaded
// again, walk all their subrecords.
PROCESS_TEST(SubrecordRoutines, ALoadedRecordWalksAllItsSubrecords) {
  const auto walk = [](const std::string& into) {
    return into +
           ":=\"\"\nGo to the first subrecord([Orders]Lines)\n"
           "While (Opposite of a condition(Beyond the last subrecord([Orders]Lines)))\n" +
           into + ":=" + into +
           "+[Orders]Lines'Item+\";\"\nGo to the next subrecord([Orders]Lines)\nEnd while";
  };
  OpenOrders({{"Pick",
               "Go to the first record\n"
               "Pick subrecords by a formula([Orders]Lines;[Orders]Lines'Qty=2)\n" +
                   walk("inPicked")},
              {"Next", "Go to the next record\n" + walk("inNext")},
              {"Back", "Go to the previous record\n" + walk("inBack")}},
             2);
  for (const char* method : {"Pick", "Next", "Back"}) {
    ASSERT_TRUE(Run(method));
    EXPECT_EQ(LanguageError(), kNoErr) << method;
  }
  EXPECT_EQ(Text("inPicked"), "Bolts;");
  EXPECT_EQ(Text("inNext"), "Nails;Bolts;Screws;");
  EXPECT_EQ(Text("inBack"), "Nails;Bolts;Screws;");
}

// A formula runs for each subrecord of the subselection; two keys sort by the second only among
// those equal in the first, and the walk back from the last ends before the first.
PROCESS_TEST(SubrecordRoutines, AFormulaRunsOnEachAndTwoKeysSortThem) {
  OpenOrders({{"Double", R"m(Go to the first record
Select every subrecord([Orders]Lines)
Run a formula on subrecords([Orders]Lines;[Orders]Lines'Qty:=[Orders]Lines'Qty*2)
Select every subrecord([Orders]Lines)
Sort the subrecords([Orders]Lines;[Orders]Lines'Qty;>;[Orders]Lines'Item;<)
Go to the last subrecord([Orders]Lines)
walk:=[Orders]Lines'Item
Go to the previous subrecord([Orders]Lines)
walk:=walk+";"+[Orders]Lines'Item
Go to the previous subrecord([Orders]Lines)
walk:=walk+";"+[Orders]Lines'Item
Go to the previous subrecord([Orders]Lines)
before:=Beyond the last subrecord([Orders]Lines)
Store the current record)m"},
              {"WrongKey", R"m(Go to the first record
Sort the subrecords([Orders]Lines;[Orders]Number;>))m"}});
  ASSERT_TRUE(Run("Double"));
  EXPECT_EQ(LanguageError(), kNoErr);
  // Bolts (4), then Screws and Nails (10 each) by their names downwards.
  EXPECT_EQ(Text("walk"), "Nails;Screws;Bolts");
  EXPECT_TRUE(Variable("before") == TypedValue::Boolean(true));
  ExpectVerifiesClean();
  Reopen();
  RunText("Select every record of a table([Orders])\nGo to the first record([Orders])");
  const FieldArray* lines = TableFields(1)->Subtable(kLines);
  std::vector<int32_t> quantities;
  for (const RecordPtr& line : GetSubtableHandle(TableState(1).currentRecordBuffer.get(), kLines))
    quantities.push_back(int32_t(GetFieldValue(lines, line.get(), 2).number));
  EXPECT_EQ(quantities, (std::vector<int32_t>{10, 4, 10}));

  Run("WrongKey");
  EXPECT_EQ(LanguageError(), Error(22));
}

PROCESS_TEST(SubrecordRoutines, AFieldThatIsNoSubtableRaisesError6) {
  OpenOrders({{"Wrong", "Go to the first record\nGo to the first subrecord([Orders]Number)"}});
  Run("Wrong");
  EXPECT_EQ(LanguageError(), Error(6));
  // Nor is a subrecord entered through it.
  for (const std::string routine : {"Enter a new subrecord", "Edit the current subrecord"}) {
    EXPECT_EQ(RunForError(routine + "([Orders]Number;\"Line@\")"), Error(6)) << routine;
    EXPECT_EQ(Real("OK"), 0) << routine;
  }
}

// A line of the table's own form may name its fields without the table: a subrecord formula may
// not.
PROCESS_TEST(SubrecordRoutines, AFormulaFieldWithoutItsTableRaisesError27) {
  OpenOrders({});
  RunText("Go to the first record");
  EXPECT_EQ(RunForError("Pick subrecords by a formula([Orders]Lines;Number=1)"), Error(27));
}

// Without a form of that name nothing is entered.
PROCESS_TEST(SubrecordRoutines, WithoutAFormOfThatNameNothingIsEntered) {
  OpenOrders({{"Enter", R"m(Go to the first record
Enter a new subrecord([Orders]Lines;"Line@")
added:=OK
Go to the first subrecord([Orders]Lines)
Edit the current subrecord([Orders]Lines;"Line@")
edited:=OK)m"}});
  ASSERT_TRUE(Run("Enter"));
  EXPECT_EQ(Real("added"), 0);
  EXPECT_EQ(Real("edited"), 0);
  EXPECT_EQ(StoredItems(), (std::vector<std::string>{"Nails", "Bolts", "Screws"}));
}

class SubrecordEntry : public SubrecordRoutines {
 protected:
  static constexpr int16_t kLineEntryForm = 20403;

  void OpenWithLineForm(std::vector<Method> methods) {
    OpenOrders(std::move(methods));
    InstallLineForm();
  }
  void InstallLineForm() { InstallEntryForm(TableFields(1)->Subtable(kLines), kLineEntryForm, 0); }

  // The items stored with the order, after a reopening of the database.
  std::vector<std::string> ReloadedItems() {
    Reopen();
    InstallLineForm();
    RunText("Select every record of a table([Orders])\nGo to the first record([Orders])");
    return StoredItems();
  }
};

// The user types a new line and accepts it: it is appended, is the subselection and the current
// subrecord, and is stored with its record. A cancelled one is dropped.
PROCESS_TEST(SubrecordEntry, AnAcceptedNewSubrecordIsAppendedAndACancelledOneDropped) {
  OpenWithLineForm({{"Add", R"m(Go to the first record
Enter a new subrecord([Orders]Lines;"En@")
added:=OK
current:=[Orders]Lines'Item
Go to the first subrecord([Orders]Lines)
first:=[Orders]Lines'Item
Go to the next subrecord([Orders]Lines)
second:=[Orders]Lines'Item
Store the current record)m"},
                    {"Drop", R"m(Go to the first record
Go to the first subrecord([Orders]Lines)
Enter a new subrecord([Orders]Lines;"En@")
dropped:=OK
current:=[Orders]Lines'Item
Store the current record)m"}});
  script.WaitForWindow("Lines").Type("Pins").Key(kTabKey).Type("7").Click("bOK");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("added"), 1);
  EXPECT_EQ(Text("current"), "Pins");
  EXPECT_EQ(Text("first"), "Pins");  // the new subrecord alone is the subselection
  EXPECT_EQ(Text("second"), "");
  ExpectVerifiesClean();
  EXPECT_EQ(ReloadedItems(), (std::vector<std::string>{"Nails", "Bolts", "Screws", "Pins"}));
  const FieldArray* lines = TableFields(1)->Subtable(kLines);
  EXPECT_EQ(
      GetFieldValue(lines,
                    GetSubtableHandle(TableState(1).currentRecordBuffer.get(), kLines)[3].get(), 2),
      FieldValue::Longint(7));

  script.WaitForWindow("Lines").Type("Tacks").Click("bCancel");
  ASSERT_TRUE(Run("Drop"));
  EXPECT_EQ(Real("dropped"), 0);
  EXPECT_EQ(Text("current"), "");  // no current subrecord is left
  EXPECT_EQ(ReloadedItems(), (std::vector<std::string>{"Nails", "Bolts", "Screws", "Pins"}));
}

// The current subrecord is changed where it stands; a cancelled edit leaves it as it was, OK 0.
PROCESS_TEST(SubrecordEntry, EditingChangesTheCurrentSubrecordUnlessCancelled) {
  OpenWithLineForm({{"Edit", R"m(Go to the first record
Go to the first subrecord([Orders]Lines)
Go to the next subrecord([Orders]Lines)
Edit the current subrecord([Orders]Lines;"En@")
edited:=OK
current:=[Orders]Lines'Item
Store the current record)m"},
                    {"Undo", R"m(Go to the first record
Go to the first subrecord([Orders]Lines)
Edit the current subrecord([Orders]Lines;"En@")
undone:=OK
current:=[Orders]Lines'Item
Store the current record)m"}});
  // As from a method that runs in a subform's row: the entry's path is the reference's alone.
  EntryProcess().subrecordPath = {2};
  script.WaitForWindow("Lines").Type("Rivets").Screenshot("subrecord_edit").Click("bOK");
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(EntryProcess().subrecordPath, (SubrecordPath{2}));
  EntryProcess().subrecordPath.clear();
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("edited"), 1);
  EXPECT_EQ(Text("current"), "Rivets");
  const Window* front = TbxFrontWindow();
  EXPECT_TRUE(!front || front->title != "Lines");  // the entry's window has closed
  ExpectVerifiesClean();
  EXPECT_EQ(ReloadedItems(), (std::vector<std::string>{"Nails", "Rivets", "Screws"}));

  script.WaitForWindow("Lines").Type("Tacks").Click("bCancel");
  ASSERT_TRUE(Run("Undo"));
  EXPECT_EQ(Real("undone"), 0);
  EXPECT_EQ(Text("current"), "Nails");
  ExpectVerifiesClean();
  EXPECT_EQ(ReloadedItems(), (std::vector<std::string>{"Nails", "Rivets", "Screws"}));
}

}  // namespace
}  // namespace zq

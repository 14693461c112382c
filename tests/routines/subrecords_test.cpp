#include "routines/data_fixture.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

// A method walks a record's subrecords, makes, picks, sorts and deletes them; what it saves comes
// back after a reload.

namespace zq {
namespace {

class SubrecordRoutines : public DataRoutineTest {
 protected:
  static constexpr int kLines = 2;

  void OpenOrders(std::vector<Method> methods) {
    using enum FieldType;
    SampleTable orders{.name = "Orders",
                       .fields = {SampleField("Number", kLongint),
                                  SampleSubtable("Lines", {SampleField("Item", kAlpha),
                                                           SampleField("Qty", kLongint)})},
                       .recordCount = 1};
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
  EXPECT_EQ(Text("past"), "");  // after the last there is none
  EXPECT_EQ(Text("afterDelete"), "");  // a deletion empties the subselection
  EXPECT_EQ(Text("again"), "Nails");
  ExpectVerifiesClean();
  Reopen();
  RunText("Select every record of a table([Orders])\nGo to the first record([Orders])");
  EXPECT_EQ(StoredItems(), (std::vector<std::string>{"Nails", "Bolts", "Pins"}));
}

PROCESS_TEST(SubrecordRoutines, AFieldThatIsNoSubtableRaisesError6) {
  OpenOrders({{"Wrong", "Go to the first record\nGo to the first subrecord([Orders]Number)"}});
  Run("Wrong");
  EXPECT_EQ(LanguageError(), Error(6));
}

// A line of the table's own form may name its fields without the table: a subrecord formula may not.
PROCESS_TEST(SubrecordRoutines, AFormulaFieldWithoutItsTableRaisesError27) {
  OpenOrders({});
  RunText("Go to the first record");
  EXPECT_EQ(RunForError("Pick subrecords by a formula([Orders]Lines;Number=1)"), Error(27));
}

// No form of the subtable can take a subrecord of its own yet: the entry counts as cancelled.
PROCESS_TEST(SubrecordRoutines, ACancelledEntryOfANewSubrecordLeavesTheSubtableAsItWas) {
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

}  // namespace
}  // namespace zq

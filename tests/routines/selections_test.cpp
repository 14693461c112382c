#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "routines/selection_arrays.h"
#include "routines/table_argument.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "storage/access/data_access.h"
#include "storage/cache/flush.h"
#include "storage/records/record_locks.h"
#include "storage/structure/custom_titles.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using Selections = DataRoutineTest;
constexpr int kItems = 1;

PROCESS_TEST(Selections, ArraysWriteIntoTheSelectionAndReadBack) {
  OpenItems(3);
  SetVariableInProcess("numbers", LongArray({10, 20, 30, 40, 50}));
  SetVariableInProcess("names", TextArray({"a", "b", "c", "d", std::string(100, 'e')}));
  SetVariableInProcess("prices", TextArray({"1", "2"}));  // a real field takes 0 from a text array
  RunText(
      "Select every record of a table([Items])\n"
      "Copy arrays into the selection(numbers; [Items]Number; names; [Items]Name; prices; "
      "[Items]Price)");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ValueOf(kItems, 2, 1), FieldValue::Longint(30));
  EXPECT_EQ(ValueOf(kItems, 4, 2), FieldValue::Real(0));
  // An alpha field keeps no more than its length.
  EXPECT_EQ(ValueOf(kItems, 4, 3).bytes.size(), size_t((*TableFields(kItems))[3].alphaLength));
  EXPECT_EQ(FindSet("LockedSet"), nullptr);

  RunText("Copy the selection to arrays([Items]Number; back; [Items]; records)");
  EXPECT_TRUE(Variable("back") == LongArray({10, 20, 30, 40, 50}));
  EXPECT_TRUE(Variable("records") == LongArray({0, 1, 2, 3, 4}));
  RunText("Copy selected range to arrays(4; 2; [Items]Number; back)");
  EXPECT_EQ(Variable("back").AsArray()->Count(), 0);
  ExpectVerifiesClean();
}

// Every pair is read before anything is written: a pair without a field or without an array is
// refused, and no record changes, not even for the pairs before it. Field titles need a subtable.
PROCESS_TEST(Selections, APairWithoutAFieldOrAnArrayWritesNothing) {
  OpenItems(2);
  SetVariableInProcess("numbers", LongArray({7, 8, 9}));
  SetVariableInProcess("price", TypedValue::Real(3));
  SetVariableInProcess("fields", TextArray({"Code"}));
  SetVariableInProcess("order", LongArray({1}));
  const std::pair<const char*, Error> cases[] = {
      {"Copy arrays into the selection(numbers; [Items])", kErrNotAField},
      {"Copy arrays into the selection(price; [Items]Number)", kErrNotAnArray},
      {"Copy arrays into the selection(numbers; [Items]Number; price; [Items]Price)",
       kErrNotAnArray},
      {"Set the titles of fields([Items]Number; fields; order)", Error(6)},
  };
  for (const auto& [line, error] : cases) {
    EXPECT_EQ(RunForError(std::string("Select every record of a table([Items])\n") + line), error)
        << line;
  }
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(ValueOf(kItems, 0, 1), FieldValue::Longint(1));
  EXPECT_EQ(ValueOf(kItems, 1, 1), FieldValue::Longint(2));
  EXPECT_EQ(FindTitleRecord(*TableFields(kItems)), nullptr);
  ExpectVerifiesClean();
}

PROCESS_TEST(Selections, ARecordHeldElsewhereIsListedAndNotWritten) {
  OpenItems(3);
  SetRecordLockOwner(kItems, 1, 77);
  SetVariableInProcess("numbers", LongArray({7, 8, 9}));
  RunText(
      "Select every record of a table([Items])\nCopy arrays into the selection(numbers; "
      "[Items]Number)");
  EXPECT_EQ(ValueOf(kItems, 0, 1), FieldValue::Longint(7));
  EXPECT_EQ(ValueOf(kItems, 1, 1), FieldValue::Longint(2));
  EXPECT_EQ(ValueOf(kItems, 2, 1), FieldValue::Longint(9));
  EXPECT_EQ(CountRecordsInSet("LockedSet"), 1);
  EXPECT_TRUE(IsRecordInSet("LockedSet", 1));
  ResetRecordLocks();
  ExpectVerifiesClean();
}

PROCESS_TEST(Selections, NamedSelectionsAndReductions) {
  OpenItems(5);
  RunText(
      "Select every record of a table([Items])\nKeep the first selected records(2)\n"
      "Copy to a named selection(\"two\")\nSelect every record of a table\n"
      "Move to a named selection([Items]; \"all\")");
  EXPECT_TRUE(Selected(kItems).empty());
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  RunText("Use a named selection(\"two\")");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 1}));
  RunText("Use a named selection(\"all\")\nKeep the first selected records(0)");
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  // Along the index from its other end.
  RunText("Select records along an index([Items]Number; 2; <)");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{3, 4}));
  RunText("Search through an index([Items]Number; 3)");
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{2});
  EXPECT_EQ(Real("OK"), 1);
}

// A named selection that is not there cannot be cleared, and an index that cannot be read
// finds nothing: both are told, and the second leaves OK at 0.
PROCESS_TEST(Selections, FailuresOfNamedSelectionsAndIndexSearchesAreTold) {
  OpenItems(40);
  EXPECT_EQ(RunForError("Delete a named selection(\"none\")"), kErrNoSelectionToDelete);
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kClearNamedSelection);
  EXPECT_EQ(user.errors[0].code, kErrNoSelectionToDelete);

  ASSERT_EQ(FlushCache(), kNoErr);
  PurgeCache(SIZE_MAX);
  user.errors.clear();
  {
    const test::ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = ".ZQD"});
    IgnoreError(RunForError("Search through an index([Items]Number; 3)"));
  }
  EXPECT_EQ(Real("OK"), 0);
  ASSERT_FALSE(user.errors.empty());
  EXPECT_EQ(user.errors.back().errorClass, ErrorClassIndex::kMakeSelection);
}

PROCESS_TEST(Selections, TitlesNeedANumberForEachName) {
  OpenItems(1);
  SetVariableInProcess("names", TextArray({"Goods", "Spare"}));
  SetVariableInProcess("short", LongArray({1}));
  SetVariableInProcess("wrong", LongArray({1, 7}));
  EXPECT_EQ(RunForError("Set the titles of tables(names; short)"), Error(53));
  EXPECT_EQ(RunForError("Set the titles of tables(names; wrong)"), Error(53));
  EXPECT_EQ(RunForError("Set the titles of tables(short; names)"), Error(52));
  EXPECT_EQ(FindTitleRecord(*TableFields(kItems)), nullptr);
  SetVariableInProcess("names", TextArray({"Goods"}));
  RunText("Set the titles of tables(names; short)");
  ASSERT_NE(FindTitleRecord(*TableFields(kItems)), nullptr);
  EXPECT_EQ(FindTitleRecord(*TableFields(kItems))->title, Str31("Goods"));
  // A field number outside the table titles the first field.
  SetVariableInProcess("fields", TextArray({"Code", "Cost"}));
  SetVariableInProcess("numbers", LongArray({0, 2}));
  RunText("Set the titles of fields([Items]; fields; numbers)");
  ASSERT_TRUE(FindTitleRecord(*TableFields(kItems))->fields);
  const auto& titles = *FindTitleRecord(*TableFields(kItems))->fields;
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].field, 1);
  EXPECT_EQ(titles[1].field, 2);
  EXPECT_EQ(titles[1].title, Str31("Cost"));
}

PROCESS_TEST(Selections, WithoutATableTheyRaiseError1) {
  OpenItems(2, /*withDefault=*/false);
  for (const char* line : {"Keep the first selected records(1)", "Copy to a named selection(\"a\")",
                           "Move to a named selection(\"a\")"}) {
    EXPECT_EQ(RunForError(line), Error(1)) << line;
  }
}

// An index is turned off and on by a method, and waited for unless a third argument is given.
PROCESS_TEST(Selections, IndexesTurnedOffAndOn) {
  OpenItems(8);
  RunText("Turn an index on or off([Items]Number; The value false)");
  EXPECT_EQ((*TableFields(kItems))[1].indexNumber, kNoIndex);
  EXPECT_EQ(RunForError("Search through an index([Items]Number; 3)"), Error(63));
  RunText("Turn an index on or off([Items]Price; The value true)");
  EXPECT_NE((*TableFields(kItems))[2].indexNumber, kNoIndex);
  RunText("Search through an index([Items]Price; 3)");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{2}));
  ExpectVerifiesClean();
}

// The look-up finds nothing here, so that only OK and its errors tell of it.
PROCESS_TEST(Selections, LookUpInAnIndex) {
  OpenItems(3);
  RunText("v:=2\nLook up a value in an index([Items]Number; v)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(Real("v"), 2);
  EXPECT_EQ(RunForError("Look up a value in an index([Items]Name; v)"), Error(19));
}

PROCESS_TEST(Selections, TransactionsAndTheSearchOption) {
  OpenItems(2);
  RunText(
      "outside:=Is a transaction running\nStart a transaction\ninside:=Is a transaction running\n"
      "Cancel the transaction\nafter:=Is a transaction running\nSet the search option(3)");
  EXPECT_FALSE(Variable("outside").AsBoolean());
  EXPECT_TRUE(Variable("inside").AsBoolean());
  EXPECT_FALSE(Variable("after").AsBoolean());
  EXPECT_EQ(TableRoutines().queryOption, 3);
}

}  // namespace
}  // namespace zq

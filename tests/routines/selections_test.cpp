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
  // A text field takes the elements of a text array; a numeric array, or an element past its
  // end, leaves the text as it was.
  SetVariableInProcess("remarks", TextArray({"first", "second"}));
  SetVariableInProcess("codes", LongArray({1, 2, 3, 4, 5}));
  RunText("Copy arrays into the selection(numbers; [Items]Number; remarks; [Items]Remark)");
  EXPECT_EQ(ValueOf(kItems, 1, 4), FieldValue::Text("second"));
  EXPECT_EQ(ValueOf(kItems, 2, 4), FieldValue::Text("Remark 2"));
  RunText("Copy arrays into the selection(numbers; [Items]Number; codes; [Items]Remark)");
  EXPECT_EQ(ValueOf(kItems, 0, 4), FieldValue::Text("first"));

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
      {"Copy arrays into the selection(numbers; numbers)", kErrNotAField},
      {"Copy the selection to arrays(numbers; numbers)", kErrNotAField},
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

// Each type of field takes its element from the arrays of the kinds that suit it. An element
// that is missing, or of an array of another kind, leaves a date, a picture or a BLOB as it was
// and gives the other types their zero.
PROCESS_TEST(Selections, AFieldTakesOnlyTheArraysThatSuitItsType) {
  const DateRecord kept{1, 1, 2001};
  const DateRecord given{2, 3, 2001};
  const std::vector<SampleTable> tables = {
      {.name = "Kinds",
       .fields = {SampleField("Whole", FieldType::kInteger), SampleField("When", FieldType::kTime),
                  SampleField("Flag", FieldType::kBoolean), SampleField("Day", FieldType::kDate),
                  SampleField("Photo", FieldType::kPicture), SampleField("Big", FieldType::kInt64),
                  SampleField("Data", FieldType::kBlob)},
       .recordCount = 2,
       .fill = [&](int32_t, SampleRow row) {
         row.Set(1, FieldValue::Integer(7));
         row.Set(2, FieldValue::Time(60));
         row.Set(3, FieldValue::Boolean(true));
         row.Set(4, FieldValue::Date(kept));
         row.Set(5, FieldValue::Picture("old"));
         row.Set(6, FieldValue::Int64(9));
         row.Set(7, FieldValue::Blob("old"));
       }}};
  // Of one element each but the first, which makes the two records: the second record finds the
  // element missing.
  const auto array = [](ValueKind kind, std::vector<TypedValue> elements) {
    ValueArray made(kind, int32_t(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i) made.Set(int32_t(i + 1), elements[i]);
    return TypedValue(std::move(made));
  };
  struct FieldCase {
    TypedValue suiting;
    FieldValue first, second;
    FieldValue otherKind;  // on the first record, after the suiting arrays
  };
  const FieldCase cases[] = {
      {array(ValueKind::kLongintArray, {TypedValue::Longint(70000), TypedValue::Longint(5)}),
       FieldValue::Integer(70000 - 65536), FieldValue::Integer(5), FieldValue::Integer(0)},
      {array(ValueKind::kRealArray, {TypedValue::Real(90)}), FieldValue::Time(90),
       FieldValue::Time(0), FieldValue::Time(0)},
      {array(ValueKind::kBooleanArray, {TypedValue::Boolean(true)}), FieldValue::Boolean(true),
       FieldValue::Boolean(false), FieldValue::Boolean(false)},
      {array(ValueKind::kDateArray, {TypedValue::Date(given)}), FieldValue::Date(given),
       FieldValue::Date(kept), FieldValue::Date(given)},
      {array(ValueKind::kPictureArray, {TypedValue::Picture({'n', 'e', 'w'})}),
       FieldValue::Picture("new"), FieldValue::Picture("old"), FieldValue::Picture("new")},
      {array(ValueKind::kInt64Array, {TypedValue::Int64(int64_t{1} << 40)}),
       FieldValue::Int64(int64_t{1} << 40), FieldValue::Int64(0), FieldValue::Int64(0)},
      {array(ValueKind::kBlobArray, {TypedValue::Blob({'n', 'e', 'w'})}), FieldValue::Blob("new"),
       FieldValue::Blob("old"), FieldValue::Blob("new")},
  };
  OpenWithMethods({}, tables);
  std::string line = "Copy arrays into the selection(";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "a" + std::to_string(i + 1);
    SetVariableInProcess(name, cases[i].suiting);
    line += (i ? "; " : "") + name + "; [Kinds]" +
            std::string((*TableFields(1))[int(i + 1)].name.View());
  }
  line += ")";
  RunText("Select every record of a table([Kinds])\n" + line);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ValueOf(1, 0, int(i + 1)), cases[i].first) << "field " << i + 1;
    EXPECT_EQ(ValueOf(1, 1, int(i + 1)), cases[i].second) << "field " << i + 1;
  }
  // Arrays of another kind, the first still making two records.
  SetVariableInProcess("a1", TextArray({"x", "y"}));
  for (size_t i = 1; i < std::size(cases); ++i) {
    SetVariableInProcess("a" + std::to_string(i + 1), TextArray({"x"}));
  }
  RunText(line);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ValueOf(1, 0, int(i + 1)), cases[i].otherKind) << "field " << i + 1;
  }
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{0, 1}));
  ExpectVerifiesClean();
}

// Each field goes into an array of the kind that holds its type; a string array stays one for a
// text field.
PROCESS_TEST(Selections, TheSelectionGoesIntoArraysOfItsFieldsKinds) {
  using enum FieldType;
  const std::pair<FieldType, ValueKind> cases[] = {
      {kInteger, ValueKind::kIntegerArray}, {kTime, ValueKind::kLongintArray},
      {kBoolean, ValueKind::kBooleanArray}, {kDate, ValueKind::kDateArray},
      {kPicture, ValueKind::kPictureArray}, {kInt64, ValueKind::kInt64Array},
      {kBlob, ValueKind::kBlobArray},       {kText, ValueKind::kTextArray},
      {kText, ValueKind::kStringArray},
  };
  SampleTable table{.name = "Kinds", .recordCount = 2};
  std::string line = "Copy the selection to arrays(";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "F" + std::to_string(i + 1);
    table.fields.push_back(SampleField(name, cases[i].first));
    line += (i ? "; [Kinds]" : "[Kinds]") + name + "; a" + std::to_string(i + 1);
  }
  OpenWithMethods({}, {table});
  SetVariableInProcess("a9", TypedValue(ValueArray(ValueKind::kStringArray, 0, 20)));
  RunText("Select every record of a table([Kinds])\n" + line + ")");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TypedValue array = Variable("a" + std::to_string(i + 1));
    EXPECT_TRUE(array.Is(cases[i].second)) << "field " << i + 1 << " gives " << int(array.Kind());
    EXPECT_EQ(array.IsArray() ? array.AsArray()->Count() : -1, 2) << "field " << i + 1;
  }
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
  // None, all of them, and no more than there are.
  const std::pair<int, std::vector<int32_t>> along[] = {
      {0, {}}, {5, {0, 1, 2, 3, 4}}, {6, {0, 1, 2, 3, 4}}};
  for (const auto& [count, records] : along) {
    RunText("Select records along an index([Items]Number; " + std::to_string(count) + ")");
    EXPECT_EQ(Selected(kItems), records) << count;
  }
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

// An index is turned off and on by a method, and waited for unless a third argument is given; a
// field of a kind that takes no index, or a table alone, is left without one.
PROCESS_TEST(Selections, IndexesTurnedOffAndOn) {
  OpenItems(8);
  RunText("Turn an index on or off([Items]Number; The value false)");
  EXPECT_EQ((*TableFields(kItems))[1].indexNumber, kNoIndex);
  EXPECT_EQ(RunForError("Search through an index([Items]Number; 3)"), Error(63));
  RunText("Turn an index on or off([Items]Price; The value true)");
  EXPECT_NE((*TableFields(kItems))[2].indexNumber, kNoIndex);
  RunText("Search through an index([Items]Price; 3)");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{2}));
  // A text field takes no index: turning it on does nothing.
  constexpr int kRemark = 4;
  ASSERT_EQ((*TableFields(kItems))[kRemark].type, FieldType::kText);
  RunText("Turn an index on or off([Items]Remark; The value true)");
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ((*TableFields(kItems))[kRemark].indexNumber, kNoIndex);
  RunText("Turn an index on or off([Items]; The value true)");  // a table names no field
  EXPECT_EQ(LanguageError(), kNoErr);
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

#include <algorithm>
#include <functional>
#include <numeric>

#include "language/dispatch/routine_syntax.h"
#include "language/interpreter/operators.h"
#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "routines/table_argument.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_locks.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using Queries = DataRoutineTest;
constexpr int kItems = 1;
constexpr int32_t kCount = 60;

std::vector<int32_t> Matching(const std::function<bool(int32_t record)>& holds) {
  std::vector<int32_t> records;
  for (int32_t record = 0; record < kCount; ++record) {
    if (holds(record)) records.push_back(record);
  }
  return records;
}

std::vector<int32_t> Sorted(std::vector<int32_t> records) {
  std::ranges::sort(records);
  return records;
}

double Price(int32_t record) { return (record % 7) * 1.5; }

PROCESS_TEST(Queries, ChainedConditionsSelectWhatTheyDescribe) {
  OpenItems(kCount);
  RunText(
      "Add a search condition([Items]Number; >; 10; *)\n"
      "Add a search condition(&; [Items]Price; <; 4; *)\n"
      "Add a search condition(|; [Items]Name; =; \"Item 3\")");
  EXPECT_EQ(Sorted(Selected(kItems)),
            Matching([](int32_t r) { return (r + 1 > 10 && Price(r) < 4) || r == 3; }));
  EXPECT_EQ(CurrentRecord(kItems), GetSelectedRecord(0, kItems));
  EXPECT_EQ(Real("OK"), 1);
  // Within that selection only.
  RunText("Add a narrowing condition([Items]Number; <=; 20)");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) {
              return ((r + 1 > 10 && Price(r) < 4) || r == 3) && r + 1 <= 20;
            }));
  // A number given as text, and "#" as the comparison and as the conjunction that takes away.
  RunText(
      "Add a search condition([Items]Number; >=; \"40\"; *)\n"
      "Add a search condition(#; [Items]Number; #; 45)");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) { return r + 1 == 45; }));
  // A condition whose value cannot be the field's stops with error 54, and searches nothing.
  EXPECT_EQ(RunForError("Add a search condition([Items]Number; =; Current date)"), Error(54));
  ExpectVerifiesClean();
}

// The field's own table is searched; without a default table a table is still found from it.
PROCESS_TEST(Queries, AConditionSearchesItsFieldsTableWithoutADefaultTable) {
  OpenItems(kCount, false);
  RunText("Add a search condition([Items]Number; >; 50)");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) { return r + 1 > 50; }));
  EXPECT_EQ(Real("OK"), 1);
}

// The comparison may be given as text, which a method can compute; a text that is none of the
// comparisons compares for equality.
PROCESS_TEST(Queries, AComparisonMayBeGivenAsText) {
  OpenItems(kCount);
  const std::pair<const char*, std::function<bool(int32_t)>> cases[] = {
      {">", [](int32_t r) { return r + 1 > 30; }},   {">=", [](int32_t r) { return r + 1 >= 30; }},
      {"<", [](int32_t r) { return r + 1 < 30; }},   {"<=", [](int32_t r) { return r + 1 <= 30; }},
      {"#", [](int32_t r) { return r + 1 != 30; }},  {"=", [](int32_t r) { return r + 1 == 30; }},
      {"=<", [](int32_t r) { return r + 1 == 30; }},
  };
  for (const auto& [comparison, holds] : cases) {
    SetVariableInProcess("comparison", TypedValue::Text(comparison));
    RunText("Add a search condition([Items]Number; comparison; 30)");
    EXPECT_EQ(Sorted(Selected(kItems)), Matching(holds)) << comparison;
    RunText("Select every record of a table([Items])");
    RunText("Add a narrowing condition([Items]Number; comparison; 30)");
    EXPECT_EQ(Sorted(Selected(kItems)), Matching(holds)) << comparison;
  }
}

PROCESS_TEST(Queries, FormulasSearchAndChangeRecords) {
  OpenItems(kCount);
  RunText("Search with a formula([Items]; ([Items]Price<4) & ([Items]Number>10))");
  const std::vector<int32_t> found = Matching([](int32_t r) { return Price(r) < 4 && r + 1 > 10; });
  EXPECT_EQ(Sorted(Selected(kItems)), found);
  EXPECT_EQ(Real("OK"), 1);
  RunText("Search the selection by formula([Items]Number<=20)");
  EXPECT_EQ(Sorted(Selected(kItems)),
            Matching([](int32_t r) { return Price(r) < 4 && r + 1 > 10 && r + 1 <= 20; }));
  RunText("Run a formula on the selection([Items]Name:=\"Cheap\")");
  for (const int32_t record : Selected(kItems)) {
    EXPECT_EQ(ValueOf(kItems, record, 3), FieldValue::Alpha("Cheap"));
  }
  EXPECT_EQ(ValueOf(kItems, 0, 3), FieldValue::Alpha("Item 0"));
  RunText("Search with a formula([Items]Number<0)");
  EXPECT_TRUE(Selected(kItems).empty());
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  ExpectVerifiesClean();
}

// The user builds "Number <= 5" in the editor; within the selection only "In Selection" searches.
PROCESS_TEST(Queries, WithoutAFormulaTheUserBuildsTheSearch) {
  OpenItems(kCount);
  FormUser script;
  const auto row = [](const char* list, int n) { return FormUser::At(list, {40, n * 20 - 10}); };
  script.ClickAt(row("lfields", 1)).WaitTicks(60).ClickAt(row("lcomp", 6));
  script.Click("rechval").Type("5").Click("bOK");
  RunText("Search with a formula([Items])");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) { return r + 1 <= 5; }));
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(CurrentRecord(kItems), Sorted(Selected(kItems)).front());

  script.ClickAt(row("lfields", 1)).WaitTicks(60).ClickAt(row("lcomp", 4));
  script.Click("rechval").Type("3").Click("bOK").Click("bOK2");
  RunText("Search the selection by formula([Items])");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) { return r + 1 >= 3 && r + 1 <= 5; }));
  script.Click("bCancel");
  RunText("Search with a formula([Items])");
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Selected(kItems).size(), 3) << "a cancel searches nothing";
}

// A process that keeps its record across queries stays on it, whatever the search finds.
PROCESS_TEST(Queries, AProcessThatKeepsItsRecordStaysOnIt) {
  OpenItems(kCount);
  ASSERT_EQ(LoadRecordForTable(7, kItems, false), kNoErr);
  TableRoutines().keepRecordAcrossQueries = true;
  RunText("Search with a formula([Items]; [Items]Number<=5)");
  EXPECT_EQ(Sorted(Selected(kItems)), Matching([](int32_t r) { return r + 1 <= 5; }));
  EXPECT_EQ(CurrentRecord(kItems), 7);
  TableRoutines().keepRecordAcrossQueries = false;
  RunText("Search with a formula([Items]; [Items]Number<=5)");
  EXPECT_EQ(CurrentRecord(kItems), GetSelectedRecord(0, kItems));
  ExpectVerifiesClean();
}

// After a formula has run on the selection, its first record is the current one, at position 0,
// even for a process that keeps its record across searches; an empty selection leaves none.
PROCESS_TEST(Queries, AFormulaRunOnTheSelectionEndsOnItsFirstRecord) {
  OpenItems(8);
  for (const bool keep : {false, true}) {
    TableRoutines().keepRecordAcrossQueries = keep;
    RunText(
        "Select every record of a table([Items])\nKeep the first selected records(4)\n"
        "Sort the selection by fields([Items]Number; <)\nGo to the last record([Items])\n"
        "Run a formula on the selection([Items]Name:=\"Seen\")");
    EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(CurrentSelection(kItems).position, 0) << keep;
    EXPECT_EQ(CurrentRecord(kItems), 3) << keep;
    EXPECT_EQ(ValueOf(kItems, 0, 3), FieldValue::Alpha("Seen"));
  }
  TableRoutines().keepRecordAcrossQueries = false;
  RunText("Go to a record by its number(5)");
  ReplaceSelection(kItems, RecordList(std::vector<int32_t>{}));
  ASSERT_EQ(CurrentRecord(kItems), 5);
  RunText("Run a formula on the selection([Items]Name:=\"No\")");
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  ExpectVerifiesClean();
}

// A record that another process holds is left as it was and listed in "LockedSet".
PROCESS_TEST(Queries, AFormulaSavesWhatItChangesAndListsWhatIsHeld) {
  constexpr int kOtherProcess = 77;
  OpenItems(8);
  SetRecordLockOwner(kItems, 2, kOtherProcess);
  SetRecordLockOwner(kItems, 5, kOtherProcess);
  RunText(
      "Select every record of a table([Items])\n"
      "Run a formula on the selection([Items]Name:=\"Seen\")");
  EXPECT_EQ(Real("OK"), 1);
  for (int32_t record = 0; record < 8; ++record) {
    const bool held = record == 2 || record == 5;
    EXPECT_EQ(ValueOf(kItems, record, 3),
              FieldValue::Alpha(held ? "Item " + std::to_string(record) : "Seen"))
        << record;
  }
  RunText("Select the records of a set(\"LockedSet\")");
  EXPECT_EQ(Sorted(Selected(kItems)), (std::vector<int32_t>{2, 5}));
  ResetRecordLocks();
  ExpectVerifiesClean();
}

// A record that the running transaction has deleted is passed over by a formula run on a selection
// that still lists it: the formula does not run on it, and it is not listed as held.
PROCESS_TEST(Queries, AFormulaPassesOverARecordThatTheTransactionDeleted) {
  OpenItems(4);
  RunText("Start a transaction\nGo to a record by its number(2)\nDelete the current record");
  ReplaceSelection(kItems, RecordList(std::vector{0, 1, 2, 3}));
  RunText(
      "seen:=0\nRun a formula on the selection(seen:=seen+1)\n"
      "Select the records of a set(\"LockedSet\")\nCancel the transaction");
  EXPECT_EQ(Real("seen"), 3);
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>());
  ExpectVerifiesClean();
}

// The records that a transaction makes are there for a formula run on the selection inside it, the
// first of them too.
PROCESS_TEST(Queries, AFormulaReachesTheRecordsThatATransactionMade) {
  OpenItems(2);
  RunText(
      "Start a transaction\nStart a new record\nStore the current record\n"
      "Start a new record\nStore the current record\nSelect every record of a table([Items])\n"
      "Run a formula on the selection([Items]Name:=\"Seen\")\nValidate the transaction");
  for (int32_t record = 0; record < 4; ++record) {
    EXPECT_EQ(ValueOf(kItems, record, 3), FieldValue::Alpha("Seen")) << record;
  }
  ExpectVerifiesClean();
}

// The thermometer's stop ends a walk by formula: a search then delivers nothing and an applied
// formula keeps the records that it had saved, both with OK 0. An error in the formula ends the
// walk at the first record and saves nothing. A record that is gone is passed over.
PROCESS_TEST(Queries, AStopOrAnErrorEndsAWalkByFormula) {
  constexpr int32_t kRecords = 8;
  OpenItems(kRecords);
  RunText("Select every record of a table([Items])\nKeep the first selected records(3)");
  user.onProgress = [](int32_t, int32_t) { return true; };
  RunText("Search with a formula([Items]; [Items]Number>0)");
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{0, 1, 2}));

  RunText("Select every record of a table([Items])");
  user.onProgress = [steps = 0](int32_t, int32_t) mutable { return ++steps >= 4; };
  RunText("Run a formula on the selection([Items]Name:=\"Seen\")");
  user.onProgress = {};
  EXPECT_EQ(Real("OK"), 0);
  ASSERT_FALSE(user.progressTitles.empty());
  EXPECT_EQ(user.progressTitles.back(), "Applying a formula to Items");
  int32_t seen = 0;
  while (seen < kRecords && ValueOf(kItems, seen, 3) == FieldValue::Alpha("Seen")) ++seen;
  EXPECT_GT(seen, 0);
  EXPECT_LT(seen, kRecords);
  for (int32_t record = seen; record < kRecords; ++record) {
    EXPECT_EQ(ValueOf(kItems, record, 3), FieldValue::Alpha("Item " + std::to_string(record)));
  }

  EXPECT_EQ(RunForError("Run a formula on the selection([Items]Remark:=!03/03/2001!+\"a\")"),
            kErrKindsDoNotCombine);
  for (int32_t record = 0; record < kRecords; ++record) {
    EXPECT_EQ(ValueOf(kItems, record, 4), FieldValue::Text("Remark " + std::to_string(record)));
  }

  // A record of the selection that is no longer there is passed over.
  RunText("Go to a record by its number(3)\nDelete the current record");
  ReplaceSelection(kItems, RecordList(std::vector{2, 3, 4}));
  RunText("Search the selection by formula([Items]Number>0)");
  EXPECT_EQ(Real("OK"), 1);
  EXPECT_EQ(Sorted(Selected(kItems)), (std::vector<int32_t>{2, 4}));
  ExpectVerifiesClean();
}

PROCESS_TEST(Queries, IndexGroupsAreJoinedWithAnd) {
  OpenItems(kCount);
  RunText("Search using the indexes([Items]Number; \xB1; 5; 19)");
  EXPECT_EQ(Sorted(Selected(kItems)),
            Matching([](int32_t r) { return r + 1 >= 5 && r + 1 <= 19; }));
  RunText("Search using the indexes([Items]Number; \xB1; 5; 19; [Items]Number; =; 7)");
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{6});
  EXPECT_EQ(CurrentRecord(kItems), 6);
  RunText("Search using the indexes([Items]Number; =; 1000)");
  EXPECT_TRUE(Selected(kItems).empty());
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  // A field without an index, or a value that the field's type does not take, is refused before
  // anything is searched: the selection stays.
  RunText("Select every record of a table([Items])");
  const std::pair<const char*, Error> refused[] = {
      {"Search using the indexes([Items]Price; =; 3)", Error(19)},
      {"Search using the indexes([Items]Number; =; Current date)", Error(18)},
      {"Search using the indexes([Items]Number; \xB1; 5; Current date)", Error(18)},
  };
  for (const auto& [line, error] : refused) {
    EXPECT_EQ(RunForError(line), error) << line;
    EXPECT_EQ(SelectionCount(kItems), kCount) << line;
  }
}

PROCESS_TEST(Queries, SortsKeepRecordNumbers) {
  OpenItems(kCount);
  RunText(
      "Select every record of a table([Items])\nSort quietly([Items]; [Items]Price; [Items]Number; "
      "<)");
  std::vector<int32_t> expected = Matching([](int32_t) { return true; });
  std::ranges::sort(expected, [](int32_t a, int32_t b) {
    return Price(a) != Price(b) ? Price(a) < Price(b) : a > b;
  });
  EXPECT_EQ(Selected(kItems), expected);
  EXPECT_EQ(CurrentRecord(kItems), expected.front());
  EXPECT_EQ(Real("OK"), 1);
  for (int32_t record = 0; record < kCount; ++record) {
    EXPECT_EQ(ValueOf(kItems, record, 1), FieldValue::Longint(record + 1));
  }

  RunText("Sort the selection by fields([Items]Number; <)");
  EXPECT_EQ(Selected(kItems).front(), kCount - 1);
  RunText("Sort through an index([Items]Number; >)");
  EXPECT_EQ(Selected(kItems).front(), 0);
  EXPECT_EQ(Real("OK"), 1);
  // A field without an index sorts nothing, and says so.
  const std::vector<int32_t> before = Selected(kItems);
  RunText("Sort through an index([Items]Price; <)");
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(Selected(kItems), before);
  RunText("Sort with progress([Items]; 0-[Items]Number)");
  EXPECT_EQ(Selected(kItems).front(), kCount - 1);
  EXPECT_EQ(RunForError("Sort the selection by fields([Items]Remark)"), Error(10));
  ExpectVerifiesClean();
}

// A sort takes up to thirty fields; a thirty-first is refused with error 25 and sorts nothing.
PROCESS_TEST(Queries, ASortByFieldsTakesThirtyAndRefusesOneMore) {
  OpenItems(kCount);
  const auto byFields = [](int count) {
    std::string text = "Sort the selection by fields([Items]Number; <";
    for (int i = 1; i < count; ++i) text += "; [Items]Price";
    return text + ")";
  };
  RunText("Select every record of a table([Items])");
  RunText(byFields(30));
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_EQ(SelectionCount(kItems), kCount);
  EXPECT_EQ(Selected(kItems).front(), kCount - 1);
  RunText("Select every record of a table([Items])");
  const std::vector<int32_t> before = Selected(kItems);
  EXPECT_EQ(RunForError(byFields(31)), Error(25));
  EXPECT_EQ(Selected(kItems), before);
}

// The first record's value decides how a formula's keys compare, and a number compares as a number
// whatever its type: a longint there does not cut the fractions of the reals that follow.
PROCESS_TEST(Queries, AFormulaWhoseTypeChangesSortsByItsValues) {
  constexpr int32_t kRecords = 14;
  OpenWithMethods(
      {{"Key", R"(If ([Items]Number=1)
Make longint variables($0)
$0:=[Items]Number
Otherwise
$0:=[Items]Price/4
End if)"},
       {"Order", "Select every record of a table([Items])\nSort with progress([Items]; Key)"}},
      FilledItems(kRecords));
  ASSERT_TRUE(Run("Order"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const auto key = [](int32_t r) { return r == 0 ? 1.0 : Price(r) / 4; };
  std::vector<int32_t> expected(kRecords);
  std::iota(expected.begin(), expected.end(), 0);
  std::ranges::sort(
      expected, [&](int32_t a, int32_t b) { return key(a) != key(b) ? key(a) < key(b) : a > b; });
  EXPECT_EQ(Selected(kItems), expected);
  EXPECT_EQ(Real("OK"), 1);
}

// A sort by more than 30 fields is refused, as is one without a table to sort: the selection
// keeps its order.
PROCESS_TEST(Queries, ASortByMoreThanThirtyFieldsOrWithoutATableIsRefused) {
  constexpr int kFields = 31;
  std::vector<FieldDescriptor> fields;
  std::string line = "Sort the selection by fields(";
  for (int n = 1; n <= kFields; ++n) {
    fields.push_back(SampleField("F" + std::to_string(n), FieldType::kLongint));
    line += "[Wide]F" + std::to_string(n) + (n < kFields ? ";" : ")");
  }
  OpenWithMethods(
      {},
      {{.name = "Wide", .fields = fields, .recordCount = 3, .fill = [](int32_t r, SampleRow row) {
          row.Set(1, FieldValue::Longint(-r));
        }}});
  LoadRoutineSyntax();
  RunText("Select every record of a table([Wide])");
  EXPECT_EQ(RunForError(line), Error(25));
  EXPECT_EQ(RunForError("Sort the selection by fields(>)"), Error(5));
  EXPECT_EQ(Selected(1), (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace zq

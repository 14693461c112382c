#include "language/dispatch/routine_syntax.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "routines/data_fixture.h"
#include "selection/records/selection.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

using Records = DataRoutineTest;
constexpr int kItems = 1;

PROCESS_TEST(Records, TheStateOfATableAndItsSelection) {
  OpenItems(5);
  RunText(
      "Select every record of a table\nGo to the last record\n"
      "selected:=Count of selected records\nall:=Count of records in a table([Items])\n"
      "vNumber:=Number of the current record\nplace:=Place in the selection\n"
      "end:=Past the end of the selection\nvName:=Value of a field([Items]Name)\n"
      "Go to the next record\nendNow:=Past the end of the selection\nplaceNow:=Place in the "
      "selection\n"
      "Go to the first record\nGo to the previous record\nbefore:=Before the selection\n"
      "placeBefore:=Place in the selection");
  EXPECT_EQ(Real("selected"), 5);
  EXPECT_EQ(Real("all"), 5);
  EXPECT_EQ(Real("vNumber"), 4);
  EXPECT_EQ(Real("place"), 5);
  EXPECT_FALSE(Variable("end").AsBoolean());
  EXPECT_EQ(Text("vName"), "Item 4");
  EXPECT_TRUE(Variable("endNow").AsBoolean());
  EXPECT_EQ(Real("placeNow"), 6);
  EXPECT_TRUE(Variable("before").AsBoolean());
  EXPECT_EQ(Real("placeBefore"), 0);
  // Drawn once for a record.
  RunText(
      "Start a new record\nfirst:=Next number in the sequence\nsecond:=Next number in the "
      "sequence");
  EXPECT_EQ(Real("first"), Real("second"));
  // A transaction's own records count inside it.
  RunText("Start a transaction\nStore the current record\ninside:=Count of records in a table");
  EXPECT_EQ(Real("inside"), 6);
}

PROCESS_TEST(Records, TablesFieldsAndPointers) {
  OpenItems(1);
  RunText(
      "tables:=Count of tables\nfields:=Count of fields in a table(1)\n"
      "vTable:=Name of a table([Items])\nvField:=Name of a field(1; 3)\n"
      "p:=Field as a pointer or number(1; 2)\nback:=Field as a pointer or number(p)\n"
      "t:=Table as a pointer or number(1)\nnone:=Name of a field(t)\n"
      "empty:=Is a pointer empty(Pointer to the default table)\n"
      "Parts of a pointer(p; pName; pTable; pField)\nfieldKind:=Kind of a value([Items]Price)");
  EXPECT_EQ(Real("fieldKind"), 1);
  EXPECT_EQ(Real("tables"), 1);
  EXPECT_EQ(Real("fields"), 4);
  EXPECT_EQ(Text("vTable"), "Items");
  EXPECT_EQ(Text("vField"), "Name");
  EXPECT_EQ(Real("back"), 2);
  EXPECT_EQ(Text("none"), "");
  EXPECT_FALSE(Variable("empty").AsBoolean());
  EXPECT_EQ(Real("pTable"), 1);
  EXPECT_EQ(Real("pField"), 2);
  for (const char* line : {"x:=Table as a pointer or number(0)", "x:=Name of a table(2)",
                           "x:=Field as a pointer or number(1; 9)"}) {
    EXPECT_EQ(RunForError(line), Error(53)) << line;
  }
  SetVariableInProcess("numbers", LongArray({1, 2, 3}));
  RunText("size:=Count of elements in an array(numbers)\nkind:=Kind of a value(numbers)");
  EXPECT_EQ(Real("size"), 3);
  EXPECT_EQ(Real("kind"), 9);
  EXPECT_EQ(RunForError("size:=Count of elements in an array(size)"), Error(52));
}

// An array gives the kind of its elements, a picture the type of a picture field.
PROCESS_TEST(Records, AnArrayGivesTheKindOfItsElements) {
  OpenItems(1);
  using enum ValueKind;
  const std::pair<ValueKind, int> cases[] = {
      {kRealArray, 1},     {kIntegerArray, 8}, {kLongintArray, 9},
      {kDateArray, 4},     {kTextArray, 0},    {kPictureArray, 3},
      {kPointerArray, 23}, {kStringArray, 24}, {kBooleanArray, 6},
  };
  for (const auto& [kind, expected] : cases) {
    SetVariableInProcess("a", TypedValue(ValueArray(kind, 1)));
    RunText("kind:=Kind of a value(a)");
    EXPECT_EQ(Real("kind"), expected) << int(kind);
  }
  SetVariableInProcess("a", TypedValue::Picture({1}));
  RunText("kind:=Kind of a value(a)");
  EXPECT_EQ(Real("kind"), 3);
}

// A field's value is typed by the field: whole numbers as longints, an alpha field as a string of
// its length; with no current record the empty value of its type, and nothing for other types.
PROCESS_TEST(Records, AFieldsValueIsTypedByTheField) {
  using enum FieldType;
  SampleTable table{.name = "Kinds",
                    .fields = {SampleField("Small", kInteger), SampleField("Whole", kLongint),
                               SampleField("When", kTime), SampleField("Day", kDate),
                               SampleField("Words", kText)}};
  OpenWithMethods({}, {table});
  LoadRoutineSyntax();
  const char* const read =
      "vSmall:=Value of a field([Kinds]Small)\n"
      "vWhole:=Value of a field([Kinds]Whole)\n"
      "vWhen:=Value of a field([Kinds]When)\n"
      "vDay:=Value of a field([Kinds]Day)\n"
      "vWords:=Value of a field([Kinds]Words)";
  SetVariableInProcess("vWords", TypedValue::Text("kept"));
  RunText(read);
  EXPECT_TRUE(Variable("vDay") == TypedValue::Date({}));  // nothing is loaded
  EXPECT_TRUE(Variable("vWhen") == TypedValue::Time(0));
  ASSERT_EQ(LoadCurrentRecord(kNewRecord, 1), kNoErr);
  RunText("[Kinds]Small:=7\n[Kinds]Whole:=70000\n[Kinds]Words:=\"text\"\n" + std::string(read));
  EXPECT_TRUE(Variable("vSmall") == TypedValue::Longint(7));
  EXPECT_TRUE(Variable("vWhole") == TypedValue::Longint(70000));
  EXPECT_TRUE(Variable("vWords").IsUndefined()) << "a text field has no value here";
  // A table names no field: nothing either.
  SetVariableInProcess("vTable", TypedValue::Text("kept"));
  RunText("p:=->[Kinds]\nvTable:=Value of a field(p->)");
  EXPECT_TRUE(Variable("vTable").IsUndefined());
}

// A pointer to a variable is made from its name as text, which a method may compute, and its
// parts give the name back with the mark of its scope.
PROCESS_TEST(Records, PointersToVariablesByName) {
  OpenWithMethods({{"Named", R"m(Make longint variables($count)
$count:=4
x2:=1
<>shared:=5
p:=Pointer to a variable("x"+Value written as text(2))
p->:=p->+1
local:=Pointer to a variable("$count")
local->:=local->*10
counted:=$count
Parts of a pointer(local; localName; localElement; localField)
inter:=Pointer to a variable("<>shared")
inter->:=inter->+1
Parts of a pointer(inter; interName; interElement; interField)
marked:=Pointer to a variable(Character with a code(215)+"shared")
same:=marked->
Parts of a pointer(p; pName; pElement; pField))m"}});
  ASSERT_TRUE(Run("Named"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("x2"), 2);
  EXPECT_EQ(Real("counted"), 40) << "the local, not a process variable of its name";
  EXPECT_TRUE(Variable("count").IsUndefined());
  EXPECT_EQ(Text("localName"), "$count");
  EXPECT_EQ(Text("interName"), "<>shared");
  EXPECT_EQ(FindVariable("shared").AsReal(), 6);
  EXPECT_EQ(Real("same"), 6);
  EXPECT_EQ(Text("pName"), "x2");
  EXPECT_EQ(Real("pElement"), -1);
  EXPECT_EQ(Real("pField"), 0);
}

// The host of compiled code keeps "total" in its first cell, and names the cell again.
void CellHost(HostHookBlock& block) {
  if (block.request == HostRequest::kFindProcessVariable && block.name == "total") block.answer = 0;
  if (block.request == HostRequest::kNameOfCell && block.answer == 0) block.answerName = "total";
}

// In compiled mode a pointer made from a name leads to the host's cell, and its parts name the
// variable again.
PROCESS_TEST(Records, APointerOfCompiledCodeLeadsToTheHostsCell) {
  OpenWithMethods({});
  VariableEntry cells[] = {{.name = {}, .value = TypedValue::Real(5)}};
  const ScopedValue area(gHostCells, cells);
  const ScopedValue mode(gCompiledMode, true);
  const ScopedValue hook(gTraceHook, CellHost);
  Execute("Parts of a pointer(Pointer to a variable(\"total\"); pName; pElement; pField)");
  EXPECT_EQ(LanguageError(), kNoErr);
  Execute("p:=Pointer to a variable(\"total\")");
  const ValuePointer* pointer = Variable("p").AsPointer();
  ASSERT_NE(pointer, nullptr);
  const Str31 cell = DirectReference{DirectReference::Base::kAbsolute, 0}.ToName();
  EXPECT_EQ(std::get<VariableRef>(*pointer).name, cell);
  EXPECT_EQ(Text("pName"), "total");
  // A variable that the host does not keep is named as it was.
  Execute("Parts of a pointer(Pointer to a variable(\"other\"); oName; oElement; oField)");
  EXPECT_EQ(Text("oName"), "other");
}

PROCESS_TEST(Records, WithoutATableTheyRaiseError5) {
  OpenItems(2, /*withDefault=*/false);
  for (const char* line :
       {"x:=Count of selected records", "x:=Count of records in a table", "x:=Before the selection",
        "x:=Past the end of the selection", "x:=Number of the current record",
        "x:=Place in the selection", "x:=Was the record changed", "x:=Is the table read only",
        "x:=Next number in the sequence", "Make a set of the selection(\"s\")",
        "Sort the selection by fields", "Load one related by value now", "Search with a formula",
        "Open the search editor", "Open the search editor(*)"}) {
    EXPECT_EQ(RunForError(line), Error(5)) << line;
  }
}

// A field assigned by a method marks its record changed until the record is stored; a table is
// read only for a user outside the group that may modify it.
PROCESS_TEST(Records, ChangedRecordsAndReadOnlyTables) {
  OpenItems(3);
  RunText(
      "Go to a record by its number(1)\nloaded:=Was the record changed\n"
      "[Items]Name:=\"Changed\"\nassigned:=Was the record changed([Items])\n"
      "Store the current record\nstored:=Was the record changed\n"
      "writable:=Is the table read only([Items])");
  EXPECT_FALSE(Variable("loaded").AsBoolean());
  EXPECT_TRUE(Variable("assigned").AsBoolean());
  EXPECT_FALSE(Variable("stored").AsBoolean());
  EXPECT_FALSE(Variable("writable").AsBoolean());
  EXPECT_EQ(ValueOf(kItems, 1, 3), FieldValue::Alpha("Changed"));
  {
    const ScopedValue refused(gTableAccess.tables[kItems].modifyGroup, 99);
    const ScopedValue restricted(gAllAccess, false);
    RunText("readOnly:=Is the table read only");
  }
  EXPECT_TRUE(Variable("readOnly").AsBoolean());
  ExpectVerifiesClean();
}

// A set counts its records, and tells whether its table's current record is one of them.
PROCESS_TEST(Records, TheRecordsOfASet) {
  OpenItems(6);
  RunText(
      "Select every record of a table\nKeep the first selected records(4)\n"
      "Make a set of the selection(\"four\")\ncounted:=Count of records in a set(\"four\")\n"
      "Go to a record by its number(2)\ninside:=Is the record in a set(\"four\")\n"
      "Go to a record by its number(5)\noutside:=Is the record in a set(\"four\")\n"
      "missing:=Count of records in a set(\"none\")");
  EXPECT_EQ(Real("counted"), 4);
  EXPECT_TRUE(Variable("inside").AsBoolean());
  EXPECT_FALSE(Variable("outside").AsBoolean());
  EXPECT_EQ(Real("missing"), 0);
  EXPECT_EQ(RunForError("x:=Is the record in a set(\"none\")"), Error(39));
  // Without a current record no record is in the set.
  RunText("Release the current record\nunloaded:=Is the record in a set(\"four\")");
  EXPECT_FALSE(Variable("unloaded").AsBoolean());
}

// A method counts the parameters that it was called with.
PROCESS_TEST(Records, CountOfParameters) {
  OpenWithMethods({{"Counted", "<>n:=Count of parameters"},
                   {"Caller", "Counted(1; \"b\"; 3)\nthree:=<>n\nCounted\nnone:=<>n"}});
  ASSERT_TRUE(Run("Caller"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("three"), 3);
  EXPECT_EQ(Real("none"), 0);
}

// The kind of a pointer, and the table of the line that runs beside the default one.
PROCESS_TEST(Records, PointersToVariablesAndToTheContextTable) {
  OpenWithMethods({}, {ItemsTable(1)[0], {.name = "Others", .fields = {SampleField("Code",
                                                                          FieldType::kLongint)}}});
  RunText(
      "Make a table the default([Others])\n"
      "toVariable:=Is a pointer to a variable(Pointer to a variable(\"x\"))\n"
      "toField:=Is a pointer to a variable(Field as a pointer or number(1; 2))\n"
      "Parts of a pointer(Pointer to the context table; cName; cTable; cField)\n"
      "Parts of a pointer(Pointer to the default table; dName; dTable; dField)");
  EXPECT_TRUE(Variable("toVariable").AsBoolean());
  EXPECT_FALSE(Variable("toField").AsBoolean());
  EXPECT_EQ(RunForError("x:=Is a pointer to a variable(toField)"), Error(59)) << "no pointer";
  EXPECT_EQ(Real("cTable"), 1) << "the line runs in the table of Items";
  EXPECT_EQ(Real("dTable"), 2);
}

}  // namespace
}  // namespace zq

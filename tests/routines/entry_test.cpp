#include <cstring>

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/entry_lifecycle.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/records/table_forms.h"
#include "formruntime/printing/print_job.h"
#include "forms/format/display_record.h"
#include "forms/format/form_record.h"
#include "forms/lists/list_object.h"
#include "forms/plugin_areas.h"
#include "foundation/drawing/colours.h"
#include "foundation/resources/indexed_strings.h"
#include "language/tokens/method_table.h"
#include "language/values/variables.h"
#include "platform/graphics/font.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "routines/form_host.h"
#include "routines/table_argument.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/plugin_runtime.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/program_window.h"
#include "shell/windows/window_list.h"
#include "storage/access/data_access.h"
#include "storage/records/record_locks.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_delete.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"
#include "support/screenshot.h"

// Record entry that a method starts, and the methods that steer the form while it runs.

namespace zq {
namespace {

using EntryRoutines = FormRoutineTest;

constexpr int16_t kItemEntryForm = 20401;
constexpr int16_t kFormMethodId = 1000;  // the first method of the test

// On a change of a field the form accepts or cancels itself, as the caller asked; a typed "x"
// becomes "k"; when the form opens, the objects named "a..." are hidden and "opened" is set;
// displays are counted.
constexpr std::string_view kFormMethod = R"m(If (Code of the form event=1)
<>opened:=1
Show or hide objects(*;"a@";False)
Set the colour of objects(*;"b1";9)
Set the colour of objects(*;"a1";70)
End if
If (Code of the form event=8)
<>displayed:=<>displayed+1
End if
If (Code of the form event=17)
If (The key just typed="x")
Replace the typed key("k")
Set the font size of objects(*;"name";18)
End if
End if
If (Code of the form event=20)
If (ending=1)
Accept the form
End if
If (ending=2)
Cancel the form
End if
End if)m";

class EntryRoutinesTest : public EntryRoutines {
 protected:
  void OpenWithEntryForm(std::vector<Method> methods, int32_t records = 0) {
    methods.insert(methods.begin(), {"ItemForm", std::string(kFormMethod)});
    OpenWithMethods(methods, records ? FilledItems(records) : ItemsTable());
    InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  }
};

PROCESS_TEST(EntryRoutinesTest, AnAcceptedEntrySavesTheRecordAndACancelledOneNone) {
  OpenWithEntryForm({{"Add", "ending:=1\nEnter a new record([Items])\nadded:=OK"},
                     {"Drop", "ending:=2\nEnter a new record([Items])\ndropped:=OK"}});
  bool hidden = false;
  bool shown = false;
  int32_t nineColour = 0;
  int editedSize = 0;
  int32_t seventyColour = 0;
  script.WaitForWindow("Items")
      .Do([&] {
        hidden = FrontFormObject("a1")->hidden && FrontFormObject("a2")->hidden;
        shown = !FrontFormObject("b1")->hidden;
        nineColour = FrontFormObject("b1")->foreColor;
        seventyColour = FrontFormObject("a1")->backColor;
      })
      .Click("name")
      .Type("Boxes")
      .Do([&] { editedSize = GetWindowEntryState(TbxFrontWindow())->activeTextEdit->font.size; })
      .Screenshot("entry_typed")
      .Key(kTabKey);
  ASSERT_TRUE(Run("Add"));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shown);
  // Colour 9 is foreground 1 and background 1, the first of them turned into 0; 70 is taken as 63.
  EXPECT_EQ(nineColour, ColorNumbersToRGB(0, 1).fore);
  EXPECT_EQ(seventyColour, ColorNumbersToRGB(7, 7).back);
  EXPECT_EQ(Real("added"), 1);
  EXPECT_EQ(editedSize, 18);  // the text being typed follows its object's new size
  ASSERT_EQ(TableRecordCount(1), 1);
  EXPECT_EQ(ValueOf(1, 0, 3), FieldValue::Alpha("Bokes"));  // the form method's key

  script.WaitForWindow("Items").Click("name").Type("Crates").Key(kTabKey);
  ASSERT_TRUE(Run("Drop"));
  EXPECT_EQ(Real("dropped"), 0);
  EXPECT_EQ(TableRecordCount(1), 1);
  ExpectVerifiesClean();
  Reopen();
  EXPECT_EQ(TableRecordCount(1), 1);
  EXPECT_EQ(ValueOf(1, 0, 3), FieldValue::Alpha("Bokes"));
}

// A chart module that takes part in entry and, at the first click in its area, asks for the form's
// event; it lets every other click go by.
struct AskingChartModule {
  static inline int clicks = 0;
  static void Entry(EventRecord& event, const Rect&, const Str255&, int32_t&) {
    constexpr int kStart = 20;
    constexpr uint32_t kTakesTheFocus = 'e', kAsksForTheFormEvent = 301;
    if (event.what == kStart) event.message = kTakesTheFocus;
    if (event.what == kMouseDown && ++clicks == 1) event.message = kAsksForTheFormEvent;
  }
};

// The form's method runs with the area's event when the area asks for it, and only then.
PROCESS_TEST(EntryRoutines, AnAreaThatAsksForTheFormsEventRunsTheFormMethodWithIt) {
  constexpr int16_t kAreasForm = 20109;
  OpenWithMethods({{"AreaForm", R"m(If (Code of the form event=19)
asked:=asked+1
End if)m"},
                   {"Add", "asked:=0\nEnter a new record([Items])"}},
                  ItemsTable());
  InstallEntryForm(1, kAreasForm, kFormMethodId);
  const ScopedValue module(gChartAreaEntry, &AskingChartModule::Entry);
  AskingChartModule::clicks = 0;
  script.WaitForWindow("Items")
      .ClickAt(FormUser::At("cArea", {20, 20}))
      .ClickAt(FormUser::At("cArea", {60, 20}))
      .Click("bOK");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(AskingChartModule::clicks, 2);
  EXPECT_EQ(Real("asked"), 1);
}

// While a key is typed into the name, the form's object is that field, and an assignment can go
// through it. The process's object is the one whose method runs: none in the form's method, the
// name in its own.
PROCESS_TEST(EntryRoutines, TheFormsObjectIsTheOneWithTheFocus) {
  OpenWithMethods({{"FocusForm", R"m(If (Code of the form event=17)
p:=Pointer to the form object
Parts of a pointer(p;name;table;field)
Pointer to the form object->:="Set"
assigned:=[Items]Name
ownEmpty:=Is a pointer empty(Object of the process)
Current cell of the list(listRow;listColumn)
End if
If (Code of the form event=20)
Accept the form
End if)m"},
                   {"Add", "Enter a new record([Items])"},
                   {"NameMethod", R"m(If (Code of the form event=17)
Parts of a pointer(Object of the process;selfName;selfTable;selfField)
End if)m"}},
                  ItemsTable());
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  constexpr int16_t kNameMethodId = kFormMethodId + 2;
  script.WaitForWindow("Items")
      .Do([] { FrontFormObject("name")->AsData()->methodId = kNameMethodId; })
      .Click("name")
      .Type("B")
      .Key(kTabKey);
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("table"), 1);
  EXPECT_EQ(Real("field"), 3);
  EXPECT_EQ(Text("assigned"), "Set");
  EXPECT_TRUE(Variable("ownEmpty").AsBoolean());  // in the form's method
  EXPECT_EQ(Real("selfTable"), 1);                // in the name's own method
  EXPECT_EQ(Real("selfField"), 3);
  EXPECT_EQ(Real("listRow"), -1);  // the form has no list
  EXPECT_EQ(Real("listColumn"), -2);
}

// Cancelling the transaction of a new record first takes up its current object again: the name
// shows the record's value afresh, not what was being typed into it.
PROCESS_TEST(EntryRoutines, CancellingANewRecordsTransactionTakesUpItsObjectAgain) {
  OpenWithMethods({{"CancelForm", R"m(If (Code of the form event=17)
If (The key just typed="!")
Cancel the transaction
<>running:=Is a transaction running
End if
End if)m"},
                   {"Add", "Start a transaction\nEnter a new record([Items])"}},
                  ItemsTable());
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  struct Edit {
    const TextEdit* edit = nullptr;
    std::string text;
    const FormObjectRecord* object = nullptr;
  };
  Edit typed, shown;
  const auto edited = [](Edit& seen) {
    const EntryState* state = GetWindowEntryState(TbxFrontWindow());
    if (!state || !state->activeTextEdit) return;
    seen = {state->activeTextEdit.get(), state->activeTextEdit->text, state->currentObject};
  };
  script.WaitForWindow("Items")
      .Click("name")
      .Type("Bo")
      .Do([&] { edited(typed); })
      .Type("!")
      .Do([&] { edited(shown); })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(typed.text, "Bo");
  EXPECT_EQ(shown.text, "");
  EXPECT_EQ(shown.object, typed.object) << "the same object";
  EXPECT_NE(shown.edit, typed.edit) << "entered afresh";
  EXPECT_FALSE(FindVariable("<>running").AsBoolean());
  EXPECT_EQ(TableRecordCount(1), 0);
}

// The form's list is the one with the focus, else the first of the page; the cell that a method
// sets is selected once the event's methods have returned, within the list's rows.
PROCESS_TEST(EntryRoutines, AFormMethodReadsAndSetsTheCellOfItsList) {
  OpenWithMethods({{"ChoicesForm", R"m(If (Code of the form event=1)
Set the target cell of a list(2;5)
Current cell of the list(loadRow;loadColumn)
End if
If (Code of the form event=20)
Current cell of the list(row;column)
Current cell of the list(choices;namedRow;namedColumn)
Set the target cell of a list(choices;99;40000)
Set the target cell of a list(12345;1;1)
Accept the form
End if)m"},
                   {"Add", R"m(choices:=Make an empty list
Add an item to a list(choices;"one";1)
Add an item to a list(choices;"two";2)
Add an item to a list(choices;"three";3)
Enter a new record([Items]))m"}},
                  ItemsTable());
  InstallEntryForm(1, 20404, kFormMethodId);
  script.WaitForWindow("Items").Screenshot("list_cell").Click("name").Type("Bin").Key(kTabKey);
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("loadRow"), 1);  // the list's own first row, until the load event has ended
  EXPECT_EQ(Real("loadColumn"), 1);
  EXPECT_EQ(Real("row"), 2);
  EXPECT_EQ(Real("column"), 1);
  EXPECT_EQ(Real("namedRow"), 2);
  const ListObject* list = FindList(int32_t(Real("choices")));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->selectedRow, 3);  // row 99 is the last; a made-up list changes nothing
}

// A click on a list object runs the click event only when the object shows a list: where its
// variable names no list, the click ends with nothing chosen and no event.
PROCESS_TEST(EntryRoutines, AClickOnAListObjectWithoutItsListRunsNoEvent) {
  OpenWithMethods({{"ChoicesForm", R"m(If (Code of the form event=4)
clicks:=clicks+1
End if)m"},
                   {"Add", R"m(clicks:=0
choices:=Make an empty list
Add an item to a list(choices;"one";1)
Add an item to a list(choices;"two";2)
If (missing=1)
Throw away a list(choices)
End if
Enter a new record([Items]))m"}},
                  ItemsTable());
  InstallEntryForm(1, 20404, kFormMethodId);
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "no list" : "a list");
    Execute(missing ? "missing:=1" : "missing:=0");
    script.WaitForWindow("Items").ClickAt(FormUser::At("choices", {40, 24})).Click("bCancel");
    ASSERT_TRUE(Run("Add"));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(Real("clicks"), missing ? 1 : 2) << "the Cancel button's click counts one";
    if (const ListObject* list = FindList(int32_t(Real("choices")))) {
      EXPECT_EQ(list->selectedRow, 2);
    } else {
      EXPECT_TRUE(missing);
    }
  }
}

// A method that runs inside a subrecord (a subform's row) starts an entry of a record of its own:
// the subrecord path is put aside while the entry runs, and back afterwards.
PROCESS_TEST(EntryRoutinesTest, AnEntryFromInsideASubrecordEntersARecordOfItsOwn) {
  OpenWithEntryForm({{"Add", "ending:=1\nEnter a new record([Items])\nadded:=OK"}});
  EntryProcess().subrecordPath = {2};
  script.WaitForWindow("Items").Click("name").Type("Nested").Key(kTabKey);
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(Real("added"), 1);
  EXPECT_EQ(EntryProcess().subrecordPath, (SubrecordPath{2}));
  ASSERT_EQ(TableRecordCount(1), 1);
  EXPECT_EQ(ValueOf(1, 0, 3), FieldValue::Alpha("Nested"));
  ExpectVerifiesClean();
}

// Outside a running form these change nothing, and raise nothing.
PROCESS_TEST(EntryRoutinesTest, OutsideAFormTheFormRoutinesDoNothing) {
  OpenWithEntryForm({{"Outside", R"m(Accept the form
Cancel the form
Go to a page of the form(3)
Go to the next page
Go to the previous page
Go to the first page
Go to the last page
cellRow:=5
cellColumn:=6
Current cell of the list(cellRow;cellColumn)
Set the target cell of a list(2;3)
Redraw objects of a field([Items]Number)
Redraw objects of a field(cellRow)
Redraw objects of a variable(cellRow)
Go to a form object(cellRow)
modified:=Was the field changed([Items]Number)
Replace the typed key("q")
key:=The key just typed
page:=Number of the current page
Show or hide objects(*;"a@";False)
Properties of a field(1;3;type;length;indexed)
Properties of a field(->[Items]Number;pointedType)
Properties of a field(1;1;longType;longLength)
Properties of a field(1;1;bigType)
Properties of a field(1;3;nameType;bigLength)
untouched:=7
Properties of a field(1;0;untouched)
Properties of a field(2;1;untouched)
noObject:=Is a pointer empty(Pointer to the form object)
Pointer to the event source(source;row;process)
noSource:=Is a pointer empty(source)
Edit the current record([Items])
edited:=OK)m"}});
  // A longint or 64-bit variable takes the number in its kind, any other as a real.
  SetVariableInProcess("longType", TypedValue::Longint(-1));
  SetVariableInProcess("longLength", TypedValue::Longint(-1));
  SetVariableInProcess("bigType", TypedValue::Int64(-1));
  SetVariableInProcess("bigLength", TypedValue::Int64(-1));
  ASSERT_TRUE(Run("Outside"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("longType") == TypedValue::Longint(int(FieldType::kLongint)));
  EXPECT_TRUE(Variable("longLength") == TypedValue::Longint(0));
  EXPECT_TRUE(Variable("bigType") == TypedValue::Int64(int(FieldType::kLongint)));
  EXPECT_TRUE(Variable("bigLength") == TypedValue::Int64((*TableFields(1))[3].alphaLength));
  EXPECT_EQ(Text("key"), "");
  EXPECT_EQ(Real("page"), 0);
  EXPECT_EQ(Real("type"), int(FieldType::kAlpha));
  EXPECT_EQ(Real("length"), (*TableFields(1))[3].alphaLength);
  EXPECT_FALSE(Variable("indexed").AsBoolean());
  EXPECT_EQ(Real("untouched"), 7);
  EXPECT_EQ(Real("pointedType"), int(FieldType::kLongint));
  EXPECT_TRUE(Variable("noObject").AsBoolean());
  EXPECT_TRUE(Variable("noSource").AsBoolean());
  EXPECT_EQ(Real("row"), -1);
  EXPECT_EQ(Real("process"), -1);
  EXPECT_EQ(Real("edited"), 0);  // no record in the selection: nothing opens
  EXPECT_EQ(Real("cellRow"), 5);
  EXPECT_EQ(Real("cellColumn"), 6);
  EXPECT_FALSE(Variable("modified").AsBoolean());
}

// The record at the selection's position is entered and saved when accepted. One that another
// process holds, and one that has gone since it was selected, are each told to the user, and
// nothing is entered.
PROCESS_TEST(EntryRoutinesTest, TheCurrentRecordIsEditedUnlessItIsHeldOrGone) {
  OpenWithEntryForm({{"Edit", "ending:=1\nSelect every record of a table([Items])\n"
                              "Edit the current record([Items])\nedited:=OK"},
                     {"EditAtPosition", "ending:=1\nEdit the current record([Items])\nedited:=OK"}},
                    2);
  script.WaitForWindow("Items").Click("name").Type("Bolts").Key(kTabKey);
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("edited"), 1);
  EXPECT_EQ(ValueOf(1, 0, 3), FieldValue::Alpha("Item 0Bolts"));

  SetRecordLockOwner(1, 0, 77);
  user.questions.clear();
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(Real("edited"), 0);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(user.questions[0].form, "messdejaoccupe2");
  ResetRecordLocks();

  // The second record, deleted by another process after the selection was made.
  RunText("Select every record of a table([Items])\nGo to the last record([Items])");
  ASSERT_EQ(DeleteCurrentRecord(1, 1), kNoErr);
  user.questions.clear();
  ASSERT_TRUE(Run("EditAtPosition"));
  EXPECT_EQ(Real("edited"), 0);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_EQ(user.questions[0].form, "attention2");
  EXPECT_EQ(RecountTableRecords(1), 1);
  ExpectVerifiesClean();
}

// Without a table argument and with no default table, the record entries name the error and
// open nothing; the entry of the current record only reports that it did not happen.
PROCESS_TEST(EntryRoutinesTest, WithoutATableTheEntriesStopAtTheirLine) {
  const char* const lines[] = {"Enter a new record", "Show a record in a form(\"Entry\")",
                               "Choose the entry form(\"Entry\")", "Show the selection as a list",
                               "Edit the selected records"};
  std::vector<Method> methods;
  for (const char* line : lines) {
    methods.push_back({"Line" + std::to_string(methods.size()), std::string(line) + "\nafter:=1"});
  }
  methods.push_back({"Edit", "Edit the current record\nafter:=1"});
  OpenWithEntryForm(methods);
  ASSERT_EQ(TableRoutines().defaultTable, 0);
  for (size_t i = 0; i < std::size(lines); ++i) {
    SetVariableInProcess("after", TypedValue::Real(0));
    Run(methods[i].name);
    EXPECT_EQ(LanguageError(), kErrNoTable) << lines[i];
    EXPECT_EQ(Real("after"), 0) << lines[i];
  }
  SetVariableInProcess("OK", TypedValue::Real(1));
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("after"), 1);
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_EQ(TableRecordCount(1), 0);
}

PROCESS_TEST(EntryRoutinesTest, TheCurrentRecordIsDrawnInTheProcessWindow) {
  OpenWithEntryForm({{"Show", R"m(Select every record of a table([Items])
Go to the first record([Items])
w:=Open a window for the process(40;60;400;260;8;"Shown")
Show the current record([Items]))m"}});
  ASSERT_NE(
      AddRecord(1, {FieldValue::Longint(7), FieldValue::Real(1), FieldValue::Alpha("Widget")}),
      kNewRecord);
  SetVariable("displayed", TypedValue::Longint(0));
  SetVariable("opened", TypedValue::Longint(0));
  ASSERT_TRUE(Run("Show"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(FindVariable("opened").AsReal(), 1);     // the form method prepared the form
  EXPECT_EQ(FindVariable("displayed").AsReal(), 1);  // and saw the display event
  const Window* window = FindById<Window>(int32_t(Real("w")));
  ASSERT_NE(window, nullptr);
  SaveScreenshot(window->portBits, "show_current_record");
  // The name field's value, and nothing where the form has no object.
  EXPECT_NE(PixelsAsText(window->portBits, Rect{44, 20, 58, 140}).find('#'), std::string::npos);
  EXPECT_EQ(PixelsAsText(window->portBits, Rect{150, 300, 160, 340}).find('#'), std::string::npos);
}

// The display methods of a record drawn into the process's window, and a process that holds the
// print job, start no entry: an added one leaves OK as it was, an edited one sets it to 0.
PROCESS_TEST(EntryRoutines, NoEntryStartsWhileTheProcessDrawsOrPrints) {
  OpenWithMethods({{"DrawnForm", R"m(If (Code of the form event=8)
Report success
Enter a new record([Items])
added:=OK
Edit the current record([Items])
edited:=OK
End if)m"},
                   {"Show", R"m(Select every record of a table([Items])
Go to the first record([Items])
w:=Open a window for the process(40;60;400;260;8;"Shown")
Show the current record([Items]))m"},
                   {"Printing", R"m(Report success
Enter a new record([Items])
printAdded:=OK)m"}},
                  ItemsTable());
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  ASSERT_NE(
      AddRecord(1, {FieldValue::Longint(7), FieldValue::Real(1), FieldValue::Alpha("Widget")}),
      kNewRecord);
  ASSERT_TRUE(Run("Show"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("added"), 1);
  EXPECT_EQ(Real("edited"), 0);
  const ScopedValue printing(gPrinterOwner, CurrentProcessNumber());
  ASSERT_TRUE(Run("Printing"));
  EXPECT_EQ(Real("printAdded"), 1);
  EXPECT_EQ(TableRecordCount(1), 1);
}

// Page numbers are kept within the form's pages, and a step from the first or the last page goes
// nowhere.
PROCESS_TEST(EntryRoutinesTest, PagesTurnWithinTheForm) {
  OpenWithMethods({{"PagesForm", R"m(If (Code of the form event=1)
If (plan=1)
Go to a page of the form(0)
Go to the next page
Go to the next page
Go to the next page
End if
If (plan=2)
Go to a page of the form(99)
Go to the previous page
Go to the previous page
Go to the previous page
End if
If (plan=3)
Go to the last page
End if
If (plan=4)
Go to the last page
Go to the first page
Go to the next page
End if
End if)m"},
                   {"Forward", "plan:=1\nEnter a new record([Items])"},
                   {"Back", "plan:=2\nEnter a new record([Items])"},
                   {"Last", "plan:=3\nEnter a new record([Items])"},
                   {"FirstThenNext", "plan:=4\nEnter a new record([Items])"}},
                  ItemsTable());
  InstallEntryForm(1, 20402, 1000);
  const auto page = [] { return GetWindowEntryState(TbxFrontWindow())->currentPage; };
  int forward = 0;
  script.WaitForWindow("Items").Do([&] { forward = page(); }).Click("bCancel");
  ASSERT_TRUE(Run("Forward"));
  EXPECT_EQ(forward, 3);
  int back = 0;
  script.WaitForWindow("Items").Do([&] { back = page(); }).Click("bCancel");
  ASSERT_TRUE(Run("Back"));
  EXPECT_EQ(back, 1);
  // The last page, and the first, whatever page the form was to turn to before.
  for (const auto& [method, expected] : {std::pair{"Last", 3}, {"FirstThenNext", 2}}) {
    int shown = 0;
    script.WaitForWindow("Items").Do([&] { shown = page(); }).Click("bCancel");
    ASSERT_TRUE(Run(method));
    EXPECT_EQ(shown, expected) << method;
  }
}

PROCESS_TEST(EntryRoutinesTest, MarkingTheVariableOfObjectsSetsAndClearsItsFlag) {
  OpenWithMethods({{"Mark", "v:=1\nMark the variable of objects(v)"},
                   {"Unmark", "Unmark the variable of objects(v)"}});
  ASSERT_TRUE(Run("Mark"));
  const VariableEntry* entry = FindVariableEntry("v");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->flags & kVariableDisabled);
  EXPECT_TRUE(entry->flags & kVariableStateChanged);
  EXPECT_EQ(entry->changeMask, kAllChangeBits);
  ASSERT_TRUE(Run("Unmark"));
  EXPECT_FALSE(FindVariableEntry("v")->flags & kVariableDisabled);
}

// The number must be unique, and the new record's 0 is taken already: the save is refused, the
// entry goes on, and the user can only cancel it.
PROCESS_TEST(EntryRoutinesTest, ARefusedSaveIsNeverReportedAsAccepted) {
  std::vector<SampleTable> tables = ItemsTable();
  tables[0].fields[0].Set(kFieldUnique);
  OpenWithMethods({{"ItemForm", std::string(kFormMethod)},
                   {"Add", "ending:=1\nEnter a new record([Items])\nadded:=OK"}},
                  tables);
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  ASSERT_NE(AddRecord(1, {FieldValue::Longint(0), FieldValue::Real(0), FieldValue::Alpha("Old")}),
            kNewRecord);
  bool stillOpen = false;
  script.WaitForWindow("Items")
      .Click("name")
      .Type("Twin")
      .Key(kTabKey)
      .WaitForWindow("Items")
      .Do([&] { stillOpen = GetWindowEntryState(TbxFrontWindow()) != nullptr; })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(user.errors.size(), 1u);  // the duplicate number
  EXPECT_EQ(Real("added"), 0);
  EXPECT_EQ(TableRecordCount(1), 1);
  ExpectVerifiesClean();
}

// A form method that fails on each key is reported each time and stops there; the entry goes on
// as if the method had ended, so that what is typed arrives and the record is saved.
PROCESS_TEST(EntryRoutines, AFormMethodThatFailsLeavesTheEntryGoingOn) {
  OpenWithMethods({{"FailingForm", R"m(If (Code of the form event=17)
<>keys:=<>keys+1
list{9}:=1
<>after:=1
End if)m"},
                   {"Add", "Enter a new record([Items])\nadded:=OK"}},
                  ItemsTable());
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  SetVariableInProcess("list", TypedValue(ValueArray(ValueKind::kRealArray, 3)));
  SetVariable("keys", TypedValue::Real(0));
  script.WaitForWindow("Items").Click("name").Type("Bo").Click("bOK");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(FindVariable("keys").AsReal(), 2);
  EXPECT_TRUE(FindVariable("after").IsUndefined());
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].line, "list{9}:=1");
  EXPECT_EQ(Real("added"), 1);
  ASSERT_EQ(TableRecordCount(1), 1);
  EXPECT_EQ(ValueOf(1, 0, 3), FieldValue::Alpha("Bo"));
}

// With a method for errors installed, a save that the entry cannot make shows no alert: the
// method for errors hears of it instead, and the entry stays on the record.
PROCESS_TEST(EntryRoutinesTest, ARefusedSaveRunsTheMethodForErrors) {
  std::vector<SampleTable> tables = ItemsTable();
  tables[0].fields[0].Set(kFieldUnique);
  OpenWithMethods({{"ItemForm", std::string(kFormMethod)},
                   {"Add", R"m(Set the method for errors("OnError")
ending:=1
Enter a new record([Items])
added:=OK
Set the method for errors(""))m"},
                   {"OnError", "<>handled:=<>handled+1\n<>code:=ERROR"}},
                  tables);
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  ASSERT_NE(AddRecord(1, {FieldValue::Longint(0), FieldValue::Real(0), FieldValue::Alpha("Old")}),
            kNewRecord);
  SetVariable("handled", TypedValue::Real(0));
  double handledWhileOpen = -1;
  script.WaitForWindow("Items").Click("name").Type("Twin").Key(kTabKey).WaitForWindow("Items");
  script.Do([&] { handledWhileOpen = FindVariable("handled").AsReal(); }).Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(handledWhileOpen, 1);
  EXPECT_EQ(FindVariable("code").AsReal(), kErrDuplicateValue);
  EXPECT_TRUE(user.errors.empty()) << "no alert in the method's place";
  EXPECT_EQ(Real("added"), 0);
  EXPECT_EQ(TableRecordCount(1), 1);
}

// The form is found by a pattern; a further argument has the next window take its size and name.
PROCESS_TEST(EntryRoutinesTest, ChoosingAFormByAPatternSizesTheNextWindow) {
  OpenWithEntryForm({{"Choose", R"m(ending:=0
Choose the entry form([Items];"En@";1)
w:=Open a window for the process(30;50;30;50;8)
Choose the entry form([Items];"Nothing@"))m"}});
  GetSubrecordList(TableFields(1))->inputForm = 0;
  ASSERT_TRUE(Run("Choose"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(GetSubrecordList(TableFields(1))->inputForm, 1);  // no match changes nothing
  const Window* window = FindById<Window>(int32_t(Real("w")));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ContentRect(), (Rect{50, 30, 50 + 160, 30 + 360}));
  EXPECT_EQ(window->title, "Entry");
}

// The form's method gives a variable object a format, and marks the variable of another, by name;
// marking and unmarking a variable leave its objects' format as it was.
PROCESS_TEST(EntryRoutinesTest, TheFormatOfAVariableObjectIsSetByItsName) {
  OpenWithMethods({{"Form", R"m(If (Code of the form event=1)
vCount:=2.5
vName:="Ann"
Set the format of objects(vCount;"###.00")
Mark the variable of objects(vName)
Mark the variable of objects(vCount)
Unmark the variable of objects(vCount)
End if)m"},
                   {"Add", "Enter a new record([Items])"}},
                  ItemsTable());
  constexpr int16_t kVariablesForm = 20001;
  InstallEntryForm(1, kVariablesForm, kFormMethodId);
  std::string format;
  std::string other;
  script.WaitUntil([] { return FrontFormObject("vCount") != nullptr; })
      .Do([&] {
        format = FrontFormObject("vCount")->AsVariable()->text;
        other = FrontFormObject("vName")->AsVariable()->text;
      })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(format, "###.00") << "marking a variable keeps its objects' format";
  EXPECT_EQ(other, "");  // the other objects keep theirs
  const VariableEntry* marked = FindVariableEntry("vName");
  ASSERT_NE(marked, nullptr);
  EXPECT_TRUE(marked->flags & kVariableDisabled);
  const VariableEntry* unmarked = FindVariableEntry("vCount");
  ASSERT_NE(unmarked, nullptr);
  EXPECT_FALSE(unmarked->flags & kVariableDisabled);
}

// The form's method sets the font, style and colours of objects found by name, and the entry
// attributes of the objects of a field; a font goes by its name or its number, never below 0.
PROCESS_TEST(EntryRoutinesTest, TheFormMethodSetsTheLookAndTheAttributesOfItsObjects) {
  const std::string fontName(ListFontNames().back());
  OpenWithMethods({{"LookForm", R"m(If (Code of the form event=1)
Set the font of objects(*;"a1";")m" +
                                    fontName + R"m(")
Set the font style of objects(*;"a1";3)
Set the font of objects(*;"a2";-4)
Set the font size of objects(*;"a2";-9)
Set the colour of objects(*;"a2";-258)
Set the colours of objects(*;"b1";255;65280)
Set text attribute 1 of objects([Items]Number;"&9")
Set text attribute 2 of objects([Items]Name;"!!")
Set text attribute 3 of objects(*;"name";"")
Set list attribute of objects([Items]Number;1=0)
Set list attribute of objects([Items]Name;1=1)
End if)m"},
                   {"Add", "Enter a new record([Items])"}},
                  ItemsTable());
  InstallEntryForm(1, kItemEntryForm, kFormMethodId);
  std::optional<TextRecord> a1, a2, b1;
  std::optional<DataObjectRecord> number, name;
  script.WaitForWindow("Items")
      .Do([&] {
        a1 = *FrontFormObject("a1")->AsText();
        a2 = *FrontFormObject("a2")->AsText();
        b1 = *FrontFormObject("b1")->AsText();
        number = *FrontFormObject("number")->AsData();
        name = *FrontFormObject("name")->AsData();
      })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_TRUE(a1 && number && name);
  EXPECT_EQ(a1->style.font, TbxGetFNum(fontName));
  EXPECT_EQ(a1->style.face, 3);
  EXPECT_EQ(a2->style.font, 0);
  EXPECT_EQ(a2->style.size, 0);
  // Below 0 a colour names two of the palette: 258 mod 256 and 258 div 256, after the first 256.
  const ColourValues palette = ColorNumbersToRGB(2 + 256, 1 + 256);
  EXPECT_EQ(a2->foreColor, palette.fore);
  EXPECT_EQ(a2->backColor, palette.back);
  EXPECT_EQ(b1->foreColor, 255);  // two colours are taken as they are
  EXPECT_EQ(b1->backColor, 65280);
  ASSERT_TRUE(number->displayRecord && name->displayRecord);
  EXPECT_EQ(number->displayRecord->entryFilter.View(), "&9");
  EXPECT_FALSE(number->displayRecord->enterable);
  EXPECT_TRUE(number->modified);
  EXPECT_EQ(name->text.View(), "!!");
  EXPECT_TRUE(name->displayRecord->enterable);
  EXPECT_EQ(name->displayRecord->choiceListId, kNoChoiceList);
  EXPECT_FALSE(name->displayRecord->hasChoiceList);
  EXPECT_EQ(TableRecordCount(1), 0);
}

// The form's method moves the focus to the object of a field or of a variable once it has
// returned.
class FocusMoves : public EntryRoutinesTest {
 protected:
  void ExpectFocusOn(int16_t form, const std::string& target, const char* focused) {
    OpenWithMethods({{"Form", "If (Code of the form event=1)\nvCount:=1\nGo to a form object(" +
                                  target + ")\nEnd if"},
                     {"Add", "Enter a new record([Items])"}},
                    ItemsTable());
    InstallEntryForm(1, form, kFormMethodId);
    std::string found;
    script.WaitForWindow("Items")
        .Do([&] {
          const EntryState* state = GetWindowEntryState(TbxFrontWindow());
          if (state && state->currentObject) found = state->currentObject->name.View();
        })
        .Click("bCancel");
    ASSERT_TRUE(Run("Add"));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(found, focused);
  }
};

PROCESS_TEST(FocusMoves, ToTheObjectOfAField) {
  ExpectFocusOn(kItemEntryForm, "[Items]Name", "name");
}
PROCESS_TEST(FocusMoves, ToTheObjectOfAVariable) { ExpectFocusOn(20001, "vCount", "vCount"); }

// A variable that takes the focus only in a dialog becomes enterable, or display-only, in a form
// whose method says so.
PROCESS_TEST(EntryRoutinesTest, AVariableOfADialogBecomesEnterableOrDisplayOnly) {
  OpenWithMethods({{"Form", R"m(If (Code of the form event=1)
Set list attribute of objects(vOpen;1=1)
Set list attribute of objects(vShut;1=0)
End if)m"},
                   {"Add", "Enter a new record([Items])"}},
                  ItemsTable());
  InstallEntryForm(1, 20405, kFormMethodId);
  using Kind = VariableObjectKind;
  std::optional<Kind> open, shut;
  script.WaitForWindow("Items")
      .Do([&] {
        open = FrontFormObject("vOpen")->AsVariable()->subKind;
        shut = FrontFormObject("vShut")->AsVariable()->subKind;
      })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(open, Kind::kEnterable);
  EXPECT_EQ(shut, Kind::kDisplayOnly);
}

std::vector<Rect> gInvalidated;

// A method redraws the objects that show a variable or a field: their areas, with the room of a
// frame around them, are invalidated, and those of the other objects are not.
PROCESS_TEST(EntryRoutinesTest, RedrawingReachesOnlyTheObjectsOfItsVariableOrField) {
  OpenWithMethods({{"Form", R"m(If (Code of the form event=1)
vCount:=3
Redraw objects of a variable(vCount)
Redraw objects of a field(vName)
Redraw objects of a field([Items]Number)
End if)m"},
                   {"Add", "Enter a new record([Items])"}},
                  ItemsTable());
  constexpr int16_t kVariablesForm = 20001;
  InstallEntryForm(1, kVariablesForm, kFormMethodId);
  gInvalidated.clear();
  const ScopedValue recorded(
      gTraps.invalRect, +[](const Rect& rect) {
        gInvalidated.push_back(rect);
        kLayerTraps.invalRect(rect);
      });
  // The area that redrawing an object invalidates.
  const auto area = [](const FormObjectRecord& object) {
    Rect framed = object.rect.Inset(-8);
    framed.bottom += 10;
    return framed;
  };
  std::optional<Rect> count, name, secret;
  script.WaitUntil([] { return FrontFormObject("vCount") != nullptr; })
      .Do([&] {
        count = area(*FrontFormObject("vCount"));
        name = area(*FrontFormObject("vName"));
        secret = area(*FrontFormObject("vSecret"));
      })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_TRUE(count && name && secret);
  EXPECT_THAT(gInvalidated, testing::Contains(*count));
  EXPECT_THAT(gInvalidated, testing::Contains(*name));
  EXPECT_THAT(gInvalidated, testing::Not(testing::Contains(*secret)));
}

// A method that hides the object being entered moves the focus on, even when the object's
// variable was never set: no typing goes into an object that cannot be seen.
PROCESS_TEST(EntryRoutinesTest, HidingTheEnteredObjectOfAVariableNeverSetMovesTheFocusOn) {
  OpenWithMethods({{"Form", R"m(If (Code of the form event=17)
If (The key just typed="!")
Show or hide objects(*;"vName";False)
End if
End if)m"},
                   {"Add", "Enter a new record([Items])"}},
                  ItemsTable());
  constexpr int16_t kTypingForm = 20406;
  InstallEntryForm(1, kTypingForm, kFormMethodId);
  std::vector<std::string> entered;
  const auto note = [&] {
    const FormObjectRecord* object = GetWindowEntryState(TbxFrontWindow())->currentObject;
    entered.push_back(object ? object->AsVariable()->varName.ToString() : "");
  };
  script.WaitUntil([] { return FrontFormObject("vName") != nullptr; }).Do(note);
  script.Type("!").Do(note).Type("xyz").Do([&] {
    const EntryState& entry = *GetWindowEntryState(TbxFrontWindow());
    EXPECT_EQ(entry.activeTextEdit->text, "xyz");
    EXPECT_TRUE(FrontFormObject("vName")->hidden);
  });
  script.Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_THAT(entered, testing::ElementsAre("vName", "vNext"));
}

// The methods of the form's objects hear the form load when the entry starts and unload when it
// ends.
PROCESS_TEST(EntryRoutines, AnObjectsMethodHearsTheFormLoadAndUnload) {
  OpenWithMethods(
      {{"Form", "formRan:=1"},
       {"Add", "Enter a new record([Items])"},
       {"NameMethod", R"m(<>heard:=<>heard+Value written as text(Code of the form event)+";")m"}},
      ItemsTable());
  constexpr int16_t kMethodsForm = 20407;
  InstallEntryForm(1, kMethodsForm, kFormMethodId);
  SetVariable("heard", TypedValue::Text(""));
  script.WaitUntil([] { return FrontFormObject("name") != nullptr; }).Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(std::string(FindVariable("heard").AsText()), "1;24;");
}

std::optional<Point> GrowBoxOf(const Window* window) {
  const Rect frame = window->StructureRect();
  for (int v = frame.top; v < frame.bottom; ++v) {
    for (int h = frame.left; h < frame.right; ++h) {
      if (TbxFindWindow({h, v}).part == WindowPart::kGrow) return Point{h, v};
    }
  }
  return std::nullopt;
}

// The clipboard window that is shown during an entry grows by its grow box and closes by its close
// box, and the entry goes on.
PROCESS_TEST(EntryRoutinesTest, TheClipboardWindowClosesByItsBoxDuringAnEntry) {
  OpenWithEntryForm({{"Add", "ending:=0\nEnter a new record([Items])"}});
  Rect before, grown;
  bool shown = false;
  bool closed = false;
  bool entryGoesOn = false;
  script.WaitForWindow("Items")
      .Do([] {
        // As the process of the entry would show it.
        const int process = ProcessOfWindow(TbxFrontWindow());
        ShowClipboardWindow();
        SetWindowOwner(gClipboardWindow, process);
      })
      .WaitUntil([] { return gClipboardWindow && TbxFrontWindow() == gClipboardWindow; })
      .Do([&] {
        shown = gClipboardWindow->visible;
        before = gClipboardWindow->portRect;
      })
      .DragAt([] { return GrowBoxOf(gClipboardWindow); }, {40, 30})
      .Do([&] { grown = gClipboardWindow->portRect; })
      .ClickAt(FormUser::FrontCloseBox())
      .WaitUntil([] { return gClipboardWindow == nullptr; })
      .Do([&] {
        closed = true;
        entryGoesOn = GetWindowEntryState(TbxFrontWindow()) != nullptr;
      })
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(grown.BottomRight() - before.BottomRight(), (Point{40, 30}));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(entryGoesOn);
  EXPECT_EQ(TableRecordCount(1), 0);
}

// The close box of a process window runs the method that the window was opened with, once the
// value being typed is in the record; the entry goes on unless the method ends it. A window opened
// without one, with the name of no method, or with one of a group that the user is not in, ignores
// its close box.
PROCESS_TEST(EntryRoutinesTest, TheCloseBoxOfAProcessWindowRunsItsMethod) {
  OpenWithEntryForm({{"Shut", R"m(<>shut:=<>shut+1
<>seen:=[Items]Name
If (<>shut=2)
Cancel the form
End if)m"},
                     {"AddShut", R"m(ending:=0
Choose the entry form([Items];"En@";1)
w:=Open a window for the process(30;50;30;50;8;"Items";"Shut")
Enter a new record([Items])
added:=OK)m"},
                     {"AddPlain", R"m(ending:=0
Choose the entry form([Items];"En@";1)
w:=Open a window for the process(30;50;30;50;8;"Items")
Enter a new record([Items])
added:=OK)m"},
                     {"AddUnknown", R"m(ending:=0
Choose the entry form([Items];"En@";1)
w:=Open a window for the process(30;50;30;50;8;"Items";"Nobody")
Enter a new record([Items])
added:=OK)m"}});
  struct {
    const char* method;
    int runs;  // of the close-box method
    bool refused = false;  // the user is not in the close-box method's group
  } const cases[] = {
      {"AddShut", 2}, {"AddPlain", 0}, {"AddUnknown", 0}, {"AddShut", 0, true}};
  constexpr size_t kAccessGroupOffset = 40;  // in the method's entry of the table
  constexpr uint16_t kForeignGroup = 7;
  uint8_t* const shutGroup = StructureInUse().methodTable.Span().data() +
                             (FindMethodIndexByName("Shut") - 1) * kMethodEntrySize +
                             kAccessGroupOffset;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.method + std::string(each.refused ? ", refused" : ""));
    const ScopedValue everyone(gAllAccess, !each.refused);
    StoreInteger<uint16_t>(shutGroup, each.refused ? kForeignGroup : 0, kNativeOrder);
    SetVariable("shut", TypedValue::Real(0));
    SetVariable("seen", TypedValue::Text(""));
    bool goesOn = false;
    script.WaitForWindow("Items").Click("name").Type("Lid").ClickAt(FormUser::FrontCloseBox());
    script.WaitTicks(5).Do([&] { goesOn = GetWindowEntryState(TbxFrontWindow()) != nullptr; });
    script.Click("name").Type("s").ClickAt(FormUser::FrontCloseBox()).WaitTicks(5);
    if (each.runs == 0) script.Click("bCancel");
    ASSERT_TRUE(Run(each.method));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_TRUE(goesOn) << "the first click leaves the entry running";
    EXPECT_EQ(FindVariable("shut").AsReal(), each.runs);
    EXPECT_EQ(FindVariable("seen").AsText(), each.runs ? "Lids" : "");
    EXPECT_EQ(Real("added"), 0) << "cancelled";
    EXPECT_EQ(TableRecordCount(1), 0);
    CloseProgramWindowsFrom(1);
  }
}

// With table methods on, the table's method hears each event of its form, just before the form's
// own method; with them off it hears none.
PROCESS_TEST(EntryRoutinesTest, TheTablesMethodRunsBeforeTheFormsWhenTableMethodsAreOn) {
  OpenWithEntryForm({{"ItemsTable", R"m(If (Code of the form event=1)
<>loads:=<>loads+1
<>sawOpened:=<>opened
End if
If (Code of the form event=17)
<>keys:=<>keys+1
End if)m"},
                     {"Add", "ending:=0\nEnter a new record([Items])"}});
  constexpr int16_t kTableMethodId = kFormMethodId + 1;
  TableFields(1)->methodId = kTableMethodId;
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    const ScopedValue tableMethods(gTableAccess.tableMethodsEnabled, enabled);
    for (const char* name : {"loads", "keys", "opened", "sawOpened"})
      SetVariable(name, TypedValue::Real(0));
    script.WaitForWindow("Items").Click("name").Type("Box").Click("bCancel");
    ASSERT_TRUE(Run("Add"));
    EXPECT_EQ(LanguageError(), kNoErr);
    EXPECT_EQ(FindVariable("opened").AsReal(), 1) << "the form's method ran";
    EXPECT_EQ(FindVariable("loads").AsReal(), enabled ? 1 : 0);
    EXPECT_EQ(FindVariable("keys").AsReal(), enabled ? 3 : 0);
    EXPECT_EQ(FindVariable("sawOpened").AsReal(), 0) << "before the form's method";
  }
  EXPECT_EQ(TableRecordCount(1), 0);
}

// A person (7) with phones and two pets, whose rows the person's form shows, the pets' rows
// with the given form method and table method.
class PetRowsTest : public EntryRoutines {
 protected:
  // Any further methods follow those of the pets, from kFormMethodId + 3 on.
  void OpenPeopleAndPets(std::string rowMethod, std::string tableMethod,
                         std::vector<Method> more = {}) {
    using enum FieldType;
    const unsigned open = kFieldEnterable | kFieldModifiable;
    FieldDescriptor owner = SampleField("Owner", kLongint, open | kFieldAutomaticRelation);
    owner.relatedTable = 1;
    owner.relatedField = 1;
    std::vector<Method> methods{{"PetRows", std::move(rowMethod)},
                                {"PetsTable", std::move(tableMethod)},
                                {"Edit", R"m(Select every record of a table([People])
Go to the first record([People])
Select every record of a table([Pets])
Edit the current record([People]))m"}};
    methods.insert(methods.end(), more.begin(), more.end());
    OpenWithMethods(
        methods,
        {{"People",
          {SampleField("Number", kLongint, open | kFieldIndexed), SampleField("Name", kAlpha, open),
           SampleSubtable("Phones", {SampleField("Phone", kAlpha, open)})},
          1,
          [](int32_t, SampleRow row) { row.Set(1, FieldValue::Longint(7)); }},
         {"Pets", {SampleField("Name", kAlpha, open), owner}, 2, [](int32_t record, SampleRow row) {
            row.Set(1, FieldValue::Alpha("Pet " + std::to_string(record)));
            row.Set(2, FieldValue::Longint(7));  // the person's
          }}});
    constexpr int16_t kPersonForm = 20105, kPhoneRows = 20106, kPetRows = 20102;
    InstallEntryForm(1, kPersonForm, 0);
    InstallEntryForm(TableFields(1)->Subtable(3), kPhoneRows, 0);
    InstallEntryForm(2, kPetRows, kFormMethodId);
    TableFields(2)->methodId = kFormMethodId + 1;
  }
};

// As each row of a related table's subform is drawn, the table's method and then the row form's
// method run for the display event, with the row's record current.
PROCESS_TEST(PetRowsTest, EachSubformRowRunsTheDisplayMethodsWithItsRecord) {
  OpenPeopleAndPets("If (Code of the form event=8)\n<>drawn:=<>drawn+\"f\"+[Pets]Name+\";\"\nEnd if",
                    "If (Code of the form event=8)\n<>drawn:=<>drawn+\"t\"+[Pets]Name+\";\"\nEnd if");
  for (const bool tableMethods : {true, false}) {
    SCOPED_TRACE(tableMethods);
    const ScopedValue enabled(gTableAccess.tableMethodsEnabled, tableMethods);
    SetVariable("drawn", TypedValue::Text(""));
    script.WaitForWindow("People").WaitTicks(5).Click("bOK");
    ASSERT_TRUE(Run("Edit"));
    EXPECT_EQ(LanguageError(), kNoErr);
    const std::string drawn(FindVariable("drawn").AsText());
    EXPECT_THAT(drawn, testing::HasSubstr(tableMethods ? "tPet 0;fPet 0;tPet 1;fPet 1;"
                                                       : "fPet 0;fPet 1;"));
    EXPECT_EQ(drawn.find("tPet") == drawn.npos, !tableMethods) << drawn;
  }
}

// A new pet's row takes the person's number before its load methods run, and they find its fields
// unchanged: the row starts from what it was given, and only what they or the user set counts as
// changed in it.
PROCESS_TEST(PetRowsTest, ANewRowsLoadMethodsFindItsGivenFieldsUnchanged) {
  constexpr std::string_view kSeen = R"m(If (Code of the form event=1)
<>seen:=<>seen+Value written as text([Pets]Owner)
If (Was the field changed([Pets]Owner))
<>seen:=<>seen+"*"
End if
<>seen:=<>seen+";"
End if)m";
  OpenPeopleAndPets(std::string(kSeen), std::string(kSeen));
  const ScopedValue enabled(gTableAccess.tableMethodsEnabled, true);
  SetVariable("seen", TypedValue::Text(""));
  script.WaitForWindow("People")
      .ClickAt(FormUser::At("pets", {150, 30}))
      .Click("bAdd")
      .Type("Rex")
      .Click("bOK");
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(std::string(FindVariable("seen").AsText()), "7;7;");  // the table's, then the form's
  ASSERT_EQ(TableRecordCount(2), 3);
  EXPECT_EQ(ValueOf(2, 2, 1), FieldValue::Alpha("Rex"));
  EXPECT_EQ(ValueOf(2, 2, 2), FieldValue::Longint(7));
}

// The method of a field in a row that the user changes has that field as its object: in a phone's
// row the person's phones with the phone below them, in a pet's row the pet's name.
PROCESS_TEST(PetRowsTest, ARowsFieldIsTheObjectOfItsOwnMethod) {
  OpenPeopleAndPets("", "", {{"RowField", R"m(If (Code of the form event=20)
Parts of a pointer(Object of the process;name;table;field)
<>seen:=<>seen+Value written as text(table)+"/"+Value written as text(field)+";"
End if)m"}});
  SetVariable("seen", TypedValue::Text(""));
  const auto giveRowFieldsTheMethod = [] {
    for (SubformArea& area : GetWindowEntryState(TbxFrontWindow())->subformAreas) {
      for (FormObjectRecord* object : area.formObjects) {
        if (DataObjectRecord* data = object->AsField()) {
          data->methodId = kFormMethodId + 3;
          data->eventMask |= 1u << int(FormEvent::kDataChange);
        }
      }
    }
  };
  script.WaitForWindow("People").Do(giveRowFieldsTheMethod);
  script.ClickAt(FormUser::At("phones", {150, 30})).Click("bAdd").Type("555").Key(kTabKey);
  script.ClickAt(FormUser::At("pets", {150, 30})).Click("bAdd").Type("Rex").Key(kTabKey);
  script.Click("bOK");
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(std::string(FindVariable("seen").AsText()), "1/3;2/1;");
}

// A pet's row is saved when it is left only while the record that was validated is still the
// current one: a validation method that moves on to the next pet and changes it saves neither.
PROCESS_TEST(PetRowsTest, ARowWhoseValidationMovesToAnotherRecordIsNotSaved) {
  OpenPeopleAndPets(R"m(If (Code of the form event=3)
Go to the next record([Pets])
[Pets]Name:="Moved"
<>validated:=<>validated+1
End if)m",
                    "");
  constexpr int16_t kValidatedPetRows = 20151;
  InstallEntryForm(2, kValidatedPetRows, kFormMethodId, {20, 40, 40});
  SetVariable("validated", TypedValue::Real(0));
  script.WaitForWindow("People")
      .WaitTicks(5)
      .ClickAt(FormUser::At("pets", {150, 30}))
      .Type("Tom")
      .Click("name")
      .Click("bOK");
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(FindVariable("validated").AsReal(), 1);
  EXPECT_EQ(ValueOf(2, 0, 1), FieldValue::Alpha("Pet 0"));
  EXPECT_EQ(ValueOf(2, 1, 1), FieldValue::Alpha("Pet 1"));
}

// What a row's method changes on the form around the subform is drawn there at once, outside the
// row that the method ran in.
PROCESS_TEST(PetRowsTest, AVariableThatARowsMethodChangesIsDrawnOutsideTheSubform) {
  OpenPeopleAndPets("If (Code of the form event=20)\nvSeen:=\"Seen\"\nEnd if", "");
  constexpr int16_t kPersonSeen = 20152, kValidatedPetRows = 20151;
  InstallEntryForm(1, kPersonSeen, 0);
  InstallEntryForm(2, kValidatedPetRows, kFormMethodId, {20, 40, 40});
  std::vector<int> ink;
  const auto countInk = [&] {
    const FormObjectRecord* seen = FrontFormObject("vSeen");
    ASSERT_NE(seen, nullptr);
    const Rect shown = GetWindowEntryState(TbxFrontWindow())->ToWindow(seen->rect);
    const Pixel paper = script.PixelAt(TbxFrontWindow()->ToGlobal(shown.TopLeft()));
    int count = 0;
    for (int v = shown.top; v < shown.bottom; ++v) {
      for (int h = shown.left; h < shown.right; ++h)
        count += script.PixelAt(TbxFrontWindow()->ToGlobal(Point{h, v})) != paper;
    }
    ink.push_back(count);
  };
  script.WaitForWindow("People").WaitTicks(5).Do(countInk);
  script.ClickAt(FormUser::At("pets", {150, 30})).Type("Tom").Key(kTabKey).Do(countInk);
  script.Click("bOK");
  ASSERT_TRUE(Run("Edit"));
  EXPECT_EQ(LanguageError(), kNoErr);
  ASSERT_EQ(ink.size(), 2u);
  EXPECT_GT(ink[1], ink[0]) << "the variable's new value is drawn";
}

// A form of a group that the user is not in is refused with the alert, and chooses nothing.
PROCESS_TEST(EntryRoutinesTest, AFormOutsideTheUsersGroupsIsRefused) {
  OpenWithEntryForm({{"Choose", "Choose the entry form([Items];\"En@\")\nafter:=1"}});
  constexpr size_t kFirstEntryGroup = 6 + 46;
  StoreInteger<int16_t>(TableFields(1)->formList.Span().data() + kFirstEntryGroup, 7, kNativeOrder);
  ASSERT_EQ(GetTableForm(TableFields(1), 1)->accessGroup, 7);
  GetSubrecordList(TableFields(1))->inputForm = 0;
  const ScopedValue checked(gAllAccess, false);
  ASSERT_TRUE(Run("Choose"));
  EXPECT_EQ(LanguageError(), kErrAccessRefused);
  EXPECT_EQ(Real("after"), 0);  // the method stops there
  EXPECT_EQ(GetSubrecordList(TableFields(1))->inputForm, 0);
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_FALSE(user.questions[0].TextOf("mess0").empty());
}

// A form whose resource is gone sizes no window: each entry starts in the process's own window
// and ends there at once, cancelled, telling the user, and the method stops with the error.
PROCESS_TEST(EntryRoutinesTest, AFormThatCannotBeLoadedIsReportedAndEndsTheEntry) {
  OpenWithEntryForm({{"Add", "Enter a new record([Items])\nafter:=1"},
                     {"Show", "Show a record in a form([Items];\"En@\")\nafter:=1"}});
  constexpr size_t kFirstFormId = 6 + 32;
  constexpr int16_t kMissingForm = 31999;
  StoreInteger<int16_t>(TableFields(1)->formList.Span().data() + kFirstFormId, kMissingForm,
                        kNativeOrder);
  ASSERT_EQ(GetTableForm(TableFields(1), 1)->formId, kMissingForm);
  const std::string missing = GetIndexedString({91, 14}).ToString();
  ASSERT_FALSE(missing.empty());
  // The process's own window, as the tool gives its user's process; no other is current.
  Window* own = TbxNewWindow({.bounds = Rect::FromSize({100, 100}, 300, 200)});
  const ScopedValue ownWindow(gCurrentProcess->processWindow, own);
  const ScopedValue noCurrent(gCurrentWindow, nullptr);
  for (const char* method : {"Add", "Show"}) {
    SCOPED_TRACE(method);
    user.alerts.clear();
    const size_t windowsBefore = EntryProcess().programWindows.size();
    (void)Run(method);
    EXPECT_EQ(LanguageError(), kErrFormNotFound);
    EXPECT_EQ(Real("after"), 0);  // the method stops there
    EXPECT_THAT(user.alerts, testing::ElementsAre(missing));
    EXPECT_EQ(EntryProcess().programWindows.size(), windowsBefore);  // no window was sized
    EXPECT_EQ(GetWindowEntryState(own), nullptr);                    // and no entry is left in it
    EXPECT_TRUE(own->controls.empty());
  }
  TbxDisposeWindow(own);
  EXPECT_EQ(TableRecordCount(1), 0);
  ExpectVerifiesClean();
}

// The search by the input form: what is typed into its fields is searched, and the first record
// found becomes current.
PROCESS_TEST(EntryRoutinesTest, TheSearchByFormFindsWhatWasTyped) {
  OpenWithEntryForm({{"Find", "Open the search editor([Items])\nfound:=OK"}});
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(AddRecord(1, {FieldValue::Longint(i + 1), FieldValue::Real(i),
                            FieldValue::Alpha(i % 2 ? "Odd" : "Even")}),
              kNoRecord);
  }
  script.WaitForWindow("Items").Click("number").Type(">3").Click("name").Type("Even").Click("bOK");
  ASSERT_TRUE(Run("Find"));
  EXPECT_EQ(Real("found"), 1);
  EXPECT_EQ(Selected(1), std::vector<int32_t>{4});
  EXPECT_EQ(CurrentRecord(1), 4);
  ExpectVerifiesClean();
}

// '*', or an argument after the table, enters the record in a window sized without scroll bars.
PROCESS_TEST(EntryRoutinesTest, AStarEntersWithoutScrollBars) {
  OpenWithEntryForm({{"Plain", "Enter a new record([Items])"},
                     {"Bare", "Make a table the default([Items])\nEnter a new record(*)"}});
  std::vector<int> widths;
  const auto note = [&] { widths.push_back(TbxFrontWindow()->portRect.Width()); };
  script.WaitForWindow("Items").Do(note).Click("bCancel");
  ASSERT_TRUE(Run("Plain"));
  CloseProgramWindowsFrom(1);
  script.WaitForWindow("Items").Do(note).Click("bCancel");
  ASSERT_TRUE(Run("Bare"));
  ASSERT_EQ(widths.size(), 2);
  EXPECT_EQ(widths[0] - widths[1], 16) << "the room of a scroll bar";
}

// A window's part, as the layer finds it where no other window covers it.
std::optional<Point> PartOfWindow(std::string_view title, WindowPart part) {
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (window->title != title || !window->visible) continue;
    const Rect frame = window->StructureRect();
    for (int v = frame.top; v < frame.bottom; ++v) {
      for (int h = frame.left; h < frame.right; ++h) {
        const WindowHit hit = TbxFindWindow({h, v});
        if (hit.window == window && hit.part == part) return Point{h, v};
      }
    }
  }
  return std::nullopt;
}

// The test package's window routine keeps the last event's kind, and a click's point or a key's
// message, in its work area.
int32_t PackageWord(int n) {
  int32_t words[8];
  std::memcpy(words, gLoadedPackages.back().entry.workArea, sizeof words);
  return words[n];
}

// While an entry runs, the events of an external window are its routine's: a click comes in the
// window's own coordinates, a key typed with the window in front as event 43, and a click in the
// close box closes the window unless the routine refuses.
PROCESS_TEST(EntryRoutinesTest, AnExternalWindowTakesItsEventsDuringAnEntry) {
  ASSERT_TRUE(LoadPluginPackage(ZQ_TEST_PACKAGE));
  OpenWithEntryForm({{"Add", R"m(ending:=0
plain:=Open an external window(420;60;620;180;8;"Plain";"Window")
keep:=Open an external window(420;260;620;380;8;"Keep";"Window")
w:=Open a window for the process(10;45;375;212;8;"Items")
Enter a new record([Items]))m"}});
  // The click lands in the middle of the plain window, which nothing covers.
  const Point click{520, 120};
  const Point local = click - Point{420, 60};
  std::vector<int> counts;
  const auto count = [&counts] { counts.push_back(gExternalWindowCount); };
  script.WaitForWindow("Items")
      .Click(click)
      .WaitUntil([&] { return PackageWord(7) == (local.v << 16 | local.h); }, "the click")
      .Type("q")
      .WaitUntil([] { return PackageWord(7) == 'q'; }, "the key")
      .ClickAt([] { return PartOfWindow("Keep", WindowPart::kGoAway); })
      .WaitTicks(10)
      .Do(count)
      .ClickAt([] { return PartOfWindow("Plain", WindowPart::kGoAway); })
      .WaitUntil([] { return gExternalWindowCount == 1; }, "the plain one closed")
      .Do([] {
        Window* kept = TbxFirstWindow();
        while (kept && kept->title != "Keep") kept = kept->nextWindow;
        EXPECT_TRUE(CloseExternalWindow(kept, false)) << "unasked";
      })
      .WaitForWindow("Items")
      .Click("bCancel");
  ASSERT_TRUE(Run("Add"));
  EXPECT_NE(Real("plain"), 0);
  EXPECT_NE(Real("keep"), 0);
  EXPECT_EQ(counts, std::vector<int>{2}) << "the routine keeps its window";
  EXPECT_EQ(TableRecordCount(1), 0);
  UnloadPluginPackages();
}

}  // namespace
}  // namespace zq

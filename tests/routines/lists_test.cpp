/*
 * Runs short methods through the interpreter, then checks from C++ the variables, the error and
 * the list objects that they leave. Methods know a list by its number and an item by its
 * reference, while rows count from 1 through the items that show, those of opened sublists
 * included. A list stored under a name lives as a resource in the structure, which some tests
 * damage, or write while the disk or memory is made to fail. Variables outlast the run that sets
 * them, so a later method can work on a list that an earlier one built.
 */
#include "forms/lists/choice_lists.h"
#include "forms/lists/list_object.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "language/values/host.h"
#include "platform/system/scoped.h"
#include "storage/structure/structure_files.h"
#include "support/engine/language_host.h"
#include "support/scoped_fault.h"

// Hierarchical lists built and changed by methods.

namespace zq {
namespace {

using ListRoutines = LanguageTest;

// The tree is three levels deep: top holds pear, apple and fig, apple holds middle, and twig in
// middle holds bottom with its leaf. Apple starts closed, so 3 rows show at first. Showing leaf
// has to open apple above it; twig is open already, which brings the count to 6.
PROCESS_TEST(ListRoutines, BuildExpandSortFindAndDeleteItems) {
  OpenWithMethods({{"Build", R"(top:=Make an empty list
middle:=Make an empty list
bottom:=Make an empty list
Add an item to a list(bottom;"leaf";31)
Add an item to a list(middle;"twig";21;bottom;The value true)
Add an item to a list(middle;"branch";22)
Add an item to a list(top;"pear";3)
Add an item to a list(top;"apple";1;middle;The value false)
Add an item to a list(top;"fig";2)
closed:=Count of rows in a list(top)
Show an item of a list(top;31)
open:=Count of rows in a list(top)
Sort the items of a list(top)
Item at a row of a list(top;1;first;text;sub;expanded)
parent:=Parent of a list item(top;31)
grand:=Parent of a list item(top;21)
row:=Select an item of a list(top;22)
Delete an item of a list(top;2)
after:=Count of rows in a list(top)
Change an item of a list(top;3;"Pear";30)
Item at a row of a list(top;after;last;lastText;none;none)
Select a row of a list(top;4)
selected:=Selected row of a list(top)
Change an item of a list(top;1;"Apple";1;0;The value false)
detached:=Count of rows in a list(top))"}});
  ASSERT_TRUE(Run("Build"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("closed"), 3);
  EXPECT_EQ(Real("open"), 6);  // apple, twig, leaf, branch, pear, fig
  EXPECT_EQ(Real("first"), 1);
  EXPECT_EQ(Text("text"), "apple");
  // The item answers with the number of the very list that was attached to it, not with that of a
  // copy.
  EXPECT_EQ(Real("sub"), Real("middle"));
  EXPECT_TRUE(Variable("expanded") == TypedValue::Boolean(true));
  // A parent is given as the item's reference, not as its row: leaf (31) lies in twig (21), and
  // twig in apple (1).
  EXPECT_EQ(Real("parent"), 21);
  EXPECT_EQ(Real("grand"), 1);
  EXPECT_EQ(Real("row"), 2);    // sorted at every level: apple, branch, twig
  EXPECT_EQ(Real("after"), 5);  // fig is gone
  // With fig deleted, row 5 is the last one. The item there was found by its old reference 3 and
  // now answers with 30, as a change can replace the reference along with the text.
  EXPECT_EQ(Real("last"), 30);
  EXPECT_EQ(Text("lastText"), "Pear");
  // Row 4 is leaf by now: apple, branch, twig, leaf, pear.
  EXPECT_EQ(Real("selected"), 4);
  // A sublist of 0 takes the sublist off the item, so the 5 rows lose branch, twig and leaf.
  EXPECT_EQ(Real("detached"), 2) << "apple without its children, and pear";
}

// Throwing away a list spares its sublists unless the star is passed: b outlives a, but d goes
// with c. The second method throws the same list away twice. The third tries to close a loop,
// first by putting f below an item of e while e is already below f, then by putting e into itself.
PROCESS_TEST(ListRoutines, RefuseDisposedListsAndCycles) {
  OpenWithMethods({{"Dispose", R"(a:=Make an empty list
b:=Make an empty list
Add an item to a list(b;"inner";2)
Add an item to a list(a;"outer";1;b;The value true)
Throw away a list(a)
bStill:=Is a value a list(b)
aStill:=Is a value a list(a)
c:=Make an empty list
d:=Make an empty list
Add an item to a list(d;"x";5)
Add an item to a list(c;"y";6;d;The value true)
Throw away a list(c;*)
dStill:=Is a value a list(d)
zero:=Is a value a list(0)
n:=Count of rows in a list(a))"},
                   {"Twice", "g:=Make an empty list\nThrow away a list(g)\nThrow away a list(g)"},
                   {"Cycle", R"(e:=Make an empty list
f:=Make an empty list
Add an item to a list(e;"one";1)
Add an item to a list(f;"two";2;e;The value true)
Change an item of a list(e;1;"one";1;f;The value true)
Add an item to a list(e;"self";3;e;The value true)
Show an item of a list(f;1)
rows:=Count of rows in a list(f))"}});
  ASSERT_TRUE(Run("Dispose"));
  EXPECT_TRUE(Variable("bStill") == TypedValue::Boolean(true));  // independent sublists stay
  EXPECT_TRUE(Variable("aStill") == TypedValue::Boolean(false));
  EXPECT_TRUE(Variable("dStill") == TypedValue::Boolean(false));
  EXPECT_TRUE(Variable("zero") == TypedValue::Boolean(false));
  // The method's last line asks for the rows of a, which is gone by then; testing whether a number
  // is a list is the way to ask without an error.
  EXPECT_EQ(LanguageError(), Error(68));
  // A list already thrown away is no list to throw away again.
  ASSERT_TRUE(Run("Twice"));
  EXPECT_EQ(LanguageError(), Error(68));

  ASSERT_TRUE(Run("Cycle"));
  // Refusing a loop is silent: the item is kept or added without the sublist, and no error is set.
  // The error 68 of the run before doesn't carry over either.
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("rows"), 3);  // two, one, self: no list holds itself
}

// An array can fill a list in memory, given by its number, or a stored one, given by its name. The
// references 10, 20 and 30 are passed for l alone, which tells apart the items that were given
// references from those that were numbered on filling.
PROCESS_TEST(ListRoutines, FillFromArraysAndKeepAsStoredLists) {
  OpenWithMethods({{"Fill", R"(Make an array of texts(names;3)
names{1}:="red"
names{2}:="green"
names{3}:="blue"
Make an array of longints(refs;3)
For (i;1;3)
refs{i}:=i*10
End for
l:=Make an empty list
Fill a list from an array(names;l;refs)
n:=Count of rows in a list(l)
Fill a list from an array(names;"Colours")
k:=Make a list from a stored one("Colours")
m:=Count of rows in a list(k)
Fill an array from a list("Colours";back;backRefs)
Fill an array from a list(l;back2;refs2)
Store a list under a name(l;"Copy of colours")
Fill an array from a list("Copy of colours";back3;refs3)
none:=Make a list from a stored one("Nothing"))"}});
  ASSERT_TRUE(Run("Fill"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("n"), 3);
  EXPECT_EQ(Real("m"), 3);
  // The first array comes from the list stored straight from the names, the other from l stored
  // under a second name; both have to keep the order of the items.
  for (const char* texts : {"back", "back3"}) {
    const TypedValue back = Variable(texts);
    ASSERT_NE(back.AsArray(), nullptr) << texts;
    ASSERT_EQ(back.AsArray()->Count(), 3) << texts;
    EXPECT_EQ(back.AsArray()->Get(2).AsText(), "green") << texts;
  }
  // Colours was filled without references, so its items are numbered by position and the third has
  // 3. In l the third keeps its own 30, and the stored copy of l still has 10 for the first.
  EXPECT_EQ(Variable("backRefs").AsArray()->Get(3).AsReal(), 3);
  EXPECT_EQ(Variable("refs2").AsArray()->Get(3).AsReal(), 30);
  EXPECT_EQ(Variable("refs3").AsArray()->Get(1).AsReal(), 10);
  // A name that no stored list has gives 0 and, as the check of the error above shows, is not an
  // error.
  EXPECT_EQ(Real("none"), 0);
}

// A stored list that does not read is reported in the class of loads, and one that the full disk
// refuses in the class of saves; either error stops its method at the line.
PROCESS_TEST(ListRoutines, StoredListsThatCannotBeReadOrWrittenAreReported) {
  constexpr ErrorClassIndex kLoadStoredList{62}, kSaveStoredList{77};  // the classes of the alert
  OpenWithMethods(
      {{"Load", "k:=Make a list from a stored one(\"Broken\")\nn:=Count of rows in a list(k)"},
       {"Save", R"(l:=Make an empty list
Add an item to a list(l;"x";1)
Store a list under a name(l;"Kept")
after:=1)"}});
  ASSERT_TRUE(SaveChoiceList(Bytes(1), "Broken"));  // a placeholder that holds no list
  ASSERT_TRUE(Run("Load"));
  EXPECT_NE(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("n").IsUndefined());
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, kLoadStoredList);
  {
    // The fault lasts for the whole block, so trying the write again would fail as well. It ends
    // before the checks below.
    const test::ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    ASSERT_TRUE(Run("Save"));
  }
  EXPECT_EQ(LanguageError(), kErrDiskFull);
  EXPECT_TRUE(Variable("after").IsUndefined());
  // The errors shown to the user add up over both runs, so the refused save is the second one.
  ASSERT_EQ(user.errors.size(), 2u);
  EXPECT_EQ(user.errors[1].errorClass, kSaveStoredList);
}

// A stored list that ends inside its third item gives the two before it, and the error.
PROCESS_TEST(ListRoutines, AStoredListCutShortKeepsTheItemsBeforeTheCut) {
  constexpr ErrorClassIndex kLoadStoredList{62};
  OpenWithMethods({{"Save", R"(l:=Make an empty list
Add an item to a list(l;"one";1)
Add an item to a list(l;"two";2)
Add an item to a list(l;"three";3)
Store a list under a name(l;"Cut"))"},
                   {"Load", R"(Fill an array from a list("Cut";texts;refs)
after:=1)"}});
  ASSERT_TRUE(Run("Save"));
  ASSERT_EQ(LanguageError(), kNoErr);
  {
    // The structure's file has to be the current one, because Get1Resource looks in the current
    // resource file and in no other.
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    const RawHandle stored = Get1Resource(kChoiceListType, ChoiceListIdByName("Cut"));
    // The header, two items with their words, and the third's word and part of its record.
    constexpr size_t kHeader = 44, kItem = 2 + 50;
    // Checks the layout before cutting by it: 44 + 3 * 52 + 2 = 202 bytes. If the stored format
    // changes, the test stops here instead of cutting at some other place.
    ASSERT_EQ(stored.Size(), int64_t(kHeader + 3 * kItem + 2));
    // Leaves 44 + 104 + 2 + 20 = 170 bytes, so the third record has 20 of its 50. Two whole items
    // stay in front of the cut.
    ASSERT_EQ(SetHandleSizeChecked(stored, kHeader + 2 * kItem + 2 + 20), kNoErr);
  }
  ASSERT_TRUE(Run("Load"));
  EXPECT_NE(LanguageError(), kNoErr);
  EXPECT_TRUE(Variable("after").IsUndefined());
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, kLoadStoredList);
  // The arrays are filled with what could be read even though the line ends in an error; a caller
  // that looks at them finds two items, not three and not none.
  const TypedValue textArray = Variable("texts");
  const ValueArray* texts = textArray.AsArray();
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->Count(), 2);
  EXPECT_EQ(texts->Get(1).AsText(), "one");
  EXPECT_EQ(texts->Get(2).AsText(), "two");
  EXPECT_EQ(Variable("refs").AsArray()->Get(2).AsReal(), 2);
}

// Whichever allocation fails while a list is stored under a new name, the structure is left with
// both the name's entry and its resource, or with neither.
PROCESS_TEST(ListRoutines, AFullMemoryNeverLeavesAStoredListWithoutItsEntry) {
  // Each run of Save raises attempt and so stores under a name not used before: New 1, New 2 and
  // so on. Reusing a name would replace a list that has its entry already and would miss the case
  // tested here.
  OpenWithMethods(
      {{"Prepare", "l:=Make an empty list\nAdd an item to a list(l;\"x\";1)\nattempt:=0"},
       {"Save", R"(attempt:=attempt+1
Store a list under a name(l;"New "+Value written as text(attempt)))"}});
  ASSERT_TRUE(Run("Prepare"));
  ASSERT_TRUE(Run("Save"));  // so that the method's code is in memory before memory runs out
  ASSERT_EQ(LanguageError(), kNoErr);
  // The resources without an entry.
  const auto unlisted = [] {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    // The table of stored lists begins with the number of its entries, so the difference is the
    // number of resources that no entry names.
    return CountResourcesOfType(kChoiceListType) -
           ByteReader(StructureInUse().choiceListTable.Span(), kNativeOrder).U16();
  };
  // Later counts are compared with this one and not with 0, so resources that lacked an entry from
  // the start don't matter.
  const int unlistedBefore = unlisted();
  bool refused = false;
  // Round n makes the n-th allocation fail, so the failure moves one step further through the save
  // each time. The loop ends with the first round that finishes before its n-th allocation, when
  // the fault hasn't fired.
  for (int n = 1;; ++n) {
    const test::ScopedFault full(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .first = n});
    ASSERT_TRUE(Run("Save"));
    ASSERT_EQ(unlisted(), unlistedBefore) << "allocation " << n;
    // Remembers that at least one failure reached the method as an error; without this the test
    // could pass although no save was ever refused.
    refused = refused || LanguageError() == kErrMemoryFull;
    if (!full.Fired()) break;
  }
  EXPECT_TRUE(refused);
}

// A list shows at most 32767 rows, however many items it holds.
PROCESS_TEST(ListRoutines, CapTheRows) {
  // Item i gets the reference i, so a row and the reference found there are the same number. Of
  // the 32800 items the last 33 lie past the final row, and 32768 is the first row that doesn't
  // exist. The variable last2 starts at -1 to show whether it is written.
  OpenWithMethods({{"Many",
                    "big:=Make an empty list\nFor (i;1;32800)\n"
                    "Add an item to a list(big;\"item\";i)\nEnd for\n"
                    "rows:=Count of rows in a list(big)\n"
                    "Item at a row of a list(big;32767;last)\nlast2:=-1\n"
                    "Item at a row of a list(big;32768;last2)"}});
  ASSERT_TRUE(Run("Many"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("rows"), 32767);
  EXPECT_EQ(Real("last"), 32767);
  EXPECT_EQ(Real("last2"), -1);  // no such row: left alone
}

// The arrays keep their kinds, a string array its width; under a host, whose variables keep fixed
// kinds, a variable that holds no such array is refused.
PROCESS_TEST(ListRoutines, FillTheArraysThatTheMethodPasses) {
  // The first call passes arrays made beforehand, the second two names not yet used, which become
  // a text array and a longint array. The number in plain is kept for the calls under a host.
  OpenWithMethods({{"Fill", R"(l:=Make an empty list
Add an item to a list(l;"a long item text";4)
Make an array of strings(4;short;0)
Make an array of integers(small;0)
Fill an array from a list(l;short;small)
Fill an array from a list(l;texts;numbers)
plain:=5)"}});
  ASSERT_TRUE(Run("Fill"));
  EXPECT_EQ(LanguageError(), kNoErr);
  const TypedValue kept = Variable("short");
  ASSERT_TRUE(kept.Is(ValueKind::kStringArray));
  // The array was made with a width of 4, and five characters of the long text are kept.
  EXPECT_EQ(kept.AsArray()->TextAt(1), "a lon");
  EXPECT_TRUE(Variable("small").Is(ValueKind::kIntegerArray));
  EXPECT_TRUE(Variable("texts").Is(ValueKind::kTextArray));
  EXPECT_TRUE(Variable("numbers").Is(ValueKind::kLongintArray));
  EXPECT_EQ(Variable("numbers").AsArray()->Get(1).AsReal(), 4);

  // A trace hook that does nothing is enough to make the interpreter act as under a host. It is
  // set after the first run, which needs new variables to take on the kind of array they are
  // given, and is put back when the test ends.
  const ScopedValue host(gTraceHook, [](HostHookBlock&) {});
  Execute("Fill an array from a list(l;plain)");
  EXPECT_EQ(LanguageError(), Error(61));
  EXPECT_TRUE(Variable("plain") == TypedValue::Real(5));
  // Here the first array would do and the second wouldn't, which shows that one unfit variable
  // refuses the whole call.
  Execute("Fill an array from a list(l;texts;plain)");
  EXPECT_EQ(LanguageError(), Error(61)) << "a number where the references go";
  EXPECT_TRUE(Variable("plain") == TypedValue::Real(5));
  EXPECT_EQ(Variable("texts").AsArray()->Count(), 1) << "the texts are left as they were";
  Execute("Fill an array from a list(l;short;numbers)");
  EXPECT_EQ(LanguageError(), kNoErr) << "a string and a longint array, as a host keeps them";
  EXPECT_EQ(Variable("numbers").AsArray()->Get(1).AsReal(), 4);
}

// A stored list filled again from an array keeps the node icon and row height that it was stored
// with: only its items change.
PROCESS_TEST(ListRoutines, AStoredListFilledFromAnArrayKeepsItsSettings) {
  // The array brings texts and no settings, so the icon 501 and the height 22 can come from
  // nowhere but the list stored before. Reading it back into k checks what was really stored, not
  // what l still holds in memory.
  OpenWithMethods({{"Refill", R"(l:=Make an empty list
Add an item to a list(l;"old";1)
Set the style of a list(l;1;501;22)
Store a list under a name(l;"Styled")
Make an array of texts(names;2)
names{1}:="new"
names{2}:="newer"
Fill a list from an array(names;"Styled")
k:=Make a list from a stored one("Styled")
rows:=Count of rows in a list(k)
Style of a list(k;style;icon;height)
Fill an array from a list(k;back))"}});
  ASSERT_TRUE(Run("Refill"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_EQ(Real("rows"), 2);
  EXPECT_EQ(Variable("back").AsArray()->Get(2).AsText(), "newer");
  EXPECT_EQ(Real("icon"), 501);
  EXPECT_EQ(Real("height"), 22);
}

// Items inserted before another, properties and styles written and read back, and a copy that
// the original's changes leave alone.
PROCESS_TEST(ListRoutines, InsertCopyAndPropertiesOfItemsAndStyles) {
  // Second goes in before the item with reference 3, and nowhere is dropped because no item has
  // 99. The copy is made before the first item of top is changed, so its row 1 must still read as
  // it did then. The style is set three times, with and without an icon, and read back after each.
  OpenWithMethods({{"Build", R"(top:=Make an empty list
sub:=Make an empty list
Add an item to a list(sub;"inner";9)
Add an item to a list(top;"first";1)
Add an item to a list(top;"third";3)
Insert an item in a list(top;3;"second";2;sub;The value true)
Insert an item in a list(top;99;"nowhere";4)
copy:=Duplicate a list(top)
Change an item of a list(top;1;"changed";1)
Item at a row of a list(copy;1;cFirst;cText;cSub;cOpen)
Item at a row of a list(top;2;second;sText;sSub;sOpen)
rows:=Count of rows in a list(top)
Set properties of a list item(top;2;The value false;3;1200)
Properties of a list item(top;2;editable;style;icon)
Properties of a list item(top;1;firstEditable)
Set the style of a list(top;3)
Style of a list(top;third;thirdIcon;thirdHeight)
Set the style of a list(top;1;501;22)
Style of a list(top;first;firstIcon;firstHeight)
Set the style of a list(top;2)
Style of a list(top;plain;plainIcon)
none:=Duplicate a list(0))"},
                   {"Mark", "Mark a list as changed(top)"}});
  ASSERT_TRUE(Run("Build"));
  EXPECT_EQ(Real("rows"), 4) << "first, second, inner, third; nothing before a missing item";
  EXPECT_EQ(Real("second"), 2);
  EXPECT_EQ(Text("sText"), "second");
  EXPECT_EQ(Real("sSub"), Real("sub"));
  EXPECT_TRUE(Variable("sOpen").AsBoolean());
  EXPECT_EQ(Real("cFirst"), 1);
  EXPECT_EQ(Text("cText"), "first") << "the copy is deep";
  EXPECT_NE(Real("copy"), Real("top"));
  EXPECT_FALSE(Variable("editable").AsBoolean());
  EXPECT_EQ(Real("style"), 3);
  EXPECT_EQ(Real("icon"), 1200);
  // Item 1 was never given properties: an item can be edited unless a method says otherwise.
  EXPECT_TRUE(Variable("firstEditable").AsBoolean());
  EXPECT_EQ(Real("third"), 3);
  EXPECT_EQ(Real("thirdIcon"), 140);  // the node icon of icon styles
  EXPECT_EQ(Real("first"), 1);
  EXPECT_EQ(Real("firstIcon"), 501);
  EXPECT_EQ(Real("firstHeight"), 22);
  EXPECT_EQ(Real("plain"), 2);
  // Setting a style without an icon brings in that style's own node icon, 138 for style 2, rather
  // than keeping the 501 set just before.
  EXPECT_EQ(Real("plainIcon"), 138);
  EXPECT_EQ(Real("none"), 0);
  // The error comes from the last line, which duplicates list 0; it also gives 0 as its result.
  EXPECT_EQ(LanguageError(), Error(68));
  ListObject* list = FindList(int32_t(Real("top")));
  ASSERT_NE(list, nullptr);
  // Building the list changed it, so the mark is cleared first; otherwise the check below would
  // hold even if Mark did nothing.
  list->marks.Remove(ListMark::kDirty);
  ASSERT_TRUE(Run("Mark"));
  EXPECT_TRUE(list->dirty());
}

// A reference that no item has: the routines that change an item change nothing, mark nothing,
// and those that answer say 0.
PROCESS_TEST(ListRoutines, AReferenceToNoItemChangesNothingAndAnswersZero) {
  // Selecting row 2 and setting editable to -1 beforehand give the missing reference something to
  // disturb. The closing lines of Missing read both items again to show that neither has changed.
  OpenWithMethods({{"Build", R"(l:=Make an empty list
Add an item to a list(l;"one";1)
Add an item to a list(l;"two";2)
Select a row of a list(l;2))"},
                   {"Missing", R"(Change an item of a list(l;77;"changed";5;0;The value false)
Set properties of a list item(l;77;The value false;3;1200)
Delete an item of a list(l;77;1)
Insert an item in a list(l;77;"new";6)
Show an item of a list(l;77)
editable:=-1
Properties of a list item(l;77;editable;style;icon)
row:=Select an item of a list(l;77)
parent:=Parent of a list item(l;77)
rows:=Count of rows in a list(l)
selected:=Selected row of a list(l)
Item at a row of a list(l;1;r1;t1)
Item at a row of a list(l;2;r2;t2)
Properties of a list item(l;1;e1;s1;i1))"}});
  ASSERT_TRUE(Run("Build"));
  ListObject* list = FindList(int32_t(Real("l")));
  ASSERT_NE(list, nullptr);
  // Cleared after Build, so that a mark found later must come from the calls with the missing
  // reference.
  list->marks.Remove(ListMark::kDirty);
  ASSERT_TRUE(Run("Missing"));
  EXPECT_EQ(LanguageError(), kNoErr);
  EXPECT_FALSE(list->dirty());
  // Variables passed for the answers aren't written when the item is missing: editable keeps its
  // -1, and style, never set before, stays undefined.
  EXPECT_EQ(Real("editable"), -1);
  EXPECT_TRUE(Variable("style").IsUndefined());
  EXPECT_EQ(Real("row"), 0);
  EXPECT_EQ(Real("parent"), 0);
  EXPECT_EQ(Real("rows"), 2);
  // Selecting a missing item answers 0 but doesn't clear the selection, which stays on row 2.
  EXPECT_EQ(Real("selected"), 2);
  EXPECT_EQ(Real("r1"), 1);
  EXPECT_EQ(Text("t1"), "one");
  EXPECT_EQ(Real("r2"), 2);
  EXPECT_EQ(Text("t2"), "two");
  // Item 1 still has what a new item starts with: it can be edited, and its style and icon are 0.
  EXPECT_TRUE(Variable("e1").AsBoolean());
  EXPECT_EQ(Real("s1"), 0);
  EXPECT_EQ(Real("i1"), 0);
}

}  // namespace
}  // namespace zq

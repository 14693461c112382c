/*
 * Checks which fields and tables a field list shows, and the code around it: hit tests against a
 * mask, field names and references, custom titles and their lock, and row numbering and moving.
 * The list tests open one sample database, fill a shared list object from it and compare the list
 * with a line of text in which brackets show nesting. That text depends on the sample's table and
 * field numbers, so a change to the sample moves the expectations of several tests.
 */
#include "selection/editors/field_lists.h"

#include "language/values/display_names.h"
#include "selection/editors/editor_lists.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure.h"
#include "support/engine/database_fixture.h"

namespace zq {
namespace {

using enum FieldType;
using enum FieldListMode;

// As in "A B(C D) E#1", where B has children and E a badge.
std::string Describe(const ListItemChain& items) {
  // A badge of 0 is left out. The recursion starts with an empty text, so the first child follows
  // its bracket without a space.
  std::string text;
  for (const ListItemPtr& item : items) {
    text += (text.empty() ? "" : " ") + item->text.ToString();
    if (item->badge) text += "#" + std::to_string(item->badge);
    if (item->HasChildren()) text += "(" + Describe(item->Children()) + ")";
  }
  return text;
}

// Points at field 1 of the table without checking that the table exists, which lets the sample
// hold relations that lead nowhere.
FieldDescriptor Link(std::string_view name, int16_t table, FieldType type = kLongint) {
  FieldDescriptor field = SampleField(name, type);
  field.relatedTable = table;
  field.relatedField = 1;
  return field;
}

class FieldListsTest : public DatabaseTest {
 public:
  void EnterProcess() {
    // Tables are numbered from 1 in this order: Pets 1, People 2, Hidden 3, Albums 4. Owner and
    // Pet relate Pets and People to each other, which makes a loop, while Lost names a table 99
    // that the sample does not have.
    OpenSample(
        {{"Pets",
          {Link("Owner", 2), SampleField("Secret", kAlpha, kFieldInvisible),
           SampleField("Data", kBlob), SampleSubtable("Visits", {SampleField("Day", kDate)})}},
         {"People", {Link("Pet", 1), SampleField("Age", kInteger), Link("Lost", 99)}},
         {.name = "Hidden", .fields = {Link("X", 0)}, .access = {.invisible = true}},
         {"Albums", {Link("Cover", 1, kPicture), SampleField("Year", kInteger, kFieldIndexed)}}});
  }

 protected:
  // Lists from the standpoint of Pets, table 1. The filled list stays in the fixture, so a test
  // can go on to look at its items or move its rows.
  std::string Listed(FieldListMode mode, const FieldListOptions& options) {
    FillEditorFieldList(TableFields(1), mode, options, list);
    return Describe(list.items);
  }

  ListObject list;
};

// A rectangle ten pixels wide: each row of its mask takes two bytes, the leftmost pixel in bit 7.
TEST(EditorLists, APointIsInTheMaskedRectWhereItsBitIsSet) {
  // Row 20 uses the first two bytes and row 21 the last two. The point {19, 20} is column 9, so
  // bit 6 of the second byte, 0x40, decides. The right and bottom edges lie outside.
  const Rect rect{.top = 20, .left = 10, .bottom = 22, .right = 20};
  const Bytes mask{0x80, 0x40, 0x00, 0xC0};
  const struct {
    Point point;
    bool in;
  } cases[] = {
      {{10, 20}, true}, {{11, 20}, false}, {{19, 20}, true},  {{10, 21}, false}, {{18, 21}, true},
      {{19, 21}, true}, {{9, 20}, false},  {{20, 20}, false}, {{10, 19}, false}, {{10, 22}, false},
  };
  for (const auto& [point, in] : cases) {
    EXPECT_EQ(PointInMaskedRect(point, rect, mask), in) << point.h << ", " << point.v;
  }
  // This point needs the fourth byte, so with three it is outside, though the whole mask has its
  // bit set.
  EXPECT_FALSE(PointInMaskedRect({19, 21}, rect, ByteSpan(mask).first(3))) << "a mask cut short";
}

PROCESS_TEST(FieldListsTest, EachModeListsWhatItsOptionsLeave) {
  // Secret is listed although it is invisible, because asUserSees is off.
  EXPECT_EQ(Listed(kTable, {}), "Owner Secret Data [Visits](Day)");
  // The chain counts from 0 and fields from 1: items[3] is Visits, field 4, and its child 0 is
  // Day, subfield 1.
  const FieldLocation day = FieldOfListItem(*list.items[3]->Children()[0]);
  ASSERT_TRUE(day);
  EXPECT_EQ(FieldPathName(*day.fields, day.field), "[Pets]Visits.Day");
  EXPECT_EQ(MakeFieldReference(*day.fields, day.field), (FieldReference{1, 4, {1}}));
  EXPECT_FALSE(MakeFieldReference(*day.fields, 2));  // no such field in the subtable
  // The path when asked, else the field's own name, cut to the length given.
  EXPECT_EQ(FieldNameOrPath(*day.fields, day.field, 31, FieldNaming::kPath), "[Pets]Visits.Day");
  EXPECT_EQ(FieldNameOrPath(*day.fields, day.field, 10, FieldNaming::kPath), "[Pets]Visi");
  EXPECT_EQ(FieldNameOrPath(*day.fields, day.field, 31, FieldNaming::kStructureName), "Day");
  // The table's name is left out for a field of the table being queried and put in front for
  // another table's.
  EXPECT_EQ(FieldNameForQuery({1, 4, {1}}, TableFields(1)), "Visits.Day");
  EXPECT_EQ(FieldNameForQuery({2, 2, {1}}, TableFields(1)), "[People]Age");

  // Owner opens into People, but Pet, which leads back to Pets, is not opened again.
  EXPECT_EQ(Listed(kRelatedTables, {.withoutSubfields = true, .withoutBlobs = true}),
            "Owner(Pet Age Lost) Secret [Visits]");
  // Pet counts; Lost does not, as its table does not exist.
  EXPECT_EQ(CountRelatedFields(*TableFields(2)), 1);
  EXPECT_EQ(Listed(kAllTables, {.sorted = true, .withoutSubfields = true, .asUserSees = true}),
            "Albums(Cover Year) People(Age Lost Pet) Pets(Data Owner [Visits])");
  // The first item here is the table Albums itself, which stands for no field.
  EXPECT_FALSE(FieldOfListItem(*list.items[0]));

  // A picture's relation is not followed, and an indexed field is shown in bold.
  FillEditorFieldList(TableFields(4), kRelatedTables, {}, list);
  EXPECT_EQ(Describe(list.items), "Cover Year");
  EXPECT_EQ(list.items[0]->style, 0);
  EXPECT_EQ(list.items[1]->style, kFaceBold);
}

PROCESS_TEST(FieldListsTest, TitlesRenameRestrictAndReorderUntilTheDatabaseCloses) {
  const FieldArray& pets = *TableFields(1);
  const FieldListOptions options{.sorted = true, .asUserSees = true};
  TitleRecord& titles = AddTitleRecord(pets);
  EXPECT_EQ(FieldPathName(pets, 1), "[Pets]Owner");
  titles.title = "Animals";
  // Pets has four fields, so the entry for field 9 is dropped. The titles' own order wins over the
  // sorted option, as Scan stays before Keeper. Secret has no entry and so loses its name, and
  // tables without a title record are not listed.
  titles.fields = {{"Scan", 3}, {"Gone", 9}, {"Keeper", 1}};
  EXPECT_EQ(Listed(kAllTables, options), "Animals(Scan Keeper)");
  EXPECT_EQ(Listed(kRelatedTables, options), "Scan Keeper");
  EXPECT_EQ(GetFieldDisplayName(pets, 2), "");

  AddTitleRecord(*TableFields(2));
  MarkTitleInUse(*TableFields(2));
  // The mark on People keeps its record, while the unmarked one of Pets goes. People's fields then
  // come in structure order, again in spite of the sorted option.
  PurgeUnmarkedTitles();
  EXPECT_EQ(Listed(kAllTables, options), "People(Pet Age Lost)");
  Close();
  EXPECT_FALSE(HasCustomTitles());
}

PROCESS_TEST(FieldListsTest, TheTitlesLockIsWaitedForAndGoesWithItsProcess) {
  // The holder may take the lock twice without waiting for itself. The locks are not counted: the
  // single unlock below lets the other process in.
  ASSERT_TRUE(LockTitles() && LockTitles());
  bool taken = false;
  EXPECT_TRUE(
      CreateProcess([&] { taken = LockTitles(); }, {.name = "Other", .waitForStart = false}).Ok());
  // Gives the other process time to start and reach the lock; without it, the flag could be false
  // merely because nothing had run yet.
  SleepTicks(30);
  EXPECT_FALSE(taken);
  UnlockTitles();
  ASSERT_TRUE(YieldUntil([&] { return taken; }));
  // The other process ended without unlocking, so this succeeds because its lock went with it.
  EXPECT_TRUE(LockTitles());
}

PROCESS_TEST(FieldListsTest, RowsAreNumberedMovedAndRemoved) {
  Listed(kTable, {});
  // Data gets 1, Owner 2 and Secret 3. The second toggle of row 1 takes Owner's number away, and
  // Secret closes the gap by becoming 2.
  for (const int row : {3, 1, 2, 1}) {
    list.selectedRow = row;
    ToggleRowNumber(list);
  }
  EXPECT_EQ(Describe(list.items), "Owner Secret#2 Data#1 [Visits](Day)");
  ClearRowNumbers(list);

  MoveListRow(list, 4, 1);
  MoveListRow(list, 2, kMoveRowToEnd);
  // Opening Visits makes Day row 2, so the next move would put Visits below its own child. It also
  // makes Owner row 5 for the removal that follows.
  SelectListItem(list, *list.items[0], ExpandItem::kYes);
  MoveListRow(list, 1, 2);  // into itself
  EXPECT_EQ(Describe(list.items), "[Visits](Day) Secret Data Owner");
  EXPECT_TRUE(MoveListRow(list, 5, kMoveRowAway));
  EXPECT_EQ(Describe(list.items), "[Visits](Day) Secret Data");
  // A row that is not there moves and removes nothing.
  for (const int from : {0, list.RowCount() + 1}) {
    EXPECT_FALSE(MoveListRow(list, from, 1)) << from;
    EXPECT_FALSE(MoveListRow(list, from, kMoveRowAway)) << from;
  }
  EXPECT_EQ(Describe(list.items), "[Visits](Day) Secret Data");
}

// A reference holds the path down five subtables at most: a field five levels down has one, a field
// six down has none.
using DeepFieldsTest = DatabaseTest;
PROCESS_TEST(DeepFieldsTest, AReferenceReachesFiveSubtablesDown) {
  FieldDescriptor field = SampleField("Leaf", kInteger);
  // Wraps from the inside out: L6 holds Leaf, and L1 ends up as the table's field.
  for (int level = 6; level >= 1; --level)
    field = SampleSubtable("L" + std::to_string(level), {field});
  OpenSample({{"Deep", {field}}});
  // Five steps from L1 reach L6, and six reach Leaf. Both can be located; the limit applies to the
  // reference alone.
  for (const size_t depth : {5, 6}) {
    const std::vector<int16_t> path(depth, 1);
    const FieldLocation location = LocateField(1, 1, path);
    ASSERT_TRUE(location) << depth;
    const std::optional<FieldReference> reference =
        MakeFieldReference(*location.fields, location.field);
    if (depth == 5) {
      EXPECT_EQ(reference, (FieldReference{1, 1, path}));
    } else {
      EXPECT_FALSE(reference);
    }
  }
}

}  // namespace
}  // namespace zq

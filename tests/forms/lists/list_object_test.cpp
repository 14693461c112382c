#include "forms/lists/choice_lists.h"

#include <fstream>

#include "forms/lists/list_samples.h"
#include "forms/lists/visible_fields.h"
#include "storage/structure/structure_files.h"
#include "support/engine/database_fixture.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using ListObjectTest = DatabaseTest;

PROCESS_TEST(ListObjectTest, RowsFollowExpansionAndTheSelectionFollowsASort) {
  ListObject list;
  FillList(list, "pear .seed ..germ .core fig apple");
  EXPECT_EQ(RowsOf(list), "pear fig apple");
  ASSERT_TRUE(SelectListItemByText(list, "GERM"));
  EXPECT_EQ(RowsOf(list), "pear .seed ..germ .core fig apple");
  EXPECT_EQ(list.Row(2).previousRow, 1);
  EXPECT_EQ(list.Row(2).nextSiblingRow, 4);
  EXPECT_EQ(list.Row(4).nextSiblingRow, 0);

  SortList(list);
  EXPECT_EQ(RowsOf(list), "apple fig pear .core .seed ..germ");
  EXPECT_EQ(list.selectedRow, 6);
  RemoveSelectedListItem(list);
  EXPECT_EQ(CurrentListItem(list)->text, "seed");

  DeleteListItem(list, ItemOf(list, "pear"));
  EXPECT_EQ(CurrentListItem(list), nullptr);
  EXPECT_EQ(FindListItemByRef(list, 0)->text, "fig");
  InsertListItemBefore(list, ItemOf(list, "fig"), {.text = std::string(40, 'x')});
  EXPECT_EQ(RowsOf(list), "apple " + std::string(31, 'x') + " fig");
}

PROCESS_TEST(ListObjectTest, SublistsMayBeSharedChangedAndLostButNeverCircular) {
  ListObject list, copy;
  auto shared = std::make_unique<ListObject>();
  FillList(list, "a b");
  FillList(*shared, "x y");
  for (const ListItemPtr& item : list.items) {
    ASSERT_TRUE(AttachSublist(list, *item, *shared));
    item->expanded = true;
  }
  EXPECT_EQ(RowsOf(list), "a .x .y b .x .y");
  EXPECT_FALSE(AttachSublist(list, ItemOf(list, "a"), list));
  EXPECT_FALSE(AttachSublist(*shared, ItemOf(list, "x"), list));
  EXPECT_EQ(AddListItem(*shared, {.text = "loop", .sublist = list.id}), nullptr);

  CopyListItems(list, copy);
  DeleteListItem(*shared, ItemOf(list, "x"));
  EXPECT_EQ(RowsOf(list), "a .y b .y");
  DeleteListItem(list, ItemOf(list, "a"), Sublists::kDispose);
  EXPECT_FALSE(IsValidList(shared->id));
  shared.reset();
  EXPECT_EQ(RowsOf(list), "b");
  EXPECT_EQ(RowsOf(copy), "a .x .y b .x .y");
}

PROCESS_TEST(ListObjectTest, AChoiceListIsSavedAndReadBackAfterReopening) {
  OpenSample(1, {.order = ByteOrder::kBig});
  ListObject list;
  FillList(list, "Europe .France ..Lyon .Spain Asia");
  ItemOf(list, "Lyon").reference = 0x10007;
  list.minRowHeight = 20;
  const Result<ResourceId> other = SaveChoiceList(Bytes(1), "Colours");
  const Result<ResourceId> id = SaveChoiceList(Bytes(1), "Towns");
  ASSERT_TRUE(other && id);
  ASSERT_EQ(WriteChoiceList(*id, list), kNoErr);
  ASSERT_EQ(DeleteChoiceList(*other), kNoErr);
  ASSERT_EQ(RenameChoiceList("Places", *id), kNoErr);
  Reopen();

  EXPECT_EQ(StructureInUse().choiceListTable.Size(), 44);
  EXPECT_EQ(ChoiceListIdByName("Colours"), kUnknownChoiceList);
  ListObject loaded;
  ASSERT_EQ(LoadChoiceListIntoList(ChoiceListIdByName("pLACES"), loaded, ListSettings::kLoad),
            kNoErr);
  SelectListItemByText(loaded, "Lyon");
  EXPECT_EQ(RowsOf(loaded), "Europe .France ..Lyon .Spain Asia");
  EXPECT_EQ(CurrentListItem(loaded)->kind, 7);
  EXPECT_EQ(loaded.minRowHeight, 20);
  EXPECT_NE(LoadChoiceListIntoList(*other, loaded, ListSettings::kSkip), kNoErr);
  EXPECT_TRUE(loaded.items.empty());
}

// On a full disk a choice list that is written again, or a new one, is refused with the error and
// the structure file is left as it was; what was asked for is kept and written whole once the disk
// takes writes again.
PROCESS_TEST(ListObjectTest, AChoiceListThatCannotBeWrittenLeavesTheFileAsItWas) {
  OpenSample(1);
  ListObject list;
  FillList(list, "oak elm");
  const Result<ResourceId> id = SaveChoiceList(Bytes(1), "Trees");
  ASSERT_TRUE(id);
  ASSERT_EQ(WriteChoiceList(*id, list), kNoErr);
  Reopen();
  const auto onDisk = [&] {
    std::ifstream in(StructurePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = onDisk();
  FillList(list, "ash");
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    EXPECT_EQ(WriteChoiceList(*id, list), kErrDiskFull);
    EXPECT_EQ(SaveChoiceList(Bytes(1), "Bushes").GetError(), kErrDiskFull);
  }
  EXPECT_EQ(onDisk(), before);
  Reopen();
  ListObject loaded;
  ASSERT_EQ(LoadChoiceListIntoList(*id, loaded, ListSettings::kLoad), kNoErr);
  EXPECT_EQ(RowsOf(loaded), "oak elm ash");
}

PROCESS_TEST(ListObjectTest, StoredItemsHaveTheirLayoutAndDamagedOnesAreRefused) {
  Bytes record{0, 1, 0, 0, 0, 138, 0, 0, 1, 2, kFaceBold, 1, 2, 'H', 'i'};
  record.resize(52);
  Bytes stored = record;
  stored.resize(54);
  ListObject list;
  AddListItem(
      list, {.text = "Hi", .reference = 0x102, .icon = 138, .style = kFaceBold, .editable = true});
  ByteWriter out(ByteOrder::kBig);
  ASSERT_EQ(WriteChoiceListItems(out, list.items), kNoErr);
  EXPECT_EQ(out.Finish(), stored);

  const auto reads = [](ByteSpan bytes) {
    ByteReader in(bytes, ByteOrder::kBig);
    ListItemChain chain;
    return ReadChoiceListItems(in, chain) == kNoErr;
  };
  for (size_t size = 0; size <= stored.size(); ++size) {
    EXPECT_EQ(reads(ByteSpan(stored).first(size)), size == stored.size()) << size;
  }
  constexpr int kLevels = 50000;
  record[48] = 1;  // has children
  Bytes nested;
  for (int level = 0; level < kLevels; ++level)
    nested.insert(nested.end(), record.begin(), record.end());
  nested.resize(nested.size() + 2 * (kLevels + 1));
  EXPECT_FALSE(reads(nested));
}

PROCESS_TEST(ListObjectTest, InvisibleTablesAndFieldsAreLeftOut) {
  const FieldDescriptor shown = SampleField("Shown", FieldType::kLongint);
  const FieldDescriptor hidden = SampleField("Hidden", FieldType::kLongint, kFieldInvisible);
  OpenSample({{"Bare", {hidden}},
              {"Mixed", {hidden, shown}},
              {.name = "Secret", .fields = {shown}, .access = {.invisible = true}}});
  const std::vector<VisibleTable> tables = VisibleTablesAndFields();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].table, 2);
  EXPECT_EQ(tables[0].fields, std::vector{2});
  EXPECT_TRUE(AllFieldsHidden(1));
  EXPECT_EQ(VisibleTablesAndFields(InvisibleItems::kShown).size(), 3u);
}

}  // namespace
}  // namespace zq

#include "forms/lists/choice_lists.h"

#include <fstream>

#include "forms/lists/list_samples.h"
#include "forms/lists/visible_fields.h"
#include "language/values/value_stream.h"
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

// Made as new, a sublist is empty; the list that shows it builds its rows again without being told.
PROCESS_TEST(ListObjectTest, AListShowingASublistSeesItMadeAgainAsNew) {
  ListObject list, sublist;
  FillList(list, "a b");
  FillList(sublist, "x y");
  ASSERT_TRUE(AttachSublist(list, ItemOf(list, "a"), sublist));
  ItemOf(list, "a").expanded = true;
  EXPECT_EQ(RowsOf(list), "a .x .y b");

  InitListObject(sublist);
  EXPECT_EQ(RowsOf(list), "a b");
  FillList(sublist, "z");
  EXPECT_EQ(RowsOf(list), "a .z b");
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

// A tree of 256 levels is written and read; one of 257 is refused both ways. Each level is one
// item in the layout above, all with children but the last, and each chain ends in two zeros.
PROCESS_TEST(ListObjectTest, TheDeepestTreeIsStoredAndADeeperOneIsRefused) {
  Bytes record{0, 1, 0, 0, 0, 138, 0, 0, 1, 2, kFaceBold, 1, 2, 'H', 'i'};
  record.resize(52);
  constexpr size_t kHasChildren = 48;
  for (const int levels : {kMaxChoiceListDepth, kMaxChoiceListDepth + 1}) {
    SCOPED_TRACE(levels);
    Bytes stored;
    ListObject list;
    ListItemChain* chain = &list.items;
    for (int level = 1; level <= levels; ++level) {
      record[kHasChildren] = level < levels;
      stored.insert(stored.end(), record.begin(), record.end());
      auto item = std::make_shared<ListItem>();
      item->text = "Hi";
      item->reference = 0x102;
      item->icon = 138;
      item->style = kFaceBold;
      item->editable = true;
      chain->push_back(item);
      chain = &item->ownChildren;
    }
    stored.resize(stored.size() + 2 * size_t(levels));
    const bool fits = levels <= kMaxChoiceListDepth;
    ByteWriter out(ByteOrder::kBig);
    EXPECT_EQ(WriteChoiceListItems(out, list.items), fits ? kNoErr : kErrBadValueStream);
    if (fits) {
      EXPECT_EQ(out.Finish(), stored);
    }
    ByteReader in(stored, ByteOrder::kBig);
    ListItemChain read;
    EXPECT_EQ(ReadChoiceListItems(in, read), fits ? kNoErr : kErrBadValueStream);
  }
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

// The table of stored lists in its own bytes: a count, a change stamp that every addition,
// deletion and renaming moves on by one, 34 bytes an entry (its name in a field of 32, its id)
// and 4 bytes of zeros. A fresh structure file has 50 bytes of zeros.
PROCESS_TEST(ListObjectTest, TheTableOfStoredListsKeepsItsLayoutAndItsChangeStamp) {
  using Entries = std::vector<std::pair<std::string, ResourceId>>;
  const auto table = [] {
    const ByteSpan bytes = StructureInUse().choiceListTable.Span();
    return Bytes(bytes.begin(), bytes.end());
  };
  const auto expected = [](uint32_t stamp, const Entries& entries) {
    ByteWriter out(kNativeOrder);
    out.U16(uint16_t(entries.size()));
    out.U32(stamp);
    for (const auto& [name, id] : entries) {
      constexpr size_t kNameField = 32;
      out.U8(uint8_t(name.size()));
      for (const char c : name) out.U8(uint8_t(c));
      out.Zeros(kNameField - 1 - name.size());
      out.I16(id);
    }
    out.Zeros(4);
    return out.Finish();
  };
  OpenSample(1);
  EXPECT_EQ(table(), Bytes(50));

  const ResourceId colours = *SaveChoiceList(Bytes(1), "Colours");
  EXPECT_EQ(table(), expected(1, {{"Colours", colours}}));
  const ResourceId towns = *SaveChoiceList(Bytes(1), std::string(40, 't'));
  const std::string cutAt31(31, 't'), renamed(30, 'p');
  EXPECT_EQ(table(), expected(2, {{"Colours", colours}, {cutAt31, towns}}));
  ASSERT_EQ(RenameChoiceList(std::string(40, 'p'), towns), kNoErr);
  EXPECT_EQ(table(), expected(3, {{"Colours", colours}, {renamed, towns}}));
  ASSERT_EQ(DeleteChoiceList(colours), kNoErr);
  EXPECT_EQ(table(), expected(4, {{renamed, towns}}));
  EXPECT_EQ(ChoiceListName(1), renamed);
  EXPECT_EQ(ChoiceListName(2), "");
  EXPECT_EQ(DeleteChoiceList(colours), kErrResNotFound);
  EXPECT_EQ(RenameChoiceList("x", colours), kErrResNotFound);
  Reopen();
  EXPECT_EQ(table(), expected(4, {{renamed, towns}}));
}

// A stored list begins with 44 bytes of settings, big-endian: 32 of zeros, the node icon, 0xFF,
// whether its rows may be edited, its least row height and 4 of zeros. Only a load that asks for
// the settings takes the editing flag.
PROCESS_TEST(ListObjectTest, AStoredListsSettingsHaveTheirLayout) {
  OpenSample(1);
  ListObject list;
  list.nodeIcon = 0x01020304;
  list.editingAllowed = true;
  list.minRowHeight = 0x0114;
  const ResourceId id = *SaveChoiceList(Bytes(1), "Empty");
  ASSERT_EQ(WriteChoiceList(id, list), kNoErr);
  Bytes stored(32);
  for (const uint8_t byte : {1, 2, 3, 4, 0xFF, 1, 1, 0x14, 0, 0, 0, 0, 0, 0}) stored.push_back(byte);
  const ByteSpan data = ChoiceListAt(1).data.Span();
  EXPECT_EQ(Bytes(data.begin(), data.end()), stored);

  for (const ListSettings settings : {ListSettings::kSkip, ListSettings::kLoad}) {
    ListObject loaded;
    loaded.iconStyle = true;
    ASSERT_EQ(LoadChoiceListIntoList(id, loaded, settings), kNoErr);
    EXPECT_EQ(loaded.nodeIcon, 0x01020304u);
    EXPECT_EQ(loaded.minRowHeight, 0x0114);
    EXPECT_FALSE(loaded.iconStyle);
    EXPECT_EQ(loaded.editingAllowed, settings == ListSettings::kLoad);
  }
}

// A list is looked up in the table by its name or by its id, and the one of its id is found by the
// id even when the table does not name it.
PROCESS_TEST(ListObjectTest, AListIsFoundByItsNameOrItsId) {
  OpenSample(1);
  constexpr ResourceId kUnlisted = 900;
  ASSERT_EQ(AddStructureResource(kChoiceListType, kUnlisted, Bytes(3)), kNoErr);
  const ResourceId towns = *SaveChoiceList(Bytes(1), "Towns");
  const auto found = [](const StoredChoiceList& list) {
    return std::tuple(list.id, std::string(list.name.View()), list.data.Span().size());
  };
  using Found = std::tuple<ResourceId, std::string, size_t>;
  EXPECT_EQ(found(ChoiceListResource("", towns)), Found(towns, "Towns", 1));
  EXPECT_EQ(found(ChoiceListResource("tOWNS")), Found(towns, "Towns", 1));
  EXPECT_EQ(found(ChoiceListResource("Nowhere")), Found(0, "", 0));
  EXPECT_EQ(found(ChoiceListEntry("", towns)), Found(towns, "Towns", 1));
  EXPECT_EQ(found(ChoiceListEntry("Towns")), Found(towns, "Towns", 1));
  EXPECT_EQ(found(ChoiceListEntry("", kUnlisted)), Found(kUnlisted, "", 3));
  EXPECT_EQ(found(ChoiceListEntry("Nowhere")), Found(0, "", 0));
  EXPECT_EQ(found(ChoiceListAt(1)), Found(towns, "Towns", 1));
  EXPECT_EQ(found(ChoiceListAt(2)), Found(0, "", 0));
}

}  // namespace
}  // namespace zq

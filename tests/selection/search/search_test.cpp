#include "selection/search/search.h"

#include "foundation/settings/cust_settings.h"
#include "language/values/variables.h"
#include "selection/records/named_sets.h"
#include "selection/search/relations.h"
#include "selection/tables_fixture.h"
#include "storage/access/transactions.h"
#include "support/hex.h"

namespace zq::test {
namespace {

using enum Comparator;
using enum Conjunction;
using Search = TablesTest;
using F = FieldValue;

std::vector<int32_t> Found(std::vector<CriteriaLine> lines, SearchOptions options = {},
                           int table = kItems) {
  EXPECT_TRUE(ExecuteSearch(table, std::move(lines), options));
  std::vector<int32_t> records = Selected(table);
  std::ranges::sort(records);
  return records;
}

// Runs the function while no index can be used.
auto WithoutIndexes(const auto& function) {
  for (DataIndex& index : gDataFile->indexes) index.markedForRebuild = true;
  const ScopeExit restore([] {
    for (DataIndex& index : gDataFile->indexes) index.markedForRebuild = false;
  });
  return function();
}

CriteriaLine RandomLine(std::mt19937& random) {
  CriteriaLine line{.conjunction = random() % 2 ? kAnd : Conjunction(random() % 4),
                    .field = int16_t(1 + random() % kOwner),
                    .comparator = Comparator(1 + random() % (random() % 4 ? 6 : 8))};
  if (line.field == kParts) line.subfields = {1};
  if (random() % 12 == 0) line = {line.conjunction, kOwners, kName, {}, line.comparator};
  const int table = line.table ? line.table : kItems;
  line.value =
      RandomValue(LocateField(table, line.field, line.subfields).Descriptor().type, random);
  std::string& text = line.value.bytes;
  if (random() % 2) text.insert(random() % 4 ? text.size() : text.size() / 2, "@");
  return line;
}

PROCESS_TEST(Search, FindsWhatTheLinesSay) {
  Open();
  Add({{kId, F::Longint(7)}, {kName, F::Alpha("Ann")}}, kOwners);
  Add({{kId, F::Longint(8)}, {kName, F::Alpha("Bob")}}, kOwners);
  Add({{kName, F::Alpha("\x8E"
                        "clair")},
       {kAmount, F::Real(10.00001)},
       {kOwner, F::Longint(8)}});
  Add({{kName, F::Alpha("Eclipse")}, {kAmount, F::Real(10)}, {kRank, F::Integer(-32768)}});
  Add({{kName, F::Alpha("gone")}});
  Add({{kName, F::Alpha("pear")}, {kNotes, F::Text("a Ripe one")}, {kOwner, F::Longint(7)}});
  Delete(2);

  const std::pair<std::vector<CriteriaLine>, std::vector<int32_t>> cases[] = {
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("ecl@")}}, {0, 1}},
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("e@r")}}, {0}},
      {{{kNone, 0, kName, {}, kNotEqual, F::Alpha("PEAR")}}, {0, 1}},
      {{{kNone, 0, kAmount, {}, kGreater, F::Real(10)}}, {0}},
      {{{kNone, 0, kRank, {}, kLess, F::Longint(0)}}, {1}},
      {{{kNone, 0, kNotes, {}, kContains, F::Alpha("ripe")}}, {3}},
      {{{kNone, kOwners, kName, {}, kEqual, F::Alpha("bob")}}, {0}},
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("pear")},
        {kOr, 0, kAmount, {}, kGreaterOrEqual, F::Real(10)},
        {kExcept, 0, kOwner, {}, kEqual, F::Longint(7)}},
       {0, 1}},
  };
  for (const auto& [lines, records] : cases) {
    EXPECT_EQ(Found(lines), records) << lines[0].value.bytes;
    EXPECT_EQ(WithoutIndexes([&] { return Found(lines); }), records) << lines[0].value.bytes;
  }
  EXPECT_EQ(Found({{kNone, kItems, kName, {}, kEqual, F::Alpha("pear")}}, {}, kOwners),
            std::vector{0});

  ReplaceSelection(kItems, RecordList(std::vector{0, 1}));
  ASSERT_EQ(RelateOneSelection(kItems, kOwners), kNoErr);
  EXPECT_EQ(Selected(kOwners), std::vector{1});
  ASSERT_EQ(RelateManyThroughIndex({kItems, kOwner}), kNoErr);
  EXPECT_EQ(Selected(), std::vector{0});
  EXPECT_EQ(RelateManyThroughIndex({kItems, kRank}), kErrFieldNotRelated);
}

PROCESS_TEST(Search, IndexesFindExactlyWhatReadingTheRecordsFinds) {
  Open(ByteOrder::kBig);
  for (const int id : {0, 1, 256})
    Add({{kId, F::Longint(id)}, {kName, RandomValue(FieldType::kAlpha, random)}}, kOwners);
  AddRandomRecords(90);
  for (int i = 0; i < 10; ++i) Delete(RandomLiveRecord());

  int telling = 0;
  for (int round = 0; round < 240; ++round) {
    if (round == 160) {
      StartTransaction();
      AddRandomRecords(8);
      for (int i = 0; i < 8; ++i) Change(RandomLiveRecord(), {{kName, F::Alpha("es")}});
      for (int i = 0; i < 4; ++i) Delete(RandomLiveRecord());
    }
    // Under this setting the index is in another order than the one in which patterns match.
    const ScopedValue collation(gCust.sortSetting, round % 4 == 0 ? kSortExpandingSharpS : 0);
    std::vector<CriteriaLine> lines(1 + random() % 3);
    for (CriteriaLine& line : lines) line = RandomLine(random);
    if (random() % 3 == 0) {
      CriteriaLine range = lines.front();
      range.comparator = Comparator(3 + random() % 4);
      range.value = RandomValue(range.value.type, random);
      lines.push_back(range);
    }
    const auto search = [&] {
      ReplaceSelection(kItems, RecordList(std::vector{70, 3, 5, 8, 13, 21, 34, 55, 89, 1, 2}));
      return Found(lines, {.inSelection = round % 5 == 0});
    };
    const std::vector<int32_t> expected = WithoutIndexes(search);
    ASSERT_EQ(search(), expected) << "round " << round;
    telling += !expected.empty() && expected.size() < 80;

    const std::vector<int32_t> few = round % 5 ? Found(lines, {.limit = 3}) : expected;
    ASSERT_TRUE(std::ranges::includes(expected, few));
    ASSERT_GE(few.size(), std::min<size_t>(3, expected.size()));
    ASSERT_TRUE(round % 5 == 0 || few.size() <= 3);
  }
  EXPECT_GT(telling, 100);
  CancelTransaction();
}

PROCESS_TEST(Search, OtherDestinationsLeaveTheSelectionAlone) {
  Open();
  for (int i = 0; i < 4; ++i) Add({{kId, F::Longint(i)}});
  const std::vector<CriteriaLine> lines = {{kNone, 0, kId, {}, kGreater, F::Longint(1)}};
  SelectSingleRecord(kItems, 0);
  using enum SearchDestination;
  for (const SearchDestination destination : {kSet, kNamedSelection, kCount}) {
    EXPECT_EQ(Found(lines, {destination, "hits", VariableRef{"n"}}), std::vector{0});
  }
  EXPECT_EQ(CountRecordsInSet("hits"), 2);
  EXPECT_EQ(FindVariableInProcess("n").AsLong(), 2);
  EXPECT_EQ(UseNamedSelection("hits"), kItems);
  EXPECT_EQ(Selected(), (std::vector{2, 3}));
}

PROCESS_TEST(Search, ADamagedIndexFailsTheSearch) {
  Open();
  Add({{kId, F::Longint(1)}});
  Reopen();
  const BlockAddress page = gDataFile->IndexPageAddress(IndexOf(kId), 0)->address;
  ASSERT_EQ(gDataFile->WriteAtRecordAddress(page, Hex("0c00 4100")), kNoErr);
  SelectSingleRecord(kItems, 0);
  EXPECT_FALSE(ExecuteSearch(kItems, {{kNone, 0, kId, {}, kEqual, F::Longint(2)}}));
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  EXPECT_EQ(SelectionCount(kItems), 0);
  EXPECT_EQ(TakeErrors(), std::vector{kErrDamagedIndexPage});
}

TEST(Criteria, HaveAStoredForm) {
  const std::vector<CriteriaLine> lines = {{kExcept, 2, 7, {1, 3}, kLess, F::Real(1)}};
  const StoredCriteria stored = EncodeCriteria(lines, ByteOrder::kBig);
  EXPECT_EQ(stored.lines,
            Hex("fff9 0002 05 00 01 00 3fff80" + std::string(162, '0') + "03 000000"));
  EXPECT_EQ(stored.links, Hex("0002 0001 0003 0000 0000 0000"));
  EXPECT_TRUE(*DecodeCriteria(stored, ByteOrder::kBig) == lines);
  EXPECT_FALSE(DecodeCriteria({stored.lines, {}}, ByteOrder::kBig));
}

}  // namespace
}  // namespace zq::test

#include "selection/records/record_set.h"

#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "selection/tables_fixture.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"

namespace zq::test {
namespace {

using RecordMarks = TablesTest;

std::vector<int32_t> Bits(const RecordBitset& bits) {
  std::vector<int32_t> set;
  for (int32_t bit = bits.Next(0); bit >= 0; bit = bits.Next(bit + 1)) set.push_back(bit);
  return set;
}

RecordBitset Of(int32_t size, std::vector<int32_t> bits) {
  RecordBitset set(size);
  for (const int32_t bit : bits) set.Set(bit);
  return set;
}

// Each operation leaves the bits sized for the table, whatever size they came with.
PROCESS_TEST(RecordMarks, TableBitsetsAreSizedForTheTable) {
  Open();
  AddRandomRecords(10);
  ASSERT_EQ(TableRecordCount(kItems), 10);
  const RecordBitset someShort = Of(4, {1, 3});
  const RecordBitset someLong = Of(16, {2, 3, 15});
  using Operation = void (*)(RecordBitset&, const RecordBitset&);
  struct Case {
    const char* name;
    RecordBitset start;
    Operation operation;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"clear",
       someLong,
       [](RecordBitset& bits, const RecordBitset&) { ClearTableBitset(bits, kItems); },
       {}},
      {"fill",
       someShort,
       [](RecordBitset& bits, const RecordBitset&) { FillTableBitset(bits, kItems); },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"invert",
       someShort,
       [](RecordBitset& bits, const RecordBitset&) { InvertTableBitset(bits, kItems); },
       {0, 2, 4, 5, 6, 7, 8, 9}},
      {"intersect",
       someLong,
       [](RecordBitset& bits, const RecordBitset& other) {
         IntersectTableBitset(bits, other, kItems);
       },
       {3}},
      {"unite",
       someShort,
       [](RecordBitset& bits, const RecordBitset& other) { UnionTableBitset(bits, other, kItems); },
       {1, 2, 3}},
      {"subtract",
       Of(10, {0, 1, 2, 3, 9}),
       [](RecordBitset& bits, const RecordBitset& other) {
         SubtractTableBitset(bits, other, kItems);
       },
       {0, 1, 9}},
  };
  for (const Case& test : cases) {
    RecordBitset bits = test.start;
    test.operation(bits, test.name == std::string_view("intersect") ? someShort : someLong);
    EXPECT_EQ(bits.Size(), 10) << test.name;
    EXPECT_EQ(Bits(bits), test.expected) << test.name;
    EXPECT_EQ(CountTableBitset(bits, kItems), int32_t(test.expected.size())) << test.name;
    EXPECT_EQ(FindNextMarkedInBitset(bits, 0, kItems),
              test.expected.empty() ? -1 : test.expected.front())
        << test.name;
  }

  // A negative table sizes them for the records of the open transaction.
  RecordBitset part;
  FillTableBitset(part, -kItems);
  EXPECT_EQ(part.Size(), 0);
  StartTransaction();
  Add({});
  Add({});
  FillTableBitset(part, -kItems);
  EXPECT_EQ(Bits(part), (std::vector{0, 1}));
  CancelTransaction();
  EXPECT_EQ(CountTableBitset(part, -kItems), 0);
}

PROCESS_TEST(RecordMarks, UnmarkingTakesOneRecordOutOfTheWalk) {
  Open();
  AddRandomRecords(10);
  for (const int32_t record : {2, 5, 7}) MarkRecordInTable(record, kItems);
  CurrentSelection(kItems).marksChanged = false;
  UnmarkRecordInTable(5, kItems);
  EXPECT_TRUE(CurrentSelection(kItems).marksChanged);
  const std::pair<int32_t, int32_t> walk[] = {{0, 2}, {3, 7}, {7, 7}, {8, -1}, {100, -1}};
  for (const auto& [start, next] : walk) EXPECT_EQ(NextMarkedRecord(start, kItems), next) << start;
  EXPECT_EQ(CountMarkedRecords(kItems), 2);

  // A table without marks has none to take out or to find.
  UnmarkRecordInTable(0, kOwners);
  EXPECT_FALSE(IsRecordMarked(0, kOwners));
  EXPECT_EQ(NextMarkedRecord(0, kOwners), -1);

  // The records of a transaction are walked through the negative table, by their place in it.
  StartTransaction();
  const int32_t first = Add({});
  const int32_t second = Add({});
  MarkRecordInTable(first, kItems);
  MarkRecordInTable(second, kItems);
  UnmarkRecordInTable(first, kItems);
  EXPECT_EQ(NextMarkedRecord(0, -kItems), second - kFirstTransactionRecord);
  EXPECT_EQ(NextMarkedRecord(0, kItems), 2);
  EXPECT_EQ(CountMarkedRecords(kItems), 3);
  CancelTransaction();
  EXPECT_EQ(NextMarkedRecord(0, -kItems), -1);
}

// A record taken out of the selection leaves the others in their order, whether the selection is a
// list or a bitset; a position that holds no record takes nothing out.
PROCESS_TEST(RecordMarks, ARecordTakenOutOfTheSelectionLeavesTheOthers) {
  Open();
  AddRandomRecords(4);
  const struct {
    RecordList records;
    int32_t position;
    std::vector<int32_t> left;
  } cases[] = {
      {RecordList(std::vector{2, 0, 3}), 1, {2, 3}},
      {RecordList(std::vector{2, 0, 3}), 2, {2, 0}},
      {RecordList(std::vector{2, 0, 3}), 3, {2, 0, 3}},
      {RecordList(Of(4, {0, 2, 3})), 0, {2, 3}},
      {RecordList(Of(4, {0, 2, 3})), 3, {0, 2, 3}},
  };
  for (const auto& [records, position, left] : cases) {
    ReplaceSelection(kItems, *records.Copy());
    RemoveFromSelection(kItems, position);
    EXPECT_EQ(Selected(), left) << position;
  }
}

PROCESS_TEST(RecordMarks, ASetReplacedKeepsItsPlaceAndATableOfItsOwn) {
  Open();
  AddRandomRecords(4);
  CreateEmptySet("a1", kItems);
  CreateEmptySet("a2", kItems);
  EXPECT_EQ(GetTableOfSet("a1"), kItems);
  EXPECT_EQ(GetTableOfSet("none"), 0);

  // The newest set that matches a wildcard wins; a replaced set stays where it was.
  ReplaceSetInList("a1", {.name = "a1", .table = kOwners});
  EXPECT_EQ(GetTableOfSet("a1"), kOwners);
  EXPECT_EQ(GetTableOfSet("a@"), kItems);
  ReplaceSetInList("a2", {.name = "a2", .table = kOwners});
  EXPECT_EQ(GetTableOfSet("a@"), kOwners);
  // One that matches none goes after all the others.
  ReplaceSetInList("b", {.name = "b", .table = kItems});
  EXPECT_EQ(GetTableOfSet("b"), kItems);
  EXPECT_EQ(GetTableOfSet("@"), kOwners);

  // A shared set put in under the typed marker is found as any other process finds it.
  const std::string shared = "\xD7shared";
  ReplaceSetInList(shared, {.name = shared, .table = kOwners});
  EXPECT_EQ(GetTableOfSet(shared), kOwners);
  EXPECT_TRUE(
      CreateProcess([] { EXPECT_EQ(GetTableOfSet("<>shared"), kOwners); }, {.name = "other"}).Ok());
}

TEST(SetNames, OnlyTheUserSetAndLocalNamesAreTheUsers) {
  const std::pair<const char*, bool> names[] = {
      {"UserSet", true}, {"$kept", true}, {"UserSet2", false}, {"Kept$", false}, {"", false}};
  for (const auto& [name, user] : names) EXPECT_EQ(IsUserSetName(name), user) << name;
}

}  // namespace
}  // namespace zq::test

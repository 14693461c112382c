#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/record_reader.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "maintenance/verify/records_ahead.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/records/record_delete.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

namespace text = maintenance_text;
using test::Hex;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

class VerifyTest : public MaintenanceTest {
 protected:
  using Finding = std::pair<std::string, StringItem>;

  static std::string Line(std::string item, StringItem finding) { return item + Text(finding); }
  static std::vector<std::string> Lines(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const auto& [item, finding] : findings) lines.push_back(Line(item, finding));
    return lines;
  }
  // Renumbers a table of OpenNumbers by its second field, which leaves its records all over the
  // file.
  static void ScatterBySort(int table) {
    AddSortCriterion(table, {.field = 2});
    ASSERT_EQ(SortTable(table, SortOrder::kAsSet), kNoErr);
    ASSERT_GT(AddressOf(table, 0), AddressOf(table, 1));
  }
  // Makes the address stored there name a segment that the file does not have, for the next open.
  void PointOutside(BlockAddress address, int32_t offset) {
    Bytes stored(sizeof(BlockAddress));
    StoreInteger<BlockAddress>(stored.data(), MakeBlockAddress(9, kFirstDataOffset), kNativeOrder);
    Overwrite(address, offset, stored);
    Reopen();
  }
  // Where the descriptor of an index keeps the address of its page directory.
  static constexpr int32_t kDirectoryOffset = 14;
  // The findings when the only address page of Orders lies outside the file: its claim, each of
  // its records, which then have no address, and its claim again in the second walk.
  static std::vector<Finding> UnreachableOrders() {
    constexpr int32_t kOrdersOfThirty = 60;  // in OpenSample(30)
    std::vector<Finding> lines = {{"Record address page", text::kBlockConflict}};
    for (int32_t record = 0; record < kOrdersOfThirty; ++record) {
      lines.emplace_back("Record " + std::to_string(record) + " of table 2 (Orders)",
                         text::kUnreadable);
    }
    lines.emplace_back("Record address page", text::kBlockConflict);
    return lines;
  }
  static BlockAddress FirstIndexPage() {
    return DataFileInUse().file->IndexPageAddress(1, 0)->address;
  }
  static std::string FirstIndexPageName() {
    return "Index [Customers]" + (*TableFields(kCustomers))[1].name.ToString() + ", page 0";
  }
};

PROCESS_TEST(VerifyTest, ASoundFileIsCleanAndOnlyLosesTheMarkOfAnInterruptedFlush) {
  for (const SampleOptions& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    OpenSample(150, layout);
    const auto before = FilesOnDisk();
    ASSERT_EQ(DataFileInUse().file->WriteDataFileStateWord(OperationState::kFlushing), kNoErr);
    ExpectClean();
    EXPECT_TRUE(FilesOnDisk() == before);
    CloseAndEmptyFolder();
  }
}

// Each stage is named in words, and its count ends at its total before the next stage or the
// verdict: a short index must not stay at "0 of 4 pages" behind the alert.
PROCESS_TEST(VerifyTest, EachStageIsNamedInWordsAndEndsAtItsTotal) {
  OpenSample(150);
  std::map<std::string, std::pair<int32_t, int32_t>> last;
  user.onProgress = [&](int32_t count, int32_t total) {
    if (gCurrentProcess->thermometerNesting > 1) last[user.progressTitles.back()] = {count, total};
    return false;
  };
  ExpectClean();
  user.onProgress = {};
  EXPECT_THAT(user.progressTitles,
              testing::IsSupersetOf(
                  {"Checking the records of Customers", "Checking the records of Orders",
                   "Checking the index on ID in Customers", "Checking the index on Date in Orders",
                   "Checking the index on Price in Products"}));
  for (const auto& [stage, counts] : last) {
    SCOPED_TRACE(stage);
    EXPECT_THAT(stage, testing::StartsWith("Checking the "));
    EXPECT_EQ(counts.first, counts.second);
  }
  // Of the live records: every tenth customer is deleted.
  EXPECT_EQ(last["Checking the records of Customers"], std::pair(135, 135));
}

// A window draws a few times a second, and a stage's last steps are mostly not among those drawn:
// its end is drawn all the same, on a clean walk and on the two walks of a damaged file.
PROCESS_TEST(VerifyTest, AStageEndsAtItsTotalWhereOnlySomeStepsAreDrawn) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "clean");
    OpenSample(150);
    if (damaged) SpoilData(kOrders, 9);
    std::map<std::string, std::pair<int32_t, int32_t>> last;
    user.throttled = true;
    user.onProgress = [&](int32_t count, int32_t total) {
      if (gCurrentProcess->thermometerNesting > 1)
        last[user.progressTitles.back()] = {count, total};
      return false;
    };
    EXPECT_THAT(Verify().alerts,
                ElementsAre(Text(damaged ? text::kVerdictDamaged : text::kVerdictClean)));
    user.onProgress = {};
    user.throttled = false;
    for (const std::string stage :
         {"Checking the records of Customers", "Checking the records of Orders"}) {
      SCOPED_TRACE(stage);
      ASSERT_TRUE(last.contains(stage));
      EXPECT_EQ(last[stage].first, last[stage].second);
      EXPECT_GT(last[stage].first, 100);
    }
    CloseAndEmptyFolder();
  }
}

PROCESS_TEST(VerifyTest, DamagedItemsAreLoggedAndRepairDropsExactlyThose) {
  for (const SampleOptions& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    OpenSample(150, layout);
    std::vector<Records> expected = AllRecords();
    EditHeader(kCustomers, 1, [](RecordHeader& header) { header.table = kOrders; });
    // Sound, and kept where it is: only its number is wrong.
    EditHeader(kCustomers, 2, [](RecordHeader& header) { ++header.record; });
    EditHeader(kCustomers, 4, [](RecordHeader& header) { header.length = INT32_MAX; });
    EditHeader(kCustomers, 5, [](RecordHeader& h) { h.marker = RecordMarker::kOldBigEndian; });
    SpoilData(kCustomers, 5);
    SpoilData(kOrders, 9);
    Overwrite(FirstIndexPage(), 2, Hex("00 00"));
    for (const int32_t record : {1, 4, 5}) expected[0].erase(record);
    expected[1].erase(9);

    const auto damaged = FilesOnDisk();
    const Outcome found = Verify();
    EXPECT_THAT(found.log,
                ElementsAre(Line("Record 1 of table 1 (Customers)", text::kWrongHeader),
                            Line("Record 2 of table 1 (Customers)", text::kMisplaced),
                            Line("Record 4 of table 1 (Customers)", text::kBadLength),
                            Line("Record 5 of table 1 (Customers)", text::kBadPackedData),
                            Line("Record 9 of table 2 (Orders)", text::kBadChecksum),
                            Line(FirstIndexPageName(), text::kBadKeyCount),
                            Line("Record 9 of table 2 (Orders)", text::kBadChecksum)));
    EXPECT_THAT(found.alerts, ElementsAre(Text(text::kVerdictDamaged)));
    EXPECT_TRUE(FilesOnDisk() == damaged);

    user.overProgress.clear();
    const Outcome repaired = Verify(VerifyMode::kRepair);
    EXPECT_THAT(repaired.alerts, ElementsAre(Text(text::kVerdictRepairing)));
    // The walk's progress window has gone before the alert, in the middle of the work.
    EXPECT_THAT(user.overProgress, IsEmpty());
    EXPECT_THAT(repaired.logged, testing::HasSubstr(": 4 damaged records were removed"));
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, HasSubstr("1" + Text(text::kMisplacedRecordKept)));
    Reopen();
    ExpectClean();
    EXPECT_TRUE(AllRecords() == expected);
    EXPECT_EQ(FindByIndex(kCustomers, 3), 2);

    // The next new record takes a dropped number, but not the dropped keys.
    EXPECT_EQ(AddRecord(kOrders, {FieldValue::Longint(9999)}), 9);
    EXPECT_EQ(FindByIndex(kOrders, 10), kNoRecord);
    CloseAndEmptyFolder();
  }
}

// A repair builds again the indexes of the tables that lose records, and those whose pages were
// found damaged; the indexes of every other table stay as they were.
PROCESS_TEST(VerifyTest, ARepairBuildsAgainOnlyTheIndexesConcerned) {
  OpenSample(30);
  SpoilData(kOrders, 9);
  Overwrite(FirstIndexPage(), 2, Hex("00 00"));
  user.progressTitles.clear();
  EXPECT_THAT(Verify(VerifyMode::kRepair).logged, HasSubstr(": 1 damaged record was removed"));
  std::vector<std::string> built;
  for (const std::string& title : user.progressTitles) {
    if (title.starts_with("Writing the index on ")) built.push_back(title);
  }
  EXPECT_THAT(built, testing::UnorderedElementsAre("Writing the index on ID in Orders",
                                                   "Writing the index on Customer in Orders",
                                                   "Writing the index on Date in Orders",
                                                   "Writing the index on ID in Customers"));
  Reopen();
  ExpectClean();
  EXPECT_EQ(FindByIndex(kOrders, 10), kNoRecord);
}

// A record of the older layout carries no checksum: its prefix and its field table are held to
// their bounds instead, and a record outside them is damaged. A record of Numbers is the prefix,
// two longint entries and their 8 bytes: 24 bytes.
PROCESS_TEST(VerifyTest, TheOlderLayoutsPrefixAndFieldTableAreHeldToTheirBounds) {
  OpenNumbers(40, 4, false, {.order = ByteOrder::kBig, .markerOf = EveryMarkerInTurn});
  const struct {
    int32_t offset;  // in the record's data
    const char* bytes;
  } faults[] = {
      {0, "0000"},  {0, "0002"},  // the record word is 1
      {2, "0018"},  {2, "ffff"},  // the fixed data lie inside the 24 bytes
      {4, "0000"},  {4, "0201"},  // 1 to 512 fields
      {8, "05"},    {8, "0a"},    // types that no field has
      {10, "0009"},               // an offset past the 8 bytes of fixed data
      {14, "ffff"},               // or before them
  };
  std::vector<std::string> expected;
  int32_t record = 2;  // 2, 5, 8... are of the older layout
  for (const auto& [offset, bytes] : faults) {
    const RecordHeader header =
        RecordReader(*DataFileInUse().file).ReadHeader(AddressOf(1, record)).header;
    ASSERT_EQ(header.marker, RecordMarker::kOldBigEndian);
    ASSERT_EQ(header.length, 24);
    Overwrite(AddressOf(1, record), RecordHeader::kSize + offset, Hex(bytes));
    expected.push_back(
        Line("Record " + std::to_string(record) + " of table 1 (Numbers)", text::kBadPackedData));
    record += 3;
  }
  EXPECT_THAT(Verify().log, ElementsAreArray(expected));
}

PROCESS_TEST(VerifyTest, DamageToTheBlockStructureNamesBothPartiesAndLeadsToTheRebuild) {
  const struct {
    std::function<void()> damage;
    std::vector<Finding> lines;
  } cases[] = {
      {[] { PointAt(kOrders, 2, AddressOf(kOrders, 1)); },
       {{"Record 2 of table 2 (Orders)", text::kBlockConflict},
        {"Record 2 of table 2 (Orders)", text::kMisplaced},
        {"Record 1 of table 2 (Orders)", text::kBlockConflict}}},
      {[] { PointAt(kOrders, 2, MakeBlockAddress(9, kFirstDataOffset)); },
       {{"Record 2 of table 2 (Orders)", text::kOutsideFile}}},
      // The list of bitmap pages is claimed before any record, in the first walk as in the second.
      {[] {
         const Segment& first = DataFileInUse().file->segments[1];
         PointAt(kOrders, 2, MakeBlockAddress(1, first.BitmapTableOffset(1)));
       },
       {{"Record 2 of table 2 (Orders)", text::kBlockConflict},
        {"Record 2 of table 2 (Orders)", text::kWrongHeader},
        {"List of bitmap pages", text::kBlockConflict}}},
      {[] {
         ASSERT_EQ(
             DataFileInUse().file->Free(DataFileInUse().file->tables[kOrders].addressIndex, 1),
             kNoErr);
         ASSERT_EQ(DataFileInUse().file->WriteChanges(), kNoErr);
       },
       {{"Record address index", text::kBlockConflict},
        {"Record address index", text::kBlockConflict}}},
      // A record's address that leads to an index page: the first walk names the page, which is
      // claimed after the records, and the second the record.
      {[] { PointAt(kOrders, 2, FirstIndexPage()); },
       {{"Record 2 of table 2 (Orders)", text::kWrongHeader},
        {"Index [Customers]ID, page 0", text::kBlockConflict},
        {"Record 2 of table 2 (Orders)", text::kBlockConflict}}},
      // The last block of the first index page, which its entries do not reach: a page owns all
      // the blocks that its sizes give it.
      {[] {
         DataFile& file = *DataFileInUse().file;
         const BlockAddress page = FirstIndexPage();
         std::array<uint8_t, IndexPageSizes::kSize> start;
         ASSERT_EQ(file.ReadAtRecordAddress(page, start), kNoErr);
         const Segment& segment = *file.SegmentAt(page);
         const int32_t extent = *IndexPageExtent(start, file.order);
         ASSERT_GT(extent,
                   IndexPageSizes::Decode(start, file.order)->keyDataLength + segment.blockSize);
         const int32_t last = OffsetOf(page) + extent - segment.blockSize;
         ASSERT_EQ(file.Free(MakeBlockAddress(segment.number, last), 1), kNoErr);
         ASSERT_EQ(file.WriteChanges(), kNoErr);
       },
       {{"Index [Customers]ID, page 0", text::kBlockConflict},
        {"Index [Customers]ID, page 0", text::kBlockConflict}}},
      // The page directory of the first index, and the first address page of Orders.
      {[this] { PointOutside(DataFileInUse().file->tableList.indexListAddress, kDirectoryOffset); },
       {{"Index [Customers]ID page directory", text::kOutsideFile},
        {"Index [Customers]ID, page 0", text::kUnreadable}}},
      {[this] { PointOutside(DataFileInUse().file->tables[kOrders].addressIndex, 0); },
       UnreachableOrders()},
      // The first page of the first index, in the file's one segment but past its end.
      {[this] {
         // The low bits of an address name its segment.
         const int64_t past = std::filesystem::file_size(DataPath()) + kMaxSegments;
         const BlockAddress address = MakeBlockAddress(1, int32_t(past & ~(kMaxSegments - 1)));
         ASSERT_EQ(DataFileInUse().file->SetIndexPageAddress(1, 0, {address, 0}), kNoErr);
         ASSERT_EQ(DataFileInUse().file->WriteChanges(), kNoErr);
       },
       {{"Index [Customers]ID, page 0", text::kOutsideFile}}},
      // Orders counted empty, with its only address page outside the file: what that page holds
      // past the count cannot be known.
      {[this] {
         LowerRecordCount(kOrders, 60);
         PointOutside(DataFileInUse().file->tables[kOrders].addressIndex, 0);
       },
       {{"Record address page", text::kBlockConflict},
        {"Record address page", text::kUnreadable},
        {"Record address page", text::kBlockConflict}}},
      // A record count that lies low by 10: the live records past it, but not the deleted 27.
      {[] { LowerRecordCount(kCustomers, 10); },
       [] {
         std::vector<Finding> lines;
         for (int32_t record = 20; record < 30; ++record) {
           if (record == 27) continue;
           lines.emplace_back("Record " + std::to_string(record) + " of table 1 (Customers)",
                              text::kPastRecordCount);
         }
         return lines;
       }()},
  };
  for (const auto& [damage, lines] : cases) {
    OpenSample(30);
    const std::vector<Records> records = AllRecords();
    damage();
    std::vector<std::string> expected;
    for (const auto& [item, finding] : lines) expected.push_back(Line(item, finding));

    user.overProgress.clear();
    const Outcome outcome = Verify();
    EXPECT_THAT(outcome.log, ElementsAreArray(expected));
    EXPECT_THAT(outcome.alerts,
                ElementsAre(Text(text::kVerdictStructureDamaged), Text(text::kRebuildFollows)));
    // No progress window stays behind the alerts, and the log says what the run found.
    EXPECT_THAT(user.overProgress, IsEmpty());
    EXPECT_THAT(outcome.logged, testing::HasSubstr("bookkeeping is damaged"));
    EXPECT_TRUE(AllRecords() == records);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// A sorted table is read in the order of the file, and its findings still come in the order of
// the record numbers, each conflict named against the same party.
PROCESS_TEST(VerifyTest, FindingsInASortedTableComeInTheOrderOfTheNumbers) {
  constexpr int32_t kCount = 900;
  const struct {
    std::function<void()> damage;
    std::vector<Finding> lines;
  } cases[] = {
      {[] {
         SpoilData(1, 700);
         SpoilData(1, 5);
         EditHeader(1, 300, [](RecordHeader& header) { header.length = INT32_MAX; });
       },
       {{"Record 5 of table 1 (Numbers)", text::kBadChecksum},
        {"Record 300 of table 1 (Numbers)", text::kBadLength},
        {"Record 700 of table 1 (Numbers)", text::kBadChecksum},
        {"Record 700 of table 1 (Numbers)", text::kBadChecksum},
        {"Record 5 of table 1 (Numbers)", text::kBadChecksum}}},
      {[] { EditHeader(1, 300, [](RecordHeader& header) { ++header.record; }); },
       {{"Record 300 of table 1 (Numbers)", text::kMisplaced}}},
      {[] { PointAt(1, 10, AddressOf(1, 800)); },
       {{"Record 10 of table 1 (Numbers)", text::kMisplaced},
        {"Record 800 of table 1 (Numbers)", text::kBlockConflict},
        {"Record 10 of table 1 (Numbers)", text::kBlockConflict}}},
  };
  for (const auto& [damage, lines] : cases) {
    OpenNumbers(kCount, 7);
    ASSERT_NO_FATAL_FAILURE(ScatterBySort(1));
    damage();
    EXPECT_THAT(Verify().log, ElementsAreArray(Lines(lines)));
    CloseAndEmptyFolder();
  }
}

// Records are read ahead in batches of a few thousand: damage at the edges of a batch, in a table
// in the order of its numbers and in a sorted one, is found as in a table of one batch.
PROCESS_TEST(VerifyTest, DamageAtTheEdgesOfTheBatchesReadAheadIsFound) {
  constexpr int32_t kCount = 9000;
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "in the order of the numbers");
    const struct {
      std::function<void()> damage;
      std::vector<Finding> lines;
    } cases[] = {
        {[] {
           for (const int32_t record : {0, 2047, 4096, kCount - 1}) SpoilData(1, record);
           EditHeader(1, 4095, [](RecordHeader& header) { header.length = INT32_MAX; });
         },
         {{"Record 0 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 2047 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 4095 of table 1 (Numbers)", text::kBadLength},
          {"Record 4096 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 8999 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 8999 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 4096 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 2047 of table 1 (Numbers)", text::kBadChecksum},
          {"Record 0 of table 1 (Numbers)", text::kBadChecksum}}},
        {[] { PointAt(1, 6000, AddressOf(1, 2048)); },
         {{"Record 6000 of table 1 (Numbers)", text::kBlockConflict},
          {"Record 6000 of table 1 (Numbers)", text::kMisplaced},
          {"Record 2048 of table 1 (Numbers)", text::kBlockConflict}}},
    };
    for (const auto& [damage, lines] : cases) {
      OpenNumbers(kCount, 7);
      if (sorted) {
        ASSERT_NO_FATAL_FAILURE(ScatterBySort(1));
      }
      damage();
      EXPECT_THAT(Verify().log, ElementsAreArray(Lines(lines)));
      CloseAndEmptyFolder();
    }
  }
}

// A record that moved to another segment, to an offset at which the segment it left still holds a
// sound copy of it: the records are read ahead a page of addresses at a time, and the copy must not
// be taken for the record, whose own damage is found.
PROCESS_TEST(VerifyTest, ARecordInAnotherSegmentIsNotJudgedByAStaleCopyAtItsOffset) {
  // Records 0 to 9 lie in the first segment and 10 to 19 in the second; the first are deleted, so
  // that the page's first live record is in the second segment.
  constexpr int32_t kCount = 20;
  constexpr int32_t kMoved = kCount - 1;
  OpenNumbers(kCount, 7, false, {.segmentCount = 2});
  for (int32_t record = 0; record < kCount / 2; ++record) {
    ASSERT_EQ(DeleteCurrentRecord(1, record), kNoErr);
  }
  DataFile& file = *DataFileInUse().file;
  const BlockAddress left = AddressOf(1, kMoved);
  ASSERT_EQ(SegmentOf(left), 2);
  RecordReader reader(file);
  const StoredRecord stored = reader.ReadHeader(left);
  const Result<ByteSpan> bytes = reader.ReadStored(stored);
  ASSERT_TRUE(bytes);
  const Bytes copy(bytes->begin(), bytes->end());
  // Both segments grow by a long run of blocks, past what either held, and both copies go where
  // those runs meet, so that the addresses still rise with the numbers.
  constexpr int32_t kRun = 256 << 10;
  const Result<BlockAddress> first = file.Allocate(kRun, 1);
  const Result<BlockAddress> second = file.Allocate(kRun, 2);
  ASSERT_TRUE(first && second);
  const int32_t offset = std::max(OffsetOf(*first), OffsetOf(*second));
  ASSERT_LT(offset + std::ssize(copy), std::min(OffsetOf(*first), OffsetOf(*second)) + kRun);
  Overwrite(MakeBlockAddress(2, offset), 0, copy);
  Overwrite(MakeBlockAddress(1, offset), 0, copy);
  ASSERT_EQ(file.WriteChanges(), kNoErr);
  PointAt(1, kMoved, MakeBlockAddress(1, offset));
  SpoilData(1, kMoved);
  // Found, and told as any damaged record of a page is, and nothing else.
  const std::string moved = "Record " + std::to_string(kMoved) + " of table 1 (Numbers)";
  EXPECT_THAT(Verify().log,
              ElementsAre(Line(moved, text::kBadChecksum), Line(moved, text::kBadChecksum)));
}

// A table of many batches is read far ahead of its checks: a stop while batches are still being
// read ahead ends the walk there, in the order of the numbers and in a sorted table alike, and
// nothing is called clean. A batch that holds a damaged record is checked record by record: a stop
// inside it ends the walk at that record too, and none of the damage found before it is reported.
PROCESS_TEST(VerifyTest, AStopWhileRecordsAreReadAheadEndsTheWalkThere) {
  struct Case {
    const char* what;
    int32_t count;        // more records than the batches read ahead hold
    int32_t stopAt;       // well before the last are read
    int32_t damageEvery;  // 0 for none
  };
  const Case cases[] = {{"sound batches", 40000, 4000, 0},
                        {"batches that hold a damaged record", 12000, 3000, 1000}};
  for (const Case& c : cases) {
    for (const bool sorted : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sorted ? ", sorted" : ", in the order of the numbers"));
      OpenNumbers(c.count, 7);
      if (sorted) {
        ASSERT_NO_FATAL_FAILURE(ScatterBySort(1));
      }
      for (int32_t record = 0; c.damageEvery && record < c.count; record += c.damageEvery) {
        SpoilData(1, record);
      }
      const auto before = FilesOnDisk();
      int32_t last = 0;
      user.onProgress = [&](int32_t count, int32_t) {
        if (!user.progressTitles.back().starts_with("Checking the records of")) return false;
        last = count;
        return count >= c.stopAt;
      };
      const Outcome stopped = Verify(VerifyMode::kRepair);
      user.onProgress = {};
      EXPECT_THAT(stopped.log, ElementsAre(Text(text::kVerifyStopped)));
      EXPECT_THAT(stopped.alerts, IsEmpty());
      EXPECT_EQ(last, c.stopAt);
      EXPECT_TRUE(FilesOnDisk() == before);
      CloseAndEmptyFolder();
    }
  }
}

// Reads of the data file that start to fail at any point of a verify or a repair: the file is never
// called clean, and no record is dropped for what could not be read.
PROCESS_TEST(VerifyTest, ReadsThatFailPartwayAreNeverCalledCleanAndDropNothing) {
  for (const VerifyMode mode : {VerifyMode::kVerify, VerifyMode::kRepair}) {
    OpenSample(30);
    const std::vector<Records> records = AllRecords();
    const auto before = FilesOnDisk();
    for (int call = 1;; ++call) {
      SCOPED_TRACE((mode == VerifyMode::kRepair ? "repair, read " : "verify, read ") +
                   std::to_string(call));
      Outcome outcome;
      bool fired = false;
      {
        const test::ScopedFault fault({.calls = {SystemCall::kRead},
                                       .first = call,
                                       .times = test::kForever,
                                       .pathHolds = ".ZQD"});
        outcome = Verify(mode);
        fired = fault.Fired();
      }
      if (!fired) {
        EXPECT_THAT(outcome.alerts, ElementsAre(Text(text::kVerdictClean)));
        break;
      }
      EXPECT_THAT(outcome.alerts, testing::Not(Contains(Text(text::kVerdictClean))));
      Reopen();
      ASSERT_TRUE(AllRecords() == records);
      ASSERT_TRUE(FilesOnDisk() == before);
      user.errors.clear();
    }
    CloseAndEmptyFolder();
  }
}

// The checksum of a record longer than 64 KB covers only the start of its data, which is read and
// judged apart from the rest: such a record is sound, damage there is found, and a read of it
// that fails drops nothing.
PROCESS_TEST(VerifyTest, ALongRecordIsJudgedByItsStartAndNotDroppedWhenItCannotBeRead) {
  OpenSampleWithALongRecord();
  const std::vector<Records> records = AllRecords();
  EXPECT_THAT(Verify().alerts, ElementsAre(Text(text::kVerdictClean)));
  EXPECT_THAT(Verify(VerifyMode::kRepair).alerts, ElementsAre(Text(text::kVerdictClean)));
  Reopen();
  ASSERT_TRUE(AllRecords() == records);
  const auto before = FilesOnDisk();
  for (int call = 1;; ++call) {
    SCOPED_TRACE("read " + std::to_string(call));
    Outcome outcome;
    bool fired = false;
    {
      const test::ScopedFault fault({.calls = {SystemCall::kRead},
                                     .first = call,
                                     .times = test::kForever,
                                     .pathHolds = ".ZQD"});
      outcome = Verify(VerifyMode::kRepair);
      fired = fault.Fired();
    }
    if (!fired) break;
    EXPECT_THAT(outcome.alerts, testing::Not(Contains(Text(text::kVerdictClean))));
    Reopen();
    ASSERT_TRUE(AllRecords() == records);
    ASSERT_TRUE(FilesOnDisk() == before);
    user.errors.clear();
  }

  SpoilData(kCustomers, kLongRecord);
  EXPECT_THAT(Verify().log,
              ElementsAre(Line("Record 2 of table 1 (Customers)", text::kBadChecksum),
                          Line("Record 2 of table 1 (Customers)", text::kBadChecksum)));
}

PROCESS_TEST(VerifyTest, RecordsThatCannotBeReachedAreNeverDropped) {
  OpenSample(30);
  Overwrite(DataFileInUse().file->tables[kOrders].addressIndex, 0, Hex("00 00 00 70"));
  Reopen();
  const auto before = FilesOnDisk();
  questions.acceptsDefaultName = false;
  EXPECT_THAT(Verify(VerifyMode::kRepair).log,
              Contains(Line("Record 59 of table 2 (Orders)", text::kUnreadable)));
  EXPECT_TRUE(FilesOnDisk() == before);
}

PROCESS_TEST(VerifyTest, AStopOrAFailureIsNeverCalledClean) {
  OpenSample(30);
  ASSERT_EQ(DataFileInUse().file->WriteDataFileStateWord(OperationState::kFlushing), kNoErr);
  const auto before = FilesOnDisk();
  StopAt("Checking the records of Orders", 5);
  const Outcome stopped = Verify(VerifyMode::kRepair);
  EXPECT_THAT(stopped.log, ElementsAre(Text(text::kVerifyStopped)));
  EXPECT_THAT(stopped.alerts, IsEmpty());
  EXPECT_TRUE(FilesOnDisk() == before);
  user.onProgress = {};

  // The block maps are copied into memory of the verify's own.
  const struct {
    test::Fault fault;
    std::vector<std::string> alerts;
    size_t errors;
  } cases[] = {
      {{.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = ".ZQD"},
       {Text(text::kVerdictBitmapsUnreadable)},
       0},
      {{.calls = {SystemCall::kWrite}, .times = test::kForever, .pathHolds = ".ZQD"}, {}, 1},
      {{.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever},
       {Text(text::kVerdictNoMemory)},
       0},
  };
  for (const auto& [fault, alerts, errors] : cases) {
    user.errors.clear();
    const test::ScopedFault failing(fault);
    EXPECT_EQ(Verify().alerts, alerts);
    EXPECT_TRUE(failing.Fired());
    EXPECT_EQ(user.errors.size(), errors);
    EXPECT_TRUE(FilesOnDisk() == before);
  }

  // A change that waits to be written first, and cannot be: nothing is walked, the outcome says
  // why, and the change is written once the disk has room.
  user.errors.clear();
  const int32_t added = AddRecord(kOrders, {FieldValue::Longint(999)});
  {
    const test::ScopedFault full({.calls = {SystemCall::kWrite},
                                  .error = kErrDiskFull,
                                  .times = test::kForever,
                                  .pathHolds = ".ZQD"});
    EXPECT_THAT(Verify().alerts, IsEmpty());
  }
  EXPECT_THAT(user.ErrorCodes(), Contains(kErrDiskFull));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("Failed. The disk is full."));
  user.errors.clear();
  Reopen();
  EXPECT_EQ(ValueOf(kOrders, added, 1).number, 999);
  ExpectClean();
}

// A repair whose writes fail is told as a failure, in the main window and in the log, and never as
// the damaged records removed. It drops nothing that a later write could take to the disk unsaid:
// once the disk has room, the next repair finds the record and removes it.
PROCESS_TEST(VerifyTest, ARepairWhoseWritesFailIsToldAsAFailure) {
  OpenSample(30);
  SpoilData(kOrders, 9);
  user.errors.clear();
  {
    const test::ScopedFault full({.calls = {SystemCall::kWrite},
                                  .error = kErrDiskFull,
                                  .times = test::kForever,
                                  .pathHolds = ".ZQD"});
    const Outcome repaired = Verify(VerifyMode::kRepair);
    EXPECT_TRUE(full.Fired());
    EXPECT_THAT(repaired.alerts, ElementsAre(Text(text::kVerdictRepairing)));
    EXPECT_THAT(repaired.logged, HasSubstr(": Failed. The disk is full."));
  }
  EXPECT_THAT(user.ErrorCodes(), Contains(kErrDiskFull));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_EQ(gLastOutcome->operation, Text(text::kRepairTitle));
  EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("Failed. The disk is full."));
  EXPECT_THAT(gLastOutcome->verdict, testing::Not(HasSubstr("removed")));

  // The indexes that the repair had retired are built at the opening, which meets the damaged
  // record and says so.
  Reopen();
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  user.errors.clear();
  EXPECT_THAT(Verify(VerifyMode::kRepair).logged, HasSubstr(": 1 damaged record was removed"));
  Reopen();
  ExpectClean();
}

// The sizes of the index pages are read ahead a page of the index's address table at a time. The
// first page of the next one is judged by its own sizes, as is the last of the first; an index
// that runs past that page of its table is clean while it is sound.
PROCESS_TEST(VerifyTest, IndexPagesOnEitherSideOfAPageOfTheirAddressTableAreJudgedByTheirOwnSizes) {
  constexpr int32_t kCount = 26'000;  // some 550 pages of an index built at once
  OpenNumbers(kCount, 7, true);
  const int number = (*TableFields(1))[1].indexNumber;
  ASSERT_GT(DataFileInUse().file->indexes[number].pageCount, kIndexPagesPerTablePage);
  ExpectClean();

  std::vector<std::string> lines;
  for (const int32_t page : {kIndexPagesPerTablePage - 1, kIndexPagesPerTablePage}) {
    Overwrite(DataFileInUse().file->IndexPageAddress(number, page)->address, 2, Hex("00 00"));
    lines.push_back(Line("Index [Numbers]Id, page " + std::to_string(page), text::kBadKeyCount));
  }
  EXPECT_THAT(Verify().log, ElementsAreArray(lines));
}

// An index whose key names a field that its table does not have, or a table that the structure
// does not have, is still checked, under a name that says so, and its damage is found.
PROCESS_TEST(VerifyTest, AnIndexOfAFieldOrTableThatIsNotThereIsCheckedUnderANameThatSaysSo) {
  const struct {
    const char* what;
    int table;
    int field;
    const char* stage;
  } cases[] = {{"a field", 1, 3, "Checking the index on ? in Numbers"},
               {"a table", 2, 1, "Checking the index on ? in "}};
  for (const auto& [what, table, field, stage] : cases) {
    SCOPED_TRACE(what);
    OpenNumbers(3000, 7, true);
    const int number = (*TableFields(1))[1].indexNumber;
    DataIndex& index = DataFileInUse().file->indexes[number];
    Overwrite(DataFileInUse().file->IndexPageAddress(number, 0)->address, 2, Hex("00 00"));
    const auto path = index.path;
    index.path.table = table;
    index.path.field = field;
    user.progressTitles.clear();
    EXPECT_THAT(Verify().log, Contains(Line("Index ????????????, page 0", text::kBadKeyCount)));
    EXPECT_THAT(user.progressTitles, Contains(stage));
    DataFileInUse().file->indexes[number].path = path;
    CloseAndEmptyFolder();
  }
}

// One set of worker threads works for a process at a time. While another walk holds them, the
// verify judges the records that it reads ahead on its own thread, and finds just what it finds
// with them, reading the file no more often: nothing in a sound file, and each damaged record once
// in each walk.
PROCESS_TEST(VerifyTest, WithTheWorkerThreadsTakenTheRecordsReadAheadAreJudgedAllTheSame) {
  constexpr int32_t kCount = 5000;
  OpenNumbers(kCount, 7);
  const std::string dataFile(DataFileInUse().dataFileName.View());
  // The reads of the data file by a verify that finds it clean.
  const auto readsOfACleanVerify = [&] {
    int reads = 0;
    const ScopedValue hook(gFaultHook, [&](SystemCall call, std::string_view path) {
      reads += call == SystemCall::kRead && path.find(dataFile) != path.npos;
      return kNoErr;
    });
    ExpectClean();
    return reads;
  };
  const int withThreads = readsOfACleanVerify();

  const RecordReader bounds(*DataFileInUse().file);
  RecordsAhead holder(*DataFileInUse().file, bounds, {});
  ASSERT_TRUE(holder.Add(AddressOf(1, 0), 0));
  // Handing out its batch starts the threads, which it keeps until it goes.
  ASSERT_TRUE(holder.TakeBatch());
  EXPECT_LE(readsOfACleanVerify(), withThreads);
  SpoilData(1, 2047);
  EXPECT_THAT(Verify().log,
              ElementsAre(Line("Record 2047 of table 1 (Numbers)", text::kBadChecksum),
                          Line("Record 2047 of table 1 (Numbers)", text::kBadChecksum)));
}

}  // namespace
}  // namespace zq

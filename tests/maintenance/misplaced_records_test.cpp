#include <limits>
#include <numeric>

#include "foundation/text/number_format.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/texts.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/file/renumbering.h"

// Sound records whose headers name other numbers than their places: what a sort leaves when it is
// cut short while it renumbers the headers, and what the repair and the rebuild keep of them.

namespace zq {
namespace {

namespace text = maintenance_text;
using testing::ElementsAre;
using testing::HasSubstr;

class MisplacedRecordsTest : public MaintenanceTest {
 protected:
  static constexpr int32_t kCount = 3000;
  static constexpr int32_t kGroups = 7;

  // The table of Numbers by group, as a sort would number it: the old number of each new one.
  static std::vector<int32_t> SortedByGroup() {
    std::vector<int32_t> order(kCount);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [](int32_t number) { return number % kGroups; });
    return order;
  }

  // The first `renumbered` headers in the order of the file given their numbers in that order, as
  // the sort writes them, with the table list still on the old address table. Gives how many
  // headers changed.
  static int32_t RenumberHeaders(int32_t renumbered, bool marked) {
    const std::vector<int32_t> order = SortedByGroup();
    std::vector<int32_t> newNumber(kCount);
    for (int32_t number = 0; number < kCount; ++number) newNumber[order[number]] = number;
    int32_t changed = 0;
    for (int32_t old = 0; old < renumbered; ++old) {
      changed += newNumber[old] != old;
      EditHeader(1, old, [&](RecordHeader& header) { header.record = newNumber[old]; });
    }
    if (marked) {
      // The address table of the new numbers, beside the old one, and the mark that leads to it.
      DataFile& file = *DataFileInUse().file;
      DataTable& table = file.tables[1];
      std::vector<BlockAddress> pages;
      for (int32_t first = 0; first < kCount; first += kRecordsPerAddressPage) {
        std::vector<AddressEntry> entries;
        for (int32_t number = first; number < std::min(kCount, first + kRecordsPerAddressPage);
             ++number) {
          entries.push_back({AddressOf(1, order[number]), 0});
        }
        const BlockAddress page = *file.Allocate(kRecordAddressPageSize);
        Bytes stored = EncodeAddressEntries(entries, file.order);
        stored.resize(kRecordAddressPageSize);
        Overwrite(page, 0, stored);
        pages.push_back(page);
      }
      Bytes directory = EncodeWords(pages, file.order);
      directory.resize(kRecordAddressIndexSize);
      const BlockAddress place = *file.Allocate(kRecordAddressIndexSize);
      Overwrite(place, 0, directory);
      table.renumberingTo = place;
      EXPECT_EQ(file.WriteChanges(), kNoErr);
    }
    return changed;
  }

  // The data of the records, whatever their numbers.
  static std::vector<Bytes> Contents(const Records& records) {
    std::vector<Bytes> contents = InOrder(records);
    std::ranges::sort(contents);
    return contents;
  }

  static void ExpectIndexFindsEachRecord(const Records& records) {
    ASSERT_EQ(WaitForIndexRequests(), kNoErr);
    for (const auto& [number, data] : records) {
      ASSERT_EQ(FindByIndex(1, ValueOf(1, number, 1).number), number);
    }
  }
};

// A file that a sort cut short has left with some headers renumbered and nothing that says so: each
// such record is misplaced, and the repair keeps every one under the number of its place.
PROCESS_TEST(MisplacedRecordsTest, AHalfRenumberedTableIsKeptWholeByTheRepair) {
  OpenNumbers(kCount, kGroups, true);
  const Records before = RecordsOf(1);
  const int32_t changed = RenumberHeaders(kCount / 2, false);
  ASSERT_GT(changed, kCount / 4);
  Reopen();

  const Outcome found = Verify();
  EXPECT_EQ(std::ssize(found.log), changed);
  EXPECT_THAT(found.log, testing::Each(HasSubstr(Text(text::kMisplaced))));
  EXPECT_THAT(found.alerts, ElementsAre(Text(text::kVerdictDamaged)));

  EXPECT_THAT(Verify(VerifyMode::kRepair).alerts, ElementsAre(Text(text::kVerdictRepairing)));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict,
              HasSubstr(FormatCount(0) + Text(text::kDamagedRecordsRemoved)));
  EXPECT_THAT(gLastOutcome->verdict,
              HasSubstr(FormatCount(changed) + Text(text::kMisplacedRecordsKept)));
  Reopen();
  EXPECT_TRUE(RecordsOf(1) == before);
  ExpectIndexFindsEachRecord(before);
  ExpectClean();
}

// One that bears the mark is put in the new order when it is opened, however far the headers got;
// the indexes are built again for the new numbers.
PROCESS_TEST(MisplacedRecordsTest, AMarkedTableIsFinishedInTheNewOrderWhenOpened) {
  for (const int32_t renumbered : {0, kCount / 2, kCount}) {
    SCOPED_TRACE(std::to_string(renumbered) + " headers renumbered");
    OpenNumbers(kCount, kGroups, true);
    const Records before = RecordsOf(1);
    RenumberHeaders(renumbered, true);
    Reopen();
    EXPECT_EQ(DataFileInUse().file->tables[1].renumberingTo, kNoAddress);
    const std::vector<int32_t> order = SortedByGroup();
    const Records after = RecordsOf(1);
    ASSERT_EQ(after.size(), before.size());
    for (int32_t number = 0; number < kCount; ++number) {
      ASSERT_TRUE(after.at(number) == before.at(order[number])) << "record " << number;
    }
    ExpectIndexFindsEachRecord(after);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// A mark that does not lead to an address table of the table's own records is no sort's: the
// opening drops it and gives no header another number.
PROCESS_TEST(MisplacedRecordsTest, AMarkThatLeadsElsewhereIsDroppedAndNoRecordMoves) {
  for (const bool onARecord : {false, true}) {
    SCOPED_TRACE(onARecord ? "a mark on a record's blocks" : "a mark past the file's end");
    OpenNumbers(kCount, kGroups, true);
    const Records before = RecordsOf(1);
    DataFile& file = *DataFileInUse().file;
    file.tables[1].renumberingTo =
        onARecord ? AddressOf(1, 5) : std::numeric_limits<BlockAddress>::max();
    ASSERT_EQ(file.WriteChanges(), kNoErr);
    Reopen();
    EXPECT_EQ(DataFileInUse().file->tables[1].renumberingTo, kNoAddress);
    EXPECT_TRUE(RecordsOf(1) == before);
    CloseAndEmptyFolder();
  }
}

// Damage on that scale is more likely in what names the records than in the records: past a share,
// the repair hands over to the rebuild.
PROCESS_TEST(MisplacedRecordsTest, ARepairThatWouldRemoveAQuarterOfATableRebuildsInstead) {
  const struct {
    int32_t count;
    int32_t spoilt;
    bool rebuilds;
  } cases[] = {{64, 16, false}, {68, 17, true}, {69, 17, false}};
  for (const auto& [count, spoilt, rebuilds] : cases) {
    SCOPED_TRACE(std::to_string(spoilt) + " of " + std::to_string(count));
    OpenNumbers(count, kGroups);
    for (int32_t record = 0; record < spoilt; ++record) SpoilData(1, record * 2);
    Records expected = RecordsOf(1);
    for (int32_t record = 0; record < spoilt; ++record) expected.erase(record * 2);
    const Outcome repaired = Verify(VerifyMode::kRepair);
    if (rebuilds) {
      ASSERT_GE(repaired.alerts.size(), 2u);
      EXPECT_EQ(repaired.alerts[0], Text(text::kTooManyToRemove));
      EXPECT_EQ(repaired.alerts[1], Text(text::kRebuildFollows));
      EXPECT_TRUE(gDataFileRebuilt);
    } else {
      EXPECT_THAT(repaired.alerts, ElementsAre(Text(text::kVerdictRepairing)));
    }
    EXPECT_TRUE(Contents(RecordsOf(1)) == Contents(expected));
    CloseAndEmptyFolder();
  }
}

// Two sound records under one number are both kept by the rebuild: the newer keeps the number, the
// other goes to the end of the table, and the count is told. A copy of the same data is kept once.
PROCESS_TEST(MisplacedRecordsTest, TheRebuildKeepsBothRecordsThatClaimOneNumber) {
  OpenNumbers(kCount, kGroups, true);
  const Records before = RecordsOf(1);
  RenumberHeaders(kCount / 2, false);
  Reopen();
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_TRUE(Contents(RecordsOf(1)) == Contents(before));
  ExpectIndexFindsEachRecord(RecordsOf(1));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, HasSubstr(Text(text::kSharedNumbersGiven)));
  ExpectClean();
}

}  // namespace
}  // namespace zq

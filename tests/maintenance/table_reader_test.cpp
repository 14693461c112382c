#include "maintenance/table_reader.h"

#include <filesystem>

#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/sort_table.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "platform/system/scoped.h"
#include "selection/sort/sort.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

// What a reader hands out for one number.
struct Handed {
  RecordState state;
  BlockAddress address;
  Bytes header;  // as encoded, for a sound record
  Bytes data;
  bool operator==(const Handed&) const = default;
};

class TableReaderTest : public MaintenanceTest {
 protected:
  static constexpr int32_t kCount = 12000;
  // Twelve batches, each spread over the whole file.
  static constexpr int32_t kSmallBatch = 1000;

  void OpenScattered(const SampleOptions& layout = {}) {
    OpenNumbers(kCount, 7, false, layout);
    AddSortCriterion(1, {.field = 2});
    ASSERT_EQ(SortTable(1, SortOrder::kAsSet), kNoErr);
    Reopen();
  }

  // Counts the reads of the data file, and makes every call of that kind on a scratch file fail
  // when asked.
  std::vector<Handed> ReadAll(int32_t batchSize, std::optional<SystemCall> scratchFails = {},
                              TableReader::Wanted wanted = TableReader::Wanted::kData) {
    const std::string dataFile(DataFileInUse().dataFileName.View());
    dataFileReads = 0;
    const ScopedValue hook(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (call == SystemCall::kRead && path.find(dataFile) != path.npos) ++dataFileReads;
      return call == scratchFails && path.ends_with(".bat") ? kErrDiskFull : kNoErr;
    });
    std::vector<Handed> handed;
    TableReader reader(*DataFileInUse().file, 1, wanted, batchSize);
    while (const StoredRecord* record = reader.Next()) {
      Handed& each = handed.emplace_back(record->state, record->address);
      if (record->state != RecordState::kSound) continue;
      const auto header = record->header.Encode();
      each.header.assign(header.begin(), header.end());
      if (wanted == TableReader::Wanted::kHeaders) continue;
      const Result<ByteSpan> data = reader.NativeData();
      EXPECT_TRUE(data);
      if (data) each.data.assign(data->begin(), data->end());
    }
    return handed;
  }

  // What reading each record at the address that the table gives it finds, number by number.
  static std::vector<Handed> ReadEachAtItsAddress() {
    RecordReader reader(*DataFileInUse().file);
    std::vector<Handed> handed;
    for (int32_t number = 0; number < kCount; ++number) {
      const BlockAddress address = AddressOf(1, number);
      if (address < 0) {
        handed.push_back({RecordState::kDeleted, kNoAddress});
        continue;
      }
      StoredRecord record;
      reader.ReadRecord(address, 1, number, record);
      Handed& each = handed.emplace_back(record.state, record.address);
      if (record.state != RecordState::kSound) continue;
      const auto header = record.header.Encode();
      each.header.assign(header.begin(), header.end());
      const Result<ByteSpan> data = reader.ReadNativeData(record);
      if (data) each.data.assign(data->begin(), data->end());
    }
    return handed;
  }

  static bool ScratchFilesRemain() {
    for (const auto& entry :
         std::filesystem::directory_iterator(TbxVolumeFolder(VolumeRef::kTemporary))) {
      if (entry.path().extension() == ".bat") return true;
    }
    return false;
  }

  int dataFileReads = 0;
};

// The batches of a scattered table are put aside in one walk of the file, and handed out as one
// batch of the whole table would hand them out. A scratch file that cannot be written costs only
// the walks.
PROCESS_TEST(TableReaderTest, AScatteredTableIsWalkedOnceForAllItsBatches) {
  OpenScattered();
  const std::vector<Handed> whole = ReadAll(TableReader::kBatchSize);
  const int oneWalk = dataFileReads;
  ASSERT_EQ(std::ssize(whole), kCount);

  // Batch by batch, the file is read twelve times over; the address pages are read more often.
  EXPECT_TRUE(ReadAll(kSmallBatch) == whole);
  EXPECT_LE(dataFileReads, 2 * oneWalk);
  EXPECT_FALSE(ScratchFilesRemain());

  EXPECT_TRUE(ReadAll(kSmallBatch, SystemCall::kWrite) == whole);
  EXPECT_GT(dataFileReads, 5 * oneWalk);
  EXPECT_FALSE(ScratchFilesRemain());

  constexpr auto kHeaders = TableReader::Wanted::kHeaders;
  EXPECT_TRUE(ReadAll(kSmallBatch, {}, kHeaders) == ReadAll(TableReader::kBatchSize, {}, kHeaders));
}

// The records of a batch are fetched in the order of the file before they are handed out: a stop
// while they are fetched ends the walk there, and the copy with it, reading no more of the file.
PROCESS_TEST(TableReaderTest, AStopWhileABatchIsFetchedEndsTheWalkThere) {
  OpenScattered();
  constexpr int32_t kStopAt = 1000;
  bool stopped = false;
  int readsAfterTheStop = 0;
  const std::string dataFile(DataFileInUse().dataFileName.View());
  const ScopedValue hook(gFaultHook, [&](SystemCall call, std::string_view path) {
    readsAfterTheStop += stopped && call == SystemCall::kRead && path.find(dataFile) != path.npos;
    return kNoErr;
  });
  user.onProgress = [&](int32_t count, int32_t) {
    if (!user.progressTitles.back().starts_with("Copying the records of")) return false;
    return stopped = stopped || count >= kStopAt;
  };
  EXPECT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}),
            kErrUserCancelled);
  user.onProgress = {};
  EXPECT_TRUE(stopped);
  EXPECT_EQ(readsAfterTheStop, 0);
}

// Fetching a scattered batch takes the first half of its stretch of the thermometer, handing its
// records out the rest: the copy's thermometer only goes forward, to the count of the table.
PROCESS_TEST(TableReaderTest, TheThermometerOfAScatteredTableOnlyGoesForward) {
  OpenScattered();
  std::vector<int32_t> shown;
  user.onProgress = [&](int32_t count, int32_t) {
    if (user.progressTitles.back().starts_with("Copying the records of")) shown.push_back(count);
    return false;
  };
  ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}), kNoErr);
  user.onProgress = {};
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(std::ranges::is_sorted(shown));
  EXPECT_EQ(shown.back(), kCount);
}

// Records of the older orders are put aside converted, and handed out as from the file; a scratch
// file that cannot be read back costs the walks of the batches that it held.
PROCESS_TEST(TableReaderTest, RecordsOfEveryOrderComeBackFromTheScratchFileAsFromTheFile) {
  OpenScattered();
  const std::vector<Handed> native = ReadAll(TableReader::kBatchSize);
  CloseAndEmptyFolder();
  OpenScattered({.order = ByteOrder::kBig, .markerOf = EveryMarkerInTurn});
  const std::vector<Handed> whole = ReadAll(TableReader::kBatchSize);
  ASSERT_EQ(whole.size(), native.size());
  int notNative = 0;
  for (size_t number = 0; number < whole.size(); ++number) {
    ASSERT_EQ(whole[number].state, RecordState::kSound);
    notNative += RecordHeader::Decode(whole[number].header).Order() != kNativeOrder;
    ASSERT_TRUE(whole[number].data == native[number].data) << number;
  }
  EXPECT_GT(notNative, kCount / 2);

  EXPECT_TRUE(ReadAll(kSmallBatch) == whole);
  const int spilled = dataFileReads;
  EXPECT_TRUE(ReadAll(kSmallBatch, SystemCall::kRead) == whole);
  EXPECT_GT(dataFileReads, spilled);
  EXPECT_FALSE(ScratchFilesRemain());
}

// Damage shows as it does in one batch, and as reading each record at its own address shows it: a
// record that does not read back sound is read again at its turn, and a table whose records are not
// each at their own address is fetched batch by batch.
PROCESS_TEST(TableReaderTest, DamageIsHandedOutAsFromOneBatch) {
  OpenScattered();
  // Each adds to the ones before; after the first two, the walk no longer adds up.
  const std::vector<std::function<void()>> damages = {
      [] { SpoilData(1, 4321); },
      [] { PointAt(1, 11999, -1); },
      // The record met first names the other, which the walk meets later.
      [] {
        const auto [first, second] = std::minmax(
            {9000, 9001}, [](int32_t a, int32_t b) { return AddressOf(1, a) < AddressOf(1, b); });
        EditHeader(1, first, [&](RecordHeader& header) { header.record = second; });
      },
      [] { PointAt(1, 77, AddressOf(1, 7000)); },
  };
  for (size_t damage = 0; damage < damages.size(); ++damage) {
    SCOPED_TRACE(damage);
    damages[damage]();
    const std::vector<Handed> whole = ReadAll(TableReader::kBatchSize);
    EXPECT_TRUE(whole == ReadEachAtItsAddress());
    EXPECT_TRUE(ReadAll(kSmallBatch) == whole);
    EXPECT_NE(std::ranges::count(whole, RecordState::kSound, &Handed::state), kCount);
  }
  EXPECT_FALSE(ScratchFilesRemain());
}

// A scattered batch is fetched over the first half of its stretch of the thermometer and handed
// out over the second: the count never falls behind the records handed out, and comes to the
// total only when the last of them is done.
PROCESS_TEST(TableReaderTest, AFetchedBatchShowsItsTotalOnlyOnceItsLastRecordIsHandedOut) {
  OpenScattered();
  int32_t handed = 0;
  std::vector<int32_t> counts;
  user.onProgress = [&](int32_t count, int32_t) {
    if (handed == 0) {
      EXPECT_LE(count, kCount / 2);
    }
    if (handed > 0 && handed < kCount) {
      EXPECT_GE(count, handed);
      EXPECT_LT(count, kCount) << "with " << handed << " records handed out";
    }
    counts.push_back(count);
    return false;
  };
  {
    const ScopedThermometer thermometer("Reading", ThermometerKind::kForeground, "records", kCount);
    // The whole table as one batch, which is fetched rather than put aside.
    TableReader reader(*DataFileInUse().file, 1, TableReader::Wanted::kHeaders, kCount);
    while (reader.Next()) ++handed;
  }
  user.onProgress = {};
  EXPECT_EQ(handed, kCount);
  EXPECT_TRUE(std::ranges::is_sorted(counts));
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), kCount);
}

// A walk of the headers alone, as the verify's, puts aside no record's data: its scratch file
// holds less than the records' headers and data together.
PROCESS_TEST(TableReaderTest, AWalkOfTheHeadersPutsAsideNoData) {
  OpenScattered();
  const size_t dataSize = ReadAll(TableReader::kBatchSize).front().data.size();
  ASSERT_GT(dataSize, 0u);
  std::optional<uintmax_t> scratchSize;
  TableReader reader(*DataFileInUse().file, 1, TableReader::Wanted::kHeaders, kSmallBatch);
  // The batches are all put aside before the first record is handed out.
  ASSERT_TRUE(reader.Next());
  for (const auto& entry :
       std::filesystem::directory_iterator(TbxVolumeFolder(VolumeRef::kTemporary))) {
    if (entry.path().extension() == ".bat") scratchSize = entry.file_size();
  }
  ASSERT_TRUE(scratchSize);
  EXPECT_LT(*scratchSize, kCount * (RecordHeader::kSize + dataSize));
  int32_t handed = 1;
  while (reader.Next()) ++handed;
  EXPECT_EQ(handed, kCount);
}

}  // namespace
}  // namespace zq

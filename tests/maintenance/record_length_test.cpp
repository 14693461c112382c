/*
 * Damages the length field of one old-layout record and checks that verify with repair, rebuild
 * and copy each drop that record alone. The fixture first saves what every table should still
 * hold, then edits the header and reopens the database. The single test runs each wrong length
 * through each operation on a fresh sample, comparing the surviving records and the reported texts
 * with that saved state.
 */
#include "foundation/text/number_format.h"
#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

namespace text = maintenance_text;

// An old-layout record has no checksum, so only its data can show that its length is wrong: one
// that runs on past them takes the records after it for its own. Verify, rebuild and copy all
// leave it out, and keep every sound record, each as it was stored.
class RecordLength : public MaintenanceTest {
 protected:
  static constexpr int32_t kWrongRecord = 50;  // of the orders, in the old layout

  enum class Operation { kVerify, kRebuild, kCopy };

  // The expected records are read before the header is edited, so they owe nothing to how a
  // damaged file is read. The callback gets the stored length and the room left in the segment,
  // and returns the length to write.
  void OpenWithWrongLength(int32_t (*wrongLength)(int32_t length, int64_t toSegmentEnd)) {
    OpenSample(150, {.order = ByteOrder::kBig, .markerOf = EveryMarkerInTurn});
    ASSERT_EQ(EveryMarkerInTurn(kWrongRecord), RecordMarker::kOldBigEndian);
    sound_ = AllRecords();
    // Tables are numbered from 1 but the vector starts at 0, hence the - 1. Erasing must remove
    // exactly one entry, or the record was not in the sample.
    ASSERT_EQ(sound_[kOrders - 1].erase(kWrongRecord), 1u);
    const BlockAddress address = AddressOf(kOrders, kWrongRecord);
    // The most data bytes the record could have before its segment ends, its header already taken
    // off.
    const int64_t toSegmentEnd = DataFileInUse().file->segments[SegmentOf(address)].size -
                                 OffsetOf(address) - RecordHeader::kSize;
    EditHeader(kOrders, kWrongRecord, [&](RecordHeader& header) {
      header.length = wrongLength(header.length, toSegmentEnd);
    });
    Reopen();
  }

  int64_t SoundCount() const {
    int64_t count = 0;
    for (const Records& table : sound_) count += std::ssize(table);
    return count;
  }

  // Indexed by table number less one, without the damaged record; filled anew by
  // OpenWithWrongLength.
  std::vector<Records> sound_;
};

struct WrongLength {
  const char* what;
  int32_t (*length)(int32_t length, int64_t toSegmentEnd);
};

// With 1000 bytes of room the first case writes 1001, whatever the old length; the second turns a
// length of 80 into 380.
const WrongLength kWrongLengths[] = {
    {"one byte past the segment",
     [](int32_t, int64_t toSegmentEnd) { return int32_t(toSegmentEnd + 1); }},
    {"300 bytes too long", [](int32_t length, int64_t) { return length + 300; }},
};

PROCESS_TEST(RecordLength, AnOldLayoutRecordLongerThanItsDataIsLeftOutAndNoOtherIsLost) {
  for (const auto& [what, length] : kWrongLengths) {
    for (const Operation operation : {Operation::kVerify, Operation::kRebuild, Operation::kCopy}) {
      // Indexed by the value of Operation, so the names must keep the order of the enumerators.
      constexpr const char* kNames[] = {"verify and repair", "rebuild", "copy"};
      SCOPED_TRACE(std::string(what) + ", " + kNames[int(operation)]);
      // A failed ASSERT in the helper returns only from the helper; this wrapper ends the test as
      // well.
      ASSERT_NO_FATAL_FAILURE(OpenWithWrongLength(length));
      switch (operation) {
        case Operation::kVerify: {
          const Outcome outcome = Verify(VerifyMode::kRepair);
          EXPECT_THAT(outcome.log, testing::ElementsAre("Record 50 of table 2 (Orders)" +
                                                        Text(text::kBadLength)));
          EXPECT_THAT(outcome.alerts, testing::ElementsAre(Text(text::kVerdictRepairing)));
          EXPECT_TRUE(AllRecords() == sound_);
          break;
        }
        case Operation::kRebuild:
          ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
          ASSERT_TRUE(gLastOutcome);
          EXPECT_THAT(gLastOutcome->verdict,
                      testing::StartsWith(FormatCount(SoundCount()) +
                                          GetIndexedString(text::kRecordsKeptIn).ToString()));
          questions.WillChoose(folder / "Sample_2.ZQD");
          Reopen();
          EXPECT_TRUE(AllRecords() == sound_);
          break;
        case Operation::kCopy:
          ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](auto) {}), kNoErr);
          ASSERT_TRUE(gLastOutcome);
          EXPECT_THAT(gLastOutcome->verdict,
                      testing::StartsWith(FormatCount(SoundCount()) +
                                          GetIndexedString(text::kRecordsCopiedInto).ToString()));
          // The record left out is told, as one that the copy does not hold.
          EXPECT_THAT(gLastOutcome->verdict,
                      testing::HasSubstr(". 1" + Text(text::kDamagedRecordLeft) + '.'));
          Reopen();
          // Compared through InOrder, unlike the other two operations, whose records must match
          // sound_ directly.
          for (int table = 1; table <= TableCount(); ++table) {
            EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(sound_[table - 1])) << table;
          }
          break;
      }
      ExpectClean();
      CloseAndEmptyFolder();
    }
  }
}

}  // namespace
}  // namespace zq

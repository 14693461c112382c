#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/record_reader.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "storage/access/data_access.h"
#include "storage/records/record_load.h"

// A field table whose values share bytes: one flipped byte of an offset does it, and neither the
// checksum nor a check of each entry alone shows it. Converting such a record from big-endian
// swaps the bytes of one value inside another.

namespace zq {
namespace {

namespace text = maintenance_text;
using testing::ElementsAre;

class FieldTableTest : public MaintenanceTest {
 protected:
  static constexpr int kDateField = 3;
  static constexpr int kAmountField = 5;
  static constexpr size_t kEntriesOffset = 8;

  // Moves the order's date to start a byte before its amount, over the item's last byte, and gives
  // the record the checksum of its new data, so that only its field table is wrong.
  static void OverlapDateWithAmount(int32_t record) {
    RecordReader reader(*DataFileInUse().file);
    const BlockAddress address = AddressOf(kOrders, record);
    RecordHeader header = reader.ReadHeader(address).header;
    const ByteSpan stored = *reader.ReadStored({.address = address, .header = header});
    Bytes data(stored.begin() + RecordHeader::kSize, stored.end());
    const ByteOrder order = header.Order();
    const auto offsetOf = [&](int field) {
      return data.data() + kEntriesOffset + PackedFieldEntry::kSize * (field - 1) + 2;
    };
    const auto amount = LoadInteger<uint16_t>(offsetOf(kAmountField), order);
    StoreInteger<uint16_t>(offsetOf(kDateField), uint16_t(amount - 1), order);
    if (header.marker != RecordMarker::kOldBigEndian) {
      const uint16_t sum = XorFoldChecksum(data);
      header.checksum = order == kNativeOrder ? sum : SwapBytes(sum);
    }
    ASSERT_TRUE(header.ChecksumMatches(data));
    Overwrite(address, 0, header.Encode());
    Overwrite(address, RecordHeader::kSize, data);
  }

  // Orders 3, 4 and 5: of each marker in turn where the file is big-endian.
  std::vector<Records> DamageThree() {
    std::vector<Records> kept = AllRecords();
    for (const int32_t record : {3, 4, 5}) {
      OverlapDateWithAmount(record);
      kept[kOrders - 1].erase(record);
    }
    return kept;
  }

  static std::string Line(int32_t record) {
    return "Record " + std::to_string(record) + " of table 2 (Orders)" + Text(text::kBadPackedData);
  }
};

PROCESS_TEST(FieldTableTest, OverlappingValuesAreDamageThatNoOperationCarriesOver) {
  for (const SampleOptions& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    OpenSample(40, layout);
    const std::vector<Records> kept = DamageThree();
    const auto damaged = FilesOnDisk();

    EXPECT_THAT(Verify().log, ElementsAre(Line(3), Line(4), Line(5)));
    // Loading one gives an empty record, and so does building an index from it.
    EXPECT_EQ(LoadRecord(4, kOrders).error, kErrDamagedRecord);
    user.errors.clear();
    EXPECT_TRUE(FilesOnDisk() == damaged);

    ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}),
              kNoErr);
    EXPECT_TRUE(InOrder(RecordsOf(kOrders)) == InOrder(kept[kOrders - 1]));
    EXPECT_TRUE(InOrder(RecordsOf(kCustomers)) == InOrder(kept[kCustomers - 1]));
    ExpectClean();
    Close();

    ASSERT_EQ(Open(), kNoErr);
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    EXPECT_TRUE(AllRecords() == kept);
    ExpectClean();
    Close();

    // The repair drops them, as any damaged record, and keeps them on disk as they were.
    test::WriteWholeFile(DataPath(), damaged.at("Sample.ZQD"));
    ASSERT_EQ(Open(), kNoErr);
    EXPECT_THAT(Verify(VerifyMode::kRepair).alerts, ElementsAre(Text(text::kVerdictRepairing)));
    Reopen();
    EXPECT_TRUE(AllRecords() == kept);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

}  // namespace
}  // namespace zq

#pragma once

#include <gmock/gmock.h>

#include <map>

#include "maintenance/verify/verify.h"
#include "platform/resources/resource_id.h"
#include "storage/format/record_format.h"
#include "support/engine/database_fixture.h"

namespace zq {

// The ways in which a database may be laid out, for operations that must cope with each.
std::vector<SampleOptions> EveryLayout();
// Native, big-endian and older big-endian records in turn, by record number.
RecordMarker EveryMarkerInTurn(int32_t record);
std::string Describe(const SampleOptions& layout);

class MaintenanceTest : public DatabaseTest {
 protected:
  MaintenanceTest();
  ~MaintenanceTest() override;

  static constexpr int kCustomers = 1;
  static constexpr int kOrders = 2;

  // The live records of a table of the open database by number, as data in native order.
  using Records = std::map<int32_t, Bytes>;
  static Records RecordsOf(int table);
  static std::vector<Records> AllRecords();
  static std::vector<Bytes> InOrder(const Records& records);

  // One table, "Numbers": record n has the id n (indexed when asked) and the group n % groups, so
  // that a sort by group scatters the records all over the file.
  void OpenNumbers(int32_t count, int32_t groups, bool indexed = false,
                   const SampleOptions& layout = {});

  // The sample of 30 customers, whose customer 2 holds an attachment longer than 64 KB, opened
  // again: the checksum of such a record covers only the start of its data.
  static constexpr int32_t kLongRecord = 2;
  static constexpr int kAttachment = 12;
  static constexpr size_t kLongAttachment = 100'000;
  void OpenSampleWithALongRecord();
  bool LongRecordIsWhole();

  // The record that the index on field 1 has for that value, or -1.
  static int32_t FindByIndex(int table, int32_t id);

  // These change the open data file behind the engine's back.
  static BlockAddress AddressOf(int table, int32_t record);
  static void Overwrite(BlockAddress address, int32_t offset, ByteSpan bytes);
  static void EditHeader(int table, int32_t record, const std::function<void(RecordHeader&)>& edit);
  static void SpoilData(int table, int32_t record);
  static void PointAt(int table, int32_t record, BlockAddress address);
  // Lowers the table's record count in the stored table list; the records past it stay live.
  static void LowerRecordCount(int table, int32_t by);

  struct Outcome {
    std::vector<std::string> log;  // the findings
    std::vector<std::string> alerts;
    std::string logged;  // the log's line for the run as a whole, which follows its findings
  };
  Outcome Verify(VerifyMode mode = VerifyMode::kVerify);
  void ExpectClean();
  // The text of a string-list item as the user would be shown it now: a verdict names the log only
  // while one is open.
  static std::string Text(StringItem item);

  // Presses Stop at that step of the first thermometer whose title starts so.
  void StopAt(std::string title, int32_t step);

  // The content of every file in the folder but the log.
  std::map<std::string, Bytes> FilesOnDisk() const;
  void CloseAndEmptyFolder();
};

}  // namespace zq

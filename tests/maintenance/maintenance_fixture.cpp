/*
 * Reads records straight from the open data file, damages them there, and runs the verify or the
 * repair to see what it reports. A sample has to be open first, since the damaging methods write
 * through DataFileInUse. Verify opens the log in the test folder, and its Outcome holds just what
 * that run added to the log and to the user's alerts. The log stays open afterwards, which affects
 * the verdict texts that Text gives.
 */
#include "maintenance/maintenance_fixture.h"

#include "maintenance/table_reader.h"
#include "maintenance/texts.h"
#include "maintenance/verify/verify.h"
#include "platform/files/paths.h"
#include "selection/index/index.h"
#include "shell/reporting/log.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"

namespace zq {
namespace {

constexpr std::string_view kLogName = "ZQTool.log";

}  // namespace

RecordMarker EveryMarkerInTurn(int32_t record) {
  using enum RecordMarker;
  return std::array{kNative, kBigEndian, kOldBigEndian}[record % 3];
}

std::vector<SampleOptions> EveryLayout() {
  return {{}, {.order = ByteOrder::kBig, .markerOf = EveryMarkerInTurn}, {.segmentCount = 3}};
}

std::string Describe(const SampleOptions& layout) {
  return std::to_string(layout.segmentCount) +
         (layout.order == kNativeOrder ? " native segments" : " big-endian segments");
}

MaintenanceTest::Records MaintenanceTest::RecordsOf(int table) {
  // A Stop pressed during an earlier operation would otherwise still stand and could cut this
  // reading short.
  gOperationInterrupted = false;
  Records records;
  TableReader reader(*DataFileInUse().file, table, TableReader::Wanted::kData);
  while (const StoredRecord* record = reader.Next()) {
    // Damaged records are left out without a failure, so a test that compares maps sees them as
    // missing.
    if (record->state != RecordState::kSound) continue;
    const ByteSpan data = *reader.NativeData();
    records[reader.Number()].assign(data.begin(), data.end());
  }
  return records;
}

std::vector<MaintenanceTest::Records> MaintenanceTest::AllRecords() {
  std::vector<Records> tables;
  for (int table = 1; table <= TableCount(); ++table) tables.push_back(RecordsOf(table));
  return tables;
}

// The map runs by ascending number, so the order stays while the numbers go: records 0, 1 and 3
// compare equal to records 0, 1 and 2 with the same data.
std::vector<Bytes> MaintenanceTest::InOrder(const Records& records) {
  std::vector<Bytes> data;
  for (const auto& [number, bytes] : records) data.push_back(bytes);
  return data;
}

void MaintenanceTest::OpenSampleWithALongRecord() {
  OpenSample(30);
  ASSERT_EQ(ChangeRecord(kCustomers, kLongRecord, kAttachment,
                         FieldValue::Blob(std::string(kLongAttachment, 'z'))),
            kNoErr);
  Reopen();
}

bool MaintenanceTest::LongRecordIsWhole() {
  // The whole attachment is compared, since damage past the start of the data would leave the
  // checksum matching.
  return ValueOf(kCustomers, kLongRecord, kAttachment).bytes == std::string(kLongAttachment, 'z');
}

void MaintenanceTest::OpenNumbers(int32_t count, int32_t groups, bool indexed,
                                  const SampleOptions& layout) {
  OpenSample({{"Numbers",
               {SampleField("Id", FieldType::kLongint, indexed ? kFieldIndexed : 0),
                SampleField("Group", FieldType::kLongint)},
               count,
               [groups](int32_t record, SampleRow row) {
                 row.Set(1, FieldValue::Longint(record));
                 row.Set(2, FieldValue::Longint(record % groups));
               }}},
             layout);
}

int32_t MaintenanceTest::FindByIndex(int table, int32_t id) {
  // FindRecordByIndexKey is given no index, so it depends on the one locked here.
  const ScopedIndexLock lock((*TableFields(table))[1].indexNumber);
  EXPECT_TRUE(lock) << "table " << table << " has no index";
  return lock ? FindRecordByIndexKey(FieldValue::Longint(id)) : kNoRecord;
}

BlockAddress MaintenanceTest::AddressOf(int table, int32_t record) {
  return DataFileInUse().file->RecordAddress(table, record)->address;
}

void MaintenanceTest::Overwrite(BlockAddress address, int32_t offset, ByteSpan bytes) {
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(address, bytes, offset), kNoErr);
}

void MaintenanceTest::EditHeader(int table, int32_t record,
                                 const std::function<void(RecordHeader&)>& edit) {
  RecordHeader header =
      RecordReader(*DataFileInUse().file).ReadHeader(AddressOf(table, record)).header;
  edit(header);
  Overwrite(AddressOf(table, record), 0, header.Encode());
}

// Only the data changes and the header keeps its old checksum, so the two no longer match.
void MaintenanceTest::SpoilData(int table, int32_t record) {
  Overwrite(AddressOf(table, record), RecordHeader::kSize, AsBytes("spoilt"));
}

// Other entries are left as they are, so two records can end up sharing one address.
void MaintenanceTest::PointAt(int table, int32_t record, BlockAddress address) {
  ASSERT_EQ(DataFileInUse().file->SetRecordAddress(table, record, {address, 0}), kNoErr);
  ASSERT_EQ(DataFileInUse().file->WriteChanges(), kNoErr);
}

void MaintenanceTest::LowerRecordCount(int table, int32_t by) {
  DataTable& entry = DataFileInUse().file->tables[table];
  entry.recordCount -= by;
  entry.liveRecords = -1;
  ASSERT_EQ(DataFileInUse().file->WriteTableList(), kNoErr);
}

MaintenanceTest::Outcome MaintenanceTest::Verify(VerifyMode mode) {
  const ScopedDefaultVolume here(*TbxOpenVolume(folder.Path()));
  OpenLogFile();
  // The log is opened first so that its file exists, and its size now marks where this run's lines
  // begin.
  const size_t start = std::filesystem::file_size(folder / kLogName);
  user.alerts.clear();
  VerifyDataFile(mode);
  // The log stays open until the next verify or the end of the test, so that Text gives the
  // verdicts that name it.

  Outcome outcome{.alerts = user.alerts};
  const Bytes log = test::ReadWholeFile(folder / kLogName);
  for (std::string_view rest = AsText(log).substr(start); !rest.empty();) {
    outcome.log.emplace_back(rest.substr(0, rest.find("\r\n")));
    // Relies on each line ending in "\r\n": from "ab\r\ncd\r\n" it takes "ab", drops four
    // characters and goes on at "cd".
    rest.remove_prefix(outcome.log.back().size() + 2);
  }
  const auto isRunLine = [](std::string_view line) {
    return line.starts_with(Text(maintenance_text::kVerifyTitle) + ", ") ||
           line.starts_with(Text(maintenance_text::kRepairTitle) + ", ");
  };
  // The line for the run is split off only if it comes last; otherwise `logged` stays empty.
  if (!outcome.log.empty() && isRunLine(outcome.log.back())) {
    outcome.logged = outcome.log.back();
    outcome.log.pop_back();
  }
  return outcome;
}

// Verify clears the alerts but not the errors, so an error reported earlier in the test fails this
// too.
void MaintenanceTest::ExpectClean() {
  const Outcome outcome = Verify();
  EXPECT_THAT(outcome.log, testing::IsEmpty());
  EXPECT_THAT(outcome.logged, testing::MatchesRegex("Verify, [0-9:]*: No damage was found\\..*"));
  EXPECT_THAT(outcome.alerts, testing::ElementsAre(Text(maintenance_text::kVerdictClean)));
  EXPECT_THAT(user.ErrorCodes(), testing::IsEmpty());
}

// The user goes on with the repair that the alert announces, unless a test says otherwise.
MaintenanceTest::MaintenanceTest() {
  user.AlwaysAnswer("The damaged records will now be removed", {.accepted = true});
}

MaintenanceTest::~MaintenanceTest() { CloseLogFile(); }

// The result depends on whether the log is open at the time of the call, so compare it with an
// alert while the log is as it was when the alert was shown.
std::string MaintenanceTest::Text(StringItem item) {
  return Question{.texts = {{"", VerdictText(item, IsLogOpen())}}}.Summary();
}

void MaintenanceTest::StopAt(std::string title, int32_t step) {
  // The comparison is >= because the count may pass the step without landing on it.
  user.onProgress = [this, title, step](int32_t count, int32_t) {
    return count >= step && user.progressTitles.back().starts_with(title);
  };
}

std::map<std::string, Bytes> MaintenanceTest::FilesOnDisk() const {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().filename()] = test::ReadWholeFile(entry.path());
  }
  // The log grows as verifies run, and with it in the map a folder that is otherwise unchanged
  // would compare as different.
  files.erase(std::string(kLogName));
  return files;
}

void MaintenanceTest::CloseAndEmptyFolder() {
  Close();
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    std::filesystem::remove(entry.path());
  }
}

}  // namespace zq

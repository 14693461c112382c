#include "maintenance/fault_fixture.h"

#include "maintenance/copy/copy.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_settings.h"

namespace zq {

namespace fs = std::filesystem;

std::string FaultTest::NameOf(Operation operation) {
  return std::array{"Verify", "Repair", "Rebuild", "Copy", "Sort", "Flush"}[int(operation)];
}

void FaultTest::OpenSampleFor(Operation operation) {
  OpenSample(10, {.segmentCount = 2});
  ASSERT_EQ(PutStructureString("WEDD"_cc, 0, "stamp"), kNoErr);
  ASSERT_EQ(StampDataFile({DataFileInUse().dataFileName, DataFileInUse().dataFileVolume}), kNoErr);
  if (operation == Operation::kRepair) SpoilData(kOrders, 9);
  Reopen();
}

bool FaultTest::Perform(Operation operation) {
  const auto told = [this](StringItem text) { return std::ranges::count(user.alerts, Text(text)); };
  switch (operation) {
    case Operation::kVerify:
      VerifyDataFile(VerifyMode::kVerify);
      return told(maintenance_text::kVerdictClean);
    case Operation::kRepair:
      VerifyDataFile(VerifyMode::kRepair);
      return told(maintenance_text::kVerdictRepairing) && user.errors.empty();
    case Operation::kRebuild: return SalvageIntoNewDataFile() == kNoErr;
    case Operation::kCopy:
      return CopyDatabase({"Copy.ZQB", StructureInUse().structureVolume},
                          [](std::string_view) {}) == kNoErr;
    case Operation::kSort:
      AddSortCriterion(kOrders, {.ascending = false, .field = 1});
      return SortTable(kOrders, SortOrder::kAsSet) == kNoErr;
    case Operation::kFlush: return FlushCache() == kNoErr;
  }
  return false;
}

std::vector<FaultTest::Files> FaultTest::FilesBeforeEachCall(Operation operation) {
  std::vector<Files> states;
  const auto note = [&] {
    Files files = FilesOnDisk();
    if (states.empty() || states.back() != files) states.push_back(std::move(files));
  };
  const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
    if (MayChangeTheFolder(call)) note();
    return kNoErr;
  });
  EXPECT_TRUE(Perform(operation));
  note();
  return states;
}

void FaultTest::Restore(const Files& files) {
  IgnoreError(CloseDatabase());
  CloseAndEmptyFolder();
  for (const auto& [name, content] : files) test::WriteWholeFile(folder / name, content);
  ForgetReports();
}

void FaultTest::ForgetReports() {
  user.errors.clear();
  user.alerts.clear();
}

FaultTest::Contents FaultTest::ReadContents() {
  Contents contents;
  for (const Records& records : AllRecords()) {
    std::ranges::sort(contents.emplace_back(InOrder(records)));
  }
  return contents;
}

void FaultTest::ExpectIndexesAgree() {
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  for (int table = 1; table <= TableCount(); ++table) {
    for (const auto& [number, data] : RecordsOf(table)) {
      ASSERT_EQ(FindByIndex(table, ValueOf(table, number, 1).number), number) << "table " << table;
    }
  }
}

Error FaultTest::OpenSurvivor() {
  if (!fs::exists(DataPath())) questions.WillChoose(folder / "Sample_2.ZQD");
  return Open();
}

void FaultTest::ExpectNewFilesComplete(const Contents& expected) {
  const std::pair<const char*, const char*> databases[] = {
      {"Sample.ZQB", "Sample_2.ZQD"}, {"Sample.ZQB", "Copy.ZQD"}, {"Copy.ZQB", "Copy.ZQD"}};
  for (const auto& [structure, data] : databases) {
    if (!fs::exists(folder / structure) || !fs::exists(folder / data)) continue;
    gHandedOverDataFile = *TbxPathToFileSpec(folder / data);
    ASSERT_EQ(Open(folder / structure), kNoErr) << structure << " with " << data;
    EXPECT_TRUE(ReadContents() == expected) << structure << " with " << data;
    ExpectIndexesAgree();
    Close();
  }
}

void FaultTest::ExpectNothingLost(const Contents& expected) {
  for (const auto& [name, content] : FilesOnDisk()) {
    EXPECT_THAT(name, testing::Not(testing::HasSubstr(".part")));
  }
  ExpectNewFilesComplete(expected);
  ASSERT_EQ(OpenSurvivor(), kNoErr);
  ASSERT_TRUE(ReadContents() == expected);
  ExpectIndexesAgree();
}

}  // namespace zq

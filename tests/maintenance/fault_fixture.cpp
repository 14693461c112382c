/*
 * Performs a database operation with a hook on its system calls and works out from the folder's
 * contents at those calls which files a stop could leave on the disk. OpenSampleFor comes first
 * and leaves the database open; FilesAtEachStop then readies and performs the operation. Restore
 * puts one of the resulting states back, and the Expect methods compare the records and indexes
 * found there with contents read earlier. Reports gathered in `user` decide some results, so old
 * ones have to be forgotten between runs.
 */
#include "maintenance/fault_fixture.h"

#include <sys/stat.h>

#include "maintenance/copy/copy.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/access/transactions.h"
#include "storage/cache/flush.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/records/record_delete.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_settings.h"

namespace zq {

namespace fs = std::filesystem;

// The names stand in the order of the enumerators, whose value is the index: kReindexing is 7 and
// gives "Reindexing". A new enumerator needs its name at the same position.
std::string FaultTest::NameOf(Operation operation) {
  return std::array{"Verify",  "Repair",     "Rebuild", "Copy",     "Sort",       "Flush",
                    "Opening", "Reindexing", "Save",    "Deletion", "Transaction"}[int(operation)];
}

std::string FaultTest::NameOf(Stop stop) {
  return std::array{"Death", "TornWrite", "PowerCut"}[int(stop)];
}

bool FaultTest::ChangesRecords(Operation operation) {
  using enum Operation;
  return operation == kFlush || operation == kSave || operation == kDeletion ||
         operation == kTransaction;
}

void FaultTest::OpenSampleFor(Operation operation) {
  OpenSample(10, {.segmentCount = 2, .buildsIndexes = operation != Operation::kOpening});
  ASSERT_EQ(PutStructureString("WEDD"_cc, 0, "stamp"), kNoErr);
  ASSERT_EQ(StampDataFile({DataFileInUse().dataFileName, DataFileInUse().dataFileVolume}), kNoErr);
  if (operation == Operation::kRepair) SpoilData(kOrders, 9);
  // A long record that a change of the same length writes over in place.
  if (ChangesRecords(operation)) {
    // Record 0 gets 9000 characters here because ChangeRecords later writes 9000 others to the
    // same field. Record 8, which it also changes, is not prepared.
    ASSERT_EQ(ChangeRecord(kCustomers, 0, kNotes, FieldValue::Text(std::string(9000, 'y'))),
              kNoErr);
  }
  Reopen();
}

void FaultTest::GetReadyFor(Operation operation) {
  if (operation != Operation::kOpening && operation != Operation::kReindexing) return;
  Close();
  // An index version that the tool no longer reads has every index built again.
  if (operation == Operation::kReindexing) {
    Bytes header = test::ReadWholeFile(DataPath());
    header[20] = header[21] = 0;
    test::WriteWholeFile(DataPath(), header);
  }
}

bool FaultTest::Perform(Operation operation) {
  // The outcome of VerifyDataFile is read from the alerts, so one left by an earlier run would
  // count as this one's. Restore clears them.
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
    case Operation::kOpening:
    case Operation::kReindexing:
      return Open() == kNoErr && WaitForIndexRequests() == kNoErr && user.errors.empty();
    case Operation::kSave: ChangeRecords(); return FlushCache() == kNoErr;
    case Operation::kDeletion:
      // These numbers keep clear of customers 0 and 8 and order 3, which ExpectEachRecordAsIn
      // requires to be there.
      for (const int32_t record : {1, 4, 6}) {
        if (DeleteCurrentRecord(kCustomers, record) || DeleteCurrentRecord(kOrders, record)) {
          return false;
        }
      }
      return FlushCache() == kNoErr;
    case Operation::kTransaction: {
      // A budget so small that the transaction keeps its records in its file.
      const ScopedValue budget(gCacheBudget, size_t{1000});
      StartTransaction();
      ChangeRecords();
      if (ValidateTransaction()) return false;
      return FlushCache() == kNoErr;
    }
  }
  return false;
}

// A failed assertion leaves only this function: Perform goes on and may still return true, while
// the test is marked as failed.
void FaultTest::ChangeRecords() {
  ASSERT_EQ(ChangeRecord(kOrders, 3, 1, FieldValue::Longint(500)), kNoErr);
  for (const int32_t record : {0, 8}) {
    ASSERT_EQ(ChangeRecord(kCustomers, record, kNotes, FieldValue::Text(std::string(9000, 'x'))),
              kNoErr);
  }
  ASSERT_EQ(DeleteCurrentRecord(kOrders, 5), kNoErr);
  for (int32_t id = 100; id < 104; ++id) {
    ASSERT_NE(AddRecord(id % 2 ? kOrders : kCustomers, {FieldValue::Longint(id)}), kNewRecord);
  }
}

std::vector<FaultTest::Files> FaultTest::FilesBeforeEachCall(Operation operation) {
  GetReadyFor(operation);
  std::vector<Files> states;
  const auto note = [&] {
    Files files = FilesOnDisk();
    // Only neighbours are compared, so calls that change nothing add no state, but a state that
    // comes back later is listed again.
    if (states.empty() || states.back() != files) states.push_back(std::move(files));
  };
  // The hook is set after GetReadyFor, so the preparation adds no states. It returns kNoErr to let
  // the call go on.
  const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
    if (MayChangeTheFolder(call)) note();
    return kNoErr;
  });
  EXPECT_TRUE(Perform(operation));
  note();
  return states;
}

namespace {

std::optional<ino_t> InodeOf(const fs::path& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_ino;
}

// What a write that changed `before` into `after` leaves when only its first sectors reach the
// disk: half of the bytes that it changed, cut at a sector. A write within one sector is whole.
std::optional<Bytes> Torn(const Bytes& before, const Bytes& after) {
  constexpr size_t kSector = 512;
  const auto differs = [&](size_t at) {
    // A position past the end of either version counts as changed, so growth and truncation are
    // part of the write.
    return at >= before.size() || at >= after.size() || before[at] != after[at];
  };
  const size_t end = std::max(before.size(), after.size());
  size_t first = 0;
  while (first < end && !differs(first)) ++first;
  size_t last = end;
  while (last > first && !differs(last - 1)) --last;
  // If bytes 1000 to 2999 differ, first is 1000 and last is 3000; the middle, 2000, is rounded
  // down to 1536, where the new bytes stop and the old ones follow. If only 1000 to 1009 differ,
  // 1005 rounds down to 512, which is not past first, so there is no torn state.
  const size_t cut = (first + (last - first) / 2) / kSector * kSector;
  if (cut <= first || cut >= std::min(last, after.size())) return std::nullopt;
  Bytes torn(after.begin(), after.begin() + cut);
  if (before.size() > cut) torn.insert(torn.end(), before.begin() + cut, before.end());
  return torn;
}

}  // namespace

std::vector<FaultTest::Files> FaultTest::FilesAtEachStop(Operation operation, Stop stop) {
  // FilesBeforeEachCall runs GetReadyFor itself, so this has to return before the call below.
  if (stop == Stop::kDeath) return FilesBeforeEachCall(operation);
  GetReadyFor(operation);
  std::vector<Files> states;
  const auto add = [&](Files files) {
    if (states.empty() || states.back() != files) states.push_back(std::move(files));
  };
  // A write noted with the folder as it was before it, until the next call shows what it did.
  std::optional<std::pair<std::string, Files>> lastWrite;
  // What each file held when it was last synced, by its inode, so that renames keep it. The files
  // that were there before the operation are taken as synced.
  std::map<ino_t, Bytes> synced;
  bool started = false;
  const auto onCall = [&](SystemCall call, std::string_view path) {
    const Files files = FilesOnDisk();
    // The hook runs ahead of the call, so the first one still sees the files as the operation
    // found them.
    if (!started) {
      started = true;
      for (const auto& [name, content] : files) {
        if (const auto inode = InodeOf(folder / name)) synced[*inode] = content;
      }
    }
    if (stop == Stop::kTornWrite) {
      if (lastWrite && files.contains(lastWrite->first)) {
        Files torn = lastWrite->second;
        const Bytes before = torn.contains(lastWrite->first) ? torn[lastWrite->first] : Bytes();
        if (auto content = Torn(before, files.at(lastWrite->first))) {
          torn[lastWrite->first] = std::move(*content);
          add(std::move(torn));
        }
      }
      lastWrite.reset();
      if (call == SystemCall::kWrite) {
        const std::string name = fs::path(path).filename();
        if (fs::path(path).parent_path() == folder.Path()) lastWrite.emplace(name, files);
      }
      return;
    }
    // The names come from the folder as it is now, the contents from the last sync. A file synced
    // as A and then renamed to B appears as B with the synced bytes, since its inode is the same.
    Files cut;
    std::set<ino_t> present;
    for (const auto& [name, content] : files) {
      const auto inode = InodeOf(folder / name);
      if (!inode) continue;
      present.insert(*inode);
      const auto found = synced.find(*inode);
      cut[name] = found == synced.end() ? Bytes() : found->second;
    }
    add(std::move(cut));
    // A file that is gone may lend its inode to a new one.
    std::erase_if(synced, [&](const auto& entry) { return !present.contains(entry.first); });
    // The sync itself has not happened yet, so the state just added rightly has the older content.
    // Recording the new content any earlier would hide a stop right before the sync.
    if (call == SystemCall::kSync) {
      if (const auto inode = InodeOf(fs::path(path))) {
        synced[*inode] = test::ReadWholeFile(fs::path(path));
      }
    }
  };
  const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto path) {
    if (MayChangeTheFolder(call)) onCall(call, path);
    return kNoErr;
  });
  EXPECT_TRUE(Perform(operation));
  // The end is treated as one more call, to settle the last write or add the last power cut.
  // kClose is neither a write nor a sync, so the empty path is not used.
  onCall(SystemCall::kClose, {});
  return states;
}

// The database is closed before the files are replaced, so that closing cannot write over them.
// The reports are cleared last, because closing may add some.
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

// Sorting by bytes makes contents comparable after records have been given other numbers, and
// meets the precondition of the set algorithms in ExpectEachRecordAsIn.
FaultTest::Contents FaultTest::ReadContents() {
  Contents contents;
  for (const Records& records : AllRecords()) {
    std::ranges::sort(contents.emplace_back(InOrder(records)));
  }
  return contents;
}

// Goes from each record to the index: the value of field 1 must lead back to the record's own
// number, which needs those values to be unique within a table.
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
  // This comes before the survivor is opened, because it opens and closes databases of its own.
  // The survivor stays open for the caller.
  ExpectNewFilesComplete(expected);
  ASSERT_EQ(OpenSurvivor(), kNoErr);
  ASSERT_TRUE(ReadContents() == expected);
  ExpectIndexesAgree();
}

void FaultTest::RepairAsAdvised() {
  if (DataFileInUse().rebuildNeeded) {
    questions.WillChoose(folder / "Saved.ZQD");
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  } else {
    VerifyDataFile(VerifyMode::kRepair);
  }
}

void FaultTest::ExpectEachRecordAsIn(const Contents& before, const Contents& after) {
  const Contents found = ReadContents();
  for (size_t table = 0; table < found.size(); ++table) {
    // With {A, B} before and {A, C} after, unchanged is {A} and known is {A, B, C}. Finding {A, B}
    // or {A, C} passes, {B} fails the first check, and {A, A} fails the second because known holds
    // A once.
    std::vector<Bytes> unchanged, known;
    std::ranges::set_intersection(before[table], after[table], std::back_inserter(unchanged));
    std::ranges::set_union(before[table], after[table], std::back_inserter(known));
    EXPECT_TRUE(std::ranges::includes(found[table], unchanged)) << "table " << table + 1;
    EXPECT_TRUE(std::ranges::includes(known, found[table])) << "table " << table + 1;
  }
  // In that example {A} alone passes both checks, so a changed record that vanished would go
  // unnoticed. The ones that ChangeRecords alters are therefore looked up by number.
  for (const int32_t record : {0, 8}) EXPECT_TRUE(RecordsOf(kCustomers).contains(record));
  EXPECT_TRUE(RecordsOf(kOrders).contains(3));
}

}  // namespace zq

#include "storage/access/backup_launcher.h"

#include <gtest/gtest.h>

#include "foundation/resources/indexed_strings.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/process/scheduler.h"
#include "storage/access/data_access.h"
#include "storage/access/journal.h"
#include "storage/access/transactions.h"
#include "storage/structure/structure_files.h"
#include "support/engine/database_fixture.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class BackupLauncherTest : public DatabaseTest {
 protected:
  void OpenJournal() {
    OpenSample(3);
    old_ = Bytes(kJournalHeaderSize, 0);
    old_[3] = 5;  // five entries
    old_.insert(old_.end(), 24, 0xEE);
    test::WriteWholeFile(folder / "Shop.jnl", old_);
    gJournalName = "Shop.jnl";
    gJournalVolume = TbxGetVol();
    gJournalFile = *TbxFSOpen("Shop.jnl", gJournalVolume, FilePermission::kReadWrite);
    DataFileInUse().file->tableList.journalGeneration = 6;
  }
  void LeaveProcess() {
    IgnoreError(TbxFSClose(gJournalFile));
    gJournalFile = FileRef::kNone;
    DatabaseTest::LeaveProcess();
  }
  // The old journal is there under its name, open, and nothing else.
  void ExpectOldJournalKept(std::string_view what) {
    EXPECT_EQ(test::ReadWholeFile(folder / "Shop.jnl"), old_) << what;
    EXPECT_FALSE(fs::exists(folder / "Shop.jnl.2")) << what;
    EXPECT_NE(gJournalFile, FileRef::kNone) << what;
    EXPECT_EQ(DataFileInUse().file->tableList.journalGeneration, 6) << what;
  }
  Bytes old_;
};

PROCESS_TEST(BackupLauncherTest, ARolloverKeepsTheOldJournalAsDotTwoAndBeginsANewOne) {
  OpenJournal();
  const uint64_t stamp = DataFileInUse().file->tableList.stamp;
  Result<JournalRollover> rollover = RollJournalOver();
  ASSERT_TRUE(rollover);
  IgnoreError(TbxFSClose(rollover->oldJournal));
  EXPECT_EQ(test::ReadWholeFile(folder / "Shop.jnl.2"), old_);
  const Bytes fresh = test::ReadWholeFile(folder / "Shop.jnl");
  ASSERT_GE(fresh.size(), kJournalHeaderSize);
  ByteReader header(fresh, ByteOrder::kBig);
  header.Skip(8);
  const uint64_t first = header.Read<uint64_t>(), second = header.Read<uint64_t>();
  EXPECT_EQ(first, second);
  EXPECT_GE(first, stamp);
  EXPECT_EQ(header.U32(), 7) << "the generation, one past the old";
  EXPECT_EQ(DataFileInUse().file->tableList.journalGeneration, 7);
}

// Each way the rollover fails is told with its own text of the list: item 2 when the journal
// cannot be renamed, 3 when the new one cannot be created, 4 when it cannot be opened or written.
PROCESS_TEST(BackupLauncherTest, EachFailureOfTheRolloverIsToldAndKeepsTheOldJournal) {
  constexpr int16_t kRolloverTexts = 211;
  const struct {
    SystemCall call;
    int first;  // the n-th such call on the journal's files fails
    const char* what;
    int item;
  } failures[] = {{SystemCall::kRename, 1, "rename", 2},
                  {SystemCall::kCreate, 1, "create", 3},
                  {SystemCall::kOpen, 2, "open the new one", 4},
                  {SystemCall::kWrite, 1, "write", 4}};
  OpenJournal();
  for (const auto& [call, first, what, item] : failures) {
    user.alerts.clear();
    {
      const test::ScopedFault fault({.calls = {call}, .first = first, .pathHolds = "Shop.jnl"});
      EXPECT_FALSE(RollJournalOver()) << what;
      EXPECT_TRUE(fault.Fired()) << what;
    }
    ExpectOldJournalKept(what);
    const std::string text = GetIndexedString(StringItem{kRolloverTexts, item}).ToString();
    ASSERT_FALSE(text.empty()) << item;
    EXPECT_EQ(user.alerts, std::vector{text}) << what;
  }
}

// Without an open journal there is nothing to roll over: no file is made or renamed.
PROCESS_TEST(BackupLauncherTest, ARolloverWithoutAnOpenJournalDoesNothing) {
  OpenJournal();
  IgnoreError(TbxFSClose(gJournalFile));
  gJournalFile = FileRef::kNone;
  const Result<JournalRollover> rollover = RollJournalOver();
  ASSERT_FALSE(rollover);
  EXPECT_EQ(rollover.GetError(), kErrFileNotOpen);
  EXPECT_EQ(test::ReadWholeFile(folder / "Shop.jnl"), old_);
  EXPECT_FALSE(fs::exists(folder / "Shop.jnl.2"));
  EXPECT_EQ(gJournalFile, FileRef::kNone);
  EXPECT_EQ(DataFileInUse().file->tableList.journalGeneration, 6);
  EXPECT_TRUE(user.alerts.empty());
}

ZqBackupModuleBlock gHandedOver;
ResFileRef gResFileOfModule = -1;
void RecordBackup(ZqBackupModuleBlock* block) {
  gHandedOver = *block;
  gResFileOfModule = TbxCurResFile();
}

ResFileRef ToolResFile() {
  const ScopedResFile tool(kSystemResFile);
  return TbxCurResFile();
}

PROCESS_TEST(BackupLauncherTest, TheModuleGetsTheFilesAndWithoutOneNothingIsCalled) {
  OpenJournal();
  ASSERT_NE(TbxCurResFile(), ToolResFile()) << "the structure's resources are current";
  ZqBackupModuleBlock block = MakeBackupModuleBlock(true, FileRef::kNone);
  CallBackupModule(block);  // no module: nothing happens
  const ScopedValue module(gBackupModuleEntry, &RecordBackup);
  EXPECT_EQ(StartBackup(3), 0);
  EXPECT_EQ(gBackupProcessNumber, 0);
  EXPECT_EQ(StartBackup(2), 0);
  EXPECT_EQ(StartBackup(1), -1) << "one at a time";
  SleepTicks(30);
  EXPECT_EQ(gBackupProcessNumber, 0);
  EXPECT_EQ(gHandedOver.fromPlainBackup, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gHandedOver.dataFileName + 1),
                        gHandedOver.dataFileName[0]),
            "Sample.ZQD");
  EXPECT_EQ(gResFileOfModule, ToolResFile()) << "the module runs with the tool's own texts";
  EXPECT_TRUE(fs::exists(folder / "Shop.jnl.2"));
  const ScopedValue disabled(gBackupDisabled, true);
  EXPECT_EQ(StartBackup(1), -2);
}

// While the database is busy a window says why the backup waits; the module is called after.
PROCESS_TEST(BackupLauncherTest, TheBackupWaitsWhileTheDatabaseIsBusy) {
  const test::ScriptedUser screen{{800, 600}};
  OpenJournal();
  const ScopedValue module(gBackupModuleEntry, &RecordBackup);
  gHandedOver = {};
  const ScopedValue busy(Scheduler().indexingProcess, 99);
  EXPECT_EQ(StartBackup(1), 0);
  SleepTicks(90);
  EXPECT_NE(gBackupProcessNumber, 0) << "still waiting";
  const Window* waiting = TbxFrontWindow();
  ASSERT_NE(waiting, nullptr);
  // 300 by 70, centred across the frame's client area, its top 110 above the client's bottom.
  const Rect client = GetFrameClientRect();
  EXPECT_EQ(
      waiting->ContentRect(),
      Rect::FromSize({client.left + (client.Width() - 300) / 2, client.bottom - 110}, 300, 70));
  SaveScreenshot(gScreenBits, "backup_waiting");
  Scheduler().indexingProcess = kNoProcess;
  SleepTicks(60);
  EXPECT_EQ(gBackupProcessNumber, 0);
  EXPECT_EQ(TbxFrontWindow(), nullptr) << "the wait window closes";
  EXPECT_EQ(gHandedOver.fromPlainBackup, 1);
  EXPECT_EQ(gHandedOver.three, 3);
}

// A user's process inside a transaction holds the backup back until the transaction ends; the
// program's own processes, numbered below 4, do not.
PROCESS_TEST(BackupLauncherTest, TheBackupWaitsForAUsersTransactionToEnd) {
  OpenJournal();
  const ScopedValue module(gBackupModuleEntry, &RecordBackup);
  gHandedOver = {};
  bool ended = false;
  int inTransaction = kNoProcess;
  while (inTransaction < 4) {
    const bool own = inTransaction != kNoProcess;
    if (own) {
      EXPECT_FALSE(DatabaseActivityPending()) << "process " << inTransaction;
    }
    inTransaction = CreateProcess(
                        [&] {
                          StartTransaction();
                          while (!ended) SleepTicks(1);
                          CancelTransaction();
                        },
                        {.waitForStart = false})
                        .ValueOr(kNoProcess);
    ASSERT_NE(inTransaction, kNoProcess);
    SleepTicks(1);
  }
  EXPECT_EQ(StartBackup(1), 0);
  SleepTicks(90);
  EXPECT_NE(gBackupProcessNumber, 0) << "still waiting";
  EXPECT_EQ(gHandedOver.three, 0);
  ended = true;
  SleepTicks(60);
  EXPECT_EQ(gBackupProcessNumber, 0);
  EXPECT_EQ(gHandedOver.fromPlainBackup, 1);
}

// The wait has a limit only when resource 'BkTm' 0 is exactly one long, big-endian, in ticks: past
// it the backup gives up while the database is still busy, and the module is not called.
PROCESS_TEST(BackupLauncherTest, OnlyALimitOfExactlyOneLongEndsTheWait) {
  const ScopedValue module(gBackupModuleEntry, &RecordBackup);
  const ScopedValue busy(Scheduler().indexingProcess, kNoProcess);
  const struct {
    Bytes limit;
    bool givesUp;
  } cases[] = {{{0, 0, 30}, false}, {{0, 0, 0, 30}, true}, {{0, 0, 0, 30, 0}, false}};
  for (const auto& [limit, givesUp] : cases) {
    const fs::path structure = folder / ("Limit" + std::to_string(limit.size()) + ".ZQB");
    ASSERT_EQ(MakeSampleDatabase(structure, StandardSampleTables(1),
                                 {.resources = {{"BkTm"_cc, 0, limit}}}),
              kNoErr);
    ASSERT_EQ(Open(structure), kNoErr);
    gHandedOver = {};
    Scheduler().indexingProcess = 99;
    EXPECT_EQ(StartBackup(1), 0);
    SleepTicks(90);
    EXPECT_EQ(gBackupProcessNumber == 0, givesUp) << limit.size() << " bytes";
    Scheduler().indexingProcess = kNoProcess;
    SleepTicks(60);
    EXPECT_EQ(gBackupProcessNumber, 0);
    EXPECT_EQ(gHandedOver.three, givesUp ? 0 : 3) << limit.size() << " bytes";
    Close();
  }
}

// The module reads each name from a field of fixed width, a length byte and the characters, with a
// pad byte after it: the files' names take 80 characters, the journal's 40, and a longer one is
// cut.
PROCESS_TEST(BackupLauncherTest, TheBlockCutsEachNameToItsField) {
  const auto text = [](const unsigned char* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
  };
  for (const size_t over : {0, 1}) {
    const std::string stem(76 + over, 's'), journal(40 + over, 'j');
    const fs::path structure = folder / (stem + ".ZQB");
    ASSERT_EQ(MakeSampleDatabase(structure, StandardSampleTables(1)), kNoErr);
    ASSERT_EQ(Open(structure), kNoErr);
    const ScopedValue journalName(gJournalName, Str255(journal));
    const ZqBackupModuleBlock block = MakeBackupModuleBlock(true, FileRef::kNone);
    EXPECT_EQ(text(block.structureName), (stem + ".ZQB").substr(0, 80)) << over;
    EXPECT_EQ(text(block.dataFileName), (stem + ".ZQD").substr(0, 80)) << over;
    EXPECT_EQ(text(block.journalName), journal.substr(0, 40)) << over;
    EXPECT_EQ(block.structureName[81], 0) << over;
    EXPECT_EQ(block.dataFileName[81], 0) << over;
    EXPECT_EQ(block.journalName[41], 0) << over;
    Close();
  }
}

// A transaction being validated holds the backup back too, while its process gives the others a
// turn between two of its records.
PROCESS_TEST(BackupLauncherTest, ATransactionBeingValidatedHoldsTheBackupBack) {
  OpenSample(3);
  bool validating = false, validated = false;
  const auto body = [&] {
    if (CurrentProcessNumber() < 4) {
      while (!validated) SleepTicks(1);
      return;
    }
    StartTransaction();
    ASSERT_NE(AddRecord(1, {}), kNewRecord);
    // The slice is over, so that the validation gives the others their turn after the record.
    AdvanceVirtualClock(100);
    Scheduler().checksUntilClock = 0;
    validating = true;
    EXPECT_EQ(ValidateTransaction(), kNoErr);
    validated = true;
  };
  for (int number = kNoProcess; number < 4;) {
    number = CreateProcess(body, {.waitForStart = false}).ValueOr(kNoProcess);
    ASSERT_NE(number, kNoProcess);
  }
  ASSERT_TRUE(YieldUntil([&] { return validating; }));
  ASSERT_FALSE(validated);
  EXPECT_TRUE(DatabaseActivityPending());
  ASSERT_TRUE(YieldUntil([&] { return validated; }));
  EXPECT_FALSE(DatabaseActivityPending());
}

}  // namespace
}  // namespace zq

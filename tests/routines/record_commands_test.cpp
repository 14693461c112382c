#include "routines/data_fixture.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "storage/access/journal.h"
#include "storage/access/transactions.h"
#include "storage/storage_errors.h"
#include "storage/cache/flush.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_locks.h"
#include "storage/structure/structure.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using RecordCommands = DataRoutineTest;
constexpr int kItems = 1;
constexpr int kOtherProcess = 77;

PROCESS_TEST(RecordCommands, MoveThroughTheSelectionAndBackFromEitherEnd) {
  OpenItems(3);
  RunText("Select every record of a table([Items])\nGo to the last record\nGo to the next record");
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  RunText("Go to the previous record");
  EXPECT_EQ(CurrentRecord(kItems), 2);
  // Before the first record, the next one is the first.
  RunText("Go to the first record\nGo to the previous record");
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  RunText("Go to the next record");
  EXPECT_EQ(CurrentRecord(kItems), 0);
  RunText("Go to a place in the selection(3)");
  EXPECT_EQ(CurrentRecord(kItems), 2);
  // Outside the selection the position stays.
  RunText("Go to a place in the selection(0)");
  EXPECT_EQ(CurrentRecord(kItems), 2);
  RunText("Keep only the current record");
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{2});
}

PROCESS_TEST(RecordCommands, NewCopiedAndPushedRecords) {
  OpenItems(2);
  RunText("Go to a record by its number(1)\nCopy the current record\nStore the current record");
  const std::vector<int32_t> copy = Selected(kItems);
  ASSERT_EQ(copy, std::vector<int32_t>{2});
  EXPECT_EQ(ValueOf(kItems, 2, 3), FieldValue::Alpha("Item 1"));
  // A new record that is not saved empties the selection that keeps only it.
  RunText("Start a new record\nKeep only the current record");
  EXPECT_TRUE(Selected(kItems).empty());
  RunText("Release the current record");
  EXPECT_EQ(RunForError("Put the record aside"), Error(42));
  ExpectVerifiesClean();
}

// A table's first record is number 0: stored, it is the selection, as any other new record is.
PROCESS_TEST(RecordCommands, TheFirstRecordStoredBecomesTheSelection) {
  OpenItems(0);
  RunText("Start a new record\n[Items]Name:=\"First\"\nStore the current record");
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{0});
  EXPECT_EQ(CurrentRecord(kItems), 0);
  ExpectVerifiesClean();
}

// A change that is not stored goes when the record is read again; a record put aside comes back
// as the current one, after another has been loaded.
PROCESS_TEST(RecordCommands, ReadAgainAndPutAside) {
  OpenItems(3);
  RunText(
      "Select every record of a table([Items])\nGo to the first record\n"
      "[Items]Name:=\"Changed\"\nRead the record again\nreread:=[Items]Name\n"
      "[Items]Name:=\"Aside\"\nPut the record aside\nGo to the next record\n"
      "other:=[Items]Name\nTake back the record put aside\nback:=[Items]Name");
  EXPECT_EQ(Text("reread"), "Item 0");
  EXPECT_EQ(Text("other"), "Item 1");
  EXPECT_EQ(Text("back"), "Aside");
  EXPECT_EQ(CurrentRecord(kItems), 0);
  EXPECT_EQ(ValueOf(kItems, 0, 3), FieldValue::Alpha("Item 0")) << "nothing was stored";
  ExpectVerifiesClean();
}

// The record loaded is deleted; with none loaded, the one at the position in the selection; with
// neither, nothing. The current record is unloaded each time, and the file verifies clean.
PROCESS_TEST(RecordCommands, DeletingOneRecordTakesTheLoadedOneOrTheOneAtThePosition) {
  OpenItems(4);
  RunText("Go to a record by its number(2)\nDelete the current record");
  EXPECT_EQ(RecountTableRecords(kItems), 3);
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  RunText(
      "Select every record of a table([Items])\nGo to the first record\n"
      "Release the current record\nDelete the current record");
  EXPECT_EQ(RecountTableRecords(kItems), 2);
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  EXPECT_TRUE(Selected(kItems).empty()) << "the one at the position went with the selection";
  RunText(
      "Select every record of a table([Items])\nGo to the last record\nGo to the next record\n"
      "Delete the current record");
  EXPECT_EQ(RecountTableRecords(kItems), 2) << "past the end of the selection: nothing";
  RunText("Select every record of a table([Items])");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{1, 3}));
  ExpectVerifiesClean();
}

PROCESS_TEST(RecordCommands, RecordNumbersOutsideTheTableAreRefused) {
  OpenItems(3);
  for (const char* number : {"-1", "3", "18000000"}) {
    user.errors.clear();
    EXPECT_EQ(RunForError(std::string("Go to a record by its number(") + number + ")"),
              Error(-10503));
    EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{Error(-10503)}) << number;
    EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  }
  // Inside a transaction its own new records count, and no further.
  RunText("Start a transaction\nStart a new record\nStore the current record");
  ASSERT_EQ(CurrentRecord(kItems), kFirstTransactionRecord);
  user.errors.clear();
  RunText("Go to a record by its number(18000000)");
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{kFirstTransactionRecord});
  EXPECT_EQ(RunForError("Go to a record by its number(18000001)"), Error(-10503));
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{Error(-10503)});
  CancelTransaction();
  EXPECT_EQ(RecountTableRecords(kItems), 3);
  // A number whose record was deleted is no error: it selects nothing and loads nothing.
  RunText("Go to a record by its number(1)\nDelete the current record");
  user.errors.clear();
  RunText("Go to a record by its number(1)");
  EXPECT_TRUE(Selected(kItems).empty());
  EXPECT_EQ(CurrentRecord(kItems), kNoRecord);
  EXPECT_TRUE(user.errors.empty());
  ExpectVerifiesClean();
}

PROCESS_TEST(RecordCommands, ACancelledTransactionLeavesTheFileAsItWas) {
  OpenItems(4);
  ASSERT_EQ(FlushCache(), kNoErr);
  const Bytes before = test::ReadWholeFile(DataPath());
  RunText(
      "Start a transaction\nGo to a record by its number(1)\n[Items]Name:=\"Changed\"\n"
      "Store the current record\nSelect every record of a table\n"
      "Keep the first selected records(2)\nDelete the selected records\n"
      "inside:=Count of records in a table");
  EXPECT_EQ(Real("inside"), 2);
  CancelTransaction();
  ASSERT_EQ(FlushCache(), kNoErr);
  EXPECT_TRUE(test::ReadWholeFile(DataPath()) == before);
  EXPECT_EQ(RecountTableRecords(kItems), 4);
  ExpectVerifiesClean();
}

// A method ends the transaction that it started, keeping or dropping what it saved; either way the
// selections made inside it are emptied.
PROCESS_TEST(RecordCommands, AMethodEndsItsOwnTransaction) {
  OpenItems(2);
  RunText(
      "Start a transaction\nStart a new record\n[Items]Name:=\"Kept\"\nStore the current record\n"
      "Select every record of a table\ninside:=Count of selected records\n"
      "Validate the transaction\nafterValidate:=Is a transaction running\n"
      "selectedAfterValidate:=Count of selected records\n"
      "Start a transaction\nStart a new record\nStore the current record\n"
      "Select every record of a table\n"
      "Cancel the transaction\nafterCancel:=Is a transaction running\n"
      "selectedAfterCancel:=Count of selected records");
  EXPECT_EQ(Real("inside"), 3);
  EXPECT_FALSE(Variable("afterValidate").AsBoolean());
  EXPECT_EQ(Real("selectedAfterValidate"), 0);
  EXPECT_FALSE(Variable("afterCancel").AsBoolean());
  EXPECT_EQ(Real("selectedAfterCancel"), 0);
  EXPECT_EQ(RecountTableRecords(kItems), 3);
  EXPECT_EQ(ValueOf(kItems, 2, 3), FieldValue::Alpha("Kept"));
  ExpectVerifiesClean();
}

// A transaction whose start the journal could not record fails when it is validated: the error is
// reported, OK is 0, and what it saved is dropped. One that cannot be written at its end is
// reported too, and loses nothing once the disk has room.
PROCESS_TEST(RecordCommands, ATransactionThatFailsToValidateIsReported) {
  OpenItems(2);
  test::WriteWholeFile(folder / "Journal", Bytes(kJournalHeaderSize));
  const OwnedFile journal(*TbxFSOpen("Journal", TbxGetVol()));
  const ScopedValue open(gJournalFile, journal.Get());
  {
    const test::ScopedFault failing(
        {.calls = {SystemCall::kWrite}, .times = test::kForever, .pathHolds = "Journal"});
    RunText("Start a transaction");
  }
  RunText("Start a new record\n[Items]Name:=\"Dropped\"\nStore the current record");
  user.errors.clear();
  EXPECT_EQ(RunForError("Validate the transaction"), kErrTransactionFailed);
  EXPECT_EQ(user.ErrorCodes(), std::vector<Error>{kErrTransactionFailed});
  EXPECT_EQ(Real("OK"), 0);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(RecountTableRecords(kItems), 2);

  RunText("Start a transaction\nStart a new record\n[Items]Name:=\"Kept\"\nStore the current record");
  {
    const test::ScopedFault full({.calls = {SystemCall::kWrite},
                                  .error = kErrDiskFull,
                                  .times = test::kForever,
                                  .pathHolds = ".ZQD"});
    user.errors.clear();
    EXPECT_EQ(RunForError("Validate the transaction"), kErrDiskFull);
    EXPECT_FALSE(user.ErrorCodes().empty());
    EXPECT_EQ(Real("OK"), 0);
  }
  ASSERT_EQ(FlushCache(), kNoErr);
  EXPECT_EQ(RecountTableRecords(kItems), 3);
  EXPECT_EQ(ValueOf(kItems, 2, 3), FieldValue::Alpha("Kept"));
  ExpectVerifiesClean();
}

// Where the database runs entry in transactions, a method's transaction keeps every other
// process's transaction waiting until it ends; elsewhere they run side by side.
class TransactionLock : public RecordCommands {
 protected:
  bool AnotherTransactionWaits(uint16_t structureOptions) {
    OpenWithMethods({}, FilledItems(2), {.structureOptions = structureOptions});
    RunText("Make a table the default([Items])\nStart a transaction");
    bool otherStarted = false;
    EXPECT_TRUE(CreateProcess(
                    [&] {
                      gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                      StartTransaction();
                      otherStarted = true;
                      CancelTransaction();
                    },
                    {.name = "other"})
                    .Ok());
    SleepTicks(30);
    const bool waited = !otherStarted;
    RunText("Cancel the transaction");
    EXPECT_TRUE(YieldUntil([&] { return otherStarted; }));
    return waited;
  }
};

PROCESS_TEST(TransactionLock, UnderEntryTransactionsAMethodsTransactionRunsAlone) {
  EXPECT_TRUE(AnotherTransactionWaits(kStructureEntryTransactions));
}

PROCESS_TEST(TransactionLock, OtherwiseTransactionsRunSideBySide) {
  EXPECT_FALSE(AnotherTransactionWaits(0));
}

PROCESS_TEST(RecordCommands, DeletingTheSelectionKeepsWhatAnotherProcessHolds) {
  OpenItems(6);
  SetRecordLockOwner(kItems, 1, kOtherProcess);
  SetRecordLockOwner(kItems, 4, kOtherProcess);
  RunText("Select every record of a table([Items])\nDelete the selected records");
  EXPECT_TRUE(Selected(kItems).empty());
  EXPECT_EQ(CountRecordsInSet("LockedSet"), 2);
  RunText("Select the records of a set(\"LockedSet\")");
  EXPECT_EQ(Selected(kItems), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(RecountTableRecords(kItems), 2);
  ResetRecordLocks();
  RunText("Delete the selected records");
  EXPECT_EQ(FindSet("LockedSet"), nullptr);
  EXPECT_EQ(RecountTableRecords(kItems), 0);
  ExpectVerifiesClean();
}

PROCESS_TEST(RecordCommands, ReadOnlyModeForOneTableOrAll) {
  OpenItems(2);
  RunText("Open tables for reading only(*)\nro:=Is read only mode on");
  EXPECT_TRUE(Variable("ro").AsBoolean());
  // Its records load read-only, so a change is not stored.
  RunText("Go to a record by its number(0)\n[Items]Name:=\"Changed\"\nStore the current record");
  EXPECT_EQ(ValueOf(kItems, 0, 3), FieldValue::Alpha("Item 0"));
  RunText("Open tables for writing([Items])\nro:=Is read only mode on([Items])");
  EXPECT_FALSE(Variable("ro").AsBoolean());
}

PROCESS_TEST(RecordCommands, WithoutATableTheyRaiseError5) {
  OpenItems(2, /*withDefault=*/false);
  for (const char* line :
       {"Go to the next record", "Select every record of a table", "Delete the selected records",
        "Go to a record by its number(1)", "Go to a place in the selection(1)",
        "x:=Is read only mode on", "Show the selection as a list", "Edit the selected records"}) {
    EXPECT_EQ(RunForError(line), Error(5)) << line;
  }
  // '*' falls back to the first table. The selection commands then list even a single record,
  // in the output form that nothing here shows: no entry opens, and OK is 0.
  RunText("Go to a record by its number([Items]; 0)\nEdit the selected records(*)\nlisted:=OK");
  EXPECT_EQ(Real("listed"), 0);
  EXPECT_EQ(Selected(kItems), std::vector<int32_t>{0});
  RunText("Open tables for reading only(*)");
  EXPECT_TRUE(TableState(kItems).readOnlyMode);
}

}  // namespace
}  // namespace zq

#include "selection/index/index_builder.h"

#include "selection/index/index.h"
#include "selection/tables_fixture.h"
#include "shell/reporting/progress_note.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_locks.h"
#include "storage/users/users.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq::test {
namespace {

using IndexBuilding = TablesTest;

FieldDescriptor& Field(int field) { return (*TableFields(kItems))[field]; }

void QueueRebuild(int field) {
  QueueIndexDeletion(IndexOf(field));
  QueueIndexBuildsForField(*TableFields(kItems), field);
}

PROCESS_TEST(IndexBuilding, PagesAreFilledWithinTheirLimits) {
  Open();
  const std::pair<int, std::vector<int>> cases[] = {{0, {}},           {64, {64}},
                                                    {65, {32, 32, 1}}, {80, {40, 39, 1}},
                                                    {81, {48, 32, 1}}, {100, {48, 51, 1}}};
  for (const auto& [count, sizes] : cases) {
    while (TableRecordCount(kItems) < count)
      Add({{kId, FieldValue::Longint(-TableRecordCount(kItems))}});
    QueueRebuild(kId);
    ASSERT_EQ(WaitForIndexRequests(), kNoErr);
    EXPECT_EQ(PageSizes(IndexOf(kId)), sizes);
  }
}

// Cancelling drops the field's queued builds, and only tells a running one to stop.
PROCESS_TEST(IndexBuilding, CancellingAFieldsBuildDropsItOrStopsIt) {
  Open();
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  const FieldArray& fields = *TableFields(kItems);
  QueueIndexBuildsForField(fields, kId);
  QueueIndexDeletion(IndexOf(kAmount));
  QueueIndexBuildsForField(fields, kName);
  ASSERT_EQ(IndexQueue().indexRequests.size(), 3u);
  const IndexRequest deletion = IndexQueue().indexRequests[1];
  const IndexRequest nameBuild = IndexQueue().indexRequests[2];

  CancelIndexBuildsForField(fields, kId);
  EXPECT_EQ(IndexQueue().indexRequests, (std::deque{deletion, nameBuild}));
  EXPECT_FALSE(IndexQueue().cancelBuilding);
  CancelIndexBuildsForField(fields, kRank);  // nothing queued for it
  EXPECT_EQ(IndexQueue().indexRequests.size(), 2u);

  DatabaseInUse().BeginIndexBuild(nameBuild.path);
  CancelIndexBuildsForField(fields, kName);
  EXPECT_TRUE(IndexQueue().cancelBuilding);
  DatabaseInUse().EndIndexBuild();
  DatabaseInUse().CancelIndexBuild(false);
  DatabaseInUse().ClearIndexRequests();
}

PROCESS_TEST(IndexBuilding, ABuiltIndexHoldsEveryKeyAndTakesFurtherChanges) {
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    Open(order);
    AddRandomRecords(120);
    // Enough subrecords for a third level.
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kItems), kNoErr);
    AddParts(order == ByteOrder::kBig ? 3300 : 0);
    ASSERT_EQ(SaveRecord(kItems), kNoErr);
    Reopen();
    MakeBigEndian(RecordSet::AllOf(kItems).Next(5));
    AddRandomRecords(10);  // still in the cache

    for (DataIndex& index : DataFileInUse().file->indexes) index.markedForRebuild = true;
    ASSERT_EQ(RebuildMarkedIndexes(), kNoErr);
    AddRandomRecords(40);
    Reopen();
    ExpectIndexesMatchRecords();
  }
  // An index that holds keys already is not built into again, either way.
  const KeyPath path{kItems, kName};
  for (const auto build : {BuildIndexFromSortedKeys, RebuildIndex}) {
    EXPECT_EQ(build(path, IndexOf(kName)), kErrBadParameter);
  }
  ExpectIndexesMatchRecords();
}

PROCESS_TEST(IndexBuilding, ABuildWhileAnotherProcessSavesEndsComplete) {
  Open();
  AddRandomRecords(80);
  for (const auto build : {BuildIndexFromSortedKeys, RebuildIndex}) {
    Reopen();
    const KeyPath path{kItems, kName};
    ASSERT_EQ(DeleteIndexStorage(IndexOf(kName)), kNoErr);
    Field(kName).indexNumber = AddIndexToDataFile(FieldType::kAlpha, path);
    DataFileInUse().file->indexes[IndexOf(kName)].incomplete = true;

    bool building = true;
    int saves = 0;
    const int saver =
        CreateProcess(
            [&] {
              gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
              for (; building; YieldProcess()) {
                Change(RandomLiveRecord(), {{kName, RandomValue(FieldType::kAlpha, random)}});
                if (++saves % 3 == 0) AddRandomRecords(1);
                if (saves % 5 == 0) Delete(RandomLiveRecord());
              }
            },
            {.name = "saver"})
            .ValueOr(kNoProcess);
    user.onProgress = [](int32_t count, int32_t) {
      if (count % 6 == 0) YieldProcess();
      return false;
    };
    EXPECT_EQ(build(path, IndexOf(kName)), kNoErr);
    building = false;
    ASSERT_TRUE(YieldUntil([&] { return ProcessByNumber(saver)->ended(); }));
    EXPECT_GT(saves, 10);
    ExpectIndexesMatchRecords();
  }
}

// The field's index as the build finds it: registered anew, empty and not yet complete.
void StartANewIndexOf(const KeyPath& path) {
  ASSERT_EQ(DeleteIndexStorage(IndexOf(path.field)), kNoErr);
  Field(path.field).indexNumber = AddIndexToDataFile(FieldType::kAlpha, path);
  DataFileInUse().file->indexes[IndexOf(path.field)].incomplete = true;
}

PROCESS_TEST(IndexBuilding, ALongWaitForARecordNamesItsHolder) {
  constexpr int kHolder = 7;
  Open();
  AddRandomRecords(20);
  const KeyPath path{kItems, kName};
  ASSERT_NO_FATAL_FAILURE(StartANewIndexOf(path));

  // A record saved during the build is indexed at its end.
  std::string note;
  int steps = 0;
  user.onProgress = [&](int32_t, int32_t) {
    if (++steps == 1) {
      Change(3, {{kName, FieldValue::Alpha("Changed")}});
      SetRecordLockOwner(kItems, 3, kHolder);
    }
    AdvanceVirtualClock(100);
    if (!ProgressNote().empty()) note = ProgressNote();
    if (!note.empty() || steps > 1000) ResetRecordLocks();
    return false;
  };
  EXPECT_EQ(RebuildIndex(path, IndexOf(kName)), kNoErr);
  EXPECT_TRUE(note.ends_with("process 7")) << note;
  EXPECT_EQ(ProgressNote(), "");
  ExpectIndexesMatchRecords();
}

// A stop while the build waits for a record that another process holds ends the build there, once
// the user says so: it does not wait on for the holder.
PROCESS_TEST(IndexBuilding, AStopWhileItWaitsForARecordEndsTheBuild) {
  constexpr int kHolder = 7;
  constexpr int kStepsBeforeTheHolderLetsGo = 1000;
  Open();
  AddRandomRecords(20);
  const KeyPath path{kItems, kName};
  ASSERT_NO_FATAL_FAILURE(StartANewIndexOf(path));

  int steps = 0;
  bool waiting = false;
  user.onProgress = [&](int32_t, int32_t) {
    if (++steps == 1) {
      Change(3, {{kName, FieldValue::Alpha("Changed")}});
      SetRecordLockOwner(kItems, 3, kHolder);
    }
    AdvanceVirtualClock(100);
    waiting = waiting || !ProgressNote().empty();
    if (steps > kStepsBeforeTheHolderLetsGo) ResetRecordLocks();
    return waiting;
  };
  user.WillAnswer({.accepted = false, .otherButton = "bStop", .entry = {}});
  EXPECT_NE(RebuildIndex(path, IndexOf(kName)), kNoErr);
  user.onProgress = {};
  EXPECT_TRUE(waiting);
  EXPECT_LT(steps, kStepsBeforeTheHolderLetsGo);
  ResetRecordLocks();
}

PROCESS_TEST(IndexBuilding, TheIndexingProcessStopsAsTheUserSays) {
  const struct {
    std::string button;
    bool firstKept, secondKept;
  } cases[] = {{"", true, true}, {"bStop", false, true}, {"bStopAll", false, false}};
  for (const auto& [button, firstKept, secondKept] : cases) {
    Open();
    AddRandomRecords(20);
    QueueRebuild(kId);
    QueueRebuild(kName);
    QueueIndexBuildsForField(*TableFields(kItems), kNotes);
    user.onProgress = [pressed = false](int32_t, int32_t) mutable {
      return !std::exchange(pressed, true);
    };
    user.WillAnswer({.accepted = button.empty(), .otherButton = button, .entry = {}});
    Scheduler().indexingProcess =
        CreateProcess(IndexingProcess, {.name = "indexing"}).ValueOr(kNoProcess);
    ASSERT_TRUE(YieldUntil([] { return Scheduler().indexingProcess == kNoProcess; }));
    // What a stopped build had written goes at once: each index that is left has its field.
    int stored = 0, used = 0;
    for (int index = 1; index <= IndexCount(); ++index) {
      stored += !DataFileInUse().file->indexes[index].IsFree();
    }
    for (int table = 1; table <= TableCount(); ++table) {
      ForEachField(*TableFields(table), [&](FieldArray& fields, int field) {
        used += fields[field].indexNumber != kNoIndex;
      });
    }
    EXPECT_EQ(stored, used) << button;

    Reopen();
    EXPECT_EQ(Field(kId).Has(kFieldIndexed), firstKept) << button;
    EXPECT_EQ(Field(kName).Has(kFieldIndexed), secondKept) << button;
    EXPECT_FALSE(Field(kNotes).Has(kFieldIndexed));
    ExpectIndexesMatchRecords();
  }
}

PROCESS_TEST(IndexBuilding, AFailedWriteIsReportedAndTheIndexComesBackAtTheNextOpening) {
  Open();
  AddRandomRecords(70);
  for (int failing = 1;; ++failing) {
    Reopen();
    ASSERT_TRUE(HasUsableIndex(Field(kName))) << failing;
    QueueRebuild(kName);
    const ScopedFault fault(
        {.calls = {SystemCall::kWrite}, .first = failing, .times = 2, .pathHolds = ".ZQD"});
    const Error error = WaitForIndexRequests();
    if (!fault.Fired()) break;
    EXPECT_EQ(error, kErrIo) << failing;
    EXPECT_FALSE(TakeErrors().empty()) << failing;
  }
  ExpectIndexesMatchRecords();
}

// A structure that cannot be written does without the index links that a build keeps in it: they
// are worked out again at each opening. The build ends well, and nothing is told.
PROCESS_TEST(IndexBuilding, ABuildBesideAStructureThatCannotBeWrittenEndsWell) {
  Open();
  AddRandomRecords(70);
  const std::filesystem::path structure = folder / "Db1.ZQB";
  std::filesystem::permissions(structure, std::filesystem::perms::owner_read);
  const ScopeExit writable([&] {
    std::filesystem::permissions(
        structure, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  });
  Reopen();
  const Bytes before = ReadWholeFile(structure);
  // The name's index takes the place of the id's, which goes: both fields' links change.
  QueueIndexDeletion(IndexOf(kId));
  QueueRebuild(kName);
  EXPECT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(IndexOf(kName), 1);
  EXPECT_TRUE(HasUsableIndex(Field(kName)));
  Reopen();
  EXPECT_TRUE(ReadWholeFile(structure) == before);
  ExpectIndexesMatchRecords();
}

// A data file that cannot grow ends the build with no room for the index: that is told, the field
// has no index to use, the records are whole, and the index comes back at the next opening.
PROCESS_TEST(IndexBuilding, AFullDiskEndsTheBuildAndTheFieldLosesItsIndex) {
  Open();
  AddRandomRecords(300);
  Reopen();
  QueueRebuild(kName);
  {
    const ScopedFault full({.calls = {SystemCall::kResize, SystemCall::kWrite},
                            .error = kErrDiskFull,
                            .times = kForever,
                            .pathHolds = ".ZQ"});
    EXPECT_NE(WaitForIndexRequests(), kNoErr);
    EXPECT_TRUE(full.Fired());
  }
  const std::vector<Error> told = TakeErrors();
  EXPECT_FALSE(told.empty());
  EXPECT_FALSE(HasUsableIndex(Field(kName)));
  Reopen();
  EXPECT_TRUE(HasUsableIndex(Field(kName)));
  ExpectIndexesMatchRecords();
}

// A data file that refuses to register the index: that is told, the field has no index to use,
// no half-made index is left behind, and the index comes back at the next opening.
PROCESS_TEST(IndexBuilding, ARefusedRegistrationLeavesTheFieldWithoutItsIndex) {
  Open();
  AddRandomRecords(30);
  Reopen();
  QueueIndexDeletion(IndexOf(kName));
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_FALSE(Field(kName).Has(kFieldIndexed)) << "a deleted index leaves its field unindexed";
  const int indexes = IndexCount();
  QueueIndexBuildsForField(*TableFields(kItems), kName);
  for (auto& segment : DataFileInUse().file->segments) segment.writable = false;
  EXPECT_NE(WaitForIndexRequests(), kNoErr);
  for (auto& segment : DataFileInUse().file->segments) segment.writable = true;
  EXPECT_FALSE(TakeErrors().empty());
  EXPECT_EQ(Field(kName).indexNumber, kNoIndex);
  EXPECT_FALSE(HasUsableIndex(Field(kName)));
  EXPECT_EQ(IndexCount(), indexes);
  EXPECT_TRUE(IndexQueue().indexRequests.empty());
  Reopen();
  EXPECT_TRUE(HasUsableIndex(Field(kName)));
  ExpectIndexesMatchRecords();
}

// A build cut short because its process is asked to stop (the program quits) gives nothing up:
// the field stays indexed without an index, and the next opening builds it.
PROCESS_TEST(IndexBuilding, AnAbortedBuildIsRepeatedAtTheNextOpening) {
  Open();
  AddRandomRecords(40);
  Reopen();
  QueueRebuild(kName);
  user.onProgress = [steps = 0](int32_t, int32_t) mutable {
    if (++steps == 5) gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
    return false;
  };
  Scheduler().indexingProcess =
      CreateProcess(IndexingProcess, {.name = "indexing"}).ValueOr(kNoProcess);
  ASSERT_TRUE(YieldUntil([] { return Scheduler().indexingProcess == kNoProcess; }));
  user.onProgress = nullptr;
  EXPECT_TRUE(Field(kName).Has(kFieldIndexed));
  EXPECT_EQ(Field(kName).indexNumber, kNoIndex);
  EXPECT_FALSE(HasUsableIndex(Field(kName)));
  Reopen();
  EXPECT_TRUE(HasUsableIndex(Field(kName)));
  ExpectIndexesMatchRecords();
}

// A build stops on either cause alone: the queue's cancel (its field's index was given up) or its
// process being asked to stop, as when the program quits. It does so without asking, as it must
// for a user who may not be asked whether to stop indexing. Either way of building ends partway,
// and its index is incomplete.
PROCESS_TEST(IndexBuilding, ABuildStopsOnTheQueuesCancelOrOnTheProcesssAbortAlone) {
  Open();
  AddRandomRecords(200);
  const KeyPath path{kItems, kName};
  const struct {
    const char* what;
    bool cancel, abort;
  } causes[] = {{"the queue's cancel", true, false}, {"the process's abort", false, true}};
  for (const auto& [what, cancel, abort] : causes) {
    for (const auto build : {BuildIndexFromSortedKeys, RebuildIndex}) {
      Reopen();
      ASSERT_NO_FATAL_FAILURE(StartANewIndexOf(path));
      const ScopedValue notAskable(gAllAccess, false);
      int steps = 0;
      user.onProgress = [&, cancel, abort](int32_t, int32_t) {
        if (++steps == 2) {
          if (cancel) CancelIndexBuildsForField(*TableFields(kItems), kName);
          if (abort) gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
        }
        return false;
      };
      const Error error = build(path, IndexOf(kName));
      user.onProgress = {};
      DatabaseInUse().CancelIndexBuild(false);
      gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
      EXPECT_EQ(error, kErrUserCancelled) << what;
      EXPECT_GT(steps, 1) << what;
      EXPECT_TRUE(DataFileInUse().file->indexes[IndexOf(kName)].incomplete) << what;
    }
  }
}

// A process asked to stop while the indexing process holds the queue does not wait for it: it
// gives up at once and leaves the queue to the indexing process, which builds it later.
PROCESS_TEST(IndexBuilding, AProcessAskedToStopDoesNotWaitForTheIndexingProcess) {
  Open();
  AddRandomRecords(40);
  Reopen();
  QueueRebuild(kName);
  DatabaseInUse().PauseIndexing(true);  // as while a backup runs
  Scheduler().indexingProcess =
      CreateProcess(IndexingProcess, {.name = "indexing"}).ValueOr(kNoProcess);
  // The backup ends after a while, so that a caller that waited would not wait for ever.
  ASSERT_TRUE(CreateProcess(
                  [] {
                    SleepTicks(kTicksPerSecond);
                    DatabaseInUse().PauseIndexing(false);
                  },
                  {.name = "backup"})
                  .Ok());
  {
    const ScopedMember stopping(gCurrentProcess->marks, ProcessMark::kAbortRequested);
    EXPECT_EQ(WaitForIndexRequests(), kErrUserCancelled);
  }
  EXPECT_NE(Scheduler().indexingProcess, kNoProcess);
  EXPECT_EQ(IndexQueue().indexRequests.size(), 2u);
  ASSERT_TRUE(YieldUntil([] { return Scheduler().indexingProcess == kNoProcess; }));
  EXPECT_TRUE(IndexQueue().indexRequests.empty());
  ExpectIndexesMatchRecords();
}

// A data file that gives back no records, from the first read or from one partway through, ends
// the build with that error: it is told, the field has no index to use in the meantime, and the
// next opening builds it whole. A search never relies on an index that misses records.
PROCESS_TEST(IndexBuilding, AFailedReadOfTheRecordsEndsTheBuildAndTheIndexComesBackLater) {
  constexpr int kRecords = 120;
  for (const int failing : {1, 4}) {
    Open();
    for (int i = 0; i < kRecords; ++i) Add({{kId, FieldValue::Longint(1000 + i)}});
    Reopen();
    // As the opening finds an index whose build did not end: the field wants it, and it is queued.
    ASSERT_EQ(DeleteIndexStorage(IndexOf(kId)), kNoErr);
    Field(kId).indexNumber = kNoIndex;
    Field(kId).Set(kFieldIndexMissing);
    QueueIndexBuildsForField(*TableFields(kItems), kId);
    PurgeCache(SIZE_MAX);
    {
      const ScopedFault unreadable(
          {.calls = {SystemCall::kRead}, .first = failing, .times = kForever, .pathHolds = ".ZQD"});
      EXPECT_EQ(WaitForIndexRequests(), kErrIo) << failing;
      EXPECT_TRUE(unreadable.Fired()) << failing;
    }
    // The index that failed is the one named, and the one that the user may have built anew.
    int indexAlerts = 0;
    for (const Question& error : user.errors) {
      if (error.errorClass != ErrorClassIndex::kIndexPage) continue;
      ++indexAlerts;
      EXPECT_EQ(error.code, kErrIo) << failing;
      EXPECT_NE(error.Summary().find("[Items]Id"), std::string::npos) << error.Summary();
    }
    EXPECT_GT(indexAlerts, 0) << failing;
    TakeErrors();
    EXPECT_FALSE(HasUsableIndex(Field(kId))) << failing;
    EXPECT_TRUE(Field(kId).Has(kFieldIndexed)) << failing;

    Reopen();
    ASSERT_TRUE(HasUsableIndex(Field(kId))) << failing;
    EXPECT_EQ(RecordSet::AllOf(kItems).Count(), kRecords);
    for (const int32_t record : {0, kRecords / 2, kRecords - 1}) {
      EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(1000 + record), kId, kItems), record);
    }
    ExpectIndexesMatchRecords();
  }
}

// Either way of building stops at a record that the file does not give back, and leaves the index
// marked as not answering to its records.
PROCESS_TEST(IndexBuilding, EitherBuildStopsAtARecordThatTheFileDoesNotGive) {
  Open();
  AddRandomRecords(40);
  for (const auto build : {BuildIndexFromSortedKeys, RebuildIndex}) {
    Reopen();
    const KeyPath path{kItems, kName};
    ASSERT_NO_FATAL_FAILURE(StartANewIndexOf(path));
    PurgeCache(SIZE_MAX);
    {
      const ScopedFault unreadable(
          {.calls = {SystemCall::kRead}, .times = kForever, .pathHolds = ".ZQD"});
      EXPECT_EQ(build(path, IndexOf(kName)), kErrIo);
    }
    EXPECT_FALSE(TakeErrors().empty());
    EXPECT_TRUE(DataFileInUse().file->indexes[IndexOf(kName)].incomplete);
    EXPECT_FALSE(HasUsableIndex(Field(kName)));
  }
}

// A record that cannot be loaded is left out of the index, and the build goes on with the rest.
PROCESS_TEST(IndexBuilding, ARecordThatCannotBeLoadedIsLeftOut) {
  Open();
  for (int i = 0; i < 5; ++i) Add({{kId, FieldValue::Longint(100 + i)}});
  Reopen();
  ASSERT_NO_FATAL_FAILURE(DamageOnDisk(2));
  QueueRebuild(kId);
  IgnoreError(WaitForIndexRequests());
  TakeErrors();
  ASSERT_TRUE(HasUsableIndex(Field(kId)));
  for (const int32_t record : {0, 1, 3, 4}) {
    EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(100 + record), kId, kItems), record);
  }
  EXPECT_EQ(FindRecordByIndexedValue(FieldValue::Longint(102), kId, kItems), -1);
  // Nor does the empty record that stands in for it when it is loaded give a key.
  ExpectEntries(IndexOf(kId), {{0, -1, FieldValue::Longint(100)},
                               {1, -1, FieldValue::Longint(101)},
                               {3, -1, FieldValue::Longint(103)},
                               {4, -1, FieldValue::Longint(104)}});
}

}  // namespace
}  // namespace zq::test

#include <csignal>

#include "foundation/text/number_format.h"
#include "maintenance/fault_fixture.h"
#include "maintenance/outcome.h"
#include "shell/process/scheduler.h"
#include "storage/open/open_database.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using enum FaultTest::Operation;
using enum SystemCall;

struct Failure {
  const char* name;
  Error error;
  int times;
};

// A write is tried a second time before it counts as failed.
constexpr Failure kFailures[] = {{"IoError", kErrIo, 2},
                                 {"FullDisk", kErrDiskFull, test::kForever}};

// The calls of one operation are dealt out to so many tests.
constexpr int kShares = 3;
using Row = std::tuple<FaultTest::Operation, Failure, int>;

class FailingCalls : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void FailEveryCallInTurn(Operation operation, const Failure& failure, int share) {
    OpenSampleFor(operation);
    const Contents before = ReadContents();
    Close();
    const Files start = FilesOnDisk();
    const Contents after = ChangesRecords(operation) ? ContentsAfter(operation, start) : before;
    for (int call = 1 + share; !HasFailure(); call += kShares) {
      SCOPED_TRACE("call " + std::to_string(call));
      Restore(start);
      ASSERT_EQ(Open(), kNoErr);
      if (operation == kFlush) ChangeRecords();
      GetReadyFor(operation);
      {
        // A transaction keeps in memory what its file cannot take: only the database's files
        // count.
        const bool databaseOnly = operation == kTransaction;
        const test::ScopedFault fault({.calls = {kCreate, kWrite, kResize, kSync, kRename},
                                       .error = failure.error,
                                       .first = call,
                                       .times = failure.times,
                                       .pathHolds = databaseOnly ? folder.Path().string() : ""});
        const auto roomMade = MakeRoomWhenTheSortAsks();
        gLastOutcome.reset();
        const bool succeeded = Perform(operation);
        if (!fault.Fired()) {
          EXPECT_TRUE(succeeded);
          EXPECT_GT(call, 2);
          return;
        }
        // The cache keeps what it could not write, and a later flush of the same operation may
        // make up for the failure: then all of it must be there.
        if (succeeded && WritesThroughTheCache(operation)) {
          Reopen();
          EXPECT_TRUE(ReadContents() == after);
          ExpectIndexesAgree();
          continue;
        }
        EXPECT_FALSE(succeeded);
        // In an alert, or, where the records were saved all the same, in the outcome alone.
        const bool inOutcome =
            gLastOutcome &&
            gLastOutcome->verdict.find(DescribeErrorCode(failure.error)) != std::string::npos;
        if (!inOutcome) {
          EXPECT_THAT(user.ErrorCodes(), testing::Contains(failure.error));
        }
        IgnoreError(CloseDatabase());
      }
      if (!WritesThroughTheCache(operation)) {
        ExpectNothingLost(before);
        continue;
      }
      // A reindex changes no record: the next opening, before any repair, finds every index
      // whole or builds it again.
      if (operation == kReindexing) {
        ForgetReports();
        ASSERT_EQ(OpenSurvivor(), kNoErr);
        ExpectIndexesAgree();
        EXPECT_TRUE(ReadContents() == before);
        ExpectClean();
        continue;
      }
      // What the engine could not write is lost, but nothing else: the file repairs as the tool
      // advises, and holds each record as it was or as it was changed.
      ASSERT_EQ(OpenSurvivor(), kNoErr);
      RepairAsAdvised();
      ForgetReports();
      ExpectEachRecordAsIn(before, after);
      ExpectIndexesAgree();
      ExpectClean();
    }
  }

  // The engine's own writes, rather than those of a maintenance operation.
  static bool WritesThroughTheCache(Operation operation) { return operation >= kFlush; }

  // The records as the operation leaves them when nothing goes wrong.
  Contents ContentsAfter(Operation operation, const Files& start) {
    Restore(start);
    EXPECT_EQ(Open(), kNoErr);
    if (operation == kFlush) ChangeRecords();
    GetReadyFor(operation);
    EXPECT_TRUE(Perform(operation));
    return ReadContents();
  }

  // Headers that were renumbered in place can only be put back on a disk that takes writes again.
  ScopedValue<decltype(gFaultHook)> MakeRoomWhenTheSortAsks() {
    return {gFaultHook, [this, failing = gFaultHook, request = Text({8020, 3})](
                            SystemCall call, std::string_view path) {
              return std::ranges::count(user.alerts, request) ? kNoErr : failing(call, path);
            }};
  }
};

TEST_P(FailingCalls, AreReportedAndLoseNoRecord) {
  RunAsProcess([this] {
    FailEveryCallInTurn(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    LeaveProcess();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, FailingCalls,
                         testing::Combine(testing::Values(kVerify, kRepair, kRebuild, kCopy, kSort,
                                                          kFlush, kOpening, kReindexing, kSave,
                                                          kDeletion, kTransaction),
                                          testing::ValuesIn(kFailures), testing::Range(0, kShares)),
                         [](const testing::TestParamInfo<Row>& row) {
                           return FaultTest::NameOf(std::get<0>(row.param)) +
                                  std::get<1>(row.param).name +
                                  std::to_string(std::get<2>(row.param));
                         });

// A read that fails, and fails again when it is tried once more, at any point: an operation that
// writes a new file either fails, leaving the database as it was, or holds every record in what it
// made.
class FailingReads : public FaultTest, public testing::WithParamInterface<FaultTest::Operation> {};

TEST_P(FailingReads, EndInTheOldDatabaseOrInAWholeNewOne) {
  RunAsProcess([this] {
    const Operation operation = GetParam();
    OpenSampleFor(operation);
    const Contents expected = ReadContents();
    Close();
    const Files start = FilesOnDisk();
    for (int call = 1; !HasFailure(); ++call) {
      SCOPED_TRACE("read " + std::to_string(call));
      Restore(start);
      ASSERT_EQ(Open(), kNoErr);
      {
        const test::ScopedFault fault(
            {.calls = {kRead}, .error = kErrIo, .first = call, .times = 2});
        gLastOutcome.reset();
        const bool succeeded = Perform(operation);
        if (!fault.Fired()) {
          EXPECT_TRUE(succeeded);
          break;
        }
        IgnoreError(CloseDatabase());
      }
      ExpectNothingLost(expected);
    }
    LeaveProcess();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, FailingReads, testing::Values(kRebuild, kCopy, kSort),
                         [](const testing::TestParamInfo<FaultTest::Operation>& row) {
                           return FaultTest::NameOf(row.param);
                         });

// Reads of the database's files that fail for good from some point on; the program's own texts
// can still be read. Where the sort cannot put the old numbers back, the user is told once how many
// records the table no longer shows; the next opening finishes the sort, and nothing is lacking.
class FailingReadsForGood : public FaultTest {};

PROCESS_TEST(FailingReadsForGood, TellHowManyRecordsTheSortedTableNoLongerShows) {
  OpenSampleFor(kSort);
  const Contents expected = ReadContents();
  Close();
  const Files start = FilesOnDisk();
  // The start of the alert, which the count follows.
  const std::string told = Text({8020, 2});
  int halfRenumbered = 0;
  for (int call = 1; !HasFailure(); ++call) {
    SCOPED_TRACE("read " + std::to_string(call));
    Restore(start);
    ASSERT_EQ(Open(), kNoErr);
    {
      const test::ScopedFault fault({.calls = {kRead},
                                     .error = kErrIo,
                                     .first = call,
                                     .times = test::kForever,
                                     .pathHolds = folder.Path().string()});
      const bool succeeded = Perform(kSort);
      if (!fault.Fired()) {
        EXPECT_TRUE(succeeded);
        break;
      }
      IgnoreError(CloseDatabase());
    }
    ASSERT_EQ(OpenSurvivor(), kNoErr);
    const auto halfRenumberedTold = std::ranges::count_if(
        user.alerts, [&](const std::string& alert) { return alert.starts_with(told); });
    EXPECT_LE(halfRenumberedTold, 1);
    if (halfRenumberedTold > 0) {
      EXPECT_THAT(user.alerts,
                  testing::Contains(testing::AnyOf(testing::EndsWith(Text({8020, 4})),
                                                   testing::EndsWith(Text({8020, 5})))));
      ++halfRenumbered;
    }
    EXPECT_TRUE(ReadContents() == expected);
    Close();
  }
  EXPECT_GT(halfRenumbered, 0);
}

class SortPass : public FaultTest {};

PROCESS_TEST(SortPass, NeitherASignalNorAStopNorAQuitCutsItShort) {
  static std::function<void()> onSignal;
  OpenSampleFor(kSort);
  std::optional<int32_t> firstIdAtSignal;
  onSignal = [&] { firstIdAtSignal = ValueOf(kOrders, 0, 1).number; };
  const auto former = std::signal(SIGQUIT, [](int) { onSignal(); });
  user.onProgress = [&](int32_t count, int32_t) {
    if (user.progressTitles.back() != Text({152, 3})) return false;
    // The quit waits for a process that shows its progress.
    EXPECT_GT(gCurrentProcess->thermometerNesting, 0);
    if (count == 1) std::raise(SIGQUIT);
    gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
    return true;
  };
  Perform(kSort);
  std::signal(SIGQUIT, former);
  user.onProgress = {};
  gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
  EXPECT_EQ(firstIdAtSignal, 20);
  Reopen();
  EXPECT_EQ(RecordsOf(kOrders).size(), 20);
  ExpectIndexesAgree();
  ExpectClean();
}

}  // namespace
}  // namespace zq

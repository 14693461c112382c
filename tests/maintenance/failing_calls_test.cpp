#include <csignal>

#include "maintenance/fault_fixture.h"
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

using Row = std::tuple<FaultTest::Operation, Failure>;

class FailingCalls : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void FailEveryCallInTurn(Operation operation, const Failure& failure) {
    OpenSampleFor(operation);
    const Contents expected = ReadContents();
    Close();
    const Files start = FilesOnDisk();
    for (int call = 1; !HasFailure(); ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      Restore(start);
      ASSERT_EQ(Open(), kNoErr);
      {
        const test::ScopedFault fault({.calls = {kCreate, kWrite, kResize, kSync, kRename},
                                       .error = failure.error,
                                       .first = call,
                                       .times = failure.times});
        const bool succeeded = Perform(operation);
        if (!fault.Fired()) {
          EXPECT_TRUE(succeeded);
          EXPECT_GT(call, 2);
          return;
        }
        EXPECT_FALSE(succeeded);
        EXPECT_THAT(user.ErrorCodes(), testing::Contains(failure.error));
        IgnoreError(CloseDatabase());
      }
      ExpectNothingLost(expected);
    }
  }

  void ExpectNothingLost(const Contents& expected) {
    for (const auto& [name, content] : FilesOnDisk()) {
      EXPECT_THAT(name, testing::Not(testing::HasSubstr(".part")));
    }
    ExpectNewFilesComplete(expected);
    ASSERT_EQ(OpenSurvivor(), kNoErr);
    ASSERT_TRUE(ReadContents() == expected);
    ExpectIndexesAgree();
  }
};

TEST_P(FailingCalls, AreReportedAndLoseNoRecord) {
  RunAsProcess([this] {
    FailEveryCallInTurn(std::get<0>(GetParam()), std::get<1>(GetParam()));
    LeaveProcess();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, FailingCalls,
                         testing::Combine(testing::Values(kVerify, kRepair, kRebuild, kCopy, kSort),
                                          testing::ValuesIn(kFailures)),
                         [](const testing::TestParamInfo<Row>& row) {
                           return FaultTest::NameOf(std::get<0>(row.param)) +
                                  std::get<1>(row.param).name;
                         });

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
    return gCurrentProcess->abortRequested = true;
  };
  Perform(kSort);
  std::signal(SIGQUIT, former);
  user.onProgress = {};
  gCurrentProcess->abortRequested = false;
  EXPECT_EQ(firstIdAtSignal, 20);
  Reopen();
  EXPECT_EQ(RecordsOf(kOrders).size(), 20);
  ExpectIndexesAgree();
  ExpectClean();
}

}  // namespace
}  // namespace zq

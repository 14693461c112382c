#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <span>

#include "maintenance/fault_fixture.h"
#include "maintenance/rebuild/rebuild.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/open/open_database.h"
#include "storage/records/record_delete.h"

// A program that dies leaves the files as they were before its next call. So one run, with the
// folder noted before every call that changes it, gives the outcome of every death; the same run
// gives the outcome of every write torn by a death and of every power cut.

namespace zq {
namespace {

using enum FaultTest::Operation;
using Stop = FaultTest::Stop;

enum class Remedy { kRepair, kRebuild };

// The stops of one operation are dealt out to so many tests, and each takes an even spread of at
// most so many of its share.
constexpr int kShares = 3;
constexpr size_t kMostStopsInAShare = 40;

struct Row {
  FaultTest::Operation operation;
  Stop stop;
  Remedy remedy;
  int share;
};

constexpr Stop kEveryStop[] = {Stop::kDeath, Stop::kTornWrite, Stop::kPowerCut};

// Deaths with either remedy, and torn writes and power cuts with the remedy that the tool advises.
std::vector<Row> RowsOf(std::initializer_list<FaultTest::Operation> operations,
                        std::span<const Stop> stops = kEveryStop) {
  std::vector<Row> rows;
  for (const FaultTest::Operation operation : operations) {
    for (const Stop stop : stops) {
      for (const Remedy remedy : {Remedy::kRepair, Remedy::kRebuild}) {
        if (stop != Stop::kDeath && remedy == Remedy::kRebuild) continue;
        for (int share = 0; share < kShares; ++share)
          rows.push_back({operation, stop, remedy, share});
      }
    }
  }
  return rows;
}

class SuddenDeath : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void StopAtEveryCall(const Row& row) {
    OpenSampleFor(row.operation);
    const Contents before = ReadContents();
    if (row.operation == kFlush) ChangeRecords();
    const std::vector<Files> stops = FilesAtEachStop(row.operation, row.stop);
    const Contents after = ReadContents();
    EXPECT_EQ(before != after, ChangesRecords(row.operation));

    std::vector<size_t> mine;
    for (size_t stop = row.share; stop < stops.size(); stop += kShares) mine.push_back(stop);
    const size_t taken = std::min(mine.size(), kMostStopsInAShare);
    for (size_t step = 0; step < taken && !HasFailure(); ++step) {
      const size_t stop = mine[step * mine.size() / taken];
      SCOPED_TRACE(NameOf(row.stop) + " " + std::to_string(stop) + " of " +
                   std::to_string(stops.size()));
      Restore(stops[stop]);
      if (row.remedy == Remedy::kRepair) ExpectNewFilesComplete(before);
      ASSERT_EQ(OpenSurvivor(), kNoErr);
      Apply(row.remedy);
      ForgetReports();
      ExpectEachRecordAsIn(before, after);
      ExpectIndexesAgree();
      ExpectClean();
    }
  }

  void Apply(Remedy remedy) {
    if (remedy == Remedy::kRepair) return RepairAsAdvised();
    questions.WillChoose(folder / "Saved.ZQD");
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  }
};

TEST_P(SuddenDeath, LosesNoRecordThatWasStored) {
  RunAsProcess([this] {
    StopAtEveryCall(GetParam());
    LeaveProcess();
  });
}

std::string NameOfRow(const testing::TestParamInfo<Row>& row) {
  const bool repairs = row.param.remedy == Remedy::kRepair;
  return FaultTest::NameOf(row.param.operation) + FaultTest::NameOf(row.param.stop) +
         (repairs ? "ThenRepair" : "ThenRebuild") + std::to_string(row.param.share);
}

INSTANTIATE_TEST_SUITE_P(Each, SuddenDeath,
                         testing::ValuesIn(RowsOf({kVerify, kRepair, kRebuild, kCopy, kSort, kFlush,
                                                   kOpening, kReindexing, kSave, kDeletion})),
                         NameOfRow);

INSTANTIATE_TEST_SUITE_P(Transaction, SuddenDeath, testing::ValuesIn(RowsOf({kTransaction})),
                         NameOfRow);

// Wherever the program dies in a rebuild, the names that it gives its files are either not there
// yet, and the old files are as they were, or they are those of a whole data file: all its records
// in it and every index built. Its further segments get their names first, since without the first
// one they are no data file. The next rebuild leaves the working files of the dead one alone.
class RebuildDeath : public FaultTest {
 protected:
  static constexpr std::string_view kFirstSegment = "Sample_2.ZQD";

  void OpenSample() {
    OpenSampleFor(Operation::kRebuild);
    before_ = ReadContents();
    original_ = FilesOnDisk();
  }

  // With `rebuildAgain`, a rebuild after the death must work beside the working files left.
  void ExpectNothingHalfMade(const Files& files, bool rebuildAgain) {
    Files workingFiles;
    for (const auto& [name, content] : files) {
      if (name.find(".part") != std::string::npos) workingFiles.insert({name, content});
    }
    Restore(files);
    if (files.contains(std::string(kFirstSegment))) return ExpectWholeNewFile();
    for (const auto& [name, content] : original_) {
      EXPECT_TRUE(files.contains(name) && files.at(name) == content) << name;
    }
    for (const auto& [name, content] : files) {
      const bool furtherSegment = name.starts_with("Sample_2") && name.ends_with(".ZQS");
      EXPECT_TRUE(original_.contains(name) || workingFiles.contains(name) || furtherSegment)
          << name;
    }
    if (!rebuildAgain) return;
    ASSERT_EQ(OpenSurvivor(), kNoErr);
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    Close();
    const Files after = FilesOnDisk();
    for (const auto& [name, content] : workingFiles) {
      EXPECT_TRUE(after.contains(name) && after.at(name) == content) << name;
    }
    ExpectWholeNewFile();
  }

  const Files& Original() const { return original_; }

 private:
  void ExpectWholeNewFile() {
    gHandedOverDataFile = *TbxPathToFileSpec(folder / kFirstSegment);
    ASSERT_EQ(Open(folder / "Sample.ZQB"), kNoErr);
    EXPECT_THAT(IndexQueue().indexRequests, testing::IsEmpty()) << "an index is missing";
    EXPECT_TRUE(ReadContents() == before_);
    Close();
  }

  Contents before_;
  Files original_;
};

PROCESS_TEST(RebuildDeath, LeavesNothingHalfMadeUnderItsName) {
  OpenSample();
  const std::vector<Files> deaths = FilesBeforeEachCall(Operation::kRebuild);
  for (size_t death = 0; death < deaths.size() && !HasFailure(); ++death) {
    SCOPED_TRACE("death " + std::to_string(death) + " of " + std::to_string(deaths.size()));
    // The last death before the file is named leaves the most working files.
    const bool lastUnnamed =
        death + 1 < deaths.size() && deaths[death + 1].contains(std::string(kFirstSegment));
    ExpectNothingHalfMade(deaths[death], lastUnnamed);
  }
}

// The child's part of the test below: in a process of its own, a rebuild of the database in the
// folder that it is given, which the system ends with SIGKILL before the given call that may change
// the folder, as FilesBeforeEachCall counts them.
constexpr const char* kChildFolder = "ZQ_TEST_REBUILD_FOLDER";
constexpr const char* kChildDeath = "ZQ_TEST_REBUILD_DEATH";

class RebuildDeathChild : public RebuildDeath {};

PROCESS_TEST(RebuildDeathChild, RebuildsUntilKilled) {
  const char* childFolder = std::getenv(kChildFolder);
  const char* childDeath = std::getenv(kChildDeath);
  ASSERT_TRUE(childFolder && childDeath) << "only the test below runs this, as its child";
  ASSERT_EQ(Open(std::filesystem::path(childFolder) / "Sample.ZQB"), kNoErr);
  int calls = 0;
  const int death = std::atoi(childDeath);
  const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
    if (MayChangeTheFolder(call) && ++calls == death) {
      kill(getpid(), SIGKILL);
    }
    return kNoErr;
  });
  IgnoreError(SalvageIntoNewDataFile());
}

// The same deaths as above, at a few points along the rebuild, but of a real process: what the
// system leaves of its files is what the simulation takes it to leave.
PROCESS_TEST(RebuildDeath, OfARealProcessLeavesNothingHalfMadeUnderItsName) {
  constexpr int kPoints = 6;
  OpenSample();
  int calls = 0;
  {
    const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
      calls += MayChangeTheFolder(call);
      return kNoErr;
    });
    ASSERT_TRUE(Perform(Operation::kRebuild));
  }
  for (int point = 1; point < kPoints && !HasFailure(); ++point) {
    const int death = calls * point / kPoints;
    SCOPED_TRACE("killed before call " + std::to_string(death));
    Restore(Original());
    const std::string folderSetting = std::string(kChildFolder) + "=" + folder.Path().string();
    const std::string deathSetting = std::string(kChildDeath) + "=" + std::to_string(death);
    std::vector<std::string> environment = {folderSetting, deathSetting};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=RebuildDeathChild.RebuildsUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ExpectNothingHalfMade(FilesOnDisk(), true);
  }
}

}  // namespace
}  // namespace zq

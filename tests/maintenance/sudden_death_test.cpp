#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "maintenance/fault_fixture.h"
#include "maintenance/rebuild/rebuild.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/open/open_database.h"
#include "storage/records/record_delete.h"

// A program that dies leaves the files as they were before its next call. So one run, with the
// folder noted before every call that changes it, gives the outcome of every death.

namespace zq {
namespace {

using enum FaultTest::Operation;

enum class Remedy { kRepair, kRebuild };

// The deaths of one operation are dealt out to so many tests.
constexpr int kShares = 3;
using Row = std::tuple<FaultTest::Operation, Remedy, int>;

class SuddenDeath : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void DieAtEveryCall(Operation operation, Remedy remedy, int share) {
    OpenSampleFor(operation);
    const Contents before = ReadContents();
    if (operation == kFlush) ChangeRecords();
    const std::vector<Files> deaths = FilesBeforeEachCall(operation);
    const Contents after = ReadContents();
    EXPECT_EQ(before != after, operation == kFlush);

    for (size_t death = 0; death < deaths.size() && !HasFailure(); ++death) {
      if (int(death) % kShares != share) continue;
      SCOPED_TRACE("death " + std::to_string(death) + " of " + std::to_string(deaths.size()));
      Restore(deaths[death]);
      if (remedy == Remedy::kRepair) ExpectNewFilesComplete(before);
      ASSERT_EQ(OpenSurvivor(), kNoErr);
      Apply(remedy);
      ForgetReports();
      ExpectEachRecordAsIn(before, after);
      ExpectIndexesAgree();
      ExpectClean();
    }
  }

  // Records that stay in place, move, go and come, and a file that grows.
  static void ChangeRecords() {
    constexpr int kNotes = 10;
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

  void Apply(Remedy remedy) {
    if (remedy == Remedy::kRebuild || DataFileInUse().rebuildNeeded) {
      questions.WillChoose(folder / "Saved.ZQD");
      ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    } else {
      VerifyDataFile(VerifyMode::kRepair);
    }
  }

  // A record that the operation left alone is there. One that it changed is there once, old or new.
  static void ExpectEachRecordAsIn(const Contents& before, const Contents& after) {
    const Contents found = ReadContents();
    for (size_t table = 0; table < found.size(); ++table) {
      std::vector<Bytes> unchanged, known;
      std::ranges::set_intersection(before[table], after[table], std::back_inserter(unchanged));
      std::ranges::set_union(before[table], after[table], std::back_inserter(known));
      EXPECT_TRUE(std::ranges::includes(found[table], unchanged)) << "table " << table + 1;
      EXPECT_TRUE(std::ranges::includes(known, found[table])) << "table " << table + 1;
    }
    for (const int32_t record : {0, 8}) EXPECT_TRUE(RecordsOf(kCustomers).contains(record));
    EXPECT_TRUE(RecordsOf(kOrders).contains(3));
  }
};

TEST_P(SuddenDeath, LosesNoRecordThatWasFlushed) {
  RunAsProcess([this] {
    DieAtEveryCall(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    LeaveProcess();
  });
}

INSTANTIATE_TEST_SUITE_P(Each, SuddenDeath,
                         testing::Combine(testing::Values(kVerify, kRepair, kRebuild, kCopy, kSort,
                                                          kFlush),
                                          testing::Values(Remedy::kRepair, Remedy::kRebuild),
                                          testing::Range(0, kShares)),
                         [](const testing::TestParamInfo<Row>& row) {
                           const bool repairs = std::get<1>(row.param) == Remedy::kRepair;
                           return FaultTest::NameOf(std::get<0>(row.param)) +
                                  (repairs ? "ThenRepair" : "ThenRebuild") +
                                  std::to_string(std::get<2>(row.param));
                         });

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

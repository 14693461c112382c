#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "app/menus.h"
#include "app/program_fixture.h"
#include "maintenance/table_reader.h"
#include "platform/memory/bytes.h"
#include "platform/system/fault_seam.h"
#include "selection/index/index.h"
#include "storage/access/data_access.h"
#include "storage/records/record_load.h"
#include "storage/structure/structure.h"

// The tool killed at moments spread over a sort that the user asks for, then opened again and
// verified: every record is there with its values, and the index finds each one.

namespace zq {
namespace {

constexpr int kOrders = 2;
constexpr int kId = 1;
// Orders has twice as many, in two segments: the renumbering writes a run of headers in each.
constexpr int32_t kCustomers = 5000;
// Spread over the whole sort, and again over the renumbering, which is a few calls among many.
constexpr int kPoints = 6;

constexpr const char* kChildFolder = "ZQ_TEST_SORT_FOLDER";
constexpr const char* kChildDeath = "ZQ_TEST_SORT_DEATH";

bool MayChangeTheFolder(SystemCall call) {
  return call != SystemCall::kAllocate && call != SystemCall::kRead;
}

class SortDeathTest : public ProgramTest {
 protected:
  // Orders by id, descending: a new number for every record but the middle one. `sorting` is set
  // from the moment the sort is asked for.
  void SortOrders(bool& sorting) {
    script.Do([&] { sorting = true; });
    script.Key('t', kCommandKey).WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
    script.WaitForWindow("Order By");
    script.Type("id").Key('e', kCommandKey);
    script.Key(kTabKey).Key(kUpArrowKey).Key(' ').Key(kReturnKey);
    Choose(kQuitCommand);
  }

  // The data of every record of Orders, whatever its number; and that the index finds each one.
  void ReadOrders(std::vector<Bytes>& contents) {
    script.Do([&] {
      contents.clear();
      gOperationInterrupted = false;
      TableReader reader(*DataFileInUse().file, kOrders, TableReader::Wanted::kData);
      while (const StoredRecord* record = reader.Next()) {
        ASSERT_EQ(record->state, RecordState::kSound) << "record " << reader.Number();
        const ByteSpan data = *reader.NativeData();
        contents.emplace_back(data.begin(), data.end());
        const LoadedRecord loaded = LoadRecord(reader.Number(), kOrders);
        const auto id = GetFieldValue(TableFields(kOrders), loaded.record.get(), kId).number;
        const ScopedIndexLock lock((*TableFields(kOrders))[kId].indexNumber);
        ASSERT_TRUE(lock);
        ASSERT_EQ(FindRecordByIndexKey(FieldValue::Longint(int32_t(id))), reader.Number());
      }
      std::ranges::sort(contents);
    });
  }

  // Whether the table list on disk marks Orders as being renumbered: offset 24 of its entry, which
  // is the second after the list's 42 bytes. The list lies in the first segment.
  bool MarkedOnDisk() const {
    const Bytes data = test::ReadWholeFile(folder / "Shop.ZQD");
    const auto list = LoadInteger<BlockAddress>(data.data() + 8, kNativeOrder);
    EXPECT_EQ(SegmentOf(list), 1);
    const size_t mark = size_t(OffsetOf(list)) + 42 + 32 + 24;
    return mark + 4 <= data.size() && LoadInteger<BlockAddress>(data.data() + mark, kNativeOrder);
  }

  void Restore(const std::map<std::string, Bytes>& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& [name, content] : files) test::WriteWholeFile(folder.Path() / name, content);
  }

  // Runs SortDeathChild.SortsUntilKilled on the folder, and gives how it ended.
  int RunChild(int death) {
    std::vector<std::string> environment = {
        std::string(kChildFolder) + "=" + folder.Path().string(),
        std::string(kChildDeath) + "=" + std::to_string(death)};
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=SortDeathChild.SortsUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
  }
};

// The child's part of the test below: the sort, ended with SIGKILL before the given call that may
// change the folder, counted from the moment the sort is asked for.
class SortDeathChild : public SortDeathTest {};

TEST_F(SortDeathChild, SortsUntilKilled) {
  const char* childFolder = std::getenv(kChildFolder);
  const char* childDeath = std::getenv(kChildDeath);
  ASSERT_TRUE(childFolder && childDeath) << "only the test below runs this, as its child";
  const int death = std::atoi(childDeath);
  bool sorting = false;
  int calls = 0;
  const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
    if (sorting && MayChangeTheFolder(call) && ++calls == death) kill(getpid(), SIGKILL);
    return kNoErr;
  });
  SortOrders(sorting);
  Run({std::filesystem::path(childFolder) / "Shop.ZQB"});
}

TEST_F(SortDeathTest, KilledAtAnyMomentOfASortTheToolLosesNoRecord) {
  const std::filesystem::path structure = MakeSample("Shop", {.segmentCount = 2}, kCustomers);
  const std::map<std::string, Bytes> original = Files();
  std::vector<Bytes> before;
  ReadOrders(before);
  Choose(kQuitCommand);
  ASSERT_EQ(Run({structure}), 0);
  ASSERT_EQ(std::ssize(before), 2 * kCustomers);

  bool sorting = false;
  int calls = 0;
  std::vector<int> marked;  // the calls before which the mark is on disk
  {
    const ScopedValue<decltype(gFaultHook)> hook(gFaultHook, [&](SystemCall call, auto) {
      if (!sorting || !MayChangeTheFolder(call)) return kNoErr;
      ++calls;
      if (MarkedOnDisk()) marked.push_back(calls);
      return kNoErr;
    });
    SortOrders(sorting);
    ASSERT_EQ(Run({structure}), 0);
  }
  ASSERT_GT(calls, kPoints);
  ASSERT_GT(std::ssize(marked), kPoints);
  std::set<int> deaths;
  for (int point = 1; point < kPoints; ++point) {
    deaths.insert(calls * point / kPoints);
    deaths.insert(marked[marked.size() * point / kPoints]);
  }
  deaths.insert(marked.front());
  deaths.insert(marked.back());

  for (const int death : deaths) {
    if (HasFailure()) break;
    SCOPED_TRACE("killed before call " + std::to_string(death) + " of " + std::to_string(calls));
    Restore(original);
    const int status = RunChild(death);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    std::vector<Bytes> after;
    ExpectClean();
    ReadOrders(after);
    Choose(kQuitCommand);
    ASSERT_EQ(Run({structure}), 0);
    EXPECT_TRUE(after == before);
  }
}

}  // namespace
}  // namespace zq

/*
 * Puts an obstacle in the way of a sample database, such as a read-only, locked, missing or
 * emptied file, and checks that an operation either works or reports a refusal and leaves the
 * files byte for byte as they were. A table of rows gives the obstacle and the expected outcome.
 * For each operation a new sample is opened, read and closed, the obstacle is set, and the
 * database is opened again. The folder is emptied after each round, so that the next starts
 * afresh.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "maintenance/fault_fixture.h"
#include "maintenance/outcome.h"
#include "platform/files/paths.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using enum FaultTest::Operation;

enum class Obstacle { kReadOnly, kHeld, kMissing, kEmpty, kMovedTo };

struct Row {
  const char* name;
  Obstacle obstacle;
  std::string file;  // for a move, the new folder
  bool opens;
  // Operations that must fail although the database opens; with `opens` false none is reached, so
  // the list stays empty.
  std::vector<FaultTest::Operation> refused = {};
  // The rebuild makes its new file in the documents folder, and cannot set the old one aside.
  bool rebuildsElsewhere = false;
};

// 150 + 1 + 150 = 301 characters, in two parts because common Linux file systems limit a single
// name to 255 bytes.
const std::string kLongPath = std::string(150, 'a') + "/" + std::string(150, 'b');
constexpr const char* kSecondSegment = "Sample.ZQS";

const Row kRows[] = {
    {"ReadOnlyStructure", Obstacle::kReadOnly, "Sample.ZQB", true},
    {"ReadOnlySibling", Obstacle::kReadOnly, "Sample.RSR", true},
    {"ReadOnlyData", Obstacle::kReadOnly, "Sample.ZQD", true, {kRepair, kSort}},
    {"ReadOnlySegment", Obstacle::kReadOnly, kSecondSegment, true, {kRepair, kSort}},
    {"ReadOnlyDataSibling", Obstacle::kReadOnly, "Sample.ZQR", true},
    {"ReadOnlyFolder", Obstacle::kReadOnly, ".", true, {kCopy}, true},
    {"HeldStructure", Obstacle::kHeld, "Sample.ZQB", false},
    {"HeldData", Obstacle::kHeld, "Sample.ZQD", false},
    {"HeldSegment", Obstacle::kHeld, kSecondSegment, false},
    {"MissingSibling", Obstacle::kMissing, "Sample.RSR", true},
    {"MissingSegment", Obstacle::kMissing, kSecondSegment, false},
    {"MissingDataSibling", Obstacle::kMissing, "Sample.ZQR", true},
    {"EmptyStructure", Obstacle::kEmpty, "Sample.ZQB", false},
    {"EmptySibling", Obstacle::kEmpty, "Sample.RSR", false},
    {"EmptyData", Obstacle::kEmpty, "Sample.ZQD", false},
    {"EmptySegment", Obstacle::kEmpty, kSecondSegment, false},
    {"EmptyDataSibling", Obstacle::kEmpty, "Sample.ZQR", true},
    {"SpacesAndAccents", Obstacle::kMovedTo, "Données de l'été/Ωμέγα 数", true},
    {"PathTooLongToStore", Obstacle::kMovedTo, kLongPath, true},
};

class Refusals : public FaultTest, public testing::WithParamInterface<Row> {
 protected:
  void Try(Operation operation, const Row& row) {
    OpenSampleFor(operation);
    const Contents expected = ReadContents();
    Close();
    const fs::path structure = PutInTheWay(row);
    // Noted after the obstacle is set, so that the obstacle itself does not count as a change.
    const Files before = EveryFile();
    ForgetReports();
    questions.editSegments = [](SegmentPlan&) { return false; };

    const bool opened = Open(structure) == kNoErr;
    EXPECT_EQ(opened, row.opens);
    const bool done = opened && Perform(operation);
    const bool elsewhere = operation == kRebuild && row.rebuildsElsewhere;
    if (!elsewhere) {
      // For ReadOnlyData, kRepair is in the refused list, so `done` must be false; kCopy is not,
      // so it must be true.
      EXPECT_EQ(done, row.opens && std::ranges::count(row.refused, operation) == 0)
          << testing::PrintToString(user.ErrorCodes());
    }
    if (opened) {
      EXPECT_TRUE(ReadContents() == expected);
    }
    // Returns with the database still open, since the check reads the data file in use before it
    // closes.
    if (elsewhere) return ExpectRebuiltElsewhere(before);
    Close();
    if (!done) {
      EXPECT_GT(user.errors.size() + user.alerts.size(), 0);
      EXPECT_LE(user.errors.size(), 1);
      EXPECT_TRUE(EveryFile() == before);
    }
  }

  // The records are in the new file, which is the open one; the old files are as they were, but
  // for the structure's note of its data file. No error comes before the outcome, which says why
  // the old one keeps its name.
  void ExpectRebuiltElsewhere(Files before) {
    EXPECT_EQ(TbxVolumeFolder(DataFileInUse().dataFileVolume), DocumentsFolder());
    EXPECT_THAT(user.ErrorCodes(), testing::IsEmpty());
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict,
                testing::HasSubstr("The old data file Sample.ZQD keeps its name, since it could "
                                   "not be renamed: You do not have permission"));
    Close();
    Files after = EveryFile();
    // Only this file may differ, so it is dropped from both maps; the structure file and the old
    // data must still match.
    for (Files* files : {&before, &after}) files->erase((folder / "Sample.RSR").string());
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(fs::exists(DocumentsFolder() / "Sample_2.ZQD"));
    // ClearTheWay empties only the test's own folder, so the files made in the documents folder
    // are removed here.
    fs::remove(DocumentsFolder() / "Sample_2.ZQD");
    fs::remove(DocumentsFolder() / "Sample_2.ZQR");
  }

  // Gives the structure file's path.
  fs::path PutInTheWay(const Row& row) {
    const fs::path path = folder / row.file;
    EXPECT_EQ(fs::exists(path), row.obstacle != Obstacle::kMovedTo);
    switch (row.obstacle) {
      // Read and execute without write. For "." this is the folder itself, in which no file can
      // then be created, renamed or removed.
      case Obstacle::kReadOnly: fs::permissions(path, fs::perms(0555)); break;
      case Obstacle::kHeld:
        // A flock lock belongs to this one opening of the file, so it conflicts even with another
        // open in the same process. It lasts until ClearTheWay closes the descriptor.
        holder_ = open(path.c_str(), O_RDWR);
        EXPECT_EQ(flock(holder_, LOCK_EX | LOCK_NB), 0);
        break;
      case Obstacle::kMissing: fs::remove(path); break;
      case Obstacle::kEmpty: fs::resize_file(path, 0); break;
      case Obstacle::kMovedTo:
        fs::create_directories(path);
        for (const char* name : {"Sample.ZQB", "Sample.RSR", "Sample.ZQD", "Sample.ZQR"}) {
          fs::rename(folder / name, path / name);
        }
        return path / "Sample.ZQB";
    }
    return StructurePath();
  }

  // Maps each path to its whole content, so comparing two results shows a file added, removed,
  // renamed or changed.
  Files EveryFile() const {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      if (entry.is_regular_file()) files[entry.path()] = test::ReadWholeFile(entry.path());
    }
    return files;
  }

  void ClearTheWay() {
    if (holder_ >= 0) close(std::exchange(holder_, -1));
    // Removing an entry needs write permission on its folder, so this comes first; the mode of the
    // files themselves does not matter.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
  }

 private:
  int holder_ = -1;
};

TEST_P(Refusals, EachOperationWorksOrSaysWhyNotAndChangesNothing) {
  RunAsProcess([this] {
    for (const Operation operation : {kVerify, kRepair, kRebuild, kCopy, kSort}) {
      SCOPED_TRACE(NameOf(operation));
      Try(operation, GetParam());
      ClearTheWay();
      // Without an open database no operation is reached, so the remaining ones would only repeat
      // the same refusal.
      if (!GetParam().opens) break;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Each, Refusals, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace zq

#include "app/menus.h"
#include "app/overview_window.h"
#include "app/program_fixture.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "maintenance/outcome.h"
#include "platform/system/fault_seam.h"
#include "shell/process/scheduler.h"
#include "storage/access/index_requests.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"

namespace zq {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// What the user reads in the main window once an operation has failed, after the alert.
class FailureTest : public ProgramTest {
 protected:
  // Writes to a file whose name ends so find the disk full, while this lives.
  static ScopedValue<decltype(gFaultHook)> FullDiskFor(std::string name) {
    return ScopedValue(gFaultHook, [name](SystemCall call, std::string_view path) {
      const bool ofIt = path.ends_with(name) || path.find(name + ".part") != path.npos;
      return call == SystemCall::kWrite && ofIt ? kErrDiskFull : kNoErr;
    });
  }

};

TEST_F(FailureTest, AFailedRebuildOrCopyStandsInTheMainWindowWithWhatToDo) {
  struct Case {
    std::string name;
    std::string newFile;
    std::function<void()> start;
  };
  const Case cases[] = {{"Rebuild", "Saved.ZQD",
                         [this] {
                           StartOperation(kRebuild);
                           script.ChooseFile(folder / "Saved");
                         }},
                        {"Copy", "Data.ZQD", [this] {
                           Choose(kCopyCommand);
                           script.ChooseFile(folder / "Copy").ChooseFile(folder / "Data");
                         }}};
  const auto structure = MakeSample("Shop");
  for (const Case& failing : cases) {
    SCOPED_TRACE(failing.name);
    const auto before = Files();
    const auto full = FullDiskFor(failing.newFile);
    failing.start();
    ExpectAlert("");
    script.Screenshot("failed_" + failing.name);
    ExpectOutcome(failing.name, [](std::string_view verdict) {
      EXPECT_THAT(verdict, StartsWith("Failed. The disk is full. Free some space on it"));
      EXPECT_THAT(verdict, HasSubstr("Nothing was changed"));
    });
    ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
    EXPECT_TRUE(Files() == before);
  }
}

TEST_F(FailureTest, AFailedSortStandsInTheMainWindowWithWhatToDo) {
  const auto structure = MakeSample("Shop");
  bool full = true;
  const ScopedValue hook(gFaultHook, [&full](SystemCall call, std::string_view path) {
    return full && call == SystemCall::kWrite && path.ends_with("Shop.ZQD") ? kErrDiskFull : kNoErr;
  });
  script.Key('t', kCommandKey).WaitForWindow("Sort a Table").Key(kDownArrowKey).Key(kReturnKey);
  script.WaitForWindow("Order By").Type("id").Key('e', kCommandKey).Key(kReturnKey);
  // The user makes room when the first alert says that the disk is full.
  script.WaitUntil(
      [&full, answered = static_cast<Window*>(nullptr)]() mutable {
        const ProcessRecord* user = ProcessByNumber(kUserProcess);
        Window* front = TbxFrontWindow();
        if (front && front != answered && FindFormObjectRect(front, "mess0")) {
          answered = front;
          full = false;
          TbxPostKey(kReturnKey);
        }
        return answered && user && user->thermometerNesting == 0 &&
               !FindFormObjectRect(front, "mess0");
      },
      "the end of the sort");
  script.Screenshot("failed_Sort");
  ExpectOutcome("Sort", [](std::string_view verdict) {
    EXPECT_THAT(verdict, StartsWith("Failed. The disk is full. Free some space on it"));
  });
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

// Before, the rebuild went on with the new file open and no indexes, alerted once for each index,
// and left the old file under its name, so that the next opening took it again.
TEST_F(FailureTest, ARebuildWhoseIndexesFindTheDiskFullFinishesTheSwapAndSaysWhatIsLeft) {
  const auto structure = MakeSample("Shop");
  {
    const auto full = ScopedValue(gFaultHook, [](SystemCall call, std::string_view path) {
      // The index builds, which come while the new file still has its working name.
      const bool building = IndexQueue().building.has_value();
      return call == SystemCall::kWrite && building && path.find("Saved.ZQD") != path.npos
                 ? kErrDiskFull
                 : kNoErr;
    });
    StartOperation(kRebuild);
    script.ChooseFile(folder / "Saved");
    ExpectAlert("An index could not be added");
    script.Screenshot("rebuilt_without_indexes");
    ExpectOutcome("Rebuild", [](std::string_view verdict) {
      EXPECT_THAT(verdict, HasSubstr("The old data file is now Shop_.ZQD"));
      EXPECT_THAT(verdict, HasSubstr("Some indexes could not be built yet: The data file has no "
                                     "room left. Free some disk space, or add a segment on "
                                     "another disk."));
      EXPECT_THAT(verdict, HasSubstr("built when the database is next opened"));
    });
    ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
    script.Do([] {
      EXPECT_FALSE(FindFormObjectRect(TbxFrontWindow(), "mess0").has_value());
      gFaultHook = {};  // room again
    });
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "Shop.ZQD"));
  // With room again, the next opening builds them.
  ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
  ExpectClean();
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

// Before, the main window said that the data file was read-only.
TEST_F(FailureTest, ASkippedSegmentIsCalledMissingNotReadOnly) {
  const auto structure = MakeSample("Shop", {.segmentCount = 2});
  std::filesystem::rename(folder / "Shop.ZQS", folder / "Moved.ZQS");
  ExpectAlert("");
  script.Click("Skip Segment");
  script
      .WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); },
                 "the question")
      .Click("bOK");
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); },
                   "the alert that a rebuild must follow");
  script.Screenshot("skipped_segment").Do([] {
    EXPECT_THAT(DatabaseNotes(),
                testing::ElementsAre(HasSubstr("A segment of the data file is missing")));
  });
  script.CloseFrame();
  EXPECT_EQ(Run({structure}), 0);
}

// In a folder that cannot be written to, the rebuild saves the records into the documents folder
// and cannot set the old file aside: no error comes first, and the one outcome says what was done
// and what was not.
TEST_F(FailureTest, ARebuildBesideAReadOnlyFolderTellsOneOutcomeAndNoError) {
  const auto structure = MakeSample("Shop");
  const std::filesystem::path documents = folder / "home/Documents";
  std::filesystem::create_directories(documents);
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const ScopeExit restored([&] {
    setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  });
  setenv("HOME", (folder / "home").c_str(), 1);
  const auto before = Files();
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
  StartOperation(kRebuild);
  script.ChooseFile(documents / "Saved");
  script
      .WaitUntil(
          [] {
            return gLastOutcome.has_value() ||
                   FindFormObjectRect(TbxFrontWindow(), "mess0").has_value();
          },
          "the outcome")
      .Screenshot("rebuilt_beside_read_only_folder")
      .Do([] {
        EXPECT_FALSE(FindFormObjectRect(TbxFrontWindow(), "mess0").has_value())
            << GetDialogText(*GetWindowDialog(TbxFrontWindow()), "mess0").ToString();
      });
  ExpectOutcome("Rebuild", [](std::string_view verdict) {
    EXPECT_THAT(verdict, StartsWith("180 records were kept in Saved.ZQD."));
    EXPECT_THAT(verdict, HasSubstr("The old data file Shop.ZQD keeps its name"));
    EXPECT_THAT(verdict, HasSubstr("opens with the old file again"));
    EXPECT_THAT(verdict, testing::Not(HasSubstr("could not be written")));
  });
  ExpectOpen("Shop.ZQB", "Saved.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  // The old files are as they were, but for the structure's note of its data file.
  auto after = Files();
  auto expected = before;
  after.erase("Shop.RSR");
  expected.erase("Shop.RSR");
  EXPECT_TRUE(after == expected);
  EXPECT_TRUE(std::filesystem::exists(documents / "Saved.ZQD"));
}

// Before, "The data could not be written" came back after each OK.
TEST_F(FailureTest, AQuitWithADiskThatStaysFullSaysOnceWhatWasNotSaved) {
  const auto structure = MakeSample("Shop");
  const auto full = FullDiskFor("Shop.ZQD");
  int alerts = 0;
  script.Do([] {
    ASSERT_EQ(LoadCurrentRecord(kNewRecord, kCustomers), kNoErr);
    ASSERT_EQ(SaveRecord(kCustomers), kNoErr);
  });
  Choose(kQuitCommand);
  script.WaitUntil([] { return FindFormObjectRect(TbxFrontWindow(), "mess0").has_value(); },
                   "the alert");
  // A second alert would find no one to answer it.
  script.Screenshot("not_saved_at_quit").Do([&] { ++alerts; }).Click("bOK");
  EXPECT_EQ(Run({structure}), 1);
  EXPECT_EQ(alerts, 1);
}

}  // namespace
}  // namespace zq

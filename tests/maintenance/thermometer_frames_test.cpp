#include <numeric>

#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

using testing::MatchesRegex;

// What the thermometer of each operation shows, frame by frame, as a window would draw it.
class ThermometerFramesTest : public MaintenanceTest {
 protected:
  void SeeEveryStep() {
    user.frames.clear();
    user.onProgress = [](int32_t, int32_t) { return false; };
  }

  // The first and the last frame of each stage, by its name.
  std::map<std::string, std::pair<RecordingPresenter::Frame, RecordingPresenter::Frame>> Stages()
      const {
    std::map<std::string, std::pair<RecordingPresenter::Frame, RecordingPresenter::Frame>> stages;
    for (const RecordingPresenter::Frame& frame : user.frames) {
      auto [entry, first] = stages.try_emplace(frame.stage, frame, frame);
      entry->second.second = frame;
    }
    return stages;
  }

  // No frame comes before the operation's first stage; each stage shows its own total from its
  // first frame to its last, and ends there; an index is named one way, by its field and table.
  void ExpectFramesOf(std::string_view operation) {
    user.onProgress = {};
    ASSERT_FALSE(user.frames.empty());
    EXPECT_NE(user.frames.front().stage, operation) << "a frame before anything began";
    const auto stages = Stages();
    // Two indexes may bear one name, a field's and a subtable field's: each build is a stage.
    const RecordingPresenter::Frame* first = nullptr;
    const RecordingPresenter::Frame* last = nullptr;
    for (const RecordingPresenter::Frame& frame : user.frames) {
      SCOPED_TRACE(frame.stage + " at " + std::to_string(frame.count));
      if (!last || last->stage != frame.stage) first = &frame;
      EXPECT_EQ(frame.total, first->total);
      EXPECT_LE(frame.count, frame.total);
      // Within a stage the count never runs backwards.
      if (last && last->stage == frame.stage) {
        EXPECT_GE(frame.count, last->count);
      }
      last = &frame;
    }
    for (const auto& [stage, ends] : stages) {
      SCOPED_TRACE(stage);
      EXPECT_EQ(ends.first.count, 0);
      EXPECT_EQ(ends.second.count, ends.second.total);
      if (stage.find("the index") != std::string::npos) {
        EXPECT_THAT(stage, MatchesRegex("(Checking|Copying|Building|Reading the records for|"
                                        "Sorting the keys of|Writing) the index on [A-Za-z]+ in "
                                        "(Customers|Orders|Products)"));
      }
    }
  }

  static int32_t TotalOf(
      const std::map<std::string, std::pair<RecordingPresenter::Frame, RecordingPresenter::Frame>>&
          stages,
      const std::string& stage) {
    return stages.contains(stage) ? stages.at(stage).first.total : -1;
  }
};

// Orders is sorted first, so that its records are read in batches rather than in file order.
PROCESS_TEST(ThermometerFramesTest, AVerifyCountsTheLiveRecordsOfEachStageFromItsFirstFrame) {
  OpenSample(150);
  AddSortCriterion(kOrders, {.field = 2});
  SeeEveryStep();
  ASSERT_EQ(SortTable(kOrders, SortOrder::kAsSet), kNoErr);
  ExpectFramesOf("Sort");
  // An index built from sorted keys counts the records read, then the keys sorted, then the
  // keys written, each phase from 0 to its own total.
  for (const char* phase : {"Reading the records for", "Sorting the keys of", "Writing"}) {
    EXPECT_EQ(TotalOf(Stages(), std::string(phase) + " the index on Date in Orders"), 300) << phase;
  }

  SeeEveryStep();
  ExpectClean();
  ExpectFramesOf("Verify");
  const auto stages = Stages();
  EXPECT_EQ(TotalOf(stages, "Checking the records of Customers"), 135);
  EXPECT_EQ(TotalOf(stages, "Checking the records of Orders"), 300);
  EXPECT_EQ(TotalOf(stages, "Checking the index on ID in Customers"),
            DataFileInUse().file->indexes[1].pageCount);
}

PROCESS_TEST(ThermometerFramesTest, ACopyAndARebuildCountTheLiveRecordsAndTheRebuildSaysHowMany) {
  OpenSample(1200);
  SeeEveryStep();
  ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}), kNoErr);
  ExpectFramesOf("Copy");
  EXPECT_EQ(TotalOf(Stages(), "Copying the records of Customers"), 1080);
  EXPECT_EQ(TotalOf(Stages(), "Copying the records of Orders"), 2400);
  EXPECT_TRUE(Stages().contains("Copying the index on Price in Products"));
  // The pages of an index are copied one at a time, and counted so: every count from 0 to the
  // total, in turn.
  std::vector<int32_t> counts;
  for (const RecordingPresenter::Frame& frame : user.frames) {
    if (frame.stage == "Copying the index on ID in Customers" &&
        (counts.empty() || counts.back() != frame.count)) {
      counts.push_back(frame.count);
    }
  }
  std::vector<int32_t> everyPage(TotalOf(Stages(), "Copying the index on ID in Customers") + 1);
  std::iota(everyPage.begin(), everyPage.end(), 0);
  EXPECT_EQ(counts, everyPage);
  ASSERT_GT(everyPage.size(), 2u);

  SeeEveryStep();
  questions.WillChoose(folder / "Rebuilt.ZQD");
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  ExpectFramesOf("Rebuild");
  ASSERT_TRUE(gLastOutcome);
  EXPECT_EQ(gLastOutcome->verdict,
            "3 600 records were kept in Rebuilt.ZQD. The old data file is now Copy_.ZQD.");
}

// A data file in several segments is named file by file, the new one and the old one that the
// rebuild leaves behind, whose further segments keep their names: each file named is on disk.
PROCESS_TEST(ThermometerFramesTest, AVerdictNamesEveryFileOfTheDataFilesThatItLeaves) {
  OpenSample(600, {.segmentCount = 2});
  // Full segments, which the copy's keep to, so that it spills into a second one too.
  for (Segment& segment : DataFileInUse().file->segments) segment.maximumSize = segment.size;
  ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}), kNoErr);
  ASSERT_TRUE(gLastOutcome);
  EXPECT_EQ(gLastOutcome->verdict,
            "1 800 records were copied into Copy.ZQD, Copy.ZQS and Copy2.ZQS.");

  questions.WillChoose(folder / "Rebuilt.ZQD");
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  ASSERT_TRUE(gLastOutcome);
  EXPECT_EQ(gLastOutcome->verdict,
            "1 800 records were kept in Rebuilt.ZQD, Rebuilt.ZQS and Rebuilt2.ZQS. The old data "
            "file is now Copy_.ZQD, Copy.ZQS and Copy2.ZQS. Its files belong together: keep or "
            "delete them all at once.");
  for (const char* name :
       {"Rebuilt.ZQD", "Rebuilt.ZQS", "Rebuilt2.ZQS", "Copy_.ZQD", "Copy.ZQS", "Copy2.ZQS"}) {
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "Copy.ZQD"));
  EXPECT_EQ(NamesInVerdict({"A.ZQD", "A.ZQS"}), "A.ZQD and A.ZQS");
}

// The alert that ends an operation stands alone: its progress window, which would still say that
// the work goes on, has gone. Where the database's folder cannot be written to, the rebuild offers
// the documents folder for the new file; the old one, which cannot be renamed there, is named.
PROCESS_TEST(ThermometerFramesTest, NoProgressWindowStaysBehindTheAlertThatEndsAnOperation) {
  OpenSample(150);
  ExpectClean();
  SpoilData(kOrders, 9);
  EXPECT_THAT(Verify().alerts, testing::ElementsAre(Text(maintenance_text::kVerdictDamaged)));

  const std::filesystem::path home = folder / "home";
  std::filesystem::create_directories(home / "Documents");
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const ScopeExit restored([&] {
    setenv("HOME", savedHome.c_str(), 1);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  });
  setenv("HOME", home.c_str(), 1);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
  EXPECT_EQ(SalvageIntoNewDataFile(), kErrPermissionDenied);
  EXPECT_TRUE(std::filesystem::exists(home / "Documents/Sample_2.ZQD"));
  EXPECT_EQ(DataFileInUse().dataFileName, "Sample_2.ZQD");
  EXPECT_THAT(user.ErrorCodes(), testing::IsEmpty());
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict,
              testing::HasSubstr("The old data file Sample.ZQD keeps its name, since it could not "
                                 "be renamed"));
  EXPECT_THAT(user.overProgress, testing::IsEmpty());
}

// One count in the singular, the others in the plural; names that would not fit on a line of the
// main window keep their start and their end.
PROCESS_TEST(ThermometerFramesTest, AVerdictSaysOneRecordAndShortensALongNameInTheMiddle) {
  OpenSample(150);
  SpoilData(kOrders, 9);
  Verify(VerifyMode::kRepair);
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("1 damaged record was removed, "));

  EXPECT_EQ(CountText(0, maintenance_text::kRecordOf, maintenance_text::kRecordsOf),
            "0 records of ");
  EXPECT_EQ(CountText(1234567, maintenance_text::kRecordOf, maintenance_text::kRecordsOf),
            "1 234 567 records of ");
  const std::string name = "Accounts of the year two thousand and twenty-six, second copy_2.ZQD";
  const std::string shown = NameInVerdict(name);
  EXPECT_LE(shown.size(), 40);
  EXPECT_THAT(shown, testing::StartsWith("Accounts of"));
  EXPECT_THAT(shown, testing::EndsWith("copy_2.ZQD"));
  EXPECT_NE(shown.find('\xC9'), std::string::npos);
  EXPECT_EQ(NameInVerdict("Shop.ZQD"), "Shop.ZQD");
}

}  // namespace
}  // namespace zq

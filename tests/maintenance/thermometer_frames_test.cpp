#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"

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
    for (const RecordingPresenter::Frame& frame : user.frames) {
      SCOPED_TRACE(frame.stage + " at " + std::to_string(frame.count));
      EXPECT_EQ(frame.total, stages.at(frame.stage).first.total);
      EXPECT_LE(frame.count, frame.total);
    }
    for (const auto& [stage, ends] : stages) {
      SCOPED_TRACE(stage);
      EXPECT_EQ(ends.first.count, 0);
      EXPECT_EQ(ends.second.count, ends.second.total);
      if (stage.find("the index") != std::string::npos) {
        EXPECT_THAT(stage, MatchesRegex("(Checking|Copying|Building) the index on [A-Za-z]+ in "
                                        "(Customers|Orders|Products)"));
      }
    }
  }

  static int32_t TotalOf(const std::map<std::string, std::pair<RecordingPresenter::Frame,
                                                               RecordingPresenter::Frame>>& stages,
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
  EXPECT_EQ(TotalOf(Stages(), "Building the index on Date in Orders"), 300);

  SeeEveryStep();
  ExpectClean();
  ExpectFramesOf("Verify");
  const auto stages = Stages();
  EXPECT_EQ(TotalOf(stages, "Checking the records of Customers"), 135);
  EXPECT_EQ(TotalOf(stages, "Checking the records of Orders"), 300);
  EXPECT_EQ(TotalOf(stages, "Checking the index on ID in Customers"),
            gDataFile->indexes[1].pageCount);
}

PROCESS_TEST(ThermometerFramesTest, ACopyAndARebuildCountTheLiveRecordsAndTheRebuildSaysHowMany) {
  OpenSample(1200);
  SeeEveryStep();
  ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {}),
            kNoErr);
  ExpectFramesOf("Copy");
  EXPECT_EQ(TotalOf(Stages(), "Copying the records of Customers"), 1080);
  EXPECT_EQ(TotalOf(Stages(), "Copying the records of Orders"), 2400);
  EXPECT_TRUE(Stages().contains("Copying the index on Price in Products"));

  SeeEveryStep();
  questions.WillChoose(folder / "Rebuilt.ZQD");
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  ExpectFramesOf("Rebuild");
  ASSERT_TRUE(gLastOutcome);
  EXPECT_EQ(gLastOutcome->verdict,
            "3 600 records were kept in Rebuilt.ZQD. The old data file is now Copy_.ZQD.");
}

// One count in the singular, the others in the plural; names that would not fit on a line of the
// main window keep their start and their end.
PROCESS_TEST(ThermometerFramesTest, AVerdictSaysOneRecordAndShortensALongNameInTheMiddle) {
  OpenSample(150);
  SpoilData(kOrders, 9);
  Verify(VerifyMode::kRepair);
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::StartsWith("1 damaged record was removed, "));

  EXPECT_EQ(CountText(0, maintenance_text::kRecordOf, maintenance_text::kRecordsOf), "0 records of ");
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

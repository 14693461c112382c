#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "selection/sort/sort.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

using testing::Contains;

// A stop pressed at the moment when one step of an operation hands over to the next, at each such
// moment in turn, until the operation is past the point from which it finishes alone.
class StopTest : public MaintenanceTest {
 protected:
  // Presses Stop at the n-th moment, counted from 0, when no stage of the operation is running,
  // and notes how many stages had been shown by then.
  void StopBetweenStages(int moment) {
    stagesAtStop_.reset();
    user.onProgress = [this, moment, seen = 0](int32_t, int32_t) mutable {
      if (gCurrentProcess->thermometerNesting != 1 || seen++ != moment) return false;
      stagesAtStop_ = user.progressTitles.size();
      return true;
    };
  }

  // Runs the operation with a stop at each moment in turn; `stopped` checks each stopped run, and
  // the operation's result says when none was left. Gives the number of moments.
  int StopAtEveryMoment(const std::function<bool()>& run, const std::function<void()>& stopped) {
    const auto before = FilesOnDisk();
    int moment = 0;
    for (;; ++moment) {
      SCOPED_TRACE("stopped at moment " + std::to_string(moment));
      StopBetweenStages(moment);
      const int finishedAlone = user.finishedAloneCount;
      if (run()) break;
      // The step after the stop does not begin.
      EXPECT_EQ(user.progressTitles.size(), stagesAtStop_);
      EXPECT_EQ(user.finishedAloneCount, finishedAlone);
      EXPECT_TRUE(FilesOnDisk() == before);
      EXPECT_TRUE(user.errors.empty());
      stopped();
      if (moment > 100) ADD_FAILURE() << "never finished";
      if (HasFailure()) break;
    }
    user.onProgress = {};
    return moment;
  }

  std::optional<size_t> stagesAtStop_;
};

PROCESS_TEST(StopTest, ARebuildStoppedBetweenAnyTwoStepsLeavesNoFileBehind) {
  OpenSample(30);
  const int moments = StopAtEveryMoment(
      [] {
        const Error error = SalvageIntoNewDataFile();
        EXPECT_TRUE(error == kNoErr || error == kErrUserCancelled);
        return error == kNoErr;
      },
      [] { EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD"); });
  // After the scan, after the numbering, before each table's chain, at the end, and after the new
  // file is written out. Before the scan nothing has begun, and no thermometer is shown.
  EXPECT_EQ(moments, 2 + TableCount() + 2);
  EXPECT_EQ(user.finishedAloneCount, 1);
  ExpectClean();
}

PROCESS_TEST(StopTest, ACopyStoppedBetweenAnyTwoStepsPublishesNothing) {
  OpenSample(30);
  const int moments = StopAtEveryMoment(
      [this] {
        const Error error =
            CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {});
        EXPECT_TRUE(error == kNoErr || error == kErrUserCancelled);
        return error == kNoErr;
      },
      [] { EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB"); });
  EXPECT_GE(moments, 2 + TableCount() + 2);
  EXPECT_EQ(StructureInUse().structureName, "Copy.ZQB");
  ExpectClean();
}

// The user presses Stop while the new files are synced, the last thing before they get their names:
// the click waits until the sync is over, and then still undoes everything.
PROCESS_TEST(StopTest, AStopDuringTheLastSyncOfARebuildOrACopyLeavesNoFileBehind) {
  const std::pair<std::string, std::function<Error()>> operations[] = {
      {"rebuild", [] { return SalvageIntoNewDataFile(); }},
      {"copy", [this] {
         return CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](std::string_view) {});
       }}};
  OpenSample(30);
  for (const auto& [name, run] : operations) {
    SCOPED_TRACE(name);
    const auto before = FilesOnDisk();
    bool pressed = false;
    user.onProgress = [&](int32_t, int32_t) { return std::exchange(pressed, false); };
    const ScopedValue pressDuringSync(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (call == SystemCall::kSync && path.find(".part") != path.npos) pressed = true;
      return kNoErr;
    });
    EXPECT_EQ(run(), kErrUserCancelled);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(user.finishedAloneCount, 0);
    EXPECT_TRUE(FilesOnDisk() == before);
    EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
    EXPECT_THAT(user.progressTitles, Contains(Text(maintenance_text::kWritingNewFiles)));
    user.onProgress = {};
  }
  ExpectClean();
}

PROCESS_TEST(StopTest, ARepairStoppedBeforeItWritesChangesNothing) {
  OpenSample(30);
  SpoilData(kOrders, 9);
  Outcome outcome;
  const int moments = StopAtEveryMoment(
      [&] {
        outcome = Verify(VerifyMode::kRepair);
        return !outcome.log.empty() && outcome.log.back() != Text(maintenance_text::kVerifyStopped);
      },
      [&] { EXPECT_THAT(outcome.alerts, testing::IsEmpty()); });
  EXPECT_EQ(moments, 3);  // after the first walk, and before and after the second
  EXPECT_THAT(outcome.alerts, Contains(Text(maintenance_text::kVerdictRepairing)));
  ExpectClean();
}

PROCESS_TEST(StopTest, ASortStoppedBeforeItRenumbersChangesNothing) {
  OpenSample({{"Numbers",
               {SampleField("Id", FieldType::kLongint, kFieldIndexed)},
               300,
               [](int32_t record, SampleRow row) { row.Set(1, FieldValue::Longint(record)); }}});
  const auto sortDownwards = [] { AddSortCriterion(1, {.ascending = false, .field = 1}); };
  sortDownwards();
  const int moments = StopAtEveryMoment(
      [&] {
        const Error error = SortTable(1, SortOrder::kAsSet);
        EXPECT_TRUE(error == kNoErr || error == kErrUserCancelled) << error;
        sortDownwards();
        return error == kNoErr;
      },
      [] {});
  EXPECT_EQ(moments, 1);  // before the renumbering; before the sort, nothing is shown
  EXPECT_EQ(ValueOf(1, 0, 1), FieldValue::Longint(299));
  ExpectClean();
}

}  // namespace
}  // namespace zq

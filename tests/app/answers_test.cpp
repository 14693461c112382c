// What the user meets at OK and at Escape: the segments offered for a data file whose header is
// damaged, the repair's alert, a rebuild that finds nothing to save, the name that a second rebuild
// offers, and a copy whose next segment's name is taken. Each test checks the words, and what is on
// disk afterwards, every segment included.

#include <fstream>
#include <random>

#include "app/menus.h"
#include "app/program_fixture.h"
#include "formruntime/dialogs/dialog_variables.h"
#include "language/values/arrays.h"
#include "maintenance/outcome.h"
#include "maintenance/table_reader.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/windows.h"
#include "storage/access/data_access.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class AnswersTest : public ProgramTest {
 protected:
  static constexpr int kFileNameField = 7;

  // The sound records of each table of the open data file, by number, as data in native order.
  using Records = std::map<int32_t, Bytes>;
  static std::vector<Records> OpenRecords() {
    gOperationInterrupted = false;
    std::vector<Records> tables;
    for (int table = 1; table <= TableCount(); ++table) {
      Records& records = tables.emplace_back();
      TableReader reader(*DataFileInUse().file, table, TableReader::Wanted::kData);
      while (const StoredRecord* record = reader.Next()) {
        if (record->state != RecordState::kSound) continue;
        const ByteSpan data = *reader.NativeData();
        records[reader.Number()].assign(data.begin(), data.end());
      }
    }
    return tables;
  }
  static size_t CountOf(const std::vector<Records>& tables) {
    size_t count = 0;
    for (const Records& records : tables) count += records.size();
    return count;
  }

  // Runs the program once on the sound database, and gives its records.
  std::vector<Records> StoredRecords(const std::filesystem::path& structure) {
    std::vector<Records> records;
    script.Do([&records] { records = OpenRecords(); });
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
    EXPECT_EQ(CountOf(records), size_t{kLiveCustomers + 2 * kRecordCount + kRecordCount / 10});
    return records;
  }

  static void Overwrite(const std::filesystem::path& file, const Bytes& bytes) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(stream.good());
  }

  static bool IsFileDialogInFront() {
    const Window* window = TbxFrontWindow();
    return window && window->windowKind == kFileDialogWindowKind;
  }

  // Takes the name that the file dialog offers, which must be this one.
  void AcceptOfferedName(std::string name) {
    script.WaitUntil(IsFileDialogInFront, "the file dialog");
    script.Do([name] { EXPECT_EQ(TbxGetDialogItemText(TbxFrontWindow(), kFileNameField), name); });
    script.Key(kReturnKey);
  }

  // The header of a damaged data file leads to the segments dialog, whose rows are checked and
  // perhaps changed by `inDialog`, and on to the rebuild.
  void AnswerTheDamagedHeader(std::string screenshot, std::function<void()> inDialog = {}) {
    ExpectAlert("is damaged. A rebuild can still save its records.\rThe next dialog lists");
    script.WaitForWindow("Data Segments").Screenshot(screenshot);
    if (inDialog) inDialog();
    script.Click("bOK");
    ExpectAlert("has to be rebuilt");
    script.Click("Rebuild");
  }

  static int SegmentRows() {
    return ArrayCount(GetDialogArray(*GetWindowDialog(TbxFrontWindow()), "listbase"));
  }
};

// Before, the dialog listed the first segment alone, and the rebuild kept its records as if they
// were all, without a word of the two files beside it.
TEST_F(AnswersTest, ADamagedHeaderOffersTheSegmentsBesideItAndARebuildWithoutThemSaysSo) {
  const struct {
    std::string name;
    bool removesLast;
  } cases[] = {{"Shop", false}, {"Till", true}};
  for (const auto& each : cases) {
    const std::string name = each.name;
    const bool removesLast = each.removesLast;
    SCOPED_TRACE(name);
    const auto structure = MakeSample(name, {.segmentCount = 3});
    const std::vector<Records> stored = StoredRecords(structure);
    Overwrite(folder / (name + ".ZQD"), Bytes(DataFileHeader::kSize));
    const auto before = Files();

    AnswerTheDamagedHeader(name + "_segments_offered", [&] {
      script.Do([] { EXPECT_EQ(SegmentRows(), 3); });
      if (!removesLast) return;
      // The third row, whatever the height of a row between 14 and 20 pixels.
      script.ClickAt([]() -> std::optional<Point> {
        const std::optional<Rect> list = FindFormObjectRect(TbxFrontWindow(), "listbase");
        if (!list) return std::nullopt;
        return Point{list->left + 40, list->top + 2 + 40};
      });
      script.Click("bdelete").Do([] { EXPECT_EQ(SegmentRows(), 2); });
    });
    script.ChooseFile(folder / (name + "New"));
    ExpectOutcome("Rebuild", [=](std::string_view verdict) {
      EXPECT_THAT(verdict, HasSubstr("records were kept in " + name + "New.ZQD."));
      const std::string oldNames = removesLast
                                       ? name + "_.ZQD and " + name + ".ZQS"
                                       : name + "_.ZQD, " + name + ".ZQS and " + name + "2.ZQS";
      EXPECT_THAT(verdict, HasSubstr("The old data file is now " + oldNames + "."));
      const std::string leftOut = "Left out, since they were not given as segments: " + name +
                                  "2.ZQS. They lie beside the old data file";
      if (removesLast) {
        EXPECT_THAT(verdict, HasSubstr(leftOut));
      } else {
        EXPECT_THAT(verdict, Not(HasSubstr("Left out")));
      }
    });
    script.Screenshot(name + "_rebuilt").Do([&, removesLast] {
      const std::vector<Records> kept = OpenRecords();
      if (!removesLast) {
        EXPECT_TRUE(kept == stored);
        return;
      }
      // Every record kept is as it was stored, and those of the last segment are missing.
      ASSERT_EQ(kept.size(), stored.size());
      for (size_t table = 0; table < kept.size(); ++table) {
        for (const auto& [number, data] : kept[table]) {
          ASSERT_TRUE(stored[table].contains(number));
          EXPECT_TRUE(stored[table].at(number) == data) << "table " << table + 1 << " " << number;
        }
      }
      EXPECT_LT(CountOf(kept), CountOf(stored) * 3 / 4);
    });
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
    const auto after = Files();
    EXPECT_TRUE(after.at(name + "_.ZQD") == before.at(name + ".ZQD"));
    EXPECT_FALSE(after.contains(name + ".ZQD"));
    for (const std::string& segment : {name + ".ZQS", name + "2.ZQS"}) {
      EXPECT_TRUE(after.at(segment) == before.at(segment)) << segment;
    }
    EXPECT_TRUE(after.contains(name + "New.ZQD"));
  }
}

// Before, Escape at the alert said OK to it, and the damaged record was removed.
TEST_F(AnswersTest, EscapeAtTheRepairsAlertRemovesNothingAndSaysSo) {
  const auto structure = MakeSample("Shop", {.damage = SampleDamage::kChecksum});
  const auto before = Files();
  std::vector<Records> stored;
  script.Do([&stored] { stored = OpenRecords(); });
  StartOperation(kRepair);
  WaitForAlert("will now be removed");
  script.Screenshot("repair_alert").Key(kEscapeKey);
  ExpectOutcome("Verify and Repair", [](std::string_view verdict) {
    EXPECT_EQ(verdict,
              "Cancelled. The damage that was found is not repaired: no record was removed, and "
              "the data file is as it was before.");
  });
  script.Screenshot("repair_cancelled").Do([&stored] { EXPECT_TRUE(OpenRecords() == stored); });
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  // The damage is still there to be found.
  StartOperation(kVerify);
  ExpectAlert("The data file was not changed");
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(Files() == before);
}

// Before, "0 records were kept", and the database opened empty from then on.
TEST_F(AnswersTest, ADataFileOfRandomBytesIsLeftInUseWhenNothingCanBeSaved) {
  const auto structure = MakeSample("Shop");
  std::mt19937 random(63);
  Bytes noise(256 << 10);
  for (uint8_t& byte : noise) byte = uint8_t(random());
  noise[3] =
      0x12;  // a first word that is not negative: no header at all, rather than a strange one
  test::WriteWholeFile(folder / "Shop.ZQD", noise);
  const auto before = Files();

  AnswerTheDamagedHeader("random_segments");
  AcceptOfferedName("Shop_2.ZQD");
  WaitForAlert("Nothing could be saved: no sound record was found in the data file");
  script.Screenshot("nothing_saved").Do([] {
    EXPECT_EQ(DataFileInUse().dataFileName, "Shop.ZQD");
    EXPECT_TRUE(DataFileInUse().rebuildNeeded);
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, StartsWith("Nothing could be saved"));
    EXPECT_THAT(gLastOutcome->verdict, HasSubstr("the database is as it was before."));
  });
  script.Click("bOK");
  ExpectAlert("will now quit");
  EXPECT_EQ(Run({structure}), 0);
  EXPECT_TRUE(Files() == before);
}

// Before, the second rebuild offered the name of the file that the first had made, which was the
// one in use, and asked whether to replace it.
TEST_F(AnswersTest, ASecondRebuildOffersANameThatNoFileHas) {
  const auto structure = MakeSample("Big");
  const Bytes original = test::ReadWholeFile(folder / "Big.ZQD");
  std::vector<Records> stored;
  script.Do([&stored] { stored = OpenRecords(); });
  for (const std::string offered : {"Big_2.ZQD", "Big_3.ZQD"}) {
    SCOPED_TRACE(offered);
    StartOperation(kRebuild);
    AcceptOfferedName(offered);
    ExpectOutcome("Rebuild", [offered](std::string_view verdict) {
      EXPECT_THAT(verdict, HasSubstr(" records were kept in " + offered + "."));
    });
    script.Screenshot("rebuilt_as_" + offered).Do([&stored, offered] {
      EXPECT_EQ(DataFileInUse().dataFileName, offered);
      EXPECT_TRUE(OpenRecords() == stored);
    });
    Choose(kQuitCommand);
    EXPECT_EQ(Run({structure}), 0);
  }
  const auto files = Files();
  EXPECT_TRUE(files.at("Big_.ZQD") == original);
  EXPECT_TRUE(files.contains("Big_2_.ZQD") && files.contains("Big_3.ZQD"));
  EXPECT_FALSE(files.contains("Big.ZQD") || files.contains("Big_2.ZQD"));
  ExpectOpen("Big.ZQB", "Big_3.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
}

// Before, the refusal spoke of the 2 GB limit and of a long path.
TEST_F(AnswersTest, ACopyWhoseNextSegmentsNameIsTakenSaysByWhichFile) {
  const auto structure = MakeSample("Shop", {.segmentCount = 3});
  {
    // Each segment is limited to what it holds, as one that had to spill is, so that the copy
    // must spill too.
    std::unique_ptr<DataFile> file = *OpenBareDataFile(folder / "Shop.ZQD");
    for (Segment& segment : file->segments) {
      segment.maximumSize = segment.size;
      segment.entryChanged = true;
    }
    ASSERT_EQ(file->WriteSegmentTable(), kNoErr);
    ASSERT_EQ(file->CloseAllSegments(), kNoErr);
  }
  const auto before = Files();
  Choose(kCopyCommand);
  script.ChooseFile(folder / "Shop2").ChooseFile(folder / "Shop2");
  WaitForAlert(
      "The next segment of the new data file would be Shop2.ZQS, but that name is taken by "
      "segment 3 of the open data file.\rChoose another name for the new data file");
  script.Screenshot("copy_name_taken").Do([] {
    const Str255 text = GetDialogText(*GetWindowDialog(TbxFrontWindow()), "mess0");
    EXPECT_THAT(text.ToString(), Not(HasSubstr("2 GB")));
  });
  script.Click("bOK");
  // The file dialog comes back for another name.
  script.WaitUntil(IsFileDialogInFront, "the file dialog again");
  script.Click("Cancel");
  ExpectOpen("Shop.ZQB", "Shop.ZQD", kLiveCustomers);
  Choose(kQuitCommand);
  EXPECT_EQ(Run({structure}), 0);
  const auto after = Files();
  for (const std::string name : {"Shop.ZQD", "Shop.ZQS", "Shop2.ZQS"}) {
    EXPECT_TRUE(after.at(name) == before.at(name)) << name;
  }
  EXPECT_FALSE(after.contains("Shop2.ZQD"));
}

}  // namespace
}  // namespace zq

#include "maintenance/rebuild/rebuild.h"

#include "foundation/text/date_record.h"
#include "foundation/text/number_format.h"
#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/records/record_load.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_texts.h"

namespace zq {
namespace {

namespace text = maintenance_text;

class RebuildTest : public MaintenanceTest {
 protected:
  // Leaves another version of a record in blocks that nothing points to.
  static void PlantCopy(int table, int32_t record, DateRecord saved, ByteSpan data) {
    const BlockAddress address = *DataFileInUse().file->Allocate(RecordHeader::kSize + data.size());
    ASSERT_EQ(DataFileInUse().file->WriteChanges(), kNoErr);
    Overwrite(address, 0, RecordHeader::For(table, record, PackDate(saved), data).Encode());
    Overwrite(address, RecordHeader::kSize, data);
  }
};

// The checksum of a record longer than 64 KB covers only the start of its data: such a record is
// sound, and is kept whole.
PROCESS_TEST(RebuildTest, KeepsARecordLongerThan64KB) {
  OpenSampleWithALongRecord();
  const std::vector<Records> records = AllRecords();
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  questions.WillChoose(folder / "Sample_2.ZQD");
  Reopen();
  EXPECT_TRUE(AllRecords() == records);
  EXPECT_TRUE(LongRecordIsWhole());
}

PROCESS_TEST(RebuildTest, KeepsEverySoundRecordWithItsNumberAndSetsTheOldFileAside) {
  for (SampleOptions layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    OpenSample(150, layout);
    SpoilData(kOrders, 9);
    const std::vector<Records> records = AllRecords();
    const Bytes old = test::ReadWholeFile(DataPath());
    test::WriteWholeFile(folder / "Sample_.ZQD", AsBytes("an earlier one"));

    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    EXPECT_TRUE(gDataFileRebuilt);
    const auto files = FilesOnDisk();
    EXPECT_FALSE(files.contains("Sample.ZQD"));
    EXPECT_TRUE(files.at("Sample__.ZQD") == old);
    EXPECT_TRUE(files.contains("Sample__.ZQR") && !files.contains("Sample.ZQR"));
    EXPECT_EQ(AsText(files.at("Sample_.ZQD")), "an earlier one");

    questions.WillChoose(folder / "Sample_2.ZQD");
    Reopen();
    EXPECT_EQ(DataFileInUse().file->order, kNativeOrder);
    EXPECT_TRUE(AllRecords() == records);
    EXPECT_EQ(FindByIndex(kOrders, 11), 10);
    EXPECT_EQ(AddRecord(kOrders, {FieldValue::Longint(9999)}), 9);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// The mark is repeated while the marked name is taken, up to sixteen marks. When all of those names
// are taken the old file keeps its own, and the outcome says so: the records are saved all the
// same.
PROCESS_TEST(RebuildTest, TheOldFileTakesAtMostSixteenMarksOrElseKeepsItsName) {
  const struct {
    size_t taken;  // the names of 1 to so many marks
    bool setAside;
  } cases[] = {{15, true}, {16, false}};
  for (const auto& [taken, setAside] : cases) {
    SCOPED_TRACE(std::to_string(taken) + " names taken");
    OpenSample(20);
    const std::vector<Records> records = AllRecords();
    const Bytes old = test::ReadWholeFile(DataPath());
    for (size_t marks = 1; marks <= taken; ++marks) {
      test::WriteWholeFile(folder / ("Sample" + std::string(marks, '_') + ".ZQD"),
                           AsBytes("an earlier one"));
    }

    EXPECT_EQ(SalvageIntoNewDataFile(), setAside ? kNoErr : kErrFileExists);
    EXPECT_TRUE(gDataFileRebuilt);
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample_2.ZQD");
    EXPECT_TRUE(AllRecords() == records);
    const auto files = FilesOnDisk();
    const std::string sixteen = "Sample" + std::string(16, '_') + ".ZQD";
    ASSERT_TRUE(gLastOutcome);
    if (setAside) {
      EXPECT_FALSE(files.contains("Sample.ZQD"));
      EXPECT_TRUE(files.at(sixteen) == old);
      EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("The old data file is now " + sixteen));
    } else {
      EXPECT_TRUE(files.at("Sample.ZQD") == old);
      EXPECT_EQ(AsText(files.at(sixteen)), "an earlier one");
      EXPECT_FALSE(files.contains("Sample" + std::string(17, '_') + ".ZQD"));
      EXPECT_THAT(gLastOutcome->verdict,
                  testing::HasSubstr("The old data file Sample.ZQD keeps its name"));
    }
    CloseAndEmptyFolder();
  }
}

// A record that the user's process had current belongs to the file set aside: the rebuild leaves
// the process without one, so that no save writes the old file's record into the new one.
PROCESS_TEST(RebuildTest, LeavesNoCurrentRecordOfTheOldFile) {
  OpenSample(20);
  ASSERT_EQ(LoadCurrentRecord(3, kOrders), kNoErr);
  ASSERT_TRUE(TableState(kOrders).recordLoaded);
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_FALSE(TableState(kOrders).recordLoaded);
  EXPECT_FALSE(TableState(kOrders).currentRecordBuffer);
}

PROCESS_TEST(RebuildTest, NeedsNoHeader) {
  OpenSample(60);
  const std::vector<Records> records = AllRecords();
  Overwrite(0, 0, Bytes(DataFileHeader::kSize));
  Reopen();
  ASSERT_TRUE(DataFileInUse().rebuildNeeded);
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_FALSE(DataFileInUse().rebuildNeeded);
  EXPECT_TRUE(AllRecords() == records);
  // The counters went with the table list, which the header led to. A counter is set no lower than
  // the number of records, so that no new record is given a sequence number that one already has.
  for (int table = 1; table <= TableCount(); ++table) {
    EXPECT_GE(DataFileInUse().file->tables[table].sequenceNumber, TableRecordCount(table));
  }
  ExpectClean();
}

PROCESS_TEST(RebuildTest, TheNewerOfTwoCopiesCountsAndStrayNumbersDoNot) {
  OpenSample(20);
  Records expected = RecordsOf(kOrders);
  for (const int32_t record : {3, 4, 5}) {
    EditHeader(kOrders, record, [](RecordHeader& h) { h.savedDate = PackDate({15, 6, 1998}); });
  }
  PlantCopy(kOrders, 3, {14, 7, 1998}, expected[20]);
  PlantCopy(kOrders, 4, {16, 5, 1998}, expected[20]);
  PlantCopy(kOrders, 5, {15, 6, 1998}, expected[20]);
  PlantCopy(kOrders, 1 << 23, {15, 6, 1998}, expected[20]);
  PlantCopy(TableCount() + 1, 0, {15, 6, 1998}, expected[20]);
  expected[3] = expected[20];

  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_TRUE(RecordsOf(kOrders) == expected);
}

PROCESS_TEST(RebuildTest, ATableWithFewRecordsLeftIsNumberedAnew) {
  OpenSample(50);
  for (int32_t record = 0; record < 100; ++record) {
    if (record % 10 != 9) SpoilData(kOrders, record);
  }
  const Records left = RecordsOf(kOrders);
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_EQ(TableRecordCount(kOrders), 10);
  EXPECT_TRUE(InOrder(RecordsOf(kOrders)) == InOrder(left));
  EXPECT_EQ(FindByIndex(kOrders, 100), 9);
}

// Orders 0 to 99, of which only the last are left: a table keeps its numbers while the records
// left are at least three tenths of its highest number (99 * 3 / 10 = 29), and is numbered anew
// from 0, in the order of the file, below that.
PROCESS_TEST(RebuildTest, ATableKeepsItsNumbersWhileThreeTenthsOfThemAreLeft) {
  constexpr int32_t kHighest = 99;
  const struct {
    int32_t left;
    bool keepsNumbers;
  } cases[] = {{29, true}, {28, false}};
  for (const auto& [left, keepsNumbers] : cases) {
    SCOPED_TRACE(std::to_string(left) + " left");
    OpenSample(50);
    ASSERT_EQ(TableRecordCount(kOrders), kHighest + 1);
    for (int32_t record = 0; record <= kHighest - left; ++record) SpoilData(kOrders, record);
    const Records kept = RecordsOf(kOrders);
    ASSERT_EQ(std::ssize(kept), left);
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    if (keepsNumbers) {
      EXPECT_EQ(TableRecordCount(kOrders), kHighest + 1);
      EXPECT_TRUE(RecordsOf(kOrders) == kept);
    } else {
      EXPECT_EQ(TableRecordCount(kOrders), left);
      EXPECT_TRUE(InOrder(RecordsOf(kOrders)) == InOrder(kept));
    }
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

PROCESS_TEST(RebuildTest, AStopLeavesTheDatabaseAsItWas) {
  OpenSample(30);
  const auto before = FilesOnDisk();
  constexpr int32_t kStep = 10;
  for (const StringItem pass :
       {text::kSearchingForRecords, text::kSalvagingRecords, text::kFinishingTable}) {
    SCOPED_TRACE(Text(pass));
    bool pressed = false;
    int32_t furthest = 0;
    user.onProgress = [&](int32_t count, int32_t) {
      if (!user.progressTitles.back().starts_with(Text(pass))) return false;
      furthest = std::max(furthest, count);
      return pressed = pressed || count >= kStep;
    };
    EXPECT_EQ(SalvageIntoNewDataFile(), kErrUserCancelled);
    user.onProgress = {};
    EXPECT_TRUE(pressed);
    EXPECT_EQ(furthest, kStep);
    EXPECT_TRUE(FilesOnDisk() == before);
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
  }
  ExpectClean();
}

// Past the point of no return a full disk stops every index build in turn. Before, each told of it
// in an alert, no outcome was given, and the old file kept its name, so that the next opening took
// it again and left the new one behind.
PROCESS_TEST(RebuildTest, IndexesThatFindTheDiskFullAreToldOfOnceAndBuiltAtTheNextOpening) {
  OpenSample(30);
  const std::vector<Records> records = AllRecords();
  {
    // The indexes are built while the file still has its working name.
    const ScopedValue full(gFaultHook, [](SystemCall call, std::string_view path) {
      return call == SystemCall::kWrite && path.find("Sample_2.ZQD") != path.npos &&
                     IndexQueue().building
                 ? kErrDiskFull
                 : kNoErr;
    });
    EXPECT_EQ(SalvageIntoNewDataFile(), kErrNoRoomForIndex);
  }
  EXPECT_THAT(user.ErrorCodes(), testing::ElementsAre(kErrNoRoomForIndex));
  EXPECT_EQ(DataFileInUse().dataFileName, "Sample_2.ZQD");
  const auto files = FilesOnDisk();
  EXPECT_TRUE(files.contains("Sample_.ZQD") && !files.contains("Sample.ZQD"));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("Some indexes could not be built yet"));

  user.errors.clear();
  Reopen();
  EXPECT_EQ(DataFileInUse().dataFileName, "Sample_2.ZQD");
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_TRUE(AllRecords() == records);
  EXPECT_EQ(FindByIndex(kOrders, ValueOf(kOrders, 5, 1).number), 5);
  ExpectClean();
}

// The new file takes the old one's limits, and spills past them as the copy does: the records
// before it is published, its indexes, built afterwards, into segments that are named at once.
PROCESS_TEST(RebuildTest, AFullSegmentSpillsIntoANewOneBesideTheNewFile) {
  OpenSample(600, {.segmentCount = 2});
  std::vector<int32_t> limits;
  for (Segment& segment : DataFileInUse().file->segments) {
    // In kilobytes, as the segments dialog sets them.
    segment.maximumSize = (std::max(segment.size, int32_t{160 << 10}) + 1023) / 1024 * 1024;
    limits.push_back(segment.maximumSize);
  }
  const std::vector<Records> records = AllRecords();

  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  ASSERT_GE(DataFileInUse().file->segments.Count(), 3);
  EXPECT_EQ(DataFileInUse().file->segments[2].name, "Sample_2.ZQS");
  EXPECT_EQ(DataFileInUse().file->segments[3].name, "Sample_22.ZQS");
  const auto files = FilesOnDisk();
  EXPECT_TRUE(std::ranges::none_of(
      files, [](const auto& file) { return file.first.find(".part") != std::string::npos; }));
  EXPECT_TRUE(files.contains("Sample.ZQS"));  // the old file's, untouched

  questions.WillChoose(folder / "Sample_2.ZQD");
  Reopen();
  EXPECT_TRUE(AllRecords() == records);
  // The segment table, which stays in the first segment, may take that one past its limit.
  for (const Segment& segment : DataFileInUse().file->segments) {
    const int32_t limit = limits[std::min<size_t>(segment.number, limits.size()) - 1];
    EXPECT_LE(segment.size, limit + (segment.number == 1 ? 4096 : 0));
  }
  EXPECT_EQ(FindByIndex(kOrders, 11), 10);
  ExpectClean();
}

// Past the swap the indexes find the last segment full and no further one can be made; the single
// alert offers to add one, and with it the builds that failed are tried again at once. Before, they
// waited for the next opening, and the outcome said so.
PROCESS_TEST(RebuildTest, ASegmentAddedFromTheIndexAlertGivesTheIndexesTheirRoomAtOnce) {
  OpenSample(600, {.segmentCount = 2});
  for (Segment& segment : DataFileInUse().file->segments) {
    segment.maximumSize = (std::max(segment.size, int32_t{160 << 10}) + 1023) / 1024 * 1024;
  }
  const std::vector<Records> records = AllRecords();
  user.WillAnswer({.otherButton = "bAdd"});
  questions.editSegments = [&](SegmentPlan& plan) {
    return plan.Add(*TbxPathToFileSpec(folder / "More.ZQS"));
  };
  {
    // Once the new file is the open one, it cannot spill any more.
    const ScopedValue full(gFaultHook, [](SystemCall call, std::string_view path) {
      return call == SystemCall::kCreate && DataFileInUse().dataFileName == "Sample_2.ZQD" &&
                     path.ends_with(".part")
                 ? kErrDiskFull
                 : kNoErr;
    });
    EXPECT_EQ(SalvageIntoNewDataFile(), kNoErr);
  }
  EXPECT_THAT(user.ErrorCodes(), testing::ElementsAre(kErrNoRoomForIndex));
  user.errors.clear();
  EXPECT_THAT(questions.asked, testing::Contains("segments"));
  EXPECT_EQ(DataFileInUse().file->segments[DataFileInUse().file->segments.Count()].name,
            "More.ZQS");
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::Not(testing::HasSubstr("could not be built")));
  EXPECT_TRUE(IndexQueue().indexRequests.empty());
  EXPECT_EQ(FindByIndex(kOrders, 11), 10);
  EXPECT_EQ(FindByIndex(kCustomers, ValueOf(kCustomers, 5, 1).number), 5);

  questions.WillChoose(folder / "Sample_2.ZQD");
  Reopen();
  EXPECT_TRUE(IndexQueue().indexRequests.empty());
  EXPECT_TRUE(AllRecords() == records);
  ExpectClean();
}

// Past the swap, while the new file still has its working name, a segment that the indexes spill
// into is made under a working name too, and laid out. When either fails, the segment is given up
// and its file deleted: the builds are told of once the file has its name, and made at the next
// opening, and every record stays.
PROCESS_TEST(RebuildTest, ASegmentThatCannotBeAddedPastTheSwapIsGivenUp) {
  enum class Step { kMaking, kLayout };
  for (const Step step : {Step::kMaking, Step::kLayout}) {
    SCOPED_TRACE(step == Step::kMaking ? "making" : "layout");
    OpenSample(600, {.segmentCount = 2});
    for (Segment& segment : DataFileInUse().file->segments) {
      segment.maximumSize = (std::max(segment.size, int32_t{160 << 10}) + 1023) / 1024 * 1024;
    }
    const std::vector<Records> records = AllRecords();
    bool refused = false;
    {
      // Past the swap a spilled segment is not made, or its next write is refused, and refused
      // again when it is tried once more.
      int writesToRefuse = 0;
      const ScopedValue failing(gFaultHook, [&](SystemCall call, std::string_view path) {
        const bool making = call == SystemCall::kCreate &&
                            DataFileInUse().dataFileName == "Sample_2.ZQD" &&
                            path.find("Sample_22.ZQS.part") != std::string_view::npos;
        if (making && step == Step::kLayout) writesToRefuse = 2;
        const bool now = step == Step::kMaking
                             ? making
                             : call == SystemCall::kWrite && writesToRefuse > 0 && writesToRefuse--;
        refused |= now;
        return now ? kErrIo : kNoErr;
      });
      EXPECT_NE(SalvageIntoNewDataFile(), kNoErr);
    }
    ASSERT_TRUE(refused);
    EXPECT_THAT(user.ErrorCodes(), testing::Contains(kErrIo));
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample_2.ZQD");
    const auto files = FilesOnDisk();
    EXPECT_TRUE(std::ranges::none_of(
        files, [](const auto& file) { return file.first.find(".part") != std::string::npos; }));
    EXPECT_FALSE(files.contains("Sample_22.ZQS"));
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("Some indexes could not be built yet"));

    // The segments are full: with one more the builds have their room.
    user.errors.clear();
    questions.editSegments = [&](SegmentPlan& plan) {
      return plan.Add(*TbxPathToFileSpec(folder / "More.ZQS"));
    };
    questions.WillChoose(folder / "Sample_2.ZQD");
    Reopen();
    EXPECT_FALSE(IndexQueue().indexRequests.empty());
    ASSERT_TRUE(AddSegmentsToDataFile());
    EXPECT_EQ(WaitForIndexRequests(), kNoErr);
    EXPECT_TRUE(IndexQueue().indexRequests.empty());
    EXPECT_TRUE(AllRecords() == records);
    EXPECT_EQ(FindByIndex(kOrders, 11), 10);
    EXPECT_THAT(user.errors, testing::IsEmpty());
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// A second segment file that is there but carries another number: offered as it is, its records
// are all saved by the rebuild; skipped, the records that it holds are lost, as many as the warning
// said.
PROCESS_TEST(RebuildTest, ASegmentThatSaysItIsAnotherIsOfferedAndItsRecordsKept) {
  for (const ByteOrder order : {kNativeOrder, ByteOrder::kBig}) {
    SCOPED_TRACE(order == kNativeOrder ? "native" : "big-endian");
    OpenSample(300, {.order = order, .segmentCount = 2});
    const std::vector<Records> records = AllRecords();
    Close();
    const Bytes second = test::ReadWholeFile(folder / "Sample.ZQS");
    Bytes renumbered = second;
    StoreInteger<uint16_t>(renumbered.data(), 3, order);
    test::WriteWholeFile(folder / "Sample.ZQS", renumbered);

    // Another file first, which says the same, and then the one that was there.
    questions.misnumberedAnswers = {MisnumberedSegmentAnswer::kFindAnother,
                                    MisnumberedSegmentAnswer::kUseIt};
    questions.WillChoose(folder / "Sample.ZQS");
    ASSERT_EQ(Open(), kNoErr);
    EXPECT_TRUE(DataFileInUse().rebuildNeeded);
    ASSERT_EQ(questions.misnumbered.size(), 2u);
    EXPECT_THAT(questions.misnumbered[0],
                testing::HasSubstr("Sample.ZQS is there, but its header says that it is segment "
                                   "3, not segment 2."));
    EXPECT_THAT(questions.misnumbered[0], testing::HasSubstr("use this file as segment 2."));
    EXPECT_THAT(user.ErrorCodes(), testing::IsEmpty());
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    EXPECT_TRUE(AllRecords() == records);
    ExpectClean();
    CloseAndEmptyFolder();

    OpenSample(300, {.order = order, .segmentCount = 2});
    Close();
    test::WriteWholeFile(folder / "Sample.ZQS", renumbered);
    questions.misnumberedAnswers = {MisnumberedSegmentAnswer::kFindAnother};
    questions.WillPressExtraButton();
    ASSERT_EQ(Open(), kNoErr);
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    int64_t lost = 0;
    const std::vector<Records> kept = AllRecords();
    for (size_t table = 0; table < records.size(); ++table) {
      lost += std::ssize(records[table]) - std::ssize(kept[table]);
    }
    EXPECT_GT(lost, 0);
    EXPECT_THAT(questions.skippedRecords, testing::ElementsAre(lost));
    questions.skippedRecords.clear();
    questions.misnumbered.clear();
    CloseAndEmptyFolder();
  }
}

// A record whose last version lies in a segment that the user goes on without is lost, as the
// warning counts; an earlier version of it in another segment is saved in its place, which the
// warning now says. Before, it said nothing of that, so that one record fewer was lost than it
// counted, and where it could not count, the alert cut its text before the advice.
PROCESS_TEST(RebuildTest, ARecordOfASkippedSegmentComesBackInAnEarlierVersionAsTheWarningSays) {
  OpenSample(300, {.segmentCount = 2});
  int32_t moved = -1;
  for (int32_t record = 0; record < TableRecordCount(kOrders) && moved < 0; ++record) {
    if (SegmentOf(AddressOf(kOrders, record)) == 2) moved = record;
  }
  ASSERT_GE(moved, 0);
  Bytes earlier = RecordsOf(kOrders).at(moved);
  earlier.back() ^= 1;
  const BlockAddress address =
      *DataFileInUse().file->Allocate(RecordHeader::kSize + earlier.size(), 1);
  ASSERT_EQ(DataFileInUse().file->WriteChanges(), kNoErr);
  Overwrite(address, 0,
            RecordHeader::For(kOrders, moved, PackDate({1, 1, 1990}), earlier).Encode());
  Overwrite(address, RecordHeader::kSize, earlier);
  const std::vector<Records> records = AllRecords();
  Close();
  Bytes renumbered = test::ReadWholeFile(folder / "Sample.ZQS");
  StoreInteger<uint16_t>(renumbered.data(), 3, kNativeOrder);
  test::WriteWholeFile(folder / "Sample.ZQS", renumbered);
  questions.misnumberedAnswers = {MisnumberedSegmentAnswer::kFindAnother};
  questions.WillPressExtraButton();

  ASSERT_EQ(Open(), kNoErr);
  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  ASSERT_THAT(questions.skippedRecords, testing::ElementsAre(testing::Optional(testing::Gt(1))));
  const int64_t warned = *questions.skippedRecords[0];
  int64_t lost = 0;
  const std::vector<Records> kept = AllRecords();
  for (size_t table = 0; table < records.size(); ++table) {
    lost += std::ssize(records[table]) - std::ssize(kept[table]);
  }
  EXPECT_EQ(lost, warned - 1);
  EXPECT_TRUE(kept[kOrders - 1].at(moved) == earlier);
  const std::string& warning = questions.skippingWarnings.at(0);
  EXPECT_THAT(warning, testing::HasSubstr(": " + FormatCount(warned) +
                                          " of them. One that has an earlier version in another "
                                          "segment comes back in that version."));
  // An alert shows 255 characters, and the advice comes last.
  EXPECT_LE(warning.size(), 255u);
  EXPECT_THAT(warning, testing::EndsWith("before you open the database again."));
  EXPECT_LE(Text(kSkippedSegmentText).size() + Text(kSkippedRecordsUncountedText).size() +
                Text(kSkippedAdviceText).size(),
            255u);
  questions.skippedRecords.clear();
  questions.misnumbered.clear();
}

// The old file is set aside under a name with the mark; one whose name bears it already keeps it.
PROCESS_TEST(RebuildTest, AnOldFileWhoseNameBearsTheMarkKeepsIt) {
  OpenSample(30);
  Close();
  std::filesystem::rename(folder / "Sample.ZQD", folder / "Old_.ZQD");
  questions.WillChoose(folder / "Old_.ZQD");
  ASSERT_EQ(Open(), kNoErr);
  ASSERT_EQ(DataFileInUse().dataFileName, "Old_.ZQD");

  ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
  EXPECT_TRUE(std::filesystem::exists(folder / "Old_.ZQD"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Old__.ZQD"));
  ASSERT_TRUE(gLastOutcome);
  EXPECT_THAT(gLastOutcome->verdict, testing::EndsWith("The old data file is now Old_.ZQD."));
}

}  // namespace
}  // namespace zq

#include "maintenance/copy/copy.h"

#include "maintenance/maintenance_fixture.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/rebuild.h"
#include "maintenance/record_reader.h"
#include "maintenance/sort_table.h"
#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "selection/sort/sort.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/structure/structure_files.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

using testing::Contains;
using testing::ElementsAre;

class CopyTest : public MaintenanceTest {
 protected:
  // For the segments dialog: the file added as the last segment, with that limit.
  static std::function<bool(SegmentPlan&)> AddLimited(const std::filesystem::path& file,
                                                      int32_t kilobytes) {
    return [=](SegmentPlan& plan) {
      if (!plan.Add(*TbxPathToFileSpec(file))) return false;
      plan.SetMaximum(plan.Entries().Count(), kilobytes);
      return true;
    };
  }

  Error CopyTo(std::string_view name) {
    return CopyDatabase(*TbxPathToFileSpec(folder / name),
                        [this](std::string_view text) { messages.emplace_back(text); });
  }

  std::vector<std::string> messages;
};

PROCESS_TEST(CopyTest, TheCopyOpensByItselfWithTheSameRecordsNumberedFromZero) {
  for (const SampleOptions& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    OpenSample(150, layout);
    const std::vector<Records> records = AllRecords();
    const Bytes original = test::ReadWholeFile(DataPath());
    questions.WillChoose(folder / "Other name.ZQD");

    ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
    EXPECT_EQ(StructureInUse().structureName, "Copy.ZQB");
    // The copy's own choice and help lists are in use, as after an opening.
    EXPECT_TRUE(StructureInUse().choiceListTable && StructureInUse().helpListTable);
    EXPECT_THAT(messages, Contains("PRZQ0"));
    Close();
    EXPECT_TRUE(test::ReadWholeFile(DataPath()) == original);

    ASSERT_EQ(Open(folder / "Copy.ZQB"), kNoErr);
    EXPECT_EQ(DataFileInUse().dataFileName, "Other name.ZQD");
    for (int table = 1; table <= TableCount(); ++table) {
      EXPECT_EQ(TableRecordCount(table), std::ssize(records[table - 1]));
      EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
    }
    EXPECT_EQ(FindByIndex(kCustomers, 150), 134);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// The checksum of a record longer than 64 KB covers only the start of its data: such a record is
// sound, and is copied whole.
PROCESS_TEST(CopyTest, ARecordLongerThan64KBIsCopiedWhole) {
  OpenSampleWithALongRecord();
  const std::vector<Records> records = AllRecords();
  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  Close();
  ASSERT_EQ(Open(folder / "Copy.ZQB"), kNoErr);
  EXPECT_TRUE(InOrder(RecordsOf(kCustomers)) == InOrder(records[kCustomers - 1]));
  EXPECT_TRUE(LongRecordIsWhole());
}

PROCESS_TEST(CopyTest, DamageIsLeftBehindAndTheIndexesStillFindTheRightRecords) {
  OpenSample(150);
  SpoilData(kOrders, 9);
  Overwrite(DataFileInUse().file->IndexPageAddress(1, 1)->address, 2, test::Hex("00 00"));
  const Records orders = RecordsOf(kOrders);

  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  EXPECT_TRUE(InOrder(RecordsOf(kOrders)) == InOrder(orders));
  EXPECT_EQ(FindByIndex(kOrders, 10), kNoRecord);
  EXPECT_EQ(FindByIndex(kOrders, 11), 9);
  for (const auto& [number, data] : RecordsOf(kCustomers)) {
    EXPECT_EQ(FindByIndex(kCustomers, ValueOf(kCustomers, number, 1).number), number);
  }
  ExpectClean();
}

// An index page that cannot be copied as it stands: a key that names the record just past the end
// of its table, whose records all keep their numbers, cannot be translated; sizes that no page can
// have (more keys than a page holds) leave the page unreadable. The index is built again in the
// copy, and it finds every record where the copy put it.
PROCESS_TEST(CopyTest, AnIndexPageThatCannotBeCopiedIsLeftAndTheIndexBuiltAgain) {
  // Each spoils the second page of the first index.
  const struct {
    const char* damage;
    std::function<void(DataFile&)> spoil;
  } cases[] = {
      {"the first key names the record past the last",
       [](DataFile& file) {
         Bytes past(sizeof(int32_t));
         StoreInteger<int32_t>(past.data(), file.tables[file.indexes[1].path.table].recordCount,
                               kNativeOrder);
         Overwrite(file.IndexPageAddress(1, 1)->address, kIndexPageHeaderSize, past);
       }},
      {"the count of keys is past what a page holds",
       [](DataFile& file) {
         Overwrite(file.IndexPageAddress(1, 1)->address, 2, test::Hex("FF FF"));
       }},
      {"the page lies past the end of the file",
       [this](DataFile& file) {
         // The low bits of an address name its segment.
         const int64_t past = std::filesystem::file_size(DataPath()) + kMaxSegments;
         const BlockAddress address = MakeBlockAddress(1, int32_t(past & ~(kMaxSegments - 1)));
         ASSERT_EQ(file.SetIndexPageAddress(1, 1, {address, 0}), kNoErr);
         ASSERT_EQ(file.WriteChanges(), kNoErr);
       }},
  };
  for (const auto& [damage, spoil] : cases) {
    SCOPED_TRACE(damage);
    OpenSample(150);
    spoil(*DataFileInUse().file);
    const std::vector<Records> records = AllRecords();

    ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
    for (const int table : {kCustomers, kOrders}) {
      EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
      for (const auto& [number, data] : RecordsOf(table)) {
        EXPECT_EQ(FindByIndex(table, ValueOf(table, number, 1).number), number);
      }
    }
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

PROCESS_TEST(CopyTest, NeitherAStopNorARefusalTouchesAnyFile) {
  OpenSample(30);
  for (const char* name : {"Copy.ZQB", "Copy.RSR", "Copy.ZQD"}) {
    test::WriteWholeFile(folder / name, AsBytes("in the way"));
  }
  const auto before = FilesOnDisk();

  StopAt("Copying the records of Orders", 10);
  EXPECT_EQ(CopyTo("Copy.ZQB"), kErrUserCancelled);
  EXPECT_TRUE(user.errors.empty());
  EXPECT_EQ(CopyTo("sample.zqb"), kErrFileBusy);
  EXPECT_EQ(CopyTo("Sample.ZQC"), kErrFileBusy);  // its sibling would be the open one's
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrFileBusy, kErrFileBusy));
  EXPECT_TRUE(FilesOnDisk() == before);
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");

  // The files in the way are replaced by the whole copy, which is then the open database.
  const std::vector<Records> records = AllRecords();
  user.onProgress = {};
  user.errors.clear();
  EXPECT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  EXPECT_EQ(StructureInUse().structureName, "Copy.ZQB");
  EXPECT_EQ(DataFileInUse().dataFileName, "Copy.ZQD");
  for (int table = 1; table <= TableCount(); ++table) {
    EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
  }
  ExpectClean();
}

// The copy first builds the indexes that the open database still owes. A stop pressed once they
// are built ends it there: no file of the copy is made and none of its messages is shown.
PROCESS_TEST(CopyTest, AStopOnceTheOpenDatabaseIsSettledWritesNothing) {
  OpenSample(30);
  QueueIndexRebuildsOfTable(kOrders);
  const auto before = FilesOnDisk();
  bool stopped = false;
  user.onProgress = [&](int32_t, int32_t) {
    return stopped = stopped || gCurrentProcess->thermometerNesting == 1;
  };
  std::vector<std::string> made;
  {
    const ScopedValue creations(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (call == SystemCall::kCreate) made.emplace_back(path);
      return kNoErr;
    });
    EXPECT_EQ(CopyTo("Copy.ZQB"), kErrUserCancelled);
  }
  user.onProgress = {};
  ASSERT_TRUE(stopped);
  EXPECT_THAT(user.progressTitles, Contains("Writing the index on Date in Orders"));
  EXPECT_TRUE(IndexQueue().indexRequests.empty());
  EXPECT_THAT(made, testing::IsEmpty());
  EXPECT_THAT(messages, testing::IsEmpty());
  EXPECT_TRUE(user.errors.empty());
  EXPECT_TRUE(FilesOnDisk() == before);
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
  ExpectClean();
}

// A quit asked for as the last resource of the structure is copied ends the copy there: the new
// data file is not even made, and the new structure's drafts are gone.
PROCESS_TEST(CopyTest, AQuitOnceTheStructureIsCopiedMakesNoDataFile) {
  OpenSample(30);
  const auto before = FilesOnDisk();
  bool structureCopied = false;
  std::vector<std::string> made;
  {
    const ScopedValue creations(gFaultHook, [&](SystemCall call, std::string_view path) {
      if (call == SystemCall::kCreate) made.emplace_back(path);
      return kNoErr;
    });
    EXPECT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"),
                           [&](std::string_view text) {
                             if (!text.empty() || structureCopied) return;
                             structureCopied = true;
                             gCurrentProcess->marks.Add(ProcessMark::kAbortRequested);
                           }),
              kErrUserCancelled);
  }
  gCurrentProcess->marks.Remove(ProcessMark::kAbortRequested);
  ASSERT_TRUE(structureCopied);
  EXPECT_FALSE(std::ranges::any_of(made, [](std::string_view path) {
    return path.find(".ZQD") != path.npos;
  })) << testing::PrintToString(made);
  EXPECT_TRUE(FilesOnDisk() == before);
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
  ExpectClean();
}

// The copy reads the data file itself, so what waits to be written must be on disk first: a write
// that fails then ends the copy before it makes any file, where going on would leave the record
// out. An index that cannot be built, with nothing left to write, does not hold the copy up; the
// copy builds it.
PROCESS_TEST(CopyTest, AFailedFlushHoldsTheCopyUpAndAnIndexThatCannotBeBuiltDoesNot) {
  OpenSample(30);
  const std::string data(DataFileInUse().dataFileName.View());
  {
    SCOPED_TRACE("a record that cannot be written");
    const auto before = FilesOnDisk();
    const size_t orders = RecordsOf(kOrders).size();
    const int32_t added = AddRecord(kOrders, {FieldValue::Longint(9999)});
    ASSERT_NE(added, kNewRecord);
    {
      const ScopedValue full(gFaultHook, [&](SystemCall call, std::string_view path) {
        return call == SystemCall::kWrite && path.ends_with(data) ? kErrDiskFull : kNoErr;
      });
      EXPECT_EQ(CopyTo("Copy.ZQB"), kErrDiskFull);
    }
    EXPECT_THAT(messages, testing::IsEmpty());
    EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
    EXPECT_TRUE(FilesOnDisk().size() == before.size());
    ASSERT_EQ(WaitForIndexRequests(), kNoErr);
    EXPECT_EQ(RecordsOf(kOrders).size(), orders + 1);
    EXPECT_EQ(ValueOf(kOrders, added, 1), FieldValue::Longint(9999));
  }
  {
    SCOPED_TRACE("an index that cannot be built");
    const std::vector<Records> records = AllRecords();
    QueueIndexRebuildsOfTable(kOrders);
    user.errors.clear();
    {
      const ScopedValue full(gFaultHook, [&](SystemCall call, std::string_view path) {
        return call == SystemCall::kWrite && path.ends_with(data) && IndexQueue().building
                   ? kErrDiskFull
                   : kNoErr;
      });
      EXPECT_EQ(CopyTo("Copy.ZQB"), kNoErr);
    }
    // The build's own failure was told of.
    EXPECT_THAT(user.ErrorCodes(), Contains(kErrDiskFull));
    user.errors.clear();
    EXPECT_EQ(StructureInUse().structureName, "Copy.ZQB");
    for (int table = 1; table <= TableCount(); ++table) {
      EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
    }
    for (const auto& [number, data] : RecordsOf(kOrders)) {
      EXPECT_EQ(FindByIndex(kOrders, ValueOf(kOrders, number, 1).number), number);
    }
    ExpectClean();
  }
}

// The new files bear their names when the new structure is opened. When that fails, the original
// stays open as it was, the outcome does not say that nothing changed, and the copy opens whole.
PROCESS_TEST(CopyTest, ACopyWhoseStructureCannotBeOpenedLeavesTheOriginalOpenAndTheCopyWhole) {
  OpenSample(30);
  const std::vector<Records> records = AllRecords();
  {
    const ScopedValue failing(gFaultHook, [](SystemCall call, std::string_view path) {
      return call == SystemCall::kOpen && path.ends_with("/Copy.ZQB") ? kErrIo : kNoErr;
    });
    EXPECT_EQ(CopyTo("Copy.ZQB"), kErrIo);
  }
  // Told by the opening, and again by the copy.
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo, kErrIo));
  user.errors.clear();
  ASSERT_TRUE(gLastOutcome);
  const std::string nothingChanged = GetIndexedString(maintenance_text::kNothingChanged).ToString();
  EXPECT_THAT(gLastOutcome->verdict, testing::Not(testing::HasSubstr(nothingChanged)));
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
  EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
  EXPECT_TRUE(AllRecords() == records);
  ExpectClean();

  Close();
  ASSERT_EQ(Open(folder / "Copy.ZQB"), kNoErr);
  EXPECT_EQ(DataFileInUse().dataFileName, "Copy.ZQD");
  for (int table = 1; table <= TableCount(); ++table) {
    EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
  }
  ExpectClean();
}

PROCESS_TEST(CopyTest, ASortedTableVerifiesAndIsCopiedInItsNewOrder) {
  constexpr int32_t kCount = 900;
  OpenNumbers(kCount, 3, true);
  const int32_t identity = DataFileInUse().file->tableList.fileIdentity;
  AddSortCriterion(1, {.field = 2});
  AddSortCriterion(1, {.ascending = false, .field = 1});
  ASSERT_EQ(SortTable(1, SortOrder::kAsSet), kNoErr);
  Reopen();
  EXPECT_EQ(DataFileInUse().file->tableList.fileIdentity, identity + 1);
  ExpectClean();

  SpoilData(1, kCount - 1);
  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  ASSERT_EQ(TableRecordCount(1), kCount - 1);
  for (int32_t record = 0; record < kCount - 1; ++record) {
    const int32_t id = kCount - 3 - record % 300 * 3 + record / 300;
    ASSERT_EQ(ValueOf(1, record, 1), FieldValue::Longint(id));
    ASSERT_EQ(FindByIndex(1, id), record);
  }
}

// The records of a sorted table lie all over the file, and are fetched in its order all the same:
// the file is read in runs that grow as they go on, not a few reads for every record.
PROCESS_TEST(CopyTest, ASortedTableIsReadInGrowingRunsWhateverItsOrder) {
  constexpr int32_t kCount = 20000;
  OpenNumbers(kCount, 3);
  AddSortCriterion(1, {.field = 2});
  AddSortCriterion(1, {.ascending = false, .field = 1});
  ASSERT_EQ(SortTable(1, SortOrder::kAsSet), kNoErr);
  Reopen();
  const int64_t length = TotalFileLength(*DataFileInUse().file);
  ASSERT_GT(length, 1 << 20);

  const test::ScopedFault reads({.calls = {SystemCall::kRead},
                                 .first = test::kForever,
                                 .pathHolds = std::string(DataFileInUse().dataFileName.View())});
  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  // Reading on, a window grows to 256 KB; each record takes some 40 bytes.
  EXPECT_LT(reads.CallsSeen(), length / (16 << 10) + 100);
  EXPECT_EQ(TableRecordCount(1), kCount);
}

// The copy keeps the original's limits: each full segment spills into the next, named as the
// segments dialog names them, with the limit of the original's segment of its number, or past the
// last of the last. Here the user limits the first segment in the segments dialog, and the
// original's second one, which is empty, sets the limit of every further one.
PROCESS_TEST(CopyTest, AFullSegmentSpillsIntoANewOneBesideTheCopy) {
  constexpr int32_t kLimit = 64 << 10;
  OpenSample(600);
  questions.editSegments = AddLimited(folder / "Sample.ZQS", kLimit >> 10);
  ASSERT_TRUE(AddSegmentsToDataFile());
  questions.WillPressExtraButton();
  questions.editSegments = AddLimited(folder / "Copy.ZQD", 100);
  const std::vector<Records> records = AllRecords();

  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  ASSERT_GE(DataFileInUse().file->segments.Count(), 4);
  for (const Segment& segment : DataFileInUse().file->segments) {
    SCOPED_TRACE(segment.number);
    EXPECT_EQ(segment.name, DefaultSegmentName("Copy.ZQD", segment.number));
    const int32_t limit = segment.number == 1 ? 100 << 10 : kLimit;
    EXPECT_EQ(segment.maximumSize, limit);
    // The segment table, which stays in the first segment, may take that one past its limit.
    const int32_t table = SegmentEntry::kSize * DataFileInUse().file->segments.Count() + 128;
    EXPECT_LE(segment.size, limit + (segment.number == 1 ? table : 0));
  }
  const auto files = FilesOnDisk();
  EXPECT_TRUE(std::ranges::none_of(
      files, [](const auto& file) { return file.first.find(".part") != std::string::npos; }));
  EXPECT_TRUE(files.contains("Copy.ZQS") && files.contains("Copy2.ZQS"));

  Reopen();
  EXPECT_EQ(DataFileInUse().dataFileName, "Copy.ZQD");
  for (int table = 1; table <= TableCount(); ++table) {
    EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
  }
  EXPECT_EQ(FindByIndex(kCustomers, 150), 134);
  ExpectClean();
}

// A copy that could not go on past its segments is refused before it starts, with the reason and
// what to do, and the file dialog comes back. Here a further segment would be found by a path that
// the folder makes too long to be stored.
PROCESS_TEST(CopyTest, ACopyThatCannotSpillSaysSoBeforeItStarts) {
  OpenSample(600, {.segmentCount = 2});
  // Full segments, which the copy's keep to.
  for (Segment& segment : DataFileInUse().file->segments) segment.maximumSize = segment.size;
  const std::filesystem::path place =
      folder / std::string(250 - folder.Path().string().size(), 'f');
  std::filesystem::create_directories(place);
  const auto before = FilesOnDisk();
  questions.acceptsDefaultName = false;
  questions.WillChoose(place / "Copy.ZQD");

  EXPECT_EQ(CopyDatabase(*TbxPathToFileSpec(place / "Copy.ZQB"), [](std::string_view) {}),
            kErrOpenCancelled);
  ASSERT_EQ(user.alerts.size(), 1u);
  EXPECT_THAT(user.alerts[0], testing::HasSubstr("cannot be made as Copy.ZQS."));
  EXPECT_THAT(user.alerts[0], testing::EndsWith("with a shorter path."));
  EXPECT_EQ(questions.asked, (std::vector<std::string>{"new data file", "new data file"}));
  EXPECT_TRUE(FilesOnDisk() == before);
  EXPECT_TRUE(std::filesystem::is_empty(place));
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
}

// The original's last segment is limited to 20 KB, which would leave each further segment of the
// copy room for small records only: 64 of them would not hold the original, and the copy was
// refused. A segment that the copy spills into is given at least the room of a page of record
// addresses.
PROCESS_TEST(CopyTest, ASegmentSpilledIntoHasRoomForAPageOfAddressesWhateverTheOriginalsLimit) {
  OpenSample(600);
  questions.editSegments = AddLimited(folder / "Sample.ZQS", 20);
  ASSERT_TRUE(AddSegmentsToDataFile());
  ASSERT_EQ(DataFileInUse().file->segments[2].maximumSize, 20 << 10);
  questions.WillPressExtraButton();
  questions.editSegments = AddLimited(folder / "Copy.ZQD", 100);
  const std::vector<Records> records = AllRecords();

  ASSERT_EQ(CopyTo("Copy.ZQB"), kNoErr);
  EXPECT_THAT(user.alerts, testing::IsEmpty());
  ASSERT_GE(DataFileInUse().file->segments.Count(), 3);
  for (const Segment& segment : DataFileInUse().file->segments) {
    if (segment.number == 1) continue;
    SCOPED_TRACE(segment.number);
    EXPECT_EQ(segment.maximumSize, 49 << 10);
    EXPECT_LE(segment.size, segment.maximumSize);
  }
  Reopen();
  for (int table = 1; table <= TableCount(); ++table) {
    EXPECT_TRUE(InOrder(RecordsOf(table)) == InOrder(records[table - 1]));
  }
  ExpectClean();
}

// A copy that would need more than the 64 segments that a data file may have is refused before
// anything is made, with the reason and what to do about it; the file dialog comes back, and once
// the user gives up every file is as it was.
PROCESS_TEST(CopyTest, ACopyThatWouldNeedMoreThan64SegmentsIsRefusedBeforeItStarts) {
  OpenSample(12000);
  questions.editSegments = AddLimited(folder / "Sample.ZQS", 64);
  ASSERT_TRUE(AddSegmentsToDataFile());
  ASSERT_EQ(FlushCache(), kNoErr);
  const auto before = FilesOnDisk();
  const std::vector<Records> records = AllRecords();
  questions.WillPressExtraButton();
  questions.editSegments = AddLimited(folder / "Copy.ZQD", 64);
  questions.acceptsDefaultName = false;
  questions.asked.clear();

  EXPECT_EQ(CopyTo("Copy.ZQB"), kErrOpenCancelled);
  ASSERT_EQ(user.alerts.size(), 1u);
  EXPECT_THAT(user.alerts[0], testing::HasSubstr("A data file has at most 64 segments."));
  EXPECT_THAT(user.alerts[0], testing::HasSubstr("Add larger segments with Segments"));
  EXPECT_EQ(questions.asked,
            (std::vector<std::string>{"new data file", "segments", "new data file"}));
  EXPECT_TRUE(FilesOnDisk() == before);
  EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
  EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
  EXPECT_TRUE(AllRecords() == records);
  ExpectClean();
}

// A data file cut inside a record, before pages of record addresses: they read as zeros, as if no
// record were live. The copy made a database of the records before the cut, or with the table list
// past it an empty one, and opened that. Now a page or a list that the file does not hold cannot
// be read: the copy stops, says that a rebuild is needed and changes nothing, or the opening asks
// for the rebuild. The rebuild then keeps every record that the file still holds whole.
PROCESS_TEST(CopyTest, AFileCutBeforeItsAddressPagesIsNotTakenForOneWithoutTheirRecords) {
  // In the sample the table list lies past every page of addresses; in one long table the second
  // page lies past the list.
  for (const bool listsCut : {false, true}) {
    SCOPED_TRACE(listsCut ? "the table list too" : "a page alone");
    listsCut ? OpenSample(150) : OpenNumbers(6000, 3);
    const int64_t lists = std::max(OffsetOf(DataFileInUse().file->header.tableListAddress),
                                   OffsetOf(DataFileInUse().file->tableList.indexListAddress));
    int64_t page = INT64_MAX;  // the first to cut away
    for (int table = 1; table <= TableCount(); ++table) {
      const auto pages = DataFileInUse().file->tables[table].addresses.Directory(
          *DataFileInUse().file, DataFileInUse().file->tables[table].Place());
      ASSERT_TRUE(pages);
      for (const BlockAddress address : *pages) {
        if (listsCut || OffsetOf(address) > lists)
          page = std::min<int64_t>(page, OffsetOf(address));
      }
    }
    // Inside the data of the last record before that page, which the rebuild then leaves out.
    int64_t cut = 0;
    for (int table = 1; table <= TableCount(); ++table) {
      for (const auto& [number, data] : RecordsOf(table)) {
        const int64_t start = OffsetOf(AddressOf(table, number));
        if (start + RecordHeader::kSize + std::ssize(data) <= page) {
          cut = std::max(cut, start + RecordHeader::kSize + 5);
        }
      }
    }
    ASSERT_GT(cut, listsCut ? 0 : lists);
    std::vector<Records> whole(TableCount());
    for (int table = 1; table <= TableCount(); ++table) {
      for (const auto& [number, data] : RecordsOf(table)) {
        const int64_t end = OffsetOf(AddressOf(table, number)) + RecordHeader::kSize + data.size();
        if (end <= cut) whole[table - 1][number] = data;
      }
    }
    Close();
    std::filesystem::resize_file(DataPath(), cut);

    ASSERT_EQ(Open(), kNoErr);
    EXPECT_EQ(DataFileInUse().rebuildNeeded, listsCut);
    if (!listsCut) {
      const auto before = FilesOnDisk();
      EXPECT_EQ(CopyTo("Copy.ZQB"), kErrDamagedDataFile);
      EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDamagedDataFile));
      // The alert says what could not be read, and names the open file, not the copy.
      ASSERT_EQ(user.errors.size(), 1u);
      EXPECT_THAT(user.errors[0].Summary(), testing::HasSubstr("A record could not be read."));
      EXPECT_THAT(user.errors[0].Summary(), testing::HasSubstr("Sample.ZQD"));
      EXPECT_THAT(user.errors[0].Summary(), testing::Not(testing::HasSubstr("Copy.ZQD")));
      ASSERT_TRUE(gLastOutcome);
      EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("Rebuild the data file."));
      EXPECT_TRUE(FilesOnDisk() == before);
      EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
      user.errors.clear();
    }
    // Where no record is whole, there is nothing to save, and the cut file stays in use.
    if (std::ranges::all_of(whole, &Records::empty)) {
      const auto before = FilesOnDisk();
      EXPECT_EQ(SalvageIntoNewDataFile(), kErrNothingSaved);
      EXPECT_TRUE(FilesOnDisk() == before);
      EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
      CloseAndEmptyFolder();
      continue;
    }
    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    for (int table = 1; table <= TableCount(); ++table) {
      const Records kept = RecordsOf(table);
      for (const auto& [number, data] : whole[table - 1]) {
        EXPECT_TRUE(kept.contains(number) && kept.at(number) == data) << number << " of " << table;
      }
    }
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// Addresses that the copy cannot trust. A record count that lies low: the copy walked the records
// up to it and left those past it behind without a word. A page of addresses that Orders shares
// with Customers: the copy read Customers' records through it as damaged Orders, left them behind,
// and became the open database. Now the copy stops, says that a rebuild is needed and changes
// nothing; the rebuild then keeps every record under its number.
PROCESS_TEST(CopyTest, AddressesThatCannotBeTrustedHandOverToTheRebuild) {
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"a count that lies low", [] { LowerRecordCount(kCustomers, 10); }},
      {"a page of addresses that two tables share",
       [this] {
         DataFile& file = *DataFileInUse().file;
         const auto pages =
             file.tables[kCustomers].addresses.Directory(file, file.tables[kCustomers].Place());
         ASSERT_TRUE(pages);
         Bytes stored(sizeof(BlockAddress));
         StoreInteger<BlockAddress>(stored.data(), (*pages)[0], file.order);
         Overwrite(file.tables[kOrders].addressIndex, 0, stored);
         Reopen();
       }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    OpenSample(30);
    const std::vector<Records> records = AllRecords();
    damage();
    const auto before = FilesOnDisk();
    EXPECT_EQ(CopyTo("Copy.ZQB"), kErrDamagedDataFile);
    EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrDamagedDataFile));
    ASSERT_TRUE(gLastOutcome);
    EXPECT_THAT(gLastOutcome->verdict, testing::HasSubstr("Rebuild the data file."));
    EXPECT_TRUE(FilesOnDisk() == before);
    EXPECT_EQ(StructureInUse().structureName, "Sample.ZQB");
    user.errors.clear();

    ASSERT_EQ(SalvageIntoNewDataFile(), kNoErr);
    EXPECT_TRUE(AllRecords() == records);
    ExpectClean();
    CloseAndEmptyFolder();
  }
}

// A big-endian record comes out of a copy and of a rebuild in native order, header and data: the
// bytes on disk, written out here by hand, and not only what the engine reads back from them. The
// record keeps the date on which it was saved, and its checksum is that of the native data.
PROCESS_TEST(CopyTest, ABigEndianRecordIsStoredInNativeOrderByTheCopyAndTheRebuild) {
  const std::pair<std::string, std::function<Error()>> operations[] = {
      {"copy", [this] { return CopyTo("Copy.ZQB"); }},
      {"rebuild", [] { return SalvageIntoNewDataFile(); }}};
  // Record 2 of Numbers: its id 2 and its group 0, after the prefix and the two fields' entries.
  const auto stored = [] {
    const AddressEntry entry = *DataFileInUse().file->RecordAddress(1, 2);
    Bytes bytes(entry.length);
    EXPECT_EQ(DataFileInUse().file->ReadAtRecordAddress(entry.address, bytes), kNoErr);
    return bytes;
  };
  for (const auto& [name, run] : operations) {
    SCOPED_TRACE(name);
    OpenNumbers(3, 2, false, {.order = ByteOrder::kBig});
    const Bytes old = stored();
    ASSERT_EQ(old.size(), 38u);
    // The date is the day on which the sample was made, in the header's order.
    const auto dated = [](Bytes bytes, uint8_t first, uint8_t second) {
      bytes[RecordHeader::kDateOffset] = first;
      bytes[RecordHeader::kDateOffset + 1] = second;
      return bytes;
    };
    EXPECT_EQ(old,
              dated(test::Hex("4447 000d 0000 00000201 00000018"
                              "0001 0008 0002 0000  09 00 0000  09 00 0004  00000002 00000000"),
                    old[4], old[5]));
    ASSERT_EQ(run(), kNoErr);
    EXPECT_EQ(stored(),
              dated(test::Hex("5555 0d00 0000 01020000 18000000"
                              "0100 0800 0200 0000  09 00 0000  09 00 0400  02000000 00000000"),
                    old[5], old[4]));
    CloseAndEmptyFolder();
  }
}

}  // namespace
}  // namespace zq

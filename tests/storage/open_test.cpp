#include <gmock/gmock.h>

#include "foundation/memory/zone.h"
#include "foundation/resources/key_scramble.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/text/collation_tables.h"
#include "platform/files/paths.h"
#include "selection/sort/reorder.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/settings/memory_settings.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/access/name_rules.h"
#include "storage/cache/flush.h"
#include "storage/file/data_file_setup.h"
#include "storage/open/data_file_notes.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_upkeep.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_format.h"
#include "storage/structure/structure_settings.h"
#include "support/engine/database_fixture.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::Hex;
using test::ReadWholeFile;
using testing::ElementsAre;
using testing::HasSubstr;

class Opening : public DatabaseTest {
 protected:
  void Make(const SampleOptions& options = {}) { MakeSample(StandardSampleTables(20), options); }

  static void Patch(const fs::path& path, size_t offset, ByteSpan bytes) {
    Bytes whole = ReadWholeFile(path);
    std::ranges::copy(bytes, whole.begin() + offset);
    test::WriteWholeFile(path, whole);
  }

  void EditStructure(const std::function<void()>& edit) {
    const FileRef file = OpenResourceFileFromSpec(*TbxPathToFileSpec(StructurePath()));
    {
      const ScopedResourceFile current(file);
      edit();
    }
    ASSERT_EQ(CloseResourceFile(file), kNoErr);
  }

  // Into the file that EditStructure has made current; the handle becomes the file's.
  static Error AddToStructure(FourCC type, ResourceId id, ByteSpan data) {
    const RawHandle handle = TbxNewHandleFrom(data);
    return handle ? AddResource(handle, type, id) : kErrMemoryFull;
  }

  void PatchResource(FourCC type, ResourceId id, size_t offset, ByteSpan bytes) {
    EditStructure([&] {
      const RawHandle resource = Get1Resource(type, id);
      std::ranges::copy(bytes, resource.Span().begin() + offset);
      ASSERT_EQ(MarkResourceChanged(resource), kNoErr);
    });
  }

  static bool FindsCustomer(int32_t id) {
    return FindRecordByIndexedValue(FieldValue::Longint(id), 1, 1) == id - 1 &&
           ValueOf(1, id - 1, 1).number == id;
  }
};

PROCESS_TEST(Opening, ASoundDatabaseOpensWithoutBeingChanged) {
  Make({.segmentCount = 2});
  const Bytes data = ReadWholeFile(DataPath());
  const Bytes structure = ReadWholeFile(StructurePath());
  questions.WillChoose(StructurePath());
  ASSERT_EQ(OpenStructureFile(""), kNoErr);
  EXPECT_TRUE(DatabaseIsOpen() && !DataFileInUse().rebuildNeeded && FindsCustomer(20));
  EXPECT_EQ(TableName(3), "Products");
  EXPECT_EQ(IndexCount(), 8);
  EXPECT_EQ(RememberedStructureFile(*TbxPathToFileSpec(DataPath()))->name, "Sample.ZQB");
  Close();
  EXPECT_EQ(ReadWholeFile(DataPath()), data);
  EXPECT_EQ(ReadWholeFile(StructurePath()), structure);
  EXPECT_TRUE(user.errors.empty() && user.alerts.empty());
}

PROCESS_TEST(Opening, ABigEndianStructureIsStoredAsSuch) {
  SampleTable table{"T", {SampleField("Name", FieldType::kAlpha, kFieldIndexed)}};
  table.access = {.readGroup = 0x102, .deleteGroup = 0x304, .keepsDeletedHeaders = true};
  OpenSample({table}, {.order = ByteOrder::kBig, .structureOptions = kStructureCascadesDeletes});
  EXPECT_EQ(gTableAccess.tables[1].deleteGroup, 0x304);
  EXPECT_EQ((*TableFields(1))[1].indexNumber, 1);
  const Bytes stored = ReadWholeFile(StructurePath());
  for (const char* bytes : {"0001 0040 0a00 0000 0000 115c",                     // the table list
                            "03e8 0102 0000 0000 0304 0000 0001",                // its entry
                            "00 00 0050 0000 0000 0000 0000 0001 0000 8c00"}) {  // the field
    EXPECT_FALSE(std::ranges::search(stored, Hex(bytes)).empty()) << bytes;
  }
}

PROCESS_TEST(Opening, AStructureThatCannotBeUsedIsRefused) {
  struct Case {
    FourCC type;
    ResourceId id;
    size_t offset;
    const char* bytes;
    Error error;
  };
  Make();
  const Bytes sound = ReadWholeFile(StructurePath());
  for (const Case& fault : std::vector<Case>{
           {"PRZQ"_cc, 0, 4, "09", kErrOpenRefused},
           {"PRZQ"_cc, 0, 10, "0000", kErrBadStructure},
           {"PRZQ"_cc, 0, 0, "6400", kErrBadStructure},
           {"PRZQ"_cc, 0, 78, "0100", kErrResNotFound},
           {"FIZQ"_cc, 1000, 0, "0e00", kErrBadStructure},
           {"FIZQ"_cc, 1000, 30 + 12 * 66 + 48, "e803", kErrBadStructure},  // its own subtable
           {"PAZQ"_cc, 0, 2, "ffff", kErrEndOfFile},
       }) {
    test::WriteWholeFile(StructurePath(), sound);
    PatchResource(fault.type, fault.id, fault.offset, Hex(fault.bytes));
    const size_t told = user.errors.size() + user.alerts.size();
    EXPECT_EQ(Open(), fault.error) << fault.offset;
    EXPECT_EQ(user.errors.size() + user.alerts.size(), told + 1);
    EXPECT_FALSE(DatabaseIsOpen() || TbxIsFileOpen("Sample.RSR", TbxGetVol()));
  }

  // A group whose room for members runs past the end of the list of users and groups.
  test::WriteWholeFile(StructurePath(), sound);
  EditStructure([] {
    const RawHandle stored = Get1Resource("PAZQ"_cc, 0);
    Bytes users = XorWithKeyStringCopy(stored.Span(), UsersResourceKey());
    constexpr size_t kGroupCount = 4;
    ASSERT_EQ(LoadInteger<uint16_t>(users.data(), kNativeOrder), 0xA0A0);
    ByteWriter wide(kNativeOrder);
    wide.I16(50);
    wide.PTextField("Wide", 32);
    wide.Zeros(4);
    users.insert(users.end(), wide.View().begin(), wide.View().end());
    StoreInteger<int16_t>(
        users.data() + kGroupCount,
        int16_t(LoadInteger<int16_t>(users.data() + kGroupCount, kNativeOrder) + 1), kNativeOrder);
    XorWithKeyString(users, UsersResourceKey());
    TbxSetHandleSize(stored, std::ssize(users));
    std::ranges::copy(users, stored.Span().begin());
    ASSERT_EQ(MarkResourceChanged(stored), kNoErr);
  });
  EXPECT_EQ(Open(), kErrEndOfFile);
  EXPECT_FALSE(DatabaseIsOpen());

  // Without its list of menu bars, read after the data file has been opened.
  test::WriteWholeFile(StructurePath(), sound);
  EditStructure([] { ASSERT_EQ(RemoveResourceCore("LIBA"_cc, 0), kNoErr); });
  const Bytes withoutMenus = ReadWholeFile(StructurePath());
  const Bytes data = ReadWholeFile(DataPath());
  user.errors.clear();
  EXPECT_EQ(Open(), kErrResNotFound);
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kConvertMenus);
  EXPECT_FALSE(DatabaseIsOpen() || TbxIsFileOpen("Sample.RSR", TbxGetVol()) ||
               TbxIsFileOpen("Sample.ZQD", TbxGetVol()));
  EXPECT_EQ(ReadWholeFile(StructurePath()), withoutMenus);
  EXPECT_EQ(ReadWholeFile(DataPath()), data);
}

// The alert tells a structure of the older version, which can be converted, from one of any other
// version.
PROCESS_TEST(Opening, AnOlderStructureIsToldApartFromAnUnknownOne) {
  Make();
  const Bytes sound = ReadWholeFile(StructurePath());
  for (const auto& [version, text] : {std::pair{"09", kOlderStructureText},
                                      {"08", kUnknownStructureText},
                                      {"0b", kUnknownStructureText}}) {
    test::WriteWholeFile(StructurePath(), sound);
    PatchResource("PRZQ"_cc, 0, 4, Hex(version));
    user.alerts.clear();
    EXPECT_EQ(Open(), kErrOpenRefused) << version;
    EXPECT_THAT(user.alerts, ElementsAre(HasSubstr(GetIndexedString(text).ToString()))) << version;
  }
}

// A structure file cut short, and a data file whose header names a later format, are named in the
// alert, which says what to do; nothing is opened or changed.
PROCESS_TEST(Opening, ADamagedStructureOrUnknownDataFileIsNamedWithWhatToDo) {
  Make();
  const Bytes structure = ReadWholeFile(StructurePath());
  const Bytes data = ReadWholeFile(DataPath());
  constexpr size_t kFormatWord = 22;
  const struct {
    const char* what;
    std::filesystem::path file;
    std::function<void()> damage;
    std::vector<std::string> said;
  } cases[] = {
      {"a structure cut in half",
       StructurePath(),
       [&] { std::filesystem::resize_file(StructurePath(), structure.size() / 2); },
       {"The structure file is damaged", "Sample.ZQB.", "Put a backup of the structure file"}},
      {"a data file of a later format",
       DataPath(),
       [&] {
         Bytes later = data;
         StoreInteger<uint16_t>(later.data() + kFormatWord, 2, kNativeOrder);
         test::WriteWholeFile(DataPath(), later);
       },
       {"This is not a data file", "Sample.ZQD.", "put a backup of it in its place"}},
  };
  for (const auto& [what, file, damage, said] : cases) {
    SCOPED_TRACE(what);
    test::WriteWholeFile(StructurePath(), structure);
    test::WriteWholeFile(DataPath(), data);
    damage();
    const Bytes damaged = ReadWholeFile(file);
    user.alerts.clear();
    EXPECT_EQ(Open(), kErrOpenRefused);
    ASSERT_EQ(user.alerts.size(), 1u);
    for (const std::string& part : said) EXPECT_THAT(user.alerts[0], testing::HasSubstr(part));
    EXPECT_TRUE(user.errors.empty());
    EXPECT_FALSE(DatabaseIsOpen());
    EXPECT_EQ(ReadWholeFile(file), damaged);
  }
}

// A structure file of the older layout is told apart from one that is no structure at all; when it
// was chosen in the dialog, the dialog comes back.
PROCESS_TEST(Opening, AStructureOfTheOlderLayoutIsRefusedAndTheDialogComesBack) {
  Make();
  Bytes magic(sizeof(FourCC));
  StoreInteger<FourCC>(magic.data(), "DDUU"_cc, kNativeOrder);
  Patch(StructurePath(), 0, magic);
  const Bytes older = ReadWholeFile(StructurePath());
  EXPECT_EQ(Open(), kErrResFileOlderLayout);
  questions.WillChoose(StructurePath());
  EXPECT_EQ(OpenStructureFile(""), kErrOpenCancelled);
  const std::string told = GetIndexedString(kOlderStructureText).ToString();
  EXPECT_THAT(user.alerts, ElementsAre(told, told));
  EXPECT_THAT(questions.asked, ElementsAre("structure", "structure"));
  EXPECT_TRUE(user.errors.empty());
  EXPECT_FALSE(DatabaseIsOpen());
  EXPECT_EQ(ReadWholeFile(StructurePath()), older);
}

PROCESS_TEST(Opening, OnlyTheFirstTwoUsersAreAdmitted) {
  Make({.order = ByteOrder::kBig, .password = "sesame"});
  EXPECT_EQ(AsText(ReadWholeFile(StructurePath())).find("sesame"), std::string_view::npos);
  questions.logins = {{"Designer", "wrong"}, {"Stranger", "sesame"}};
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_TRUE(gPasswordCancelled && user.alerts.empty());
  questions.logins = {{"Guest", "sesame"}};
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_EQ(user.alerts.size(), 1u);
  questions.logins = {{"administrator", "sesame"}};
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_FALSE(gAllAccess);

  // Groups 1 and -2 hold each other, and the user through group 3.
  gUserGroups.Add({"Ring", 0, {-15002}});
  gUserGroups.Add({"Others", 0, {3, 15002}});
  gUserGroups.Add({"Staff", 0, {2}});
  gAccountGroups.Add({"Empty"});
  gAccountGroups.Add({"Ring", 0, {15001, 15003}});
  ASSERT_EQ(SaveUsersAndGroups(), kNoErr);
  gHandedOverLogin = Login{"Administrator", "sesame"};
  Reopen();
  std::vector<int> groups;
  for (int group = -3; group <= 4; ++group) {
    if (UserInGroup(group)) groups.push_back(group);
  }
  EXPECT_THAT(groups, ElementsAre(-2, 0, 1, 3));
  EXPECT_EQ(gUsers[2].loginCount, 2);
}

// Groups nest as deep as their 16-bit ids can name: each group of the first table holds the next,
// the last the user; each of the second holds the next, and the last the first, without the user.
// The login works out every membership, and walks no group twice.
// The structure says whether its users are listed in the order of their names or as they were made.
PROCESS_TEST(Opening, TheUsersAreOfferedInTheOrderThatTheStructureAsks) {
  Make({.password = "sesame"});
  questions.logins = {{"Administrator", "sesame"}};
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_THAT(questions.offeredUsers, ElementsAre("Designer", "Administrator", "Guest"));
  Close();
  constexpr size_t kSortsUserNames = 70;
  PatchResource("PRZQ"_cc, 0, kSortsUserNames, Hex("01"));
  questions.logins = {{"Administrator", "sesame"}};
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(gTableAccess.sortsUserNames);
  EXPECT_THAT(questions.offeredUsers, ElementsAre("Administrator", "Designer", "Guest"));
  EXPECT_EQ(gCurrentUserId, kAdministratorUser);
}

PROCESS_TEST(Opening, GroupsNestedAsDeepAsTheFileAllowsAreWorkedOutOnce) {
  Make({.password = "sesame"});
  questions.logins = {{"Administrator", "sesame"}};
  ASSERT_EQ(Open(), kNoErr);
  constexpr int kDepth = INT16_MAX - kGroupIdBase;
  for (int k = 1; k <= kDepth; ++k) {
    gUserGroups.Add({"In", 0, {int16_t(k < kDepth ? kGroupIdBase + k + 1 : 2)}});
    gAccountGroups.Add({"Out", 0, {int16_t(-kGroupIdBase - (k < kDepth ? k + 1 : 1))}});
  }
  ASSERT_EQ(SaveUsersAndGroups(), kNoErr);
  gHandedOverLogin = Login{"Administrator", "sesame"};
  Reopen();
  int members = 0;
  int others = 0;
  for (int k = 1; k <= kDepth; ++k) {
    members += UserInGroup(k);
    others += UserInGroup(-k);
  }
  EXPECT_EQ(members, kDepth);
  EXPECT_EQ(others, 0);
}

// A group that a walk met on its way to the user, and could not settle then, is walked again for
// a group that holds it: the first holds the third and the user, the second only the third, and
// the third the first.
PROCESS_TEST(Opening, AGroupLeftUnsettledByOneWalkIsWalkedAgainByTheNext) {
  Make({.password = "sesame"});
  questions.logins = {{"Administrator", "sesame"}};
  ASSERT_EQ(Open(), kNoErr);
  const auto group = [](int k) { return int16_t(kGroupIdBase + k); };
  gUserGroups.Add({"First", 0, {group(3), int16_t(gCurrentUserId)}});
  gUserGroups.Add({"Second", 0, {group(3)}});
  gUserGroups.Add({"Third", 0, {group(1)}});
  ASSERT_EQ(SaveUsersAndGroups(), kNoErr);
  gHandedOverLogin = Login{"Administrator", "sesame"};
  Reopen();
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(UserInGroup(k)) << k;
}

PROCESS_TEST(Opening, AMissingSegmentIsAskedForUntilItIsFoundOrSkippedKnowingWhatIsLost) {
  Make({.order = ByteOrder::kBig, .segmentCount = 3});
  ASSERT_EQ(Open(), kNoErr);
  int64_t inSecond = 0;
  for (int table = 1; table <= TableCount(); ++table) {
    for (int32_t record = 0; record < TableRecordCount(table); ++record) {
      const AddressEntry entry = GetRecordAddress(record, table);
      inSecond += entry.address > 0 && SegmentOf(entry.address) == 2;
    }
  }
  ASSERT_GT(inSecond, 0);
  Close();
  fs::rename(folder / "Sample.ZQS", folder / "Moved.ZQS");

  EXPECT_EQ(Open(), kErrOpenRefused);
  questions.WillChoose(folder / "Sample2.ZQS");  // the third segment, offered, and a cancel
  EXPECT_EQ(Open(), kErrOpenRefused);
  ASSERT_EQ(questions.misnumbered.size(), 1u);
  EXPECT_THAT(questions.misnumbered[0],
              testing::HasSubstr("its header says that it is segment 3, not segment 2"));
  EXPECT_EQ(questions.asked.size(), 3u);

  questions.goesOnWithoutSegments = false;
  questions.WillPressExtraButton();
  EXPECT_EQ(Open(), kErrOpenRefused);
  questions.goesOnWithoutSegments = true;
  questions.WillPressExtraButton();
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(DataFileInUse().rebuildNeeded && !DataFileInUse().file->segments[2].IsOpen());
  EXPECT_EQ(DatabaseInUse().Phase(), DatabasePhase::kRebuildNeeded);
  EXPECT_THAT(questions.skippedRecords, ElementsAre(inSecond, inSecond));
  // A file that waits for its rebuild takes no further segment: the dialog is not even shown.
  bool asked = false;
  questions.editSegments = [&](SegmentPlan& plan) {
    asked = true;
    return plan.Add(*TbxPathToFileSpec(folder / "More.ZQS"));
  };
  EXPECT_FALSE(AddSegmentsToDataFile());
  EXPECT_FALSE(asked || fs::exists(folder / "More.ZQS"));
  EXPECT_EQ(DataFileInUse().file->segments.Count(), 3);
  questions.editSegments = nullptr;
  Close();

  questions.WillChoose(folder / "Sample2.ZQS");
  questions.misnumberedAnswers = {MisnumberedSegmentAnswer::kFindAnother};
  questions.WillChoose(folder / "Moved.ZQS");
  ASSERT_EQ(Open(), kNoErr);
  Reopen();
  EXPECT_TRUE(FindsCustomer(10));
}

// Where a table's record addresses lie in the segment that is skipped, its records there cannot be
// counted, and the warning says so rather than give a count.
PROCESS_TEST(Opening, ASkippedSegmentThatHoldsRecordAddressesLeavesItsRecordsUncounted) {
  constexpr int kOrders = 2;
  Make({.segmentCount = 3});
  ASSERT_EQ(Open(), kNoErr);
  DataFileInUse().file->tables[kOrders].preferredSegment = 3;
  gRecordUpkeep.selectAll(kOrders);
  ASSERT_EQ(ReorderRecordAddresses(kOrders), kNoErr);
  ASSERT_EQ(SegmentOf(DataFileInUse().file->tables[kOrders].addressIndex), 3);
  Close();
  fs::remove(folder / "Sample2.ZQS");

  questions.WillPressExtraButton();
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(DataFileInUse().rebuildNeeded);
  ASSERT_THAT(questions.skippedRecords, testing::Not(testing::IsEmpty()));
  EXPECT_THAT(questions.skippedRecords, testing::Each(std::nullopt));
  EXPECT_THAT(
      questions.skippingWarnings,
      testing::Each(testing::HasSubstr(GetIndexedString(kSkippedRecordsUncountedText).ToString())));
}

// A picked segment file that cannot be opened is told by its name, and the dialog comes back; the
// right one, picked next, is remembered.
PROCESS_TEST(Opening, APickedSegmentThatCannotBeOpenedIsToldAndAskedForAgain) {
  Make({.segmentCount = 2});
  fs::rename(folder / "Sample.ZQS", folder / "Moved.ZQS");
  questions.WillChoose(folder / "Absent.ZQS");
  questions.WillChoose(folder / "Moved.ZQS");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrFileNotFound));
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_THAT(user.errors[0].Summary(), testing::HasSubstr("Absent.ZQS"));
  EXPECT_FALSE(DataFileInUse().rebuildNeeded);
  EXPECT_TRUE(FindsCustomer(20));
  Reopen();
  EXPECT_EQ(questions.asked.size(), 2u);
  EXPECT_TRUE(FindsCustomer(20));
}

// A segment that the user describes, and that cannot then be opened, is told, and the data file is
// not opened.
PROCESS_TEST(Opening, ADescribedSegmentThatCannotBeOpenedRefusesTheOpening) {
  Make({.segmentCount = 2, .damage = SampleDamage::kFileHeader});
  const Bytes first = ReadWholeFile(DataPath());
  questions.editSegments = [this](SegmentPlan& plan) {
    return plan.Add(*TbxPathToFileSpec(folder / "Sample.ZQS"));
  };
  {
    const test::ScopedFault failing(
        {.calls = {SystemCall::kOpen}, .times = test::kForever, .pathHolds = "Sample.ZQS"});
    EXPECT_EQ(Open(), kErrOpenRefused);
  }
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrIo));
  EXPECT_FALSE(DatabaseIsOpen());
  EXPECT_EQ(ReadWholeFile(DataPath()), first);
}

PROCESS_TEST(Opening, ALostHeaderLeavesBareSegmentsThatAreNeverWritten) {
  Make({.segmentCount = 2, .damage = SampleDamage::kFileHeader});
  const Bytes first = ReadWholeFile(DataPath());
  const Bytes second = ReadWholeFile(folder / "Sample.ZQS");
  // The segment that lies beside the first under its name is offered already.
  questions.editSegments = [this](SegmentPlan& plan) {
    EXPECT_FALSE(plan.Add(*TbxPathToFileSpec(DataPath())));
    EXPECT_FALSE(plan.Add(*TbxPathToFileSpec(folder / "Sample.ZQS")));
    return plan.Entries().Count() == 2 && plan.Entries()[2].file.name == "Sample.ZQS";
  };
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(DataFileInUse().rebuildNeeded);
  EXPECT_EQ(DataFileInUse().file->segments.Count(), 2);
  EXPECT_EQ(AddRecord(2, {FieldValue::Longint(1)}), kNewRecord);
  Close();
  EXPECT_EQ(ReadWholeFile(DataPath()), first);
  EXPECT_EQ(ReadWholeFile(folder / "Sample.ZQS"), second);
}

PROCESS_TEST(Opening, ADataFileOfTheOlderFormatIsConverted) {
  MakeSample({{"Old", {SampleField("N", FieldType::kInteger)}}});
  // Records 0 and 2, the deleted record 1, a record 3 that lies outside, a record 4 whose header
  // has no known marker, and one index page.
  Bytes old(0xE000);
  test::WriteWholeFile(DataPath(), old);
  for (const auto& [offset, bytes] : std::vector<std::pair<size_t, std::string>>{
           {0, "feffffff 00 00 ffff 00004600 00000001 00004480 0001 0000"},
           {640, "00004280"},
           {0x4280, std::string(2 * 0xE000 / 128 / 8, 'f')},
           {0x4480, "0000e000"},
           {0x4480 + 300, "00000080 0007"},
           {0x4600, "0001 0000c880 0001"},
           {0x4600 + 42, "00000005 00004680 00000001 00000001"},
           {0x4680, "00008680"},
           {0x8680, "0000c680 fefc99bf 0000c700 7f000000 0000c780"},
           {0xC680, "4444 0000 0000 00000001 0000000e  0001 0002 0001 0000 08 00 0000 0007"},
           {0xC700, "5555 0300 0000 01020000 0e000000  0100 0200 0100 0000 08 00 0000 0900"},
           {0xC780, "4242 0000 0000 00000401 0000000e"},
           {0xC880, "00000001 00000000 ffffffff 08 00 0000ca80"},
           {0xCA80, "0000d280"},
           {0xD280, "0000da80"},
           {0xDA80, "0280 0040"},
       }) {
    Patch(DataPath(), offset, Hex(bytes));
  }
  old = ReadWholeFile(DataPath());
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_EQ(ReadWholeFile(DataPath()), old);

  // A file that cannot be written cannot be converted, and says so.
  questions.converts = true;
  fs::permissions(DataPath(), fs::perms::owner_read);
  EXPECT_EQ(Open(), kErrOpenRefused);
  EXPECT_THAT(user.alerts, ElementsAre(GetIndexedString(kCannotConvertText).ToString()));
  fs::permissions(DataPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(DataPath()), old);
  EXPECT_THAT(questions.asked, ElementsAre("convert", "convert"));
  questions.asked.clear();

  ASSERT_EQ(Open(), kNoErr);
  Reopen();
  EXPECT_THAT(questions.asked, ElementsAre("convert"));
  // Each stage names what it counts, and its total, from its first frame.
  EXPECT_EQ(user.progressUnits["Converting the table Old"], "records");
  EXPECT_EQ(user.progressUnits["Converting index 1"], "pages");
  ASSERT_FALSE(user.frames.empty());
  EXPECT_EQ(user.frames.front(), (RecordingPresenter::Frame{"Converting the table Old", 0, 5}));
  EXPECT_EQ(GetRecordAddress(0, 1), AddressEntry(0xC680, 28));
  EXPECT_EQ(GetRecordAddress(4, 1), AddressEntry(0xC780, 0)) << "no length without a known marker";
  EXPECT_EQ(ValueOf(1, 0, 1).number, 7);
  EXPECT_EQ(ValueOf(1, 2, 1).number, 9);
  EXPECT_EQ(RecountTableRecords(1), 3) << "record 4 stays, to be judged when it is read";
  EXPECT_EQ(GetIndexPageAddress(0, 1), AddressEntry(0xDA80, 1024));
  EXPECT_TRUE(BlocksAreFree(0x8680, 16384));
  Close();
  Patch(DataPath(), 22, Hex("0002"));
  EXPECT_EQ(Open(), kErrOpenRefused);
}

PROCESS_TEST(Opening, IndexesAreBuiltAgainWhenTheFileCallsForIt) {
  Make({.damage = SampleDamage::kIndexPage});
  Patch(DataPath(), 20, Hex("0000"));
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(FindsCustomer(3));
  Close();
  EXPECT_EQ(ReadWholeFile(DataPath())[20], 1);

  const ScopedValue otherOrder(gCollation.identity, 5);
  EXPECT_EQ(Open(), kErrOpenRefused);
  questions.reindexes = true;
  ASSERT_EQ(Open(), kNoErr);
  Reopen();
  EXPECT_THAT(questions.asked, ElementsAre("reindex", "reindex"));
  EXPECT_TRUE(FindsCustomer(3) && user.errors.empty());

  // With the option key down, which also has the data file chosen, the question only takes the new
  // order as the file's: the next opening under it asks nothing.
  Close();
  const ScopedValue yetAnother(gCollation.identity, 6);
  questions.reindexes = false;
  questions.optionKey = true;
  questions.WillChoose(DataPath());
  ASSERT_EQ(Open(), kNoErr);
  Close();
  questions.optionKey = false;
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_THAT(questions.asked, ElementsAre("reindex", "reindex", "data file", "reindex"));
  EXPECT_EQ(DataFileInUse().file->tableList.collationIdentity, 6);
}

// An index whose stored key type is not its field's is left alone: the field has its index built
// afresh, and finds its records by it.
PROCESS_TEST(Opening, AnIndexOfAnotherTypeThanItsFieldIsBuiltAfresh) {
  Make();
  ASSERT_EQ(Open(), kNoErr);
  const int stale = (*TableFields(1))[1].indexNumber;
  ASSERT_GT(stale, 0);
  const int32_t keyType = OffsetOf(DataFileInUse().file->tableList.indexListAddress) +
                          (stale - 1) * IndexDescriptor::kSize + 12;
  ASSERT_EQ(ReadWholeFile(DataPath())[keyType], uint8_t(FieldType::kLongint));
  Close();
  Patch(DataPath(), keyType, Hex("04"));  // a date
  ASSERT_EQ(Open(), kNoErr);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  EXPECT_NE((*TableFields(1))[1].indexNumber, stale);
  EXPECT_TRUE(FindsCustomer(3));
}

// What the open structure and data file hold is there while the database is open, and gone once it
// closes, but for the names that the reports of the closing and the log's folder still need. A
// missing sibling is noted as such until the database closes, and the next opening, which finds
// the sibling, forgets it.
PROCESS_TEST(Opening, ClosingEmptiesWhatTheStructureAndTheDataFileHeldButTheirNames) {
  for (const bool siblingMissing : {false, true}) {
    SCOPED_TRACE(siblingMissing ? "without a sibling file" : "with its sibling file");
    Make();
    if (siblingMissing) fs::remove(folder / "Sample.RSR");
    ASSERT_EQ(Open(), kNoErr);
    const OpenStructureState& structure = StructureInUse();
    EXPECT_NE(structure.structureResFile, kNoResourceFile);
    EXPECT_EQ(structure.databaseResFile == kNoResFile, siblingMissing);
    EXPECT_EQ(structure.absentDatabaseResFile.has_value(), siblingMissing);
    EXPECT_TRUE(structure.methodTable && structure.choiceListTable && structure.helpListTable);
    EXPECT_EQ(structure.structureName, "Sample.ZQB");
    EXPECT_TRUE(DataFileInUse().file && !DataFileInUse().rebuildNeeded);
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
    EXPECT_EQ(DatabaseInUse().Phase(), DatabasePhase::kDataFileOpen);
    EXPECT_TRUE(DatabaseIsOpen());

    Close();
    EXPECT_EQ(DatabaseInUse().Phase(), DatabasePhase::kClosed);
    EXPECT_FALSE(DatabaseIsOpen());
    EXPECT_EQ(structure.structureResFile, kNoResourceFile);
    EXPECT_EQ(structure.databaseResFile, kNoResFile);
    EXPECT_FALSE(structure.absentDatabaseResFile);
    EXPECT_FALSE(structure.methodTable || structure.choiceListTable || structure.helpListTable);
    EXPECT_TRUE(structure.menuBars.empty());
    EXPECT_FALSE(structure.fieldLinksHeld);
    EXPECT_EQ(structure.structureName, "Sample.ZQB");
    EXPECT_EQ(TbxVolumeFolder(structure.structureVolume), folder.Path());
    EXPECT_TRUE(!DataFileInUse().file && !DataFileInUse().rebuildNeeded);
    EXPECT_EQ(DataFileInUse().dataFileName, "Sample.ZQD");
    EXPECT_TRUE(IndexQueue().indexRequests.empty());
    EXPECT_EQ(TableCount(), 0);
    EXPECT_EQ(TableName(1), "");
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
  }
}

// A data file that the request to open the database brings along is the one opened, under any
// name and in any folder, without a question; the request is used up by the opening.
PROCESS_TEST(Opening, ADataFileHandedOverIsOpenedWithoutAsking) {
  Make();
  fs::create_directory(folder / "elsewhere");
  fs::rename(DataPath(), folder / "elsewhere/Other.ZQD");
  gHandedOverDataFile = *TbxPathToFileSpec(folder / "elsewhere/Other.ZQD");
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(DataFileInUse().dataFileName, "Other.ZQD");
  EXPECT_TRUE(FindsCustomer(20));
  EXPECT_FALSE(gHandedOverDataFile);
}

// The choice is kept in the structure's sibling file, which is made for it when it is missing.
PROCESS_TEST(Opening, ADataFileIsRememberedAndMustBeTheStructuresOwn) {
  for (const bool siblingMissing : {false, true}) {
    SCOPED_TRACE(siblingMissing ? "without a sibling file" : "with its sibling file");
    Make();
    if (siblingMissing) fs::remove(folder / "Sample.RSR");
    fs::create_directory(folder / "elsewhere");
    fs::rename(DataPath(), folder / "elsewhere/Other.ZQD");
    EXPECT_EQ(Open(), kErrOpenCancelled);
    questions.WillChoose(folder / "elsewhere/Other.ZQD");
    ASSERT_EQ(Open(), kNoErr);
    EXPECT_TRUE(fs::exists(folder / "Sample.RSR"));
    Reopen();
    EXPECT_EQ(questions.asked.size(), 2u);
    EXPECT_THAT(questions.dataFilesLookedFor, ElementsAre("Sample.ZQD", "Sample.ZQD"));

    ASSERT_EQ(PutStructureString("WEDD"_cc, 0, "stamp"), kNoErr);
    Close();
    EXPECT_EQ(Open(), kErrOpenRefused);
    EXPECT_EQ(user.alerts.size(), 1u);
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
    questions.asked.clear();
    questions.dataFilesLookedFor.clear();
    user.alerts.clear();
  }
}

PROCESS_TEST(Opening, ANewDataFileReplacesAnotherOnlyOnceItIsComplete) {
  OpenSample(20);
  const fs::path target = folder / "New.ZQD";
  test::WriteWholeFile(target, Hex("'precious'"));
  const auto fileCount = [this] {
    return std::ranges::distance(fs::directory_iterator(folder.Path()));
  };
  const auto before = fileCount();
  for (const char* own : {"Sample.ZQD", "Sample.ZQB", "Sample.RSR", "Sample.ZQR"}) {
    questions.WillChoose(folder / own);
  }
  questions.WillChoose(target);
  EXPECT_TRUE(CreateNewDataFile("New.ZQD", *DataFileInUse().file));
  EXPECT_EQ(user.alerts.size(), 4u);
  EXPECT_EQ(ReadWholeFile(target), Hex("'precious'"));
  EXPECT_EQ(fileCount(), before);

  questions.WillPressExtraButton();
  questions.editSegments = [](SegmentPlan& plan) {
    for (int added = 0; added < 3; ++added) plan.Add({plan.NextDefaultName()});
    return true;
  };
  const auto made = CreateNewDataFile("New.ZQD", *DataFileInUse().file);
  ASSERT_TRUE(made);
  ASSERT_EQ((*made)->Publish(), kNoErr);
  (*made)->file.reset();
  EXPECT_TRUE(fs::exists(folder / "New.ZQS") && fs::exists(folder / "New2.ZQS"));
  EXPECT_EQ((*OpenBareDataFile(target))->segments.Count(), 3);
}

// Planned segments whose room comes to exactly the original's bytes hold it; a kilobyte less, and
// the file would have to spill into the next segment's name, which the user has given to one of
// them already: that is told, and the user is asked again.
PROCESS_TEST(Opening, PlannedSegmentsHoldTheOriginalWhenTheirRoomIsExactlyItsBytes) {
  OpenSample(24);
  const int32_t size = DataFileInUse().file->segments[1].size;
  ASSERT_EQ(size % 1024, 0) << "a sample whose items come to whole kilobytes";
  // Each segment gives its limit less 17 KB of overhead; the original holds its size less that.
  constexpr int32_t kFirstKilobytes = 17 + 100;
  questions.acceptsDefaultName = false;  // asked again, the user gives up
  const int32_t exact = (size >> 10) + 17 - kFirstKilobytes;
  for (const auto& [secondKilobytes, holds] : {std::pair{exact, true}, {exact - 1, false}}) {
    user.alerts.clear();
    questions.WillPressExtraButton();
    questions.editSegments = [&](SegmentPlan& plan) {
      EXPECT_TRUE(plan.Add({"New.ZQD"}));
      EXPECT_TRUE(plan.Add({DefaultSegmentName("New.ZQD", 3)}));
      plan.SetMaximum(1, kFirstKilobytes);
      plan.SetMaximum(2, secondKilobytes);
      return true;
    };
    const auto made = CreateNewDataFile("New.ZQD", *DataFileInUse().file);
    EXPECT_EQ(made.Ok(), holds) << secondKilobytes;
    if (holds) {
      EXPECT_TRUE(user.alerts.empty());
    } else {
      EXPECT_EQ(made.GetError(), kErrOpenCancelled);
      ASSERT_EQ(user.alerts.size(), 1u);
      EXPECT_THAT(user.alerts[0], HasSubstr("New2.ZQS"));
    }
  }
  questions.editSegments = nullptr;
}

PROCESS_TEST(Opening, ASegmentCanBeAddedToAFullDataFile) {
  OpenSample(20, {.order = ByteOrder::kBig});
  questions.editSegments = [](SegmentPlan& plan) {
    plan.SetMaximum(1, 10);
    EXPECT_FALSE(plan.CanDelete(1));
    return plan.Add({plan.NextDefaultName()});
  };
  const int32_t size = DataFileInUse().file->segments[1].size;
  ASSERT_TRUE(AddSegmentsToDataFile());
  Reopen();
  EXPECT_EQ(DataFileInUse().file->segments[1].maximumSize, size + 1024);
  const int32_t record = AddRecord(3, {FieldValue::Longint(99)});
  ASSERT_EQ(ChangeRecord(1, 0, 10, FieldValue::Text(std::string(9000, 'x'))), kNoErr);
  Reopen();
  EXPECT_EQ(SegmentOf(GetRecordAddress(0, 1).address), 2);
  EXPECT_EQ(ValueOf(3, record, 1).number, 99);
}

// A segment that cannot be made, or a segment table that cannot be written, leaves the data file
// with the segments that it had, and no new file beside it. A full disk is told as such.
PROCESS_TEST(Opening, ASegmentThatCannotBeAddedLeavesTheFileAsItWas) {
  using enum SystemCall;
  const struct {
    const char* what;
    test::Fault fault;
    std::vector<Error> errors;
    std::vector<std::string> alerts;
  } cases[] = {
      {"the new file", {.calls = {kCreate}, .pathHolds = ".ZQS"}, {kErrIo}, {}},
      {"the segment table, on a full disk",
       {.calls = {kWrite}, .error = kErrDiskFull, .times = test::kForever, .pathHolds = ".ZQD"},
       {},
       {GetIndexedString(kNoRoomForSegmentText).ToString()}},
      {"the segment table",
       {.calls = {kWrite}, .times = test::kForever, .pathHolds = ".ZQD"},
       {kErrIo},
       {}},
  };
  for (const auto& [what, fault, errors, alerts] : cases) {
    SCOPED_TRACE(what);
    OpenSample(20);
    questions.editSegments = [](SegmentPlan& plan) { return plan.Add({plan.NextDefaultName()}); };
    {
      const test::ScopedFault failing(fault);
      EXPECT_FALSE(AddSegmentsToDataFile());
      EXPECT_TRUE(failing.Fired());
    }
    EXPECT_EQ(user.ErrorCodes(), errors);
    EXPECT_EQ(user.alerts, alerts);
    EXPECT_EQ(DataFileInUse().file->segments.Count(), 1);
    EXPECT_FALSE(fs::exists(folder / "Sample.ZQS"));
    Reopen();
    EXPECT_EQ(DataFileInUse().file->segments.Count(), 1);
    EXPECT_FALSE(DataFileInUse().rebuildNeeded);
    EXPECT_TRUE(FindsCustomer(20));
    Close();
    for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
    user.errors.clear();
    user.alerts.clear();
  }
}

// The segment table keeps a segment's full path in 255 characters: a file whose path is longer is
// refused by its name when it is added, and nothing is made.
PROCESS_TEST(Opening, ASegmentWhosePathIsTooLongToKeepIsRefused) {
  OpenSample(20);
  const fs::path deep = folder / std::string(120, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  std::optional<bool> added;
  questions.editSegments = [&](SegmentPlan& plan) {
    added = plan.Add(*TbxPathToFileSpec(deep / "Sample.ZQS"));
    return *added;
  };
  EXPECT_FALSE(AddSegmentsToDataFile());
  EXPECT_EQ(added, false);
  EXPECT_THAT(user.ErrorCodes(), ElementsAre(kErrBadFileName));
  EXPECT_EQ(user.errors.at(0).errorClass, ErrorClassIndex::kCreateDataFile);
  EXPECT_EQ(DataFileInUse().file->segments.Count(), 1);
  EXPECT_TRUE(fs::is_empty(deep));
}

PROCESS_TEST(Opening, OlderMenusAreConvertedAndSettingsRead) {
  Make();
  EditStructure([] {
    Bytes menus = Hex("fc17 0001 0000000000000000 0001 04 'File'");
    menus.resize(30 + 18 + 70 + 70);
    std::ranges::copy(Hex("04 'Quit'"), menus.begin() + 48);
    ASSERT_EQ(AddToStructure("MEZQ"_cc, 0, menus), kNoErr);
    ASSERT_EQ(AddToStructure("Sqob"_cc, 0, Hex("0100 3200 0200 6500 0900 0100")), kNoErr);
  });
  ASSERT_EQ(Open(), kNoErr);
  ASSERT_EQ(StructureInUse().menuBars.size(), 1u);
  ASSERT_EQ(StructureInUse().menuBars[0].bar.Size(), 24);
  const RawHandle menu = Get1Resource(
      "MENZ"_cc, LoadInteger<int16_t>(StructureInUse().menuBars[0].bar.Data() + 12, kNativeOrder));
  ASSERT_EQ(menu.Size(), 110 + 86);
  EXPECT_EQ(AsText(menu.Span().subspan(25, 4)), "Quit");
  EXPECT_FALSE(Get1Resource("MEZQ"_cc, 0));
  EXPECT_EQ(gTableFormEntries[1].indexSortThreshold, 50);
  EXPECT_EQ(gTableFormEntries[2].indexSortThreshold, 9);

  ASSERT_EQ(PutStructureLong("tim!"_cc, -1, 77), kNoErr);
  Reopen();
  EXPECT_EQ(StructureInUse().structureTimeout, 77);
  Bytes tooSmall(3);
  EXPECT_EQ(GetStructureResource("tim!"_cc, -1, tooSmall), kErrSettingTooLarge);
  // Without the memory to hold it a setting is refused, and the stored one stays.
  {
    const test::ScopedFault noMemory(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(PutStructureLong("tim!"_cc, -1, 78), kErrMemoryFull);
  }
  Reopen();
  EXPECT_EQ(StructureInUse().structureTimeout, 77);
}

// The private zone is as large as the structure's setting asks, in whole steps of 2 KB, and no
// smaller than 64 KB.
PROCESS_TEST(Opening, ThePrivateZoneIsTheSizeThatTheStructureAsks) {
  Make();
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(GetZoneSize(), kUsualZoneSize);
  const struct {
    int32_t asked;
    int32_t zone;
  } cases[] = {{0x30000 + 2047, 0x30000}, {0x10000, 0x10000}, {0x10000 - 1, 0x10000}};
  for (const auto& c : cases) {
    ASSERT_EQ(PutStructureLong("mem!"_cc, -2, c.asked), kNoErr);
    Reopen();
    EXPECT_EQ(GetZoneSize(), c.zone) << c.asked;
  }
}

// The scheduler's timing is the structure's 'schd' 4: the ticks between turns, then the longest
// and the shortest turn in units of 256. A structure without one is given the usual timing.
PROCESS_TEST(Opening, TheSchedulersTimingIsTheStructuresOrTheUsualOneStored) {
  Make({.order = ByteOrder::kBig});
  const auto timing = [] {
    const SchedulerTiming& now = Scheduler().timing;
    return std::array{now.ticksBetween, now.maxTime, now.minTime};
  };
  const auto stored = [&](const char* words) {
    Bytes resource = Hex(words);
    resource.resize(26);
    const Bytes file = ReadWholeFile(StructurePath());
    return !std::ranges::search(file, resource).empty();
  };
  EditStructure([] { IgnoreError(RemoveResourceCore("schd"_cc, 4)); });
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(timing(), (std::array{1, 0x800, 0}));
  Close();
  EXPECT_TRUE(stored("0001 0008 0000"));

  PatchResource("schd"_cc, 4, 0, Hex("0300 1200 0200"));
  EXPECT_TRUE(stored("0003 0012 0002"));
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(timing(), (std::array{3, 0x1200, 0x200}));
}

// The list of menu bars is read as far as its count says, and no further than its bytes go.
PROCESS_TEST(Opening, TheMenuBarListEndsAtItsCountOrItsLastWord) {
  Make();
  const struct {
    const char* list;
    std::vector<ResourceId> bars;
  } cases[] = {{"0200 0900 ffff", {9, -1}},
               {"0100 0900 0a00", {9}},
               {"0300 0900 0a00", {9, 10}},
               {"0000 0900", {}}};
  for (const auto& c : cases) {
    EditStructure([&] {
      ASSERT_EQ(RemoveResourceCore("LIBA"_cc, 0), kNoErr);
      ASSERT_EQ(AddToStructure("LIBA"_cc, 0, Hex(c.list)), kNoErr);
    });
    ASSERT_EQ(Open(), kNoErr) << c.list;
    std::vector<ResourceId> bars;
    for (const MenuBarEntry& entry : StructureInUse().menuBars) bars.push_back(entry.id);
    EXPECT_EQ(bars, c.bars) << c.list;
    Close();
  }
}

// Older menus are converted when the structure opens. When the structure cannot take the
// converted ones, the opening is refused with one report and the structure keeps the older menus,
// to be converted at the next opening.
PROCESS_TEST(Opening, OlderMenusThatCannotBeStoredLeaveTheStructureAsItWas) {
  Make();
  EditStructure([] {
    Bytes menus = Hex("fc17 0001 0000000000000000 0001 04 'File'");
    menus.resize(30 + 18 + 70 + 70);
    ASSERT_EQ(AddToStructure("MEZQ"_cc, 0, menus), kNoErr);
  });
  const Bytes older = ReadWholeFile(StructurePath());
  {
    const test::ScopedFault full({.calls = {SystemCall::kWrite},
                                  .error = kErrDiskFull,
                                  .times = test::kForever,
                                  .pathHolds = ".ZQB"});
    EXPECT_EQ(Open(), kErrDiskFull);
    EXPECT_TRUE(full.Fired());
  }
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kConvertMenus);
  EXPECT_FALSE(DatabaseIsOpen() || TbxIsFileOpen("Sample.ZQB", TbxGetVol()));
  EXPECT_EQ(ReadWholeFile(StructurePath()), older);

  user.errors.clear();
  ASSERT_EQ(Open(), kNoErr);
  EXPECT_EQ(StructureInUse().menuBars.size(), 1u);
  EXPECT_FALSE(Get1Resource("MEZQ"_cc, 0));
  EXPECT_TRUE(user.errors.empty());
}

// When only the second of the converted resources is refused (its type has no room left), the
// first is taken out again: the opening is refused and the structure keeps its older menus.
PROCESS_TEST(Opening, OlderMenusWhoseBarIsRefusedLeaveNoMenuBehind) {
  constexpr int kMostOfAType = 32767;
  Make();
  int menusBefore = 0;
  EditStructure([&] {
    Bytes menus = Hex("fc17 0001 0000000000000000 0001 04 'File'");
    menus.resize(30 + 18 + 70 + 70);
    ASSERT_EQ(AddToStructure("MEZQ"_cc, 0, menus), kNoErr);
    const ScopedResourceFile current(StructureInUse().structureResFile);
    menusBefore = CountResourcesOfType("MENZ"_cc);
    // Negative ids, so that a free one is left for the conversion to draw.
    for (int id = -1, left = kMostOfAType - CountResourcesOfType("BAZQ"_cc); left > 0;
         --id, --left) {
      ASSERT_EQ(AddResource(RawHandle(), "BAZQ"_cc, ResourceId(id)), kNoErr) << id;
    }
    ASSERT_EQ(CountResourcesOfType("BAZQ"_cc), kMostOfAType);
  });
  const Bytes older = ReadWholeFile(StructurePath());
  EXPECT_EQ(Open(), kErrDirectoryFull);
  ASSERT_EQ(user.errors.size(), 1u);
  EXPECT_EQ(user.errors[0].errorClass, ErrorClassIndex::kConvertMenus);
  EXPECT_FALSE(DatabaseIsOpen() || TbxIsFileOpen("Sample.ZQB", TbxGetVol()));
  EXPECT_EQ(ReadWholeFile(StructurePath()), older);
  user.errors.clear();
  EditStructure([&] {
    const ScopedResourceFile current(StructureInUse().structureResFile);
    EXPECT_EQ(CountResourcesOfType("MENZ"_cc), menusBefore);
    EXPECT_TRUE(Get1Resource("MEZQ"_cc, 0));
  });
}

// The script's word table, one bit a character code from the low bit of each byte, takes the place
// of the built-in set; "<>" is never part of a word.
TEST(NameRules, AScriptsWordTableDecidesWhatAWordCharacterIs) {
  const test::TempFolder folder;
  const ScopedDefaultVolume volume(*TbxOpenVolume(folder.Path()));
  ASSERT_EQ(TbxCreateResFile("script.rsr"), kNoErr);
  const ResFileRef script = TbxOpenResFile("script.rsr");
  ASSERT_NE(script, kNoResFile);
  Bytes table(32, 0);
  for (const char word : {'+', '<', 'b'}) table[uint8_t(word) >> 3] |= 1 << (word & 7);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(table), "wbrk"_cc, 0), kNoErr);
  const struct {
    const char* text;
    size_t position;
    bool word;
  } cases[] = {{"a+b", 0, false}, {"a+b", 1, true}, {"a+b", 2, true}, {"a<>", 1, false}};
  for (const auto& [text, position, word] : cases) {
    EXPECT_EQ(IsWordCharacter(text, position), word) << text << " " << position;
  }
  EXPECT_EQ(TbxCloseResFile(script), kNoErr);
}

TEST(NameRules, ShortensNamesAndFindsWords) {
  EXPECT_EQ(MakeShortFileName("my data.text", FileNameRule::kEightDotThree), "MY_DATA.tex");
  EXPECT_EQ(ShortenBaseName("Customer orders", FileNameRule::kEightDotThree), "CSTMRRDL");
  EXPECT_EQ(ShortenBaseName("Customer/orders.x", FileNameRule::kLongNames), "Customer_orders");
  EXPECT_TRUE(IsWordCharacter("a[\x8E", 1) && IsWordCharacter("a[\x8E", 2));
  EXPECT_FALSE(IsWordCharacter("a+b", 1));
}

}  // namespace
}  // namespace zq

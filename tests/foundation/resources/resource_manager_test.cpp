/*
 * Drives resource files through the manager's calls and checks both what the calls give and the
 * bytes they leave on disk. The fixture gives each test its own folder and volume, and its helpers
 * write a file image, open it, add data, or close and reopen it so that later reads come from
 * disk. Damaged images and injected system faults check that a failure is reported and spares the
 * data already stored. The open files, the current file and the result word are shared state of
 * the manager, so the order of opening and closing decides which resource a search finds.
 */
#include "foundation/resources/resource_manager.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <random>

#include "foundation/byte_order/flip_resource.h"
#include "foundation/resources/checked_resources.h"
#include "foundation/resources/sibling_files.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/memory.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Hex;
using testing::ElementsAre;

constexpr FourCC kPlain = "DATA"_cc;  // a type that is never converted

Bytes Content(RawHandle handle) { return {handle.Span().begin(), handle.Span().end()}; }

void Place(Bytes& file, size_t offset, const Bytes& bytes) {
  file.resize(std::max(file.size(), offset + bytes.size()));
  std::ranges::copy(bytes, file.begin() + offset);
}

// Holds 'xfon' 7, two words, and 'FON#' 1, which promises two fonts and ends after one.
Bytes BigEndianFile(std::string_view magic) {
  // After the magic come the end of the used space, 5824, the offsets of the type list, 4672, and
  // of the bitmap table, 64, and the list's length. That is 54: a two-byte count of types, then
  // for each type a count, the type and one 20-byte reference, 2 + 2 * 26.
  Bytes file = Hex("'" + std::string(magic) + "' 000016c0 00001240 00000040 00000036");
  Place(file, 64, Hex("00001040"));
  // One bit stands for each unit of 64 bytes, lowest bit first: 88 + 3 bits cover 91 units, which
  // end at 5824.
  Place(file, 4160, Hex("ffffffffffffffffffffff 07"));
  // A reference has four bytes that are written back as zero, then offset, size, a word, the id
  // and the time. The size includes the eight-byte head before the data, so four bytes of data
  // give 12.
  Place(file, 4672, Hex(R"(0002
      0001 'xfon' deadbeef 00001640 0000000c c0ff 0007 12345678
      0001 'FON#' 00000000 00001680 0000000e 0000 0001 ffffffff)"));
  Place(file, 5696, Hex("'DF' 'xfon' 0007 0102 0304"));
  Place(file, 5760, Hex("'DF' 'FON#' 0001 0002 0003 01 'A'"));
  return file;
}

class ResourceManager : public testing::Test {
 protected:
  // Some tests end with files still open; this resets the manager before the folder and volume are
  // destroyed, so the next test starts with no file.
  ~ResourceManager() override { InitResourceManager(); }

  FileRef Create(std::string_view name = "a.ZQB") {
    return CreateResourceFile(name, volume, kProgramCreator, "BAS5"_cc);
  }
  FileRef Open() { return OpenResourceFile("a.ZQB", volume); }
  FileRef OpenThese(const Bytes& bytes) {
    test::WriteWholeFile(folder / "a.ZQB", bytes);
    return Open();
  }
  // The file passed in must be a.ZQB, since that is the name opened again. Callers need the
  // returned reference and must fetch their handles anew.
  FileRef Reopen(FileRef file) {
    EXPECT_EQ(CloseResourceFile(file), kNoErr);
    return Open();
  }
  // On success the manager owns the data, so the handle is released here; on failure it stays with
  // OwnedHandle, which disposes of it.
  static Error Add(ResourceId id, const Bytes& data, FourCC type = kPlain) {
    OwnedHandle handle(TbxNewHandleFrom(data));
    const Error error = AddResource(handle.Get(), type, id);
    if (!error) (void)handle.Release();
    return error;
  }
  Bytes OnDisk() const { return test::ReadWholeFile(folder / "a.ZQB"); }
  Bytes OnDisk(size_t offset, size_t count) const {
    const Bytes file = OnDisk();
    return {file.begin() + offset, file.begin() + offset + count};
  }

  test::TempFolder folder;
  // Initialised from the folder's path, so it has to be declared after the folder.
  VolumeRef volume = *TbxOpenVolume(folder.Path());
};

TEST_F(ResourceManager, ANewFileAndItsFirstResourceByteForByte) {
  const FileRef file = Create();
  // In little-endian order the magic appears reversed. The used space ends at 0x1640, after 89
  // units, so 89 bits are set: the type list is only its two-byte count, but 1024 bytes are
  // reserved for it.
  Bytes expected = Hex("'VUDD' 40160000 40120000 40000000 02000000");
  Place(expected, 64, Hex("40100000"));
  Place(expected, 4160, Hex("ffffffffffffffffffffff 01"));
  expected.resize(5698);
  EXPECT_TRUE(OnDisk() == expected);

  const OwnedHandle data(TbxNewHandleFrom(Bytes(57, 0xAB)));  // two units, with its head
  ASSERT_EQ(AddResourceAndWrite(data.Get(), kPlain, 0x102, 0x0A0B0C0D), kNoErr);
  ASSERT_EQ(CloseResourceFile(file), kNoErr);
  EXPECT_EQ(OnDisk(0, 20), Hex("'VUDD' c0160000 40120000 40000000 1c000000"));
  // 57 bytes and the head make 65, one more than a unit holds, so units 89 and 90 are taken and
  // byte 11 of the bitmap goes from 01 to 07.
  EXPECT_EQ(OnDisk(4171, 2), Hex("07 00"));
  EXPECT_EQ(OnDisk(4672, 28),
            Hex("0100 0100 'ATAD' 00000000 40160000 41000000 0000 0201 0d0c0b0a"));
  EXPECT_EQ(OnDisk(5696, 9), Hex("'FD' 'ATAD' 0201 ab"));
}

// One bitmap has 4096 bits for 64 bytes each and so covers 262144 bytes; a resource of 300000
// needs a second.
TEST_F(ResourceManager, PastAQuarterMegabyteASecondBitmapGoesToTheEnd) {
  FileRef file = Create();
  const Bytes large(300000, 0x5A);
  ASSERT_EQ(Add(1, large), kNoErr);
  file = Reopen(file);
  EXPECT_TRUE(Content(GetResource(kPlain, 1)) == large);
  EXPECT_TRUE(CheckResourceFile(file));

  // The data end with unit 4776, and the bitmap takes units 4784 to 4791.
  EXPECT_EQ(OnDisk(4, 4), Hex("00ae0400"));
  EXPECT_EQ(OnDisk(64, 12), Hex("40100000 00ac0400 00000000"));
  // This bitmap starts at unit 4096. Units up to 4776 fill 85 bytes and one bit, units 4777 to
  // 4783 stay free, and the next ff is the bitmap's own eight units.
  EXPECT_EQ(OnDisk(0x4AC00 + 84, 4), Hex("ff 01 ff 00"));
}

TEST_F(ResourceManager, AgreesWithAModelThroughRandomChanges) {
  std::mt19937 random(2);
  std::map<ResourceId, Bytes> model;
  FileRef file = Create();
  for (int step = 1; step <= 1200; ++step) {
    const auto id = ResourceId(random() % 130);  // enough to move the type list twice
    const Bytes data(random() % (random() % 8 ? 200 : 40000), uint8_t(step));
    // Compared before the model takes the new data, so this checks what the last change to the id
    // left behind.
    const RawHandle loaded = GetResource(kPlain, id);
    ASSERT_EQ(bool(loaded), model.contains(id));
    ASSERT_TRUE(!loaded || Content(loaded) == model[id]) << step;
    model[id] = data;
    // An absent id can only be added. A present one is replaced by another add for two choices of
    // five, edited in its own handle for two and removed for one.
    if (const int choice = loaded ? random() % 5 : 0; choice < 2) {
      ASSERT_EQ(Add(id, data), kNoErr);
    } else if (choice < 4) {
      ASSERT_EQ(TbxMunger(loaded, 0, INT32_MAX, data), kNoErr);
      ASSERT_EQ(MarkResourceChanged(loaded), kNoErr);
    } else {
      ASSERT_EQ(RemoveResource(loaded), kNoErr);
      TbxDisposeHandle(loaded);
      model.erase(id);
    }
    if (step % 50 != 0) continue;
    file = Reopen(file);
    ASSERT_TRUE(CheckResourceFile(file)) << step;
  }
  EXPECT_EQ(CountResourcesOfType(kPlain), std::ssize(model));
  // More than 262144 bytes means that a second bitmap came into use; the upper bound holds only if
  // the space of replaced and removed data is used again.
  EXPECT_THAT(OnDisk().size(), testing::AllOf(testing::Gt(262144u), testing::Lt(800000u)));
}

TEST_F(ResourceManager, ABigEndianFileStaysBigEndian) {
  const FileRef file = OpenThese(BigEndianFile("DDUW"));
  ASSERT_EQ(gResResult, kNoErr);
  // Opening rewrites the magic DDUW as DDUV and changes nothing else.
  EXPECT_TRUE(OnDisk() == BigEndianFile("DDUV"));
  EXPECT_FALSE(ResFileIsNative(file));
  EXPECT_EQ(GetResourceModTimeById("xfon"_cc, 7), 0x12345678u);
  EXPECT_NE(GetResourceModTimeById("FON#"_cc, 1), UINT32_MAX);

  const RawHandle words = GetResource("xfon"_cc, 7);
  // In memory the words are in native order while the file keeps 0102 0304. The update converts
  // what it writes, yet the handle must still read native afterwards.
  ASSERT_EQ(Content(words), Hex("0201 0403"));
  ASSERT_EQ(TbxAppendToHandle(words, Hex("0605")), kNoErr);
  ASSERT_EQ(MarkResourceChanged(words), kNoErr);
  ASSERT_EQ(SetResourceName("xfon"_cc, 7, "Fonts"), kNoErr);
  ASSERT_EQ(UpdateResourceFile(file), kNoErr);
  EXPECT_EQ(Content(words), Hex("0201 0403 0605"));
  // The two added bytes fit the unit xfon already has, so it stays at 5696. The names take a new
  // unit at 5824, which moves the end to 5888, and their type adds 26 bytes to the list: 54
  // becomes 80.
  EXPECT_EQ(OnDisk(0, 20), Hex("'DDUV' 00001700 00001240 00000040 00000050"));
  EXPECT_EQ(OnDisk(4672, 20), Hex("0003 0001 'xfon' 00000000 00001640 0000000e"));
  EXPECT_EQ(OnDisk(5696, 14), Hex("'DF' 'xfon' 0007 0102 0304 0506"));
  EXPECT_EQ(OnDisk(5824, 28), Hex("'DF' 'NAM#' 0080 00000001 'xfon' 00000001 0007 05 'Fonts'"));
  Reopen(file);
  EXPECT_EQ(GetResourceIdByName("xfon"_cc, "fonts"), 7);
  // No name that matches, or no names of the type: id 0, and the error says so.
  for (const auto& [type, name] : {std::pair("xfon"_cc, "glyphs"), std::pair("xfoo"_cc, "fonts")}) {
    gResResult = kNoErr;
    EXPECT_EQ(GetResourceIdByName(type, name), 0) << name;
    EXPECT_EQ(gResResult, kErrResNotFound) << name;
  }
}

TEST_F(ResourceManager, AResourceThatOverranIsNeverWrittenBack) {
  const FileRef file = OpenThese(BigEndianFile("DDUV"));
  // FON# 1 counts two entries but holds one, so its conversion to native order runs out of data.
  // The handle is still given, half converted; saving that would spoil the file, so marking and
  // writing it are refused.
  const RawHandle fonts = GetResource("FON#"_cc, 1);
  ASSERT_TRUE(fonts && gFlipOverrun);
  EXPECT_EQ(ReadResourceCopyOrError("FON#"_cc, 1).GetError(), kErrBadResourceFile);
  EXPECT_EQ(MarkResourceChanged(fonts), kErrResHalfConverted);
  EXPECT_EQ(WriteResourceData(fonts), kErrResHalfConverted);
  EXPECT_EQ(MarkChangedAndUpdateResource(fonts, UpdateFile::kYes), kErrResHalfConverted);
  EXPECT_EQ(CloseResourceFile(file), kNoErr);
  EXPECT_TRUE(OnDisk() == BigEndianFile("DDUV"));
}

TEST_F(ResourceManager, AFileThatIsNotUnderstoodIsClosedAndLeftAlone) {
  // The offsets hit, in turn, the magic, the end of the used space, the places of the type list
  // and the bitmap table, the number of types and the first type's number of references. The
  // changed counts do not fit a list of 54 bytes.
  for (const auto& [offset, bytes, error] :
       std::vector<std::tuple<size_t, const char*, Error>>{{0, "'DDUU'", kErrResFileOlderLayout},
                                                           {0, "'DDUX'", kErrNotAResourceFile},
                                                           {4, "7fffffff", kErrResMapUnreadable},
                                                           {4, "80000000", kErrResMapUnreadable},
                                                           {8, "7ffffff0", kErrResMapUnreadable},
                                                           {12, "ffffff00", kErrResMapUnreadable},
                                                           {4672, "7fff", kErrResMapUnreadable},
                                                           {4674, "7fff", kErrResMapUnreadable},
                                                           {4674, "ffff", kErrResMapUnreadable}}) {
    Bytes damaged = BigEndianFile("DDUW");
    Place(damaged, offset, Hex(bytes));
    EXPECT_EQ(OpenThese(damaged), kNoResourceFile);
    EXPECT_EQ(gResResult, error) << offset << bytes;
    // Creating a file that exists opens it, so this meets the same error and must not replace the
    // file.
    EXPECT_EQ(Create(), kNoResourceFile);
    EXPECT_EQ(gResResult, error);
    // Even the DDUW magic stays, which a successful open would have changed.
    EXPECT_TRUE(OnDisk() == damaged && !TbxIsFileOpen("a.ZQB", volume));
  }
}

TEST_F(ResourceManager, AReferenceBeyondTheFileFailsAloneAndCanBeReplaced) {
  // These replace the offset and size in xfon's reference: first a size far past the end, then an
  // offset past it, then an offset with the top bit set, negative if read as signed.
  for (const char* block : {"00001640 7fffffff", "7fffffc0 0000000c", "ffffffc0 0000000c"}) {
    Bytes damaged = BigEndianFile("DDUV");
    Place(damaged, 4684, Hex(block));
    FileRef file = OpenThese(damaged);
    EXPECT_FALSE(GetResource("xfon"_cc, 7));
    EXPECT_FALSE(CheckResourceFile(file));
    ASSERT_EQ(Add(7, Hex("0102"), "xfon"_cc), kNoErr);
    file = Reopen(file);
    EXPECT_TRUE(CheckResourceFile(file) && GetResource("FON#"_cc, 1));
    EXPECT_EQ(CloseResourceFile(file), kNoErr);
  }
}

TEST_F(ResourceManager, AnErasedBitmapDoesNotLetNewDataOverwriteTheOld) {
  Bytes damaged = BigEndianFile("DDUV");
  // With all 512 bytes zero every unit looks free, the header's included, so an allocation that
  // went by this bitmap alone could take units in use.
  Place(damaged, 4160, Bytes(512));
  FileRef file = OpenThese(damaged);
  EXPECT_FALSE(CheckResourceFile(file));
  ASSERT_EQ(Add(1, Bytes(6000, 0xEE)), kNoErr);
  file = Reopen(file);
  EXPECT_EQ(Content(GetResource("xfon"_cc, 7)), Hex("0201 0403"));
  EXPECT_TRUE(Content(GetResource(kPlain, 1)) == Bytes(6000, 0xEE));
  EXPECT_TRUE(CheckResourceFile(file));
}

// The data, the type list, the header, two bitmaps and the table.
TEST_F(ResourceManager, EveryFailedWriteSurfacesAndALaterUpdateMakesUpForIt) {
  const Bytes large(300000, 1);
  for (int failing = 1; failing <= 6; ++failing) {
    SCOPED_TRACE(failing);
    // Each round starts without a file, so the writes come in the same order and the number picks
    // the intended one.
    std::filesystem::remove(folder / "a.ZQB");
    FileRef file = Create();
    ASSERT_EQ(Add(1, large), kNoErr);
    {
      test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull, failing});
      EXPECT_EQ(UpdateResourceFile(file), kErrDiskFull);
      // No call after the failing one shows that the update stops there. The changes stay pending,
      // and the close in Reopen writes them.
      EXPECT_EQ(fault.CallsSeen(), failing);
    }
    file = Reopen(file);
    EXPECT_TRUE(CheckResourceFile(file) && Content(GetResource(kPlain, 1)) == large);

    ASSERT_EQ(Add(2, large), kNoErr);
    test::ScopedFault fault({{SystemCall::kWrite}, kErrIo, failing});
    EXPECT_EQ(CloseResourceFile(file), kErrIo);
    EXPECT_FALSE(TbxIsFileOpen("a.ZQB", volume));
  }
}

TEST_F(ResourceManager, AFailedReservationLeavesTheReferenceAsItWas) {
  // It has 256 MB, most of it a hole, each quarter megabyte with the same full bitmap.
  Bytes full = BigEndianFile("DDUV");
  Place(full, 4, Hex("10000000"));
  // All 1024 entries, the 4096 bytes from 64 to 4160, name the one full bitmap. The table then
  // ends where that bitmap begins, so there is no room to enter another.
  for (size_t entry = 0; entry < 1024; ++entry) Place(full, 64 + 4 * entry, Hex("00001040"));
  Place(full, 4160, Bytes(512, 0xFF));
  const FileRef file = OpenThese(full);
  std::filesystem::resize_file(folder / "a.ZQB", 0x10000000);

  EXPECT_EQ(Add(1, Bytes(1)), kErrDiskFull);
  // 108 bytes with the head need two units and xfon has one, so a new place must be found before
  // the old one is given up.
  EXPECT_EQ(Add(7, Bytes(100), "xfon"_cc), kErrDiskFull);
  EXPECT_EQ(Add(1, Bytes(1)), kErrDiskFull);
  EXPECT_THAT(ListResourceTypes(), ElementsAre("xfon"_cc, "FON#"_cc));
  EXPECT_EQ(ListResourcesOfFile(file)[0].offset, 5696);
  EXPECT_EQ(Content(GetResource("xfon"_cc, 7)), Hex("0201 0403"));
}

// A type holds at most 32767 resources: one more is refused and leaves the file as it was, while
// the ones there can still be replaced and other types still be added.
TEST_F(ResourceManager, AFullTypeRefusesOneMoreAndStaysWhole) {
  constexpr int kMostOfAType = 32767;
  FileRef file = Create();
  // The ids run from -32767 to -1, which leaves 1 unused for the attempt below. A null handle is
  // accepted, so no data need be made for each.
  for (int id = -kMostOfAType; id < 0; ++id) {
    ASSERT_EQ(AddResource(RawHandle(), kPlain, ResourceId(id)), kNoErr) << id;
  }
  ASSERT_EQ(UpdateResourceFile(file), kNoErr);
  const Bytes before = OnDisk();

  EXPECT_EQ(Add(1, Hex("01")), kErrDirectoryFull);
  EXPECT_EQ(gResResult, kErrDirectoryFull);
  EXPECT_EQ(CountResourcesOfType(kPlain), kMostOfAType);
  EXPECT_FALSE(Get1Resource(kPlain, 1));
  ASSERT_EQ(UpdateResourceFile(file), kNoErr);
  EXPECT_EQ(OnDisk(), before);

  // Resource -1 is there already, so this replaces it and the count does not grow.
  ASSERT_EQ(Add(-1, Hex("11")), kNoErr);
  ASSERT_EQ(Add(1, Hex("21"), "XTRA"_cc), kNoErr);
  file = Reopen(file);
  ASSERT_NE(file, kNoResourceFile);
  EXPECT_EQ(CountResourcesOfType(kPlain), kMostOfAType);
  EXPECT_EQ(Content(Get1Resource(kPlain, -1)), Hex("11"));
  EXPECT_EQ(Content(Get1Resource("XTRA"_cc, 1)), Hex("21"));
}

TEST_F(ResourceManager, SearchesFromTheCurrentFileBackToTheFirst) {
  EXPECT_EQ(Add(1, {}), kErrNoResFileToAddTo);
  const FileRef first = Create();
  ASSERT_EQ(Add(1, Hex("01")), kNoErr);
  ASSERT_EQ(Add(2, Hex("02")), kNoErr);
  const FileRef second = Create("b.ZQB");
  ASSERT_EQ(Add(1, Hex("11")), kNoErr);

  // The file created last is the current one, so its 1 hides the first file's. FindLoadedResource
  // takes the files in the other order and gives the first file's.
  EXPECT_EQ(Content(GetResource(kPlain, 1)), Hex("11"));
  EXPECT_EQ(Content(FindLoadedResource(kPlain, 1)), Hex("01"));
  EXPECT_EQ(HomeResourceFile(GetResource(kPlain, 2)), first);
  EXPECT_FALSE(Get1Resource(kPlain, 2));
  EXPECT_EQ(gResResult, kErrResNotFound);
  EXPECT_EQ(CloseResourceFile(second), kNoErr);
  EXPECT_EQ(CloseResourceFile(second), kErrResFileNotOpen);
  EXPECT_EQ(Content(GetResource(kPlain, 1)), Hex("01"));

  // Creating a file that exists opens it with its content and makes it current. The reference is
  // valid although the result word holds an error, so the word alone does not tell whether a file
  // is open.
  EXPECT_NE(Create("b.ZQB"), kNoResourceFile);
  EXPECT_EQ(gResResult, kErrFileExists);
  EXPECT_EQ(Content(Get1Resource(kPlain, 1)), Hex("11"));
}

// A failure gives back the code that it leaves for those who read the result word.
TEST_F(ResourceManager, AFailureReturnsWhatItLeavesInTheResultWord) {
  const FileRef file = Create();
  ASSERT_EQ(Add(1, Hex("01")), kNoErr);
  const FileRef unknown = FileRef(int16_t(file) + 100);
  OwnedHandle stray(TbxNewHandleFrom(Hex("02")));
  const struct {
    const char* call;
    std::function<Error()> run;
    Error expected;
  } kCases[] = {
      {"close", [&] { return CloseResourceFile(unknown); }, kErrResFileNotOpen},
      {"update", [&] { return UpdateResourceFile(unknown); }, kErrResFileNotOpen},
      {"write changed", [&] { return WriteChangedResourceData(unknown); }, kErrResFileNotOpen},
      {"mark changed", [&] { return MarkResourceChanged(stray.Get()); }, kErrResNotLoaded},
      {"write", [&] { return WriteResourceData(stray.Get()); }, kErrResNotLoaded},
      {"remove", [&] { return RemoveResource(stray.Get()); }, kErrResNotLoaded},
      {"remove by id", [] { return RemoveResourceCore(kPlain, 9); }, kErrResNotFound},
      {"name", [] { return SetResourceName(kPlain, 9, "nine"); }, kErrResNotFound},
      {"get", [] { return GetResourceOrError(kPlain, 9).GetError(); }, kErrResNotFound},
      {"get one", [] { return Get1ResourceOrError(kPlain, 9).GetError(); }, kErrResNotFound},
      {"copy", [] { return ReadResourceCopyOrError(kPlain, 9).GetError(); }, kErrResNotFound},
  };
  for (const auto& test : kCases) {
    // Cleared first, or a code left by the case before could pass for this one's.
    gResResult = kNoErr;
    EXPECT_EQ(test.run(), test.expected) << test.call;
    EXPECT_EQ(gResResult, test.expected) << test.call;
  }
  // The queries about one resource give nothing, and their code in the result word.
  const struct {
    const char* call;
    std::function<int64_t()> run;
    Error expected;
  } kQueries[] = {
      {"time by id", [] { return int64_t{GetResourceModTimeById(kPlain, 9)}; }, kErrResNotLoaded},
      {"time", [&] { return int64_t{GetResourceModTime(stray.Get())}; }, kErrResNotLoaded},
      {"data size", [] { return int64_t{GetResourceDataSize(kPlain, 9)}; }, kErrResNotFound},
  };
  for (const auto& test : kQueries) {
    gResResult = kNoErr;
    EXPECT_EQ(test.run(), 0) << test.call;
    EXPECT_EQ(gResResult, test.expected) << test.call;
  }
  // The last query left kErrResNotFound, so kNoErr afterwards shows that a successful call clears
  // the word.
  EXPECT_EQ(Content(*Get1ResourceOrError(kPlain, 1)), Hex("01"));
  EXPECT_EQ(gResResult, kNoErr);
  EXPECT_EQ(SetResourceName(kPlain, 1, "one"), kNoErr);
  EXPECT_EQ(GetResourceName(kPlain, 1), Str31("one"));
  EXPECT_EQ(RemoveResourceCore(kPlain, 1), kNoErr);
  EXPECT_EQ(gResResult, kNoErr);
  // Its name went with it.
  ASSERT_EQ(Add(1, Hex("03")), kNoErr);
  EXPECT_EQ(GetResourceName(kPlain, 1), Str31());
}

// Names that cannot be read are not written over: naming or removing fails with the read's error
// and the names on disk stay as they were.
TEST_F(ResourceManager, NamesThatCannotBeReadAreLeftAsTheyWere) {
  FileRef file = Create();
  ASSERT_EQ(Add(1, Hex("01")), kNoErr);
  ASSERT_EQ(Add(2, Hex("02")), kNoErr);
  ASSERT_EQ(SetResourceName(kPlain, 1, "one"), kNoErr);
  // Closing drops the names from memory, so SetResourceName has to read them from disk before it
  // can add one, and meets the fault.
  file = Reopen(file);
  {
    const test::ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .error = kErrIo, .times = test::kForever});
    EXPECT_EQ(SetResourceName(kPlain, 2, "two"), kErrIo);
    EXPECT_EQ(gResResult, kErrIo);
    EXPECT_TRUE(unreadable.Fired());
  }
  file = Reopen(file);
  EXPECT_EQ(GetResourceName(kPlain, 1), Str31("one"));
  EXPECT_EQ(GetResourceName(kPlain, 2), Str31());
  EXPECT_TRUE(CheckResourceFile(file));
}

// How often a resource was marked changed since a resource file was last closed.
TEST_F(ResourceManager, TheUseCountCountsChangesUntilAFileCloses) {
  const FileRef file = Create();
  ASSERT_EQ(Add(1, Hex("01")), kNoErr);
  ASSERT_EQ(Add(2, Hex("02")), kNoErr);
  EXPECT_EQ(GetResourceUseCount(kPlain, 1), 0);
  for (int mark = 0; mark < 2; ++mark)
    ASSERT_EQ(MarkResourceChanged(Get1Resource(kPlain, 1)), kNoErr);
  EXPECT_EQ(GetResourceUseCount(kPlain, 1), 2);
  EXPECT_EQ(GetResourceUseCount(kPlain, 2), 0);
  // Closing this unrelated file clears the counts of the one that stays open.
  const FileRef other = Create("b.ZQB");
  ASSERT_EQ(CloseResourceFile(other), kNoErr);
  EXPECT_EQ(GetResourceUseCount(kPlain, 1), 0);
  EXPECT_EQ(CloseResourceFile(file), kNoErr);
}

TEST_F(ResourceManager, ListsByIndexInStoredOrderAndHandsDataOver) {
  constexpr FourCC kOther = "XTRA"_cc;
  FileRef file = Create();
  ASSERT_EQ(Add(5, Hex("05")), kNoErr);
  ASSERT_EQ(Add(3, Hex("03")), kNoErr);
  ASSERT_EQ(Add(1, Hex("ee"), kOther), kNoErr);
  const OwnedHandle stamped(TbxNewHandleFrom(Hex("07")));
  ASSERT_EQ(AddResourceAndWrite(stamped.Get(), kPlain, 7, 0x0A0B0C0D), kNoErr);
  ASSERT_EQ(SetResourceName(kPlain, 3, "three"), kNoErr);
  file = Reopen(file);

  const std::vector<FourCC> types = ListResourceTypes();
  // The names are kept in a resource of their own type.
  const int typeCount = CountResourceTypes();
  ASSERT_EQ(typeCount, 3);
  EXPECT_THAT(types, testing::IsSupersetOf({kPlain, kOther}));
  for (int index = 1; index <= typeCount; ++index) {
    EXPECT_EQ(GetIndexedResourceType(index), types[index - 1]);
  }
  for (const int index : {0, typeCount + 1}) EXPECT_EQ(GetIndexedResourceType(index), "????"_cc);

  const std::vector<ResourceId> ids = GetResourceIdList(kPlain);
  ASSERT_THAT(ids, testing::UnorderedElementsAre(3, 5, 7));
  const std::vector<Str31> names = ListResourceNamesOfType(kPlain);
  ASSERT_EQ(names.size(), 3u);
  // The order of the ids is not assumed, only that the calls agree: position i in both lists is
  // index i + 1.
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(Content(GetIndexedResource(kPlain, int(i + 1))), Hex(ids[i] == 3   ? "03"
                                                                   : ids[i] == 5 ? "05"
                                                                                 : "07"));
    EXPECT_EQ(names[i], Str31(ids[i] == 3 ? "three" : "")) << ids[i];
  }
  for (const int index : {0, 4}) {
    gResResult = kNoErr;
    EXPECT_FALSE(GetIndexedResource(kPlain, index));
    EXPECT_EQ(gResResult, kErrResNotFound);
  }

  EXPECT_EQ(GetResourceModTime(GetResource(kPlain, 7)), 0x0A0B0C0Du);
  EXPECT_EQ(GetResourceModTime(stamped.Get()), 0u);  // not the manager's

  // A copy is the caller's own.
  const OwnedHandle copy(ReadResourceCopy(kPlain, 5));
  ASSERT_TRUE(copy.Get());
  copy.Get().Data()[0] = 0x55;
  EXPECT_EQ(Content(GetResource(kPlain, 5)), Hex("05"));
  EXPECT_NE(copy.Get(), GetResource(kPlain, 5));

  // Handed over, the loaded data stay with the caller and the next load reads the file again.
  const RawHandle handed = GetResource(kPlain, 3);
  ResetResourceReference(handed);
  EXPECT_FALSE(FindLoadedResource(kPlain, 3));
  EXPECT_EQ(Content(handed), Hex("03"));
  // The old handle is still allocated here, so a new load cannot get the same one by chance; it is
  // disposed of only after the comparison.
  EXPECT_NE(GetResource(kPlain, 3), handed);
  TbxDisposeHandle(handed);

  // Taken out of the file by its id, the loaded data stay the caller's too.
  const RawHandle detached = GetResource(kPlain, 5);
  EXPECT_EQ(DetachResourceById(kPlain, 5), kNoErr);
  // Detaching an id that is already gone succeeds too.
  EXPECT_EQ(DetachResourceById(kPlain, 5), kNoErr);
  EXPECT_EQ(Content(detached), Hex("05"));
  TbxDisposeHandle(detached);
  file = Reopen(file);
  EXPECT_FALSE(GetResource(kPlain, 5));
  EXPECT_EQ(CountResourcesOfType(kPlain), 2);

  // With loading off a resource comes empty, and it loads whole once loading is on again.
  SetResourceLoad(false);
  EXPECT_EQ(GetResource(kPlain, 7).Size(), 0);
  SetResourceLoad(true);
  EXPECT_EQ(Content(GetResource(kPlain, 3)), Hex("03"));

  // One made purgeable and then not again survives a purge.
  MarkResourcePurgeable(GetResource(kPlain, 3));
  MarkResourceNotPurgeable(GetResource(kPlain, 3));
  PurgeResources(1 << 20);
  EXPECT_TRUE(FindLoadedResource(kPlain, 3));
}

TEST_F(ResourceManager, ThePurgeSparesWhatIsLockedChangedOrInUse) {
  const FileRef file = Create();
  for (ResourceId id = 1; id <= 4; ++id) ASSERT_EQ(Add(id, Bytes(10 * id)), kNoErr);
  // Loaded again from disk, nothing counts as changed, so each one spared below has a single
  // reason: 1 is locked, 2 is changed and 4 was not made purgeable.
  Reopen(file);
  for (ResourceId id = 1; id <= 3; ++id) MarkResourcePurgeable(GetResource(kPlain, id));
  LockResource(FindLoadedResource(kPlain, 1));
  ASSERT_EQ(MarkResourceChanged(FindLoadedResource(kPlain, 2)), kNoErr);
  GetResource(kPlain, 4);

  EXPECT_EQ(PurgeResources(1000), 30);
  EXPECT_FALSE(FindLoadedResource(kPlain, 3));
  EXPECT_EQ(GetResource(kPlain, 3).Size(), 30);
}

TEST_F(ResourceManager, ThePurgeStopsOnceItHasFreedMoreThanFourTimesTheRequest) {
  const FileRef file = Create();
  for (ResourceId id = 1; id <= 3; ++id) ASSERT_EQ(Add(id, Bytes(8, uint8_t(id))), kNoErr);
  Reopen(file);
  for (ResourceId id = 1; id <= 3; ++id) MarkResourcePurgeable(GetResource(kPlain, id));
  // 8 bytes are not more than four times 2; 16 are.
  EXPECT_EQ(PurgeResources(2), 16);
  // The resources go in the order 1, 2, 3 and the total is checked after each, so the purge ends
  // before it reaches 3.
  EXPECT_FALSE(FindLoadedResource(kPlain, 1));
  EXPECT_FALSE(FindLoadedResource(kPlain, 2));
  EXPECT_TRUE(FindLoadedResource(kPlain, 3));
}

// A purgeable resource goes when memory runs short. Loading it again without the memory for it
// fails with the memory error, alone: the next load, with memory, gives its data.
TEST_F(ResourceManager, APurgedResourceThatCannotComeBackFailsUntilThereIsMemory) {
  FileRef file = Create();
  ASSERT_EQ(Add(1, Bytes(100, 7)), kNoErr);
  ASSERT_EQ(Add(2, Bytes(10, 2)), kNoErr);
  file = Reopen(file);
  MarkResourcePurgeable(GetResource(kPlain, 1));
  ASSERT_EQ(PurgeResources(1000), 100);
  ASSERT_FALSE(FindLoadedResource(kPlain, 1));
  {
    const test::ScopedFault short_(
        {.calls = {SystemCall::kAllocate}, .error = kErrMemoryFull, .times = test::kForever});
    EXPECT_EQ(GetResourceOrError(kPlain, 1).GetError(), kErrMemoryFull);
    EXPECT_EQ(gResResult, kErrMemoryFull);
    EXPECT_TRUE(short_.Fired());
  }
  EXPECT_EQ(Content(GetResource(kPlain, 2)), Bytes(10, 2));
  EXPECT_EQ(Content(GetResource(kPlain, 1)), Bytes(100, 7));
  EXPECT_TRUE(CheckResourceFile(file));
}

TEST_F(ResourceManager, ALongNameIsUsedWholeOrRefused) {
  // CreateRsrFile and the ZQR calls take no volume, so the default one has to be the test's
  // folder.
  const ScopedDefaultVolume here(volume);
  const std::string name(120, 'n');
  EXPECT_EQ(CloseResourceFile(Create(name + ".ZQB")), kNoErr);
  // Here .ZQB gives way to .RSR, while in the next call .long is kept and .ZQR is added after it.
  EXPECT_EQ(CreateRsrFile(name + ".ZQB"), kNoErr);
  EXPECT_EQ(CreateZqrFile("Base.long"), kNoErr);

  EXPECT_EQ(Create(std::string(300, 'n')), kNoResourceFile);
  EXPECT_EQ(gResResult, kErrBadFileName);
  // 253 characters would fit the usual limit of 255 by themselves, but not with a four-character
  // extension, which makes 257.
  for (const size_t length : {253, 300}) {
    EXPECT_EQ(CreateRsrFile(std::string(length, 'n')), kErrBadFileName);
    EXPECT_EQ(OpenZqrFileByName(std::string(length, 'n')), kNoResFile);
    EXPECT_EQ(TbxResError(), kErrBadFileName);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.push_back(entry.path().filename());
  }
  // Three files and no more: a refused name leaves nothing behind, not even a file under a
  // shortened name.
  EXPECT_THAT(names, testing::UnorderedElementsAre(name + ".ZQB", name + ".RSR", "Base.long.ZQR"));
}

}  // namespace
}  // namespace zq

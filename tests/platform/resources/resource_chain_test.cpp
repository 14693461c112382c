/*
 * Checks the chain of open resource files by working through real files in a temporary folder:
 * which file a lookup reaches, what a close writes back, and which damaged files are refused. The
 * fixture makes that folder the default volume, so plain names resolve inside it, and its helpers
 * act on whichever file is current. Most tests follow one path: make a file, add resources, close
 * everything so that the changes reach the disk, then reopen the file or read its bytes. Tests of
 * damage alter a copy of a sound file's bytes at offsets taken from its own header. The last test
 * needs no files and turns a list of resource names in memory.
 */
#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resource_file.h"
#include "platform/resources/resource_names.h"
#include "platform/resources/resources.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

constexpr FourCC kType = "TEXT"_cc;

class ResourceChainTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so the files are closed while the folder and
  // the default volume are still there. A test may therefore end with files open.
  ~ResourceChainTest() override { IgnoreError(TbxCloseAllResFiles()); }

  // The opened file becomes the current one, so Add calls that follow go into it without naming
  // it. Making a second file moves them there.
  static ResFileRef Make(std::string_view name) {
    EXPECT_EQ(TbxCreateResFile(name), kNoErr);
    return TbxOpenResFile(name);
  }
  // The handle belongs to the resource file once it is added. A test takes it over with
  // OwnedHandle only where it also removes or detaches the resource.
  static RawHandle Add(ResourceId id, std::string_view text, std::string_view name = {}) {
    const RawHandle data = TbxNewHandleFrom(AsBytes(text));
    EXPECT_EQ(TbxAddResource(data, kType, id, name), kNoErr);
    return data;
  }
  // Searches from the current file back through those opened earlier. The view looks into the
  // resource's own memory, so it must be used before the file is closed.
  static std::string_view Text(ResourceId id) { return AsText(TbxGetResource(kType, id).Span()); }

  test::TempFolder folder;
  // Declared after the folder because it is built from the folder's path, and so it is also undone
  // first.
  ScopedDefaultVolume here{*TbxOpenVolume(folder.Path())};
};

TEST_F(ResourceChainTest, ALaterFileHidesAnEarlierOne) {
  const ResFileRef first = Make("first.RSR");
  Add(1, "old");
  Add(2, "only");
  const ResFileRef second = Make("second.RSR");
  Add(1, "new");

  EXPECT_EQ(Text(1), "new");
  // Resource 2 is only in the first file: the chain search falls through to it, while the search
  // of one file stops at the second and reports that nothing was found.
  EXPECT_EQ(TbxHomeResFile(TbxGetResource(kType, 2)), first);
  EXPECT_FALSE(TbxGet1Resource(kType, 2));
  EXPECT_EQ(TbxResError(), kErrResourceNotFound);
  // Opening a file that is already open, here under a name in other case, gives the same reference
  // and makes it current. The search then starts at the first file and no longer sees the second,
  // so resource 1 reads "old".
  EXPECT_EQ(TbxOpenResFile("FIRST.rsr"), first);
  EXPECT_EQ(Text(1), "old");
  TbxUseResFile(second);
  EXPECT_EQ(TbxCloseResFile(second), kNoErr);
  EXPECT_EQ(TbxCurResFile(), first);
}

TEST_F(ResourceChainTest, NamesAttributesAndDetachedChangesLastThroughAClose) {
  Make("a.RSR");
  ASSERT_EQ(TbxSetResAttrs(Add(1, "kept", "Name"), kResProtected), kNoErr);
  const OwnedHandle removed(Add(2, "gone", "Other"));
  ASSERT_EQ(TbxRemoveResource(removed.Get()), kNoErr);
  // Detached before anything was written, yet the close must still store its data: the reopened
  // file counts two resources, 1 and 3.
  const OwnedHandle detached(Add(3, "pending"));
  TbxDetachResource(detached.Get());
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);

  TbxOpenResFile("a.RSR");
  EXPECT_EQ(TbxCount1Types(), 1);
  EXPECT_EQ(TbxCount1Resources(kType), 2);
  EXPECT_FALSE(TbxGetNamedResource(kType, "Other"));
  EXPECT_EQ(Text(3), "pending");
  const RawHandle kept = TbxGetNamedResource(kType, "NAME");
  EXPECT_EQ(AsText(kept.Span()), "kept");
  EXPECT_EQ(TbxRemoveResource(kept), kErrRemoveResourceFailed);
}

TEST_F(ResourceChainTest, ChangesToTheToolsOwnFileGoToThePreferences) {
  Make("tool.rsr");
  Add(1, "shipped");
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);
  const Bytes shipped = test::ReadWholeFile(folder / "tool.rsr");

  const ResFileRef tool = TbxOpenApplicationResFile(folder / "tool.rsr");
  TbxSetApplicationResOverlay(Make("preferences"));
  // Make left the preferences current. Without this switch the change and the addition would go
  // there directly and show nothing about the overlay.
  TbxUseResFile(tool);
  const RawHandle changed = TbxGetResource(kType, 1);
  changed.Span()[0] = 'S';
  ASSERT_EQ(TbxChangedResource(changed), kNoErr);
  Add(2, "added");
  EXPECT_EQ(Text(1), "Shipped");
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);

  EXPECT_TRUE(test::ReadWholeFile(folder / "tool.rsr") == shipped);
  TbxOpenResFile("preferences");
  EXPECT_EQ(Text(1), "Shipped");
  EXPECT_EQ(Text(2), "added");
}

// Closing the overlay leaves the tool's file without one: a file opened later under the same
// reference does not hide the tool's resources, until it is made the overlay.
TEST_F(ResourceChainTest, AClosedOverlayStandsInForTheToolsFileNoLonger) {
  Make("tool.rsr");
  Add(1, "shipped");
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);
  const ResFileRef tool = TbxOpenApplicationResFile(folder / "tool.rsr");
  const ResFileRef preferences = Make("preferences");
  TbxSetApplicationResOverlay(preferences);
  ASSERT_EQ(TbxCloseResFile(preferences), kNoErr);

  // The test rests on the new file getting the closed overlay's reference. Were it another number,
  // a stale overlay would go unnoticed.
  ASSERT_EQ(Make("later.rsr"), preferences) << "the reference is free again";
  Add(1, "later");
  TbxUseResFile(tool);
  EXPECT_EQ(AsText(TbxGet1Resource(kType, 1).Span()), "shipped");
  EXPECT_EQ(TbxHomeResFile(TbxGet1Resource(kType, 1)), tool);

  // The tool's file is still the tool's, and an overlay set anew stands in for it again.
  TbxSetApplicationResOverlay(preferences);
  TbxUseResFile(tool);
  EXPECT_EQ(AsText(TbxGet1Resource(kType, 1).Span()), "later");
}

// Of the layer's own resources in a big-endian file only the numbers are turned, on reading and on
// writing: a string list's count, a picture's size and frame, a cursor's hot spot after its rows.
TEST_F(ResourceChainTest, TheLayersResourcesOfABigEndianFileTurnOnlyTheirNumbers) {
  // Gives 1, 2, 3 and so on. No two bytes are equal at the sizes used, so a swap in the wrong
  // place shows.
  const auto counting = [](size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i + 1);
    return bytes;
  };
  // Swaps the bytes of 16-bit words from an offset on: turned(8, 0, 1) gives 2, 1, 3, 4, 5, 6, 7,
  // 8, and turned(68, 64, 2) changes only the last four bytes.
  const auto turned = [&](size_t size, size_t from, size_t words) {
    Bytes bytes = counting(size);
    for (size_t at = from; at < from + 2 * words; at += 2) std::swap(bytes[at], bytes[at + 1]);
    return bytes;
  };
  const struct {
    FourCC type;
    Bytes stored, native;
  } cases[] = {{"STR#"_cc, counting(8), turned(8, 0, 1)},
               {"PICT"_cc, counting(14), turned(14, 0, 5)},
               {"CURS"_cc, counting(68), turned(68, 64, 2)}};
  // Reports success and changes nothing, so a file opened with it shows and takes the bytes
  // exactly as they are stored.
  const auto passThrough = [](FlipDirection, FourCC, MutableByteSpan) { return true; };
  const auto format = [](std::string_view name) {
    EXPECT_EQ(TbxCreate(name, VolumeRef::kDefault), kNoErr);
    OwnedFile file(*TbxFSOpen(name, VolumeRef::kDefault, FilePermission::kReadWrite));
    EXPECT_EQ(ResourceFile::Format(file.Get(), ByteOrder::kBig), kNoErr);
    return file;
  };
  // A missing resource gives empty bytes, which fail the comparison with a message instead of
  // dereferencing null.
  const auto stored = [&](std::string_view name, FourCC type) {
    OwnedFile file(*TbxFSOpen(name, VolumeRef::kDefault, FilePermission::kRead));
    const auto opened = *ResourceFile::Open(std::move(file), passThrough);
    const ResourceReference* resource = opened->Find(type, 1);
    if (!resource) return Bytes();
    const OwnedHandle copy = *opened->ReadCopy(*resource);
    return Bytes(copy.Span().begin(), copy.Span().end());
  };

  for (const auto& [type, big, native] : cases) {
    const std::string what = FourCCToText(type);
    {
      const auto file = *ResourceFile::Open(format("read.rsr"), passThrough);
      ASSERT_TRUE(file->Put(type, 1, TbxNewHandleFrom(big))) << what;
      ASSERT_EQ(file->Close(), kNoErr) << what;
    }
    ASSERT_NE(TbxOpenResFile("read.rsr"), kNoResFile) << what;
    const MutableByteSpan read = TbxGet1Resource(type, 1).Span();
    EXPECT_EQ(Bytes(read.begin(), read.end()), native) << what << " read";

    // The returned file is dropped at the end of this statement, before the name is opened as a
    // resource file.
    format("write.rsr");
    ASSERT_NE(TbxOpenResFile("write.rsr"), kNoResFile) << what;
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(native), type, 1, {}), kNoErr) << what;
    ASSERT_EQ(TbxCloseAllResFiles(), kNoErr) << what;
    EXPECT_EQ(stored("write.rsr", type), big) << what << " written";
    EXPECT_EQ(stored("read.rsr", type), big) << what << " left as it was";
    // The next case creates both names again, and creating expects that they are free.
    ASSERT_EQ(TbxFSDelete("read.rsr", VolumeRef::kDefault), kNoErr);
    ASSERT_EQ(TbxFSDelete("write.rsr", VolumeRef::kDefault), kNoErr);
  }
}

TEST_F(ResourceChainTest, AForeignFileIsNeverOverwrittenAndAFailedWriteIsTold) {
  const Bytes foreign(300, 'x');
  test::WriteWholeFile(folder / "foreign.RSR", foreign);
  EXPECT_EQ(TbxOpenResFile("foreign.RSR"), kNoResFile);
  EXPECT_EQ(TbxResError(), kErrBadResourceFile);
  EXPECT_EQ(TbxCreateResFile("foreign.RSR"), kErrFileExists);
  EXPECT_EQ(test::ReadWholeFile(folder / "foreign.RSR"), foreign);

  const ResFileRef file = Make("a.RSR");
  Add(1, "lost");
  // Set only after the resource is added, so the close still has something to write. It lasts to
  // the end of the test and so covers the creation below as well, which must not leave a partial
  // file.
  const test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull, 1, test::kForever});
  EXPECT_EQ(TbxCloseResFile(file), kErrDiskFull);
  EXPECT_EQ(TbxCreateResFile("half.RSR"), kErrDiskFull);
  EXPECT_FALSE(exists(folder / "half.RSR"));
}

TEST_F(ResourceChainTest, AStringListGivesItsItemsFromOneToItsCount) {
  Make("a.RSR");
  const Bytes list = {0, 0, 3, 'o', 'n', 'e', 3, 't', 'w', 'o', 5, 't', 'h', 'r', 'e', 'e'};
  Bytes stored = list;
  // The first two bytes are the count, in the machine's own order; the strings after it each start
  // with a length byte.
  StoreInteger<uint16_t>(stored.data(), 3, kNativeOrder);
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(stored), "STR#"_cc, 7, {}), kNoErr);

  const std::pair<int, std::string_view> cases[] = {{-1, ""},   {0, ""},      {1, "one"},
                                                    {2, "two"}, {3, "three"}, {4, ""}};
  for (const auto& [item, text] : cases) {
    EXPECT_EQ(TbxGetIndString(7, item).ToString(), text) << "item " << item;
  }
}

// A map that cannot be what it says is refused, and the file is left as it was.
TEST_F(ResourceChainTest, AMapWithANegativeTypeCountOrAListInTheHeaderIsRefused) {
  Make("a.RSR");
  Add(1, "data");
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);
  const Bytes sound = test::ReadWholeFile(folder / "a.RSR");
  const int32_t typeList = LoadInteger<int32_t>(&sound[8], kNativeOrder);
  // The undamaged file opens, so the refusals below come from the damage alone.
  ASSERT_EQ(TbxOpenResFile("a.RSR") != kNoResFile, true);
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);

  struct Case {
    const char* what;
    size_t at;
    int32_t value;
    size_t width;
  };
  const Case cases[] = {
      {"a type count of -1", size_t(typeList), 0xFFFF, 2},
      {"a type count of -32768", size_t(typeList), 0x8000, 2},
      // The spare bytes of the header read as an empty list.
      {"a type list at 20, in the header", 8, 20, 4},
      {"a type list at 0", 8, 0, 4},
  };
  // Each case starts again from the sound bytes, so one damage does not add to another.
  for (const Case& c : cases) {
    Bytes damaged = sound;
    if (c.width == 2) {
      StoreInteger<uint16_t>(&damaged[c.at], uint16_t(c.value), kNativeOrder);
    } else {
      StoreInteger<int32_t>(&damaged[c.at], c.value, kNativeOrder);
    }
    test::WriteWholeFile(folder / "a.RSR", damaged);
    EXPECT_EQ(TbxOpenResFile("a.RSR"), kNoResFile) << c.what;
    EXPECT_NE(TbxResError(), kNoErr) << c.what;
    ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);
    EXPECT_TRUE(test::ReadWholeFile(folder / "a.RSR") == damaged) << c.what;
  }
}

// A reference whose block cannot be where it says gives no space back when it is removed: the
// header stays where it is and a resource added later gets a place of its own.
TEST_F(ResourceChainTest, RemovingAReferenceWithAnImpossibleBlockFreesNothing) {
  Make("a.RSR");
  Add(1, "damaged");
  Add(2, "kept");
  ASSERT_EQ(TbxCloseAllResFiles(), kNoErr);
  const Bytes sound = test::ReadWholeFile(folder / "a.RSR");
  const int32_t typeList = LoadInteger<int32_t>(&sound[8], kNativeOrder);
  const int32_t fileSize = LoadInteger<int32_t>(&sound[4], kNativeOrder);
  // The type count, one type's head, then the first reference: its spare word, then its block.
  const size_t firstBlock = typeList + 2 + 6 + 4;

  const std::string added(40, 'a');  // one unit, head and all
  const std::pair<const char*, int32_t> cases[] = {
      {"the header", 0},
      {"inside the header, off a unit's boundary", 20},
      {"past the end of the file", fileSize + 64 * 1024},
      {"before the file", -64},
  };
  for (const auto& [what, offset] : cases) {
    Bytes damaged = sound;
    StoreInteger<int32_t>(&damaged[firstBlock], offset, kNativeOrder);
    test::WriteWholeFile(folder / "a.RSR", damaged);
    ASSERT_NE(TbxOpenResFile("a.RSR"), kNoResFile) << what;
    // With loading off, the reference can be fetched without reading its impossible block. Loading
    // must be on again before Text reads the resources below.
    TbxSetResLoad(false);
    const OwnedHandle removed(TbxGetResource(kType, 1));
    TbxSetResLoad(true);
    EXPECT_EQ(TbxRemoveResource(removed.Get()), kNoErr) << what;
    Add(3, added);
    ASSERT_EQ(TbxCloseAllResFiles(), kNoErr) << what;

    ASSERT_NE(TbxOpenResFile("a.RSR"), kNoResFile) << what;
    // Resources 2 and 3 remain. Had the bad block been freed, the 40 new bytes could have been
    // placed over the header or other data.
    EXPECT_EQ(TbxCount1Resources(kType), 2) << what;
    EXPECT_EQ(Text(2), "kept") << what;
    EXPECT_EQ(Text(3), added) << what;
    ASSERT_EQ(TbxCloseAllResFiles(), kNoErr) << what;
  }
}

// The list of a big-endian file: each number is turned, the names are not, and the walk goes from
// the last entry's name to the next id, either way.
TEST(ResourceNames, AreTurnedBetweenTheOrdersByteForByte) {
  // An entry is 34 bytes: the id, the name's length, the name and zeros. "First" takes 8 of them
  // and 26 zeros follow.
  const auto entry = [](uint8_t high, uint8_t low, std::string_view name) {
    Bytes bytes = {high, low, uint8_t(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.resize(2 + 32, 0);
    return bytes;
  };
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const Bytes big = join({{0, 0, 0, 1, 'T', 'E', 'X', 'T', 0, 0, 0, 2},
                          entry(0x01, 0x02, "First"),
                          entry(0x03, 0x04, "Second")});
  // The type is turned as one four-byte number, so TEXT becomes TXET, while the names keep their
  // bytes.
  const Bytes native = join({{1, 0, 0, 0, 'T', 'X', 'E', 'T', 2, 0, 0, 0},
                             entry(0x02, 0x01, "First"),
                             entry(0x04, 0x03, "Second")});

  Bytes turned = big;
  EXPECT_TRUE(ResourceNameList::Convert(FlipDirection::kToNative, turned));
  EXPECT_EQ(turned, native);
  // On the way back the counts start out native, so the walk has to use their values from before
  // they are turned.
  EXPECT_TRUE(ResourceNameList::Convert(FlipDirection::kToBigEndian, turned));
  EXPECT_EQ(turned, big);

  // The list is 80 bytes, 12 and two entries of 34. Without the last one only padding is lost and
  // "Second" is whole, but the entry is short and the list is refused.
  Bytes cut(big.begin(), big.end() - 1);
  EXPECT_FALSE(ResourceNameList::Convert(FlipDirection::kToNative, cut));
}

}  // namespace
}  // namespace zq

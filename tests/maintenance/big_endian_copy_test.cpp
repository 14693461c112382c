/*
 * Checks that a big-endian database opens with its resources, users and passwords in native order,
 * and that a copy of it is stored natively. Resources are written by hand in big-endian form
 * beside the native bytes expected of them. The same check then runs on the original, on the copy
 * and on the original once more, which shows that copying left the original usable and that native
 * files are not flipped again.
 */
#include "foundation/byte_order/flip_resource.h"
#include "foundation/resources/key_scramble.h"
#include "foundation/resources/resource_manager.h"
#include "maintenance/copy/copy.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/files/paths.h"
#include "platform/memory/byte_writer.h"
#include "platform/resources/resource_file.h"
#include "platform/resources/resources.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"
#include "support/hex.h"

namespace zq {
namespace {

using test::Hex;
using testing::ElementsAre;
using testing::ElementsAreArray;

// One resource in both orders: big is what goes to disk, native what reading must give. The users
// have no native form here, as they are checked through the tables loaded from them.
struct StoredResource {
  FourCC type;
  ResourceId id;
  Bytes big;
  Bytes native = {};
};

// Writes the big-endian bytes as they are, so that no converter has a hand in what is tested.
void PutUnconverted(const std::filesystem::path& path, const std::vector<StoredResource>& all) {
  const FileSpec where = *TbxPathToFileSpec(path);
  OwnedFile opened(*TbxFSOpen(where.name, where.volume));
  // An empty file is first laid out as a big-endian resource file; one that has content keeps it
  // and gains the resources.
  if (file_size(path) == 0) {
    ASSERT_EQ(ResourceFile::Format(opened.Get(), ByteOrder::kBig), kNoErr);
  }
  // The converter reports success without touching the bytes.
  const auto file = *ResourceFile::Open(std::move(opened), [](auto, auto, auto) { return true; });
  for (const StoredResource& resource : all) {
    ASSERT_TRUE(file->Put(resource.type, resource.id, TbxNewHandleFrom(resource.big)));
  }
  ASSERT_EQ(file->Close(), kNoErr);
}

// Two users, who have logged in 258 times, and a group of both with room for one more.
Bytes BigEndianUsers() {
  ByteWriter out(ByteOrder::kBig);
  out.Append(Hex("a0a0 0002 0001"));
  for (const char* name : {"Designer", "Administrator"}) {
    const size_t start = out.Position();
    out.Zeros(4);
    out.PTextField(name, 32);
    out.PTextField(XorPasswordWithStoredKey("sesame"), 16);
    out.PadTo(start + 100);
    // 258 is 0x0102, which would read as 513 with its bytes swapped, so a flip left out or done
    // twice shows up.
    out.U16(258);
    out.PadTo(start + 112);
  }
  out.I16(3);  // room for three members, of which two are in use
  out.PTextField("Staff", 32);
  // The last three words are the member slots. The 5 is in the unused one and must not turn up
  // among the members.
  out.Append(Hex("0002 0001 0001 0002 0005"));
  Bytes users = out.Finish();
  // The key is applied last, over the finished big-endian bytes, so reading has to undo it before
  // any number is flipped.
  XorWithKeyString(users, UsersResourceKey());
  return users;
}

using BigEndianCopy = MaintenanceTest;

PROCESS_TEST(BigEndianCopy, StructureSiblingAndPasswordsComeOutNative) {
  // Numbers are flipped but single bytes are not: 0102 becomes 0201, while 1200 in FOZQ stays as
  // it is.
  const std::vector<StoredResource> inStructure = {
      {"CCZQ"_cc, 9,
       Hex("0000 0000 0000 0000 0001  0014 0002 0004 0003 00000000000000000000 0100 0102"),
       Hex("0000 0000 0000 0000 0100  1400 0200 0400 0300 00000000000000000000 0100 0201")},
      {"FOZQ"_cc, 9, Hex("0d0d 0001 1200 0001 0002 0003 0004 0000 0000"),
       Hex("0d0d 0100 1200 0100 0200 0300 0400 0000 0000")},
      {"BAZQ"_cc, 9, Hex("0001 00000000000000000000 0102 00000000"),
       Hex("0100 00000000000000000000 0201 00000000")}};
  const std::vector<StoredResource> inSibling = {
      {"STR#"_cc, 9, Hex("0001 02 'hi'"), Hex("0100 02 'hi'")},
      {"ZQTY"_cc, 9, Hex("01020304"), Hex("04030201")}};
  TbxSetResourceConverter(gResourceTypeTable, ConvertResourceByType);
  MakeSample(StandardSampleTables(20), {.order = ByteOrder::kBig});
  PutUnconverted(StructurePath(), inStructure);
  PutUnconverted(StructurePath(), {{"PAZQ"_cc, 0, BigEndianUsers()}});
  // Made empty, so that PutUnconverted formats it.
  test::WriteWholeFile(folder / "Sample.RSR", {});
  PutUnconverted(folder / "Sample.RSR", inSibling);
  Bytes names = Hex("00000001 'ZQTY' 00000001 0009 05 'Types'");
  // The name takes a field of 32 bytes after the 14 that precede it, which makes 46.
  names.resize(46);
  PutUnconverted(folder / "Sample.RSR", {{"NAM#"_cc, 128, names}});

  const auto openAndCheck = [&](const char* name) {
    SCOPED_TRACE(name);
    // The wrong password must be refused and the right one accepted; an empty queue afterwards
    // shows that both were asked for.
    questions.logins = {{"Administrator", "wrong"}, {"Administrator", "sesame"}};
    ASSERT_EQ(Open(folder / name), kNoErr);
    EXPECT_TRUE(questions.logins.empty());
    EXPECT_EQ(gUsers[1].loginCount, 258);
    EXPECT_THAT(gUserGroups[1].members, ElementsAre(1, 2));
    for (const auto& [type, id, big, native] : inStructure) {
      EXPECT_THAT(GetResource(type, id).Span(), ElementsAreArray(native));
    }
    // TbxGet1Resource looks in the current resource file alone, so the sibling is made current for
    // these lookups.
    const ScopedResFile sibling(StructureInUse().databaseResFile);
    for (const auto& [type, id, big, native] : inSibling) {
      EXPECT_THAT(TbxGet1Resource(type, id).Span(), ElementsAreArray(native));
    }
    EXPECT_EQ(TbxGetResInfo(TbxGet1Resource("ZQTY"_cc, 9)).name, "Types");
  };
  // A fatal failure inside the lambda leaves only the lambda; this macro ends the test as well.
  ASSERT_NO_FATAL_FAILURE(openAndCheck("Sample.ZQB"));
  const std::vector<Bytes> customers = InOrder(RecordsOf(kCustomers));
  ASSERT_EQ(CopyDatabase(*TbxPathToFileSpec(folder / "Copy.ZQB"), [](auto) {}), kNoErr);
  Close();
  // The first four bytes show a file's order: DDUV is big-endian and VUDD the same bytes reversed.
  // The original's files must still be big-endian after being opened and copied.
  for (const auto& [name, magic] : {std::pair{"Sample.ZQB", "DDUV"},
                                    {"Sample.RSR", "DDUV"},
                                    {"Copy.ZQB", "VUDD"},
                                    {"Copy.RSR", "VUDD"}}) {
    EXPECT_TRUE(AsText(test::ReadWholeFile(folder / name)).starts_with(magic)) << name;
  }

  ASSERT_NO_FATAL_FAILURE(openAndCheck("Copy.ZQB"));
  EXPECT_TRUE(InOrder(RecordsOf(kCustomers)) == customers);
  ExpectClean();
  Close();
  openAndCheck("Sample.ZQB");
}

}  // namespace
}  // namespace zq

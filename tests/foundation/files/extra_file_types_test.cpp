/*
 * Loads extra file types from a resource, registers more by hand and checks which type a file name
 * then gets.
 */
#include "foundation/files/extra_file_types.h"

#include <gmock/gmock.h>

#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "support/hex.h"

namespace zq {
namespace {

TEST(ExtraFileTypes, ComeFromTheResourcesAndReachTheLayer) {
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  ASSERT_EQ(TbxCreateResFile("types"), kNoErr);
  const ResFileRef file = TbxOpenResFile("types");
  // An entry takes 40 bytes: the type in reversed byte order, the extension, a zero, a length and
  // the description. The second has only 39 and is dropped.
  Bytes entries = test::Hex("'1pyT' 'T1' 00 04 'Type'");
  entries.resize(40);
  entries.resize(79, 'x');  // a second entry that is cut off
  ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(entries), "ExtW"_cc, 1), kNoErr);
  LoadExtraFileTypes();
  ASSERT_EQ(TbxCloseResFile(file), kNoErr);

  // Typ1 is already known from the resource, so this call changes nothing and "a.new" stays
  // unknown.
  RegisterExtraFileType({"Typ1"_cc, "NEW", "Ignored"});
  RegisterExtraFileType({"Typ2"_cc, "T2", "Second"});
  ASSERT_EQ(GetExtraFileTypes().size(), 2u);
  EXPECT_EQ(FindExtraFileType("Typ1"_cc)->description, "Type");
  EXPECT_EQ(TbxFileTypeOfName("a.t1"), "Typ1"_cc);
  EXPECT_EQ(TbxFileTypeOfName("a.t2"), "Typ2"_cc);
  EXPECT_EQ(TbxFileTypeOfName("a.new"), kUnknownFileType);
}

}  // namespace
}  // namespace zq

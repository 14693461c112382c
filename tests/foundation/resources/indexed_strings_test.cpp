/*
 * Checks that a string is looked up by its number, counted from 1, in the list of the current
 * resource file, and that an item outside the list or cut short gives an empty string.
 */
#include "foundation/resources/indexed_strings.h"

#include <gmock/gmock.h>

#include "platform/memory/memory.h"
#include "support/hex.h"

namespace zq {
namespace {

ResFileRef MakeFileWithList(std::string_view name, std::string_view list) {
  EXPECT_EQ(TbxCreateResFile(name), kNoErr);
  const ResFileRef file = TbxOpenResFile(name);
  EXPECT_EQ(TbxAddResource(TbxNewHandleFrom(test::Hex(list)), "STR#"_cc, 1), kNoErr);
  return file;
}

TEST(IndexedStrings, FollowTheCurrentFileAndStopAtTheEndOfTheData) {
  const ScopedDefaultVolume scratch(VolumeRef::kTemporary);
  // The count is 3, so 'x' cannot be reached as item 4, though its bytes are there.
  const ResFileRef sound = MakeFileWithList("sound", "0300 01 'a' 00 02 'cc' 01 'x'");
  for (const auto& [item, text] : {std::pair{1, "a"}, {3, "cc"}, {1, "a"}, {4, ""}, {0, ""}}) {
    EXPECT_EQ(GetIndexedString(1, item), text);
  }

  // The count claims 32767 strings, and the second promises 255 bytes but has five.
  const ResFileRef cut = MakeFileWithList("cut", "ff7f 01 'z' ff 'short'");
  for (const auto& [item, text] : {std::pair{1, "z"}, {2, ""}, {30000, ""}, {1, "z"}}) {
    EXPECT_EQ(GetIndexedString(1, item), text);
  }
  TbxUseResFile(sound);
  EXPECT_EQ(GetIndexedString(1, 3), "cc");
  EXPECT_EQ(TbxCloseResFile(cut), kNoErr);
  EXPECT_EQ(TbxCloseResFile(sound), kNoErr);
  EXPECT_EQ(GetIndexedString(1, 3), "");
}

}  // namespace
}  // namespace zq

#include "foundation/files/volumes.h"

#include <gtest/gtest.h>

#include "foundation/memory/handles.h"
#include "platform/files/paths.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

// A full path that would not fit is refused, never cut to a path of some other file.
TEST(Volumes, AFullPathNameHoldsAtMost255Characters) {
  const test::TempFolder folder;
  const VolumeRef volume = *TbxOpenVolume(folder.Path());
  const std::string base = PathToText(TbxVolumeFolder(volume));
  const std::string longest(Str255::kCapacity - base.size() - 1, 'n');

  const Str255 path = MakeFullPathName(longest, volume);
  EXPECT_EQ(gLayerError, kNoErr);
  EXPECT_EQ(path.ToString(), base + "/" + longest);
  EXPECT_EQ(path.ToString().size(), Str255::kCapacity);

  EXPECT_EQ(MakeFullPathName(longest + "n", volume).ToString(), "");
  EXPECT_EQ(gLayerError, kErrBadFileName);
}

}  // namespace
}  // namespace zq

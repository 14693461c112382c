#include <gmock/gmock.h>

#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

constexpr FourCC kType = "TEXT"_cc;

class ResourceChainTest : public testing::Test {
 protected:
  ~ResourceChainTest() override { IgnoreError(TbxCloseAllResFiles()); }

  static ResFileRef Make(std::string_view name) {
    EXPECT_EQ(TbxCreateResFile(name), kNoErr);
    return TbxOpenResFile(name);
  }
  static RawHandle Add(ResourceId id, std::string_view text, std::string_view name = {}) {
    const RawHandle data = TbxNewHandleFrom(AsBytes(text));
    EXPECT_EQ(TbxAddResource(data, kType, id, name), kNoErr);
    return data;
  }
  static std::string_view Text(ResourceId id) { return AsText(TbxGetResource(kType, id).Span()); }

  test::TempFolder folder;
  ScopedDefaultVolume here{*TbxOpenVolume(folder.Path())};
};

TEST_F(ResourceChainTest, ALaterFileHidesAnEarlierOne) {
  const ResFileRef first = Make("first.RSR");
  Add(1, "old");
  Add(2, "only");
  const ResFileRef second = Make("second.RSR");
  Add(1, "new");

  EXPECT_EQ(Text(1), "new");
  EXPECT_EQ(TbxHomeResFile(TbxGetResource(kType, 2)), first);
  EXPECT_FALSE(TbxGet1Resource(kType, 2));
  EXPECT_EQ(TbxResError(), kErrResourceNotFound);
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

TEST_F(ResourceChainTest, AForeignFileIsNeverOverwrittenAndAFailedWriteIsTold) {
  const Bytes foreign(300, 'x');
  test::WriteWholeFile(folder / "foreign.RSR", foreign);
  EXPECT_EQ(TbxOpenResFile("foreign.RSR"), kNoResFile);
  EXPECT_EQ(TbxResError(), kErrBadResourceFile);
  EXPECT_EQ(TbxCreateResFile("foreign.RSR"), kErrFileExists);
  EXPECT_EQ(test::ReadWholeFile(folder / "foreign.RSR"), foreign);

  const ResFileRef file = Make("a.RSR");
  Add(1, "lost");
  const test::ScopedFault fault({{SystemCall::kWrite}, kErrDiskFull, 1, test::kForever});
  EXPECT_EQ(TbxCloseResFile(file), kErrDiskFull);
  EXPECT_EQ(TbxCreateResFile("half.RSR"), kErrDiskFull);
  EXPECT_FALSE(exists(folder / "half.RSR"));
}

}  // namespace
}  // namespace zq

// The cursor that the layer shows: the desktop's own ones, those of 'CURS' resources, and hiding.

#include <gtest/gtest.h>

#include "platform/backends/headless_backend.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/ui/cursors.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

// 16 rows of image, 16 of mask, then the hot spot.
Bytes CursorResource(uint8_t fill) {
  Bytes bytes(68, fill);
  bytes[64] = bytes[65] = bytes[66] = bytes[67] = 0;
  return bytes;
}

// Ids 0 to 4 are the desktop's, whatever the resources hold; any other id, below them or above,
// is a 'CURS' resource or nothing.
TEST(Cursors, TheDesktopsIdsComeFirstAndOthersAreResources) {
  const test::TempFolder folder;
  const ScopedDefaultVolume here{*TbxOpenVolume(folder.Path())};
  ASSERT_EQ(TbxCreateResFile("cursors.rsr"), kNoErr);
  ASSERT_NE(TbxOpenResFile("cursors.rsr"), kNoResFile);
  for (const ResourceId id : {-1, 0, 4, 5}) {
    ASSERT_EQ(
        TbxAddResource(TbxNewHandleFrom(CursorResource(uint8_t(0x10 + id))), "CURS"_cc, id, {}),
        kNoErr);
  }
  const struct {
    int id;
    CursorShape shape;
  } cases[] = {{kArrowCursorId, CursorShape::kArrow},
               {kWatchCursorId, CursorShape::kWatch},
               {5, CursorShape::kOwnImage},
               {-1, CursorShape::kOwnImage}};
  for (const auto& [id, shape] : cases) {
    const Cursor* cursor = TbxGetCursor(id);
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_EQ(cursor->shape, shape) << id;
    if (shape == CursorShape::kOwnImage) {
      EXPECT_EQ(cursor->image[0], (0x10 + id) * 0x0101) << id;
    }
  }
  EXPECT_EQ(TbxGetCursor(6), nullptr);
  EXPECT_EQ(TbxGetCursor(-2), nullptr);
  IgnoreError(TbxCloseAllResFiles());
}

// Hiding nests: the cursor comes back at the show that matches the first hide, and a show too many
// is no credit for the next hide.
TEST(Cursors, HidingNestsAndAShowTooManyCountsForNothing) {
  const test::ScriptedUser user{{320, 240}};
  const HeadlessBackend& desktop = user.Desktop();
  TbxInitCursor();
  EXPECT_TRUE(desktop.cursorVisible);
  const struct {
    void (*call)();
    bool visible;
  } steps[] = {{TbxHideCursor, false}, {TbxHideCursor, false}, {TbxShowCursor, false},
               {TbxShowCursor, true},  {TbxShowCursor, true},  {TbxHideCursor, false},
               {TbxShowCursor, true}};
  int step = 0;
  for (const auto& [call, visible] : steps) {
    call();
    EXPECT_EQ(desktop.cursorVisible, visible) << "step " << ++step;
  }
}

// Setting the cursor up again shows the arrow at once, whatever was set or hidden before.
TEST(Cursors, SettingUpAgainShowsAVisibleArrow) {
  const test::ScriptedUser user{{320, 240}};
  const HeadlessBackend& desktop = user.Desktop();
  TbxInitCursor();
  TbxSetCursor(*TbxGetCursor(kWatchCursorId));
  TbxHideCursor();
  TbxHideCursor();
  ASSERT_EQ(desktop.cursor.shape, CursorShape::kWatch);
  ASSERT_FALSE(desktop.cursorVisible);
  TbxInitCursor();
  EXPECT_EQ(desktop.cursor.shape, CursorShape::kArrow);
  EXPECT_TRUE(desktop.cursorVisible);
  TbxShowCursor();  // a show too many now
  TbxHideCursor();
  EXPECT_FALSE(desktop.cursorVisible);
}

// Without a frame there is nothing to show the cursor on, and nothing is asked of anyone.
TEST(Cursors, WithoutAFrameHidingAndShowingAskNothing) {
  TbxInitCursor();
  TbxHideCursor();
  TbxShowCursor();
  SUCCEED();
}

}  // namespace
}  // namespace zq

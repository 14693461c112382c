/*
 * Ink is counted in a small window to tell whether drawing went there directly or waited in the
 * offscreen world until it was shown. Begins and ends nest, and the mode, the level, an open
 * picture and the process that owns the world decide where the ink goes. The mode outlasts a test,
 * so the fixture puts it back.
 */
#include "shell/offscreen.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "platform/memory/memory.h"
#include "support/engine/process_fixture.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// Top, left, bottom, right: 10 high and 20 wide, inside the window, which spans 200 to 280 across
// and 100 to 180 down once its origin is set.
constexpr Rect kArea{110, 210, 120, 230};

// Each test leaves the mode as it found it, for the tests that run after it in the same program.
struct OffscreenTest : ProcessTest {
  // SetOffscreenMode returns the mode it replaces, so one is set just to learn the old one.
  OffscreenTest() : modeBefore(SetOffscreenMode(kOffscreenKeepAlways)) {
    SetOffscreenMode(modeBefore);
    window.SetOrigin({200, 100});
  }
  ~OffscreenTest() override { SetOffscreenMode(modeBefore); }

  int BlackPixels() const { return CountPixels(window.portBits, window.portRect, kBlackPixel); }

  const int16_t modeBefore;
  TestCanvas window{80, 80};
};

TEST_F(OffscreenTest, NestedDrawingAppearsAtTheLastEndInEveryModeThatHasAWorld) {
  for (const int16_t mode :
       {int16_t{0}, kOffscreenKeepAlways, kOffscreenKeepAlways, kOffscreenNever}) {
    SetOffscreenMode(mode);
    // Ink left by the mode before would otherwise count as drawing shown too early.
    TbxEraseRect(window.portRect);
    for (int i = 0; i < 3; ++i) BeginOffscreenDrawingInPort(kArea);
    EXPECT_EQ(OffscreenPortFor(TbxGetPort()), &window);
    TbxPaintRect(kArea.Inset(1));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(BlackPixels() > 0, mode == kOffscreenNever);
      EndOffscreenDrawing();
    }
    EXPECT_EQ(InkBounds(window.portBits), kArea.Inset(1));
    EXPECT_EQ(TbxGetPort(), &window);
  }
}

TEST_F(OffscreenTest, AModeAskedForMeanwhileWaitsForTheNextBegin) {
  BeginOffscreenDrawingInPort(kArea);
  SetOffscreenMode(kOffscreenNever);
  TbxPaintRect(kArea);
  // Leaving a level, unlike ending the drawing, copies nothing to the window. The count of 0 also
  // shows that the paint went offscreen, though the mode asked for was already never.
  LeaveOffscreenLevel();
  EXPECT_EQ(BlackPixels(), 0);
  const ScopedOffscreenDrawing direct(kArea);
  EXPECT_EQ(GetOffscreenLevel(), 0);
}

// Only the owner at the first level shows the drawing so far, and goes on drawing offscreen; a
// flush anywhere else changes nothing.
TEST_F(OffscreenTest, AFlushShowsTheDrawingOnlyAtTheFirstLevel) {
  const ScopedValue drawing(gCurrentProcess->drawingRect, kArea);
  FlushOffscreenToWindow();
  EXPECT_EQ(TbxGetPort(), &window);
  BeginOffscreenDrawingInPort(kArea);
  BeginOffscreenDrawingInPort(kArea);
  TbxPaintRect(kArea.Inset(1));
  FlushOffscreenToWindow();
  EXPECT_EQ(BlackPixels(), 0);
  LeaveOffscreenLevel();
  FlushOffscreenToWindow();
  EXPECT_EQ(InkBounds(window.portBits), kArea.Inset(1));
  EXPECT_NE(TbxGetPort(), &window);
  EndOffscreenDrawing();
  EXPECT_EQ(TbxGetPort(), &window);
}

TEST_F(OffscreenTest, APictureBeingRecordedGetsTheDrawingItself) {
  const OwnedHandle picture(TbxOpenPicture(window.portRect));
  {
    const ScopedOffscreenDrawing offscreen(kArea);
    // The picture is open in the window's port; paint sent to another port would be missing from
    // the replay below.
    EXPECT_EQ(TbxGetPort(), &window);
    TbxPaintRect(kArea);
  }
  TbxClosePicture();
  DrawPictureOffscreen(picture.Get(), window.portRect);
  EXPECT_EQ(InkBounds(window.portBits), kArea);
}

PROCESS_TEST(OffscreenTest, ASecondProcessDrawsDirectlyUntilTheOwnerHasGone) {
  const int owner = CreateProcess(
                        [&] {
                          BeginOffscreenDrawing(kArea, &window);
                          gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
                          SleepTicks(1000);
                        },
                        {.name = "Owner"})
                        .ValueOr(kNoProcess);
  TbxSetPort(&window);
  BeginOffscreenDrawingInPort(kArea);
  TbxPaintRect(kArea);
  EXPECT_EQ(InkBounds(window.portBits), kArea);
  EndOffscreenDrawing();
  // The end of a process that drew directly must not release the owner's world.
  EXPECT_TRUE(IsOffscreenWorldInUse());

  ProcessCleanup(owner);
  const ScopedOffscreenDrawing offscreen(kArea);
  EXPECT_EQ(GetOffscreenLevel(), 1);
}

}  // namespace
}  // namespace zq

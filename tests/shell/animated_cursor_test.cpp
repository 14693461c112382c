/*
 * Runs the animated cursor against the clock and reads which shape the program shows after each
 * wait. The waits add up, since the helper delays, advances and reads without restarting the
 * animation.
 */
#include "shell/windows/animated_cursor.h"

#include <gmock/gmock.h>

#include "platform/memory/memory.h"
#include "platform/ui/internal/layer.h"
#include "shell/windows/program_window.h"
#include "support/engine/process_fixture.h"
#include "support/hex.h"
#include "support/scripted_user.h"

namespace zq {
namespace {

struct AnimatedCursor : ProcessTest {
  static CursorShape After(Ticks ticks) {
    TbxDelay(ticks);
    AdvanceAnimatedCursor();
    return layer::ProgramCursor().shape;
  }
  test::ScriptedUser script;
};

PROCESS_TEST(AnimatedCursor, GoesRoundItsFramesEveryQuarterSecond) {
  NewProgramWindow({.bounds = {100, 20, 200, 220}});
  // It promises five frames and has three, of which one names no cursor.
  const OwnedHandle frames(TbxNewHandleFrom(test::Hex("0500 0000 01000000 e7030000 02000000")));
  StartAnimatedCursor(frames.Get());
  StepAnimatedCursor();
  // Ten ticks are too few for a change; six more make 16, just past the 15 of a quarter second.
  EXPECT_EQ(After(10), CursorShape::kIBeam);
  EXPECT_EQ(After(6), CursorShape::kCross);
  EXPECT_EQ(After(16), CursorShape::kIBeam);
  StartAnimatedCursor();
  EXPECT_EQ(After(16), CursorShape::kWatch);
}

}  // namespace
}  // namespace zq

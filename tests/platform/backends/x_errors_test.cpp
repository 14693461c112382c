#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/gone_window.h"
#include "platform/backends/sdl_backend.h"

// The frame under a real X server of its own (tests/CMakeLists.txt); without a display it is
// skipped. X's own handler of errors ends the program, with exit status 1.

namespace zq {
namespace {

// Whatever connection an error on a gone window comes on, the handler is the program's.
TEST(RealDisplay, AnErrorOnAGoneWindowEndsNothingWhileTheFrameIsOpenOrAfterItHasClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::string problem;
  std::unique_ptr<Backend> frame =
      OpenSdlBackend("ZQ errors", Rect::FromSize({0, 0}, 640, 480), problem);
  ASSERT_TRUE(frame) << problem;
  EXPECT_TRUE(test::SendToAGoneWindow());
  // Closing the frame closes SDL's connections, as quitting does at the end of the program.
  frame.reset();
  EXPECT_TRUE(test::SendToAGoneWindow());
}

}  // namespace
}  // namespace zq

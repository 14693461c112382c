#include <gtest/gtest.h>

#include "app/program.h"
#include "app/single_instance.h"

namespace zq {
namespace {

TEST(SingleInstance, TheSecondOfOneFolderWakesTheFirst) {
  {
    const SingleInstance first("/opt/a");
    const SingleInstance second("/opt/a");
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(SingleInstance("/opt/b").IsFirst());

    EXPECT_FALSE(first.TakeActivation());
    second.ActivatePreviousInstance();
    EXPECT_TRUE(first.TakeActivation());
    EXPECT_FALSE(first.TakeActivation());
  }
  EXPECT_TRUE(SingleInstance("/opt/a").IsFirst());
}

TEST(FramePosition, IsFourRunsOfDigits) {
  EXPECT_EQ(ParseFramePosition("10 20 600 400"), (Rect{20, 10, 400, 600}));
  EXPECT_EQ(ParseFramePosition("-4,-4,1028,772 9"), (Rect{4, 4, 772, 1028}));
  EXPECT_EQ(ParseFramePosition("10 20"), Rect{});
  EXPECT_EQ(ParseFramePosition("99999999999999999999 1 2 3").top, 1);
}

}  // namespace
}  // namespace zq

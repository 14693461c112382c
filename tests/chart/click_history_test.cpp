/*
 * Feeds timed clicks to RecordClick and checks which count as double or third. The history carries
 * state from one call to the next, so the first part plays five clicks on one history, while the
 * table gives every case a fresh one.
 */
#include <gtest/gtest.h>

#include "chart/window/click_history.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

TEST(ClickHistory, NearQuickClicksCountAsDoubleThenThird) {
  ClickHistory history;
  const auto click = [&](uint32_t time, Point point) {
    RecordClick(history, time, point);
    return history.doubleClick ? 2 : history.thirdClick ? 3 : 1;
  };
  EXPECT_EQ(click(100, {50, 50}), 1);
  EXPECT_EQ(click(105, {53, 50}), 2);
  EXPECT_EQ(click(110, {53, 52}), 3);
  EXPECT_EQ(click(115, {53, 52}), 1) << "a fourth is not";
  EXPECT_EQ(click(120, {53, 52}), 2) << "a fifth is again";

  struct Case {
    const char* what;
    uint32_t secondTime;
    Point second;
    bool isDouble;
  };
  const uint32_t limit = uint32_t(TbxGetDblTime());
  const Case cases[] = {
      {"4 pixels away", 10, {104, 100}, true},
      {"5 pixels away", 10, {105, 100}, false},
      {"4 up and 4 left", 10, {96, 96}, true},
      {"5 down", 10, {100, 105}, false},
      {"at the double-click time", limit, {100, 100}, true},
      {"after it", limit + 1, {100, 100}, false},
  };
  for (const Case& c : cases) {
    ClickHistory fresh;
    RecordClick(fresh, 0xFFFFFFF0u, {100, 100});  // the clock wraps between the two
    // Unsigned addition wraps modulo 2^32, so the later time minus the earlier is still
    // secondTime, even when the sum has passed zero.
    RecordClick(fresh, 0xFFFFFFF0u + c.secondTime, c.second);
    EXPECT_EQ(fresh.doubleClick, c.isDouble) << c.what;
  }
}

}  // namespace
}  // namespace zq

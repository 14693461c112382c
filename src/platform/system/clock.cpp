/*
 * Serves the time from one of two sources, the coarse monotonic clock less gOrigin or the value in
 * gVirtualTime, and derives ticks from its milliseconds. Switching sources sets both variables
 * from one reading, so the count goes on where it was. A delay sleeps on the real clock and merely
 * adds on the virtual one.
 */
#include "platform/system/clock.h"

#include <ctime>
#include <optional>

#include "platform/system/scoped.h"

namespace zq {
namespace {

int64_t SystemMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * int64_t{1000} + now.tv_nsec / 1'000'000;
}

// The clock starts at one second, so that a tick count of 0 can stand for "never".
constexpr int64_t kStartMilliseconds = 1000;

int64_t gOrigin = SystemMilliseconds() - kStartMilliseconds;
std::optional<int64_t> gVirtualTime;
std::function<void()> gTickPollHook;

}  // namespace

int64_t TbxMilliseconds() { return gVirtualTime ? *gVirtualTime : SystemMilliseconds() - gOrigin; }

Ticks TbxTickCount() {
  static bool polling = false;
  AdvanceVirtualClock(1);
  // The hook may itself ask for the tick count; the flag makes that inner call skip the hook
  // instead of recursing.
  if (gTickPollHook && !polling) {
    const ScopedValue once(polling, true);
    gTickPollHook();
  }
  return TbxPeekTickCount();
}

void TbxSetTickPollHook(std::function<void()> hook) { gTickPollHook = std::move(hook); }

void TbxDelay(Ticks ticks) {
  if (ticks <= 0) return;
  // One tick becomes 17 ms, since after 16 the tick count could still be the old one.
  const int64_t milliseconds = TicksToMilliseconds(ticks);
  if (gVirtualTime) return AdvanceVirtualClock(milliseconds);
  // An interrupted nanosleep writes the time left back into rest, so the loop sleeps only the
  // remainder.
  timespec rest{milliseconds / 1000, milliseconds % 1000 * 1'000'000};
  while (nanosleep(&rest, &rest) != 0) continue;
}

// Time never runs backward, whichever way the switch goes.
void UseVirtualClock(bool on) {
  // Read before either variable changes, since the reading depends on both.
  const int64_t now = TbxMilliseconds();
  gOrigin = SystemMilliseconds() - now;
  gVirtualTime = on ? std::optional(now) : std::nullopt;
}

bool IsClockVirtual() { return gVirtualTime.has_value(); }

void AdvanceVirtualClock(int64_t milliseconds) {
  if (gVirtualTime && milliseconds > 0) *gVirtualTime += milliseconds;
}

}  // namespace zq

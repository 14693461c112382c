#pragma once

#include <cstdint>
#include <functional>

namespace zq {

// Sixtieths of a second since the program started; wide enough never to wrap.
using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 60;

constexpr Ticks MillisecondsToTicks(int64_t milliseconds) {
  return milliseconds * kTicksPerSecond / 1000;
}
// Rounds up, so that a wait of this length reaches the tick.
constexpr int64_t TicksToMilliseconds(Ticks ticks) {
  return (ticks * 1000 + kTicksPerSecond - 1) / kTicksPerSecond;
}

// Read the time and nothing else, in a few nanoseconds. The real clock steps by up to 4 ms.
int64_t TbxMilliseconds();
inline Ticks TbxPeekTickCount() { return MillisecondsToTicks(TbxMilliseconds()); }

// For loops that wait by polling: it also moves a virtual clock on by a millisecond, and calls the
// hook through which the screen keeps itself alive.
Ticks TbxTickCount();
void TbxSetTickPollHook(std::function<void()> hook);

// Sleeps, without letting any process run; a virtual clock just moves on.
void TbxDelay(Ticks ticks);

// Tests run on a virtual clock, which moves only when it is told to.
void UseVirtualClock(bool on);
bool IsClockVirtual();
void AdvanceVirtualClock(int64_t milliseconds);

}  // namespace zq

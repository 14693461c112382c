/*
 * Puts a filter around the action that a caller gives to control tracking, and leaves the tracking
 * itself to the layer below.
 */
#include "shell/appearance/control_tracking.h"

#include "platform/system/clock.h"
#include "platform/ui/traps.h"
#include "shell/process/process.h"

namespace zq {
namespace {

constexpr Ticks kActionInterval = 2;

int TrackControlKeepingProcesses(Control* control, Point start, const ControlAction& action) {
  // Calls go to kLayerTraps, because gTraps.trackControl is this very function once installed.
  if (!action) return kLayerTraps.trackControl(control, start, action);
  const int owner = CurrentProcessNumber();
  std::optional<Ticks> lastCall;
  const auto trackingIdle = [&](Control* tracked, int part) {
    const Ticks now = TbxPeekTickCount();
    // After a call at tick 100, ticks 101 and 102 are passed over and 103 calls again. The first
    // call never waits, as lastCall is empty.
    if (CurrentProcessNumber() != owner || (lastCall && now - *lastCall <= kActionInterval)) return;
    lastCall = now;
    action(tracked, part);
  };
  return kLayerTraps.trackControl(control, start, trackingIdle);
}

}  // namespace

void InstallControlTrackingPatch() { gTraps.trackControl = TrackControlKeepingProcesses; }

}  // namespace zq

#pragma once

namespace zq {

// From now on TbxTrackControl calls its action at most every third tick, and only in the process
// that started the tracking.
void InstallControlTrackingPatch();

}  // namespace zq

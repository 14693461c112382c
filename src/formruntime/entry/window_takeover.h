#pragma once

#include <memory>
#include <vector>

#include "platform/system/id_registry.h"
#include "platform/ui/controls.h"
#include "shell/windows/window_list.h"

namespace zq {

struct EntryState;

// What a window had before an entry began to run in it.
struct WindowTakeover {
  WindowDrawProc drawProc;
  WindowClickProc resizeProc;
  ObjectId refValue = 0;
  EntryState* previousEntryState = nullptr;
  std::vector<std::unique_ptr<Control>> controls;
};

// From the one to the other the window's updates and resizes go to the entry, even while its
// process is busy, and the window's own controls are out of the way.
void TakeOverWindow(EntryState& state);
void GiveBackWindow(EntryState& state);

}  // namespace zq

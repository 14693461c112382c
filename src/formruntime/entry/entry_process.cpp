/*
 * Tracks the windows opened for a process: positions count from 1, so that 0 can say a window is
 * not among them.
 */
#include "formruntime/entry/entry_process.h"

#include "platform/ui/windows.h"
#include "shell/process/process.h"
#include "shell/windows/program_window.h"

namespace zq {

EntryProcessState& EntryProcess() { return gCurrentProcess->State<EntryProcessState>(); }

int FindProcessEntryById(const Window* window) {
  const auto& levels = EntryProcess().programWindows;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].window == window) return int(i) + 1;
  }
  return 0;
}

void CloseProgramWindowsFrom(int first) {
  auto& levels = EntryProcess().programWindows;
  // With three levels and `first` 2, levels 3 and 2 go; a level that runs an entry stops the loop,
  // so those below it stay too.
  while (!levels.empty() && std::ssize(levels) >= first && !levels.back().entry) {
    TbxDisposeWindow(levels.back().window);
    levels.pop_back();
    // The disposed window must not stay current.
    gCurrentWindow = levels.empty() ? gCurrentProcess->processWindow : levels.back().window;
    TbxSetPort(gCurrentWindow);
  }
}

EntryState* EntryOfProcessWindow(const Window* window) {
  const EntryProcessState& process = EntryProcess();
  if (const int level = FindProcessEntryById(window))
    return process.programWindows[level - 1].entry;
  return window == gCurrentProcess->processWindow ? process.processWindowEntry : nullptr;
}

}  // namespace zq

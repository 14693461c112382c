/*
 * Lends a window owner's number, record and globals to the running code, and at the end of the
 * scope saves the owner's globals and restores the former ones.
 */
#include "shell/process/process_context.h"

#include "shell/process/scheduler.h"
#include "shell/process/scheduler_entry.h"
#include "shell/windows/window_list.h"

namespace zq {

void ScopedProcessContext::EnterProcessContextOfWindow(const Window* window) {
  owner_ = ProcessOfWindow(window);
  savedNumber_ = gCurrentProcessNumber;
  savedRecord_ = gCurrentProcess;
  if (SchedulerEntry* entry = FindSchedulerEntry(owner_)) {
    gCurrentProcessNumber = owner_;
    if (&entry->record != gCurrentProcess) {
      savedGlobals_ = std::make_shared<SavedGlobals>(SavedGlobals::Capture());
      gCurrentProcess = &entry->record;
      entry->globals.Install();
    }
  }
  // Set after Install, since switchBlocked is itself among the swapped globals and would be
  // overwritten.
  wasBlocked_ = std::exchange(Scheduler().switchBlocked, true);
}

void ScopedProcessContext::LeaveProcessContext() {
  // Restored before Capture, or the owner's saved globals would keep switching blocked.
  Scheduler().switchBlocked = wasBlocked_;
  if (savedGlobals_) {
    FindSchedulerEntry(owner_)->globals = SavedGlobals::Capture();
    savedGlobals_->Install();
  }
  gCurrentProcess = savedRecord_;
  gCurrentProcessNumber = savedNumber_;
}

}  // namespace zq

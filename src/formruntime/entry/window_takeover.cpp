#include "formruntime/entry/window_takeover.h"

#include "formruntime/dialogs/dialog_record.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "shell/process/process.h"

namespace zq {
namespace {

void EntryWindowResizeProc(EntryState& state, EventRecord event) {
  if (!state.entryRunning()) return;
  const ScopedDialogContext context(state.parentState);
  DispatchEntryEvent(state, event);
}

void EntryWindowDrawProc(EntryState& state) {
  if (!state.entryRunning()) {
    state.updatePending = true;
    return;
  }
  const ScopedDialogContext context(state.parentState);
  EventRecord event{.what = kUpdateEvent, .window = state.window};
  DispatchEntryEvent(state, event);
}

// Where the process notes the entry that runs in the window; null for a window that is not its own.
EntryState** EntrySlotOf(const EntryState& state) {
  if (state.IsDialog()) return nullptr;
  EntryProcessState& process = EntryProcess();
  if (const int level = FindProcessEntryById(state.window)) {
    return &process.programWindows[level - 1].entry;
  }
  return state.window == gCurrentProcess->processWindow ? &process.processWindowEntry : nullptr;
}

}  // namespace

void TakeOverWindow(EntryState& state) {
  Window* window = state.window;
  state.takeover = std::make_unique<WindowTakeover>();
  WindowTakeover& before = *state.takeover;
  before.drawProc = SetWindowDrawProc(window, [&state](Window*) { EntryWindowDrawProc(state); });
  before.resizeProc = SetWindowClickProc(
      window, [&state](const EventRecord& event) { EntryWindowResizeProc(state, event); });
  before.refValue = SetWindowRefValue(window, state.id);
  before.controls = std::exchange(window->controls, {});
  if (EntryState** slot = EntrySlotOf(state))
    before.previousEntryState = std::exchange(*slot, &state);
}

void GiveBackWindow(EntryState& state) {
  const std::unique_ptr<WindowTakeover> before = std::move(state.takeover);
  if (!before) return;
  Window* window = state.window;
  if (EntryState** slot = EntrySlotOf(state)) *slot = before->previousEntryState;
  for (auto& control : before->controls) window->controls.push_back(std::move(control));
  SetWindowRefValue(window, before->refValue);
  SetWindowClickProc(window, std::move(before->resizeProc));
  SetWindowDrawProc(window, std::move(before->drawProc));
}

}  // namespace zq

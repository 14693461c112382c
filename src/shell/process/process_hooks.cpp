/*
 * Keeps two registries: the globals that are swapped between processes, and the hooks run as
 * processes come, go and switch. Capture packs the port, the resource file and the globals into
 * one record, and Install writes them back by walking the same list in the same order.
 * Registration therefore has to be finished before the first Capture, as a later entry would find
 * no bytes in an older record.
 */
#include "shell/process/process_hooks.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "platform/graphics/graphics.h"
#include "shell/process/field_changes.h"
#include "shell/process/scheduler.h"
#include "shell/process/scheduler_entry.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "shell/windows/program_window.h"

namespace zq {
namespace {

struct SwappedGlobal {
  void* address;
  size_t size;
  PerProcessGlobal::Start start;
};

// Both lists are filled while statics are initialised, in no known order.
std::vector<SwappedGlobal>& SwappedGlobals() {
  static std::vector<SwappedGlobal> globals;
  return globals;
}

std::vector<ProcessHooks>& RegisteredHooks() {
  static std::vector<ProcessHooks> hooks;
  return hooks;
}

constexpr auto kZeroed = PerProcessGlobal::kZeroed;
// Those of the floors above are registered where they are defined.
const PerProcessGlobal kStandardGlobals[] = {
    PerProcessGlobal(gLayerError, kZeroed),
    PerProcessGlobal(gResResult, kZeroed),
    PerProcessGlobal(gLanguageError, kZeroed),
    PerProcessGlobal(gOperationInterrupted, kZeroed),
    PerProcessGlobal(Scheduler().switchBlocked, kZeroed),
    PerProcessGlobal(gChangeLevel, kZeroed),
    PerProcessGlobal(gCurrentWindow),
};

}  // namespace

ProcessHookRegistration::ProcessHookRegistration(const ProcessHooks& hooks) {
  RegisteredHooks().push_back(hooks);
}

// Hooks run in the order of registration, which across files is not known, so none may rely on
// another having run.
void RunProcessHooks(void (*ProcessHooks::*hook)()) {
  for (const ProcessHooks& hooks : RegisteredHooks()) {
    if (hooks.*hook) (hooks.*hook)();
  }
}

void PerProcessGlobal::Register(void* address, size_t size, Start start) {
  SwappedGlobals().push_back({address, size, start});
}

SavedGlobals SavedGlobals::Capture(bool forNewProcess) {
  SavedGlobals saved{.port = TbxGetPort(), .resourceFile = TbxCurResFile()};
  for (const auto& [address, size, start] : SwappedGlobals()) {
    const size_t offset = saved.values.size();
    // The new bytes are zeros, which is what a kZeroed global starts with in a new process. Sizes
    // of 4, 1 and 8 land at offsets 0, 4 and 5.
    saved.values.resize(offset + size);
    if (!forNewProcess || start != kZeroed) std::memcpy(&saved.values[offset], address, size);
  }
  return saved;
}

void SavedGlobals::Install() const {
  TbxSetPort(port);
  if (resourceFile != TbxCurResFile()) TbxUseResFile(resourceFile);
  const uint8_t* value = values.data();
  for (const auto& [address, size, start] : SwappedGlobals()) {
    // Bytes are copied raw, so a registered global must be trivially copyable.
    std::memcpy(address, value, size);
    value += size;
  }
}

}  // namespace zq

#include "shell/windows/window_kinds.h"

#include <vector>

#include "platform/graphics/port_guards.h"
#include "platform/ui/traps.h"

namespace zq {
namespace {

std::vector<WindowKindEntry> gWindowKinds;

void CallKindProc(Window* window, KindMessage message, const EventRecord* event) {
  const WindowKindEntry* kind = FindWindowKind(GetWindowKindOf(window));
  if (!kind || !kind->procedure) return;
  const ScopedPort port(window);
  kind->procedure(window, message, event);
}

void KindDrawProc(Window* window) { CallKindProc(window, KindMessage::kUpdate, nullptr); }

void KindClickProc(const EventRecord& event) {
  CallKindProc(TbxFindWindow(event.where).window, KindMessage::kEvent, &event);
}

}  // namespace

void InitWindowKindRegistry() { gWindowKinds.clear(); }

void RegisterWindowKind(WindowKindEntry kind) { gWindowKinds.push_back(std::move(kind)); }

const WindowKindEntry* FindWindowKind(FourCC kind) {
  for (const WindowKindEntry& entry : gWindowKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

WindowListEntry* SetWindowKind(Window* window, FourCC kind, uint32_t data) {
  WindowListEntry* entry = GetWindowEntry(window);
  if (!entry) return nullptr;
  entry->kindCode = kind;
  entry->kindData = data;
  // Without a procedure the owner's event loop must go on getting the window's updates.
  if (FindWindowKind(kind)) {
    entry->drawProc = KindDrawProc;
    entry->clickProc = KindClickProc;
  }
  return entry;
}

FourCC GetWindowKindOf(const Window* window) {
  const WindowListEntry* entry = GetWindowEntry(window);
  return entry ? entry->kindCode : 0;
}

Window* FindKindWindow(FourCC kind) {
  Window* found = nullptr;
  ForEachProgramWindow([&](const WindowListEntry& entry) {
    if (entry.kindCode == kind) found = entry.window;
    return found != nullptr;
  });
  return found;
}

bool ForEachWindowCallback(KindMessage message, Window* window, const EventRecord* event) {
  const WindowListEntry* entry = GetWindowEntry(window);
  if (!entry || !entry->kindCode) return false;
  const uint32_t companions = entry->kindData ? entry->kindData : entry->kindCode;
  CallKindProc(window, message, event);
  if (message == KindMessage::kActivate) ShowOnlyKind(companions);
  if (message == KindMessage::kDeactivate && !GetWindowKindOf(FrontWindowOfProcess())) {
    HideAllKindWindows();
  }
  return true;
}

void ForEachProgramWindow(const std::function<bool(WindowListEntry&)>& callback) {
  // The callback may reorder or close windows.
  std::vector<const Window*> windows;
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (GetWindowKindOf(window)) windows.push_back(window);
  }
  for (const Window* window : windows) {
    WindowListEntry* entry = GetWindowEntry(window);
    if (entry && callback(*entry)) return;
  }
}

void ShowOnlyKind(uint32_t value) {
  ForEachProgramWindow([&](const WindowListEntry& entry) {
    if (entry.kindData != 0) {
      (entry.kindData == value ? kLayerTraps.showWindow : kLayerTraps.hideWindow)(entry.window);
    }
    return false;
  });
}

void RedrawKindWindows() {
  ForEachProgramWindow([](const WindowListEntry& entry) {
    const WindowKindEntry* kind = FindWindowKind(entry.kindCode);
    if (kind && kind->redrawsWithAll) CallKindProc(entry.window, KindMessage::kRedraw, nullptr);
    return false;
  });
}

}  // namespace zq

// No plug-in is loaded yet, so no area has one and there are no external windows.

#include "shell/plugins/plugin_runtime.h"

namespace zq {

void SendEventToAreaObject(VariableObjectRecord&, AreaCall) {
  gExternalEvent.message = kNoPluginAnswer;
}
void SendObjectEventToPluginArea(VariableObjectRecord&, int32_t, int, int, int) {}

bool HandleExternalWindowEvent(const EventRecord&) { return false; }
bool MenuCommandToExternalWindow(MenuChoice) { return false; }
void KeyToExternalWindow(const EventRecord&) {}
void UpdateExternalWindows() {}

}  // namespace zq

// The plug-in areas of forms: no area has a plug-in command yet.

#include "shell/plugins/plugin_runtime.h"

namespace zq {

void SendEventToAreaObject(VariableObjectRecord&, AreaCall) {
  gExternalEvent.message = kNoPluginAnswer;
}
void SendObjectEventToPluginArea(VariableObjectRecord&, int32_t, int, int, int) {}

}  // namespace zq

#pragma once

#include "platform/ui/events.h"

namespace zq {

// Waits for the running process's next event while the others run. False for a null event.
bool GetProcessEvent(EventMask mask, EventRecord& event);

}  // namespace zq

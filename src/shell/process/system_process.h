#pragma once

#include "platform/ui/events.h"

// The system process: started by the first high-level event that is not the request to quit, it
// hands that event and those after it to the layer's processing of high-level events.

namespace zq {

inline EventRecord gFirstHighLevelEvent;
inline constexpr int32_t kSystemProcessStack = 32000;

// On the scheduler's stack. The events wait in the layer until the system process takes them.
void HandleHighLevelEvent(const EventRecord& event);
void SystemProcessMain();

}  // namespace zq

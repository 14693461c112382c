#pragma once

#include <functional>

#include "platform/system/error.h"
#include "platform/ui/events.h"

// The layer's processing of high-level events: each class and id may have a handler installed.

namespace zq {

inline constexpr Error kErrEventNotHandled{-1708};

using HighLevelHandler = std::function<Error(const EventRecord& event)>;
// An empty handler takes the installed one away. The id 0 stands for every id of the class.
void TbxInstallHighLevelHandler(FourCC eventClass, FourCC id, HighLevelHandler handler);
// The handler's answer; kErrEventNotHandled when there is none, or for another kind of event.
Error TbxProcessHighLevelEvent(const EventRecord& event);

}  // namespace zq

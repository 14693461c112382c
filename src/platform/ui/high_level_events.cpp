/*
 * Keeps a table of handlers by event class and id, and passes a high-level event to the one that
 * fits it best.
 */
#include "platform/ui/high_level_events.h"

#include <map>

namespace zq {
namespace {

// Made at its first use, so handlers can be installed even while other static objects are being
// set up.
std::map<std::pair<FourCC, FourCC>, HighLevelHandler>& Handlers() {
  static std::map<std::pair<FourCC, FourCC>, HighLevelHandler> handlers;
  return handlers;
}

}  // namespace

void TbxInstallHighLevelHandler(FourCC eventClass, FourCC id, HighLevelHandler handler) {
  if (handler) {
    Handlers()[{eventClass, id}] = std::move(handler);
  } else {
    Handlers().erase({eventClass, id});
  }
}

Error TbxProcessHighLevelEvent(const EventRecord& event) {
  if (event.what != kHighLevelEvent) return kErrEventNotHandled;
  // The handler for the exact id goes before the one for the whole class.
  for (const FourCC id : {event.highLevelId, FourCC{0}}) {
    const auto found = Handlers().find({event.message, id});
    // A copy, so that a handler may take itself away.
    if (found != Handlers().end()) return HighLevelHandler(found->second)(event);
  }
  return kErrEventNotHandled;
}

}  // namespace zq

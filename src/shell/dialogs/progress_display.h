#pragma once

#include <cstdint>

#include "platform/system/scoped.h"
#include "platform/ui/events.h"

namespace zq {

// What shows the progress of an operation for as long as it lives.
class ProgressDisplay : Pinned {
 public:
  virtual ~ProgressDisplay() = default;

  // Draws, then deals with the process's events. True when the user asks to stop.
  bool Update(int32_t count, int32_t total);

 protected:
  virtual Window* GetWindow() const = 0;
  virtual void Show(int32_t count, int32_t total) = 0;
  // A key, or a click or an update of its window. True to stop.
  virtual bool Handle(const EventRecord& event) = 0;

 private:
  bool Dispatch(const EventRecord& event);
};

}  // namespace zq

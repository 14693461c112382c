#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/scoped.h"
#include "platform/ui/events.h"

namespace zq {

// What shows the progress of an operation for as long as it lives. Escape, and the command key
// with a full stop, are its Stop button's keys; the quit key asks whether to stop and quit.
class ProgressDisplay : Pinned {
 public:
  virtual ~ProgressDisplay() = default;

  // Draws, then deals with the process's events. True when the user asks to stop.
  bool Update(int32_t count, int32_t total);

  // A stage of the operation begins; `unit` names what its count counts, of `total`.
  virtual void SetStage(std::string_view /*stage*/, std::string_view /*unit*/, int32_t /*total*/) {}
  // From here on Stop is disabled.
  virtual void FinishAlone() { stoppable_ = false; }

 protected:
  virtual Window* GetWindow() const = 0;
  virtual void Show(int32_t count, int32_t total) = 0;
  // A key, or a click or an update of its window. True to stop.
  virtual bool Handle(const EventRecord& event) = 0;
  // Shows that the Stop button's key was typed.
  virtual void FlashStop() {}

  bool IsStoppable() const { return stoppable_; }

 private:
  void ServeUpdates();
  bool Dispatch(const EventRecord& event);
  bool HandleKey(const EventRecord& event);

  bool stoppable_ = true;
};

}  // namespace zq

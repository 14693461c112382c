#pragma once

#include <memory>

#include "platform/system/scoped.h"

namespace zq {

struct ProcessRecord;
struct SavedGlobals;
struct Window;

// Acts for the owner of a window, with its record and its globals, for a scope that does not yield.
class [[nodiscard]] ScopedProcessContext : Pinned {
 public:
  explicit ScopedProcessContext(const Window* window) { EnterProcessContextOfWindow(window); }
  ~ScopedProcessContext() { LeaveProcessContext(); }

 private:
  void EnterProcessContextOfWindow(const Window* window);
  void LeaveProcessContext();

  int owner_ = 0;
  int savedNumber_ = 0;
  ProcessRecord* savedRecord_ = nullptr;
  std::shared_ptr<SavedGlobals> savedGlobals_;  // null when the owner's were in force already
  bool wasBlocked_ = false;
};

}  // namespace zq

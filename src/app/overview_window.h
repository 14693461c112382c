#pragma once

#include "platform/system/scoped.h"

namespace zq {

struct Window;

// Fills the frame behind every other window, and says which database is open and what can be done
// with it. The frame's title names the database for as long as this exists.
class OverviewWindow : Pinned {
 public:
  OverviewWindow();
  ~OverviewWindow();

  // After anything that may have changed which files are open.
  void Refresh() const;

 private:
  Window* window_;
};

}  // namespace zq

#pragma once

#include <string>
#include <vector>

#include "platform/system/scoped.h"

namespace zq {

struct Window;

// What the user should know of the open database before choosing an operation, one line each.
std::vector<std::string> DatabaseNotes();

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

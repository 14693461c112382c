#pragma once

#include "platform/system/scoped.h"

namespace zq {

struct Window;

// While it exists, a small picture in the frame's corner says that the data file is being written.
// It never takes the focus and serves no events, so it is for a scope that does not yield.
class [[nodiscard]] FlushIndicator : Pinned {
 public:
  FlushIndicator();
  ~FlushIndicator();

 private:
  Window* window_ = nullptr;
};

}  // namespace zq

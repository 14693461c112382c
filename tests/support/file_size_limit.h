#pragma once

#include <sys/resource.h>

#include <csignal>

#include "platform/system/scoped.h"

namespace zq::test {

// While this lasts, a write that would take any file of the process past `limit` bytes fails, as on
// a full disk, on whatever thread it is made.
class ScopedFileSizeLimit : Pinned {
 public:
  explicit ScopedFileSizeLimit(rlim_t limit) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int);
};

}  // namespace zq::test

#pragma once

#include <csignal>
#include <utility>
#include <vector>

namespace zq {

// For as long as this lives, a signal that would end the program is only noted. It takes its course
// afterwards. A signal mask would not do: each process's context has its own.
class DeferredSignals {
 public:
  DeferredSignals();
  ~DeferredSignals();
  DeferredSignals(const DeferredSignals&) = delete;
  DeferredSignals& operator=(const DeferredSignals&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> former_;
};

}  // namespace zq

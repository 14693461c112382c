#pragma once

#include "chart/host/host_call_block.h"

namespace zq {

// The one seam between the chart module and its host. In the program the host's side does
// nothing: every service returns at once and the block comes back as the module filled it.
void CallHostGateway(HostService service, HostCallBlock& block);

// Whether the host's side is the inert one, which answers nothing and takes nothing over.
bool HostIsInert();

// Replaces the host's side for as long as it lives (the tests' host); null puts back the inert one.
class [[nodiscard]] ScopedHostServiceProcedure {
 public:
  explicit ScopedHostServiceProcedure(HostServiceProcedure procedure);
  ~ScopedHostServiceProcedure();
  ScopedHostServiceProcedure(const ScopedHostServiceProcedure&) = delete;
  ScopedHostServiceProcedure& operator=(const ScopedHostServiceProcedure&) = delete;

 private:
  HostServiceProcedure saved_;
};

// The selector as the host receives it: positive ones are negated.
constexpr int16_t HostSelector(HostService service) {
  const auto selector = static_cast<int16_t>(service);
  return selector > 0 ? int16_t(-selector) : selector;
}

}  // namespace zq

/*
 * Routes host calls through one replaceable function pointer that starts out inert, and lets a
 * scoped object swap it and put it back.
 */
#include "chart/host/host_gateway.h"

namespace zq {
namespace {

void InertHost(int16_t, HostCallBlock&) {}

HostServiceProcedure gHostServiceProcedure = InertHost;

}  // namespace

void CallHostGateway(HostService service, HostCallBlock& block) {
  gHostServiceProcedure(HostSelector(service), block);
}

bool HostIsInert() { return gHostServiceProcedure == InertHost; }

ScopedHostServiceProcedure::ScopedHostServiceProcedure(HostServiceProcedure procedure)
    : saved_(gHostServiceProcedure) {
  gHostServiceProcedure = procedure ? procedure : InertHost;
}

// Scopes that nest must end in reverse order, or an older procedure comes back too early.
ScopedHostServiceProcedure::~ScopedHostServiceProcedure() { gHostServiceProcedure = saved_; }

}  // namespace zq

#pragma once

#include <cstdint>

#include "foundation/memory/zone.h"
#include "platform/system/error.h"

namespace zq {

// The least that the low-memory handler tries to free: 0 until a zone has been reserved, then more
// the smaller the zone.
int32_t LowMemoryReserve();

// What the private zone is when a structure does not say.
inline constexpr int32_t kUsualZoneSize = 0x200000;

// Replaces the private zone by one of the size asked for (the structure's 'mem!' -2), or by the
// largest smaller one that can be had. kErrMemoryFull when there is none.
Error ReserveMemoryZone(int32_t size);

// A block kept aside for the moment when memory runs out; the scheduler makes it again later.
void HoldSpareMemoryBlock();
// The bytes freed: 0 when it was not held.
int32_t ReleaseSpareMemoryBlock();
bool HasSpareMemoryBlock();

}  // namespace zq

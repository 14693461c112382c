#include "shell/settings/memory_settings.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int32_t kLeastZoneSize = 0x10000;
// The setting may be damaged, and a larger zone would gain nothing.
constexpr int32_t kLargestZoneSize = 0x4000000;
constexpr int32_t kZoneSizeUnit = 2048;
constexpr int32_t kShrinkStep = 0x8000;
constexpr int32_t kSpareBlockSize = 64'000;

RawHandle gSpareMemoryBlock;
int32_t gLowMemoryReserve = 0;

// The smaller the zone, the more is asked for when memory runs out.
int32_t ReserveBeside(int32_t zoneSize) {
  return static_cast<int32_t>(std::clamp<int64_t>((6'000'000LL - zoneSize) * 22 / 100, 0, 0x80000));
}

}  // namespace

Error ReserveMemoryZone(int32_t size) {
  for (;; size -= kShrinkStep) {
    size = std::clamp(size, kLeastZoneSize, kLargestZoneSize) / kZoneSizeUnit * kZoneSizeUnit;
    if (InitMemoryZone(size)) break;
    if (size == kLeastZoneSize) return kErrMemoryFull;
  }
  gLowMemoryReserve = ReserveBeside(size);
  return kNoErr;
}

int32_t LowMemoryReserve() { return gLowMemoryReserve; }

void HoldSpareMemoryBlock() {
  if (!gSpareMemoryBlock) gSpareMemoryBlock = TbxNewHandle(kSpareBlockSize);
}

int32_t ReleaseSpareMemoryBlock() {
  const int32_t size = gSpareMemoryBlock.Size();
  DisposeHandleIfAny(std::exchange(gSpareMemoryBlock, nullptr));
  return size;
}

bool HasSpareMemoryBlock() { return bool(gSpareMemoryBlock); }

}  // namespace zq

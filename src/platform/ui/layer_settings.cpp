/*
 * Keeps the settings and flags in globals; a selector not set before gives 0 as its former value.
 */
#include "platform/ui/layer_settings.h"

#include <map>
#include <utility>

namespace zq {
namespace {

std::map<int, int32_t> gLayerSettings;
uint16_t gDrawFlags = 0;

}  // namespace

int32_t TbxLayerSetting(int selector, int32_t value) {
  return std::exchange(gLayerSettings[selector], value);
}

void TbxSetDrawFlags(uint16_t mask, uint16_t value) {
  // Bits outside the mask stay: 5 with mask 3 and value 2 becomes 6.
  gDrawFlags = (gDrawFlags & ~mask) | (value & mask);
}

}  // namespace zq

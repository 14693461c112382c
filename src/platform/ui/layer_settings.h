#pragma once

#include <cstdint>

// Switches that the program hands to the layer. They are kept and given back, and have no effect on
// this desktop.

namespace zq {

inline constexpr int kWindowStyleSetting = 31;

// Sets a numbered setting and gives its former value.
int32_t TbxLayerSetting(int selector, int32_t value);
void TbxSetDrawFlags(uint16_t mask, uint16_t value);
inline void TbxSetPopupActive(bool) {}

}  // namespace zq

#pragma once

#include <cstdint>

// A small program-wide table of up to 15 numbers, each under an id.

namespace zq {

// A value of 0 ends the table at that id: it goes, with every id that was stored after it.
void SetIdValue(int32_t id, int32_t value);
// 0 when absent.
int32_t LookupIdValue(int32_t id);

}  // namespace zq

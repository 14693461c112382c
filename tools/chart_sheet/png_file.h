#pragma once

#include "platform/graphics/bitmap.h"

namespace zq {

// The bitmap's pixels as a PNG file; false when it cannot be written.
bool WritePngFile(const BitMap& bits, const char* path);

}  // namespace zq

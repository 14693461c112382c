#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/graphics/picture.h"

namespace zq {

// Names an image in 32 bits. The low word is a resource id; the high word is 0 for a colour icon,
// 1 for a picture of the layer's chain and 2 for a picture of the structure file. 0 names nothing.
using IconRef = uint32_t;

struct DecodedIconRef {
  int16_t iconId = 0;
  PicHandle picture;
};
DecodedIconRef DecodeIconRef(IconRef icon);

// Width and height; (0, 0) when there is no such image.
Point GetIconRefSize(IconRef icon);

// Draws the image at its own size. An icon that is not active loses its colours.
void DrawIconRef(IconRef icon, Point topLeft, bool active = true);

}  // namespace zq

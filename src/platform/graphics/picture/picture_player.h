#pragma once

#include "platform/graphics/picture.h"

namespace zq {

// Sends the opcodes of a picture to the current port's primitives. The hook may be null.
void PlayPicture(ByteSpan picture, const Rect& destination, PicturePixelHook hook);

}  // namespace zq

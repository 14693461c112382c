#pragma once

#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"

typedef struct _cairo cairo_t;

// A recorded page played into a cairo context as drawing, not as pixels: text as text in the face
// and size of the screen's fonts, at the places where the screen puts each character; lines and
// shapes as paths; patterns as repeated 8 by 8 images; images at their own resolution; the clip
// as a clip. What has no such form (drawing that inverts what lies beneath, or that depends on it
// in another way) is left out while the page is played, and its part of the page is then drawn
// once more, alone, as an image at `resolution` dots an inch, over what is there.
//
// The context's user space is the page's: one unit a point, (0, 0) at the page's corner.

namespace zq {

// False when cairo failed.
bool PaintVectorPage(cairo_t* context, ByteSpan picture, const Rect& page, int resolution);

}  // namespace zq

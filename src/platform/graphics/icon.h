#pragma once

#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/region.h"
#include "platform/memory/handle.h"

namespace zq {

// A decoded 'cicn' resource, as a value: to draw it in other colours, recolour a copy's image.
struct ColourIcon {
  PixelBuffer image;  // in colour, with its top left corner at (0, 0)
  PixelBuffer mask;   // black where the icon is opaque

  const Rect& Bounds() const { return image.Bounds(); }
};

// The bytes of the resource. Null for malformed ones; none for an icon of over 256 colours.
std::unique_ptr<ColourIcon> DecodeColourIcon(ByteSpan bytes);
Bytes EncodeColourIcon(const ColourIcon& icon);

// Null when the resource is missing or malformed.
std::unique_ptr<ColourIcon> TbxGetCIcon(int16_t id);
// Draws the icon through its mask, scaled to the rectangle, whatever the port's colours.
void TbxPlotCIcon(const Rect& rect, const ColourIcon& icon);

// An 'ICON' resource is 32 by 32 bits. Nil when missing.
inline constexpr int kIconSize = 32;
RawHandle TbxGetIcon(int16_t id);
// Draws it in the port's colours, scaled to the rectangle. Nothing for nil or too few bytes.
void TbxPlotIcon(const Rect& rect, RawHandle icon);

}  // namespace zq

#pragma once

#include <cstdint>
#include <functional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/region.h"
#include "platform/memory/handle.h"
#include "platform/system/error.h"
#include "platform/system/fixed_point.h"

// The module's own memory bitmaps: pictures and objects drawn into them to be turned, copied to
// the clipboard or into chart blobs, or to find the inked part of an image. Pixel rows are whole
// 16-bit words, the leftmost pixel in the highest bits. This layer draws at two depths only, one
// bit and the screen's 32: bitmaps of the others can be made, copied as rows and turned, but not
// drawn into or shown.

namespace zq {

struct ChartArea;
struct DrawObject;

inline constexpr Error kErrBitmapTooWide{25};
inline constexpr int16_t kLongestBitmapRow = 8191;  // bytes
// The depth of the screen's pixels, which the module's off-screen drawing takes.
inline constexpr int16_t kScreenDepth = 32;

struct OffscreenBitmap {
  RawHandle memory;  // the pixel rows, or none
  int32_t size = 0;  // rows times row bytes
  bool temporary = false;
  int16_t depth = 1;  // bits a pixel: 1, 2, 4, 8, 16 or 32
  int16_t rowBytes = 0;
  Rect bounds;
};

// What is drawn into a bitmap: called with the bitmap's port current.
using OffscreenDrawing = std::function<void(ChartArea& area)>;

// Row bytes in whole words and the size of the pixels; false, with nothing stored, when a row
// would take more than 8191 bytes.
bool ComputeBitmapSize(int16_t& rowBytes, int32_t& size, int16_t depth, const Rect& rect);
// Error 25 for a row too long, else the memory's error. This layer has no temporary memory, so
// the bitmap is always in ordinary memory.
[[nodiscard]] Error NewOffscreenBitmap(ChartArea& area, bool tryTemporary, int16_t depth,
                                       const Rect& rect, OffscreenBitmap& bitmap);
void DisposeOffscreenBitmap(ChartArea& area, OffscreenBitmap& bitmap);
void LockOffscreenBitmap(ChartArea& area, OffscreenBitmap& bitmap);
void UnlockOffscreenBitmap(ChartArea& area, OffscreenBitmap& bitmap);
// The layer's view of the pixels; without a base address for depths that it does not draw.
BitMap OffscreenToBitMap(ChartArea& area, const OffscreenBitmap& bitmap);
// A copy with pixels of its own, in ordinary memory; without memory when they could not be made.
// Nothing here calls this: no off-screen image is copied to a second one.
[[nodiscard]] Error DuplicateOffscreenBitmap(ChartArea& area, const OffscreenBitmap& bitmap,
                                             OffscreenBitmap& copy);

// Draws into the bits through a port of their own, with the current port's pen and font, clipped
// to the bits; the current port comes back afterwards.
void DrawIntoBitMapPort(ChartArea& area, const BitMap& bits, const OffscreenDrawing& drawing);
// The same for a bitmap of one bit or of the screen's depth; at other depths nothing is drawn.
void DrawIntoOffscreen(ChartArea& area, OffscreenBitmap& bitmap, const OffscreenDrawing& drawing);
// Copies to the current port: one-bit bitmaps always, deeper ones when the module draws in colour
// and the depth is the screen's.
// Nothing here calls this: images reach the port from their bit maps.
void CopyOffscreenToPort(ChartArea& area, OffscreenBitmap& bitmap, const Rect& source,
                         const Rect& destination, TransferMode mode, const Region* mask);
void CopyPixMapToPort(ChartArea& area, const BitMap& bits, const Rect& source,
                      const Rect& destination, TransferMode mode, const Region* mask);
// From bitmap to bitmap: rows as they are when the rectangles have one size or the source is one
// bit, else scaled through the layer (which scales the depths it draws).
void CopyOffscreen(ChartArea& area, OffscreenBitmap& source, OffscreenBitmap& destination,
                   const Rect& sourceRect, const Rect& destinationRect, TransferMode mode,
                   const Region* mask);

// The bounds, trimmed to the set pixels for a one-bit bitmap; an empty image has bottom = top.
Rect GetOffscreenInkBounds(ChartArea& area, const OffscreenBitmap& bitmap);
// The box round the set pixels of one-bit bits, in their coordinates; all zero when there are none.
Rect GetBitMapInkBounds(const BitMap& bits);
// Moves each edge by the white margin of the bits on that side, when they have any ink.
void TrimRectToInk(Rect& rect, const BitMap& bits);

// Turns the part `source` of a bitmap (scaled to `size` first when the sizes differ) by `degrees`
// counter-clockwise into a new bitmap of the same depth, pixel by nearest pixel; `turned` has no
// memory when it could not be made.
[[nodiscard]] Error RotateOffscreen(ChartArea& area, Fixed degrees, const Rect& source,
                                    const Rect& size, OffscreenBitmap& bitmap,
                                    OffscreenBitmap& turned);
// The bounds of a width and height turned by `degrees` about their centre, as RotateOffscreen
// makes them.
Rect TurnedBitmapBounds(Fixed degrees, int32_t width, int32_t height);
// Of an image of the width and height, the pixels that the part `part` of its turned bounds is
// made from, with a pixel more on every side, within the image (from (0, 0)).
Rect TurnedPartSource(Fixed degrees, int32_t width, int32_t height, const Rect& part);
// Turns only the part `part` of the turned bounds of an image of the width and height, from a
// bitmap that holds the pixels `held` of the image; what it does not hold stays white. The work is
// the part's, whatever the image's size. `turned` has no memory when nothing was made.
[[nodiscard]] Error RotateOffscreenPart(ChartArea& area, Fixed degrees, int32_t width,
                                        int32_t height, const OffscreenBitmap& source,
                                        const Rect& held, const Rect& part,
                                        OffscreenBitmap& turned);
// The object drawn at 100 % into a new bitmap of the depth (one bit for a placeholder); false
// when the bitmap could not be made.
bool RenderObjectAt100(ChartArea& area, const DrawObject& object, int16_t depth,
                       OffscreenBitmap& bitmap);

}  // namespace zq

/*
 * Holds images in memory handles together with their depth, row length and bounds, and draws into,
 * copies, measures and turns them. One-bit and screen-depth images can be wrapped as a BitMap for
 * the drawing layer; pixels of other depths are reached only through PixelAt and PutPixel. A turn
 * works backwards: the bounds of the turned image are found first, then each of its pixels is
 * walked back to the image pixel it came from. Handles are locked while raw addresses into them
 * are in use by the layer, and whoever receives a new bitmap disposes of it.
 */
#include "chart/view/offscreen_bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "chart/chart_area.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/object_drawing.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/memory.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

bool HasColour() { return gChart == nullptr || gChart->hasColour; }

// The depths that the layer draws into, as its own.
std::optional<Depth> LayerDepth(int16_t depth) {
  if (depth == 1) return Depth::kMono;
  if (depth == kScreenDepth) return Depth::kColour;
  return std::nullopt;
}

// A handle shorter than the recorded size counts as having no pixels, so callers need only test
// for null before working out row addresses from the bounds.
uint8_t* PixelsOf(const OffscreenBitmap& bitmap) {
  return bitmap.memory && bitmap.memory.Size() >= bitmap.size ? bitmap.memory.Data() : nullptr;
}

// Pixel `h` of a row of `depth` bits a pixel, the leftmost in the highest bits.
uint32_t PixelAt(const uint8_t* row, int32_t h, int16_t depth) {
  switch (depth) {
    case 32: {
      uint32_t pixel;
      std::memcpy(&pixel, row + size_t(h) * 4, 4);
      return pixel;
    }
    case 16: {
      uint16_t pixel;
      std::memcpy(&pixel, row + size_t(h) * 2, 2);
      return pixel;
    }
    case 8: return row[h];
    default: {
      const int32_t bit = h * depth;
      // At 4 bits, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half. Pixel 2
      // starts at bit 8 and gets shift 4, the high half.
      const int shift = 8 - depth - bit % 8;
      return (row[bit / 8] >> shift) & ((1u << depth) - 1);
    }
  }
}

// One-bit pixels are set; 8, 16 and 32-bit ones stored; 2 and 4-bit ones combined with what the
// erased pixel holds.
void PutPixel(uint8_t* row, int32_t h, int16_t depth, uint32_t pixel) {
  switch (depth) {
    case 32: std::memcpy(row + size_t(h) * 4, &pixel, 4); return;
    case 16: {
      const uint16_t narrow = uint16_t(pixel);
      std::memcpy(row + size_t(h) * 2, &narrow, 2);
      return;
    }
    case 8: row[h] = uint8_t(pixel); return;
    case 1:
      // A zero pixel changes nothing here, so a caller that writes over old contents has to clear
      // the bit first, as CopyOffscreen does.
      if (pixel) row[h / 8] |= uint8_t(0x80 >> (h % 8));
      return;
    default: {
      if (pixel == 0) return;
      const int32_t bit = h * depth;
      const int shift = 8 - depth - bit % 8;
      const uint8_t mask = uint8_t(((1u << depth) - 1) << shift);
      // The ones outside the mask leave the neighbours in the byte as they are; within it only
      // bits set in both the old and the new pixel stay.
      row[bit / 8] &= uint8_t(~mask | uint8_t(pixel << shift));
    }
  }
}

// A point turned as the module turns: v grows upward while it turns.
// In 16.16, held in 64 bits: the corners of a wide bitmap lie near the ends of the 32-bit range,
// and the walk over its pixels adds the steps up.
struct Turned {
  int64_t h = 0, v = 0;
};
// Takes v growing downward and returns it growing upward. At 90 degrees (sine 1, cosine 0) the
// point h 2, v 0 becomes h 0, v 2, which lies above the centre.
Turned RotateCorner(int32_t h, int32_t v, Fract sine, Fract cosine) {
  const Fixed x = TbxLong2Fix(h), y = TbxLong2Fix(-v);
  return {int64_t(TbxFracMul(x, cosine)) - TbxFracMul(y, sine),
          int64_t(TbxFracMul(y, cosine)) + TbxFracMul(x, sine)};
}

// The turn of a width and height about their centre: the bounds of the turned rectangle, where its
// first pixel lands and the steps from one pixel to the next along a row and down a column.
struct Rotation {
  Rect bounds;
  Turned start, columnStep, rowStep;
};
Rotation ComputeRotation(Fixed degrees, int32_t width, int32_t height) {
  const Fixed radians = DegreesToRadians(degrees);
  const Fract sine = TbxFracSin(radians), cosine = TbxFracCos(radians);
  const int32_t hw = width / 2, hh = height / 2;
  // The order is top-left, top-right, bottom-right, bottom-left, and the steps below rely on it.
  // Halves are whole pixels, so a width of 5 runs from -3 to 2 about the centre.
  const std::array<Turned, 4> corners{
      RotateCorner(hw - width, hh - height, sine, cosine),
      RotateCorner(hw, hh - height, sine, cosine),
      RotateCorner(hw, hh, sine, cosine),
      RotateCorner(hw - width, hh, sine, cosine),
  };
  int64_t leastH = corners[0].h, mostH = corners[0].h, leastV = corners[0].v, mostV = corners[0].v;
  for (const Turned& corner : corners) {
    leastH = std::min(leastH, corner.h), mostH = std::max(mostH, corner.h);
    leastV = std::min(leastV, corner.v), mostV = std::max(mostV, corner.v);
  }
  Rotation rotation;
  // The greatest upward v becomes the top, hence the minus signs and the exchange of most and
  // least. The bounds are relative to the centre, so top and left are usually negative.
  rotation.bounds = {-FixRound(Saturated(mostV)), FixRound(Saturated(leastH)),
                     -FixRound(Saturated(leastV)), FixRound(Saturated(mostH))};
  rotation.start = corners[0];
  // An empty side counts as 1 so that the divisions below have no zero divisor.
  const int32_t w = std::max(width, 1), h = std::max(height, 1);
  // Each step is the difference of two corners shared out over the pixels between them. The
  // division drops a fraction of 1/65536 of a pixel, which adds up over a long row.
  rotation.columnStep = {(corners[1].h - corners[0].h) / w, (corners[1].v - corners[0].v) / w};
  rotation.rowStep = {(corners[3].h - corners[0].h) / h, (corners[3].v - corners[0].v) / h};
  return rotation;
}

// Runs of zero bytes at the start of each row, scanning whole words first.
bool RowIsEmpty(const uint8_t* row, int32_t rowBytes) {
  int32_t at = 0;
  for (; at + 4 <= rowBytes; at += 4) {
    uint32_t word;
    std::memcpy(&word, row + at, 4);
    if (word) return false;
  }
  for (; at < rowBytes; ++at)
    if (row[at]) return false;
  return true;
}

// The number of leading (from the left) and trailing clear pixels of a byte.
int LeadingClear(uint8_t byte) {
  int n = 0;
  while (n < 8 && !(byte & (0x80 >> n))) ++n;
  return n;
}
int TrailingClear(uint8_t byte) {
  int n = 0;
  while (n < 8 && !(byte & (1 << n))) ++n;
  return n;
}

}  // namespace

bool ComputeBitmapSize(int16_t& rowBytes, int32_t& size, int16_t depth, const Rect& rect) {
  const int64_t bits = int64_t(rect.Width()) * depth;
  // Rows are rounded up to whole 16-bit words: 16 one-bit pixels take 2 bytes and 17 take 4. A
  // width of 0 still gives 2 bytes, as -1 / 16 is 0.
  const int64_t row = (bits - 1) / 16 * 2 + 2;
  if (row > kLongestBitmapRow) return false;
  const int64_t total = row * std::max<int64_t>(rect.Height(), 0);
  if (total > std::numeric_limits<int32_t>::max()) return false;
  // The results are stored only once both limits have been checked, so a caller's values are
  // unchanged when false is returned.
  rowBytes = int16_t(row);
  size = int32_t(total);
  return true;
}

// On failure the bitmap passed in keeps its old value. On success it is overwritten without
// disposing of any memory it held, and the caller owns the new handle. An image whose total size
// passes 32 bits gets the same error as one with too long a row.
Error NewOffscreenBitmap(ChartArea&, bool, int16_t depth, const Rect& rect,
                         OffscreenBitmap& bitmap) {
  int16_t rowBytes = 0;
  int32_t size = 0;
  if (!ComputeBitmapSize(rowBytes, size, depth, rect)) return kErrBitmapTooWide;
  const RawHandle memory = TbxNewHandle(size);
  if (!memory) return TbxMemError();
  std::memset(memory.Data(), 0, size_t(size));
  bitmap = {memory, size, false, depth, rowBytes, rect};
  return kNoErr;
}

void DisposeOffscreenBitmap(ChartArea&, OffscreenBitmap& bitmap) {
  if (bitmap.memory) TbxDisposeHandle(bitmap.memory);
  // Clearing the handle makes a second call do nothing and makes PixelsOf return null for this
  // bitmap.
  bitmap.memory = RawHandle();
}

void LockOffscreenBitmap(ChartArea&, OffscreenBitmap& bitmap) {
  // Temporary bitmaps are left out of locking and unlocking alike, so the two calls stay paired.
  if (bitmap.memory && !bitmap.temporary) TbxHLock(bitmap.memory);
}

void UnlockOffscreenBitmap(ChartArea&, OffscreenBitmap& bitmap) {
  if (bitmap.memory && !bitmap.temporary) TbxHUnlock(bitmap.memory);
}

BitMap OffscreenToBitMap(ChartArea&, const OffscreenBitmap& bitmap) {
  BitMap bits;
  bits.rowBytes = bitmap.rowBytes;
  bits.bounds = bitmap.bounds;
  // At any other depth the address is not filled in, and the functions here that take a BitMap
  // test for it before they touch pixels.
  if (const std::optional<Depth> depth = LayerDepth(bitmap.depth)) {
    bits.depth = *depth;
    bits.baseAddr = PixelsOf(bitmap);
  }
  return bits;
}

Error DuplicateOffscreenBitmap(ChartArea&, const OffscreenBitmap& bitmap, OffscreenBitmap& copy) {
  copy = bitmap;
  copy.temporary = false;
  // The assignment above made both bitmaps share one handle; this replaces it with a copy of the
  // memory, so that each can be disposed of separately. If the copy fails, only the new bitmap is
  // left without memory.
  copy.memory = bitmap.memory ? TbxHandToHand(bitmap.memory) : RawHandle();
  if (bitmap.memory && !copy.memory) return TbxMemError();
  return kNoErr;
}

// Runs the drawing in a temporary port over the pixels, with the pen and text settings of the
// current port. Visible and clip regions are the whole bitmap, and coordinates are those of its
// bounds. The port lives on this stack frame, so the drawing must not keep a pointer to it.
void DrawIntoBitMapPort(ChartArea& area, const BitMap& bits, const OffscreenDrawing& drawing) {
  if (!bits.baseAddr) return;
  Port* const saved = TbxGetPort();
  Port port(bits);
  port.pen = saved->pen;
  port.text = saved->text;
  port.visRgn = Region(bits.bounds);
  port.clipRgn = Region(bits.bounds);
  const ScopedPort current(&port);
  drawing(area);
}

void DrawIntoOffscreen(ChartArea& area, OffscreenBitmap& bitmap, const OffscreenDrawing& drawing) {
  if (!LayerDepth(bitmap.depth)) return;
  // Locked before OffscreenToBitMap takes the raw address, which would go stale if the handle's
  // memory moved during the drawing.
  LockOffscreenBitmap(area, bitmap);
  DrawIntoBitMapPort(area, OffscreenToBitMap(area, bitmap), drawing);
  UnlockOffscreenBitmap(area, bitmap);
}

void CopyOffscreenToPort(ChartArea& area, OffscreenBitmap& bitmap, const Rect& source,
                         const Rect& destination, TransferMode mode, const Region* mask) {
  // One-bit images are shown with or without colour; others only when there is colour and their
  // depth is the screen's. Anything else is skipped silently.
  const bool shown = bitmap.depth == 1 || (HasColour() && bitmap.depth == kScreenDepth);
  if (!shown || !PixelsOf(bitmap)) return;
  LockOffscreenBitmap(area, bitmap);
  if (bitmap.depth == 1)
    TbxCopyBits(OffscreenToBitMap(area, bitmap), TbxGetPort()->portBits, source, destination, mode,
                mask);
  else
    CopyPixMapToPort(area, OffscreenToBitMap(area, bitmap), source, destination, mode, mask);
  UnlockOffscreenBitmap(area, bitmap);
}

void CopyPixMapToPort(ChartArea&, const BitMap& bits, const Rect& source, const Rect& destination,
                      TransferMode mode, const Region* mask) {
  if (bits.baseAddr) TbxCopyBits(bits, TbxGetPort()->portBits, source, destination, mode, mask);
}

void CopyOffscreen(ChartArea& area, OffscreenBitmap& source, OffscreenBitmap& destination,
                   const Rect& sourceRect, const Rect& destinationRect, TransferMode mode,
                   const Region* mask) {
  const uint8_t* from = PixelsOf(source);
  uint8_t* to = PixelsOf(destination);
  if (!from || !to) return;
  LockOffscreenBitmap(area, source);
  LockOffscreenBitmap(area, destination);
  const bool sameSize = sourceRect.Width() == destinationRect.Width() &&
                        sourceRect.Height() == destinationRect.Height();
  // Only a plain copy between equal sizes and depths can be done pixel by pixel here, and this
  // also serves the depths that the layer does not draw.
  if (sameSize && source.depth == destination.depth && mode == TransferMode::kSrcCopy && !mask) {
    // Rows as they are, at any depth: the rectangles as runs of pixels of the bitmaps.
    const Rect wanted = sourceRect.Intersection(source.bounds);
    for (int v = wanted.top; v < wanted.bottom; ++v) {
      // Maps the row from source to destination coordinates: with source top 10 and destination
      // top 50, row 12 goes to 52. Rows and columns that land outside the destination's bounds are
      // skipped.
      const int dv = v - sourceRect.top + destinationRect.top;
      if (dv < destination.bounds.top || dv >= destination.bounds.bottom) continue;
      const uint8_t* row = from + size_t(v - source.bounds.top) * size_t(source.rowBytes);
      uint8_t* out = to + size_t(dv - destination.bounds.top) * size_t(destination.rowBytes);
      for (int h = wanted.left; h < wanted.right; ++h) {
        const int dh = h - sourceRect.left + destinationRect.left;
        if (dh < destination.bounds.left || dh >= destination.bounds.right) continue;
        const int32_t at = dh - destination.bounds.left;
        // PutPixel only sets one-bit pixels, so without this a black pixel of the old image would
        // show through a white one of the new.
        if (destination.depth == 1) out[at / 8] &= uint8_t(~(0x80 >> (at % 8)));
        PutPixel(out, at, destination.depth, PixelAt(row, h - source.bounds.left, source.depth));
      }
    }
  } else {
    // Scaling, masks, other modes and changes of depth are left to the layer, which gets an
    // address only for the depths that LayerDepth knows.
    TbxCopyBits(OffscreenToBitMap(area, source), OffscreenToBitMap(area, destination), sourceRect,
                destinationRect, mode, mask);
  }
  UnlockOffscreenBitmap(area, destination);
  UnlockOffscreenBitmap(area, source);
}

// Finds the smallest rectangle around the set pixels, in the coordinates of the bitmap's bounds.
// An empty rectangle stands for a blank image and equally for one that is not one-bit or has no
// pixels.
Rect GetBitMapInkBounds(const BitMap& bits) {
  if (!bits.baseAddr || bits.depth != Depth::kMono || bits.rowBytes <= 0) return {};
  const int rows = bits.bounds.Height(), width = bits.bounds.Width();
  const auto row = [&](int v) { return bits.baseAddr + ptrdiff_t(v) * bits.rowBytes; };
  int top = 0;
  while (top < rows && RowIsEmpty(row(top), bits.rowBytes)) ++top;
  if (top == rows) return {};
  // The loop below needs no lower limit: the row at top is known to hold a set bit, so it stops
  // there at the latest.
  int bottom = rows;
  while (RowIsEmpty(row(bottom - 1), bits.rowBytes)) --bottom;
  int left = width, right = 0;
  for (int v = top; v < bottom; ++v) {
    const uint8_t* pixels = row(v);
    for (int byte = 0; byte < bits.rowBytes; ++byte) {
      if (!pixels[byte]) continue;
      // For 0x18 in byte 2, three clear pixels lead, so the left edge is 16 + 3 = 19. Below, three
      // trail, so the right edge is 16 + 8 - 3 = 21, one past the last set pixel.
      left = std::min(left, byte * 8 + LeadingClear(pixels[byte]));
      break;
    }
    for (int byte = bits.rowBytes - 1; byte >= 0; --byte) {
      if (!pixels[byte]) continue;
      right = std::max(right, byte * 8 + 8 - TrailingClear(pixels[byte]));
      break;
    }
  }
  right = std::min(right, width);  // bits in the padding of a row lie outside the image
  if (left >= right) return {};
  return Rect{bits.bounds.top + top, bits.bounds.left + left, bits.bounds.top + bottom,
              bits.bounds.left + right};
}

// Deeper images count as ink throughout. A blank one-bit image gives a rectangle of no height at
// the top that keeps the full width, rather than an all-zero one.
Rect GetOffscreenInkBounds(ChartArea& area, const OffscreenBitmap& bitmap) {
  if (bitmap.depth != 1) return bitmap.bounds;
  const Rect ink = GetBitMapInkBounds(OffscreenToBitMap(area, bitmap));
  if (ink.IsEmpty())
    return {bitmap.bounds.top, bitmap.bounds.left, bitmap.bounds.top, bitmap.bounds.right};
  return ink;
}

// Takes the blank margins of the image off the rectangle, which may lie elsewhere than the image's
// bounds: if rows 10 to 89 of 100 hold ink, both top and bottom move inward by 10. The margins are
// not scaled. A blank image leaves the rectangle unchanged.
void TrimRectToInk(Rect& rect, const BitMap& bits) {
  const Rect ink = GetBitMapInkBounds(bits);
  if (ink.IsEmpty()) return;
  rect.top += ink.top - bits.bounds.top;
  rect.left += ink.left - bits.bounds.left;
  rect.bottom -= bits.bounds.bottom - ink.bottom;
  rect.right -= bits.bounds.right - ink.right;
}

// The result is relative to the image's centre, not to its corner: a 4 by 2 image turned by 90
// degrees gives top -2, left -1, bottom 2, right 1.
Rect TurnedBitmapBounds(Fixed degrees, int32_t width, int32_t height) {
  return ComputeRotation(degrees, width, height).bounds;
}

namespace {

// The walk back from the turned bounds to the image: where the centre of the pixel (r, c) of the
// turned bounds (from its top-left) came from.
struct BackWalk {
  Rotation back;
  int32_t width, height, hw, hh;

  // The opposite turn is computed for the size of the turned bounds, since that is the rectangle
  // being walked. The negation is made in 64 bits because the lowest 32-bit value has no positive
  // counterpart.
  BackWalk(Fixed degrees, int32_t imageWidth, int32_t imageHeight, const Rect& turnedBounds)
      : back(ComputeRotation(Saturated(-int64_t(degrees)), turnedBounds.Width(),
                             turnedBounds.Height())),
        width(imageWidth),
        height(imageHeight),
        hw(imageWidth / 2),
        hh(imageHeight / 2) {}
  // Half a row step and half a column step move the point from the pixel's corner to its centre.
  Turned At(int64_t r, int64_t c) const {
    return {back.start.h + back.rowStep.h * r + (back.rowStep.h + back.columnStep.h) / 2 +
                back.columnStep.h * c,
            back.start.v + back.rowStep.v * r + (back.rowStep.v + back.columnStep.v) / 2 +
                back.columnStep.v * c};
  }
  // The image's pixel under a point of the walk.
  int64_t Column(const Turned& at) const { return (at.h >> 16) + (width - hw); }
  // The shift rounds down, also below zero, so pixels next to the centre are no wider than the
  // rest. With height 2, a point half a pixel above the centre gives -1 + 1 = 0, the first row.
  int64_t Row(const Turned& at) const { return ((-at.v) >> 16) + (height - hh); }
};

}  // namespace

// Tells which rectangle of the image is needed to turn just one part of the result. It is in
// pixels of the image from its top-left, the same terms as `held` in RotateOffscreenPart.
Rect TurnedPartSource(Fixed degrees, int32_t width, int32_t height, const Rect& part) {
  if (width <= 0 || height <= 0) return {};
  const Rect turned = TurnedBitmapBounds(degrees, width, height);
  const Rect wanted = part.Intersection(turned);
  if (wanted.IsEmpty()) return {};
  const BackWalk walk(degrees, width, height, turned);
  int64_t top = INT64_MAX, left = INT64_MAX, bottom = INT64_MIN, right = INT64_MIN;
  // The walk is linear, so its extremes over the part lie at the four corner pixels and no others
  // need visiting.
  for (const int r : {wanted.top, wanted.bottom - 1})
    for (const int c : {wanted.left, wanted.right - 1}) {
      const Turned at = walk.At(r - turned.top, c - turned.left);
      top = std::min(top, walk.Row(at)), bottom = std::max(bottom, walk.Row(at) + 1);
      left = std::min(left, walk.Column(at)), right = std::max(right, walk.Column(at) + 1);
    }
  // A pixel more on every side for the rounding of the walk.
  const auto within = [](int64_t x, int32_t end) { return int(std::clamp<int64_t>(x, 0, end)); };
  return {within(top - 1, height), within(left - 1, width), within(bottom + 1, height),
          within(right + 1, width)};
}

// `width` and `height` are those of the whole image, while `source` may hold only the rectangle
// `held` of it, its first pixel being held's top-left. `part` and the bounds of the result are
// relative to the centre of the turn.
Error RotateOffscreenPart(ChartArea& area, Fixed degrees, int32_t width, int32_t height,
                          const OffscreenBitmap& source, const Rect& held, const Rect& part,
                          OffscreenBitmap& turned) {
  turned = {};
  const Rect whole = TurnedBitmapBounds(degrees, width, height);
  const Rect wanted = part.Intersection(whole);
  // No overlap is not an error: the result then has no memory, which callers can tell from its
  // handle.
  if (wanted.IsEmpty()) return kNoErr;
  if (const Error error = NewOffscreenBitmap(area, false, source.depth, wanted, turned))
    return error;
  const uint8_t* pixels = PixelsOf(source);
  uint8_t* out = PixelsOf(turned);
  if (!pixels || !out) return kNoErr;
  // Pixels with no counterpart in the image keep this erased background, and PutPixel builds on it
  // at the depths where it does not store whole pixels.
  DrawIntoOffscreen(area, turned, [](ChartArea&) { TbxEraseRect(TbxGetPort()->portRect); });
  // Each pixel of the turned image takes the image's pixel under its centre once turned back.
  const BackWalk walk(degrees, width, height, whole);
  for (int r = wanted.top; r < wanted.bottom; ++r) {
    uint8_t* row = out + size_t(r - wanted.top) * size_t(turned.rowBytes);
    Turned at = walk.At(r - whole.top, wanted.left - whole.left);
    for (int c = 0; c < wanted.Width(); ++c) {
      const int64_t sh = walk.Column(at), sv = walk.Row(at);
      // The walk moves on before the test below can skip the pixel; otherwise every later pixel of
      // the row would be read from the wrong place.
      at.h += walk.back.columnStep.h, at.v += walk.back.columnStep.v;
      if (sh < held.left || sh >= held.right || sv < held.top || sv >= held.bottom) continue;
      const uint8_t* from = pixels + size_t(sv - held.top) * size_t(source.rowBytes);
      PutPixel(row, c, turned.depth, PixelAt(from, int32_t(sh - held.left), source.depth));
    }
  }
  return kNoErr;
}

Error RotateOffscreen(ChartArea& area, Fixed degrees, const Rect& source, const Rect& size,
                      OffscreenBitmap& bitmap, OffscreenBitmap& turned) {
  turned = {};
  OffscreenBitmap work;
  const OffscreenBitmap* from = &bitmap;
  const bool sameSize = bitmap.bounds.Width() == source.Width() &&
                        bitmap.bounds.Height() == source.Height() &&
                        source.Width() == size.Width() && source.Height() == size.Height();
  // Scaling comes before the turn, so the turn can map pixel to pixel. Only sizes are compared:
  // when they all agree, the bitmap is used as it is, wherever its bounds lie.
  if (!sameSize) {
    if (const Error error = NewOffscreenBitmap(area, true, bitmap.depth, size, work)) return error;
    CopyOffscreen(area, bitmap, work, source, size, TransferMode::kSrcCopy, nullptr);
    from = &work;
  }
  const int32_t width = from->bounds.Width(), height = from->bounds.Height();
  // The error is kept rather than returned at once, because the scaled copy has to be disposed of
  // whether or not the turn worked.
  const Error error =
      RotateOffscreenPart(area, degrees, width, height, *from, {0, 0, height, width},
                          TurnedBitmapBounds(degrees, width, height), turned);
  if (from == &work) DisposeOffscreenBitmap(area, work);
  return error;
}

bool RenderObjectAt100(ChartArea& area, const DrawObject& object, int16_t depth,
                       OffscreenBitmap& bitmap) {
  AreaDocumentSettings& settings = area.settings;
  const Fixed zoom = settings.zoom;
  const ScopedValue origin(settings.origin, Point{});
  // With the origin at pixel 0, 0, this puts the object's top-left corner there, so the bitmap's
  // bounds start near zero wherever the object lies in the document.
  const ScopedValue position(settings.position, DocPoint{object.bounds.left, object.bounds.top});
  SetAreaZoom(area, kFixedOne);
  const Rect rect = DocToScreenRectAt100(area, object.bounds);
  const bool made = NewOffscreenBitmap(area, false, depth, rect, bitmap) == kNoErr;
  if (made) {
    DrawIntoOffscreen(area, bitmap, [&](ChartArea& inside) {
      // New memory holds zeros, which need not be the background colour at every depth.
      TbxEraseRect(TbxGetPort()->portRect);
      DrawObjectByType(inside, object);
    });
  }
  // Origin and position return by themselves at the end of the function, but the zoom does not;
  // this line has to run even when no bitmap was made.
  SetAreaZoom(area, zoom);
  return made;
}

}  // namespace zq

/*
 * Works out what drawing in a port can reach, and fills or copies pixels row by row. BlitPattern
 * and BlitImage first cut the area down to the destination's bounds; the row loops rely on that
 * and do not check the destination again. BlitImage then copies whole rows where nothing has to be
 * scaled or combined, and otherwise maps each pixel back to its source.
 */
#include "platform/graphics/raster/blit.h"

#include <cstring>
#include <functional>

namespace zq {
namespace {

// Doubles the filled part each time, which is quick however the program was compiled.
void RepeatPixels(Pixel* row, int filled, int width) {
  // With 8 of 20 pixels filled it copies 8 and then the last 4. The count never exceeds the filled
  // part, so memcpy's ranges do not overlap. `filled` must be above zero, or the loop would not
  // end.
  for (; filled < width; filled *= 2) {
    std::memcpy(row + filled, row, std::min(filled, width - filled) * sizeof(Pixel));
  }
}

void BlitPatternRow(const BitMap& bits, int v, int left, int right, uint8_t patternRow,
                    const Transfer& transfer) {
  const auto source = [=](int h) {
    // The pattern is tied to the coordinates and not to the area, so neighbouring fills join
    // without a seam. The highest bit is the leftmost pixel: h = 10 gives column 2 and tests 0x20.
    return patternRow & 0x80 >> (h & 7) ? kBlackPixel : kWhitePixel;
  };
  if (!bits.IsColour()) {
    for (int h = left; h < right; ++h) {
      bits.SetPixel({h, v}, transfer(source(h), bits.GetPixel({h, v})));
    }
    return;
  }
  Pixel* row = bits.PixelAddress({left, v});
  const int width = right - left;
  // A result that ignores the destination repeats every eight pixels, so eight are enough to copy
  // from. Any other transfer has to be worked out for every pixel.
  const int computed = transfer.IgnoresDestination() ? std::min(width, 8) : width;
  for (int i = 0; i < computed; ++i) row[i] = transfer(source(left + i), row[i]);
  RepeatPixels(row, computed, width);
}

// One axis of a scaled copy: the source coordinate under the middle of a destination pixel.
struct AxisMap {
  int sourceStart, sourceLength, destinationStart, destinationLength;

  int operator()(int position) const {
    // Doubling keeps the half pixel in whole numbers. Two source pixels stretched over four give
    // 0, 0, 1, 1; four shrunk to two give 1 and 3. The length is never zero here, because an empty
    // destination has made BlitImage return already.
    const int64_t twiceOffset = 2 * int64_t{position - destinationStart} + 1;
    return sourceStart + int(twiceOffset * sourceLength / (2 * int64_t{destinationLength}));
  }
};

void BlitScaled(const BitMap& source, const BitMap& destination, AxisMap mapH, AxisMap mapV,
                const Rect& rect, const Transfer& transfer) {
  std::vector<int> columns(rect.Width());
  for (int h = rect.left; h < rect.right; ++h) columns[h - rect.left] = mapH(h);
  for (int v = rect.top; v < rect.bottom; ++v) {
    const int row = mapV(v);
    for (int h = rect.left; h < rect.right; ++h) {
      const Point from{columns[h - rect.left], row};
      // The source rectangle may reach past the source's pixels; the destination keeps what it had
      // there.
      if (!source.bounds.Contains(from)) continue;
      destination.SetPixel({h, v}, transfer(source.GetPixel(from), destination.GetPixel({h, v})));
    }
  }
}

void CopyRows(const BitMap& source, const BitMap& destination, Point offset, const Rect& area) {
  // In destination coordinates; `offset` leads there from the source.
  const Rect rect = area.Intersection(source.bounds.Moved(offset));
  for (int v = rect.top; v < rect.bottom; ++v) {
    const Point to{rect.left, v};
    std::memcpy(destination.PixelAddress(to), source.PixelAddress(to - offset),
                rect.Width() * sizeof(Pixel));
  }
}

bool ShareMemory(const BitMap& a, const BitMap& b) {
  // Two ranges overlap when each begins before the other ends, the end being the row after the
  // last. std::less orders pointers into different buffers too, which a plain < does not promise.
  const std::less<const uint8_t*> before;
  return before(a.baseAddr, b.Row(b.bounds.bottom)) && before(b.baseAddr, a.Row(a.bounds.bottom));
}

}  // namespace

Rect PaintableBounds(const Port& port) {
  if (port.penVisibility < 0) return {};
  return port.portBits.bounds.Intersection(port.visRgn.Bounds())
      .Intersection(port.clipRgn.Bounds());
}

Region PaintablePart(const Port& port, const Region& area) {
  // This first step also brings in the bitmap's bounds and the hidden pen, which the two regions
  // know nothing of.
  return area.Intersection(PaintableBounds(port))
      .Intersection(port.visRgn)
      .Intersection(port.clipRgn);
}

void BlitPattern(const BitMap& bits, const Region& area, const Pattern& pattern,
                 const Transfer& transfer) {
  const Region inside = area.Intersection(bits.bounds);
  for (const Rect& rect : inside.Rects()) {
    for (int v = rect.top; v < rect.bottom; ++v) {
      BlitPatternRow(bits, v, rect.left, rect.right, pattern[v & 7], transfer);
    }
  }
  bits.NoteChange(inside.Bounds());
}

void BlitImage(const BitMap& source, const BitMap& destination, const Rect& sourceRect,
               const Rect& destinationRect, const Region& area, const Transfer& transfer) {
  const Region inside = area.Intersection(destinationRect.Intersection(destination.bounds));
  if (inside.IsEmpty() || !sourceRect.Intersects(source.bounds)) return;
  // Copying in place could read pixels that this same call has already changed, so the source is
  // copied first. The copy is addressed with the same sourceRect.
  if (ShareMemory(source, destination)) {
    const PixelBuffer snapshot(source, sourceRect);
    return BlitImage(snapshot.Bits(), destination, sourceRect, destinationRect, inside, transfer);
  }
  const Point offset = destinationRect.TopLeft() - sourceRect.TopLeft();
  // memcpy needs the same pixel format on both sides, no mixing with the destination, and
  // rectangles of equal size.
  const bool wholeRows = transfer.IsPlainCopy() && source.IsColour() && destination.IsColour() &&
                         sourceRect.Moved(offset) == destinationRect;
  const AxisMap mapH{sourceRect.left, sourceRect.Width(), destinationRect.left,
                     destinationRect.Width()};
  const AxisMap mapV{sourceRect.top, sourceRect.Height(), destinationRect.top,
                     destinationRect.Height()};
  for (const Rect& rect : inside.Rects()) {
    if (wholeRows) {
      CopyRows(source, destination, offset, rect);
    } else {
      BlitScaled(source, destination, mapH, mapV, rect, transfer);
    }
  }
  destination.NoteChange(inside.Bounds());
}

}  // namespace zq

/*
 * Copies and scrolls pixels and turns black ones into a region. A copy into the current port goes
 * through its draw procedures, so that it is clipped and recorded; any other goes straight to
 * BlitImage.
 */
#include "platform/graphics/copy_bits.h"

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/raster/blit.h"

namespace zq {

void TbxCopyBits(const BitMap& source, const BitMap& destination, const Rect& sourceRect,
                 const Rect& destinationRect, TransferMode mode, const Region* mask) {
  const Port& port = *TbxGetPort();
  // Both address and bounds must match; a view of the same pixels with other bounds is treated as
  // a foreign bitmap.
  if (destination.baseAddr == port.portBits.baseAddr &&
      destination.bounds == port.portBits.bounds) {
    return CurrentDrawProcs().BitsProc(source, sourceRect, destinationRect, mode, mask);
  }
  BlitImage(source, destination, sourceRect, destinationRect, mask ? *mask : destinationRect,
            Transfer(mode, port.colours, source.depth));
}

Region TbxScrollRect(const Rect& rect, int dh, int dv) {
  if (dh == 0 && dv == 0) return {};
  const Port& port = *TbxGetPort();
  const Region visible = PaintablePart(port, rect);
  // Only pixels that are visible both before and after the move are copied. With 100 columns and
  // dh = 10, columns 10 to 99 arrive and 0 to 9 are uncovered.
  const Region arriving = visible.Intersection(visible.Moved(dh, dv));
  const Rect& target = arriving.Bounds();
  BlitImage(port.portBits, port.portBits, target.Moved(-dh, -dv), target, arriving,
            Transfer(TransferMode::kSrcCopy, PortColours{}));
  Region uncovered = visible.Difference(arriving);
  BlitPattern(port.portBits, uncovered, port.backPattern,
              Transfer(TransferMode::kPatCopy, port.colours));
  return uncovered;
}

Region TbxBitMapToRegion(const BitMap& bits) {
  const Rect& bounds = bits.bounds;
  std::vector<Rect> runs;
  for (int v = bounds.top; v < bounds.bottom; ++v) {
    for (int h = bounds.left; h < bounds.right; ++h) {
      // Each run of black in a row becomes a rectangle one pixel high.
      const int left = h;
      while (h < bounds.right && bits.GetPixel({h, v}) == kBlackPixel) ++h;
      if (h > left) runs.push_back({v, left, v + 1, h});
    }
  }
  return Region::FromRects(runs);
}

}  // namespace zq

#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"

namespace zq {

template <class Function>
void ForEachPoint(const Rect& area, Function visit) {
  for (int v = area.top; v < area.bottom; ++v) {
    for (int h = area.left; h < area.right; ++h) visit(Point{h, v});
  }
}

// What has been drawn in a bitmap since it was last shown, as a few rectangles that cover it.
// They are counted from the bitmap's first pixel, whatever its bounds.
class ChangedArea {
 public:
  void Add(const Rect& rect);
  bool IsEmpty() const { return rects_.empty(); }
  std::vector<Rect> Take() { return std::exchange(rects_, {}); }

 private:
  std::vector<Rect> rects_;
};

enum class Depth : uint8_t {
  kMono = 1,     // the highest bit of a byte is leftmost; a set bit is black
  kColour = 32,  // rows of Pixel, 4-byte aligned
};

// A view of pixels that someone else owns. `bounds` gives them their coordinates.
struct BitMap {
  uint8_t* baseAddr = nullptr;
  int rowBytes = 0;
  Rect bounds;
  Depth depth = Depth::kMono;
  ChangedArea* changes = nullptr;  // if set, told of all drawing

  bool IsColour() const { return depth == Depth::kColour; }
  uint8_t* Row(int v) const { return baseAddr + ptrdiff_t{v - bounds.top} * rowBytes; }
  // Of a colour bitmap. The pixels to its right follow it.
  Pixel* PixelAddress(Point point) const {
    return reinterpret_cast<Pixel*>(Row(point.v)) + (point.h - bounds.left);
  }

  // For either depth. The point must lie within the bounds.
  Pixel GetPixel(Point point) const;
  void SetPixel(Point point, Pixel pixel) const;
  void NoteChange(const Rect& rect) const {
    if (changes) changes->Add(rect.Moved(-bounds.TopLeft()));
  }
};

// Owns the pixels of a bitmap, which start white.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Empty when the bounds are empty or hold more pixels than any screen or page.
  PixelBuffer(const Rect& bounds, Depth depth);
  // A copy of the part of `source` that lies in `area`.
  PixelBuffer(const BitMap& source, const Rect& area);

  bool IsEmpty() const { return words_.empty(); }
  const Rect& Bounds() const { return bounds_; }
  // Lasts as long as the pixels do; moving the buffer does not move them.
  BitMap Bits() const;

  // Replaces each pixel of a colour buffer with `recolour(pixel)`.
  template <class Function>
  void Recolour(Function recolour) {
    if (depth_ != Depth::kColour) return;
    for (Pixel& pixel : words_) pixel = recolour(pixel);
  }

 private:
  mutable std::vector<uint32_t> words_;
  Rect bounds_;
  Depth depth_ = Depth::kMono;
};

}  // namespace zq

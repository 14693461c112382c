/*
 * Stores pixels in one of two depths and reads, writes and copies them. PixelBuffer owns the words
 * and Bits() lends a BitMap view of them, while ChangedArea gathers the drawn rectangles until
 * they are taken.
 */
#include "platform/graphics/bitmap.h"

#include <cstring>

namespace zq {
namespace {

constexpr size_t kMaxChangedRects = 8;
constexpr int64_t kMaxPixels = 64 << 20;

// Mono rows are padded to whole 32-bit words: a width of 33 takes 2 words.
int WordsPerRow(int width, Depth depth) {
  return depth == Depth::kMono ? (width + 31) / 32 : width;
}

bool IsDark(Pixel pixel) {
  // The weights add up to 100, so the limit is mid-grey. Pure green gives 59 * 255 = 15045, over
  // 12800, and is light; pure red gives 7650 and is dark.
  return 30 * (pixel >> 16) + 59 * (pixel >> 8 & 0xFF) + 11 * (pixel & 0xFF) < 100 * 0x80;
}

}  // namespace

void ChangedArea::Add(const Rect& rect) {
  if (rect.IsEmpty()) return;
  for (Rect& known : rects_) {
    // Grown by one pixel, so that rectangles that merely touch are joined too.
    if (known.Inset(-1).Intersects(rect)) {
      known = known.Union(rect);
      return;
    }
  }
  rects_.push_back(rect);
  if (rects_.size() <= kMaxChangedRects) return;
  // The ninth separate rectangle folds them all into one.
  for (const Rect& known : rects_) rects_.front() = rects_.front().Union(known);
  rects_.resize(1);
}

Pixel BitMap::GetPixel(Point point) const {
  if (IsColour()) return *PixelAddress(point);
  const int column = point.h - bounds.left;
  return Row(point.v)[column >> 3] & 0x80 >> (column & 7) ? kBlackPixel : kWhitePixel;
}

void BitMap::SetPixel(Point point, Pixel pixel) const {
  if (IsColour()) {
    *PixelAddress(point) = pixel;
    return;
  }
  const int column = point.h - bounds.left;
  // Column 10 is bit 0x20 of byte 1.
  const uint8_t bit = 0x80 >> (column & 7);
  uint8_t& byte = Row(point.v)[column >> 3];
  byte = IsDark(pixel) ? byte | bit : byte & ~bit;
}

PixelBuffer::PixelBuffer(const Rect& bounds, Depth depth) : depth_(depth) {
  if (bounds.IsEmpty() || int64_t{bounds.Width()} * bounds.Height() > kMaxPixels) return;
  bounds_ = bounds;
  words_.assign(size_t(WordsPerRow(bounds.Width(), depth)) * bounds.Height(),
                depth == Depth::kMono ? 0 : kWhitePixel);
}

PixelBuffer::PixelBuffer(const BitMap& source, const Rect& area)
    : PixelBuffer(area.Intersection(source.bounds), source.depth) {
  const BitMap copy = Bits();
  for (int v = bounds_.top; v < bounds_.bottom; ++v) {
    if (source.IsColour()) {
      // The length is the copy's row, as the source's may be longer.
      std::memcpy(copy.Row(v), source.PixelAddress({bounds_.left, v}), copy.rowBytes);
      continue;
    }
    for (int h = bounds_.left; h < bounds_.right; ++h)
      copy.SetPixel({h, v}, source.GetPixel({h, v}));
  }
}

BitMap PixelBuffer::Bits() const {
  const int rowBytes = WordsPerRow(bounds_.Width(), depth_) * int{sizeof(uint32_t)};
  return {reinterpret_cast<uint8_t*>(words_.data()), rowBytes, bounds_, depth_};
}

}  // namespace zq

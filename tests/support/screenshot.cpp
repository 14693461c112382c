/*
 * Reads pixels back from bitmaps so that tests can count, compare, print or save them. Counting
 * and printing go through PixelAt and so may cover an area that reaches outside the bitmap.
 * SaveScreenshot takes its folder and zoom from the environment and leaves the writing to
 * WritePng.
 */
#include "support/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

namespace zq {
namespace {

constexpr Pixel kNoPixel = 0xFFFFFFFF;

}  // namespace

Pixel TestCanvas::At(int h, int v) const { return PixelAt(portBits, {h, v}); }

Pixel PixelAt(const BitMap& bits, Point point) {
  return bits.bounds.Contains(point) ? bits.GetPixel(point) : kNoPixel;
}

int CountPixels(const BitMap& bits, const Rect& area, Pixel pixel) {
  int count = 0;
  ForEachPoint(area, [&](Point point) { count += PixelAt(bits, point) == pixel; });
  return count;
}

Rect InkBounds(const BitMap& bits, Pixel background) {
  Rect ink;
  ForEachPoint(bits.bounds, [&](Point point) {
    if (bits.GetPixel(point) != background) ink = ink.Union(Rect::FromSize(point, 1, 1));
  });
  return ink;
}

bool SamePixels(const BitMap& a, const BitMap& b) {
  // Unequal bounds settle the answer first: the && then keeps b from being read at points it may
  // not have.
  bool same = a.bounds == b.bounds;
  ForEachPoint(a.bounds,
               [&](Point point) { same = same && a.GetPixel(point) == b.GetPixel(point); });
  return same;
}

std::string PixelsAsText(const BitMap& bits, const Rect& area) {
  std::string text;
  ForEachPoint(area, [&](Point point) {
    const Pixel pixel = PixelAt(bits, point);
    text += pixel == kBlackPixel ? '#' : pixel == kWhitePixel ? '.' : '+';
    // Ends the row after its last column, which needs ForEachPoint to go row by row from the left.
    if (point.h == area.right - 1) text += '\n';
  });
  return text;
}

bool WritePng(const BitMap& bits, const std::string& path, int zoom) {
  const Rect size{0, 0, bits.bounds.Height() * zoom, bits.bounds.Width() * zoom};
  std::vector<Pixel> pixels;
  ForEachPoint(size, [&](Point point) {
    // At zoom 3, columns 0 to 2 of the picture all read the bitmap's first column.
    const Point source = bits.bounds.TopLeft() + Point{point.h / zoom, point.v / zoom};
    pixels.push_back(bits.GetPixel(source) | 0xFF000000);
  });
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = size.Width();
  image.height = size.Height();
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

void SaveScreenshot(const BitMap& bits, std::string_view name) {
  const char* folder = std::getenv("ZQ_SCREENSHOTS");
  if (!folder) return;
  const char* zoom = std::getenv("ZQ_SCREENSHOT_ZOOM");
  const std::string path = std::string(folder) + "/" + std::string(name) + ".png";
  // A zoom that is not a number reads as 0 and is raised to 1.
  EXPECT_TRUE(WritePng(bits, path, zoom ? std::max(1, std::atoi(zoom)) : 1)) << path;
}

}  // namespace zq

#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/gworld.h"
#include "platform/graphics/port_guards.h"

namespace zq {

// A white offscreen world that is the current port for as long as it lives.
class TestCanvas : public GWorld {
 public:
  TestCanvas(int width, int height, Depth depth = Depth::kColour)
      : GWorld(PixelBuffer({0, 0, height, width}, depth)), current_(this) {}

  Pixel At(int h, int v) const;

 private:
  ScopedPort current_;
};

// A value that no pixel has, for a point outside the bitmap.
Pixel PixelAt(const BitMap& bits, Point point);
int CountPixels(const BitMap& bits, const Rect& area, Pixel pixel);
// The smallest rectangle round the pixels that are not `background`.
Rect InkBounds(const BitMap& bits, Pixel background = kWhitePixel);
bool SamePixels(const BitMap& a, const BitMap& b);
// A line of text a row: '#' for black, '.' for white, '+' for any other colour.
std::string PixelsAsText(const BitMap& bits, const Rect& area);

bool WritePng(const BitMap& bits, const std::string& path, int zoom = 1);
// Writes NAME.png into the folder that $ZQ_SCREENSHOTS names, enlarged $ZQ_SCREENSHOT_ZOOM times.
// Does nothing when there is no such setting.
void SaveScreenshot(const BitMap& bits, std::string_view name);

}  // namespace zq

/*
 * Copies a bitmap into one packed array of pixels and has libpng's simplified interface encode and
 * write it in a single call.
 */
#include "png_file.h"

#include <png.h>

#include <vector>

namespace zq {

bool WritePngFile(const BitMap& bits, const char* path) {
  std::vector<Pixel> pixels;
  pixels.reserve(size_t(bits.bounds.Width()) * size_t(bits.bounds.Height()));
  // Sets the alpha byte to 0xFF, so that each pixel is opaque.
  ForEachPoint(bits.bounds, [&](Point point) { pixels.push_back(bits.GetPixel(point) | 0xFF000000); });
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(bits.bounds.Width());
  image.height = png_uint_32(bits.bounds.Height());
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path, 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace zq

#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/font.h"

struct FT_FaceRec_;

namespace zq {

// The font files behind the font numbers.
enum class Typeface : uint8_t { kSans, kSerif, kMonospace };
Typeface TypefaceOfFont(int16_t font);
// Null when the machine has no usable font at all. A face lasts as long as the program.
FT_FaceRec_* LoadTypeface(Typeface typeface, bool bold, bool italic);
// The same font in a face apart from the screen's, for a user that keeps its own state in it (the
// PDF pages' text): the screen sets its faces' sizes as it pleases.
FT_FaceRec_* LoadTypefaceOfItsOwn(Typeface typeface, bool bold, bool italic);
// Begins reading the machine's font configuration on a thread of its own, which takes a few
// milliseconds, so that the first text drawn after other work need not wait for it. Only the
// first call counts, and none once text has been drawn.
void StartLoadingFonts();

inline constexpr uint8_t kSolidInk = 255;

struct Glyph {
  Rect bounds;                    // round the pen
  std::vector<uint8_t> coverage;  // row by row, up to kSolidInk

  static Glyph Blank(const Rect& bounds) {
    return {bounds, std::vector<uint8_t>(size_t(bounds.Width()) * bounds.Height())};
  }
  size_t Index(Point point) const {
    return size_t(point.v - bounds.top) * bounds.Width() + (point.h - bounds.left);
  }
  uint8_t At(Point point) const { return coverage[Index(point)]; }
  uint8_t& At(Point point) { return coverage[Index(point)]; }
};

// One font in one size and face, with the glyphs that have been asked for so far.
class Strike {
 public:
  // From a cache.
  static std::shared_ptr<Strike> For(const FontSpec& spec, const TextScale& scale = {});

  Strike(const FontSpec& spec, Point pixelSize);

  const FontInfo& Info() const { return info_; }
  // The em, in pixels: what a page in points asks of a printer.
  Point EmPixels() const { return pixelSize_; }
  int Advance(char character);
  const Glyph& GlyphOf(char character, bool smooth);

 private:
  bool Load(char32_t codePoint, bool smooth) const;
  int MeasureAdvance(uint8_t character) const;
  Glyph Render(uint8_t character, bool smooth) const;
  Glyph RenderMark(uint8_t character) const;

  FT_FaceRec_* typeface_;
  uint8_t face_;
  Point pixelSize_;  // of the em
  FontInfo info_;
  std::array<std::optional<int16_t>, 256> advances_;
  std::array<std::optional<Glyph>, 256> glyphs_[2];  // plain and smoothed
};

}  // namespace zq

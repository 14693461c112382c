/*
 * Turns font specs into advances and glyph coverage with FreeType, remembering results at two
 * levels: Strike::For keeps whole strikes, and each strike fills its tables of advances and glyphs
 * as characters are asked for. Load leaves its result in the face's single glyph slot, so the
 * advance or the pixels must be taken out before the next Load. When no font can be loaded,
 * ordinary characters still get an advance of half an em, but their glyphs are blank.
 */
#include "platform/graphics/raster/strike.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <tuple>

#include "platform/graphics/raster/outlines.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

// FreeType gives advances in 64ths of a pixel.
constexpr int kSubpixels = 64;
constexpr int kMaxPixelSize = 400;
constexpr size_t kMaxCachedStrikes = 48;

// The same for every family, so that layouts do not depend on which fonts a machine has.
constexpr double kAscentPerEm = 0.905;
constexpr double kDescentPerEm = 0.212;
constexpr int kLeadingPixelSize = 13;  // each whole multiple of it adds a pixel of leading

// Outline fonts look smaller than their size suggests, the small ones most: size 9 gets an em of 11
// pixels and size 12 one of 13.
int PixelSize(int size, int numerator, int denominator) {
  if (size <= 0) size = kSystemFontSize;
  // Three straight lines that meet at sizes 9 and 12: the steepest below 9, a flatter one between
  // them, and 13/12 above. Size 6 gives 7 pixels, size 10 gives 12 and size 24 gives 26.
  double pixels = std::max(size * 13 / 12.0, std::min(size * 11 / 9.0, 5 + size * 2 / 3.0));
  // Scaled before rounding, so that the error is not scaled too: size 12 at 3/2 is 19.5 and
  // becomes 20.
  if (numerator > 0 && denominator > 0) pixels = pixels * numerator / denominator;
  return int(std::lround(std::clamp(pixels, 1.0, double{kMaxPixelSize})));
}

bool IsControl(uint8_t character) { return character < ' ' || character == 0x7F; }
bool IsMark(uint8_t character) {
  return character == kCheckMarkChar || character == kDiamondMarkChar;
}

Glyph CopyGlyph(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  // FreeType counts bitmap_top upwards from the baseline, while v grows downwards.
  const Point corner{slot.bitmap_left, -slot.bitmap_top};
  Glyph glyph = Glyph::Blank(Rect::FromSize(corner, int(bitmap.width), int(bitmap.rows)));
  ForEachPoint(glyph.bounds, [&](Point point) {
    const auto [h, v] = point - corner;
    // Rows are `pitch` bytes apart, which can be more than the width needs. A mono row packs eight
    // pixels to a byte, the leftmost in the highest bit.
    const uint8_t* row = bitmap.buffer + ptrdiff_t{v} * bitmap.pitch;
    const bool isMono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    glyph.At(point) = isMono ? (row[h >> 3] & 0x80 >> (h & 7) ? kSolidInk : 0) : row[h];
  });
  return glyph;
}

// The rim round a glyph's ink; a shadow makes it thicker below and to the right.
Glyph Hollowed(const Glyph& glyph, bool shadow) {
  const int reach = shadow ? 2 : 1;
  const Rect& ink = glyph.bounds;
  Glyph rim = Glyph::Blank({ink.top - 1, ink.left - 1, ink.bottom + reach, ink.right + reach});
  ForEachPoint(ink, [&](Point point) {
    // Each ink pixel spreads from one pixel above and left to `reach` below and right, which is
    // why the rim's bounds are larger by just that much.
    ForEachPoint(Rect{-1, -1, reach + 1, reach + 1}.Moved(point),
                 [&](Point near) { rim.At(near) = std::max(rim.At(near), glyph.At(point)); });
  });
  // Must wait until all ink has spread. It cannot go below zero, since each pixel has also spread
  // onto itself.
  ForEachPoint(ink, [&](Point point) { rim.At(point) -= glyph.At(point); });
  // Comes last, because the loops above use the glyph's own coordinates. It puts the rim's left
  // column where the ink began.
  rim.bounds = rim.bounds.Moved(1, 0);
  return rim;
}

int ExtraAdvance(uint8_t face) {
  // A shadow counts instead of an outline and not on top of it: both together add 2.
  const int rim = face & kFaceShadow ? 2 : face & kFaceOutline ? 1 : 0;
  return rim + (face & kFaceExtend ? 1 : 0) - (face & kFaceCondense ? 1 : 0);
}

}  // namespace

std::shared_ptr<Strike> Strike::For(const FontSpec& spec, const TextScale& scale) {
  const Point pixelSize{PixelSize(spec.size, scale.numerator.h, scale.denominator.h),
                        PixelSize(spec.size, scale.numerator.v, scale.denominator.v)};
  using Key = std::tuple<Typeface, uint8_t, int, int>;
  // Nothing in a strike depends on the underline, so text with and without it shares one.
  const Key key{TypefaceOfFont(spec.font), spec.face & ~kFaceUnderline, pixelSize.h, pixelSize.v};
  static std::map<Key, std::shared_ptr<Strike>> cache;
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  // Strikes that callers still hold live on through their shared_ptr.
  if (cache.size() >= kMaxCachedStrikes) cache.clear();
  return cache[key] = std::make_shared<Strike>(spec, pixelSize);
}

Strike::Strike(const FontSpec& spec, Point pixelSize)
    : typeface_(
          LoadTypeface(TypefaceOfFont(spec.font), spec.face & kFaceBold, spec.face & kFaceItalic)),
      face_(spec.face),
      pixelSize_(pixelSize) {
  // An em of 13 pixels gives an ascent of 12, a descent of 3 and a leading of 1.
  info_.ascent = int(std::ceil(pixelSize.v * kAscentPerEm));
  info_.descent = int(std::ceil(pixelSize.v * kDescentPerEm));
  info_.leading = pixelSize.v / kLeadingPixelSize;
  // Taken from three wide characters, not from a search through the whole font.
  info_.widMax = std::max({Advance('W'), Advance('@'), Advance(kEllipsisChar)});
}

int Strike::Advance(char character) {
  // A char may be signed, so without the cast the upper half of the character set would index
  // before the array.
  std::optional<int16_t>& advance = advances_[uint8_t(character)];
  if (!advance) advance = MeasureAdvance(character);
  return *advance;
}

// The reference holds as long as the strike does, as a filled slot is not written again. A blank
// result is remembered as well, so a glyph that failed is not tried twice.
const Glyph& Strike::GlyphOf(char character, bool smooth) {
  std::optional<Glyph>& glyph = glyphs_[smooth][uint8_t(character)];
  if (!glyph) {
    glyph = Render(character, smooth);
    if (face_ & (kFaceOutline | kFaceShadow)) glyph = Hollowed(*glyph, face_ & kFaceShadow);
  }
  return *glyph;
}

bool Strike::Load(char32_t codePoint, bool smooth) const {
  const FT_Int32 target = smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  // The size is set every time because strikes of other sizes may use the same face.
  return typeface_ && FT_Set_Pixel_Sizes(typeface_, pixelSize_.h, pixelSize_.v) == 0 &&
         FT_Load_Char(typeface_, codePoint, FT_LOAD_NO_BITMAP | target) == 0;
}

int Strike::MeasureAdvance(uint8_t character) const {
  if (IsMark(character)) return pixelSize_.h;
  // Before the test for controls, which would give a tab no width.
  if (character == '\t') character = ' ';
  if (IsControl(character)) return 0;
  // Measured with smooth hinting in every case, so a line is equally wide whether or not its
  // glyphs are smoothed. Adding half a pixel rounds: 480 64ths, or 7.5 pixels, become 8.
  const int natural = Load(MacRomanToUnicode(character), true)
                          ? int(typeface_->glyph->advance.x + kSubpixels / 2) / kSubpixels
                          : pixelSize_.h / 2;
  // Condensing must not make the pen go backwards.
  return std::max(0, natural + ExtraAdvance(face_));
}

Glyph Strike::Render(uint8_t character, bool smooth) const {
  if (IsMark(character)) return RenderMark(character);
  if (IsControl(character) || !Load(MacRomanToUnicode(character), smooth)) return {};
  const FT_Render_Mode mode = smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  return FT_Render_Glyph(typeface_->glyph, mode) == 0 ? CopyGlyph(*typeface_->glyph) : Glyph{};
}

// The fonts lack these two.
Glyph Strike::RenderMark(uint8_t character) const {
  const int unit = std::max(1, pixelSize_.v / 4);
  const Point stroke{1, std::max(2, unit - 1)};
  // The pen hangs below its location, so the foot is raised by the stroke's height to end on the
  // baseline. For an em of 13, unit is 3 and the stroke 1 by 2; the check mark runs from (1, -5)
  // down to (4, -2) and up to (10, -8).
  const Point foot{unit + 1, -stroke.v};
  const Point tip{unit * 2, 0};
  const Region shape =
      character == kCheckMarkChar
          ? LineRegion({foot - Point{unit, unit}, foot}, stroke, kWideOpenRect)
                .Union(LineRegion({foot, foot + Point{2 * unit, -2 * unit}}, stroke, kWideOpenRect))
          : PolygonRegion({{tip, tip + Point{unit + 1, -unit - 1}, tip + Point{0, -2 * unit - 2},
                            tip - Point{unit + 1, unit + 1}}},
                          kWideOpenRect);
  Glyph glyph = Glyph::Blank(shape.Bounds());
  for (const Rect& rect : shape.Rects()) {
    ForEachPoint(rect, [&](Point point) { glyph.At(point) = kSolidInk; });
  }
  return glyph;
}

FontInfo MeasureFont(const FontSpec& spec) { return Strike::For(spec)->Info(); }

int MeasureTextWidth(const FontSpec& spec, std::string_view text) {
  const std::shared_ptr<Strike> strike = Strike::For(spec);
  int width = 0;
  // A plain sum of whole pixels without kerning, so the widths of a text's pieces add up to the
  // width of the whole.
  for (const char character : text) width += strike->Advance(character);
  return width;
}

}  // namespace zq

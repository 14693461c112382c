/*
 * Measures text and paints it into a port's bitmap. Painting gathers the glyphs and the underline
 * into one coverage mask, then sends each pixel of the paintable area through the transfer mode
 * once, so letters that overlap are not transferred twice. Glyph positions and the returned width
 * both come from CharacterOffsets, which keeps painted text in step with measured text.
 */
#include "platform/graphics/raster/text_painter.h"

#include "platform/graphics/raster/blit.h"
#include "platform/graphics/raster/strike.h"

namespace zq {
namespace {

constexpr int kFractionBits = 16;
// Far beyond any port, and far from overflow.
constexpr int64_t kFarthestOffset = 1 << 26;

// Each channel is a weighted mean, with half of kSolidInk added so that the division rounds to
// nearest. Coverage of kSolidInk gives exactly the ink, and 0 exactly the paper.
Pixel Blend(Pixel paper, Pixel ink, uint32_t coverage) {
  const auto channel = [&](int shift) {
    const uint32_t sum =
        (ink >> shift & 0xFF) * coverage + (paper >> shift & 0xFF) * (kSolidInk - coverage);
    return (sum + kSolidInk / 2) / kSolidInk << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

void AddInk(Glyph& run, const Glyph& glyph, Point pen) {
  ForEachPoint(glyph.bounds.Moved(pen).Intersection(run.bounds), [&](Point point) {
    // The greater coverage wins. A sum could overflow the byte where letters overlap.
    uint8_t& coverage = run.At(point);
    coverage = std::max(coverage, glyph.At(point - pen));
  });
}

// The text's paper is `box`; letters that lean out of it bring only their ink.
void TransferRun(const BitMap& bits, const Region& area, const Glyph& run, const Rect& box,
                 const Transfer& transfer) {
  for (const Rect& rect : area.Rects()) {
    ForEachPoint(rect, [&](Point point) {
      const Pixel old = bits.GetPixel(point);
      const Pixel paper = box.Contains(point) ? transfer(kWhitePixel, old) : old;
      const uint8_t coverage = run.At(point);
      const Pixel result = coverage ? Blend(paper, transfer(kBlackPixel, old), coverage) : paper;
      if (result != old) bits.SetPixel(point, result);
    });
  }
  bits.NoteChange(area.Bounds());
}

}  // namespace

std::vector<int> CharacterOffsets(const TextState& state, std::string_view text,
                                  const TextScale& scale) {
  const std::shared_ptr<Strike> strike = Strike::For(state);
  const bool isScaled = scale.numerator.h > 0 && scale.denominator.h > 0;
  const double factor = isScaled ? double(scale.numerator.h) / scale.denominator.h : 1;
  std::vector<int> offsets{0};
  offsets.reserve(text.size() + 1);
  // The total is kept in 1/65536 pixel, and factor scales the whole total, so rounding errors do
  // not add up. With an advance of 4 and a spaceExtra of 0x8000, two spaces end at 4 and 9.
  int64_t position = 0;
  for (const char character : text) {
    position += int64_t{strike->Advance(character)} << kFractionBits;
    if (character == ' ') position += state.spaceExtra;
    const auto offset = int64_t(double(position >> kFractionBits) * factor);
    offsets.push_back(int(std::clamp(offset, -kFarthestOffset, kFarthestOffset)));
  }
  return offsets;
}

int PaintText(const Port& port, std::string_view text, const TextScale& scale) {
  const std::vector<int> offsets = CharacterOffsets(port.text, text, scale);
  const std::shared_ptr<Strike> strike = Strike::For(port.text, scale);
  const FontInfo& info = strike->Info();
  const Point pen = port.pen.location;
  const Rect box{pen.v - info.ascent, pen.h, pen.v + info.descent, pen.h + offsets.back()};
  const int overhang = info.widMax / 2;
  const Region area = PaintablePart(port, box.Inset(-overhang, -info.descent));
  // The width holds even when nothing of the text can be seen.
  if (area.IsEmpty()) return offsets.back();

  const Transfer transfer(port.text.mode, port.colours);
  // Inverting twice has to restore the pixels, and a blended edge could not be undone.
  const bool smooth = port.portBits.IsColour() && !transfer.Inverts();
  Glyph run = Glyph::Blank(area.Bounds());
  for (size_t i = 0; i < text.size(); ++i) {
    const Point place{pen.h + offsets[i], pen.v};
    if (place.h + 2 * info.widMax < run.bounds.left || place.h - overhang > run.bounds.right)
      continue;
    AddInk(run, strike->GlyphOf(text[i], smooth), place);
  }
  if (port.text.face & kFaceUnderline) {
    // One row below the baseline, a third of the descent thick: a descent of 7 gives 2 rows.
    const Rect line{pen.v + 1, box.left, pen.v + 1 + std::max(1, info.descent / 3), box.right};
    ForEachPoint(line.Intersection(run.bounds), [&](Point point) { run.At(point) = kSolidInk; });
  }
  TransferRun(port.portBits, area, run, box, transfer);
  return offsets.back();
}

}  // namespace zq

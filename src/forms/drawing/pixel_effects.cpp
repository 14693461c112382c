/*
 * Recolours images on their way into a port, and draws small icons and palette squares. A
 * ScopedBitsEffect puts itself in the port as its drawing procedures, so image copies reach
 * BitsProc, which changes the pixels or the transfer mode and passes them to the standard routine.
 * To change what is already on screen, RedrawThrough copies the area out and draws it back through
 * such a scope. The earlier procedures return when the scope ends.
 */
#include "forms/drawing/pixel_effects.h"

#include "forms/drawing/printing_port.h"
#include "foundation/drawing/colours.h"
#include "platform/graphics/copy_bits.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture.h"
#include "platform/resources/resources.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

bool IsNear(Pixel pixel, RGBColor colour) {
  constexpr int kTolerance = 5;
  const Pixel other = colour.ToPixel();
  for (const int shift : {0, 8, 16}) {
    if (std::abs(int(pixel >> shift & 0xFF) - int(other >> shift & 0xFF)) > kTolerance)
      return false;
  }
  return true;
}

// The order of the tests matters: the face stays, then text and shadow become the dim grey, then
// colours and greys lighter than the face turn to the highlight. With a face of 0xC0 and a shadow
// of 0x80, dim is 0xA0; a grey of 0x40 becomes 0xA0 and one of 0xA0 becomes 0xB0.
Pixel GrayOutPixel(Pixel pixel) {
  if (IsNear(pixel, LookColours().buttonFace)) return pixel;
  const RGBColor dim = AverageRGB(LookColours().buttonFace, LookColours().buttonShadow);
  if (IsNear(pixel, LookColours().buttonText) || IsNear(pixel, LookColours().buttonShadow))
    return dim.ToPixel();
  // Smoothed text is made of the greys in between, and would fall apart if they turned light.
  const RGBColor colour = RGBColor::FromPixel(pixel);
  if (!colour.IsGrey() || colour.red > LookColours().buttonFace.red)
    return LookColours().highlightText.ToPixel();
  return (colour.red < LookColours().buttonShadow.red ? dim
                                                      : AverageRGB(dim, LookColours().buttonFace))
      .ToPixel();
}

Pixel LightenPixel(Pixel pixel) {
  constexpr Pixel kTopBits = 0xF0F0F0;
  // Only the upper four bits of each channel are compared, so with a face of 0xC0 the values 0xC0
  // to 0xCF all count as face.
  const bool isFace = ((pixel ^ LookColours().buttonFace.ToPixel()) & kTopBits) == 0;
  return isFace ? AverageRGB(LookColours().buttonFace, LookColours().highlightText).ToPixel()
                : pixel;
}

Pixel SchemeGray(Pixel pixel) {
  const RGBColor colour = RGBColor::FromPixel(pixel);
  if (pixel == kBlackPixel) return LookColours().buttonText.ToPixel();
  if (pixel == kWhitePixel) return LookColours().highlightText.ToPixel();
  // Rounds a grey to the nearest sixteenth: 0xC0C0 gives 12 and 0x4040 gives 4. Colours give 0 and
  // stay as they are.
  const int sixteenths = colour.IsGrey() ? (colour.red + 0x800) >> 12 : 0;
  if (sixteenths == 12) return LookColours().buttonFace.ToPixel();
  return sixteenths == 4 ? LookColours().buttonShadow.ToPixel() : pixel;
}

void RedrawThrough(BitsEffect effect, const Rect& rect) {
  Port& port = *TbxGetPort();
  const Rect area = rect.Intersection(port.portRect).Intersection(port.portBits.bounds);
  // An open ScopedBitsEffect counts as procedures too, so within one this does nothing.
  if (port.IsRecordingPicture() || port.procs || area.IsEmpty()) return;
  const PixelBuffer shown(port.portBits, area);
  // Copying bits tints them with the port's colours, so these must be black on white first.
  ResetColors();
  const ScopedBitsEffect scope(effect);
  TbxCopyBits(shown.Bits(), port.portBits, shown.Bounds(), area);
}

}  // namespace

ScopedBitsEffect::ScopedBitsEffect(BitsEffect effect) : effect_(effect) {
  if (IsDrawingToPrinter()) return;
  port_ = TbxGetPort();
  // The port now points at this very object, which therefore must not move. While printing, port_
  // stays null and nothing is restored.
  previous_ = std::exchange(port_->procs, static_cast<DrawProcs*>(this));
}

void ScopedBitsEffect::RestoreBitsProc() {
  if (port_ && IsLivePort(port_)) port_->procs = previous_;
}

void ScopedBitsEffect::BitsProc(const BitMap& source, const Rect& sourceRect,
                                const Rect& destinationRect, TransferMode mode,
                                const Region* mask) {
  if (effect_ == BitsEffect::kTransparent)
    return TbxStdBits(source, sourceRect, destinationRect, TransferMode::kTransparent, mask);
  // Works on a copy, so the source image keeps its colours.
  PixelBuffer changed(source, sourceRect);
  changed.Recolour(effect_ == BitsEffect::kGrayOut ? GrayOutPixel : LightenPixel);
  TbxStdBits(changed.Bits(), sourceRect, destinationRect, mode, mask);
}

void GrayOutRect(const Rect& rect) { RedrawThrough(BitsEffect::kGrayOut, rect); }
void HighlightUnderRect(const Rect& rect) { RedrawThrough(BitsEffect::kLighten, rect); }

void DrawPictureWithProcs(ByteSpan picture, const Rect& rect, bool transparent) {
  if (!transparent) return TbxDrawPicture(picture, rect);
  const ScopedColours colours;
  // The effect leaves out the background colour, so white has to be that colour before the picture
  // is drawn.
  TbxRGBBackColor(kWhiteRGB);
  const auto scope = InstallTransparentBitsProc();
  TbxDrawPicture(picture, rect);
}

void DrawIconWithSchemeGrays(const Rect& rect, const ColourIcon& icon) {
  ColourIcon recoloured = icon;
  recoloured.image.Recolour(SchemeGray);
  PlotColourIcon(rect, &recoloured);
}

void InvertRectBlackOnWhite(const Rect& rect) {
  ResetColors();
  TbxInvertRect(rect);
}

void DrawSmallIcon(int16_t listId, int index, Point where, IconAnchor anchor) {
  constexpr int kRowBytes = kSmallIconSize / 8;
  constexpr int kIconBytes = kRowBytes * kSmallIconSize;
  const RawHandle icons = TbxGetResource("SICN"_cc, listId);
  // An icon takes 32 bytes. An incomplete one at the end does not count: 70 bytes hold two icons,
  // 0 and 1.
  if (index < 0 || index >= icons.Size() / kIconBytes) return;
  const ScopedHandleLock lock(icons);
  const Rect bounds = Rect::FromSize(where, kSmallIconSize, kSmallIconSize);
  const BitMap bits{icons.Data() + index * kIconBytes, kRowBytes, bounds};
  // For the bottom right anchor the icon moves up and left by its size, so with `where` at (100,
  // 100) it covers 84 to 100 both ways.
  const int shift = anchor == IconAnchor::kTopLeft ? 0 : -kSmallIconSize;
  TbxCopyBits(bits, TbxGetPort()->portBits, bounds, bounds.Moved(shift, shift),
              TransferMode::kSrcOr);
}

RawHandle BuildPaletteSwatchPicture(int cellSize, int gap) {
  constexpr int kCellsInRow = 16;
  if (cellSize == 0) {
    cellSize = 8;
    gap = 2;
  }
  // With the default sizes the pitch is 10 and the picture 160 pixels square; entry 18 is in
  // column 2 of row 1, with its corner at (21, 11).
  const int pitch = cellSize + gap;
  const Rect frame = Rect::FromSize({}, kCellsInRow * pitch, kCellsInRow * pitch);
  Port recorder;
  const ScopedPort port(&recorder);
  TbxClipRect(frame);
  const PicHandle picture = TbxOpenPicture(frame);
  if (!picture) return nullptr;
  TbxRGBBackColor(LookColours().highlightText);
  TbxEraseRect(frame);
  for (int entry = 0; entry < kCellsInRow * kCellsInRow; ++entry) {
    const Point corner{gap / 2 + entry % kCellsInRow * pitch,
                       gap / 2 + entry / kCellsInRow * pitch};
    TbxRGBForeColor(RGBColor::FromPixel(PaletteEntryToRGB(entry)));
    TbxFillRect(Rect::FromSize(corner, cellSize, cellSize), kBlackPattern);
  }
  TbxClosePicture();
  return picture;
}

}  // namespace zq

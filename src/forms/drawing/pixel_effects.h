#pragma once

#include "platform/graphics/draw_procs.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/port_guards.h"

// Changing the colours of images as they are drawn, and of what a port shows already.

namespace zq {

enum class BitsEffect : uint8_t {
  kTransparent,  // pixels of the port's background colour are left out
  kGrayOut,      // as a disabled control looks
  kLighten,      // the button face becomes lighter
};

// Applies an effect to the images drawn in the current port until the end of the scope. It does
// nothing in the printing port.
class [[nodiscard]] ScopedBitsEffect : DrawProcs, Pinned {
 public:
  explicit ScopedBitsEffect(BitsEffect effect);
  ~ScopedBitsEffect() override { RestoreBitsProc(); }

 private:
  void BitsProc(const BitMap& source, const Rect& sourceRect, const Rect& destinationRect,
                TransferMode mode, const Region* mask) override;
  void RestoreBitsProc();

  BitsEffect effect_;
  Port* port_ = nullptr;
  DrawProcs* previous_ = nullptr;
};

inline ScopedBitsEffect InstallTransparentBitsProc() {
  return ScopedBitsEffect(BitsEffect::kTransparent);
}
// Nothing here calls this: objects are greyed out by a redraw through the effect (GrayOutRect).
inline ScopedBitsEffect InstallSpecialBitsProc() { return ScopedBitsEffect(BitsEffect::kGrayOut); }
// Nothing here calls this: objects are lit by a redraw through the effect (HighlightUnderRect).
inline ScopedBitsEffect InstallLightenBitsProc() { return ScopedBitsEffect(BitsEffect::kLighten); }

// These two do nothing while the port records a picture or has drawing procedures of its own.
void GrayOutRect(const Rect& rect);
void HighlightUnderRect(const Rect& rect);

// Scaled to the rectangle. A transparent picture leaves out its white pixels.
void DrawPictureWithProcs(ByteSpan picture, const Rect& rect, bool transparent);

// Draws the icon with its black, white and two greys in the colours of the scheme.
void DrawIconWithSchemeGrays(const Rect& rect, const ColourIcon& icon);

// Leaves the colours black on white.
void InvertRectBlackOnWhite(const Rect& rect);

inline constexpr int16_t kSmallIconList = 256;
inline constexpr int kSmallIconSize = 16;
enum class IconAnchor : bool { kBottomRight, kTopLeft };
// The black pixels of icon `index`, from 0, of a 'SICN' resource; nothing if there is none.
void DrawSmallIcon(int16_t listId, int index, Point where,
                   IconAnchor anchor = IconAnchor::kTopLeft);

// The program's 256 colours as 16 rows of squares. The picture is the caller's.
// Nothing here calls this: no dialog here shows the palette of 256 colours as a picture.
RawHandle BuildPaletteSwatchPicture(int cellSize, int gap);

}  // namespace zq

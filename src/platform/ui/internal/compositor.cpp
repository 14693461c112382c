/*
 * Builds the picture the user sees from the frame's raw pixels, the window shadows and the
 * overlays. Drawing is recorded in change lists, one for the frame and one in each overlay;
 * Compose gathers them, rebuilds the changed rectangles through ComposeRect and returns them. All
 * of it shares gLayers, where overlays enrol themselves for as long as they live.
 * AllocateFramePixels has to come first, because Compose does nothing while the screen rectangle
 * is empty.
 */
#include "platform/ui/internal/compositor.h"

#include <cmath>
#include <cstring>

#include "platform/ui/frame.h"
#include "platform/ui/internal/theme.h"
#include "platform/ui/internal/window_look.h"

namespace zq::layer {
namespace {

struct Shadow {
  int spread;
  int drop;
  int darkness;  // of 256, where it is darkest: under the caster

  Rect Area(const Rect& caster) const { return caster.Moved(0, drop).Inset(-spread); }
};
constexpr Shadow kWindowShadow{24, 4, 84};
constexpr Shadow kOverlayShadow{14, 3, 76};

struct Layers {
  PixelBuffer frame;
  PixelBuffer composed;
  ChangedArea changes;
  std::vector<Overlay*> overlays;  // from back to front
};
Layers gLayers;

void CopyPixels(const BitMap& from, const Rect& area) {
  const BitMap to = ComposedBits();
  const Rect rect = area.Intersection(from.bounds).Intersection(to.bounds);
  for (int v = rect.top; v < rect.bottom; ++v) {
    std::memcpy(to.PixelAddress({rect.left, v}), from.PixelAddress({rect.left, v}),
                rect.Width() * sizeof(Pixel));
  }
}

// The range is half open: for 10 to 20, the value 19 gives 0, 20 gives 1 and 8 gives 2.
int DistanceOutside(int value, int low, int high) {
  return std::max({low - value, value - (high - 1), 0});
}

// Darkens by distance from a core that is smaller than the caster and shifted down, so the shadow
// is strongest below. For a window, the pixel just under the bottom edge is 1 from the core and
// gets int(84 * (23/24)^3) = 73; one just left of the side is 5 away and gets 41.
void CastShadow(const Shadow& shadow, const Rect& caster, const Region& within) {
  const BitMap bits = ComposedBits();
  const Rect core = caster.Moved(0, shadow.drop).Inset(shadow.drop);
  const Region area = within.Intersection(shadow.Area(caster)).Difference(caster);
  for (const Rect& rect : area.Rects()) {
    for (int v = rect.top; v < rect.bottom; ++v) {
      const int dv = DistanceOutside(v, core.top, core.bottom);
      Pixel* pixel = bits.PixelAddress({rect.left, v});
      for (int h = rect.left; h < rect.right; ++h, ++pixel) {
        const int dh = DistanceOutside(h, core.left, core.right);
        const float nearness = 1 - std::sqrt(float(dh * dh + dv * dv)) / float(shadow.spread);
        if (nearness <= 0) continue;
        const int alpha = int(float(shadow.darkness) * nearness * nearness * nearness);
        *pixel = theme::Blend(*pixel, kBlackPixel, alpha);
      }
    }
  }
}

void ComposeRect(const Rect& rect) {
  CopyPixels(gLayers.frame.Bits(), rect);
  // Starts below the menu bar, so no window shadow falls on it. The list runs from front to back:
  // each window shades only what the windows before it left uncovered, then removes its own area.
  Region uncovered = rect.Intersection(GetScreenRect().Moved(0, kMenuBarHeight));
  for (Window* window = TbxFirstWindow(); window; window = window->nextWindow) {
    if (!window->visible) continue;
    const Rect structure = window->StructureRect();
    if (StyleOf(*window).castsShadow) CastShadow(kWindowShadow, structure, uncovered);
    uncovered = uncovered.Difference(structure);
  }
  for (const Overlay* overlay : gLayers.overlays) {
    CastShadow(kOverlayShadow, overlay->Bounds(), rect);
    CopyPixels(overlay->portBits, rect);
  }
}

}  // namespace

Overlay::Overlay(const Rect& rect) : pixels_(rect, Depth::kColour) {
  portBits = pixels_.Bits();
  portBits.changes = &changes_;
  portRect = rect;
  visRgn = Bounds();
  gLayers.overlays.push_back(this);
  // Even an overlay that is never drawn in has to make its area and shadow appear.
  NoteShadowChange(Bounds());
}

Overlay::~Overlay() {
  std::erase(gLayers.overlays, this);
  NoteShadowChange(Bounds());
}

void AllocateFramePixels(Point size) {
  gLayers.frame = PixelBuffer(Rect::FromSize({}, size.h, size.v), Depth::kColour);
  // An empty copy makes the next Compose allocate one of the new size and rebuild it all.
  gLayers.composed = {};
  gScreenBits = gLayers.frame.Bits();
  gScreenBits.changes = &gLayers.changes;
}

void NoteShadowChange(const Rect& caster) {
  // Overlays are noted with the window shadow too; it reaches further on every side than theirs,
  // so the area suffices for both.
  const Rect area = kWindowShadow.Area(caster).Intersection(GetScreenRect());
  if (!area.IsEmpty()) gLayers.changes.Add(area);
}

std::vector<Rect> Compose() {
  const Rect frame = GetScreenRect();
  if (frame.IsEmpty()) return {};
  if (gLayers.composed.IsEmpty()) {
    gLayers.composed = PixelBuffer(frame, Depth::kColour);
    gLayers.changes.Add(frame);
  }
  for (Overlay* overlay : gLayers.overlays) {
    // Taking the list also clears it. The shadow depends only on the bounds, so new content needs
    // no more than these redone.
    if (!overlay->changes_.Take().empty()) gLayers.changes.Add(overlay->Bounds());
  }
  std::vector<Rect> changed = gLayers.changes.Take();
  for (Rect& rect : changed) rect = rect.Intersection(frame);
  std::erase(changed, Rect{});
  // Each rectangle restarts from the frame's unshaded pixels, so repeated passes never darken a
  // shadow twice.
  for (const Rect& rect : changed) ComposeRect(rect);
  return changed;
}

BitMap ComposedBits() { return gLayers.composed.Bits(); }

}  // namespace zq::layer

#pragma once

#include "platform/graphics/port.h"

// Windows draw straight into the frame's pixels. What the user sees is a copy of those with the
// windows' shadows and the overlays on top, so that neither ever has to be taken out again.

namespace zq::layer {

// Floats over all windows for as long as it lives. It is a port in global coordinates.
class Overlay : public Port {
 public:
  explicit Overlay(const Rect& rect);
  ~Overlay() override;

  const Rect& Bounds() const { return pixels_.Bounds(); }

 private:
  friend std::vector<Rect> Compose();

  PixelBuffer pixels_;
  ChangedArea changes_;
};

// Makes new, white pixels for the frame, and gScreenBits a view of them.
void AllocateFramePixels(Point size);
// Something that casts a shadow has come to this rectangle, or left it.
void NoteShadowChange(const Rect& caster);
// Brings the copy up to date and tells where it changed.
std::vector<Rect> Compose();
BitMap ComposedBits();

}  // namespace zq::layer

#pragma once

#include "platform/graphics/port_guards.h"

// Some printers cannot clip; the "Clipping" setting says whether the one at hand may be asked to.

namespace zq {

bool IsClippingAllowed();
void SetClipWhenAllowed(const Region& clip);

// Narrows the clip for a scope, where that is allowed.
class [[nodiscard]] ScopedClipWhenAllowed : ScopedClip {
 public:
  explicit ScopedClipWhenAllowed(const Rect& rect) { ClipObjectToRect(rect); }

  // Any rectangle within the clip that was there at the start, and that clip itself.
  void ClipObjectToRect(const Rect& rect) { SetClipWhenAllowed(Saved().Intersection(rect)); }
  // Nothing here calls this: each object's clip here ends with the saver's scope.
  void RestoreObjectClip() { SetClipWhenAllowed(Saved()); }
};

}  // namespace zq

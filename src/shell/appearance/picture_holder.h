#pragma once

#include "foundation/objects/persistent_object.h"
#include "shell/appearance/icon_cache.h"

namespace zq {

struct PictureStyle {
  bool inactive = false;
  bool centred = false;  // otherwise at the top left corner
};

// Holds an icon of the cache and draws it in the current port. A missing icon has no size.
class PictureHolder : public PersistentObject {
 public:
  enum class Plane { kMask, kImage };

  explicit PictureHolder(int16_t id) : icon_(AcquireCachedResource(id)) {}

  Point GetPictureSize() const;
  // At the icon's own size.
  void DrawPictureInRect(const Rect& rect, PictureStyle style = {}) const;
  // Scaled to the rectangle, and with nothing transparent.
  void CopyPictureBits(const Rect& rect, Plane plane) const;
  // Whether the icon is opaque at the point when its top left corner lies at `placement`.
  bool PointInPicture(Point point, Point placement) const;

 private:
  SharedIcon icon_;
};

}  // namespace zq

#pragma once

#include "platform/graphics/geometry.h"

namespace zq {

// What turns form coordinates into the window's: minus the scroll position. The form runtime sets
// them before it draws or hands on a click.
inline int gFormOffsetH = 0;
inline int gFormOffsetV = 0;

inline Point FormOffset() { return {gFormOffsetH, gFormOffsetV}; }
inline Rect ToWindowRect(const Rect& formRect) { return formRect.Moved(FormOffset()); }

}  // namespace zq

#pragma once

#include <functional>
#include <optional>

#include "platform/graphics/colour.h"
#include "platform/ui/controls.h"

// The program may have the layer draw the controls of its dialogs, and the frames round their text
// fields and lists, as its own dialogs draw theirs, so that every dialog looks the same. Without
// these the layer draws them in its own way. Scroll bars are always the layer's.

namespace zq {

struct ControlPainters {
  // In the control's port, over the dialog's face.
  std::function<void(const Control& control)> paintControl;
  // Draws a frame outside the rectangle, as far out as `wellWidth`.
  std::function<void(const Rect& inside)> paintWell;
  int wellWidth = 0;
  // Of the selected row of a list, whose text is then white.
  std::optional<Pixel> selection;
};

inline ControlPainters gControlPainters;

}  // namespace zq

/*
 * Each routine makes the window's port current with origin (0, 0) for its own duration and then
 * puts the old origin back.
 */
#include "foundation/dialogs/controls_at_origin.h"

#include "platform/graphics/port_guards.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

class ScopedZeroOrigin {
 public:
  explicit ScopedZeroOrigin(Window* window) : port_(window) { TbxSetOrigin(0, 0); }
  ~ScopedZeroOrigin() { TbxSetOrigin(saved_.h, saved_.v); }
  Point Saved() const { return saved_; }

 private:
  ScopedPort port_;
  // Member order matters: port_ is set first, so this reads the window's own origin, before the
  // constructor body changes it.
  Point saved_ = TbxGetPort()->portRect.TopLeft();
};

}  // namespace

Control* NewControlAtOrigin(Window* window, ControlSpec spec) {
  const ScopedZeroOrigin origin(window);
  // With the origin at v = 100, a top of 130 becomes 30.
  spec.rect = spec.rect.Moved(-origin.Saved());
  return TbxNewControl(window, spec);
}

void DrawControlsAtOrigin(Window* window) {
  const ScopedZeroOrigin origin(window);
  TbxDrawControls(window);
}

void Draw1ControlAtOrigin(Control* control) {
  if (!control) return;
  const ScopedZeroOrigin origin(control->owner);
  TbxDraw1Control(control);
}

}  // namespace zq

/*
 * Makes, changes, draws, finds and tracks the controls that a window owns. The setters store the
 * new state and then redraw through TbxDraw1Control, which ignores hidden controls and dead
 * windows; a control that moves, hides or goes away is erased first. Tracking takes the part under
 * the mouse and follows it in one of two loops, one for the thumb and one for the rest. Both loops
 * hold the control by its id, because an action may dispose of it.
 */
#include "platform/ui/controls.h"

#include <cmath>
#include <tuple>

#include "platform/graphics/shapes.h"
#include "platform/ui/internal/control_look.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/theme.h"

namespace zq {
namespace {

constexpr Ticks kDelayBeforeRepeat = 18;
constexpr Ticks kRepeatInterval = 3;

// Needs the old rectangle and a control that is still visible, so callers run it before they
// change either.
void Erase(const Control& control) {
  if (!control.visible || !IsLiveWindow(control.owner)) return;
  const ScopedPort port(control.owner);
  TbxEraseRect(control.rect);
  layer::InvalRect(control.rect);
}

void SetRect(Control* control, const Rect& rect) {
  if (rect == control->rect) return;
  Erase(*control);
  control->rect = rect;
  TbxDraw1Control(control);
}

void SetRange(Control* control, int minimum, int maximum, int page) {
  const auto before = std::tuple(control->minimum, control->maximum, control->page);
  if (before == std::tuple(minimum, maximum, page)) return;
  control->minimum = minimum;
  control->maximum = maximum;
  control->page = page;
  // The minimum is applied last, so it wins if the range is upside down: with 5 to 3, a value of 4
  // becomes 5. std::clamp would be undefined there.
  control->value = std::max(minimum, std::min(control->value, maximum));
  TbxDraw1Control(control);
}

int ScrollBarPartAt(const Control& bar, Point point) {
  if (bar.maximum <= bar.minimum) return kNoPart;
  const layer::ScrollBarLayout layout(bar);
  const int along = layout.Along(point);
  if (along < layout.arrow) return kInUpButton;
  if (along >= layout.length - layout.arrow) return kInDownButton;
  // Without a thumb there is nothing to page towards, so only the arrows respond.
  if (layout.thumbLength == 0) return kNoPart;
  if (along < layout.thumbStart) return kInPageUp;
  // With thumbStart 40 and thumbLength 20, 39 pages up, 40 to 59 is the thumb and 60 pages down.
  return along < layout.thumbStart + layout.thumbLength ? kInThumb : kInPageDown;
}

// Follows a part other than the thumb. The control may vanish in its own action, and the action may
// move the port's origin, so both are looked up anew each time round.
int TrackPart(ObjectId id, int part, Point globalStart, const ControlAction& action) {
  Point mouse = globalStart;
  Ticks nextAction = TbxPeekTickCount();
  Ticks pause = kDelayBeforeRepeat;
  const Point origin = FindById<Control>(id)->owner->ToGlobal(Point{});
  bool inside = true;
  while (Control* control = FindById<Control>(id)) {
    if (!control->IsActive()) return kNoPart;
    inside = TbxTestControl(control, mouse - origin) == part;
    TbxHiliteControl(control, inside ? part : kNoPart);
    if (inside && action && TbxPeekTickCount() >= nextAction) {
      action(control, part);
      // The first pause is 18 ticks and later ones are 3, so quick actions that start at tick 100
      // come again at about 118 and 121. The time is read after the action, so a slow one does not
      // make the next ones pile up.
      nextAction = TbxPeekTickCount() + std::exchange(pause, kRepeatInterval);
    }
    // Asked after the action, so that even a click already released has run it once.
    if (!TbxStillDown()) break;
    mouse = TbxGetGlobalMouse();
  }
  // The last action may have disposed of the control or made it inactive, and then the release
  // counts for nothing.
  Control* control = FindById<Control>(id);
  if (!control || !control->IsActive()) return kNoPart;
  TbxHiliteControl(control, kNoPart);
  return inside ? part : kNoPart;
}

int TrackThumb(ObjectId id, Point globalStart, const ControlAction& action) {
  Control* bar = FindById<Control>(id);
  const layer::ScrollBarLayout layout(*bar);
  const int64_t startValue = bar->value;
  // A range of 0 to 200 over 100 pixels of travel gives 2 values a pixel. The subtraction is done
  // in double because the range may exceed an int, and the 1 prevents division by zero when the
  // thumb cannot move.
  const double valuesPerPixel =
      (double(bar->maximum) - bar->minimum) / std::max(1, layout.Travel());
  TbxHiliteControl(bar, kInThumb);
  while (TbxStillDown() && (bar = FindById<Control>(id))) {
    const int moved = layout.Along(TbxGetGlobalMouse()) - layout.Along(globalStart);
    // Reckoned from the value at the start and not from the last one, so rounding errors do not
    // add up and dragging back restores the value.
    const int64_t wanted = startValue + std::llround(moved * valuesPerPixel);
    const int before = bar->value;
    // The wanted value may lie outside an int, so it is limited before the conversion; the setter
    // then applies the control's own range.
    TbxSetControlValue(bar, int(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX)));
    if (action && bar->value != before) action(bar, kInThumb);
  }
  bar = FindById<Control>(id);
  // The control may be gone, which TbxHiliteControl ignores. Otherwise a drag counts wherever the
  // mouse is released.
  TbxHiliteControl(bar, kNoPart);
  return bar ? kInThumb : kNoPart;
}

}  // namespace

int layer::TrackControl(Control* control, Point start, const ControlAction& action) {
  const int part = TbxTestControl(control, start);
  if (part == kNoPart) return kNoPart;
  const Point global = control->owner->ToGlobal(start);
  return part == kInThumb ? TrackThumb(control->id, global, action)
                          : TrackPart(control->id, part, global, action);
}

Control* TbxNewControl(Window* window, const ControlSpec& spec) {
  if (!IsLiveWindow(window)) return nullptr;
  Control* control = window->controls.emplace_back(std::make_unique<Control>()).get();
  // Copies the specification alone; the id and the highlight keep what the new control was given.
  // The owner must be set before the drawing, which looks at it.
  static_cast<ControlSpec&>(*control) = spec;
  control->owner = window;
  TbxDraw1Control(control);
  return control;
}

void TbxDisposeControl(Control* control) {
  if (!control || !IsLiveWindow(control->owner)) return;
  Erase(*control);
  // This destroys the control, so the erasing had to come before it.
  std::erase_if(control->owner->controls,
                [&](const auto& owned) { return owned.get() == control; });
}

void TbxShowControl(Control* control) {
  if (control && !std::exchange(control->visible, true)) TbxDraw1Control(control);
}

void TbxHideControl(Control* control) {
  if (!control) return;
  Erase(*control);
  control->visible = false;
}

void TbxMoveControl(Control* control, int left, int top) {
  if (control) SetRect(control, control->rect.MovedTo({left, top}));
}

void TbxSizeControl(Control* control, int width, int height) {
  if (control) SetRect(control, Rect::FromSize(control->rect.TopLeft(), width, height));
}

// The highlight also holds the active state: kControlInactive set here makes the control deaf to
// clicks until another highlight replaces it.
void TbxHiliteControl(Control* control, int hilite) {
  if (control && std::exchange(control->hilite, hilite) != hilite) TbxDraw1Control(control);
}

void TbxSetControlTitle(Control* control, std::string_view title) {
  if (!control || control->title == title) return;
  control->title = title;
  TbxDraw1Control(control);
}

void TbxSetControlValue(Control* control, int value) {
  if (!control) return;
  value = std::max(control->minimum, std::min(value, control->maximum));
  if (std::exchange(control->value, value) != value) TbxDraw1Control(control);
}

void TbxSetControlMinimum(Control* control, int minimum) {
  if (control) SetRange(control, minimum, control->maximum, control->page);
}

void TbxSetControlMaximum(Control* control, int maximum) {
  if (control) SetRange(control, control->minimum, maximum, control->page);
}

void TbxSetControlMaximumAndPage(Control* control, int maximum, int page) {
  if (control) SetRange(control, control->minimum, maximum, page);
}

void TbxDraw1Control(Control* control) {
  if (!control || !control->visible || !IsLiveWindow(control->owner)) return;
  const theme::ScopedCanvas canvas(control->owner);
  const ScopedClipWithin clip(control->rect);
  layer::PaintControl(*control);
}

void TbxDrawControls(Window* window) {
  if (!IsLiveWindow(window)) return;
  for (const auto& control : window->controls) TbxDraw1Control(control.get());
}

ControlHit TbxFindControl(Point point, Window* window) {
  if (!IsLiveWindow(window)) return {};
  // Later controls are drawn over earlier ones, so the search runs backwards to find the one on
  // top.
  for (auto control = window->controls.rbegin(); control != window->controls.rend(); ++control) {
    if (const int part = TbxTestControl(control->get(), point)) return {part, control->get()};
  }
  return {};
}

int TbxTestControl(const Control* control, Point point) {
  if (!control || !control->visible || !control->IsActive() || !control->rect.Contains(point)) {
    return kNoPart;
  }
  if (control->kind == ControlKind::kScrollBar) return ScrollBarPartAt(*control, point);
  return control->kind == ControlKind::kPushButton ? kInButton : kInCheckBox;
}

}  // namespace zq

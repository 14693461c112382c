// Follows the mouse on a thermometer, ruler or dial, and sets its variable from where the mouse is:
// a share of the value rectangle (or of the dial's half turn) between the minimum and the maximum,
// cut to a multiple of the step and kept between the two.

#include <cmath>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/input/value_tracking.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/bound_variable.h"
#include "forms/controls/indicator_format.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/value_painters.h"
#include "forms/looks/look.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/numerics.h"
#include "platform/ui/events.h"
#include "shell/offscreen.h"
#include "shell/process/process.h"

namespace zq {
namespace {

constexpr int kQuarterTurn = 90;
constexpr int kHalfTurn = 180;
constexpr int kThreeQuarterTurn = 270;
constexpr int kFullTurn = 360;
// Indicators from this format selector on report each change while the mouse moves.
constexpr int16_t kLiveIndicator = 32;

class IndicatorTracker {
 public:
  IndicatorTracker(EntryState& state, VariableObjectRecord& object)
      : state_(state),
        object_(object),
        placed_(ToWindowRect(object.rect)),
        numbers_(ParseIndicatorValues(object.text)),
        dial_(object.Is(VariableObjectKind::kDial)),
        horizontal_(placed_.Width() > placed_.Height()),
        valueRect_(dial_ ? placed_
                         : ReserveScaleLabelSpace(placed_, numbers_.formatSelector,
                                                  numbers_.formatText)) {}

  bool Run(Point point) {
    const TypedValue before = FindBoundVariable(object_).value;
    for (;;) {
      Store(ValueAt(point));
      Redraw();
      if (numbers_.formatSelector >= kLiveIndicator) {
        ClearEntryModifiedMarks(state_);
        RunFormEvent(state_, &object_, FormEvent::kDataChange);
      }
      if (!TbxStillDown()) break;
      point = TbxGetMouse();
    }
    return !(FindBoundVariable(object_).value == before);
  }

 private:
  // From 0 to 1 along the dial's upper half, from its left end; its lower half goes to the nearer
  // end.
  double DialShare(Point point) const {
    int angle = (TbxPtToAngle(placed_, point) + kQuarterTurn) % kFullTurn;
    if (angle > kHalfTurn) angle = angle <= kThreeQuarterTurn ? kHalfTurn : 0;
    return double(angle) / kHalfTurn;
  }

  double LinearShare(Point point) const {
    const int length = horizontal_ ? valueRect_.Width() : valueRect_.Height();
    if (length <= 0) return 0;
    const int position =
        horizontal_ ? point.h - valueRect_.left : valueRect_.bottom - point.v;
    return double(std::max(position, 0)) / length;
  }

  double ValueAt(Point point) const {
    const double span = numbers_.maximum - numbers_.minimum;
    double value = numbers_.minimum + span * (dial_ ? DialShare(point) : LinearShare(point));
    if (numbers_.step > 0)
      value = TbxIntegerPart(value / numbers_.step, RoundingMode::kToNearest) * numbers_.step;
    // Rounding to the step may pass either end.
    if (value > numbers_.maximum) value = numbers_.maximum;
    if (value < numbers_.minimum) value = numbers_.minimum;
    return std::isfinite(value) ? value : numbers_.minimum;
  }

  // A longint or 64-bit variable keeps its kind; any other becomes a real.
  void Store(double value) const {
    const TypedValue current = FindBoundVariable(object_).value;
    if (current.Is(ValueKind::kLongint)) {
      SetBoundVariable(object_, TypedValue::Longint(SaturateToInt32(TbxIntegerPart(value))));
    } else if (current.Is(ValueKind::kInt64)) {
      SetBoundVariable(object_, TypedValue::Int64(SaturateToInt64(value)));
    } else {
      SetBoundVariable(object_, TypedValue::Real(value));
    }
  }

  void Redraw() const {
    const ScopedValue drawing(gCurrentProcess->drawingRect, valueRect_);
    const ScopedOffscreenDrawing offscreen(placed_);
    DrawLookFrame(placed_, LookProcForNumber(state_.formRecord->lookNumber));
    DrawVariableObjectValue(object_, state_.currentObject);
  }

  EntryState& state_;
  VariableObjectRecord& object_;
  const Rect placed_;
  const IndicatorValues numbers_;
  const bool dial_;
  const bool horizontal_;
  const Rect valueRect_;
};

}  // namespace

bool TrackIndicator(EntryState& state, VariableObjectRecord& object, Point start) {
  const ScopedEntryWindow window(state);
  const ScopedTextState text;
  TbxSetFont(object.style);
  return IndicatorTracker(state, object).Run(start);
}

}  // namespace zq

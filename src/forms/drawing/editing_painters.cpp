/*
 * Draws fields and variables as placeholders, the marks, bars and dials used in them, and plain
 * outlines of objects. The placeholder painters turn the object's rectangle into window
 * coordinates, set the font, choose a drawing by kind and put the method marker on last. The mark
 * and indicator painters accept an undetermined or absent value, so they serve with and without
 * data. Chart and plug-in areas are sent an event through the shared gExternalEvent instead of
 * being drawn here.
 */
#include "forms/drawing/editing_painters.h"

#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/shape_painters.h"
#include "forms/drawing/wrapped_text.h"
#include "forms/looks/controls_3d.h"
#include "forms/object_fields.h"
#include "forms/plugin_areas.h"
#include "platform/graphics/graphics.h"
#include "shell/appearance/appearance.h"
#include "shell/process/process.h"

namespace zq {
namespace {

using Type = FormObjectType;
using Kind = VariableObjectKind;

constexpr int kMarkSize = 12;

void DrawTitle(std::string_view title, const Rect& rect,
               ObjectJustification justification = ObjectJustification::kDefault) {
  const ScopedClipWithin clip(rect);
  // The text gets a rectangle one unit high and 2 in from each side, while the clip spans the
  // whole rectangle.
  const Rect line{rect.top, rect.left + 2, rect.top + 1, rect.right - 2};
  DrawWrappedText(title, line, TextJustificationMode(justification));
}

void DrawPlainMark(const Rect& rect, std::string_view title, MarkKind kind, bool on) {
  // With its left edge at 100, the mark spans 100 to 112, the dot 103 to 109, and the title starts
  // at 114. The dot is round in a check box too.
  const Rect mark = Rect::FromSize({rect.left, rect.top + 1}, kMarkSize, kMarkSize);
  kind == MarkKind::kRadioButton ? TbxFrameOval(mark) : TbxFrameRect(mark);
  if (on) TbxPaintOval(mark.Inset(3));
  DrawTitle(title, {rect.top, mark.right + 2, rect.bottom, rect.right});
}

void DrawMark(const Rect& rect, std::string_view title, MarkKind kind) {
  Use3DLook() ? DrawCheckOrRadio(rect, title, kind, {}) : DrawPlainMark(rect, title, kind, false);
}

// How far along the scale the value lies, from 0 to 1; nothing when it lies outside.
std::optional<double> FractionOf(const IndicatorValues& scale, std::optional<double> value) {
  // Refusing a minimum that is not below the maximum also keeps the divisor above zero. On a scale
  // from 0 to 200, 50 gives 0.25, while 250 gives 1.25 and so nothing.
  if (!value || !(scale.minimum < scale.maximum)) return std::nullopt;
  const double fraction = (*value - scale.minimum) / (scale.maximum - scale.minimum);
  return fraction >= 0 && fraction <= 1 ? std::optional(fraction) : std::nullopt;
}

void SendAreaEvent(VariableObjectRecord& object, int what) {
  // The global event is replaced as a whole before the call, so nothing of an earlier event is
  // left in it.
  gExternalEvent = {.what = what};
  SendEventToAreaObject(object, AreaCall::kEvent);
}

}  // namespace

void DrawFieldPlaceholder(const FieldObjectRecord& object, const FieldArray* fields) {
  const Rect rect = ToWindowRect(object.rect);
  TbxFillRect(rect, kWhitePattern);
  TbxSetFont(object.style);
  TbxTextMode(TransferMode::kSrcOr);
  // If the field cannot be found, only the white ground and any method marker are drawn.
  if (const std::optional<ObjectField> field = FindObjectField(object, fields)) {
    if (field->kind == ObjectField::Kind::kBoolean) {
      // Flat marks have a fixed size and can be larger than a small object, so they are clipped to
      // it here.
      const ScopedClipWithin clip(rect);
      DrawBooleanLabels(object.text, rect, BooleanChoice::kUndetermined);
    } else {
      DrawTitle(field->name, rect, object.style.justification);
      TbxFrameRect(rect);
    }
  }
  DrawMethodMarker(object, rect);
}

void DrawVariableObject(VariableObjectRecord& object) {
  const Rect rect = ToWindowRect(object.rect);
  // The object's text is its title; the variable's name stands in when that is empty.
  const std::string_view title = object.text.empty() ? object.varName.View() : object.text.View();
  ApplyObjectColors(object);
  TbxSetFont(object.style);
  TbxTextMode(TransferMode::kSrcOr);
  switch (object.subKind) {
    case Kind::kButton:
    case Kind::kDefaultButton: DrawPushButtonAuto(rect, title, {}); break;
    case Kind::kRadioButton: DrawMark(rect, title, MarkKind::kRadioButton); break;
    case Kind::kCheckBox: DrawMark(rect, title, MarkKind::kCheckBox); break;
    case Kind::kPopupMenu:
    case Kind::kScrollableArea:
      TbxEraseRect(rect);
      TbxFrameRect(rect);
      DrawTitle(title, rect);
      break;
    case Kind::kInvisibleButton:
    case Kind::kHighlightButton:
    case Kind::kPictureToggle:
      TbxPenPat(kGrayPattern);
      TbxFrameRect(rect);
      break;
    case Kind::kChartArea: DrawChartAreaObject(object, rect); break;
    case Kind::kPluginArea: SendAreaEvent(object, kUpdateEvent); break;
    case Kind::kThermometer:
    case Kind::kRuler:
      // For indicators the object's text holds the scale, not a title. No value is passed, so only
      // the scale appears.
      DrawBarIndicator(rect, object.subKind, ParseIndicatorValues(object.text), std::nullopt);
      break;
    case Kind::kDial:
      DrawDialIndicator(rect, ParseIndicatorValues(object.text), std::nullopt);
      break;
    default: DrawTitle(title, rect, object.style.justification);
  }
  // Comes before the marker, which paints with the current pen and would otherwise take on the
  // gray pattern or the object's colours.
  RestorePenAndColours();
  DrawMethodMarker(object, rect);
}

void DrawBooleanLabels(std::string_view format, const Rect& rect, BooleanChoice value) {
  const Str255 labels = BooleanLabels(format);
  const size_t separator = labels.View().find(kLabelSeparator);
  const bool on = value == BooleanChoice::kTrue;
  // A single label makes a check box, and two make a pair of choices. In the check box
  // kUndetermined looks the same as kFalse.
  if (separator == std::string_view::npos) {
    if (Use3DLook()) return DrawCheckOrRadio(rect, labels, MarkKind::kCheckBox, {.value = on});
    DrawPlainMark(rect, labels, MarkKind::kCheckBox, on);
    return;
  }
  const std::string_view first = labels.View().substr(0, separator);
  const std::string_view second = labels.View().substr(separator + 1);
  // The 3D control is given true for kUndetermined as well as kTrue, whereas the flat pair below
  // leaves both buttons off.
  if (Use3DLook())
    return DrawIconControl3D(rect, first, second, {.value = value != BooleanChoice::kFalse});
  const int middle = rect.Centre().h;
  DrawPlainMark({rect.top, rect.left, rect.bottom, middle}, first, MarkKind::kRadioButton, on);
  DrawPlainMark({rect.top, middle, rect.bottom, rect.right}, second, MarkKind::kRadioButton,
                value == BooleanChoice::kFalse);
}

void DrawBarIndicator(const Rect& rect, VariableObjectKind kind, const IndicatorValues& scale,
                      std::optional<double> value) {
  constexpr int kTickLength = 4;
  const bool horizontal = rect.Width() > rect.Height();
  // One less than the extent, so that fraction 1 falls on the last pixel and not beyond the edge.
  const int length = (horizontal ? rect.Width() : rect.Height()) - 1;
  // A vertical bar grows upward, and both have their scale along the edge where they begin.
  const auto at = [&](double fraction, int across, int along = 0) {
    // The third argument shifts the point along the scale in pixels. In a vertical bar 41 high
    // with its bottom at 100, length is 40 and fraction 0.5 gives 100 - 1 - 20 = 79.
    along += static_cast<int>(fraction * length);
    return horizontal ? Point{rect.left + along, rect.bottom - 1 - across}
                      : Point{rect.left + across, rect.bottom - 1 - along};
  };
  const std::optional<double> fraction = FractionOf(scale, value);
  TbxEraseRect(rect);
  if (kind == Kind::kThermometer) {
    TbxFrameRect(rect);
    if (!fraction) return;
    const Point end = at(*fraction, 0);
    return TbxPaintRect(horizontal ? Rect{rect.top, rect.left, rect.bottom, end.h}
                                   : Rect{end.v, rect.left, rect.bottom, rect.right});
  }
  DrawPolyline({at(0, 0), at(1, 0)});
  // Without a positive step the scale counts as one step, which puts a tick at each end.
  const double steps = scale.step > 0 ? (scale.maximum - scale.minimum) / scale.step : 1;
  // A scale from 0 to 100 by 25 has 4 steps and 5 ticks. If there are more steps than pixels, no
  // ticks are drawn at all.
  for (int tick = 0; steps > 0 && steps <= length && tick <= steps; ++tick)
    DrawPolyline({at(tick / steps, 0), at(tick / steps, kTickLength)});
  if (fraction) {
    // A triangle whose tip meets the end of the ticks at the value, with its base 4 further in and
    // reaching 4 to either side.
    TbxPaintPoly({{at(*fraction, kTickLength), at(*fraction, 2 * kTickLength, -kTickLength),
                   at(*fraction, 2 * kTickLength, kTickLength)}});
  }
}

void DrawDialIndicator(const Rect& rect, const IndicatorValues& scale,
                       std::optional<double> value) {
  constexpr int kLeftAngle = -90;
  constexpr int kHalfTurn = 180;
  // The oval is twice as high as the rectangle, so its upper half fills it. Angles run clockwise
  // from the top: the arc starts at the left, and a fraction of 0.5 fills 90 degrees, up to the
  // middle.
  const Rect oval{rect.top, rect.left, rect.bottom + rect.Height(), rect.right};
  TbxFrameArc(oval, kLeftAngle, kHalfTurn);
  DrawPolyline({{rect.left, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1}});
  if (const std::optional<double> fraction = FractionOf(scale, value))
    TbxFillArc(oval, kLeftAngle, static_cast<int>(*fraction * kHalfTurn), kBlackPattern);
}

void DrawChartAreaObject(VariableObjectRecord& object, const Rect& rect) {
  constexpr int kDesignUpdateEvent = 26;
  // The process's drawing rectangle is the object's own for the length of the event.
  const ScopedValue drawingRect(gCurrentProcess->drawingRect, rect);
  SendAreaEvent(object, kDesignUpdateEvent);
}

void DrawMethodMarker(const DataObjectRecord& object, const Rect& rect) {
  constexpr int kLongestLeg = 15;
  // The marker is also kept out of a picture being recorded, as it is not part of the form's
  // content.
  if (object.methodId == 0 || TbxGetPort()->IsRecordingPicture()) return;
  // The leg shrinks to fit small objects: one 40 wide and 10 high gets a leg of 10.
  const int leg = std::min({kLongestLeg, rect.Width(), rect.Height()});
  TbxPaintPoly({{rect.TopLeft(), {rect.left + leg, rect.top}, {rect.left, rect.top + leg}}});
  TbxFrameRect(rect);
}

void DrawShapeOutline(FormObjectType type, int penWidth, int penHeight, const Rect& rect) {
  // The pen size is not put back on return, so callers that draw on must set their own.
  TbxPenSize(penWidth, penHeight);
  switch (type) {
    case Type::kRectangle:
    case Type::kGrid: return TbxFrameRect(rect);
    case Type::kRoundRect:
      return TbxFrameRoundRect(rect, kRoundRectFrameCorner, kRoundRectFrameCorner);
    case Type::kOval: return TbxFrameOval(rect);
    case Type::kLine: return DrawLineBetweenCorners(rect, penWidth, penHeight);
    // A group has no outline of its own; DrawFormObjectOutlines goes through its members instead.
    case Type::kGroup: return;
    default: TbxPenSize(1, 1); return TbxFrameRect(rect);
  }
}

void DrawFormObjectOutline(const FormObjectRecord& object, const Rect& rect) {
  const ShapeRecord* shape = object.AsShape();
  if (!shape) return DrawShapeOutline(Type::kRectangle, 1, 1, rect);
  if (shape->type != Type::kGrid) {
    // A negative pen width means a thin line, drawn here as 1 by 1.
    const bool thin = shape->pen.width < 0;
    return DrawShapeOutline(shape->type, thin ? 1 : shape->pen.width, thin ? 1 : shape->pen.height,
                            rect);
  }
  const ScopedPen pen;
  ShapeRecord outline = *shape;
  // The rectangle came in window coordinates, but a record holds form coordinates, so the offset
  // is taken off again. Taking the pattern from the saved pen keeps the outline in the caller's
  // pattern.
  outline.rect = rect.Moved(-FormOffset());
  outline.foreColor = outline.backColor = 0;
  outline.pen.filled = false;
  outline.pen.penPattern = pen.Saved().pattern;
  DrawGridObject(outline);
}

void DrawFormObjectOutlines(FormObjectSpan objects, bool includeUnmarked) {
  for (const FormObjectRecord* object : objects) {
    if (!object->marked && !includeUnmarked) continue;
    if (const ObjectGroupRecord* group = object->AsGroup()) {
      // Members of a group that is outlined follow it whether marked or not. An unmarked group may
      // be passed over above, and its members with it.
      DrawFormObjectOutlines(ListOf(group->children), true);
    } else {
      DrawFormObjectOutline(*object, ToWindowRect(object->rect));
    }
  }
}

}  // namespace zq

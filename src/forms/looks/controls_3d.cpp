/*
 * Draws push buttons, check boxes and radio buttons from a ControlState that is only read. A push
 * button is painted in layers: the face, its frame and edges, then the title through
 * DrawButtonTitle, and last the focus frame, so each step covers what lies beneath. Check boxes
 * and radio buttons are not stroked here: DrawStateIcon turns the state into an icon number, and
 * it also serves as the mark painter handed to DrawSwitchButtons.
 */
#include "forms/looks/controls_3d.h"

#include "forms/looks/marks.h"
#include "forms/looks/strokes.h"

namespace zq {
namespace {

// Each is followed by the icon for on, and then by the two for pressed or disabled.
constexpr int16_t kFirstCheckBoxIcon = 130;
constexpr int16_t kFirstRadioButtonIcon = 134;
constexpr int kGreyWellIcons = 2;

constexpr int kPlainButtonCorner = 4;

RGBColor Standard(StandardColour which) { return LongToRGBBytes(GetStandardColour(which)); }

void DrawButtonTitle(const Rect& rect, std::string_view title, const ControlState& state,
                     Dimming dimming) {
  // Cuts off a title too long for the button before it reaches the edges.
  const ScopedClipWithin clip(rect.Inset(3, 2));
  const Point shift = state.pressed ? Point{1, 1} : Point{};
  const Point place = CentredTextPlace(rect, title) + shift;
  TbxRGBForeColor(LookColours().buttonText);
  DrawControlTitle(place, title, state.enabled, dimming);
}

}  // namespace

void DrawPushButtonPlain(const Rect& rect, std::string_view title, const ControlState& state) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  // A default button has a second frame one pixel in, so its edges start at 2 instead of 1.
  const Rect face = rect.Inset(state.isDefault ? 2 : 1);
  FillIn(Standard(StandardColour::kFace), rect.Inset(1));
  TbxRGBForeColor(Standard(StandardColour::kFrame));
  TbxFrameRoundRect(rect, kPlainButtonCorner, kPlainButtonCorner);
  if (state.isDefault) TbxFrameRect(rect.Inset(1));
  if (state.pressed) {
    StrokeEdges(face, Standard(StandardColour::kGrey), Standard(StandardColour::kFace));
  } else {
    DrawBevel(face, Standard(StandardColour::kLight), Standard(StandardColour::kGrey));
  }
  DrawButtonTitle(rect, title, state, Dimming::kGrey);
  if (state.focused) DrawFocusFrame(rect.Inset(4));
}

void DrawPushButton3D(const Rect& rect, std::string_view title, const ControlState& state) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  FillIn(LookColours().buttonFace, rect);
  if (state.isDefault) FrameIn(LookColours().windowFrame, rect);
  // The default frame takes the outermost ring, so the edges move in by one to stay visible.
  const Rect face = rect.Inset(state.isDefault ? 1 : 0);
  if (state.pressed) {
    FrameIn(LookColours().buttonShadow, face);
  } else {
    StrokeEdges(face, LookColours().buttonShadow, LookColours().windowFrame);
    StrokeEdges(face.Inset(1), LookColours().buttonHighlight, LookColours().buttonShadow);
  }
  DrawButtonTitle(rect, title, state, Dimming::kEngraved);
  if (state.focused) DrawFocusFrame(face.Inset(3));
}

void DrawPushButtonAuto(const Rect& rect, std::string_view title, const ControlState& state) {
  (Use3DLook() ? DrawPushButton3D : DrawPushButtonPlain)(rect, title, state);
}

void DrawStateIcon(const Rect& rect, MarkKind kind, const ControlState& state) {
  const int first = kind == MarkKind::kCheckBox ? kFirstCheckBoxIcon : kFirstRadioButtonIcon;
  // Only a three-state check box can be mixed, from value 2 up; for a radio button any value but 0
  // is plain on.
  const bool isMixed = kind == MarkKind::kCheckBox && state.threeState && state.value >= 2;
  const bool isGrey = isMixed || state.pressed || !state.enabled;
  // An enabled radio button that is on gives 134 + 0 + 1 = 135, and a disabled checked box 130 + 2
  // + 1 = 133. Mixed never adds the 1, so it gives 132, the same icon as a pressed box that is
  // off.
  DrawMarkIcon(rect,
               int16_t(first + (isGrey ? kGreyWellIcons : 0) + (state.value != 0 && !isMixed)));
}

void DrawCheckOrRadio(const Rect& rect, std::string_view title, MarkKind kind,
                      const ControlState& state) {
  DrawStateIcon(rect, kind, state);
  DrawMarkLabel(rect, title, state, Dimming::kEngraved);
}

void DrawIconControl3D(const Rect& rect, std::string_view first, std::string_view second,
                       const ControlState& state) {
  DrawSwitchButtons(rect, {std::string(first), std::string(second)}, state, DrawStateIcon,
                    Dimming::kEngraved);
}

void DrawBevel(const Rect& rect, RGBColor light, RGBColor dark) {
  const ScopedColours colours;
  StrokeEdges(rect, light, dark);
  StrokeEdges(rect.Inset(1), light, dark);
}

}  // namespace zq

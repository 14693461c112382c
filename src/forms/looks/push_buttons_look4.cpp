#include "forms/looks/look4.h"
#include "forms/looks/strokes.h"

namespace zq {
namespace {

constexpr int kRingDistance = 3;
constexpr int kTitleMargin = 4;

void DrawDefaultRing(const Rect& ring, bool enabled) {
  const auto [t, l, b, r] = ring;
  using enum Grey;
  const auto grey = [=](Grey entry, Grey disabledEntry) {
    return RampGrey(enabled ? entry : disabledEntry);
  };
  const RGBColor innerShade = grey(kShade, kDimShade);
  const RGBColor cornerDots = grey(kDimOutline, kDimShade);
  TbxRGBForeColor(OutlineGrey(enabled));
  FrameCutCorners(ring, 3);
  Stroke(grey(kFace, kHighlight), {{l + 1, b - 5}, {l + 1, t + 3}, {l + 3, t + 1}});
  DrawPolyline({{l + 2, t + 3}, {l + 4, t + 1}, {r - 5, t + 1}});
  Stroke(innerShade, {{l + 2, b - 4},
                      {l + 2, t + 4},
                      {l + 4, t + 2},
                      {r - 4, t + 2},
                      {r - 4, t + 3},
                      {r - 3, t + 3},
                      {r - 3, b - 5},
                      {r - 5, b - 3},
                      {l + 3, b - 3},
                      {l + 3, b - 4}});
  Dots(cornerDots, {{l + 3, t + 4},
                    {l + 4, t + 3},
                    {r - 5, t + 3},
                    {r - 4, t + 4},
                    {r - 4, b - 5},
                    {r - 5, b - 4},
                    {l + 3, b - 5},
                    {l + 4, b - 4}});
  Stroke(grey(kDimOutline, kDeepShade),
         {{l + 4, b - 2}, {r - 4, b - 2}, {r - 2, b - 4}, {r - 2, t + 4}});
  Dots(grey(kDarkEdge, kDeepShade),
       {{l + 3, b - 2}, {r - 4, b - 3}, {r - 3, b - 4}, {r - 2, t + 3}});
}

void DrawButtonFaceLook4(const Rect& rect, const ControlState& state) {
  const RGBColor face = RampGrey(state.pressed ? Grey::kPressedFace : Grey::kFace);
  FillIn(face, rect.Inset(1, 2));
  FillIn(face, rect.Inset(2, 1));
  TbxRGBForeColor(OutlineGrey(state.enabled));
  FrameCutCorners(rect, 2);
}

void DrawButtonTitleLook4(const Rect& rect, std::string_view title, const ControlState& state) {
  const FontInfo font = TbxGetFontInfo();
  const bool fits = TbxTextWidth(title) < rect.Width() - kTitleMargin &&
                    font.ascent + font.descent <= rect.Height() - kTitleMargin;
  const ScopedClipWithin clip(fits ? rect : rect.Inset(kTitleMargin));
  TbxRGBForeColor(state.pressed ? RampGrey(Grey::kLightEdge) : OutlineGrey(state.enabled));
  DrawTextAt(CentredTextPlace(rect, title), title);
}

// The two lines along the bottom and the right, each with a step in its corner.
void DrawLowerBevel(const Rect& rect, RGBColor outer, RGBColor inner) {
  const auto [t, l, b, r] = rect;
  Stroke(outer, {{l + 3, b - 2}, {r - 3, b - 2}, {r - 3, b - 3}, {r - 2, b - 3}, {r - 2, t + 3}});
  Stroke(inner, {{l + 3, b - 3}, {r - 4, b - 3}, {r - 4, b - 4}, {r - 3, b - 4}, {r - 3, t + 3}});
}

void DrawButtonBevelUpLook4(const Rect& rect, bool enabled) {
  const auto [t, l, b, r] = rect;
  Dots(RampGrey(Grey::kDimShade), {{l + 2, t + 1}, {l + 1, t + 2}, {r - 3, t + 1}});
  Dots(ShadeGrey(enabled), {{r - 2, t + 2}, {l + 2, b - 2}, {l + 1, b - 3}});
  Stroke(RampGrey(enabled ? Grey::kLightEdge : Grey::kHighlight),
         {{l + 2, b - 4}, {l + 2, t + 2}, {r - 4, t + 2}});
  DrawLowerBevel(rect, RampGrey(enabled ? Grey::kDimOutline : Grey::kShade), ShadeGrey(enabled));
}

void DrawButtonBevelDownLook4(const Rect& rect) {
  const auto [t, l, b, r] = rect;
  Stroke(RampGrey(Grey::kPressedDarkEdge),
         {{l + 1, b - 3}, {l + 1, t + 2}, {l + 2, t + 2}, {l + 2, t + 1}, {r - 3, t + 1}});
  Stroke(RampGrey(Grey::kPressedEdge),
         {{l + 2, b - 4}, {l + 2, t + 3}, {l + 3, t + 3}, {l + 3, t + 2}, {r - 4, t + 2}});
  Dots(RampGrey(Grey::kDimOutline), {{l + 2, b - 2}, {r - 2, t + 2}});
  DrawLowerBevel(rect, RampGrey(Grey::kDarkEdge), RampGrey(Grey::kDimOutline));
}

}  // namespace

void DrawButtonLook4NoRing(const Rect& rect, std::string_view title, const ControlState& state) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  DrawButtonFaceLook4(rect, state);
  DrawButtonTitleLook4(rect, title, state);
}

void DrawPushButtonLook4(const Rect& rect, std::string_view title, const ControlState& state) {
  const ScopedPen pen(PenState{});
  const ScopedColours colours;
  if (state.isDefault) DrawDefaultRing(rect.Inset(-kRingDistance), state.enabled);
  DrawButtonLook4NoRing(rect, title, state);
  if (state.pressed) {
    DrawButtonBevelDownLook4(rect);
  } else {
    DrawButtonBevelUpLook4(rect, state.enabled);
  }
}

}  // namespace zq

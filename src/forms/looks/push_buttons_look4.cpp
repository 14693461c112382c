#include "forms/looks/look4.h"
#include "forms/looks/strokes.h"

namespace zq {
namespace {

constexpr int kRingDistance = 3;
constexpr int kTitleMargin = 4;

void DrawDefaultRing(const Rect& ring, bool enabled) {
  const auto [t, l, b, r] = ring;
  const auto grey = [=](int entry, int disabledEntry) {
    return RampGrey(enabled ? entry : disabledEntry);
  };
  TbxRGBForeColor(grey(13, 7));
  FrameCutCorners(ring, 3);
  Stroke(grey(2, 1), {{l + 1, b - 5}, {l + 1, t + 3}, {l + 3, t + 1}});
  DrawPolyline({{l + 2, t + 3}, {l + 4, t + 1}, {r - 5, t + 1}});
  Stroke(grey(5, 4), {{l + 2, b - 4},
                      {l + 2, t + 4},
                      {l + 4, t + 2},
                      {r - 4, t + 2},
                      {r - 4, t + 3},
                      {r - 3, t + 3},
                      {r - 3, b - 5},
                      {r - 5, b - 3},
                      {l + 3, b - 3},
                      {l + 3, b - 4}});
  Dots(grey(8, 4), {{l + 3, t + 4},
                    {l + 4, t + 3},
                    {r - 5, t + 3},
                    {r - 4, t + 4},
                    {r - 4, b - 5},
                    {r - 5, b - 4},
                    {l + 3, b - 5},
                    {l + 4, b - 4}});
  Stroke(grey(8, 6), {{l + 4, b - 2}, {r - 4, b - 2}, {r - 2, b - 4}, {r - 2, t + 4}});
  Dots(grey(7, 6), {{l + 3, b - 2}, {r - 4, b - 3}, {r - 3, b - 4}, {r - 2, t + 3}});
}

void DrawButtonFaceLook4(const Rect& rect, const ControlState& state) {
  const RGBColor face = RampGrey(state.pressed ? 9 : 2);
  FillIn(face, rect.Inset(1, 2));
  FillIn(face, rect.Inset(2, 1));
  TbxRGBForeColor(RampGrey(state.enabled ? 13 : 7));
  FrameCutCorners(rect, 2);
}

void DrawButtonTitleLook4(const Rect& rect, std::string_view title, const ControlState& state) {
  const FontInfo font = TbxGetFontInfo();
  const bool fits = TbxTextWidth(title) < rect.Width() - kTitleMargin &&
                    font.ascent + font.descent <= rect.Height() - kTitleMargin;
  const ScopedClipWithin clip(fits ? rect : rect.Inset(kTitleMargin));
  TbxRGBForeColor(RampGrey(state.pressed ? 0 : state.enabled ? 13 : 7));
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
  Dots(RampGrey(4), {{l + 2, t + 1}, {l + 1, t + 2}, {r - 3, t + 1}});
  Dots(RampGrey(enabled ? 5 : 4), {{r - 2, t + 2}, {l + 2, b - 2}, {l + 1, b - 3}});
  Stroke(RampGrey(enabled ? 0 : 1), {{l + 2, b - 4}, {l + 2, t + 2}, {r - 4, t + 2}});
  DrawLowerBevel(rect, RampGrey(enabled ? 8 : 5), RampGrey(enabled ? 5 : 4));
}

void DrawButtonBevelDownLook4(const Rect& rect) {
  const auto [t, l, b, r] = rect;
  Stroke(RampGrey(11),
         {{l + 1, b - 3}, {l + 1, t + 2}, {l + 2, t + 2}, {l + 2, t + 1}, {r - 3, t + 1}});
  Stroke(RampGrey(10),
         {{l + 2, b - 4}, {l + 2, t + 3}, {l + 3, t + 3}, {l + 3, t + 2}, {r - 4, t + 2}});
  Dots(RampGrey(8), {{l + 2, b - 2}, {r - 2, t + 2}});
  DrawLowerBevel(rect, RampGrey(7), RampGrey(8));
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

// A dial is the upper half of an oval, filled from the left as far as its value.

#include <cmath>
#include <numbers>

#include "forms/drawing/pixel_effects.h"
#include "forms/looks/look4.h"
#include "forms/looks/painters.h"
#include "forms/looks/scale.h"

namespace zq {
namespace {

// Degrees in the half circle, and also the full scale of a dial's angle: 0 is empty and 180 is
// full.
constexpr int kSweep = 180;

// Its angles count from the left end of the base.
struct Dial {
  // The value is clamped before it becomes an angle, which keeps the angle within the sweep.
  // Doubling the height makes the block's rectangle the upper half of the oval: a rectangle from 0
  // to 50 gives an oval from 0 to 100, with its centre on the base at 50.
  explicit Dial(LookParamBlock& block) : oval(block.rect) {
    const IndicatorRecord numbers = GetIndicatorNumbers(block);
    ClampIndicatorValue(block, numbers);
    angle = int(ShareOfSpan(numbers, block.indicatorValue, kSweep));
    oval.bottom += oval.Height();
  }

  void Fill(int from, int to, const Pattern& pattern) const {
    // Toolbox arcs start at twelve o'clock and run clockwise, so taking off 90 puts angle 0 at the
    // left end of the base.
    TbxFillArc(oval, from - 90, to - from, pattern);
  }
  void Rim(RGBColor colour, int from, int to) const {
    TbxRGBForeColor(colour);
    // Empty and reversed ranges draw nothing. DrawRimLook4 relies on this when its fade runs past
    // the right end.
    if (to > from) TbxFrameArc(oval, from - 90, to - from);
  }
  // The point on the rim at the current angle. Both offsets are subtracted from the centre: angle
  // 0 gives the left end, 90 the top and 180 the right end.
  Point DialPoint() const {
    const double radians = angle * std::numbers::pi / kSweep;
    return oval.Centre() - Point{int(std::cos(radians) * oval.Width() / 2),
                                 int(std::sin(radians) * oval.Height() / 2)};
  }

  Rect oval;
  int angle = 0;
};

void DrawPlainDial(const LookParamBlock& block, const Dial& dial, LookStyle style) {
  const bool ownColours = block.foreground == kLookTextColour;
  // Read before any colour is changed below, so that a block with its own foreground gets its rim
  // in that colour and not in a fill colour.
  const RGBColor outline = ownColours ? LookColours().buttonText : TbxGetForeColor();
  if (ownColours && style == LookStyle::kFlat) {
    const ScopedColours colours({kDialBackRGB, kDialFaceRGB});
    dial.Fill(0, dial.angle, kGrayPattern);
    // The gray pattern mixes foreground and background, so a new background alone sets the
    // unfilled part apart.
    TbxRGBBackColor(kWhiteRGB);
    dial.Fill(dial.angle, kSweep, kGrayPattern);
  } else {
    if (ownColours) TbxRGBForeColor(LookColours().highlight);
    dial.Fill(0, dial.angle, kBlackPattern);
    dial.Fill(dial.angle, kSweep, kWhitePattern);
  }
  const auto [t, l, b, r] = block.rect;
  dial.Rim(outline, 0, kSweep);
  DrawPolyline({{l, b - 1}, {r - 1, b - 1}});
}

void DrawSunkenDial(const Rect& rect, const Dial& dial) {
  const auto [t, l, b, r] = rect;
  const RGBColor light = AverageRGB(LookColours().highlightText, LookColours().buttonFace);
  // Goes round the rim in three pieces, with a short join of 5 degrees between the shaded and the
  // lit side. It is called with the wide pen first; the narrow pass then covers the outer part and
  // leaves the inner part of the first showing.
  const auto rim = [&](int penWidth, RGBColor shaded, RGBColor between, RGBColor lit) {
    TbxPenSize(penWidth, 1);
    dial.Rim(shaded, 0, 130);
    dial.Rim(between, 130, 135);
    dial.Rim(lit, 135, kSweep);
  };
  TbxRGBForeColor(LookColours().highlight);
  TbxRGBBackColor(LookColours().buttonFace);
  dial.Fill(0, dial.angle, kBlackPattern);
  dial.Fill(dial.angle, kSweep, kWhitePattern);
  rim(2, LookColours().buttonText, LookColours().buttonShadow, light);
  rim(1, LookColours().buttonShadow,
      AverageRGB(LookColours().buttonShadow, LookColours().highlightText),
      LookColours().highlightText);
  Stroke(LookColours().highlightText, {{l, b - 1}, {r - 1, b - 1}});
  Stroke(light, {{l + 1, b - 2}, {r - 2, b - 2}});
}

// Black from the left, at least as far as the value; then it fades to white.
void DrawRimLook4(const Dial& dial, RGBColor lining) {
  constexpr int kShortestDarkRim = 112;
  constexpr int kFadeStep = 8;
  // The pens go from wide to narrow, since each arc hangs inward from the same oval and a later,
  // wider one would hide those before it. The two wide arcs stop at the value.
  TbxPenSize(3, 3);
  dial.Rim(lining, 0, dial.angle);
  TbxPenSize(2, 2);
  dial.Rim(RampGrey(Grey::kLightEdge), 0, dial.angle);
  TbxPenSize(1, 1);
  // At angle 60 the dark rim runs to 112, the three fade steps end at 120, 128 and 136, and the
  // light edge does the rest. At 175 the first step is cut to 175 to 180 and the later ranges are
  // reversed, so Rim skips them.
  int from = std::max(dial.angle, kShortestDarkRim);
  dial.Rim(RampGrey(Grey::kOutline), 0, from);
  for (const Grey entry : {Grey::kDimOutline, Grey::kDimShade, Grey::kHighlight}) {
    dial.Rim(RampGrey(entry), from, std::min(from + kFadeStep, kSweep));
    from += kFadeStep;
  }
  dial.Rim(RampGrey(Grey::kLightEdge), from, kSweep);
}

void DrawShadedDial(const LookParamBlock& block, const Dial& dial) {
  // The oval reaches below the block's rectangle, so strokes near the base are held to the upper
  // half.
  const ScopedClipWithin clip(block.rect);
  const auto shade = [&](int entry) { return ShadeOfColourNumber(entry, block.background); };
  const auto [t, l, b, r] = block.rect;
  const int middle = l + block.rect.Width() / 2;
  TbxRGBForeColor(shade(5));
  dial.Fill(0, dial.angle, kBlackPattern);
  TbxRGBForeColor(RampGrey(Grey::kLightShade));
  dial.Fill(dial.angle, kSweep, kBlackPattern);
  // The needle goes in before the rim, which then covers its outer end.
  if (dial.angle != 0) Stroke(shade(10), {dial.DialPoint(), {middle, b - 2}});
  DrawRimLook4(dial, shade(2));
  Stroke(RampGrey(Grey::kLightEdge), {{l, b - 1}, {r - 1, b - 1}});
  if (dial.angle == 0) return;
  const bool isFull = dial.angle == kSweep;
  // The filled sector touches the base only from the left end to the middle, until a full dial
  // fills the right half too.
  Stroke(shade(10), {{l + 1, b - 2}, {isFull ? r - 2 : middle, b - 2}});
  Stroke(shade(7), {{l + 2, b - 3}, {isFull ? r - 3 : middle - 2, b - 3}});
}

}  // namespace

void DrawDialLooks1to3(LookParamBlock& block, LookStyle style) {
  const Dial dial(block);
  TbxPenNormal();
  if (style == LookStyle::kOnFace) {
    DrawSunkenDial(block.rect, dial);
  } else {
    DrawPlainDial(block, dial, style);
  }
  if (!block.enabled) GrayOutRect(block.rect);
}

void DrawDialLook4(LookParamBlock& block, LookStyle) {
  Dial dial(block);
  // Replaces the angle the constructor worked out, giving 45 degrees, a quarter of the sweep.
  if (!block.hasIndicatorValue) dial.angle = kSweep / 4;  // a sample
  TbxPenNormal();
  DrawShadedDial(block, dial);
  if (!block.enabled) GrayOutLook4(block.rect);
}

}  // namespace zq

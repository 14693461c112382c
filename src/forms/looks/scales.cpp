// Thermometers and rulers in looks 1 to 3.

#include <cmath>

#include "forms/drawing/pixel_effects.h"
#include "forms/looks/painters.h"
#include "forms/looks/scale.h"
#include "foundation/drawing/colours.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

constexpr int kEdgeTickLength = 3;
constexpr int kLabelTickLength = 4;
constexpr int kBlockLength = 6;
constexpr int kBlockPitch = 9;
constexpr int kPointerSize = 5;
constexpr int kHalfThumb = 6;
constexpr int kGrooveEnd = 10;  // across the scale

// Followed by look 3's, and then by the two for a vertical scale.
constexpr int16_t kFirstThumbIcon = 818;

int Rounded(double pixels) { return int(std::lround(pixels)); }

void DrawEdgeTicks(const Scale& scale, const ScaleAxis& axis) {
  const int far = axis.Thickness() - 1;
  for (const ScaleTick& tick : scale.Ticks(axis.Length())) {
    const int distance = Rounded(tick.distance);
    if (distance == 0 || distance >= axis.Length()) continue;
    const int along = axis.FromBase(distance);
    DrawPolyline({axis.At(along, 0), axis.At(along, kEdgeTickLength)});
    DrawPolyline({axis.At(along, far), axis.At(along, far - kEdgeTickLength)});
  }
}

void DrawFlatThermometer(const Scale& scale, bool ownColours) {
  const ScaleAxis inside = scale.axis.Inset(1, 1);
  const int filled = Rounded(scale.Share(inside.Length()));
  TbxFrameRect(scale.axis.rect);
  if (ownColours) {
    const ScopedColours colours({kDialBackRGB, kDialFaceRGB});
    TbxFillRect(inside.Part(0, filled), kGrayPattern);
    TbxRGBBackColor(kWhiteRGB);
    TbxFillRect(inside.Part(filled, inside.Length()), kGrayPattern);
  } else {
    TbxFillRect(inside.rect, kLightGrayPattern);
    DrawEdgeTicks(scale, inside);
    TbxFillRect(inside.Part(0, filled), kDarkGrayPattern);
  }
}

void DrawBlockThermometer(const Scale& scale, bool ownColours, LookStyle style) {
  const ScaleAxis inside = scale.axis.Inset(1, 1);
  const RGBColor blocks =
      ownColours || style == LookStyle::kOnFace ? LookColours().highlight : TbxGetForeColor();
  if (style == LookStyle::kOnFace) {
    FillIn(LookColours().buttonFace, scale.axis.rect);
    StrokeEdges(scale.axis.rect, LookColours().buttonShadow, LookColours().highlightText);
    StrokeEdges(inside.rect, LookColours().buttonText,
                AverageRGB(LookColours().highlightText, LookColours().buttonFace));
  } else {
    TbxEraseRect(scale.axis.rect);
    TbxFrameRect(scale.axis.rect);
  }
  const int count = int(scale.Share(inside.Length() + 2) / kBlockPitch);
  for (int i = 0; i < count; ++i) {
    const int start = 3 + i * kBlockPitch;
    FillIn(blocks, inside.Part(start, std::min(start + kBlockLength, inside.Length() - 2), 2,
                               inside.Thickness() - 2));
  }
  ResetColors();
}

void DrawFlatRuler(const Scale& scale) {
  const ScaleAxis& axis = scale.axis;
  TbxEraseRect(axis.rect);
  TbxFrameRect(axis.rect);
  DrawEdgeTicks(scale, axis);
  if (!(scale.value > scale.numbers.minimum)) return;
  const int tip = axis.FromBase(Rounded(scale.Share(axis.Length())));
  const ScopedClipWithin clip(axis.rect);
  TbxFillPoly({{axis.At(tip - kPointerSize, kPointerSize), axis.At(tip, 0),
                axis.At(tip + kPointerSize, kPointerSize)}},
              kBlackPattern);
}

void DrawGroove(const ScaleAxis& axis, LookStyle style) {
  const int end = axis.Length() - 1;
  const auto at = [&](int along, int across) { return axis.At(along, across); };
  if (style == LookStyle::kOnFace) {
    FillIn(LookColours().buttonFace, axis.rect);
    Stroke(LookColours().buttonText, {at(end, 3), at(end, kGrooveEnd), at(0, kGrooveEnd)});
    Stroke(LookColours().highlightText, {at(0, kGrooveEnd - 1), at(0, 3), at(end - 1, 3)});
    DrawPolyline({at(3, 7), at(end - 3, 7)});
    return;
  }
  FillIn(LookColours().buttonFace, axis.Part(1, end, 5, 9));
  Stroke(LookColours().buttonText, {at(1, 4), at(end - 1, 4), at(end, 5), at(end, 8),
                                    at(end - 1, 9), at(1, 9), at(0, 8), at(0, 5)});
  Stroke(LookColours().buttonShadow, {at(end - 1, 5), at(end - 1, 8), at(1, 8)});
  Stroke(LookColours().highlightText, {at(1, 7), at(1, 5), at(end - 2, 5)});
}

void DrawLabelTick(const Scale& scale, int distance, bool hasThumb) {
  const ScaleAxis& axis = scale.axis;
  const int along = axis.FromBase(distance + (hasThumb ? kHalfThumb : 0));
  const int after = hasThumb ? kGrooveEnd : axis.Thickness();
  const int before = hasThumb ? 0 : -kLabelTickLength;
  const int start = scale.labels == LabelSide::kAfter ? after : before;
  DrawPolyline({axis.At(along, start), axis.At(along, start + kLabelTickLength)});
}

Point LabelPlace(const Scale& scale, int distance, int width) {
  const auto [t, l, b, r] = scale.axis.rect;
  const bool after = scale.labels == LabelSide::kAfter;
  if (!scale.axis.horizontal) return {after ? r + 5 : l - 5 - width, b - distance - kHalfThumb};
  const FontInfo font = TbxGetFontInfo();
  return {l + distance + kHalfThumb - width / 2,
          after ? b + font.ascent + font.leading + 3 : t - font.descent - 3};
}

void DrawLabels(LookParamBlock& block, LookStyle style, const Scale& scale, int length,
                bool hasThumb) {
  if (scale.labels == LabelSide::kNone) return;
  SetLookColours(block, style);
  for (const ScaleTick& tick : scale.Ticks(length)) {
    const int distance = Rounded(tick.distance);
    if (scale.labelTicks) DrawLabelTick(scale, distance, hasThumb);
    const std::string label = scale.Label(tick);
    DrawTextAt(LabelPlace(scale, distance, TbxTextWidth(label)), label);
  }
}

void DrawSlider(LookParamBlock& block, LookStyle style, const Scale& scale) {
  const ScaleAxis& axis = scale.axis;
  const ColourIcon* icon =
      GetCachedIcon(kFirstThumbIcon + (axis.horizontal ? 0 : 2) + (style == LookStyle::kOnFace));
  if (!icon) return DrawLabels(block, style, scale, axis.Length(), true);
  const ScaleAxis thumb{icon->Bounds(), axis.horizontal};
  const int travel = axis.Length() - thumb.Length();
  DrawGroove(axis, style);
  DrawLabels(block, style, scale, travel, true);
  const int start = int(scale.Share(travel));
  ResetColors();
  DrawIconWithSchemeGrays(axis.Part(start, start + thumb.Length(), 0, thumb.Thickness()), *icon);
}

}  // namespace

void DrawScaleLooks1to3(LookParamBlock& block, LookStyle style) {
  const Scale scale(block);
  const bool ownColours = block.foreground == kLookTextColour;
  const bool isFlat = style == LookStyle::kFlat;
  const int length = scale.axis.Length();
  TbxPenNormal();
  if (block.kind == LookKind::kThermometer) {
    isFlat ? DrawFlatThermometer(scale, ownColours)
           : DrawBlockThermometer(scale, ownColours, style);
    DrawLabels(block, style, scale, isFlat ? length - 2 : length, false);
  } else if (isFlat) {
    DrawFlatRuler(scale);
    DrawLabels(block, style, scale, length, false);
  } else {
    DrawSlider(block, style, scale);
  }
  if (!block.enabled) GrayOutRect(block.rect);
}

}  // namespace zq

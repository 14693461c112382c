// Thermometers and rulers in look 4.

#include <array>

#include "forms/looks/look4.h"
#include "forms/looks/painters.h"
#include "forms/looks/scale.h"

namespace zq {
namespace {

constexpr int kTubeThickness = 14;
constexpr int kGrooveThickness = 7;
constexpr int kThumbThickness = 16;
constexpr int kRulerEndMargin = 8;
constexpr int kThermometerEndMargin = 2;
constexpr int kShortestHalfFilledTrack = 21;
constexpr int kTicksAfterOffset = 18;

// From the scale's top or left side to its track: [is a ruler][is vertical][LabelSide].
constexpr int kTrackOffsets[2][2][3] = {{{1, 3, 8}, {1, 0, 1}}, {{5, 3, 13}, {4, 3, 7}}};

// The shades across one slice of the thermometer's filling.
using Slice = std::array<uint8_t, kTubeThickness - 4>;
constexpr Slice kBaseSlices[] = {{8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, {8, 5, 3, 1, 1, 1, 3, 5, 8, 10}};
constexpr Slice kMiddleSlice = {10, 8, 5, 3, 1, 3, 5, 8, 10, 12};
// From the moving end back.
constexpr Slice kEndSlices[] = {{13, 13, 13, 13, 13, 13, 13, 13, 13, 13},
                                {10, 12, 12, 12, 12, 12, 12, 12, 12, 12},
                                {10, 8, 10, 10, 10, 10, 10, 10, 10, 12},
                                {10, 8, 5, 3, 3, 3, 5, 8, 10, 12}};

ScaleAxis TrackOf(const Scale& scale, bool isRuler) {
  const ScaleAxis& axis = scale.axis;
  const int offset = kTrackOffsets[isRuler][!axis.horizontal][static_cast<int>(scale.labels)];
  const int thickness = isRuler ? kGrooveThickness : kTubeThickness;
  return {axis.Part(0, axis.Length(), offset, offset + thickness), axis.horizontal};
}

void DrawThermometerFillLook4(const ScaleAxis& inside, int length, int32_t colour) {
  const auto draw = [&](const Slice& slice, int from, int to) {
    for (int i = 0; i < std::ssize(slice); ++i) {
      FillIn(ShadeOfColourNumber(slice[i], colour),
             inside.Part(std::max(from, 0), std::min(to, length), i, i + 1));
    }
  };
  // In a short filling the base covers the end's shading, but never its last line.
  draw(kMiddleSlice, 0, length);
  for (int i = 1; i < std::ssize(kEndSlices); ++i) draw(kEndSlices[i], length - i - 1, length - i);
  for (int i = 0; i < std::ssize(kBaseSlices); ++i) draw(kBaseSlices[i], i, i + 1);
  draw(kEndSlices[0], length - 1, length);
}

void DrawEmptyTube(const ScaleAxis& inside, int from) {
  const int end = inside.Length();
  const int thickness = inside.Thickness();
  FillIn(RampGrey(Grey::kFace), inside.Part(from, end));
  FillIn(RampGrey(Grey::kDarkEdge), inside.Part(from, end - 1, 0, thickness - 1));
  FillIn(RampGrey(Grey::kDimShade), inside.Part(from + 2, end - 1, 1, thickness - 1));
  FillIn(RampGrey(Grey::kPressedEdge), inside.Part(from, std::min(from + 1, end)));
}

void DrawThermometerLook4(const LookParamBlock& block, const Scale& scale) {
  const ScaleAxis track = TrackOf(scale, false);
  DrawLookFrameVariation(track.rect, LookVariation::kSunken);
  FrameIn(RampGrey(Grey::kOutline), track.rect.Inset(1));
  const ScaleAxis inside = track.Inset(2, 2);
  const int span = inside.Length();
  const int sample = span >= kShortestHalfFilledTrack ? span / 2 : 0;
  const int filled = block.hasIndicatorValue ? int(scale.Share(span)) : sample;
  DrawEmptyTube(inside, filled);
  DrawThermometerFillLook4(inside, filled, block.background);
}

void DrawSliderTrackLook4(const Rect& groove, bool enabled) {
  const auto [t, l, b, r] = groove;
  Stroke(ShadeGrey(enabled), {{l, b - 3}, {l, t + 1}, {l + 1, t}, {r - 3, t}});
  FillIn(ShadeGrey(enabled), groove.Inset(2));
  Stroke(RampGrey(Grey::kLightEdge),
         {{l + 2, b - 1}, {r - 2, b - 1}, {r - 1, b - 2}, {r - 1, t + 2}});
  TbxRGBForeColor(BoxOutlineGrey(enabled));
  FrameCutCorners(groove.Inset(1), 1);
}

ScaleAxis SliderThumbRect(const Scale& scale) {
  const ScaleAxis& axis = scale.axis;
  const int half = scale.labels == LabelSide::kNone ? 6 : 7;
  const int middle =
      axis.FromBase(kRulerEndMargin + int(scale.Share(axis.Length() - 2 * kRulerEndMargin)));
  const int across = axis.horizontal && scale.labels == LabelSide::kBefore ? 8 : 0;
  return {Rect::FromCorners(axis.At(middle - half, across),
                            axis.At(middle + half + 1, across + kThumbThickness)),
          axis.horizontal};
}

// Its corners are cut by one pixel, but the side that faces labels comes to a point.
Region ThumbShape(const ScaleAxis& thumb, LabelSide labels) {
  constexpr int kPointLength = 6;
  std::vector<Rect> rows;
  for (int across = 0; across < kThumbThickness; ++across) {
    const int before = (labels == LabelSide::kBefore ? kPointLength : 1) - across;
    const int after =
        (labels == LabelSide::kAfter ? kPointLength : 1) - (kThumbThickness - 1 - across);
    const int cut = std::max({before, after, 0});
    rows.push_back(thumb.Part(cut, thumb.Length() - cut, across, across + 1));
  }
  return Region::FromRects(rows);
}

void DrawGrip(const ScaleAxis& thumb, LabelSide labels) {
  constexpr int kRibs = 3;
  constexpr int kRibLength = 6;
  const int first = thumb.Length() / 2 - kRibs;
  const int start = labels == LabelSide::kAfter ? 3 : labels == LabelSide::kBefore ? 6 : 4;
  for (int along = first; along < first + 2 * kRibs; along += 2) {
    Stroke(RampGrey(Grey::kLightShade),
           {thumb.At(along, start), thumb.At(along, start + kRibLength - 1)});
    Dots(RampGrey(Grey::kHighlight), {thumb.At(along, start)});
    Stroke(RampGrey(Grey::kPressedEdge),
           {thumb.At(along + 1, start + 1), thumb.At(along + 1, start + kRibLength)});
  }
}

void DrawSliderThumbLook4(const ScaleAxis& thumb, LabelSide labels) {
  const auto fill = [](Grey entry, const Region& area) {
    TbxRGBForeColor(RampGrey(entry));
    TbxFillRgn(area, kBlackPattern);
  };
  const Region shape = ThumbShape(thumb, labels);
  const Region inside = shape.Inset(1, 0).Intersection(shape.Inset(0, 1));
  const Region lit = inside.Difference(inside.Moved(1, 0).Intersection(inside.Moved(0, 1)));
  const Region shaded = inside.Difference(inside.Moved(-1, 0).Intersection(inside.Moved(0, -1)));
  fill(Grey::kOutline, shape);
  fill(Grey::kShade, inside);
  fill(Grey::kLightShade, lit.Difference(shaded));
  fill(Grey::kDimOutline, shaded.Difference(lit));
  fill(Grey::kHighlight,
       inside.Intersection(Rect::FromSize(inside.Rects().front().TopLeft(), 1, 1)));
  DrawGrip(thumb, labels);
}

void DrawEtchedTick(const ScaleAxis& axis, int along, int start) {
  const auto at = [&](int side, int across) { return axis.At(along + side, start + across); };
  Stroke(RampGrey(Grey::kOutline), {at(0, 0), at(0, 5)});
  Stroke(RampGrey(Grey::kLightEdge), {at(0, -1), at(-1, -1), at(-1, 5)});
  Stroke(RampGrey(Grey::kDarkEdge), {at(1, 0), at(1, 6), at(0, 6)});
}

Point LabelPlace(const ScaleAxis& axis, LabelSide labels, int along, int width) {
  const FontInfo font = TbxGetFontInfo();
  const bool after = labels == LabelSide::kAfter;
  if (!axis.horizontal) {
    return axis.At(along + font.descent + font.leading, after ? kTicksAfterOffset + 9 : -8 - width);
  }
  return axis.At(along - width / 2, after ? axis.Thickness() + font.leading + font.ascent - 3
                                          : -font.leading - font.descent);
}

void DrawScaleLabelsLook4(LookParamBlock& block, const Scale& scale, int endMargin) {
  if (scale.labels == LabelSide::kNone) return;
  const ScaleAxis axis = scale.axis.Inset(endMargin, 0);
  const int ticksBefore = axis.horizontal ? 0 : -7;
  for (const ScaleTick& tick : scale.Ticks(axis.Length())) {
    const int along = axis.FromBase(int(tick.distance));
    if (scale.labelTicks)
      DrawEtchedTick(axis, along,
                     scale.labels == LabelSide::kAfter ? kTicksAfterOffset : ticksBefore);
    const std::string label = scale.Label(tick);
    SetLookColours(block, LookStyle::kGreyRamp);
    DrawTextAt(LabelPlace(axis, scale.labels, along, TbxTextWidth(label)), label);
  }
}

}  // namespace

void DrawScaleLook4(LookParamBlock& block, LookStyle) {
  Scale scale(block);
  scale.axis.horizontal = scale.axis.rect.Height() <= scale.axis.rect.Width();
  TbxPenNormal();
  if (block.kind == LookKind::kThermometer) {
    DrawThermometerLook4(block, scale);
    DrawScaleLabelsLook4(block, scale, kThermometerEndMargin);
  } else {
    DrawSliderTrackLook4(TrackOf(scale, true).rect, block.enabled);
    if (scale.numbers.maximum >= scale.numbers.minimum)
      DrawSliderThumbLook4(SliderThumbRect(scale), scale.labels);
    DrawScaleLabelsLook4(block, scale, kRulerEndMargin);
  }
  if (!block.enabled) GrayOutLook4(block.rect);
}

}  // namespace zq

#pragma once

#include <string>
#include <vector>

#include "forms/looks/look.h"

// What thermometers, rulers and dials share in all looks. Their numbers come from stored forms and
// from methods, so any of them may be zero, reversed, infinite or no number at all.

namespace zq {

// Look 1 mixes these two for the filled part, and the face with white for the rest.
inline constexpr RGBColor kDialFaceRGB = RGBColor::Grey(0xCCCC);
inline constexpr RGBColor kDialBackRGB = RGBColor::Grey(0x2222);

// The block's record, or the numbers of its text.
IndicatorRecord GetIndicatorNumbers(const LookParamBlock& block);
void ClampIndicatorValue(LookParamBlock& block, const IndicatorRecord& numbers);
// The value's share of a span: from 0 to `span`, and 0 when there is no range.
double ShareOfSpan(const IndicatorRecord& numbers, double value, double span);

// A rectangle with a direction. A vertical scale has its base at the bottom.
struct ScaleAxis {
  int Length() const { return horizontal ? rect.Width() : rect.Height(); }
  int Thickness() const { return horizontal ? rect.Height() : rect.Width(); }
  // Counted from the top left corner, whichever way the scale runs.
  Point At(int along, int across) const {
    return rect.TopLeft() + (horizontal ? Point{along, across} : Point{across, along});
  }
  // The place that lies a distance from the base, for At.
  int FromBase(int distance) const { return horizontal ? distance : Length() - distance; }
  // The part between two distances from the base, and between two from the top or left side.
  Rect Part(int from, int to, int near, int far) const {
    if (to <= from || far <= near) return {};
    return Rect::FromCorners(At(FromBase(from), near), At(FromBase(to), far));
  }
  Rect Part(int from, int to) const { return Part(from, to, 0, Thickness()); }
  ScaleAxis Inset(int along, int across) const {
    return {horizontal ? rect.Inset(along, across) : rect.Inset(across, along), horizontal};
  }

  Rect rect;
  bool horizontal = true;
};

enum class LabelSide : uint8_t { kNone, kAfter, kBefore };  // after: below, or to the right

struct ScaleTick {
  double distance;  // from the base
  double value;
};

// A thermometer or a ruler that is about to be drawn.
struct Scale {
  // Brings the block's value within the range.
  explicit Scale(LookParamBlock& block);

  double Share(double span) const { return ShareOfSpan(numbers, value, span); }
  // From the minimum on. None when they would be too many or too close.
  std::vector<ScaleTick> Ticks(int length) const;
  std::string Label(const ScaleTick& tick) const;

  IndicatorRecord numbers;
  double value = 0;
  ScaleAxis axis;  // without the labels' room
  LabelSide labels = LabelSide::kNone;
  bool labelTicks = false;
};

}  // namespace zq

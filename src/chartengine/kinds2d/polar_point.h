#pragma once

#include "platform/graphics/geometry.h"
#include "platform/system/fixed_point.h"

// Round charts place points by angle and radius. Angles are degrees clockwise from twelve
// o'clock, as the layer's arcs take them; they become radians at 57.275 degrees a radian, as the
// stored charts were drawn.

namespace zq {

inline constexpr Fixed kDegreesPerRadian = 3753576;  // 57.275 in 16.16

// The offset from the centre of the point at `radius` (16.16 pixels) in the direction `angle`
// (16.16 degrees); v grows downward.
Point PolarPoint(Fixed angle, Fixed radius);
// The same for whole degrees and a radius in pixels.
Point PolarToOffset(int angle, int radius);

}  // namespace zq

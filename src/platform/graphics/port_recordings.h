#pragma once

#include <optional>

#include "platform/graphics/picture/picture_recorder.h"
#include "platform/graphics/raster/outlines.h"

namespace zq {

struct RegionRecording {
  std::vector<Edge> edges;  // the lines so far
  Region shapes;            // the framed shapes so far; where two overlap there is a hole
};

// What a port is recording. Only the standard primitives add to it.
struct PortRecordings {
  std::optional<PictureRecorder> picture;
  std::optional<Polygon> polygon;
  std::optional<RegionRecording> region;
};

}  // namespace zq

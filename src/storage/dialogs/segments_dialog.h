#pragma once

#include "storage/open/segment_plan.h"

namespace zq {

// Lets the user add, delete and limit the segments of a plan. True when they confirm it.
bool RunSegmentsDialog(SegmentPlan& plan);

}  // namespace zq

#pragma once

#include "chart/chart_area.h"

// What an area holds, cleared before another document takes its place.

namespace zq {

// Commits the undo record and ends the editing of a text; the host is told that each published
// item leaves the area (detached, then changed) and the items go; the objects, the selection and
// the zoom history go; the current area's field links are registered again.
void ClearAreaContents(ChartArea& area);

}  // namespace zq

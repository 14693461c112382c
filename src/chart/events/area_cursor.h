#pragma once

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The cursor over an area follows its current tool.

namespace zq {

// The cursor that the tools draw with.
inline constexpr int kToolCursorId = 14502;

// Over the view: the tool's cursor; elsewhere the arrow.
void AdjustAreaCursor(ChartArea& area, Point mouse);
// The arrow for the arrow tool; the text tool's I-beam while a text is being typed in; the
// drawing cursor for the other tools.
void SetToolCursor(ChartArea& area);
// After an update has drawn the area again (the text being typed with its caret): the cursor
// follows what is under the mouse again.
void RestoreAreaAfterUpdate(ChartArea& area);

}  // namespace zq

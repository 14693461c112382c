#pragma once

// Values that are set by dragging inside their object. Points are in window coordinates.

#include "formruntime/entry/entry_state.h"

namespace zq {

// A thermometer, ruler or dial. False when its value has stayed.
bool TrackIndicator(EntryState& state, VariableObjectRecord& object, Point start);
// A picture that is shown on its background.
void AdjustPictureOnBackground(EntryState& state, DataObjectRecord& object, Point start);

}  // namespace zq

#pragma once

// Values that are set by dragging inside their object. Points are in window coordinates.

#include <optional>

#include "formruntime/entry/entry_state.h"
#include "platform/graphics/pattern.h"

namespace zq {

// A thermometer, ruler or dial. False when its value has stayed.
bool TrackIndicator(EntryState& state, VariableObjectRecord& object, Point start);
// A picture that is shown on its background: a drag moves it, a double click asks for its mode.
void AdjustPictureOnBackground(EntryState& state, DataObjectRecord& object, Point start);

// Shows the eight transfer modes as samples. True when the user clicked one other than `mode`,
// which is then that one.
bool ChooseTransferMode(EntryState& state, TransferMode& mode);
// The mode whose sample lies at a point of the chooser; none between and below the samples.
std::optional<TransferMode> TransferModeAt(Point local);

}  // namespace zq

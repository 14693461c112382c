#pragma once

#include "platform/ui/control_painters.h"

namespace zq {

// For the layer: its numbered dialogs and file dialogs then draw their controls, and the frames of
// their fields and lists, in the look of the program's own dialogs, so that all look alike.
ControlPainters DialogLookPainters();

}  // namespace zq

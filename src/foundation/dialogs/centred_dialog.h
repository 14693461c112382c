#pragma once

#include "platform/resources/resource_id.h"
#include "platform/ui/dialogs.h"

namespace zq {

// Keeps the next dialog hidden, for a caller that has to fill it first.
inline bool gNextDialogStaysHidden = false;

// Makes a numbered dialog in the upper middle of the frame, or the larger variant of it (id + 5000,
// id + 6000) that the frame has room for. Null when there is no such dialog.
Window* NewDialogCentered(ResourceId id, WindowPlace place = WindowPlace::InFront());

}  // namespace zq

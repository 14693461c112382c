#pragma once

#include "platform/memory/handle.h"

// The wait cursor. An 'acur' resource is a count of frames, a spare word, and four bytes a frame
// that begin with the id of its cursor. Frames show only while the front window is the running
// process's.

namespace zq {

// For nil it takes 'acur' 0, or else 2; with neither, the other two routines do nothing.
void StartAnimatedCursor(RawHandle animation = nullptr);
// Shows the next frame, if the last one has had its time.
void AdvanceAnimatedCursor();
// Shows the present frame.
void StepAnimatedCursor();

}  // namespace zq

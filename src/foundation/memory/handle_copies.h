#pragma once

#include "platform/memory/handle.h"

// Copies of a handle of the layer or of the zone. Nil when there is no room; see gLayerError.

namespace zq {

RawHandle DuplicateHandle(RawHandle source);
// The caches keep their items meanwhile.
RawHandle CopyHandleNoPurge(RawHandle source);
RawHandle CopyHandleToZone(RawHandle source);

}  // namespace zq

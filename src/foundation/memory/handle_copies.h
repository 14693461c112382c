#pragma once

#include "platform/memory/handle.h"

// Copies of a handle of the layer or of the zone. Nil when there is no room; see gLayerError.

namespace zq {

RawHandle DuplicateHandle(RawHandle source);
// The caches keep their items meanwhile.
// Nothing here calls this: no code here copies a layer handle; values are copied as bytes.
RawHandle CopyHandleNoPurge(RawHandle source);
// Nothing here calls this: no code here copies a layer handle into the zone.
RawHandle CopyHandleToZone(RawHandle source);

}  // namespace zq

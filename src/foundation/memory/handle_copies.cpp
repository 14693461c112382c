#include "foundation/memory/handle_copies.h"

#include <algorithm>

#include "foundation/memory/zone.h"

namespace zq {
namespace {

// Making room must not purge the very block that is being copied.
template <class Allocate>
RawHandle Copy(RawHandle source, Allocate allocate) {
  const ScopedHandleLock kept(source);
  const RawHandle copy = allocate(source.Size());
  if (copy) std::ranges::copy(source.Span(), copy.Data());
  return copy;
}

}  // namespace

RawHandle DuplicateHandle(RawHandle source) { return Copy(source, NewHandleChecked); }
RawHandle CopyHandleNoPurge(RawHandle source) { return Copy(source, NewHandleNoPurge); }
RawHandle CopyHandleToZone(RawHandle source) { return Copy(source, NewHandleAnywhere); }

}  // namespace zq

#pragma once

#include "platform/memory/memory.h"

namespace zq {

class StreamBase;

// The root of the classes whose objects can be saved. One with contents overrides the first two.
class PersistentObject {
 public:
  virtual ~PersistentObject() = default;

  virtual Error ReadFromStream(StreamBase&) { return kNoErr; }
  virtual Error WriteToStream(StreamBase&) const { return kNoErr; }

  // The handle stays the caller's.
  Error LoadFromHandle(RawHandle image);
  Result<OwnedHandle> SaveToHandle() const;
};

}  // namespace zq

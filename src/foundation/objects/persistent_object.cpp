/*
 * Saves an object to a handle and loads it back through a HandleStream, with the stream's header
 * ahead of whatever the virtual methods write or read.
 */
#include "foundation/objects/persistent_object.h"

#include "foundation/streams/object_stream.h"

namespace zq {

Error PersistentObject::LoadFromHandle(RawHandle image) {
  HandleStream stream(image.Span());
  const Error error = stream.ReadHeader();
  return error ? error : ReadFromStream(stream);
}

Result<OwnedHandle> PersistentObject::SaveToHandle() const {
  HandleStream stream;
  if (const Error error = stream.WriteHeader()) return error;
  if (const Error error = WriteToStream(stream)) return error;
  return stream.Detach();
}

}  // namespace zq

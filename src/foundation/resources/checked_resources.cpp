/*
 * Passes resource calls on to the layer or to the program's own resource manager, and records the
 * outcome of all but the unique-id lookup in gLayerError.
 */
#include "foundation/resources/checked_resources.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"

namespace zq {

RawHandle GetResourceChecked(FourCC type, ResourceId id) {
  const RawHandle resource = TbxGetResource(type, id);
  gLayerError = TbxResError();
  return resource;
}

Error AddNamedResourceChecked(RawHandle data, FourCC type, ResourceId id, std::string_view name) {
  return RecordLayerError(TbxAddResource(data, type, id, name));
}

// A step runs only if the one before it succeeded, so the error recorded is that of the first step
// to fail.
Error WriteResourceChecked(RawHandle resource, UpdateFile update) {
  Error error = TbxChangedResource(resource);
  if (!error) error = TbxWriteResource(resource);
  if (!error && update == UpdateFile::kYes) error = TbxUpdateResFile(TbxCurResFile());
  return RecordLayerError(error);
}

Error MarkChangedAndUpdateResource(RawHandle resource, UpdateFile update) {
  Error error = MarkResourceChanged(resource);
  if (!error && update == UpdateFile::kYes) error = UpdateResourceFile(HomeResourceFile(resource));
  return RecordLayerError(error);
}

ResourceId GetUniqueResourceID(FourCC type) { return UniqueResourceID(type); }

}  // namespace zq

#pragma once

#include "platform/resources/resources.h"

// The layer's resource routines, with their outcome left in gLayerError.

namespace zq {

// Nothing here calls this: resources are read with TbxGetResource, its outcome in TbxResError.
RawHandle GetResourceChecked(FourCC type, ResourceId id);
// Nothing here calls this: no resource here is added under a name.
Error AddNamedResourceChecked(RawHandle data, FourCC type, ResourceId id, std::string_view name);

enum class UpdateFile : bool { kNo, kYes };

// Marks the resource changed and writes it, then updates the current file if asked.
Error WriteResourceChecked(RawHandle resource, UpdateFile update);

// These two go to the program's own resource manager. The file updated is the resource's own.
Error MarkChangedAndUpdateResource(RawHandle resource, UpdateFile update);
// Nothing here calls this: no code here adds a resource under an id that it has to find.
ResourceId GetUniqueResourceID(FourCC type);

// Runs a routine with the tool's own resource file current.
template <class Routine>
void CallWithResFile(Routine&& routine) {
  const ScopedResFile toolFile(kSystemResFile);
  routine();
}

}  // namespace zq

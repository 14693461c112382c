#pragma once

#include <cstdint>

#include "platform/files/files.h"
#include "platform/memory/handle.h"
#include "platform/memory/memory.h"
#include "platform/system/id_registry.h"

// What the program has handed to packages through their services: handles, by ids that name
// nothing else, and the resource files that they opened. A package only ever sees the id; each use
// looks it up again, so a stale, invented or foreign id finds nil and the service touches nothing.
//
// A handle is either the package's own (a new handle, data that a resource gave back, a list the
// program made for it), which the registry frees when the package gives it back or the packages
// are unloaded, or a resource that the manager holds, which counts only while the manager still
// holds it under the type and id that it had when it was handed out.

namespace zq {

// 0 for nil.
ObjectId HandOutOwnedHandle(OwnedHandle handle);
ObjectId HandOutResource(RawHandle resource);

// Nil for an id that names nothing handed out, or a resource that the manager no longer holds.
RawHandle HandedOutHandle(ObjectId id);
bool IsHandedOutResource(ObjectId id);

// After the manager took the package's handle over, or gave a resource's data to the caller.
void HandOverToManager(ObjectId id);
void HandBackToPackage(ObjectId id);
// Frees the package's own handle, or forgets the resource; the id finds nothing afterwards.
void TakeBackHandle(ObjectId id);

// Resource files that a package opened, and so may close.
void NotePackageResourceFile(FileRef file);
bool OpenedByPackage(FileRef file);
void ForgetPackageResourceFile(FileRef file);

// When the packages are unloaded: every handle is taken back and every file forgotten.
void TakeBackEverythingHandedOut();

}  // namespace zq

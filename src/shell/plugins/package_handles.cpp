/*
 * Keeps a table of the handles and resources handed to packages, keyed by registry id, and a list
 * of the files they opened. An entry is either owned or a resource, and the two hand-over calls
 * switch it from one to the other under the same id. Lookups go through the registry while the
 * table owns the entries, so both must drop an entry together.
 */
#include "shell/plugins/package_handles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "foundation/resources/resource_manager.h"

namespace zq {
namespace {

struct HandedOut {
  OwnedHandle owned;  // the package's own; nil for a resource
  RawHandle resource;
  ResourceKey key{};  // what the resource was when it was handed out
  ObjectId id = 0;
};

std::map<ObjectId, std::unique_ptr<HandedOut>>& Table() {
  static std::map<ObjectId, std::unique_ptr<HandedOut>> table;
  return table;
}

std::vector<FileRef>& Files() {
  static std::vector<FileRef> files;
  return files;
}

// The registry is given the entry's bare address, which stays good as the table changes because
// each entry is its own allocation. The id is copied out before the move empties the pointer.
ObjectId Add(std::unique_ptr<HandedOut> entry) {
  entry->id = id_registry::Add(&id_registry::gKind<HandedOut>, entry.get());
  const ObjectId id = entry->id;
  Table().emplace(id, std::move(entry));
  return id;
}

HandedOut* Find(ObjectId id) { return FindById<HandedOut>(id); }

bool ManagerStillHolds(const HandedOut& entry) {
  // The address alone is not enough: the type and id must still match those noted at hand-out.
  return entry.resource && GetResourceInfo(entry.resource) == entry.key;
}

}  // namespace

ObjectId HandOutOwnedHandle(OwnedHandle handle) {
  if (!handle) return 0;
  auto entry = std::make_unique<HandedOut>();
  entry->owned = std::move(handle);
  return Add(std::move(entry));
}

ObjectId HandOutResource(RawHandle resource) {
  if (!resource) return 0;
  auto entry = std::make_unique<HandedOut>();
  entry->resource = resource;
  entry->key = GetResourceInfo(resource);
  return Add(std::move(entry));
}

RawHandle HandedOutHandle(ObjectId id) {
  const HandedOut* entry = Find(id);
  if (!entry) return nullptr;
  if (entry->owned) return entry->owned.Get();
  return ManagerStillHolds(*entry) ? entry->resource : nullptr;
}

bool IsHandedOutResource(ObjectId id) {
  const HandedOut* entry = Find(id);
  return entry && !entry->owned && ManagerStillHolds(*entry);
}

void HandOverToManager(ObjectId id) {
  HandedOut* entry = Find(id);
  if (!entry || !entry->owned) return;
  // Release empties owned, and an empty owned is what makes the same id count as a resource from
  // here on.
  entry->resource = entry->owned.Release();
  entry->key = GetResourceInfo(entry->resource);
}

void HandBackToPackage(ObjectId id) {
  HandedOut* entry = Find(id);
  if (!entry || entry->owned || !entry->resource) return;
  entry->owned = OwnedHandle(entry->resource);
  entry->resource = nullptr;
}

void TakeBackHandle(ObjectId id) {
  if (!Find(id)) return;
  // The registry entry goes first, since the erase destroys what it points to.
  id_registry::Remove(id);
  Table().erase(id);
}

void NotePackageResourceFile(FileRef file) {
  if (!OpenedByPackage(file)) Files().push_back(file);
}

bool OpenedByPackage(FileRef file) { return std::ranges::find(Files(), file) != Files().end(); }

void ForgetPackageResourceFile(FileRef file) { std::erase(Files(), file); }

void TakeBackEverythingHandedOut() {
  for (const auto& [id, entry] : Table()) id_registry::Remove(id);
  Table().clear();
  Files().clear();
}

}  // namespace zq

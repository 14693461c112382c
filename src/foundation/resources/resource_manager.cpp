// The operations on resources. Those on their files are in open_resource_files.cpp.

#include "foundation/resources/resource_manager.h"

#include "foundation/byte_order/flip_resource.h"
#include "foundation/resources/open_resource_files.h"
#include "foundation/text/text_compare.h"
#include "platform/resources/resource_names.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

using Home = OpenResourceFiles::Home;

// The functions here work on one shared object, which holds the open files, the current file, the
// loading switch and the use counts.
OpenResourceFiles& Open() { return TheOpenResourceFiles(); }

// The outcome, which each public call also leaves in gResResult.
Result<RawHandle> Load(Home home) {
  // An error met by the lookup itself takes precedence over a plain "not found".
  if (!home) return home.error ? home.error : kErrResNotFound;
  ResourceReference& resource = *home.resource;
  // This has to come before the lines that set the data. A resource not yet in memory goes to 254
  // and then to 255, so unless later fetches change the count, PurgeResources takes it in its last
  // round only.
  if (!resource.data) resource.useCount = UINT8_MAX - 1;
  ++resource.useCount;
  resource.purgeable = false;
  // With loading switched off, a resource without data gets an empty handle and nothing is read;
  // one already in memory is returned as it is.
  if (!Open().loading && !resource.data) home.file->Attach(resource, TbxNewEmptyHandle());
  if (Error error = Open().loading ? home.file->Load(resource) : kNoErr) return error;
  // Set on each successful load, so a sound resource clears what a half-converted one left here
  // before.
  gFlipOverrun = resource.halfConverted;
  return resource.data;
}

// Success stores kNoErr too, so an earlier error in gResResult does not outlive this call; a
// failure becomes nil.
RawHandle Reported(const Result<RawHandle>& loaded) {
  gResResult = loaded.GetError();
  return loaded.ValueOr(nullptr);
}

// A load can succeed and still hold a nil handle. That becomes kErrResNotFound, so a value given
// to the caller is never nil.
Result<RawHandle> Found(const Result<RawHandle>& loaded) {
  Reported(loaded);
  if (loaded && !*loaded) return kErrResNotFound;
  return loaded;
}

// The span views the file's own list without copying it, so no resource of the type may be added
// or removed while a caller walks it.
std::span<const std::unique_ptr<ResourceReference>> ReferencesOf(FourCC type) {
  if (const ResourceFile* file = Open().Current()) return file->OfType(type);
  return {};
}

// The names are a resource of the file that holds the named one.
Result<ResourceNameList> LoadNames(ResourceFile& file) {
  Result<ResourceNameList> names = ResourceNameList::Load(file);
  // The outcome of this read replaces whatever an earlier step stored.
  gResResult = names.GetError();
  return names;
}

// None when they cannot be read.
ResourceNameList NamesIn(ResourceFile& file) { return LoadNames(file).ValueOr({}); }

// The file is returned along with the resource, so AddResourceAndWrite can go on to write and
// detach without a second lookup.
Result<Home> Put(RawHandle data, FourCC type, ResourceId id) {
  ResourceFile* file = Open().Current();
  if (!file) return SetResResult(kErrNoResFileToAddTo);
  const Result<ResourceReference*> resource = file->Put(type, id, data);
  if (const Error error = SetResResult(resource.GetError())) return error;
  return Home{file, *resource};
}

Error Remove(Home home) {
  return home ? SetResResult(home.file->Remove(*home.resource)) : home.error;
}

}  // namespace

RawHandle GetResource(FourCC type, ResourceId id) {
  return Reported(Load(Open().InAnyFile(type, id)));
}
RawHandle Get1Resource(FourCC type, ResourceId id) {
  return Reported(Load(Open().InCurrentFile(type, id)));
}
Result<RawHandle> GetResourceOrError(FourCC type, ResourceId id) {
  return Found(Load(Open().InAnyFile(type, id)));
}
Result<RawHandle> Get1ResourceOrError(FourCC type, ResourceId id) {
  return Found(Load(Open().InCurrentFile(type, id)));
}

RawHandle GetIndexedResource(FourCC type, int index) {
  const auto references = ReferencesOf(type);
  // Stored beforehand for the early return; Reported replaces it when the index is good. With
  // three resources, index 3 takes references[2], while 0 and 4 give nil.
  gResResult = kErrResNotFound;
  if (index < 1 || index > std::ssize(references)) return nullptr;
  return Reported(Load({Open().current, references[index - 1].get()}));
}

RawHandle FindLoadedResource(FourCC type, ResourceId id) {
  RawHandle found;
  for (const ResourceFile* file : Open().SearchPath()) {
    const ResourceReference* resource = file->Find(type, id);
    // The loop goes on after a match, so a file later on the search path replaces an earlier one.
    // The use count and the purgeable flag stay untouched, so the data found may still be purged.
    if (resource && resource->data) found = resource->data;
  }
  return found;
}

namespace {

// The flag is handed out as well as stored in gFlipOverrun because the two callers differ:
// ReadResourceCopyOrError turns it into an error, ReadResourceCopy returns the copy anyway.
Result<OwnedHandle> ReadCopy(FourCC type, ResourceId id, bool& halfConverted) {
  const Home home = Open().InAnyFile(type, id);
  if (!home) return home.error;
  Result<OwnedHandle> copy = home.file->ReadCopy(*home.resource, &halfConverted);
  gFlipOverrun = halfConverted;
  gResResult = copy.GetError();
  return copy;
}

}  // namespace

Result<OwnedHandle> ReadResourceCopyOrError(FourCC type, ResourceId id) {
  bool halfConverted = false;
  Result<OwnedHandle> copy = ReadCopy(type, id, halfConverted);
  if (copy && halfConverted) return kErrBadResourceFile;
  return copy;
}

RawHandle ReadResourceCopy(FourCC type, ResourceId id) {
  bool halfConverted = false;
  Result<OwnedHandle> copy = ReadCopy(type, id, halfConverted);
  // Release gives up ownership; without it the copy would be disposed of on return.
  return copy ? copy->Release() : nullptr;
}

void SetResourceLoad(bool load) { Open().loading = load; }

int CountResourceTypes() { return int(ListResourceTypes().size()); }

// Each call builds the whole type list again, so a loop over all types is cheaper with
// ListResourceTypes.
FourCC GetIndexedResourceType(int index) {
  const std::vector<FourCC> types = ListResourceTypes();
  return index >= 1 && index <= std::ssize(types) ? types[index - 1] : "????"_cc;
}

int CountResourcesOfType(FourCC type) { return int(ReferencesOf(type).size()); }

std::vector<ResourceId> GetResourceIdList(FourCC type) {
  std::vector<ResourceId> ids;
  for (const auto& resource : ReferencesOf(type)) ids.push_back(resource->id);
  return ids;
}

std::vector<FourCC> ListResourceTypes() {
  std::vector<FourCC> types;
  if (const ResourceFile* file = Open().Current()) {
    for (const ResourceTypeEntry& entry : file->Types()) types.push_back(entry.type);
  }
  return types;
}

std::vector<Str31> ListResourceNamesOfType(FourCC type) {
  if (!Open().Current()) return {};
  const ResourceNameList list = NamesIn(*Open().current);
  std::vector<Str31> names;
  for (const ResourceId id : GetResourceIdList(type)) names.push_back(list.NameOf(type, id));
  return names;
}

ResourceId UniqueResourceID(FourCC type) {
  // Starts at a random id and steps upward with wrapping, so 32767 tries cover each id of the
  // range once. If 32766 is taken, (32766 + 1) % 32767 leads on to 0.
  int id = std::abs(TbxRandom()) % INT16_MAX;
  for (int tried = 0; tried < INT16_MAX && Open().InCurrentFile(type, ResourceId(id)); ++tried) {
    id = (id + 1) % INT16_MAX;
  }
  gResResult = kNoErr;
  return ResourceId(id);
}

// The file need not be the current one; a reference that is not open gives an empty list.
std::vector<ResourceListing> ListResourcesOfFile(FileRef ref) {
  const Result<ResourceFile*> file = Open().Find(ref);
  if (!file) return {};
  std::vector<ResourceListing> listing;
  for (const ResourceTypeEntry& entry : (*file)->Types()) {
    for (const auto& resource : entry.references) {
      listing.push_back({entry.type, resource->id, resource->DataSize(), resource->block.offset,
                         resource->modTime});
    }
  }
  return listing;
}

ResourceKey GetResourceInfo(RawHandle resource) {
  constexpr ResourceKey kUnknown{"!!!!"_cc, -10000};
  const Home home = Open().HomeOf(resource);
  return home ? ResourceKey{home.resource->type, home.resource->id} : kUnknown;
}

uint32_t GetResourceModTime(RawHandle resource) {
  const Home home = Open().HomeOf(resource);
  return home ? home.resource->modTime : 0;
}

uint32_t GetResourceModTimeById(FourCC type, ResourceId id) {
  const Home home = Open().InCurrentFile(type, id);
  // A stored time could be 0 as well, so gResResult marks the miss.
  if (!home) gResResult = kErrResNotLoaded;
  return home ? home.resource->modTime : 0;
}

int32_t GetResourceDataSize(FourCC type, ResourceId id) {
  const Home home = Open().InCurrentFile(type, id);
  return home ? home.resource->DataSize() : 0;
}

int GetResourceUseCount(FourCC type, ResourceId id) {
  // Looking up with find adds no entry for a resource that was never counted. The key names no
  // file, so equal types and ids in two files share one count.
  const auto found = Open().uses.find({type, id});
  return found == Open().uses.end() ? 0 : found->second;
}

void RecordResourceUse(FourCC type, ResourceId id) { ++Open().uses[{type, id}]; }
void ClearResourceUseTree() { Open().uses.clear(); }

void LockResource(RawHandle resource) {
  if (Open().HomeOf(resource)) TbxHLock(resource);
}

void UnlockResource(RawHandle resource) {
  if (Open().HomeOf(resource)) TbxHUnlock(resource);
}

void MarkResourcePurgeable(RawHandle resource) {
  // Only a flag is set: the data stay until PurgeResources wants the room, and another fetch
  // through Load clears the flag.
  if (const Home home = Open().HomeOf(resource)) home.resource->purgeable = true;
}

void MarkResourceNotPurgeable(RawHandle resource) {
  if (const Home home = Open().HomeOf(resource)) home.resource->purgeable = false;
}

// Space for a change has been reserved already, so the file keeps a copy to write there.
void ResetResourceReference(RawHandle resource) {
  if (const Home home = Open().HomeOf(resource)) home.file->Detach(*home.resource);
}

Error AddResource(RawHandle data, FourCC type, ResourceId id) {
  return Put(data, type, id).GetError();
}

Error AddResourceAndWrite(RawHandle data, FourCC type, ResourceId id, uint32_t modTime) {
  const Result<Home> home = Put(data, type, id);
  if (!home) return home.GetError();
  // Set between Put and Write, so the given time already stands when the resource is written.
  if (modTime != 0) home->resource->modTime = modTime;
  const Error error = home->file->Write(*home->resource);
  // Runs after a failed write too, so the manager lets go of the caller's handle either way. The
  // outcome of the write is stored afterwards.
  home->file->Detach(*home->resource);
  return SetResResult(error);
}

Error MarkResourceChanged(RawHandle resource) {
  const Home home = Open().HomeOf(resource);
  if (!home) return home.error;
  // Counted before the change is tried, so a MarkChanged that fails still adds to the count.
  RecordResourceUse(home.resource->type, home.resource->id);
  return SetResResult(home.file->MarkChanged(*home.resource));
}

Error WriteResourceData(RawHandle resource) {
  const Home home = Open().HomeOf(resource);
  return home ? SetResResult(home.file->Write(*home.resource)) : home.error;
}

Error RemoveResource(RawHandle resource) { return Remove(Open().HomeOf(resource)); }

Error DetachResourceById(FourCC type, ResourceId id) {
  const Home home = Open().InCurrentFile(type, id);
  // A lookup that finds nothing counts as success.
  return home ? Remove(home) : SetResResult(kNoErr);
}

Error RemoveResourceCore(FourCC type, ResourceId id) {
  const Home home = Open().InCurrentFile(type, id);
  if (const Error error = Remove(home)) return error;
  Result<ResourceNameList> names = LoadNames(*home.file);
  if (!names) return names.GetError();
  // The resource is already out by now, so an error in reading or storing the names concerns the
  // name alone. The list is stored only when an entry was taken from it.
  return names->Remove(type, id) ? SetResResult(names->Store(*home.file)) : kNoErr;
}

Error SetResourceName(FourCC type, ResourceId id, std::string_view name) {
  const Home home = Open().InAnyFile(type, id);
  if (!home) return home.error;
  // The names are read from and stored in the file where the search found the resource, which need
  // not be the current one.
  Result<ResourceNameList> names = LoadNames(*home.file);
  if (!names) return names.GetError();
  names->Set(type, id, name);
  return SetResResult(names->Store(*home.file));
}

Str31 GetResourceName(FourCC type, ResourceId id) {
  const Home home = Open().InAnyFile(type, id);
  return home ? NamesIn(*home.file).NameOf(type, id) : Str31();
}

ResourceId GetResourceIdByName(FourCC type, std::string_view name) {
  for (ResourceFile* file : Open().SearchPath()) {
    // A file whose names cannot be read contributes an empty list and is passed over.
    const ResourceNameList names = NamesIn(*file);
    for (const ResourceNameList::Entry& entry : names.OfType(type)) {
      // The comparison allows wildcards, so several names may fit and the first on the search path
      // wins. A match means that the list was read, which leaves kNoErr in gResResult; since 0 can
      // be an id too, that tells a hit from a miss.
      if (CompareTextWildcard(name, entry.name) == TextOrder::kEqual) return entry.id;
    }
  }
  gResResult = kErrResNotFound;
  return 0;
}

int32_t PurgeResources(int32_t needed) {
  int32_t freed = 0;
  // Three rounds over the files, each admitting higher use counts, so a later round starts only
  // when the earlier ones freed too little.
  for (const int mostUses : {1, 2, UINT8_MAX}) {
    for (const auto& file : Open().files) {
      for (const ResourceTypeEntry& entry : file->Types()) {
        for (const auto& resource : entry.references) {
          // Unloading would lose a change that is still to be written, and a locked block may have
          // direct pointers into it.
          const bool dispensable = resource->purgeable && !resource->pending && resource->data &&
                                   !resource->data.IsLocked() && resource->useCount <= mostUses;
          if (!dispensable) continue;
          // The size is taken before Unload drops the data.
          freed += resource->data.Size();
          file->Unload(*resource);
          // With 1000 needed, blocks of 3000 and 2000 bring the sum to 3000, which is not above
          // 4000, and then to 5000, which ends the work. The 64-bit product keeps a large request
          // from overflowing: 4 times 600000000 does not fit an int32_t.
          if (freed > int64_t{4} * needed) return freed;
        }
      }
    }
  }
  return freed;
}

}  // namespace zq

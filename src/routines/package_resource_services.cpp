// The package services of resources, of the package's own handles, and of files and code. Each
// resource service answers the manager's result; a handle that the manager no longer holds is
// nil to it.

#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "routines/package_service_block.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

// ---- Resources ----

// Opening it is the package's business, so any path is taken; only a file that a package opened
// may be closed by one.
void OpenResourceFileService(ZqPluginCallBlock& block) {
  const FileSpec spec{.name = Str255(TextOf(block))};
  const FileRef file = OpenResourceFileFromSpec(spec, block.flag == 1);
  block.reference = file == kNoResourceFile ? 0 : int16_t(file);
  if (file != kNoResourceFile) NotePackageResourceFile(file);
  AnswerResResult(block);
}

void CloseResourceFileService(ZqPluginCallBlock& block) {
  const FileRef file = FileRef(block.reference);
  if (!OpenedByPackage(file)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  ForgetPackageResourceFile(file);
  block.result = int16_t(CloseResourceFile(file));
}

// The manager takes the package's handle over when the add succeeds; the id then names the
// resource.
void AddResourceService(ZqPluginCallBlock& block) {
  const ObjectId id = HandleIdOf(block);
  if (IsHandedOutResource(id) || !HandleOf(block)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const FourCC type = TypeOf(block.first);
  const ResourceId resourceId = block.second ? IdOf(block.second) : UniqueResourceID(type);
  if (AddResource(HandleOf(block), type, resourceId)) return AnswerResResult(block);
  HandOverToManager(id);
  block.second = resourceId;
  if (block.text[0] != 0) (void)SetResourceName(type, resourceId, TextOf(block));
  AnswerResResult(block);
}

void GetResourceService(ZqPluginCallBlock& block) {
  block.handle = HandOutResource(GetResource(TypeOf(block.first), IdOf(block.second)));
  AnswerResResult(block);
}

void IndexedResourceService(ZqPluginCallBlock& block) {
  block.handle = HandOutResource(GetIndexedResource(TypeOf(block.first), block.second));
  AnswerResResult(block);
}

void MarkChangedService(ZqPluginCallBlock& block) {
  (void)MarkResourceChanged(ResourceOf(block));
  AnswerResResult(block);
}

// The loaded data stay with the package, under the same id.
void RemoveResourceService(ZqPluginCallBlock& block) {
  if (block.handle != 0) {
    if (!RemoveResource(ResourceOf(block))) HandBackToPackage(HandleIdOf(block));
    return AnswerResResult(block);
  }
  const FourCC type = TypeOf(block.first);
  const ResourceId id =
      block.second ? IdOf(block.second) : GetResourceIdByName(type, TextOf(block));
  if (id != 0 || block.second != 0) (void)DetachResourceById(type, id);
  AnswerResResult(block);
}

// The resource of the handle, else of the type with the id, else with the name.
std::optional<ResourceKey> DescribedResource(const ZqPluginCallBlock& block) {
  if (block.handle != 0) {
    const RawHandle resource = ResourceOf(block);
    const ResourceKey key = GetResourceInfo(resource);
    return resource ? std::optional(key) : std::nullopt;
  }
  const FourCC type = TypeOf(block.first);
  if (block.second != 0) return ResourceKey{type, IdOf(block.second)};
  const ResourceId id = GetResourceIdByName(type, TextOf(block));
  return id ? std::optional(ResourceKey{type, id}) : std::nullopt;
}

void DescribeResourceService(ZqPluginCallBlock& block) {
  const std::optional<ResourceKey> key = DescribedResource(block);
  if (!key) return AnswerResResult(block);
  const Str31 name = GetResourceName(key->type, key->id);
  block.first = int32_t(uint32_t(key->type));
  block.second = key->id;
  SetText(block, name.View());
  block.third = GetResourceDataSize(key->type, key->id);
  AnswerResResult(block);
}

void NameResourceService(ZqPluginCallBlock& block) {
  ResourceKey key{TypeOf(block.first), IdOf(block.second)};
  if (block.handle != 0) {
    const RawHandle resource = ResourceOf(block);
    if (!resource) {
      block.result = int16_t(kErrResNotLoaded);
      return;
    }
    key = GetResourceInfo(resource);
  }
  (void)SetResourceName(key.type, key.id, TextOf(block));
  AnswerResResult(block);
}

void LockResourceService(ZqPluginCallBlock& block) {
  const RawHandle resource = ResourceOf(block);
  block.flag == 1 ? LockResource(resource) : UnlockResource(resource);
  AnswerResResult(block);
}

void ResourceLoadService(ZqPluginCallBlock& block) {
  SetResourceLoad(block.flag != 0);
  AnswerResResult(block);
}

// A list goes out as a new handle of the package's own, in native order.
template <class T>
void HandOutList(ZqPluginCallBlock& block, const std::vector<T>& entries) {
  const Error listed = gResResult;
  OwnedHandle list(TbxNewHandleFrom(
      ByteSpan(reinterpret_cast<const uint8_t*>(entries.data()), entries.size() * sizeof(T))));
  if (!list && !entries.empty()) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  if (!list) list = OwnedHandle(TbxNewHandle(0));
  block.handle = HandOutOwnedHandle(std::move(list));
  block.third = int32_t(entries.size());
  block.result = int16_t(listed);
}

void ResourceIdsService(ZqPluginCallBlock& block) {
  HandOutList(block, GetResourceIdList(TypeOf(block.first)));
}

struct ListedName {
  uint8_t text[32]{};
};
void ResourceNamesService(ZqPluginCallBlock& block) {
  std::vector<ListedName> names;
  for (const Str31& name : ListResourceNamesOfType(TypeOf(block.first))) {
    ListedName& entry = names.emplace_back();
    entry.text[0] = uint8_t(name.size());
    std::copy_n(name.View().begin(), name.size(), entry.text + 1);
  }
  HandOutList(block, names);
}

void ResourceTypesService(ZqPluginCallBlock& block) {
  std::vector<uint32_t> types;
  for (const FourCC type : ListResourceTypes()) types.push_back(uint32_t(type));
  HandOutList(block, types);
}

// The manager forgets the resource; its data are the package's from now on.
void ResetResourceService(ZqPluginCallBlock& block) {
  const RawHandle resource = ResourceOf(block);
  if (!resource) {
    block.result = int16_t(kErrResNotLoaded);
    return;
  }
  ResetResourceReference(resource);
  HandBackToPackage(HandleIdOf(block));
  AnswerResResult(block);
}

// ---- Handles of the package's own ----

// More than a package can have a reason to ask through one block.
constexpr int32_t kMostHandleSize = 16 << 20;

void NewHandleService(ZqPluginCallBlock& block) {
  const size_t start = std::min<size_t>(block.text[0], size_t(std::max(block.third, 0)));
  if (block.third < 0 || block.third > kMostHandleSize) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  OwnedHandle handle(TbxNewHandle(block.third));
  if (!handle) {
    block.result = int16_t(kErrMemoryFull);
    return;
  }
  std::copy_n(block.text + 1, start, handle.Span().data());
  block.handle = HandOutOwnedHandle(std::move(handle));
}

void ReadHandleService(ZqPluginCallBlock& block) {
  const RawHandle handle = HandleOf(block);
  if (!handle) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const int32_t size = handle.Size();
  const int32_t offset = std::clamp(block.second, 0, size);
  const auto length = size_t(std::min(size - offset, int32_t(sizeof block.text - 1)));
  block.text[0] = uint8_t(length);
  std::copy_n(handle.Data() + offset, length, block.text + 1);
  block.third = size;
}

// A write past the end grows the handle; one of a resource marks nothing changed by itself.
void WriteHandleService(ZqPluginCallBlock& block) {
  const RawHandle handle = HandleOf(block);
  if (!handle) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  const int64_t end = int64_t(block.second) + block.text[0];
  if (block.second < 0 || end > kMostHandleSize) {
    block.result = int16_t(kErrBadParameter);
    return;
  }
  if (end > handle.Size()) {
    TbxSetHandleSize(handle, end);
    if (const Error error = TbxMemError()) {
      block.result = int16_t(error);
      return;
    }
  }
  std::copy_n(block.text + 1, block.text[0], handle.Data() + block.second);
}

void DisposeHandleService(ZqPluginCallBlock& block) {
  if (!HandleOf(block)) {
    block.result = ZQ_SERVICE_NOT_HANDED_OUT;
    return;
  }
  TakeBackHandle(HandleIdOf(block));
}

// ---- Files and code ----

// The structure's resource file stays open as long as its database: opening gives it, closing
// leaves it open.
void StructureFileService(ZqPluginCallBlock& block) {
  if (block.flag != 1) return;
  block.first = StructureInUse().structureResFile == kNoResourceFile
                    ? 0
                    : int32_t(StructureInUse().structureResFile);
}

// Code from a resource is never run, so none is handed out.
void CodeResourceService(ZqPluginCallBlock& block) {
  block.handle = 0;
  block.result = ZQ_SERVICE_REFUSED;
}

constexpr ServiceEntry kResourceServices[] = {
    {ZQ_SERVICE_OPEN_RESOURCE_FILE, OpenResourceFileService},
    {ZQ_SERVICE_CLOSE_RESOURCE_FILE, CloseResourceFileService},
    {ZQ_SERVICE_ADD_RESOURCE, AddResourceService},
    {ZQ_SERVICE_GET_RESOURCE, GetResourceService},
    {ZQ_SERVICE_MARK_CHANGED, MarkChangedService},
    {ZQ_SERVICE_REMOVE_RESOURCE, RemoveResourceService},
    {ZQ_SERVICE_DESCRIBE_RESOURCE, DescribeResourceService},
    {ZQ_SERVICE_NAME_RESOURCE, NameResourceService},
    {ZQ_SERVICE_INDEXED_RESOURCE, IndexedResourceService},
    {ZQ_SERVICE_LOCK_RESOURCE, LockResourceService},
    {ZQ_SERVICE_RESOURCE_LOAD, ResourceLoadService},
    {ZQ_SERVICE_RESOURCE_IDS, ResourceIdsService},
    {ZQ_SERVICE_RESOURCE_NAMES, ResourceNamesService},
    {ZQ_SERVICE_RESOURCE_TYPES, ResourceTypesService},
    {ZQ_SERVICE_RESET_RESOURCE, ResetResourceService},
    {ZQ_SERVICE_NEW_HANDLE, NewHandleService},
    {ZQ_SERVICE_READ_HANDLE, ReadHandleService},
    {ZQ_SERVICE_WRITE_HANDLE, WriteHandleService},
    {ZQ_SERVICE_DISPOSE_HANDLE, DisposeHandleService},
    {ZQ_SERVICE_STRUCTURE_FILE, StructureFileService},
    {ZQ_SERVICE_CODE_RESOURCE, CodeResourceService},
};

}  // namespace

std::span<const ServiceEntry> ResourceServices() { return kResourceServices; }

}  // namespace zq

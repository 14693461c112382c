/*
 * Ties the references of one open resource file to the handles loaded from it and to their blocks
 * on disk. Data come in on demand through Load, which brings them into native order. `loaded_`
 * leads from a master pointer back to its reference, and Attach and Forget keep it in step with
 * the handles. A change goes through Put, which reserves the block and marks the reference
 * pending; Write stores it later. The file owns an attached handle until Detach or Remove gives it
 * up.
 */
#include "platform/resources/resource_file.h"

#include <algorithm>

#include "platform/memory/byte_writer.h"
#include "platform/system/calendar.h"

namespace zq {
namespace {

constexpr uint16_t kBlockMarker = 0x4446;
// The type list counts in 16 signed bits.
constexpr size_t kMaxCount = INT16_MAX;

// A handle of size 0 counts as loaded only when the reference has no data either; with 12 bytes in
// the file it still has to be read.
bool IsInMemory(const ResourceReference& resource) {
  if (resource.data.IsEmpty()) return false;
  return resource.data.Size() > 0 || resource.DataSize() == 0;
}

}  // namespace

ResourceFile::ResourceFile(OwnedFile file, Converter converter)
    : file_(std::move(file)), converter_(converter) {}

Result<std::unique_ptr<ResourceFile>> ResourceFile::Open(OwnedFile file, Converter converter,
                                                         Layout layout) {
  std::unique_ptr<ResourceFile> opened(new ResourceFile(std::move(file), converter));
  if (Error error = opened->ReadMap(layout)) return error;
  return opened;
}

// Unload takes the entry out of `loaded_`, so each round starts from the beginning instead of
// stepping an iterator.
ResourceFile::~ResourceFile() {
  while (!loaded_.empty()) Unload(*loaded_.begin()->second);
}

Error ResourceFile::Close() {
  Error error = Update();
  KeepFirstError(error, file_.Close());
  return error;
}

std::span<const std::unique_ptr<ResourceReference>> ResourceFile::OfType(FourCC type) const {
  const auto entry = std::ranges::find(types_, type, &ResourceTypeEntry::type);
  if (entry == types_.end()) return {};
  return entry->references;
}

ResourceReference* ResourceFile::Find(FourCC type, ResourceId id) const {
  for (const auto& resource : OfType(type)) {
    if (resource->id == id) return resource.get();
  }
  return nullptr;
}

ResourceReference* ResourceFile::FindByData(RawHandle data) const {
  const auto found = loaded_.find(data.Master());
  return found == loaded_.end() ? nullptr : found->second;
}

ResourceTypeEntry& ResourceFile::EntryFor(FourCC type) {
  const auto entry = std::ranges::find(types_, type, &ResourceTypeEntry::type);
  return entry != types_.end() ? *entry : types_.emplace_back(ResourceTypeEntry{type});
}

Result<OwnedHandle> ResourceFile::ReadCopy(const ResourceReference& resource, bool* halfConverted) {
  const int32_t size = resource.DataSize();
  const int64_t start = int64_t{resource.block.offset} + ResourceReference::kHeadSize;
  const Result<int64_t> length = TbxGetEOF(Ref());
  if (!length) return length.GetError();
  if (resource.block.size < 0 || resource.block.offset < 0) return kErrBadPosition;
  // The head is not part of the data: a block at 1000 of size 20 has its 12 data bytes from 1008
  // up to 1020, and a file shorter than 1020 is refused.
  if (size > 0 && start + size > *length) return kErrEndOfFile;

  OwnedHandle data(TbxNewHandle(size));
  if (!data) return kErrMemoryFull;
  if (Error error = size > 0 ? TbxReadAt(Ref(), start, data.Span()) : kNoErr) return error;
  // Data that end before their layout does are returned all the same; the flag that Load keeps of
  // this stops Write from storing them.
  const bool whole =
      order_ == kNativeOrder || converter_(FlipDirection::kToNative, resource.type, data.Span());
  if (halfConverted) *halfConverted = !whole;
  return data;
}

Error ResourceFile::Load(ResourceReference& resource) {
  if (IsInMemory(resource)) return kNoErr;
  bool halfConverted = false;
  Result<OwnedHandle> copy = ReadCopy(resource, &halfConverted);
  if (!copy) return copy.GetError();

  // Others may hold this handle, so it is filled again in place rather than replaced.
  if (resource.data) {
    TbxReallocateHandle(resource.data, resource.DataSize());
    if (Error error = TbxMemError()) return error;
    std::ranges::copy(copy->Span(), resource.data.Data());
  } else {
    Attach(resource, copy->Release());
  }
  // Set after Attach, which clears the flag through Forget.
  resource.halfConverted = halfConverted;
  resource.pending = false;
  return kNoErr;
}

RawHandle ResourceFile::Forget(ResourceReference& resource) {
  const RawHandle data = std::exchange(resource.data, nullptr);
  resource.halfConverted = false;
  loaded_.erase(data.Master());
  if (data) TbxHSetState(data, TbxHGetState(data) & ~kHandleIsResource);
  return data;
}

void ResourceFile::Attach(ResourceReference& resource, RawHandle data) {
  // Without this the handle would be disposed of as the old one while it is being attached.
  if (data == resource.data) return;
  const OwnedHandle old(Forget(resource));
  if (!data) return;
  resource.data = data;
  loaded_[data.Master()] = &resource;
  TbxHSetState(data, TbxHGetState(data) | kHandleIsResource);
}

// The reference already names the block that the change will go to, so the change cannot be lost.
RawHandle ResourceFile::Detach(ResourceReference& resource) {
  const RawHandle copy = resource.pending && resource.data ? TbxHandToHand(resource.data) : nullptr;
  // Without memory for a copy the change is written at once, before the data leave.
  if (resource.pending && resource.data && !copy) IgnoreError(Write(resource));
  const RawHandle data = Forget(resource);
  Attach(resource, copy);
  return data;
}

Error ResourceFile::Reserve(ResourceReference& resource, int32_t dataSize) {
  if (Error error = space_.Resize(resource.block, int64_t{dataSize} + resource.kHeadSize)) {
    return error;
  }
  resource.pending = true;
  mapChanged_ = true;
  return kNoErr;
}

Result<ResourceReference*> ResourceFile::Put(FourCC type, ResourceId id, RawHandle data) {
  ResourceReference* resource = Find(type, id);
  if (resource && data && data == resource->data && resource->halfConverted) {
    return kErrResHalfConverted;
  }
  if (const ResourceReference* owner = FindByData(data); owner && owner != resource) {
    return kErrAddResourceFailed;
  }
  // A new reference stays out of `types_` until its space is reserved, so a failure leaves no
  // trace of it.
  std::unique_ptr<ResourceReference> added;
  if (!resource) {
    if (OfType(type).size() == kMaxCount || types_.size() == kMaxCount) return kErrDirectoryFull;
    added = std::make_unique<ResourceReference>(ResourceReference{type, id});
    resource = added.get();
  }
  if (data) {
    if (Error error = Reserve(*resource, data.Size())) return error;
    Attach(*resource, data);
    // Until it is written the handle holds the only copy of the change, so it must not be purged.
    TbxHNoPurge(data);
  } else if (!added && !resource->halfConverted) {
    // A nil handle on an existing resource just marks it for writing. Half-converted data are left
    // out, because Write would refuse them and so stop Update.
    resource->pending = true;
  }
  resource->modTime = TbxGetDateTime();
  if (added) EntryFor(type).references.push_back(std::move(added));
  mapChanged_ = true;
  return resource;
}

Error ResourceFile::MarkChanged(ResourceReference& resource) {
  if (resource.data.IsEmpty()) return kErrNilHandle;
  return Put(resource.type, resource.id, resource.data).GetError();
}

Error ResourceFile::Remove(ResourceReference& resource) {
  // A failure here returns before anything has changed. After the erase below, `resource` no
  // longer exists.
  if (Error error = space_.FreeResFileSpace(resource.block)) return error;
  Forget(resource);
  for (ResourceTypeEntry& entry : types_) {
    std::erase_if(entry.references, [&](const auto& other) { return other.get() == &resource; });
  }
  std::erase_if(types_, [](const ResourceTypeEntry& entry) { return entry.references.empty(); });
  mapChanged_ = true;
  return kNoErr;
}

Error ResourceFile::Write(ResourceReference& resource) {
  if (resource.data.IsEmpty()) return kErrNilHandle;
  if (resource.halfConverted) return kErrResHalfConverted;

  ByteWriter writer(order_);
  writer.U16(kBlockMarker);
  writer.U32(resource.type);
  writer.I16(resource.id);
  writer.Append(resource.data.Span());
  Bytes block = writer.Finish();
  // The marker, type and id take 2 + 4 + 2 = 8 bytes, which is kHeadSize. Conversion works on this
  // copy, and the loaded data stay in native order.
  const MutableByteSpan data = std::span(block).subspan(ResourceReference::kHeadSize);
  if (order_ != kNativeOrder && !converter_(FlipDirection::kToBigEndian, resource.type, data)) {
    return kErrResHalfConverted;
  }

  // The handle may have changed its size since the resource was marked.
  if (Error error = Reserve(resource, resource.data.Size())) return error;
  if (Error error = TbxWriteAt(Ref(), resource.block.offset, block)) return error;
  resource.pending = false;
  return kNoErr;
}

Error ResourceFile::WritePendingData() {
  for (const ResourceTypeEntry& entry : types_) {
    for (const auto& resource : entry.references) {
      if (!resource->pending) continue;
      // A reference read from a file with its pending mark set has no handle yet; it has nothing
      // to write and just loses the mark.
      if (Error error = resource->data ? Write(*resource) : kNoErr) return error;
      resource->pending = false;
    }
  }
  return kNoErr;
}

Error ResourceFile::CheckReferenceSpace(const ResourceTypeEntry& entry, Bytes& bits) {
  for (const auto& resource : entry.references) {
    const auto [offset, size] = resource->block;
    if (offset < 0 || size < 0) return kErrResBeyondBitmaps;
    const size_t end = ResourceSpace::UnitsFor(int64_t{offset} + size);
    for (size_t unit = offset / ResourceSpace::kUnitSize; unit < end; ++unit) {
      if (unit / 8 >= bits.size()) return kErrResBeyondBitmaps;
      const uint8_t mask = 1 << unit % 8;
      // Unit 13 is bit 5 of byte 1, so its mask is 0x20. A claimed bit is cleared, so a second
      // resource on the same unit fails here.
      if (!(bits[unit / 8] & mask)) return kErrResSpaceNotReserved;
      bits[unit / 8] &= ~mask;
    }
  }
  return kNoErr;
}

}  // namespace zq

#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/memory/memory.h"
#include "platform/resources/resource_errors.h"
#include "platform/resources/resource_id.h"
#include "platform/resources/resource_space.h"

// One open resource file: the container format (docs/file-formats.md) and the data loaded from it.
// Both the layer's resource routines and the program's own manager stand on this.

namespace zq {

struct ResourceReference {
  static constexpr int32_t kHeadSize = 8;

  FourCC type = 0;
  ResourceId id = 0;
  ResourceSpace::Extent block;  // the head and the data; of size 0 for a reference without data
  uint32_t modTime = 0;
  uint8_t attributes = 0;  // the layer's
  bool pending = false;    // the block has still to be written

  // In memory only.
  RawHandle data;
  bool halfConverted = false;
  bool purgeable = false;
  uint8_t useCount = 0;

  int32_t DataSize() const { return block.size > kHeadSize ? block.size - kHeadSize : 0; }
};

struct ResourceTypeEntry {
  FourCC type = 0;
  std::vector<std::unique_ptr<ResourceReference>> references;
};

class ResourceFile : Pinned {
 public:
  // Converts the data of a big-endian file in place; false if they end before their layout does.
  using Converter = bool (*)(FlipDirection direction, FourCC type, MutableByteSpan data);
  // The older layout has no modification times.
  enum class Layout { kCurrent, kOlder };

  // Makes an empty file into a resource file without resources.
  static Error Format(FileRef file, ByteOrder order = kNativeOrder);
  // Takes over the open file, and closes it on failure.
  static Result<std::unique_ptr<ResourceFile>> Open(OwnedFile file, Converter converter,
                                                    Layout layout = Layout::kCurrent);
  // Disposes of the loaded data and writes nothing.
  ~ResourceFile();
  // Updates the file first, and closes it whatever comes of that.
  Error Close();

  FileRef Ref() const { return file_.Get(); }
  ByteOrder Order() const { return order_; }

  // Types and references keep the order in which they were added.
  const std::vector<ResourceTypeEntry>& Types() const { return types_; }
  std::span<const std::unique_ptr<ResourceReference>> OfType(FourCC type) const;
  ResourceReference* Find(FourCC type, ResourceId id) const;
  ResourceReference* FindByData(RawHandle data) const;

  // Reads the data, unless they are in memory. A handle that lost or never had them gets them.
  Error Load(ResourceReference& resource);
  // A fresh copy of what the file holds, in native order.
  Result<OwnedHandle> ReadCopy(const ResourceReference& resource, bool* halfConverted = nullptr);
  // Makes the handle the resource's data, in place of any it had, without changing the file.
  void Attach(ResourceReference& resource, RawHandle data);
  void Unload(ResourceReference& resource) { Attach(resource, nullptr); }
  // Hands the data to the caller. Of a change that is still to be written a copy stays behind.
  RawHandle Detach(ResourceReference& resource);

  // The next three reserve or free space at once and leave the writing to Update. After a failure
  // all is as it was. Put adds or replaces, and takes over the handle, which may be nil.
  Result<ResourceReference*> Put(FourCC type, ResourceId id, RawHandle data);
  Error MarkChanged(ResourceReference& resource);
  // Loaded data are then the caller's.
  Error Remove(ResourceReference& resource);
  // For a change to a reference's own fields.
  void MarkMapChanged() { mapChanged_ = true; }

  // Writes the resource's block now, changed or not.
  Error Write(ResourceReference& resource);
  Error WritePendingData();
  // Data blocks, type list, header, bitmaps, table. The first failure ends it, and whatever was not
  // written stays marked. A file without changes is not touched.
  Error Update();

  // Takes the units of a type's resources out of `bits`, from ReadStoredBits: each must be there.
  static Error CheckReferenceSpace(const ResourceTypeEntry& entry, Bytes& bits);
  Result<Bytes> ReadStoredBits() const { return space_.ReadStoredBits(); }

 private:
  ResourceFile(OwnedFile file, Converter converter);

  Error ReadMap(Layout layout);
  Error ReadTypeList(Layout layout);
  Bytes EncodeTypeList() const;
  Error WriteTypeList();
  Error Reserve(ResourceReference& resource, int32_t dataSize);
  RawHandle Forget(ResourceReference& resource);
  ResourceTypeEntry& EntryFor(FourCC type);

  OwnedFile file_;
  Converter converter_;
  ByteOrder order_ = kNativeOrder;
  ResourceSpace space_;
  ResourceSpace::Extent typeList_;
  std::vector<ResourceTypeEntry> types_;
  std::unordered_map<MasterPointer*, ResourceReference*> loaded_;
  bool mapChanged_ = false;
};

}  // namespace zq

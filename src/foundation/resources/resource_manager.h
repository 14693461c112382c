#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/files/files.h"
#include "platform/memory/handle.h"
#include "platform/memory/memory.h"
#include "platform/resources/resource_errors.h"
#include "platform/resources/resource_id.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// The program's own resource manager, for structure files. It keeps the open files in the order of
// opening, a current file, and a base file that becomes current whenever there is none.
//
// Every operation leaves its outcome in gResResult; those that return an Error return the same.
// A loaded resource is in native order and belongs to the manager until it is removed or reset.
// Changes reserve their space at once and reach the disk with the next update.

namespace zq {

inline constexpr Error kErrResNotLoaded{-3};
inline constexpr Error kErrResFileNotOpen{-4};
inline constexpr Error kErrResNotFound{-5};
inline constexpr Error kErrNoResFileToAddTo{-6};

// Saved and restored by the process switch.
inline Error gResResult = kNoErr;

// A structure file's reference is that of the open file itself.
inline constexpr FileRef kNoResourceFile = FileRef(-1);

// Files. Creating or opening makes the file current, and gives kNoResourceFile on failure.

// Forgets every open file without writing anything.
void InitResourceManager();
// A file that exists is opened as it is, and gResResult is kErrFileExists.
FileRef CreateResourceFile(std::string_view name, VolumeRef volume, FourCC creator, FourCC type);
// The same, with a failure returned too; a file that exists is no failure.
Result<FileRef> CreateResourceFileOrError(std::string_view name, VolumeRef volume, FourCC creator,
                                          FourCC type);
// Without `sharedWrite` the file is opened for whatever it allows.
FileRef OpenResourceFile(std::string_view name, VolumeRef volume, bool sharedWrite = false);
FileRef OpenResourceFileFromSpec(const FileSpec& spec, bool sharedWrite = false);
// The same, with the outcome returned too.
Result<FileRef> OpenResourceFileOrError(const FileSpec& spec, bool sharedWrite = false);
// The same for a path already made.
Result<FileRef> OpenResourceFileOrError(const std::filesystem::path& path,
                                        bool sharedWrite = false);
// Reads the earlier layout that OpenResourceFile refuses; the next update writes the current one.
// Nothing here calls this: no file of the earlier layout is opened here.
FileRef OpenResourceFileVariant(std::string_view name, VolumeRef volume, bool sharedWrite = false);
// Updates first. The file is closed even when that fails, and the first error is the result.
Error CloseResourceFile(FileRef file);
Error UpdateResourceFile(FileRef file);
Error WriteChangedResourceData(FileRef file);

void UseResourceFile(FileRef file);
void SetBaseResourceFile(FileRef file);
FileRef CurrentResourceFileRef();  // 0 when there is none
FileRef HomeResourceFile(RawHandle resource);
int FindOpenResFile(FileRef file);  // its place from 1, or -1
bool ResFileIsNative(FileRef file);

// Makes a file current until the end of the scope, and leaves gResResult as it then is.
class [[nodiscard]] ScopedResourceFile : Pinned {
 public:
  explicit ScopedResourceFile(FileRef file) { UseResourceFile(file); }
  ~ScopedResourceFile() {
    const ScopedValue keep(gResResult, gResResult);
    UseResourceFile(saved_);
  }

 private:
  FileRef saved_ = CurrentResourceFileRef();
};

// Finding and loading; nil with kErrResNotFound when there is none. Indexes count from 1.
// Data of a big-endian file that end before their layout does are still returned, with
// gFlipOverrun set; such a resource is half converted and cannot be marked changed or written.

RawHandle GetResource(FourCC type, ResourceId id);   // from the current file back to the first
RawHandle Get1Resource(FourCC type, ResourceId id);  // the current file alone
// The same, with the outcome returned too.
Result<RawHandle> GetResourceOrError(FourCC type, ResourceId id);
Result<RawHandle> Get1ResourceOrError(FourCC type, ResourceId id);
RawHandle GetIndexedResource(FourCC type, int index);
// Loads nothing. Of several files the one opened first wins.
RawHandle FindLoadedResource(FourCC type, ResourceId id);
// A fresh copy from the file, which is the caller's.
RawHandle ReadResourceCopy(FourCC type, ResourceId id);
// The same, where a half-converted copy is kErrBadResourceFile.
Result<OwnedHandle> ReadResourceCopyOrError(FourCC type, ResourceId id);
// While off, resources that are not in memory come as handles of size 0.
void SetResourceLoad(bool load);

// Counting and listing, in the current file and in stored order.

int CountResourceTypes();
FourCC GetIndexedResourceType(int index);  // '????' outside the count
int CountResourcesOfType(FourCC type);
std::vector<ResourceId> GetResourceIdList(FourCC type);
std::vector<FourCC> ListResourceTypes();
std::vector<Str31> ListResourceNamesOfType(FourCC type);  // one for each id, empty when unnamed
ResourceId UniqueResourceID(FourCC type);                 // 0 to 32766

struct ResourceListing {
  FourCC type;
  ResourceId id;
  int32_t dataSize;
  int32_t offset;
  uint32_t modTime;
};
std::vector<ResourceListing> ListResourcesOfFile(FileRef file);

// One resource.

struct ResourceKey {
  FourCC type;
  ResourceId id;
  auto operator<=>(const ResourceKey&) const = default;
};
ResourceKey GetResourceInfo(RawHandle resource);  // '!!!!' and -10000 for an unknown handle
uint32_t GetResourceModTime(RawHandle resource);
uint32_t GetResourceModTimeById(FourCC type, ResourceId id);
int32_t GetResourceDataSize(FourCC type, ResourceId id);

// How often the resource was marked changed since a file was last closed.
int GetResourceUseCount(FourCC type, ResourceId id);
void RecordResourceUse(FourCC type, ResourceId id);
void ClearResourceUseTree();

// A resource is not purgeable from the moment it is fetched until it is marked so.
void LockResource(RawHandle resource);
void UnlockResource(RawHandle resource);
void MarkResourcePurgeable(RawHandle resource);
void MarkResourceNotPurgeable(RawHandle resource);
// Hands the loaded data to the caller.
void ResetResourceReference(RawHandle resource);

// Changing, in the current file.

// Adds or replaces. The manager takes over the handle, unless this fails.
Error AddResource(RawHandle data, FourCC type, ResourceId id);
// Writes at once, and the handle stays the caller's. A time of 0 means now.
Error AddResourceAndWrite(RawHandle data, FourCC type, ResourceId id, uint32_t modTime = 0);
Error MarkResourceChanged(RawHandle resource);
Error WriteResourceData(RawHandle resource);
// These two leave loaded data with the caller.
Error RemoveResource(RawHandle resource);
Error DetachResourceById(FourCC type, ResourceId id);
// Removes the resource's name as well.
Error RemoveResourceCore(FourCC type, ResourceId id);

Error SetResourceName(FourCC type, ResourceId id, std::string_view name);
Str31 GetResourceName(FourCC type, ResourceId id);
ResourceId GetResourceIdByName(FourCC type, std::string_view name);  // 0 with kErrResNotFound

// Frees purgeable resources, the least used first, until more than four times `needed` is free.
int32_t PurgeResources(int32_t needed);

// Whether every resource lies in space that the bitmaps on disk reserve, and alone there.
// `progress` is called before each type, and ends the check with kErrUserCancelled by answering no.
bool CheckResourceFile(FileRef file, const std::function<bool(int done, int total)>& progress = {});

}  // namespace zq

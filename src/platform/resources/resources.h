#pragma once

#include <filesystem>

#include "platform/files/files.h"
#include "platform/memory/handle.h"
#include "platform/resources/resource_id.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// The layer's resource files: the tool's own, the preferences and a database's sibling files.
// (Structure files go through foundation/resources/resource_manager.h instead.)
//
// Open files form a chain in the order of opening. A search starts at the current file and goes
// back to the first; the routines with a 1 in their name look at the current file alone. A loaded
// resource is in native order and belongs to its file until it is detached or removed.
// Every call leaves its outcome for TbxResError.

namespace zq {

using ResFileRef = int16_t;
inline constexpr ResFileRef kNoResFile = -1;
// Stands for the first file of the chain, the tool's own.
inline constexpr ResFileRef kSystemResFile = 0;

// Attribute bits. They are stored and given back; only kResProtected and kResLocked have an effect.
inline constexpr uint8_t kResChanged = 0x02;
inline constexpr uint8_t kResPreload = 0x04;
inline constexpr uint8_t kResProtected = 0x08;
inline constexpr uint8_t kResLocked = 0x10;
inline constexpr uint8_t kResPurgeable = 0x20;

Error TbxResError();

// Files. Opening makes a file current; a file that is open already gives its reference again.
// kNoResFile on failure: kErrBadResourceFile for a file in another format, which is left alone.

// Opens the tool's resource file, read-only, as the first of the chain.
ResFileRef TbxOpenApplicationResFile(const std::filesystem::path& path);
// Where the build and the installation put that file: beside the running program.
std::filesystem::path TbxApplicationResFilePath();
// From now on, whatever is added to or changed in the tool's file goes to this file (the
// preferences), and a search of the tool's file looks there first.
void TbxSetApplicationResOverlay(ResFileRef file);

// On the default volume. kErrFileExists unless the file is absent or empty.
Error TbxCreateResFile(std::string_view name);
ResFileRef TbxOpenResFile(std::string_view name);
ResFileRef TbxOpenRFPerm(std::string_view name, VolumeRef volume, FilePermission permission);
Error TbxUpdateResFile(ResFileRef file);
// Updates the file and disposes of its loaded resources. It is closed even if the update fails.
Error TbxCloseResFile(ResFileRef file);
Error TbxCloseAllResFiles();

ResFileRef TbxCurResFile();
void TbxUseResFile(ResFileRef file);
ResFileRef TbxHomeResFile(RawHandle resource);

// Makes a file current until the end of the scope. With no argument it only restores.
class [[nodiscard]] ScopedResFile : Pinned {
 public:
  ScopedResFile() = default;
  explicit ScopedResFile(ResFileRef file) { TbxUseResFile(file); }
  ~ScopedResFile();  // leaves TbxResError as it is

 private:
  ResFileRef saved_ = TbxCurResFile();
};

// Finding. Nil and kErrResourceNotFound when there is none. Indexes count from 1.

RawHandle TbxGetResource(FourCC type, ResourceId id);
RawHandle TbxGet1Resource(FourCC type, ResourceId id);
// Names have at most 31 characters and match without regard to case.
RawHandle TbxGetNamedResource(FourCC type, std::string_view name);
RawHandle TbxGetIndResource(FourCC type, int index);
RawHandle TbxGet1IndResource(FourCC type, int index);
int TbxCountResources(FourCC type);
int TbxCount1Resources(FourCC type);
FourCC TbxGetIndType(int index);  // 0 outside the count
FourCC TbxGet1IndType(int index);
int TbxCountTypes();
int TbxCount1Types();
// An id from 128 up that no file of the chain uses for the type.
ResourceId TbxUniqueID(FourCC type);

// While loading is off, a resource that is not in memory yet comes as an empty handle.
void TbxSetResLoad(bool load);
// Reads an empty resource handle's data again.
void TbxLoadResource(RawHandle resource);

// Empty when the list or the item is missing.
Str255 TbxGetIndString(ResourceId list, int item);
// The text of a 'STR ' resource; empty when it is missing.
Str255 TbxGetString(ResourceId id);

// Changes whenever a search might give another answer than before, or a loaded resource was
// changed or let go. Whoever caches a handle or a position in one compares it.
uint32_t TbxResourceGeneration();

// One loaded resource.

struct ResourceInfo {
  FourCC type = 0;
  ResourceId id = 0;
  Str31 name;
};
ResourceInfo TbxGetResInfo(RawHandle resource);
Error TbxSetResInfo(RawHandle resource, ResourceId id, std::string_view name);
uint8_t TbxGetResAttrs(RawHandle resource);
Error TbxSetResAttrs(RawHandle resource, uint8_t attributes);

// Disposes of the handle, unless it holds changes that are not written yet.
void TbxReleaseResource(RawHandle resource);
// Hands the handle to the caller; the next search reads the resource anew.
void TbxDetachResource(RawHandle resource);

// Changing. Nothing reaches the disk before TbxWriteResource, an update or the close.

// The current file takes over the handle, unless this fails. It replaces a resource of that id.
Error TbxAddResource(RawHandle data, FourCC type, ResourceId id, std::string_view name = {});
Error TbxChangedResource(RawHandle resource);
Error TbxWriteResource(RawHandle resource);
// Takes the resource out of its file; the handle is then the caller's.
Error TbxRemoveResource(RawHandle resource);

// Converts, in place, the resources of the listed types that a big-endian file gives or takes; it
// gets the type's index in the list, and answers false if the data end before their layout does.
using ResourceConverter = bool (*)(FlipDirection, int typeIndex, MutableByteSpan data);
void TbxSetResourceConverter(std::span<const FourCC> types, ResourceConverter converter);

}  // namespace zq

/*
 * Reads and writes settings kept as resources, where the sign of the id picks the file: negative
 * ids live in the structure file, the others in its sibling. Reads go through FindSetting and
 * writes through PutStructureResource, which first creates a sibling that is absent; the long and
 * string functions build on these. The scheduler's timing has a positive id but goes straight to
 * the structure file. What is added passes through AddCopy, which settles who owns the new handle.
 */
#include "storage/structure/structure_settings.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/sibling_files.h"
#include "platform/graphics/geometry_codec.h"
#include "shell/process/scheduler.h"
#include "storage/access/database_in_use.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr ResourceId kSchedulerResourceId = 4;
constexpr size_t kSchedulerResourceSize = 26;
// Stored times are in units of 256: a stored 8 is 0x800 in memory.
constexpr int kTimeShift = 8;
constexpr int kDefaultMaxTime = 0x800;

template <class Add>
Error AddCopy(ByteSpan data, const Add& add) {
  OwnedHandle handle(NewHandleChecked(std::ssize(data)));
  if (!handle) return kErrMemoryFull;
  std::ranges::copy(data, handle.Span().begin());
  // When the add fails, the OwnedHandle frees the copy on return. When it succeeds the handle must
  // be let go, or the resource's data would be freed while the file still uses it.
  if (Error error = add(handle.Get())) return error;
  static_cast<void>(handle.Release());  // it is the file's now
  return kNoErr;
}

// A file that is not open gives kErrNoSettingsFile, and an open one without the resource
// kErrSettingMissing. The handle belongs to the resource file, so the callers copy from it and do
// not dispose of it.
Result<RawHandle> FindSetting(FourCC type, ResourceId id) {
  RawHandle resource;
  if (id < 0) {
    if (StructureInUse().structureResFile == kNoResourceFile) return kErrNoSettingsFile;
    const ScopedResourceFile current(StructureInUse().structureResFile);
    resource = Get1Resource(type, id);
  } else {
    if (StructureInUse().databaseResFile == kNoResFile) return kErrNoSettingsFile;
    const ScopedResFile current(StructureInUse().databaseResFile);
    resource = TbxGet1Resource(type, id);
  }
  if (!resource) return kErrSettingMissing;
  return resource;
}

}  // namespace

Error CreateAbsentDatabaseResFile() {
  if (!StructureInUse().absentDatabaseResFile) return kNoErr;
  const FileSpec structure = *StructureInUse().absentDatabaseResFile;
  {
    // CreateRsrFile gets a name and no volume, so the sibling's volume is the default for that one
    // call. The open below takes the whole FileSpec.
    const ScopedDefaultVolume beside(structure.volume);
    if (Error error = CreateRsrFile(structure.name)) return error;
  }
  const ResFileRef sibling = OpenRsrFileFromSpec(structure, FilePermission::kReadWrite);
  // Read at once, since the next resource call would replace the error.
  if (sibling == kNoResFile) return TbxResError();
  DatabaseInUse().UseCreatedSibling(sibling);
  return kNoErr;
}

Error AddStructureResource(FourCC type, ResourceId id, ByteSpan data) {
  if (!TbxIsWritable(StructureInUse().structureResFile)) return kErrNotOpenForWriting;
  const ScopedResourceFile current(StructureInUse().structureResFile);
  return AddCopy(data, [&](RawHandle handle) { return AddResource(handle, type, id); });
}

// Adds to whichever file is current, so the caller must have selected it, as PutStructureResource
// does.
Error AddLayerResource(FourCC type, ResourceId id, ByteSpan data) {
  return AddCopy(data, [&](RawHandle handle) { return TbxAddResource(handle, type, id); });
}

Error GetStructureResource(FourCC type, ResourceId id, MutableByteSpan buffer) {
  const Result<RawHandle> resource = FindSetting(type, id);
  if (!resource) return resource.GetError();
  // Checked before the copy, so a setting that does not fit leaves the buffer untouched. A shorter
  // one leaves the rest of it as it was, and its size is not returned.
  if (resource->Size() > std::ssize(buffer)) return kErrSettingTooLarge;
  std::ranges::copy(resource->Span(), buffer.begin());
  return kNoErr;
}

Result<Bytes> CopyStructureResource(FourCC type, ResourceId id) {
  const Result<RawHandle> resource = FindSetting(type, id);
  if (!resource) return resource.GetError();
  return Bytes(resource->Span().begin(), resource->Span().end());
}

Error PutStructureResource(FourCC type, ResourceId id, ByteSpan data) {
  // Comes before the check for an open file, which an absent sibling would otherwise fail.
  if (id >= 0) {
    if (Error error = CreateAbsentDatabaseResFile()) return error;
  }
  if (id < 0 ? StructureInUse().structureResFile == kNoResourceFile
             : StructureInUse().databaseResFile == kNoResFile) {
    return kErrNoSettingsFile;
  }
  if (id < 0) {
    if (Error error = AddStructureResource(type, id, data)) return error;
    return UpdateResourceFile(StructureInUse().structureResFile);
  }
  const ScopedResFile current(StructureInUse().databaseResFile);
  if (Error error = AddLayerResource(type, id, data)) return error;
  return TbxUpdateResFile(StructureInUse().databaseResFile);
}

int32_t GetStructureLong(FourCC type, ResourceId id, int32_t fallback) {
  const Result<RawHandle> resource = FindSetting(type, id);
  // A missing setting and one that is not exactly four bytes both give the fallback, with no sign
  // of which it was.
  if (!resource || resource->Size() != sizeof(int32_t)) return fallback;
  return ByteReader(resource->Span(), kNativeOrder).I32();
}

Error PutStructureLong(FourCC type, ResourceId id, int32_t value) {
  ByteWriter out(kNativeOrder);
  out.I32(value);
  return PutStructureResource(type, id, out.View());
}

Error PutStructureString(FourCC type, ResourceId id, std::string_view text) {
  ByteWriter out(kNativeOrder);
  out.PText(text);
  return PutStructureResource(type, id, out.View());
}

Error LoadSchedulerResource() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  const RawHandle resource = Get1Resource("schd"_cc, kSchedulerResourceId);
  ByteReader in(resource.Span(), kNativeOrder);
  // The braces make the three reads run in order. The timing is set after the check, so a missing
  // or short resource changes none of it.
  const std::array words{in.U16(), in.U16(), in.U16()};
  if (!in.Ok()) return kErrResNotFound;
  Scheduler().timing.ticksBetween = words[0];
  Scheduler().timing.maxTime = words[1] << kTimeShift;
  Scheduler().timing.minTime = words[2] << kTimeShift;
  return kNoErr;
}

// These are the values that a stored 1, 8 and 0 would load as.
void UseDefaultSchedulerTiming() {
  Scheduler().timing.ticksBetween = 1;
  Scheduler().timing.maxTime = kDefaultMaxTime;
  Scheduler().timing.minTime = 0;
}

Error SaveSchedulerResource() {
  ByteWriter out(kNativeOrder);
  // The shift drops the low 8 bits of both times: 0x8FF is stored as 8 and loads as 0x800.
  for (const int word : {Scheduler().timing.ticksBetween, Scheduler().timing.maxTime >> kTimeShift,
                         Scheduler().timing.minTime >> kTimeShift}) {
    out.U16(static_cast<uint16_t>(word));
  }
  out.PadTo(kSchedulerResourceSize);
  if (Error error = AddStructureResource("schd"_cc, kSchedulerResourceId, out.View())) return error;
  // AddStructureResource leaves the writing to the next update, which is this one.
  return UpdateResourceFile(StructureInUse().structureResFile);
}

}  // namespace zq

/*
 * Copies the open structure file and its sibling resource file, resource by resource, into two
 * drafts on the destination's volume, and later puts the drafts in place of the files with the
 * final names. The calls run in the order Write, WriteOut, Publish. The two drafts' names are the
 * shared state: a name is filled in when its draft is about to be made and emptied once that draft
 * has been published, and the destructor deletes whatever is still named. An object dropped at any
 * point thus takes its unpublished drafts with it.
 */
#include "maintenance/copy/structure_copy.h"

#include "foundation/files/checked_files.h"
#include "foundation/resources/resource_manager.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"
#include "storage/open/open_data_file.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr FourCC kStructureFileType = "BAS5"_cc;
// It names the original's data file, which the copy must never open.
constexpr ResourceKey kDataFilePath{"STR "_cc, 13000};

// The text shown as progress: type "VART" with id 0 gives "VART0".
std::string Describe(FourCC type, ResourceId id) { return FourCCToText(type) + std::to_string(id); }

// Reading needs the source as the current file and adding needs the destination, so each call
// selects both anew. It returns with the destination still current.
Error CopyStructureResource(const ResourceListing& resource, FileRef destination) {
  UseResourceFile(StructureInUse().structureResFile);
  const Result<OwnedHandle> data = ReadResourceCopyOrError(resource.type, resource.id);
  if (!data) return data.GetError();
  UseResourceFile(destination);
  return AddResourceAndWrite(data->Get(), resource.type, resource.id);
}

// The handle from the source belongs to that file's resource map, so a duplicate is added instead.
// Once added, the duplicate belongs to the destination, hence the Release; before that, a failure
// still frees it. An empty resource is stored as one byte.
Error CopySiblingResource(RawHandle resource, const ResourceInfo& info, ResFileRef destination) {
  const uint8_t attributes = TbxGetResAttrs(resource);
  OwnedHandle data(resource.Size() > 0 ? TbxHandToHand(resource) : TbxNewHandle(1));
  if (!data) return kErrMemoryFull;
  const ScopedResFile current(destination);
  if (const Error error = TbxAddResource(data.Get(), info.type, info.id, info.name)) return error;
  const RawHandle added = data.Release();
  if (const Error error = TbxWriteResource(added)) return error;
  // Set last, since a protected attribute set earlier would keep the resource from being written.
  return TbxSetResAttrs(added, attributes);
}

Error CopySiblingResources(ResFileRef destination, const CopyMessageSink& show) {
  if (StructureInUse().databaseResFile == kNoResFile)
    return kNoErr;  // the structure has lost its sibling
  // The counting and indexing calls below see only the current file and number from 1.
  // CopySiblingResource switches files only within its own scope, so the source is current again
  // for the next pass.
  const ScopedResFile current(StructureInUse().databaseResFile);
  for (int typeIndex = 1; typeIndex <= TbxCount1Types(); ++typeIndex) {
    const FourCC type = TbxGet1IndType(typeIndex);
    for (int index = 1; index <= TbxCount1Resources(type); ++index) {
      const RawHandle resource = TbxGet1IndResource(type, index);
      if (!resource) return TbxResError();
      const ResourceInfo info = TbxGetResInfo(resource);
      if (ResourceKey{info.type, info.id} == kDataFilePath) continue;
      show(Describe(info.type, info.id));
      if (const Error error = CopySiblingResource(resource, info, destination)) return error;
    }
  }
  return kNoErr;
}

}  // namespace

// A path that cannot be found is no failure yet: the error is kept and comes out of Publish at the
// latest.
StructureCopy::StructureCopy(const FileSpec& structure)
    : volume_(structure.volume),
      structurePath_(TbxFileSpecToPath(structure.name, structure.volume)),
      structure_{structure.name},
      sibling_{SetShortExtension(structure.name, "RSR")} {}

StructureCopy::~StructureCopy() {
  for (const Draft* draft : {&structure_, &sibling_}) {
    if (!draft->name.empty()) IgnoreError(TbxFSDelete(draft->name, volume_));
  }
}

Error StructureCopy::Write(const CopyMessageSink& show) {
  // A chosen name that already has the sibling's extension would make both files one, and the
  // second published would replace the first.
  if (TbxEqualString(structure_.finalName, sibling_.finalName)) return kErrBadFileName;
  // A name that leads nowhere is refused when its file is made.
  if (structurePath_ && IsFileOfOpenDatabase({structure_.finalName, volume_}, *structurePath_))
    return kErrFileBusy;
  if (IsFileOfOpenDatabase({sibling_.finalName, volume_})) return kErrFileBusy;
  // TbxCreateResFile takes a name without a volume, so the sibling's draft lands on the default
  // one.
  const ScopedDefaultVolume here(volume_);
  const ScopeExit finished([&] { show({}); });
  if (const Error error = WriteStructureFile(show)) return error;
  return WriteSiblingFile(show);
}

Error StructureCopy::WriteOut() {
  if (const Error error = TbxFlushVol(volume_)) return error;
  writtenOut_ = true;
  return kNoErr;
}

// The sibling goes first: if its replacement fails, no new structure appears without it. Each name
// is cleared right after its own success, so a failure in between leaves just the structure's
// draft to delete.
Error StructureCopy::Publish() {
  if (const Error error = writtenOut_ ? kNoErr : WriteOut()) return error;
  if (const Error error = TbxReplaceFile(sibling_.name, volume_, sibling_.finalName)) return error;
  sibling_.name.clear();
  if (!structurePath_) return structurePath_.GetError();
  const Result<std::filesystem::path> draft = TbxFileSpecToPath(structure_.name, volume_);
  if (!draft) return draft.GetError();
  if (const Error error = ReplaceFileAt(*draft, *structurePath_)) return error;
  structure_.name.clear();
  return TbxFlushVol(volume_);
}

std::string StructureCopy::UnusedDraftName(const Draft& draft) const {
  // Takes the first number whose lookup fails, whatever the error: with "Copy.part1" present,
  // "Copy" gets "Copy.part2".
  for (int number = 1;; ++number) {
    std::string name = draft.finalName.ToString() + ".part" + std::to_string(number);
    if (!TbxGetFInfo(name, volume_)) return name;
  }
}

Error StructureCopy::WriteStructureFile(const CopyMessageSink& show) {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  // Noted before the file is made, so that a half-made draft is deleted too.
  structure_.name = UnusedDraftName(structure_);
  const Result<FileRef> created =
      CreateResourceFileOrError(structure_.name, volume_, gFileCreator, kStructureFileType);
  if (!created) return created.GetError();
  const FileRef file = *created;

  Error error = kNoErr;
  for (const ResourceListing& resource : ListResourcesOfFile(StructureInUse().structureResFile)) {
    show(Describe(resource.type, resource.id));
    error = CopyStructureResource(resource, file);
    if (error) break;
  }
  // The file is closed even after a failed resource, and that earlier error outranks one from
  // closing.
  KeepFirstError(error, CloseResourceFile(file));
  return error;
}

Error StructureCopy::WriteSiblingFile(const CopyMessageSink& show) {
  // Opening a resource file makes it the current one; this scope brings back the caller's.
  const ScopedResFile current;
  sibling_.name = UnusedDraftName(sibling_);
  if (const Error error = TbxCreateResFile(sibling_.name)) return error;
  const ResFileRef file = TbxOpenRFPerm(sibling_.name, volume_, FilePermission::kReadWrite);
  if (file == kNoResFile) return TbxResError();

  Error error = CopySiblingResources(file, show);
  KeepFirstError(error, TbxCloseResFile(file));
  return error;
}

}  // namespace zq

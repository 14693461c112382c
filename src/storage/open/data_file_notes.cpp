/*
 * Ties a structure and its data file together through resources kept in a small file beside each.
 * The data file's sibling carries a copy of the structure's stamp and the path back to the
 * structure, while the structure's sibling carries the path of the data file last remembered.
 * Opening compares the two stamps and refuses a mismatch. The resource helpers act on whichever
 * resource file is current, so callers first make the right one current with a scoped object,
 * which puts the former one back.
 */
#include "storage/open/data_file_notes.h"

#include "foundation/files/volumes.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/text/text_compare.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "shell/reporting/alerts.h"
#include "storage/access/data_access.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/storage_texts.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr FourCC kStampType = "WEDD"_cc;
constexpr FourCC kPathType = "STR "_cc;
constexpr ResourceId kPathId = 13000;
// A length byte and the 255 characters that a Str255 can hold.
constexpr size_t kPathSize = 256;

// Keeps a sibling file open and current for a scope.
class OpenSibling : Pinned {
 public:
  using Opener = ResFileRef (*)(const FileSpec&, FilePermission);

  OpenSibling(Opener open, const FileSpec& mainFile, FilePermission permission)
      : file_(open(mainFile, permission)), error_(file_ == kNoResFile ? TbxResError() : kNoErr) {}
  ~OpenSibling() { IgnoreError(Close()); }

  Error OpenError() const { return error_; }
  // Giving up file_ first makes a second call harmless, so the destructor may follow an explicit
  // Close. The structure's own resource file stays open, because the rest of the program still
  // uses it.
  Error Close() {
    const ResFileRef file = std::exchange(file_, kNoResFile);
    return file == kNoResFile || file == StructureInUse().databaseResFile ? kNoErr
                                                                          : TbxCloseResFile(file);
  }

 private:
  // Declared first, so it is set up before the constructor opens the file and is destroyed after
  // the destructor has closed it.
  const ScopedResFile restore_;
  ResFileRef file_;
  Error error_;
};

// Read, Write and ReadPath work on the current file.
std::optional<Bytes> Read(FourCC type, ResourceId id) {
  const RawHandle resource = TbxGet1Resource(type, id);
  if (!resource) return std::nullopt;
  // A copy, which stays usable after the resource file is closed.
  return Bytes(resource.Span().begin(), resource.Span().end());
}

// No data means that the resource should not exist. Equal contents return early, so past that
// check a call without data has a resource to remove.
Error Write(FourCC type, ResourceId id, const std::optional<Bytes>& data) {
  if (Read(type, id) == data) return kNoErr;
  if (data) return AddLayerResource(type, id, *data);
  const RawHandle resource = TbxGet1Resource(type, id);
  if (Error error = TbxRemoveResource(resource)) return error;
  // Removing a resource only detaches its handle from the file; the memory is still the caller's
  // to release.
  TbxDisposeHandle(resource);
  return kNoErr;
}

// The result is a view, so the resource must outlive it.
std::string_view LeadingText(const Bytes& resource) {
  return ByteReader(resource, kNativeOrder).PTextField(resource.size());
}

std::optional<FileSpec> ReadPath() {
  const Bytes resource = Read(kPathType, kPathId).value_or(Bytes());
  if (LeadingText(resource).empty()) return std::nullopt;
  const Result<FileSpec> file = TbxPathToFileSpec(TextToPath(LeadingText(resource)));
  return file ? std::optional(*file) : std::nullopt;
}

// Nothing for a path too long to store.
std::optional<Bytes> EncodePath(const FileSpec& file) {
  const Str255 path = MakeFullPathName(file.name, file.volume);
  if (path.empty()) return std::nullopt;
  ByteWriter out(kNativeOrder);
  out.PTextField(path, kPathSize);
  return out.Finish();
}

// Uses the structure's sibling if it is already open, and otherwise opens it just for this read. A
// sibling that fails to open gives the same answer as one without a stamp.
std::optional<Bytes> StructureStamp() {
  if (StructureInUse().absentDatabaseResFile) return std::nullopt;
  if (StructureInUse().databaseResFile != kSystemResFile &&
      StructureInUse().databaseResFile != kNoResFile) {
    const ScopedResFile current(StructureInUse().databaseResFile);
    return Read(kStampType, 0);
  }
  const OpenSibling sibling(OpenRsrFileFromSpec,
                            {StructureInUse().structureName, StructureInUse().structureVolume},
                            FilePermission::kRead);
  return sibling.OpenError() ? std::nullopt : Read(kStampType, 0);
}

Error WriteToSibling(const FileSpec& dataFile, const std::optional<Bytes>& structurePath) {
  const std::optional<Bytes> stamp = StructureStamp();
  OpenSibling sibling(OpenZqrFileFromSpec, dataFile, FilePermission::kReadWrite);
  if (Error error = sibling.OpenError()) return error;
  const std::optional<Bytes> present = Read(kStampType, 0);
  // Only the leading text counts, so a stamp that differs in later bytes is left as it is. When
  // the structure has no stamp, the write below removes the one present.
  const bool stampsAgree = present && stamp && LeadingText(*present) == LeadingText(*stamp);
  Error error = stampsAgree ? kNoErr : Write(kStampType, 0, stamp);
  KeepFirstError(error, Write(kPathType, kPathId, structurePath));
  // Closed here rather than by the destructor, which would drop the error.
  KeepFirstError(error, sibling.Close());
  return error;
}

// A sibling without a stamp would part the data file from a structure that has one, so a new one
// gets its name only when it is whole.
Error CreateSibling(const FileSpec& dataFile, const std::optional<Bytes>& structurePath) {
  const ScopedDefaultVolume volume(dataFile.volume);
  const Str255 name = SetShortExtension(dataFile.name, "ZQR");
  std::string draft;
  // Takes the first free number: if the draft with .part1 exists, .part2 is tried. The empty draft
  // forces the first round.
  for (int number = 1; draft.empty() || TbxGetFInfo(draft, dataFile.volume); ++number) {
    draft = StripShortExtension(name).ToString() + ".part" + std::to_string(number) + ".ZQR";
  }
  Error error = CreateZqrFile(draft);
  if (!error) error = WriteToSibling({draft, dataFile.volume}, structurePath);
  // Reached once the draft is written and closed; flushing before the rename keeps the final name
  // from appearing ahead of the contents.
  if (!error) error = TbxFlushVol(dataFile.volume);
  if (!error) error = TbxRenameFile(draft, dataFile.volume, name);
  if (error) IgnoreError(TbxFSDelete(draft, dataFile.volume));
  return error;
}

}  // namespace

// A data file whose sibling cannot be opened is accepted, as is a pair with no stamp on either
// side. A stamp on one side only is refused like two that differ.
Error CheckDataFilePairing(const FileSpec& dataFile) {
  // A structure that has lost its sibling has lost its stamp too, and cannot be held to it.
  if (StructureInUse().absentDatabaseResFile) return kNoErr;
  const std::optional<Bytes> wanted = StructureStamp();
  std::optional<Bytes> found;
  {
    const OpenSibling sibling(OpenZqrFileFromSpec, dataFile, FilePermission::kRead);
    if (sibling.OpenError()) return kNoErr;
    found = Read(kStampType, 0);
  }
  if (!wanted && !found) return kNoErr;
  if (wanted && found &&
      CompareTextWildcard(LeadingText(*found), LeadingText(*wanted)) == TextOrder::kEqual) {
    return kNoErr;
  }
  ShowAlert(GetIndexedString(kWrongDataFileText));
  return kErrOpenRefused;
}

Error StampDataFile(const FileSpec& dataFile) {
  const std::optional<Bytes> path =
      EncodePath({StructureInUse().structureName, StructureInUse().structureVolume});
  // An existing sibling is updated in place; only a new one goes through a draft.
  const bool exists = bool(TbxGetFInfo(SetShortExtension(dataFile.name, "ZQR"), dataFile.volume));
  return exists ? WriteToSibling(dataFile, path) : CreateSibling(dataFile, path);
}

void UpdateDataFilePathResource() {
  IgnoreError(StampDataFile({DataFileInUse().dataFileName, DataFileInUse().dataFileVolume}));
}

// Without a data file, or with a path too long to store, the path remembered earlier is removed.
Error RememberDataFilePath(const std::optional<FileSpec>& dataFile) {
  if (!dataFile && StructureInUse().absentDatabaseResFile)
    return kNoErr;  // there is nothing to forget
  if (Error error = CreateAbsentDatabaseResFile()) return error;
  const ScopedResFile current(StructureInUse().databaseResFile);
  if (Error error = Write(kPathType, kPathId, dataFile ? EncodePath(*dataFile) : std::nullopt)) {
    return error;
  }
  // The file stays open, so the change is written out now instead of at closing.
  return TbxUpdateResFile(StructureInUse().databaseResFile);
}

std::optional<FileSpec> RememberedDataFile() {
  if (StructureInUse().databaseResFile == kNoResFile) return std::nullopt;
  const ScopedResFile current(StructureInUse().databaseResFile);
  return ReadPath();
}

std::optional<FileSpec> RememberedStructureFile(const FileSpec& dataFile) {
  const OpenSibling sibling(OpenZqrFileFromSpec, dataFile, FilePermission::kRead);
  return sibling.OpenError() ? std::nullopt : ReadPath();
}

}  // namespace zq

/*
 * Keeps the open resource files in the order they were opened, with one marked as current and one
 * as base. Callers name a file by its FileRef, which Find turns into the object. The routines that
 * open or create a file all end in Loaded, which reads the map, appends the file and makes it
 * current. Lookups by type and id then walk from the current file back to the first. Outcomes go
 * to gResResult, which helpers such as Find and Current also overwrite.
 */
#include "foundation/resources/open_resource_files.h"

#include "foundation/byte_order/flip_resource.h"
#include "platform/files/paths.h"

namespace zq {

OpenResourceFiles& TheOpenResourceFiles() {
  static auto* open = new OpenResourceFiles;
  return *open;
}

Result<ResourceFile*> OpenResourceFiles::Find(FileRef ref) const {
  const auto found = std::ranges::find(files, ref, &ResourceFile::Ref);
  if (found == files.end()) return SetResResult(kErrResFileNotOpen);
  gResResult = kNoErr;
  return found->get();
}

ResourceFile* OpenResourceFiles::Current() {
  // The base file is adopted for good, not just for this call.
  if (!current) current = base;
  gResResult = current ? kNoErr : kErrResFileNotOpen;
  return current;
}

std::vector<ResourceFile*> OpenResourceFiles::SearchPath() {
  std::vector<ResourceFile*> path;
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    // Files opened after the current one are left out: with A, B and C open and B current, the
    // path is B, A. It is empty when there is neither a current nor a base file.
    if (!path.empty() || file->get() == Current()) path.push_back(file->get());
  }
  return path;
}

OpenResourceFiles::Home OpenResourceFiles::HomeOf(RawHandle data) const {
  gResResult = kNoErr;
  // All open files are tried, including those after the current one, because the handle itself
  // identifies the resource.
  for (const auto& file : files) {
    if (ResourceReference* resource = file->FindByData(data)) return {file.get(), resource};
  }
  return {.error = SetResResult(kErrResNotLoaded)};
}

OpenResourceFiles::Home OpenResourceFiles::InCurrentFile(FourCC type, ResourceId id) {
  // Braced initializers run from left to right, so Current() has already adopted the base file
  // when current is tested.
  Home home{Current(), current ? current->Find(type, id) : nullptr};
  home.error = SetResResult(home ? kNoErr : kErrResNotFound);
  return home;
}

OpenResourceFiles::Home OpenResourceFiles::InAnyFile(FourCC type, ResourceId id) {
  // The first match wins, so a file opened later hides the same type and id in an earlier one.
  for (ResourceFile* file : SearchPath()) {
    if (ResourceReference* resource = file->Find(type, id)) return {file, resource};
  }
  return {.error = SetResResult(kErrResNotFound)};
}

namespace {

bool Convert(FlipDirection direction, FourCC type, MutableByteSpan data) {
  (direction == FlipDirection::kToNative ? FlipResourceIn : FlipResourceOut)(type, data);
  return !gFlipOverrun;
}

// Tells Loaded whether to read the map as it is, to read it in the older layout, or to format the
// file first.
enum class Content { kExisting, kOlderLayout, kToBeFormatted };

FilePermission PermissionFor(bool sharedWrite) {
  return sharedWrite ? FilePermission::kSharedWrite : FilePermission::kWhateverAllowed;
}

// Reads the map of a file just opened, which is closed unless that succeeds.
Result<FileRef> Loaded(const Result<FileRef>& ref, Content content) {
  using Layout = ResourceFile::Layout;
  if (!ref) return ref.GetError();
  OwnedFile owned(*ref);
  if (content == Content::kToBeFormatted) {
    if (Error error = ResourceFile::Format(*ref)) return error;
  }
  auto file =
      ResourceFile::Open(std::move(owned), Convert,
                         content == Content::kOlderLayout ? Layout::kOlder : Layout::kCurrent);
  if (!file) return file.GetError();
  OpenResourceFiles& open = TheOpenResourceFiles();
  // The pointer stays good when the vector grows, because the vector holds unique_ptrs and the
  // file objects themselves do not move.
  open.current = open.files.emplace_back(*std::move(file)).get();
  return *ref;
}

Result<FileRef> Opened(std::string_view name, VolumeRef volume, bool sharedWrite, Content content) {
  return Loaded(TbxFSOpen(name, volume, PermissionFor(sharedWrite)), content);
}

// What each public call also leaves in gResResult.
Result<FileRef> Reported(Result<FileRef> opened) {
  gResResult = opened.GetError();
  return opened;
}

FileRef Open(std::string_view name, VolumeRef volume, bool sharedWrite, Content content) {
  return Reported(Opened(name, volume, sharedWrite, content)).ValueOr(kNoResourceFile);
}

}  // namespace

void InitResourceManager() {
  TheOpenResourceFiles() = {};
  gResResult = kNoErr;
}

Result<FileRef> CreateResourceFileOrError(std::string_view name, VolumeRef volume, FourCC, FourCC) {
  const Error created = TbxCreate(name, volume);
  if (created == kErrFileExists) {
    const Result<FileRef> file = Reported(Opened(name, volume, false, Content::kExisting));
    // The caller gets a usable reference and still learns that the file was there before.
    if (file) gResResult = kErrFileExists;
    return file;
  }
  if (created) return Reported(created);
  const Result<FileRef> file = Reported(Opened(name, volume, false, Content::kToBeFormatted));
  // A file that was created here but could not be formatted or opened is deleted again. The error
  // of the deletion is dropped, so gResResult keeps the reason for the failure.
  if (!file) IgnoreError(TbxFSDelete(name, volume));
  return file;
}

FileRef CreateResourceFile(std::string_view name, VolumeRef volume, FourCC creator, FourCC type) {
  return CreateResourceFileOrError(name, volume, creator, type).ValueOr(kNoResourceFile);
}

FileRef OpenResourceFile(std::string_view name, VolumeRef volume, bool sharedWrite) {
  return Open(name, volume, sharedWrite, Content::kExisting);
}

FileRef OpenResourceFileFromSpec(const FileSpec& spec, bool sharedWrite) {
  return OpenResourceFile(spec.name, spec.volume, sharedWrite);
}

Result<FileRef> OpenResourceFileOrError(const FileSpec& spec, bool sharedWrite) {
  return Reported(Opened(spec.name, spec.volume, sharedWrite, Content::kExisting));
}

Result<FileRef> OpenResourceFileOrError(const std::filesystem::path& path, bool sharedWrite) {
  return Reported(Loaded(OpenFileAt(path, PermissionFor(sharedWrite)), Content::kExisting));
}

FileRef OpenResourceFileVariant(std::string_view name, VolumeRef volume, bool sharedWrite) {
  return Open(name, volume, sharedWrite, Content::kOlderLayout);
}

Error CloseResourceFile(FileRef ref) {
  OpenResourceFiles& open = TheOpenResourceFiles();
  const Result<ResourceFile*> found = open.Find(ref);
  if (!found) return found.GetError();
  ResourceFile* file = *found;
  // FindOpenResFile counts from 1, hence the subtraction. It cannot give -1 here, since Find has
  // just found the file.
  const auto entry = open.files.begin() + (FindOpenResFile(ref) - 1);
  // The file opened just before takes over: closing B of A, B and C makes A current. Both pointers
  // must let go of the file before erase destroys it.
  if (open.current == file) open.current = entry == open.files.begin() ? nullptr : entry[-1].get();
  if (open.base == file) open.base = nullptr;
  ClearResourceUseTree();
  // Closing explicitly yields an error to report. The entry is removed even when closing fails.
  const Error error = file->Close();
  open.files.erase(entry);
  return SetResResult(error);
}

Error UpdateResourceFile(FileRef ref) {
  const Result<ResourceFile*> file = TheOpenResourceFiles().Find(ref);
  return file ? SetResResult((*file)->Update()) : file.GetError();
}

Error WriteChangedResourceData(FileRef ref) {
  const Result<ResourceFile*> file = TheOpenResourceFiles().Find(ref);
  return file ? SetResResult((*file)->WritePendingData()) : file.GetError();
}

void UseResourceFile(FileRef ref) {
  OpenResourceFiles& open = TheOpenResourceFiles();
  const Result<ResourceFile*> file = open.Find(ref);
  // kNoResourceFile changes nothing but gResResult, which keeps what Find put there. Another
  // reference that is not open selects the base file and counts as success.
  if (ref == kNoResourceFile) return;
  open.current = file.ValueOr(open.base);
  gResResult = kNoErr;
}

void SetBaseResourceFile(FileRef ref) {
  OpenResourceFiles& open = TheOpenResourceFiles();
  const Result<ResourceFile*> file = open.Find(ref);
  if (ref == kNoResourceFile) return;
  open.base = file.ValueOr(nullptr);
  // Called for its effect: with no current file, the new base becomes current at once.
  open.Current();
  gResResult = kNoErr;
}

FileRef CurrentResourceFileRef() {
  // Current() writes gResResult, so the earlier outcome is put back on return and a mere query
  // does not disturb it.
  const ScopedValue keep(gResResult, gResResult);
  const ResourceFile* file = TheOpenResourceFiles().Current();
  return file ? file->Ref() : FileRef::kNone;
}

FileRef HomeResourceFile(RawHandle resource) {
  const auto home = TheOpenResourceFiles().HomeOf(resource);
  return home ? home.file->Ref() : kNoResourceFile;
}

// The position counts from 1 in order of opening, and -1 means not open. Unlike Find, this leaves
// gResResult alone.
int FindOpenResFile(FileRef ref) {
  const auto& files = TheOpenResourceFiles().files;
  const auto found = std::ranges::find(files, ref, &ResourceFile::Ref);
  return found == files.end() ? -1 : int(found - files.begin()) + 1;
}

bool ResFileIsNative(FileRef ref) {
  const Result<ResourceFile*> file = TheOpenResourceFiles().Find(ref);
  return file && (*file)->Order() == kNativeOrder;
}

bool CheckResourceFile(FileRef ref, const std::function<bool(int done, int total)>& progress) {
  const Result<ResourceFile*> found = TheOpenResourceFiles().Find(ref);
  if (!found) return false;
  const ResourceFile* file = *found;
  Result<Bytes> bits = file->ReadStoredBits();
  Error error = bits.GetError();
  const int total = int(file->Types().size());
  // A failed read of the bits leaves an error that keeps the loop from starting, so bits is used
  // only when it holds a value. The progress function is optional and is told how many types are
  // done: 0, 1 and 2 for three types. If it answers false, the check ends with kErrUserCancelled.
  for (int done = 0; done < total && !error; ++done) {
    error = progress && !progress(done, total)
                ? kErrUserCancelled
                : ResourceFile::CheckReferenceSpace(file->Types()[done], *bits);
  }
  return SetResResult(error) == kNoErr;
}

}  // namespace zq

// Opening and closing the layer's resource files, and choosing among them.

#include "platform/resources/resource_chain.h"

#include "platform/files/paths.h"

namespace zq {
namespace {

constexpr std::string_view kApplicationResFileName = "zqtool.rsr";

// Kept as a view, so the caller's array has to outlive its use here. A type's position in it is
// the number that the converter gets.
std::span<const FourCC> gConvertedTypes;
ResourceConverter gConverter = nullptr;

// Swaps that many 16-bit words from the offset on.
bool SwapWords(MutableByteSpan data, size_t offset, size_t count) {
  // Data that are too short stay unswapped and count as a failure, except that empty data pass. A
  // cursor needs 64 + 2 * 2 = 68 bytes, so one of 66 gives false.
  if (data.size() < offset + 2 * count) return data.empty();
  TbxSwap16Array(data.subspan(offset, 2 * count));
  return true;
}

// A cursor's rows are bytes, the same in either order; its hot spot follows them.
constexpr size_t kCursorRowBytes = 64;

// The registered types are tried first and so override the built-in ones below. A type that
// neither knows passes as plain bytes.
bool ConvertLayerResource(FlipDirection direction, FourCC type, MutableByteSpan data) {
  const auto listed = std::ranges::find(gConvertedTypes, type);
  if (listed != gConvertedTypes.end()) {
    return gConverter(direction, static_cast<int>(listed - gConvertedTypes.begin()), data);
  }
  if (type == "STR#"_cc) return SwapWords(data, 0, 1);
  if (type == "PICT"_cc) return SwapWords(data, 0, 5);  // the size and the frame
  if (type == "CURS"_cc) return SwapWords(data, kCursorRowBytes, 2);
  if (type == ResourceNameList::kType) return ResourceNameList::Convert(direction, data);
  return true;
}

ResFileRef FailToOpen(Error error) {
  IgnoreError(TheResourceChain().Report(error));
  return kNoResFile;
}

// Counts up from 1 to the first free number: with 1 and 3 open it gives 2. A closed file's number
// is used again, so a reference kept after closing may name another file.
ResFileRef FirstUnusedRef(const ResourceChain& chain) {
  ResFileRef ref = 1;
  while (chain.Find(ref)) ++ref;
  return ref;
}

ResFileRef ResolveRef(ResFileRef ref) {
  const ResourceChain& chain = TheResourceChain();
  return ref == kSystemResFile && !chain.links.empty() ? chain.links.front().ref : ref;
}

}  // namespace

ResourceChain& TheResourceChain() {
  static ResourceChain& chain = *new ResourceChain;
  return chain;
}

ResourceFile* ResourceChain::Find(ResFileRef ref) const {
  const auto link = std::ranges::find(links, ref, &Link::ref);
  return link == links.end() ? nullptr : link->file.get();
}

ResFileRef ResourceChain::WriteTargetOf(ResFileRef ref) const {
  return ref == application && overlay != kNoResFile ? overlay : ref;
}

// Goes from the current file back towards the first link; links behind the current one are passed
// over, apart from the overlay. That comes directly before the application's file unless it was
// met earlier. With 1 as application, 2 as overlay and 3 as current, the path is 3, 2, 1. With 1
// as current it is 2, 1, even for kCurrentFile.
std::vector<ResourceFile*> ResourceChain::SearchPath(Reach reach) const {
  std::vector<ResourceFile*> path;
  const auto visit = [&](ResourceFile* file) {
    if (std::ranges::count(path, file) == 0) path.push_back(file);
  };
  auto link = std::find_if(links.rbegin(), links.rend(), [&](auto& l) { return l.ref == current; });
  for (; link != links.rend(); ++link) {
    visit(Find(WriteTargetOf(link->ref)));
    visit(link->file.get());
    if (reach == Reach::kCurrentFile) break;
  }
  return path;
}

// Sets the shared error on both outcomes, so a caller that needs an earlier error must take it
// first.
ResourceChain::Home ResourceChain::HomeOf(RawHandle data) {
  for (const Link& link : links) {
    if (ResourceReference* resource = link.file->FindByData(data)) {
      error = kNoErr;
      return {link.ref, link.file.get(), resource};
    }
  }
  error = kErrResourceNotFound;
  return {};
}

Error TbxResError() { return TheResourceChain().error; }

uint32_t TbxResourceGeneration() { return TheResourceChain().generation; }

void TbxSetResourceConverter(std::span<const FourCC> types, ResourceConverter converter) {
  gConvertedTypes = types;
  gConverter = converter;
}

std::filesystem::path TbxApplicationResFilePath() {
  return ProgramFolder() / kApplicationResFileName;
}

ResFileRef TbxOpenApplicationResFile(const std::filesystem::path& path) {
  const Result<FileSpec> spec = TbxPathToFileSpec(path);
  if (!spec) return FailToOpen(spec.GetError());
  const ResFileRef ref = TbxOpenRFPerm(spec->name, spec->volume, FilePermission::kRead);
  if (ref == kNoResFile) return ref;

  ResourceChain& chain = TheResourceChain();
  const auto link = std::ranges::find(chain.links, ref, &ResourceChain::Link::ref);
  // Moves the link to the front and keeps the others in order: 1, 2, 3 becomes 3, 1, 2. Searches
  // run from back to front, so this file is asked last.
  std::rotate(chain.links.begin(), link, link + 1);
  return chain.application = ref;
}

void TbxSetApplicationResOverlay(ResFileRef file) {
  ResourceChain& chain = TheResourceChain();
  chain.overlay = chain.Find(file) ? file : kNoResFile;
  ++chain.generation;
}

Error TbxCreateResFile(std::string_view name) {
  ResourceChain& chain = TheResourceChain();
  const Result<FileInfo> existing = TbxGetFInfo(name, VolumeRef::kDefault);
  // An existing file of size 0 goes on to be formatted in place; one with content is refused.
  if (existing && existing->size > 0) return chain.Report(kErrFileExists);
  if (Error error = existing ? kNoErr : TbxCreate(name, VolumeRef::kDefault)) {
    return chain.Report(error);
  }
  const Result<FileRef> file = TbxFSOpen(name, VolumeRef::kDefault, FilePermission::kReadWrite);
  if (!file) return chain.Report(file.GetError());

  Error error = ResourceFile::Format(*file);
  KeepFirstError(error, TbxFSClose(*file));
  // Half a file would be refused, and never replaced, from now on.
  if (error) IgnoreError(TbxFSDelete(name, VolumeRef::kDefault));
  return chain.Report(error);
}

ResFileRef TbxOpenResFile(std::string_view name) {
  return TbxOpenRFPerm(name, VolumeRef::kDefault, FilePermission::kWhateverAllowed);
}

ResFileRef TbxOpenRFPerm(std::string_view name, VolumeRef volume, FilePermission permission) {
  ResourceChain& chain = TheResourceChain();
  // A second ResourceFile on the same file would keep a map of its own, and the two would
  // overwrite each other's changes. For a file already open the permission plays no part.
  for (const ResourceChain::Link& link : chain.links) {
    if (!TbxIsSameFile(link.file->Ref(), name, volume)) continue;
    TbxUseResFile(link.ref);
    return link.ref;
  }

  const Result<FileRef> file = TbxFSOpen(name, volume, permission);
  if (!file) return FailToOpen(file.GetError());
  auto opened = ResourceFile::Open(OwnedFile(*file), ConvertLayerResource);
  if (!opened) return FailToOpen(opened.GetError() == kErrIo ? kErrIo : kErrBadResourceFile);

  const ResFileRef ref = FirstUnusedRef(chain);
  chain.links.push_back({ref, std::move(*opened)});
  TbxUseResFile(ref);
  return ref;
}

Error TbxUpdateResFile(ResFileRef ref) {
  ResourceChain& chain = TheResourceChain();
  ResourceFile* file = chain.Find(chain.WriteTargetOf(ResolveRef(ref)));
  return chain.Report(file ? file->Update() : kErrResourceFileNotFound);
}

Error TbxCloseResFile(ResFileRef ref) {
  ResourceChain& chain = TheResourceChain();
  const auto link = std::ranges::find(chain.links, ref, &ResourceChain::Link::ref);
  if (link == chain.links.end()) return chain.Report(kErrResourceFileNotFound);

  // The link goes even when Close fails; the error is still reported.
  const Error error = link->file->Close();
  const auto next = chain.links.erase(link);
  if (chain.current == ref) {
    // The file before the closed one becomes current, or the new first one if there is none
    // before: of 1, 2, 3, closing a current 2 selects 1, and closing a current 1 selects 2.
    const bool wasFirst = next == chain.links.begin();
    chain.current = chain.links.empty() ? kNoResFile : (wasFirst ? next : next - 1)->ref;
  }
  if (chain.application == ref) chain.application = kNoResFile;
  if (chain.overlay == ref) chain.overlay = kNoResFile;
  ++chain.generation;
  return chain.Report(error);
}

// TbxCloseResFile takes the link away even on failure, so the loop ends. The first error is
// reported again at the end, since each close overwrites the shared one.
Error TbxCloseAllResFiles() {
  ResourceChain& chain = TheResourceChain();
  Error error = kNoErr;
  while (!chain.links.empty()) KeepFirstError(error, TbxCloseResFile(chain.links.back().ref));
  return chain.Report(error);
}

ResFileRef TbxCurResFile() { return TheResourceChain().current; }

void TbxUseResFile(ResFileRef ref) {
  ResourceChain& chain = TheResourceChain();
  ref = ResolveRef(ref);
  if (chain.Report(chain.Find(ref) ? kNoErr : kErrResourceFileNotFound)) return;
  if (std::exchange(chain.current, ref) != ref) ++chain.generation;
}

ResFileRef TbxHomeResFile(RawHandle resource) { return TheResourceChain().HomeOf(resource).ref; }

ScopedResFile::~ScopedResFile() {
  // TbxUseResFile sets the shared error, which would otherwise replace the result of the work done
  // inside the scope.
  const ScopedValue keep(TheResourceChain().error, kNoErr);
  TbxUseResFile(saved_);
}

}  // namespace zq

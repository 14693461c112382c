/*
 * Lets methods open, create and close resource files, and list, read, write, rename and delete the
 * resources in them. Opening adds a file to the shared list from OpenedResourceFiles and closing
 * takes it off; the reference a method holds is the file number as a time value. A routine that
 * works on resources first builds a ResourceScope, which picks the file to search and puts the
 * former one back when the routine ends. Contents are written through StoreResource, while names
 * and attributes are changed on a handle from FindWithoutData. The outcome goes into OK, which
 * routines that report it clear at the start, so that an early return counts as failure.
 */
#include <algorithm>
#include <vector>

#include "foundation/memory/handles.h"
#include "language/opened_resources.h"
#include "language/values/document_choosers.h"
#include "language/values/value_array.h"
#include "platform/files/files.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/system_services.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "shell/reporting/errors.h"

// Resource files that methods open and create, and the resources in them, through the layer's
// resource manager. The language lists the files that it opened: a routine's file argument aims
// at one of them alone, and without one the search starts at the last opened. The current
// resource file is put back at the end of every routine.

namespace zq {
namespace {

// A picture value in the language is this many bytes longer than its 'PICT' resource. Reading adds
// the bytes as zeros and writing cuts them off, so the two sides must use the same size.
constexpr size_t kPictureTrailer = 6;
// Keeps the number of strings within the 16-bit count at the head of a 'STR#'.
constexpr int32_t kMostListStrings = 32000;
// Used when an open fails but the resource manager gives no error of its own.
constexpr Error kErrOpenFailed{-1};
constexpr Error kErrMemoryFull{-108};

// The result points into the list itself, so it must not be used after its entry has been erased;
// CloseResourceFile copies the entry for that reason.
OpenedResourceFile* FindOpened(ResFileRef file) {
  auto& files = OpenedResourceFiles();
  const auto found = std::ranges::find(files, file, &OpenedResourceFile::file);
  return found == files.end() ? nullptr : &*found;
}

// The file argument at position i, for one routine call: while it lives, the searches go to the
// listed file alone, or to the chain from the last opened file or the current one.
class ResourceScope {
 public:
  // There are three cases. Without the argument the search starts at the last opened file; with a
  // listed file it is confined to that one; with any other value the current file stays and the
  // whole chain is searched.
  ResourceScope(RoutineCallFrame& frame, int i) {
    if (frame.Count() < i) {
      UseOpenedResourceFile();
      return;
    }
    const TypedValue reference = GetArgValue(frame, i);
    // A value that is not a time becomes kNoResFile, which OpenListedFile never puts in the list,
    // so the look-up below fails for it.
    const ResFileRef file =
        reference.Is(ValueKind::kTime) ? ResFileRef(reference.AsLong()) : kNoResFile;
    if (FindOpened(file)) {
      TbxUseResFile(file);
      alone_ = true;
    }
  }
  // The calls with a 1 in their names look in the current file alone, the others in the current
  // file and those after it in the chain. The methods below make the same choice, so that counting
  // and indexing cover the same files.
  RawHandle Get(FourCC type, ResourceId id) const {
    return alone_ ? TbxGet1Resource(type, id) : TbxGetResource(type, id);
  }
  int CountTypes() const { return alone_ ? TbxCount1Types() : TbxCountTypes(); }
  FourCC IndType(int n) const { return alone_ ? TbxGet1IndType(n) : TbxGetIndType(n); }
  int Count(FourCC type) const {
    return alone_ ? TbxCount1Resources(type) : TbxCountResources(type);
  }
  RawHandle Ind(FourCC type, int n) const {
    return alone_ ? TbxGet1IndResource(type, n) : TbxGetIndResource(type, n);
  }

 private:
  // Initialized before the constructor's body runs, so it notes the current file before that
  // changes, and restores it on every return of the routine.
  const ScopedResFile restore_;
  bool alone_ = false;
};

// Nothing for a string of fewer than four characters.
std::optional<FourCC> TypeArgument(RoutineCallFrame& frame, int i) {
  const Str255 text = GetArgString(frame, i);
  // Short types are not padded: "STR" is refused, and a method must write "STR " with its space.
  // Longer text is cut, so "TEXTS" means 'TEXT'.
  if (text.size() < 4) return std::nullopt;
  return MakeFourCC(text.View().substr(0, 4));
}
ResourceId IdArgument(RoutineCallFrame& frame, int i) {
  // An id out of range is held at the nearest limit: 40000 becomes 32767, where a plain cast would
  // wrap it to -25536.
  return ResourceId(std::clamp<int32_t>(GetArgLong(frame, i), INT16_MIN, INT16_MAX));
}

// The last step of both creating and opening. It sets the file reference as the result and OK to
// true only on success; on failure the callers' cleared OK and reference of 0 remain.
void OpenListedFile(RoutineCallFrame& frame, const FileReply& reply) {
  const std::string_view name = reply.name.View();
  // Must be asked before the open, after which the file is open in any case. CloseResourceFile
  // uses the answer.
  const bool alreadyOpen = TbxIsFileOpen(name, reply.volume);
  const ScopedResFile restore;  // opening changes no current file
  TbxSetResLoad(false);
  const ResFileRef file = TbxOpenRFPerm(name, reply.volume, FilePermission::kReadWrite);
  // Loading is a setting shared by the whole resource manager, so it is turned on again before the
  // error branch can return.
  TbxSetResLoad(true);
  if (file == kNoResFile) {
    const Error error = TbxResError() ? TbxResError() : kErrOpenFailed;
    ReportOrStoreError(ErrorClassIndex::kOpenResourceFile, error, name);
    return;
  }
  // A file opened twice keeps its one entry. A second entry would record it as already open,
  // although the first call was the one that opened it.
  if (!FindOpened(file)) OpenedResourceFiles().push_back({file, alreadyOpen});
  // The reference is a time value on purpose: ResourceScope and CloseResourceFile accept no other
  // kind.
  SetResultValue(frame, TypedValue::Time(file));
  SetOK(true);
}

// Reads argument 2. A missing type, or one of fewer than four characters, gives the caller's
// fallback and raises nothing here.
FourCC OptionalType(RoutineCallFrame& frame, FourCC fallback) {
  Str255 text;
  if (!GetOptionalArgString(frame, 2, text) || text.size() < 4) return fallback;
  return MakeFourCC(text.View().substr(0, 4));
}

void CreateResourceFile(RoutineCallFrame& frame) {
  ClearOK();
  // A reference of 0 is the answer until OpenListedFile replaces it.
  SetResultValue(frame, TypedValue::Time(0));
  const FileReply reply = ChooseDocumentToCreateByName(MethodPathToLayer(GetArgText(frame, 1)),
                                                       OptionalType(frame, "res "_cc));
  if (!reply.good) return SetOK(false);
  const std::string_view name = reply.name.View();
  Error error = TbxCreateResFile(name);
  // An existing file is deleted and made anew, so its former contents are lost. The second attempt
  // is made only if the deletion succeeded, and its error is the one reported.
  if (error == kErrFileExists) {
    error = TbxFSDelete(name, reply.volume);
    if (!error) error = TbxCreateResFile(name);
  }
  if (error) {
    ReportOrStoreError(ErrorClassIndex::kCreateResourceFile, error, name);
    return SetOK(false);
  }
  OpenListedFile(frame, reply);
}

void OpenResourceFile(RoutineCallFrame& frame) {
  ClearOK();
  SetResultValue(frame, TypedValue::Time(0));
  const FileReply reply = ChooseExistingDocument(MethodPathToLayer(GetArgText(frame, 1)),
                                                 OptionalType(frame, kAnyDocument));
  if (!reply.good) return SetOK(false);
  OpenListedFile(frame, reply);
}

void CloseResourceFile(RoutineCallFrame& frame) {
  const TypedValue reference = GetArgValue(frame, 1);
  if (!reference.Is(ValueKind::kTime)) return;
  // Only files in the language's list can be closed; a reference to another file is ignored
  // without an error.
  const OpenedResourceFile* listed = FindOpened(ResFileRef(reference.AsLong()));
  if (!listed) return;
  // Copied because the next line erases the entry that listed points to, and the fields are still
  // needed after that.
  const OpenedResourceFile file = *listed;
  std::erase_if(OpenedResourceFiles(), [&](const auto& held) { return held.file == file.file; });
  // A file that was open before the method opened it is only written out and stays open for its
  // other user. The error of either call goes to gLayerError.
  gLayerError = file.alreadyOpen ? TbxUpdateResFile(file.file) : TbxCloseResFile(file.file);
}

void ListTypes(RoutineCallFrame& frame) {
  const ResourceScope scope(frame, 2);
  // The array starts with no elements and grows by one for each type. Type indexes in the resource
  // manager count from 1.
  BindStringArrayArgument(frame, 1, 0);
  for (int n = 1; n <= scope.CountTypes(); ++n)
    AppendArrayElementString(FourCCToText(scope.IndType(n)));
  StoreArrayArgument(frame, 1);
}

void ListResources(RoutineCallFrame& frame) {
  const ResourceScope scope(frame, 4);
  const std::optional<FourCC> type = TypeArgument(frame, 1);
  if (!type) return;
  // Only ids and names are wanted, so the data of each resource is left on disk during the walk.
  TbxSetResLoad(false);
  std::vector<ResourceInfo> found;
  for (int n = 1; n <= scope.Count(*type); ++n) {
    // An index that yields no resource is skipped before either array is filled. Both arrays come
    // from this one list, so the id and the name at the same index belong together.
    if (const RawHandle resource = scope.Ind(*type, n)) found.push_back(TbxGetResInfo(resource));
  }
  TbxSetResLoad(true);
  TypedValue ids;
  // If the array for the ids can't be bound, the routine stops here and leaves the array for the
  // names as it was.
  if (BindNumericArrayArgument(frame, 2, int32_t(found.size()), ids)) return;
  // The vector counts from 0 and the language's array from 1, so found[0] goes to element 1.
  for (size_t n = 0; n < found.size(); ++n)
    SetNumericArrayElement(ids, int32_t(n + 1), found[n].id);
  StoreNumericArray(frame, 2, std::move(ids));
  BindStringArrayArgument(frame, 3, 0);
  for (const ResourceInfo& info : found) AppendArrayElementString(info.name.View());
  StoreArrayArgument(frame, 3);
}

void DeleteResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const std::optional<FourCC> type = TypeArgument(frame, 1);
  if (!type) return;
  // The data is not needed to delete a resource, so it is not loaded.
  TbxSetResLoad(false);
  const RawHandle resource = scope.Get(*type, IdArgument(frame, 2));
  TbxSetResLoad(true);
  if (!resource) return SetOK(false);
  // Asked before the removal, since the handle belongs to no file afterwards and the file to
  // update could no longer be found from it.
  const ResFileRef home = TbxHomeResFile(resource);
  Error error = TbxRemoveResource(resource);
  if (!error) {
    // Once removed, the handle is the caller's to free. If the removal failed it still belongs to
    // the resource manager and must not be disposed here.
    TbxDisposeHandle(resource);
    error = TbxUpdateResFile(home);
  }
  if (error) ReportLanguageError(ErrorClassIndex::kRemoveResource, error);
  SetOK(error == kNoErr);
}

// Writes the bytes as the resource of the type and id in the current file, at once.
void StoreResource(FourCC type, ResourceId id, ByteSpan bytes) {
  // Looks in the current file alone. A resource of the same type and id further down the chain is
  // left as it is, and a new one is added to this file.
  RawHandle resource = TbxGet1Resource(type, id);
  Error error = kNoErr;
  if (resource) {
    TbxSetHandleSize(resource, int64_t(bytes.size()));
    // Growing a handle can fail for lack of memory, so the size is read back and the bytes are
    // copied only if there is room for them.
    error = TbxGetHandleSize(resource) == int32_t(bytes.size()) ? kNoErr : Error{-108};
    if (!error) std::ranges::copy(bytes, resource.Data());
  } else {
    resource = TbxNewHandleFrom(bytes);
    error = TbxAddResource(resource, type, id);
    // A successful add passes the handle to the resource manager; after a failed one it is still
    // owned here and has to be freed.
    if (error) TbxDisposeHandle(resource);
  }
  // The order matters: writing skips a resource that has not been marked as changed.
  if (!error) error = TbxChangedResource(resource);
  if (!error) error = TbxWriteResource(resource);
  if (error) ReportLanguageError(ErrorClassIndex::kStoreResource, error);
  SetOK(error == kNoErr);
}

// A copy of its own, which the caller may resize or hand on without touching the resource
// manager's handle.
Bytes ResourceBytes(RawHandle resource) {
  const auto span = resource.Span();
  return {span.begin(), span.end()};
}

void ReadPictureResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = scope.Get("PICT"_cc, IdArgument(frame, 1));
  if (!resource) return SetOK(false);
  Bytes picture = ResourceBytes(resource);
  // A resource of 100 bytes becomes a picture value of 106, the last six of them zero.
  picture.resize(picture.size() + kPictureTrailer, 0);
  AssignPictureArgument(frame, 2, std::move(picture));
  // Assigning to the argument can raise an error in the language, so OK depends on that as well as
  // on finding the resource.
  SetOK(gLanguageError == kNoErr);
}

void WritePictureResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  TypedValue slot;
  std::optional<Bytes> picture = GetPictureArgument(frame, 2, slot);
  // A value with nothing before the trailer is refused. The test also keeps the subtraction below
  // from going under zero, as sizes are unsigned.
  if (!picture || picture->size() <= kPictureTrailer) return SetOK(false);
  picture->resize(picture->size() - kPictureTrailer);
  StoreResource("PICT"_cc, IdArgument(frame, 1), *picture);
}

void ReadTextResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 2);
  const RawHandle resource = scope.Get("TEXT"_cc, IdArgument(frame, 1));
  // A missing resource gives an empty text; OK is what tells it from a resource that is there but
  // empty.
  SetResultText(frame, resource ? AsText(resource.Span()) : std::string_view());
  SetOK(bool(resource));
}

void WriteTextResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  StoreResource("TEXT"_cc, IdArgument(frame, 1), AsBytes(GetArgText(frame, 2)));
}

// A length byte and at most 255 characters; nothing when the resource is shorter than it says.
std::optional<std::string_view> StringOf(ByteReader& in) {
  const std::string_view text = in.PText();
  return in.Ok() ? std::optional(text) : std::nullopt;
}

void ReadStringResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 2);
  const RawHandle resource = scope.Get("STR "_cc, IdArgument(frame, 1));
  ByteReader in(resource.Span(), ByteOrder::kBig);
  // No resource and a resource shorter than its length byte both end as no text: an empty result
  // with OK false. A stored string of length 0 gives the same empty result with OK true.
  const std::optional<std::string_view> text =
      resource ? StringOf(in) : std::optional<std::string_view>();
  SetResultString(frame, text.value_or(""));
  SetOK(text.has_value());
}

void WriteStringResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const Str255 text = GetArgString(frame, 2);
  ByteWriter out(ByteOrder::kBig);
  // A Str255 holds at most 255 characters, so its length fits the one byte written before them.
  out.U8(uint8_t(text.size()));
  out.Append(AsBytes(text.View()));
  StoreResource("STR "_cc, IdArgument(frame, 1), out.View());
}

void ResourceIntoBlob(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 4);
  const std::optional<FourCC> type = TypeArgument(frame, 1);
  // A type argument that is too short gives an empty handle, so one test covers both a bad type
  // and a resource not found.
  const RawHandle resource = type ? scope.Get(*type, IdArgument(frame, 2)) : RawHandle();
  if (!resource) return SetOK(false);
  AssignBlobArgument(frame, 3, ResourceBytes(resource));
  SetOK(gLanguageError == kNoErr);
}

void BlobIntoResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 4);
  const std::optional<FourCC> type = TypeArgument(frame, 1);
  TypedValue slot;
  const std::optional<Bytes> blob = GetBlobArgument(frame, 3, slot);
  // An empty blob is refused before anything is stored, so it can't replace an existing resource
  // with one of no length.
  if (!type || !blob || blob->empty()) return SetOK(false);
  StoreResource(*type, IdArgument(frame, 2), *blob);
}

// The strings of a 'STR#': a count, then the strings one after another. A list cut short gives
// the strings that are whole.
std::vector<std::string_view> StringsOf(ByteSpan list) {
  ByteReader in(list, ByteOrder::kBig);
  const uint16_t count = in.U16();
  std::vector<std::string_view> strings;
  // The count is not relied on alone: if it says 3 and the data ends within the third string,
  // reading stops and two strings are returned.
  for (uint16_t n = 0; n < count && in.Ok(); ++n) {
    if (const std::optional<std::string_view> text = StringOf(in)) strings.push_back(*text);
  }
  return strings;
}

void ItemOfStringList(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = scope.Get("STR#"_cc, IdArgument(frame, 1));
  const std::vector<std::string_view> strings =
      resource ? StringsOf(resource.Span()) : std::vector<std::string_view>();
  const int32_t n = GetArgLong(frame, 2);
  // Items count from 1. The lower limit is tested before the cast, since a negative number would
  // turn into a huge unsigned one.
  const bool found = n >= 1 && size_t(n) <= strings.size();
  SetResultString(frame, found ? strings[size_t(n - 1)] : "");
  SetOK(found);
}

void ArrayFromStringList(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = scope.Get("STR#"_cc, IdArgument(frame, 1));
  // Returns before the array is bound, so a missing list leaves the method's array untouched.
  if (!resource) return SetOK(false);
  BindStringArrayArgument(frame, 2, 0);
  for (const std::string_view text : StringsOf(resource.Span())) AppendArrayElementString(text);
  StoreArrayArgument(frame, 2);
  SetOK(gLanguageError == kNoErr);
}

void StringListFromArray(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const TypedValue held = GetArgValue(frame, 1);
  const ValueArray* array = held.AsArray();
  if (!array || !HoldsTextArray(held)) return SetOK(false);
  // Elements after the first 32000 are left out, and OK does not show it.
  const int32_t count = std::min(array->Count(), kMostListStrings);
  ByteWriter out(ByteOrder::kBig);
  // The layout that StringsOf reads: "ab" and "c" are written as the bytes 00 02, 02 61 62, 01 63.
  out.U16(uint16_t(count));
  for (int32_t n = 1; n <= count; ++n) {
    // Cut to the longest string the language holds, before the length is put in a single byte.
    const std::string_view text = array->TextAt(n).substr(0, TypedValue::kMaxStringCapacity);
    out.U8(uint8_t(text.size()));
    out.Append(AsBytes(text));
  }
  StoreResource("STR#"_cc, IdArgument(frame, 2), out.View());
}

// The resource of a type argument and an id argument, without its data.
RawHandle FindWithoutData(const ResourceScope& scope, RoutineCallFrame& frame) {
  const std::optional<FourCC> type = TypeArgument(frame, 1);
  if (!type) return {};
  TbxSetResLoad(false);
  const RawHandle resource = scope.Get(*type, IdArgument(frame, 2));
  TbxSetResLoad(true);
  return resource;
}

void NameOfResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = FindWithoutData(scope, frame);
  SetResultString(frame, resource ? TbxGetResInfo(resource).name.View() : "");
  SetOK(bool(resource));
}

void SetNameOfResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 4);
  const RawHandle resource = FindWithoutData(scope, frame);
  if (!resource) return SetOK(false);
  // The write below takes the data from the handle, so an empty handle has to be filled before the
  // resource is marked as changed.
  if (resource.IsEmpty()) TbxLoadResource(resource);
  // The call sets id and name together, so the present id is read and passed back to stay the
  // same.
  Error error = TbxSetResInfo(resource, TbxGetResInfo(resource).id, GetArgString(frame, 3).View());
  if (!error) error = TbxChangedResource(resource);
  if (!error) error = TbxWriteResource(resource);
  gLayerError = error;
  SetOK(error == kNoErr);
}

void AttributesOfResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = FindWithoutData(scope, frame);
  // 0 stands for a missing resource as well as for one with no attributes set; OK tells the two
  // apart.
  SetResultLong(frame, resource ? TbxGetResAttrs(resource) : 0);
  SetOK(bool(resource));
}

void SetAttributesOfResource(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 4);
  const RawHandle resource = FindWithoutData(scope, frame);
  if (!resource) return SetOK(false);
  if (resource.IsEmpty()) TbxLoadResource(resource);
  // Only the low eight bits of the number are kept, so 260 sets the same attributes as 4.
  Error error = TbxSetResAttrs(resource, uint8_t(GetArgLong(frame, 3)));
  if (!error) error = TbxChangedResource(resource);
  if (!error) error = TbxWriteResource(resource);
  gLayerError = error;
  SetOK(error == kNoErr);
}

// The icon is decoded whole, never patched in place: a damaged one gives no picture. It is drawn
// through its mask into a picture over its bounds.
void PictureOfColourIcon(RoutineCallFrame& frame) {
  ClearOK();
  const ResourceScope scope(frame, 3);
  const RawHandle resource = scope.Get("cicn"_cc, IdArgument(frame, 1));
  const std::unique_ptr<ColourIcon> icon = resource ? DecodeColourIcon(resource.Span()) : nullptr;
  if (!icon) return SetOK(false);
  // A port of its own for the recording, so that the clipping set below does not touch the port
  // that was current. It is declared before the guard, which therefore puts the former port back
  // before this one is destroyed.
  Port recorder;
  const ScopedPort port(&recorder);
  const Rect bounds = icon->Bounds();
  TbxClipRect(bounds);
  const PicHandle picture = TbxOpenPicture(bounds);
  if (!picture) {
    ReportLanguageError(ErrorClassIndex::kReadPictureResource, kErrMemoryFull);
    return SetOK(false);
  }
  TbxPlotCIcon(bounds, *icon);
  // The picture is complete only once it is closed, so its bytes are copied after this, and before
  // it is disposed of.
  TbxClosePicture();
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  TbxKillPicture(picture);
  // The same trailer that ReadPictureResource adds, so that WritePictureResource can store this
  // picture too.
  bytes.resize(bytes.size() + kPictureTrailer, 0);
  AssignPictureArgument(frame, 2, std::move(bytes));
  SetOK(gLanguageError == kNoErr);
}

}  // namespace

// Each number has a handler of its own here, so no selectors are passed.
void InstallResourceFileRoutines() {
  InstallRoutine(496, CreateResourceFile);
  InstallRoutine(497, OpenResourceFile);
  InstallRoutine(498, CloseResourceFile);
  InstallRoutine(499, ListTypes);
  InstallRoutine(500, ListResources);
  InstallRoutine(501, DeleteResource);
  InstallRoutine(502, ReadPictureResource);
  InstallRoutine(503, WritePictureResource);
  InstallRoutine(504, ReadTextResource);
  InstallRoutine(505, WriteTextResource);
  InstallRoutine(506, ReadStringResource);
  InstallRoutine(507, WriteStringResource);
  InstallRoutine(508, ResourceIntoBlob);
  InstallRoutine(509, BlobIntoResource);
  InstallRoutine(510, ItemOfStringList);
  InstallRoutine(511, ArrayFromStringList);
  InstallRoutine(512, StringListFromArray);
  InstallRoutine(513, NameOfResource);
  InstallRoutine(514, SetNameOfResource);
  InstallRoutine(515, AttributesOfResource);
  InstallRoutine(516, SetAttributesOfResource);
  InstallRoutine(517, PictureOfColourIcon);
}

}  // namespace zq

/*
 * Serves four numbered routines that list, fetch, store and remove pictures of the structure. The
 * index is reloaded on each call and no copy is kept between calls, so a change is made on a local
 * vector that is then encoded whole and written back. Storing and removing touch the picture's own
 * resource first and finish with the index, whose write also updates the structure file. Fetching
 * goes by number alone and does not consult the index.
 */
#include <algorithm>

#include "forms/library/picture_library.h"
#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "platform/memory/byte_writer.h"
#include "platform/memory/memory.h"
#include "routines/array_arguments.h"
#include "routines/install.h"
#include "shell/reporting/errors.h"
#include "storage/structure/structure_files.h"

// The structure's picture library: 'PIC#' 128 lists the numbers and names, and each picture is
// the 'PICT' of its number, without the trailer that picture values carry. Every change is
// written to the structure file at once.

namespace zq {
namespace {

constexpr FourCC kPictureType = "PICT"_cc;
constexpr FourCC kLibraryIndexType = "PIC#"_cc;
constexpr ResourceId kLibraryIndex = 128;
constexpr size_t kNameFieldSize = 32;
constexpr size_t kPictureTrailer = 6;
constexpr int32_t kLargestNumber = 32767;

// In memory the index is in native order, like every loaded structure resource.
Bytes EncodeLibraryIndex(const std::vector<PictureLibraryEntry>& entries) {
  // A 16-bit count, then 34 bytes an entry: a length byte and the name padded to 32, then the
  // 16-bit number. Two entries take 2 + 2 * 34 = 70 bytes. A name may have at most 31 characters,
  // or it would overrun its field.
  ByteWriter out(kNativeOrder);
  out.I16(int16_t(entries.size()));
  for (const PictureLibraryEntry& entry : entries) {
    const size_t start = out.Position();
    out.U8(uint8_t(entry.name.size()));
    out.Append(AsBytes(entry.name.View()));
    out.PadTo(start + kNameFieldSize);
    out.I16(entry.id);
  }
  return out.Finish();
}

Error WriteLibraryIndex(const std::vector<PictureLibraryEntry>& entries) {
  if (Error error =
          AddStructureResource(kLibraryIndexType, kLibraryIndex, EncodeLibraryIndex(entries)))
    return error;
  return UpdateResourceFile(StructureInUse().structureResFile);
}

// Element n of both arrays describes the same index entry. When the number array cannot be bound,
// the name array is left alone.
void ListLibrary(RoutineCallFrame& frame) {
  const std::vector<PictureLibraryEntry> entries = LoadPictureLibraryIndex();
  TypedValue numbers;
  if (BindNumericArrayArgument(frame, 1, int32_t(entries.size()), numbers)) return;
  for (size_t n = 0; n < entries.size(); ++n)
    SetNumericArrayElement(numbers, int32_t(n + 1), entries[n].id);
  StoreNumericArray(frame, 1, std::move(numbers));
  BindStringArrayArgument(frame, 2, 0);
  for (const PictureLibraryEntry& entry : entries) AppendArrayElementString(entry.name.View());
  StoreArrayArgument(frame, 2);
}

void LibraryPicture(RoutineCallFrame& frame) {
  ClearOK();
  const int32_t number = GetArgLong(frame, 1);
  // The range is checked before the cast, since 65541 would otherwise narrow to 5 and fetch
  // another picture.
  const RawHandle picture =
      number >= 0 && number <= kLargestNumber ? GetStructurePicture(int16_t(number)) : RawHandle();
  if (!picture) return SetOK(false);
  Bytes bytes(picture.Span().begin(), picture.Span().end());
  // A resource of 100 bytes becomes a value of 106, its last six zero.
  bytes.resize(bytes.size() + kPictureTrailer, 0);
  AssignPictureArgument(frame, 2, std::move(bytes));
  SetOK(gLanguageError == kNoErr);
}

// The picture goes in as the 'PICT' of the number whether or not the index listed it.
void StoreLibraryPicture(RoutineCallFrame& frame) {
  ClearOK();
  TypedValue slot;
  std::optional<Bytes> picture = GetPictureArgument(frame, 1, slot);
  const int32_t number = GetArgLong(frame, 2);
  if (!picture || picture->size() <= kPictureTrailer || number < 0 || number > kLargestNumber)
    return SetOK(false);
  // The check above keeps this subtraction from wrapping below zero.
  picture->resize(picture->size() - kPictureTrailer);
  std::vector<PictureLibraryEntry> entries = LoadPictureLibraryIndex();
  const Str31 name(GetArgString(frame, 3).View().substr(0, 31));
  // A listed number keeps its place and takes the new name; a new one goes last.
  const auto listed = std::ranges::find(entries, int16_t(number), &PictureLibraryEntry::id);
  if (listed != entries.end()) {
    listed->name = name;
  } else {
    entries.push_back({name, int16_t(number)});
  }
  // If this fails, the index is not written.
  Error error = AddStructureResource(kPictureType, ResourceId(number), *picture);
  if (!error) error = WriteLibraryIndex(entries);
  if (error) ReportLanguageError(ErrorClassIndex::kReadPictureResource, error);
  SetOK(error == kNoErr);
}

void RemoveLibraryPicture(RoutineCallFrame& frame) {
  const int32_t number = GetArgLong(frame, 1);
  std::vector<PictureLibraryEntry> entries = LoadPictureLibraryIndex();
  const auto listed = std::ranges::find(entries, int16_t(number), &PictureLibraryEntry::id);
  if (listed == entries.end()) return;
  entries.erase(listed);
  {
    // Get1Resource searches only the current resource file, so the structure's is made current for
    // this block.
    const ScopedResourceFile current(StructureInUse().structureResFile);
    if (const RawHandle picture = Get1Resource(kPictureType, ResourceId(number))) {
      // Once removed, the handle no longer belongs to the resource manager and must be disposed of
      // here.
      if (RemoveResource(picture) == kNoErr) TbxDisposeHandle(picture);
    }
  }
  gLayerError = WriteLibraryIndex(entries);
}

}  // namespace

void InstallPictureLibraryRoutines() {
  InstallRoutine(564, ListLibrary);
  InstallRoutine(565, LibraryPicture);
  InstallRoutine(566, StoreLibraryPicture);
  InstallRoutine(567, RemoveLibraryPicture);
}

}  // namespace zq

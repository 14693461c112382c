/*
 * Finds pictures by number or by name, among the database's 'PICT' resources or, for a negative
 * number, the program's own. The index that maps names to numbers is read anew at each call, so
 * nothing is kept between calls. A picture object that carries its own data bypasses the lookup.
 */
#include "forms/library/picture_library.h"

#include "foundation/resources/resource_manager.h"
#include "foundation/text/text_compare.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr FourCC kPictureType = "PICT"_cc;
constexpr FourCC kLibraryIndexType = "PIC#"_cc;
constexpr int16_t kLibraryIndex = 128;
constexpr size_t kNameFieldSize = 32;

}  // namespace

std::vector<PictureLibraryEntry> LoadPictureLibraryIndex() {
  ByteReader reader(GetResource(kLibraryIndexType, kLibraryIndex).Span(), kNativeOrder);
  std::vector<PictureLibraryEntry> entries;
  // A count of 0 or less gives an empty index, and an entry that is cut short ends it without
  // being added.
  for (int count = reader.I16(); count > 0; --count) {
    const PictureLibraryEntry entry{reader.PTextField(kNameFieldSize), reader.I16()};
    if (!reader.Ok()) break;
    entries.push_back(entry);
  }
  return entries;
}

PicHandle GetStructurePicture(int16_t number) { return GetResource(kPictureType, number); }

PicHandle GetPictureByNumber(int16_t number, std::string_view name) {
  const PicHandle picture =
      number < 0 ? TbxGetResource(kPictureType, int16_t(-number)) : GetStructurePicture(number);
  // The number comes first; the name serves only when the number finds nothing.
  if (picture || name.empty()) return picture;
  if (number < 0) return TbxGetNamedResource(kPictureType, name);
  for (const PictureLibraryEntry& entry : LoadPictureLibraryIndex()) {
    if (CompareTextWildcard(name, entry.name) == TextOrder::kEqual)
      return GetStructurePicture(entry.id);
  }
  return nullptr;
}

ByteSpan ResolveLibraryPicture(const PictureRecord& object) {
  if (object.type == FormObjectType::kPicture) return object.picture;
  return GetPictureByNumber(object.libraryNumber, object.libraryName).Span();
}

PictureLibraryEntry GetPictureInformation(int index) {
  if (index >= 0) {
    const std::vector<PictureLibraryEntry> entries = LoadPictureLibraryIndex();
    return index < std::ssize(entries) ? entries[index] : PictureLibraryEntry();
  }
  // With loading off, the resource's name can be had without reading the picture into memory. The
  // setting holds for all later resource calls, so it must be turned on again at once.
  TbxSetResLoad(false);
  const RawHandle picture = TbxGetResource(kPictureType, static_cast<int16_t>(-index));
  TbxSetResLoad(true);
  return {picture ? TbxGetResInfo(picture).name : Str31(), static_cast<int16_t>(index)};
}

}  // namespace zq

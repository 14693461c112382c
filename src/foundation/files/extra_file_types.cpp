/*
 * Holds a list of file types and passes it to the platform layer. Loading empties the list,
 * refills it from resources and registers it whole; a type added later is registered alone.
 * Searches by type use the same list, which is how a duplicate is recognised.
 */
#include "foundation/files/extra_file_types.h"

#include <algorithm>

#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

constexpr FourCC kResourceType = "ExtW"_cc;
constexpr size_t kExtensionSize = 3;
constexpr size_t kNameFieldSize = 33;

std::vector<FileTypeEntry> gExtraFileTypes;

FileTypeEntry ReadEntry(ByteReader& in) {
  const FourCC type = in.U32();
  const std::string_view padded = AsText(in.Take(kExtensionSize));
  // The length 2 keeps the zero byte in the search set, so a space or a zero ends the extension:
  // "TX " gives "TX".
  const std::string_view extension = padded.substr(0, padded.find_first_of({" \0", 2}));
  return {type, std::string(extension), std::string(in.PTextField(kNameFieldSize))};
}

}  // namespace

void LoadExtraFileTypes() {
  gExtraFileTypes.clear();
  for (int index = 1; index <= TbxCountResources(kResourceType); ++index) {
    ByteReader in(TbxGetIndResource(kResourceType, index).Span(), kNativeOrder);
    // A zero type or a failed read stops the loop before that entry is stored.
    for (FileTypeEntry entry = ReadEntry(in); in.Ok() && entry.type != 0; entry = ReadEntry(in)) {
      gExtraFileTypes.push_back(entry);
    }
  }
  TbxRegisterFileTypes(gExtraFileTypes);
}

std::span<const FileTypeEntry> GetExtraFileTypes() { return gExtraFileTypes; }

const FileTypeEntry* FindExtraFileType(FourCC type) {
  const auto found = std::ranges::find(gExtraFileTypes, type, &FileTypeEntry::type);
  return found == gExtraFileTypes.end() ? nullptr : &*found;
}

void RegisterExtraFileType(const FileTypeEntry& entry) {
  if (FindExtraFileType(entry.type)) return;
  gExtraFileTypes.push_back(entry);
  TbxRegisterFileTypes({&entry, 1});
}

}  // namespace zq

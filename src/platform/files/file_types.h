#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/system/four_cc.h"

// A file's type is not stored: it comes from its extension, in any letter case.

namespace zq {

inline constexpr FourCC kUnknownFileType = "????"_cc;

struct FileTypeEntry {
  FourCC type;
  std::string extension;  // without the dot
  std::string description;
};

// Adds to the product's own types, which the layer knows from the start.
void TbxRegisterFileTypes(std::span<const FileTypeEntry> types);

FourCC TbxFileTypeOfName(std::string_view name);
// The first entry of the type, whose extension new files get; null when there is none.
const FileTypeEntry* TbxFindFileType(FourCC type);
// Every entry of the type, in the order of registration.
std::vector<FileTypeEntry> TbxListFileType(FourCC type);

}  // namespace zq

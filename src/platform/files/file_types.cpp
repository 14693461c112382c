/*
 * Maps between file types and extensions over one shared list, which starts with the built-in
 * entries and only grows. Lookups scan it from the front, so where several entries match, the
 * earliest decides and the order of registration matters.
 */
#include "platform/files/file_types.h"

#include <algorithm>
#include <deque>

#include "platform/text/text_services.h"

namespace zq {
namespace {

// A deque, so that entries handed out stay where they are.
std::deque<FileTypeEntry>& KnownTypes() {
  static std::deque<FileTypeEntry> types = {
      {"BAS5"_cc, "ZQB", "Database v5"},
      {"dat5"_cc, "ZQD", "Data file"},
      {"BASY"_cc, "ZQC", "Compiled databases"},
      {"paTH"_cc, "PTH", "Path file"},
      {"REPT"_cc, "RPT", "Report file"},
      {"VAR1"_cc, "VAR", "Variables file"},
      {"SETT"_cc, "SET", "Set file"},
      {"RECH"_cc, "FND", "Search file"},
      {"ZQET"_cc, "LBL", "Label file"},
      {"ZQUG"_cc, "PWD", "Password file"},
      {"ZLOG"_cc, "LOG", "Log file"},
      {"paTH"_cc, "PAT", "Connection path file"},
      {"dax5"_cc, "ZQS", "Secondary segment file"},
      {"dax5"_cc, "DAX", "Secondary segment file"},
      {"ZQpx"_cc, "ZQX", "External Packages"},
      {"TEXT"_cc, "TXT", "Text file"},
  };
  return types;
}

FourCC TypeOfExtension(std::string_view extension) {
  for (const FileTypeEntry& entry : KnownTypes()) {
    if (TbxEqualString(entry.extension, extension)) return entry.type;
  }
  return kUnknownFileType;
}

}  // namespace

// An extension that already gives the same type is skipped. One known under another type is
// appended, yet lookups by extension go on giving the earlier type.
void TbxRegisterFileTypes(std::span<const FileTypeEntry> types) {
  for (const FileTypeEntry& entry : types) {
    if (TypeOfExtension(entry.extension) != entry.type) KnownTypes().push_back(entry);
  }
}

std::vector<FileTypeEntry> TbxListFileType(FourCC type) {
  std::vector<FileTypeEntry> entries;
  std::copy_if(KnownTypes().begin(), KnownTypes().end(), std::back_inserter(entries),
               [&](const FileTypeEntry& entry) { return entry.type == type; });
  return entries;
}

// Only what follows the last dot counts: "a.b.txt" gives TEXT, and a name without a dot is
// unknown.
FourCC TbxFileTypeOfName(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == name.npos ? kUnknownFileType : TypeOfExtension(name.substr(dot + 1));
}

// For paTH this is the PTH entry, not PAT, which stands later. The pointer stays valid as the list
// grows.
const FileTypeEntry* TbxFindFileType(FourCC type) {
  const auto found = std::ranges::find(KnownTypes(), type, &FileTypeEntry::type);
  return found == KnownTypes().end() ? nullptr : &*found;
}

}  // namespace zq

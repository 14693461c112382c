#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"

// Between the layer's names and the desktop's paths. A std::filesystem::path is always in the
// desktop's own bytes; any other text is Mac Roman.

namespace zq {

// Lossless: a byte of a name that Mac Roman cannot spell becomes a lozenge and two hex digits.
std::string PathToText(const std::filesystem::path& path);
std::filesystem::path TextToPath(std::string_view text);

// The same folder always gets the same volume.
Result<VolumeRef> TbxOpenVolume(const std::filesystem::path& folder);
// Absolute; empty for a volume that was never handed out.
std::filesystem::path TbxVolumeFolder(VolumeRef volume);

// The file need not exist, but its folder must. A relative path starts at the working folder.
Result<FileSpec> TbxPathToFileSpec(const std::filesystem::path& path);
// The absolute path of the file that the name would open, or that TbxCreate would make.
Result<std::filesystem::path> TbxFileSpecToPath(std::string_view name, VolumeRef volume);

// The same calls on a path that TbxFileSpecToPath has made, for a caller that works on one file
// through several calls and finds its path only once.
Result<FileRef> OpenFileAt(const std::filesystem::path& path,
                           FilePermission permission = FilePermission::kWhateverAllowed);
bool IsFileOpenAt(const std::filesystem::path& path);
// As TbxReplaceFile, the file at `from` taking the place of any at `to`.
Error ReplaceFileAt(const std::filesystem::path& from, const std::filesystem::path& to);

struct FolderEntry {
  std::string name;
  bool isFolder = false;
  FourCC type = 0;
};

// Folders first, each kind sorted by name; hidden entries (a leading dot) are included.
Result<std::vector<FolderEntry>> TbxListFolder(const std::filesystem::path& folder);

std::filesystem::path ProgramFile();
std::filesystem::path ProgramFolder();
// $XDG_CONFIG_HOME/QRV, made when first asked for.
std::filesystem::path SettingsFolder();
// $XDG_DATA_HOME
std::filesystem::path UserDataFolder();
// The user's documents folder, as the desktop names it; else ~/Documents, or the home folder.
std::filesystem::path DocumentsFolder();
// True when files can be made and renamed in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

// The layer's code for a value of errno.
Error ErrorFromErrno(int code);

}  // namespace zq

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/calendar.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// The machine, its user, and files by path. Paths and names are Mac Roman; a relative path starts
// at the default volume, and one too long to return is returned empty.

namespace zq {

// SYSTEM.INI [Network] answers when the system does not.
Str255 GetComputerNameSetting();
Str255 GetUserNameSetting();

// Folders come without a closing slash. The settings folder stands for the system's own.
Str255 MakeWindowsDirectoryPath();
Str255 GetTempFolderPath();
Str255 GetExecutablePath();

// The layer's answer to a query about the machine by a four-character selector. This system
// keeps no such table: every selector is unknown, and the response is left alone.
inline constexpr Error kErrGestaltUndefinedSelector{-5551};
Error TbxGestalt(FourCC selector, int32_t& response);

struct DiskSpace {
  double total = 0;
  double free = 0;
};
// Of the disk that holds the file or folder, or that would hold a new file of that path.
Result<DiskSpace> GetDiskSpace(std::string_view path);
bool IsDriveAvailable(std::string_view path);

enum class EntryKind { kFile, kFolder };
// The names of the entries of one kind that match a path whose last step may hold * and ?.
Result<std::vector<Str255>> FindFiles(std::string_view pattern, EntryKind kind);

Result<double> GetFileSizeByPath(std::string_view path);
// Whether the path names a document or a folder; kErrFileNotFound when it names nothing.
Result<EntryKind> GetEntryKindByPath(std::string_view path);

// A path as a method writes it, for the calls above: "\" separates as "/" does, and a drive letter
// with its colon names the root.
std::string MethodPathToLayer(std::string_view path);

struct FileTimes {
  DateTimeRecord created;
  DateTimeRecord modified;
};
Result<FileTimes> GetFileTimesByPath(std::string_view path);
// The time of creation cannot be set on this system.
Error SetFileTimesByPath(std::string_view path, std::optional<DateTimeRecord> modified);

// A file is hidden when its name starts with a dot, or when it carries the mark set below.
struct FileAttributes {
  bool readOnly = false;
  bool hidden = false;
};
Result<FileAttributes> GetFileAttributesByPath(std::string_view path);
Error SetFileReadOnlyAttribute(std::string_view path, bool on);
Error SetFileHiddenAttribute(std::string_view path, bool on);

// Every failure of these is kErrFileNotFound.
Error CopyFileByPath(std::string_view source, std::string_view destination, bool overwrite);
Error MoveFileByPath(std::string_view source, std::string_view destination);

}  // namespace zq

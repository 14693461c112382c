#include "platform/system/system_services.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>

#include "platform/files/paths.h"
#include "platform/system/settings.h"
#include "platform/text/charset.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

constexpr char kHiddenMark[] = "user.zq.hidden";

// Empty, and so naming nothing, for a path that cannot be one.
fs::path Resolve(std::string_view path) {
  return TbxFileSpecToPath(path, VolumeRef::kDefault).ValueOr({});
}

Str255 WholePath(const fs::path& path) {
  const std::string text = PathToText(path);
  return text.size() <= Str255::kCapacity ? Str255(text) : Str255();
}

Str255 NameOrSetting(const char* name, std::string_view key) {
  return name && *name ? TbxConvertText(name) : TbxGetProfileString("SYSTEM.INI", "Network", key);
}

std::optional<struct statx> Status(const fs::path& path) {
  struct statx status;
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return {};
  return status;
}

DateTimeRecord FileTimeToDateRecord(statx_timestamp time) {
  return TbxSecondsToDate(UnixTimeToDateSeconds(time.tv_sec));
}

timespec DateRecordToFileTime(const DateTimeRecord& date) {
  return {.tv_sec = DateSecondsToUnixTime(TbxDateToSeconds(date))};
}

Error FoundIf(bool succeeded) { return succeeded ? kNoErr : kErrFileNotFound; }

}  // namespace

Str255 GetComputerNameSetting() {
  char name[HOST_NAME_MAX + 1] = {};
  return NameOrSetting(gethostname(name, HOST_NAME_MAX) == 0 ? name : nullptr, "ComputerName");
}

Str255 GetUserNameSetting() {
  const passwd* user = getpwuid(getuid());
  return NameOrSetting(user ? user->pw_name : nullptr, "UserName");
}

Str255 MakeWindowsDirectoryPath() { return WholePath(SettingsFolder()); }

Str255 GetTempFolderPath() {
  std::error_code ignored;
  return WholePath(fs::temp_directory_path(ignored));
}

Str255 GetExecutablePath() { return WholePath(ProgramFile()); }

Error TbxGestalt(FourCC, int32_t&) { return kErrGestaltUndefinedSelector; }

Result<DiskSpace> GetDiskSpace(std::string_view path) {
  const fs::path place = Resolve(path);
  std::error_code error;
  const fs::space_info space = fs::space(Status(place) ? place : place.parent_path(), error);
  if (error) return kErrNoSuchVolume;
  return DiskSpace{double(space.capacity), double(space.available)};
}

bool IsDriveAvailable(std::string_view path) { return GetDiskSpace(path).Ok(); }

Result<std::vector<Str255>> FindFiles(std::string_view pattern, EntryKind kind) {
  const fs::path path = Resolve(pattern);
  const auto entries = TbxListFolder(path.parent_path());
  if (!entries) return kErrFileNotFound;
  std::vector<Str255> names;
  for (const FolderEntry& entry : *entries) {
    if (entry.isFolder == (kind == EntryKind::kFolder) &&
        fnmatch(path.filename().c_str(), TextToPath(entry.name).c_str(), FNM_CASEFOLD) == 0) {
      names.push_back(entry.name);
    }
  }
  return names;
}

Result<double> GetFileSizeByPath(std::string_view path) {
  const auto status = Status(Resolve(path));
  if (!status) return kErrFileNotFound;
  return double(status->stx_size);
}

Result<FileTimes> GetFileTimesByPath(std::string_view path) {
  const auto status = Status(Resolve(path));
  if (!status) return kErrFileNotFound;
  const bool knowsBirth = status->stx_mask & STATX_BTIME;
  return FileTimes{FileTimeToDateRecord(knowsBirth ? status->stx_btime : status->stx_mtime),
                   FileTimeToDateRecord(status->stx_mtime)};
}

Error SetFileTimesByPath(std::string_view path, std::optional<DateTimeRecord> modified) {
  const fs::path file = Resolve(path);
  if (!modified) return FoundIf(Status(file).has_value());
  const timespec time = DateRecordToFileTime(*modified);
  const timespec accessedAndModified[] = {time, time};
  return FoundIf(utimensat(AT_FDCWD, file.c_str(), accessedAndModified, 0) == 0);
}

Result<FileAttributes> GetFileAttributesByPath(std::string_view path) {
  const fs::path file = Resolve(path);
  const auto status = Status(file);
  if (!status) return kErrFileNotFound;
  return FileAttributes{.readOnly = !(status->stx_mode & S_IWUSR),
                        .hidden = file.filename().native().starts_with('.') ||
                                  getxattr(file.c_str(), kHiddenMark, nullptr, 0) >= 0};
}

Error SetFileReadOnlyAttribute(std::string_view path, bool on) {
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code error;
  fs::permissions(Resolve(path), on ? kAnyWrite : fs::perms::owner_write,
                  on ? fs::perm_options::remove : fs::perm_options::add, error);
  return error ? ErrorFromErrno(error.value()) : kNoErr;
}

Error SetFileHiddenAttribute(std::string_view path, bool on) {
  const Result<FileAttributes> attributes = GetFileAttributesByPath(path);
  if (!attributes || attributes->hidden == on) return attributes.GetError();
  const fs::path file = Resolve(path);
  const int result =
      on ? setxattr(file.c_str(), kHiddenMark, "", 0, 0) : removexattr(file.c_str(), kHiddenMark);
  return result == 0 ? kNoErr : ErrorFromErrno(errno);
}

Error CopyFileByPath(std::string_view source, std::string_view destination, bool overwrite) {
  if (TbxIsFileOpen(destination, VolumeRef::kDefault)) return kErrFileNotFound;
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  std::error_code ignored;
  return FoundIf(fs::copy_file(Resolve(source), Resolve(destination), options, ignored));
}

Error MoveFileByPath(std::string_view source, std::string_view destination) {
  const Error renamed =
      TbxRenameFile(source, VolumeRef::kDefault, PathToText(Resolve(destination)));
  // A move to another disk is a copy and a deletion.
  if (renamed != kErrIo) return FoundIf(renamed == kNoErr);
  if (const Error error = CopyFileByPath(source, destination, false)) return error;
  return FoundIf(TbxFSDelete(source, VolumeRef::kDefault) == kNoErr);
}

}  // namespace zq

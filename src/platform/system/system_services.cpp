/*
 * Answers questions about the machine and its user, and inspects, changes, copies and moves files
 * by path. The path calls turn their text into a system path with Resolve, whose empty answer for
 * a bad path ends as an ordinary failure further on. Status then supplies kind, size, times and
 * mode from one statx call. Paths go back to the caller through WholePath, and a move across disks
 * is built on the copy.
 */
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

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr char kHiddenMark[] = "user.zq.hidden";

// Empty, and so naming nothing, for a path that cannot be one.
fs::path Resolve(std::string_view path) {
  return TbxFileSpecToPath(path, VolumeRef::kDefault).ValueOr({});
}

// A path of more than 255 bytes gives an empty string, since one cut short would name something
// else.
Str255 WholePath(const fs::path& path) {
  const std::string text = PathToText(path);
  return text.size() <= Str255::kCapacity ? Str255(text) : Str255();
}

Str255 NameOrSetting(const char* name, std::string_view key) {
  return name && *name ? TbxConvertText(name) : TbxGetProfileString("SYSTEM.INI", "Network", key);
}

// Follows symbolic links, so a link answers for what it points to, and a dangling one gives
// nothing.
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
  // Zeroed and one byte longer than gethostname may fill, so the name ends in a zero even when it
  // is cut.
  char name[HOST_NAME_MAX + 1] = {};
  return NameOrSetting(gethostname(name, HOST_NAME_MAX) == 0 ? name : nullptr, "ComputerName");
}

Str255 GetUserNameSetting() {
  // The record belongs to the C library and a later lookup may overwrite it, so the name is copied
  // out before the return.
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

Result<EntryKind> GetEntryKindByPath(std::string_view path) {
  const auto status = Status(Resolve(path));
  if (!status) return kErrFileNotFound;
  // Whatever is not a directory counts as a file, devices and sockets too.
  return S_ISDIR(status->stx_mode) ? EntryKind::kFolder : EntryKind::kFile;
}

// A drive gives the first "/", and a separator that follows a "/" adds none: C:\a\\b becomes /a/b,
// and C:a becomes /a. Without a drive a relative path stays relative. A closing separator is kept.
std::string MethodPathToLayer(std::string_view path) {
  std::string mapped;
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
    mapped = "/";
    path.remove_prefix(2);
  }
  for (const char c : path) {
    if (c != '/' && c != '\\')
      mapped.push_back(c);
    else if (mapped.empty() || mapped.back() != '/')
      mapped.push_back('/');
  }
  return mapped;
}

Result<DiskSpace> GetDiskSpace(std::string_view path) {
  const fs::path place = Resolve(path);
  std::error_code error;
  // Only one step up is tried: a path whose parent is missing too ends as kErrNoSuchVolume.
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
    // Entry names go back to the file system's form to be matched with the resolved pattern.
    // Letter case is ignored, and * also takes names that start with a dot, as FNM_PERIOD is not
    // given. No match gives an empty list, not an error.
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
  // Not every file system records the creation time; where the mask lacks it, the time of
  // modification stands in.
  const bool knowsBirth = status->stx_mask & STATX_BTIME;
  return FileTimes{FileTimeToDateRecord(knowsBirth ? status->stx_btime : status->stx_mtime),
                   FileTimeToDateRecord(status->stx_mtime)};
}

Error SetFileTimesByPath(std::string_view path, std::optional<DateTimeRecord> modified) {
  const fs::path file = Resolve(path);
  // Without a time there is nothing to set, and the call only tells whether the file exists.
  if (!modified) return FoundIf(Status(file).has_value());
  const timespec time = DateRecordToFileTime(*modified);
  const timespec accessedAndModified[] = {time, time};
  return FoundIf(utimensat(AT_FDCWD, file.c_str(), accessedAndModified, 0) == 0);
}

Result<FileAttributes> GetFileAttributesByPath(std::string_view path) {
  const fs::path file = Resolve(path);
  const auto status = Status(file);
  if (!status) return kErrFileNotFound;
  // The owner's write bit alone decides, whoever runs the program. Given no buffer, getxattr
  // returns the size of the mark, so an answer of 0 or more means it is there.
  return FileAttributes{.readOnly = !(status->stx_mode & S_IWUSR),
                        .hidden = file.filename().native().starts_with('.') ||
                                  getxattr(file.c_str(), kHiddenMark, nullptr, 0) >= 0};
}

Error SetFileReadOnlyAttribute(std::string_view path, bool on) {
  constexpr fs::perms kAnyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::error_code error;
  // Setting takes the write bit from everyone, clearing gives it back to the owner alone: 0664
  // becomes 0444, then 0644.
  fs::permissions(Resolve(path), on ? kAnyWrite : fs::perms::owner_write,
                  on ? fs::perm_options::remove : fs::perm_options::add, error);
  return error ? ErrorFromErrno(error.value()) : kNoErr;
}

Error SetFileHiddenAttribute(std::string_view path, bool on) {
  const Result<FileAttributes> attributes = GetFileAttributesByPath(path);
  // A file already in the wanted state is left alone.
  if (!attributes || attributes->hidden == on) return attributes.GetError();
  const fs::path file = Resolve(path);
  const int result =
      on ? setxattr(file.c_str(), kHiddenMark, "", 0, 0) : removexattr(file.c_str(), kHiddenMark);
  return result == 0 ? kNoErr : ErrorFromErrno(errno);
}

Error CopyFileByPath(std::string_view source, std::string_view destination, bool overwrite) {
  if (TbxIsFileOpen(destination, VolumeRef::kDefault)) return kErrFileNotFound;
  const fs::path from = Resolve(source);
  const fs::path to = Resolve(destination);
  std::error_code error;
  if (from.empty() || to.empty() || (!overwrite && fs::exists(to, error))) return kErrFileNotFound;
  // The copy is made aside and takes the destination's name only once it is whole on the disk, so
  // that a copy that stops halfway leaves the destination as it was.
  fs::path aside = to;
  // Lies in the destination's folder, so that the rename stays on one file system. The process id
  // keeps two running programs from sharing a draft.
  aside += ".copying-" + std::to_string(getpid());
  bool copied = fs::copy_file(from, aside, fs::copy_options::overwrite_existing, error);
  if (copied) {
    // A read-only descriptor is enough for fsync, which must succeed before the rename may replace
    // the old file.
    const int file = open(aside.c_str(), O_RDONLY | O_CLOEXEC);
    copied = file >= 0 && fsync(file) == 0;
    if (file >= 0) close(file);
  }
  if (copied) {
    // The destination may have appeared since the check above; RENAME_NOREPLACE makes the kernel
    // refuse then, in one step with the rename.
    const unsigned flags = overwrite ? 0 : RENAME_NOREPLACE;
    copied = renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
  }
  if (!copied) fs::remove(aside, error);
  return FoundIf(copied);
}

Error MoveFileByPath(std::string_view source, std::string_view destination) {
  const Error renamed =
      TbxRenameFile(source, VolumeRef::kDefault, PathToText(Resolve(destination)));
  // A move to another disk is a copy and a deletion.
  if (renamed != kErrIo) return FoundIf(renamed == kNoErr);
  // An existing destination is refused here. The source goes only after the whole copy is in
  // place; when the deletion fails, the copy stays and the move reports failure.
  if (const Error error = CopyFileByPath(source, destination, false)) return error;
  return FoundIf(TbxFSDelete(source, VolumeRef::kDefault) == kNoErr);
}

}  // namespace zq

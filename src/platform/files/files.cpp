// The routines that work on a file by its name. Those on open files are in open_file.cpp.

#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files/file_types.h"
#include "platform/files/open_file.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using files::Table;

// A call that makes, renames or removes an entry of a folder.
template <class Call>
Error ChangeFolder(SystemCall kind, const fs::path& entry, Call call) {
  // A folder that cannot be examined is let through, so that the call itself gives the error.
  struct stat folder;
  if (stat(entry.parent_path().c_str(), &folder) == 0 && files::IsMarkedReadOnly(folder.st_mode)) {
    return kErrPermissionDenied;
  }
  if (const Error error = files::Attempt(kind, entry, call)) return error;
  // The change is sure to be on the disk only once the folder is synced, which TbxFlushVol does
  // from this set.
  Table().unsynced.insert(entry.parent_path());
  return kNoErr;
}

// Whether the file may be deleted or replaced: no program is writing it, and it is not read-only.
Error CheckRemovable(const fs::path& path) {
  struct stat status;
  // A missing name or a folder passes; the call that follows decides.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return kNoErr;
  if (files::IsMarkedReadOnly(status.st_mode)) return kErrFileLocked;
  if (files::IsOpenAt(path)) return kErrFileBusy;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return kNoErr;
  // Writers hold an exclusive lock, so a shared one is refused while another program writes;
  // programs that only read do not stand in the way. The error number is read before close can
  // change it.
  const bool held = flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);
  return held ? kErrFileBusy : kNoErr;
}

int RenameWithoutReplacing(const char* from, const char* to) {
  const int result = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (result == 0 || (errno != EINVAL && errno != ENOSYS)) return result;
  // The file system cannot check for us.
  if (access(to, F_OK) != 0) return rename(from, to);
  // The same error that renameat2 gives for a taken name.
  errno = EEXIST;
  return -1;
}

enum class Existing { kKeep, kReplace };

// Renames, then carries the new path to what still needs it: the sync owed under the old name, and
// the open files, whose path goes into the same set if they close unsynced.
Error Move(const fs::path& from, const fs::path& to, Existing existing) {
  if (const Error error = existing == Existing::kReplace ? CheckRemovable(to) : kNoErr)
    return error;

  const auto move = existing == Existing::kReplace ? rename : RenameWithoutReplacing;
  const auto moveIt = [&] { return move(from.c_str(), to.c_str()); };
  if (const Error error = ChangeFolder(SystemCall::kRename, from, moveIt)) return error;

  // ChangeFolder has noted the old folder; the new one has changed too.
  Table().unsynced.insert(to.parent_path());
  if (Table().unsynced.erase(from)) Table().unsynced.insert(to);
  for (auto& [ref, file] : Table().open) {
    if (file.path == from) file.path = to;
  }
  return kNoErr;
}

Error Rename(std::string_view name, VolumeRef volume, std::string_view newName, Existing existing) {
  const auto from = TbxFileSpecToPath(name, volume);
  if (!from) return from.GetError();
  if (newName.empty()) return kErrBadFileName;
  const fs::path wanted = from->parent_path() / TextToPath(newName);
  // The lookup ignores case when no exact name exists, so renaming data.txt to DATA.TXT can find
  // the old file itself; without the comparison below the new spelling would be lost.
  auto to = TbxFileSpecToPath(PathToText(wanted), volume);
  if (!to) return to.GetError();
  if (*to == *from) *to = wanted;  // only the letter case changes
  return Move(*from, *to, existing);
}

}  // namespace

Error TbxCreate(std::string_view name, VolumeRef volume) {
  const auto path = TbxFileSpecToPath(name, volume);
  if (!path) return path.GetError();
  // The lookup also finds a name in other letter case, which O_EXCL can miss; O_EXCL catches a
  // file made since this check.
  if (files::IdentityOf(*path)) return kErrFileExists;
  return ChangeFolder(SystemCall::kCreate, *path, [&] {
    const int descriptor = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return descriptor < 0 ? descriptor : close(descriptor);
  });
}

Error TbxCreateFolder(std::string_view name, VolumeRef volume) {
  const auto path = TbxFileSpecToPath(name, volume);
  if (!path) return path.GetError();
  return ChangeFolder(SystemCall::kCreate, *path, [&] { return mkdir(path->c_str(), 0777); });
}

Error TbxFSDelete(std::string_view name, VolumeRef volume) {
  const auto path = TbxFileSpecToPath(name, volume);
  if (!path) return path.GetError();
  if (const Error error = CheckRemovable(*path)) return error;
  // Removes a file, or a folder if it is empty.
  return ChangeFolder(SystemCall::kDelete, *path, [&] { return std::remove(path->c_str()); });
}

Error TbxRenameFile(std::string_view name, VolumeRef volume, std::string_view newName) {
  return Rename(name, volume, newName, Existing::kKeep);
}

Error TbxReplaceFile(std::string_view name, VolumeRef volume, std::string_view newName) {
  return Rename(name, volume, newName, Existing::kReplace);
}

// Takes the paths as they are, without the lookup by name and case.
Error ReplaceFileAt(const fs::path& from, const fs::path& to) {
  return Move(from, to, Existing::kReplace);
}

Result<FileInfo> TbxGetFInfo(std::string_view name, VolumeRef volume) {
  const auto path = TbxFileSpecToPath(name, volume);
  if (!path) return path.GetError();
  struct stat status;
  if (stat(path->c_str(), &status) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(status.st_mode)) return kErrFileNotFound;
  // A file counts as read-only when it is marked so or when this user may not write it.
  return FileInfo{
      .type = TbxFileTypeOfName(name),
      .size = status.st_size,
      .readOnly = files::IsMarkedReadOnly(status.st_mode) || access(path->c_str(), W_OK) != 0};
}

}  // namespace zq

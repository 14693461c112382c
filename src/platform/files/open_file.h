#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/system/fault_seam.h"

// What the layer's file routines share. Nothing outside platform/files/ includes this.

namespace zq::files {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct OpenFile {
  int descriptor = -1;
  std::filesystem::path path;
  FileIdentity identity;
  FilePermission permission = FilePermission::kRead;  // as granted
  int64_t position = 0;
  int64_t knownLength = 0;  // another writer may have added to it
  size_t writtenSinceWriteOut = 0;
  bool writesOut = true;  // what is written is sent on to the disk as it comes
  bool unsynced = false;
  bool writingBehind = false;   // a write of TbxWriteAtBehind may be on its way
  Error failedBehind = kNoErr;  // the first of those writes that failed, until it is told
};

struct FileTable {
  std::map<FileRef, OpenFile> open;
  // Closed files, and folders, that have changed since they were last synced.
  std::set<std::filesystem::path> unsynced;
};

FileTable& Table();
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// Whether this program has the file at `path`, a path already made, open.
bool IsOpenAt(const std::filesystem::path& path);
// Heeded even for a user whom the system would let write.
inline bool IsMarkedReadOnly(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Makes a call that answers a negative number and sets errno when it fails, through the fault seam.
template <class Call>
Error Attempt(SystemCall kind, const std::filesystem::path& path, Call call) {
  if (const Error error = InjectedFault(kind, path.native())) return error;
  while (call() < 0) {
    if (errno != EINTR) return ErrorFromErrno(errno);
  }
  return kNoErr;
}

}  // namespace zq::files

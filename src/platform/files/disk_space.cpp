/*
 * Asks the system how much room the user has on the disk that holds a volume's folder, unless the
 * test hook answers first.
 */
#include "platform/files/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "platform/files/paths.h"

namespace zq {

Result<int64_t> TbxGetFreeBytes(VolumeRef volume) {
  const std::filesystem::path folder = TbxVolumeFolder(volume);
  if (folder.empty()) return kErrNoSuchVolume;
  if (gFreeBytesHook) {
    if (const std::optional<int64_t> bytes = gFreeBytesHook(folder.native())) return *bytes;
  }
  struct statvfs disk;
  if (statvfs(folder.c_str(), &disk) != 0) return ErrorFromErrno(errno);
  // Some network and user-space file systems keep no count.
  if (disk.f_blocks == 0) return INT64_MAX;
  // Blocks kept for the superuser are left out: 1000 blocks of 4096 bytes give 4096000.
  return static_cast<int64_t>(disk.f_bavail * disk.f_frsize);
}

}  // namespace zq

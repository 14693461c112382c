/*
 * Keeps the table of open files and carries out the work on them. Find looks a reference up and
 * first waits for a write still running behind, so that calls on one file take effect in order.
 * Writes pass AdmitWrite, which marks the file as owing a sync and from time to time asks for one
 * in the background; Sync and TbxFSClose collect the errors of such work. Files closed unsynced
 * are noted by path, and TbxFlushVol syncs them later. Nothing here locks the table, so other
 * threads read through ThreadReadableFile.
 */
#include "platform/files/open_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/background_io.h"
#include "platform/system/scoped.h"

namespace zq {

using files::Attempt;
using files::OpenFile;
using files::Table;

files::FileTable& files::Table() {
  // Never destroyed: objects with static lifetime close their files during exit.
  static auto* table = new FileTable;
  return *table;
}

// Device and inode together tell a file whatever path or link led to it. Nothing comes back when
// stat fails, for whatever reason.
std::optional<files::FileIdentity> files::IdentityOf(const std::filesystem::path& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool files::IsOpenAt(const std::filesystem::path& path) {
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && std::ranges::any_of(Table().open, [&](const auto& entry) {
           return entry.second.identity == *identity;
         });
}

namespace {

constexpr size_t kWriteOutInterval = 8 << 20;

// Sends what has been written on to the disk without waiting for it, so that the disk works while
// the program does, and the sync at the end has less left to do. Starting the write-out alone is
// not enough: a disk with a cache of its own then holds much of it until that sync.
void StartWriteOutIfDue(OpenFile& file, size_t written) {
  if (!file.writesOut) return;
  // The write being admitted is counted before it is made. With writes of 3 MiB the third brings
  // the count to 9, past the limit of 8, and counting starts again from zero, not from 1.
  file.writtenSinceWriteOut += written;
  if (file.writtenSinceWriteOut < kWriteOutInterval) return;
  file.writtenSinceWriteOut = 0;
  if (!files::RequestBackgroundSync(file.descriptor)) {
    sync_file_range(file.descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
}

// Every other call on a file comes after its writes behind.
void WaitForWritesBehind(OpenFile& file) {
  // A file without writes behind costs no wait. The error is held in failedBehind, since the call
  // that happens to wait is often not the one that is to report it.
  if (!std::exchange(file.writingBehind, false)) return;
  KeepFirstError(file.failedBehind, files::FinishBackgroundWrites(file.descriptor));
}

OpenFile* Find(FileRef ref) {
  const auto found = Table().open.find(ref);
  if (found == Table().open.end()) return nullptr;
  WaitForWritesBehind(found->second);
  return &found->second;
}

// Numbers go round, so that a stale reference is unlikely to reach another file.
FileRef UnusedRef() {
  static int16_t last = 0;
  do {
    // Runs from 1 to 32767 and then back to 1, so 0, which is FileRef::kNone, is never given out.
    last = last % INT16_MAX + 1;
  } while (Find(FileRef(last)));
  return FileRef(last);
}

// A sharing writer takes a copy of the first one's descriptor, and with it a share of the lock.
Error LockForWriting(const OpenFile& file) {
  // A second flock through a separate open would be refused even within this program, as the lock
  // belongs to each opening of the file and not to the process. dup3 puts the copy under the new
  // file's own descriptor number and closes what was there; the lock then lasts until the last
  // copy is closed.
  for (const auto& [ref, other] : Table().open) {
    if (other.identity == file.identity && other.permission == FilePermission::kSharedWrite &&
        file.permission == FilePermission::kSharedWrite) {
      return dup3(other.descriptor, file.descriptor, O_CLOEXEC) < 0 ? ErrorFromErrno(errno)
                                                                    : kNoErr;
    }
  }
  // A file system without locks must not keep its user from the data.
  const bool held = flock(file.descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  return held ? kErrAlreadyOpenForWriting : kNoErr;
}

Result<FileRef> Open(const std::filesystem::path& path, FilePermission permission) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(status.st_mode)) return kErrFileNotFound;
  const bool writing = permission != FilePermission::kRead;
  if (writing && files::IsMarkedReadOnly(status.st_mode)) return kErrFileLocked;

  OpenFile file{.path = path,
                .identity = {status.st_dev, status.st_ino},
                .permission = permission,
                .knownLength = status.st_size};
  // O_NONBLOCK keeps a read-only open from hanging should the path have become a pipe since the
  // stat.
  const int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
  const auto openIt = [&] { return file.descriptor = open(path.c_str(), flags); };
  if (const Error error = Attempt(SystemCall::kOpen, path, openIt)) return error;
  if (const Error error = writing ? LockForWriting(file) : kNoErr) {
    close(file.descriptor);
    return error;
  }
  return Table().open.emplace(UnusedRef(), std::move(file)).first->first;
}

Result<OpenFile*> FindWritable(FileRef ref) {
  OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  if (file->permission == FilePermission::kRead) return kErrNotOpenForWriting;
  // Marked before anything is written, so that a write failing halfway still leaves a sync owed.
  file->unsynced = true;
  return file;
}

Error Sync(OpenFile& file) {
  WaitForWritesBehind(file);
  if (!file.unsynced) return file.failedBehind;
  // A write-out that failed in the background is not told to this sync.
  Error error = file.failedBehind;
  KeepFirstError(error, files::SettleBackgroundSync(file.descriptor));
  KeepFirstError(error,
                 Attempt(SystemCall::kSync, file.path, [&] { return fsync(file.descriptor); }));
  // A failed sync stays owed, and the next call tries again.
  file.unsynced = error != kNoErr;
  return error;
}

Error SyncByPath(const std::filesystem::path& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A path that is gone has nothing left to sync, and one that may not be read cannot be synced
  // this way; neither fails the volume's flush.
  if (descriptor < 0) return errno == ENOENT || errno == EACCES ? kNoErr : ErrorFromErrno(errno);
  const ScopeExit closeIt([&] { close(descriptor); });
  // Some file systems cannot sync a folder.
  return Attempt(SystemCall::kSync, path,
                 [&] { return fsync(descriptor) == 0 || errno == EINVAL ? 0 : -1; });
}

}  // namespace

Result<FileRef> TbxFSOpen(std::string_view name, VolumeRef volume, FilePermission permission) {
  const auto path = TbxFileSpecToPath(name, volume);
  if (!path) return path.GetError();
  return OpenFileAt(*path, permission);
}

Result<FileRef> OpenFileAt(const std::filesystem::path& path, FilePermission permission) {
  if (permission != FilePermission::kWhateverAllowed) return Open(path, permission);

  // Writing is tried first, and only a refusal for want of write access falls back to reading.
  // Other errors, such as kErrAlreadyOpenForWriting, go to the caller.
  Result<FileRef> file = Open(path, FilePermission::kReadWrite);
  const Error error = file.GetError();
  const bool readOnly =
      error == kErrFileLocked || error == kErrPermissionDenied || error == kErrVolumeLocked;
  return readOnly ? Open(path, FilePermission::kRead) : file;
}

Error TbxFSClose(FileRef ref) {
  // Out of the table at once, so the reference is dead whatever error follows; the extracted entry
  // keeps the file's state until the return.
  const auto entry = Table().open.extract(ref);
  if (!entry) return kErrBadFileRef;
  OpenFile& file = entry.mapped();
  WaitForWritesBehind(file);
  if (file.unsynced) Table().unsynced.insert(file.path);
  // A later sync of the closed file would not hear of a write that failed in the background.
  Error error = file.failedBehind;
  // The background sync has to be over before close frees the descriptor number, which another
  // open could then receive.
  KeepFirstError(error, files::SettleBackgroundSync(file.descriptor));
  KeepFirstError(error, InjectedFault(SystemCall::kClose, file.path.native()));
  // On Linux the descriptor is gone even after EINTR, so a second close could hit another file.
  if (close(file.descriptor) != 0 && errno != EINTR) KeepFirstError(error, ErrorFromErrno(errno));
  return error;
}

Error TbxKeepWritesCached(FileRef ref) {
  OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  file->writesOut = false;
  return kNoErr;
}

bool TbxIsWritable(FileRef ref) {
  const OpenFile* file = Find(ref);
  return file && file->permission != FilePermission::kRead;
}

bool TbxIsSameFile(FileRef ref, std::string_view name, VolumeRef volume) {
  const OpenFile* file = Find(ref);
  const auto path = TbxFileSpecToPath(name, volume);
  return file && path && files::IdentityOf(*path) == file->identity;
}

bool TbxIsFileOpen(std::string_view name, VolumeRef volume) {
  const auto path = TbxFileSpecToPath(name, volume);
  return path && files::IsOpenAt(*path);
}

bool IsFileOpenAt(const std::filesystem::path& path) { return files::IsOpenAt(path); }

Error TbxReadAt(FileRef ref, int64_t offset, MutableByteSpan buffer, size_t* transferred) {
  size_t unwanted;
  size_t& done = transferred ? *transferred : unwanted;
  done = 0;
  const OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  if (offset < 0) return kErrBadPosition;
  if (const Error error = InjectedFault(SystemCall::kRead, file->path.native())) return error;
  // pread may deliver less than asked, so the loop goes on from what has arrived, and an
  // interrupted call is repeated. Asking 100 bytes at offset 50 of a file of 120 gives 70, then a
  // count of 0 and kErrEndOfFile. An empty buffer succeeds even at the end.
  while (done < buffer.size()) {
    const ssize_t count =
        pread(file->descriptor, &buffer[done], buffer.size() - done, offset + done);
    if (count == 0) return kErrEndOfFile;
    if (count < 0 && errno != EINTR) return ErrorFromErrno(errno);
    if (count > 0) done += count;
  }
  return kNoErr;
}

Result<ThreadReadableFile> ThreadReadableFile::Of(FileRef ref) {
  const OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  // The copy shares the file's system position, which does not matter since pread ignores it. It
  // also shares the lock of a file open for writing, which is held until both are closed.
  const int descriptor = fcntl(file->descriptor, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return ErrorFromErrno(errno);
  return ThreadReadableFile(descriptor, file->path.native());
}

ThreadReadableFile::~ThreadReadableFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

Error ThreadReadableFile::Admit() const { return InjectedFault(SystemCall::kRead, path_); }

Error ThreadReadableFile::ReadAt(int64_t offset, MutableByteSpan buffer) const {
  if (offset < 0) return kErrBadPosition;
  for (size_t done = 0; done < buffer.size();) {
    const ssize_t count = pread(descriptor_, &buffer[done], buffer.size() - done, offset + done);
    if (count == 0) return kErrEndOfFile;
    if (count < 0 && errno != EINTR) return ErrorFromErrno(errno);
    if (count > 0) done += count;
  }
  return kNoErr;
}

namespace {

// The file's writable entry, once the fault seam has let the write of so many bytes pass.
Result<OpenFile*> AdmitWrite(FileRef ref, int64_t offset, size_t length) {
  const Result<OpenFile*> found = FindWritable(ref);
  if (!found) return found;
  if (offset < 0) return kErrBadPosition;
  OpenFile& file = **found;
  if (const Error error = InjectedFault(SystemCall::kWrite, file.path.native())) return error;
  StartWriteOutIfDue(file, length);
  return found;
}

Error WriteNow(OpenFile& file, int64_t offset, ByteSpan bytes) {
  size_t done = 0;
  const Error error = files::WriteAllAt(file.descriptor, offset, bytes, done);
  // Counts what was written even when the write failed partway: a length of 100 with 30 bytes done
  // at offset 90 becomes 120, while 20 done at offset 10 leave it at 100.
  file.knownLength = std::max(file.knownLength, offset + int64_t(done));
  return error;
}

}  // namespace

Error TbxWriteAtBehind(FileRef ref, int64_t offset, ByteSpan bytes) {
  const Result<OpenFile*> admitted = AdmitWrite(ref, offset, bytes.size());
  if (!admitted) return admitted.GetError();
  OpenFile& file = **admitted;
  if (!files::StartBackgroundWrite(file.descriptor, offset, bytes)) {
    return WriteNow(file, offset, bytes);
  }
  file.writingBehind = true;
  file.knownLength = std::max(file.knownLength, offset + std::ssize(bytes));
  return kNoErr;
}

Error TbxFinishWritesBehind(FileRef ref) {
  // Find does the waiting. Taking the error clears it, so later syncs and the close no longer give
  // it.
  OpenFile* file = Find(ref);
  return file ? std::exchange(file->failedBehind, kNoErr) : kErrBadFileRef;
}

Error TbxWriteAt(FileRef ref, int64_t offset, ByteSpan bytes) {
  const Result<OpenFile*> admitted = AdmitWrite(ref, offset, bytes.size());
  if (!admitted) return admitted.GetError();
  return WriteNow(**admitted, offset, bytes);
}

Error TbxFSRead(FileRef ref, MutableByteSpan buffer, size_t* transferred) {
  OpenFile* file = Find(ref);
  size_t done = 0;
  // A bad reference is left to TbxReadAt to report. The position moves by what arrived, even when
  // the read ends in an error.
  const Error error = TbxReadAt(ref, file ? file->position : 0, buffer, &done);
  if (file) file->position += done;
  if (transferred) *transferred = done;
  return error;
}

Error TbxFSWrite(FileRef ref, ByteSpan bytes) {
  OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  // Unlike a read, a failed write leaves the position where it was.
  if (const Error error = TbxWriteAt(ref, file->position, bytes)) return error;
  file->position += bytes.size();
  return kNoErr;
}

Result<int64_t> TbxGetFPos(FileRef ref) {
  const OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  return file->position;
}

Error TbxSetFPos(FileRef ref, SeekMode mode, int64_t offset) {
  OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  if (mode == SeekMode::kFromPosition) offset += file->position;
  // The kept length may lag behind the file's, so the system is asked when the target is counted
  // from the end or lies past it. With a length of 100, -10 from the end gives 90, while 150 from
  // the start gives kErrEndOfFile and the position 100.
  if (mode == SeekMode::kFromEnd || offset > file->knownLength) {
    const Result<int64_t> length = TbxGetEOF(ref);
    if (!length) return length.GetError();
    if (mode == SeekMode::kFromEnd) offset += *length;
  }
  if (offset < 0) return kErrBadPosition;
  file->position = std::min(offset, file->knownLength);
  return offset > file->knownLength ? kErrEndOfFile : kNoErr;
}

Result<int64_t> TbxGetEOF(FileRef ref) {
  OpenFile* file = Find(ref);
  if (!file) return kErrBadFileRef;
  struct stat status;
  if (fstat(file->descriptor, &status) != 0) return ErrorFromErrno(errno);
  return file->knownLength = status.st_size;
}

Error TbxSetEOF(FileRef ref, int64_t length) {
  const Result<OpenFile*> found = FindWritable(ref);
  if (!found) return found.GetError();
  if (length < 0) return kErrBadPosition;
  const Result<int64_t> old = TbxGetEOF(ref);
  if (!old) return old.GetError();

  OpenFile& file = **found;
  const Error error = Attempt(SystemCall::kResize, file.path, [&] {
    if (length > *old) {
      // Growing from 100 to 250 reserves 150 bytes at offset 100, so a full disk shows up now and
      // not at a later write. A file system that cannot reserve falls through to ftruncate, which
      // also does the shrinking.
      const int result = fallocate(file.descriptor, 0, *old, length - *old);
      if (result == 0 || errno != EOPNOTSUPP) return result;
    }
    return ftruncate(file.descriptor, length);
  });
  if (error) return error;
  file.knownLength = length;
  file.position = std::min(file.position, length);
  return kNoErr;
}

Error TbxFlushFile(FileRef ref) {
  OpenFile* file = Find(ref);
  return file ? Sync(*file) : kErrBadFileRef;
}

Error TbxFlushVol(VolumeRef volume) {
  const auto disk = files::IdentityOf(TbxVolumeFolder(volume));
  if (!disk) return kErrNoSuchVolume;

  Error first = kNoErr;
  for (auto& [ref, file] : Table().open) {
    if (file.identity.device == disk->device) KeepFirstError(first, Sync(file));
  }
  std::erase_if(Table().unsynced, [&](const std::filesystem::path& path) {
    const auto identity = files::IdentityOf(path);
    // A path that can no longer be examined is dropped from the set, one on another disk is kept
    // for that disk's flush, and one whose sync fails is kept to be tried again.
    if (!identity || identity->device != disk->device) return !identity;
    const Error error = SyncByPath(path);
    KeepFirstError(first, error);
    return error == kNoErr;
  });
  return first;
}

}  // namespace zq

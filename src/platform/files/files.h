#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"
#include "platform/text/pstring.h"

// The layer's files. A file is named by a volume, which stands for a folder, and by Mac Roman text:
// a name in that folder or a path. An exact name is tried first, then one differing only in case.
// Nothing is buffered, and a file's position and length are kept in memory, so that only
// transfers cost a system call.

namespace zq {

enum class FileRef : int16_t { kNone = 0 };

enum class VolumeRef : int16_t {
  kDefault = 0,    // whatever TbxSetVol chose last; at first the working folder
  kTemporary = 3,  // a private folder for scratch files, removed when the program ends
};

struct FileSpec {
  Str255 name;
  VolumeRef volume = VolumeRef::kDefault;
};

// Every writer locks the file against other programs. A second one gets kErrAlreadyOpenForWriting,
// unless both are in this program and asked for kSharedWrite.
enum class FilePermission : uint8_t {
  kWhateverAllowed = 0,
  kRead = 1,
  kWrite = 2,
  kReadWrite = 3,
  kSharedWrite = 4,
};

enum class SeekMode : uint8_t { kFromStart = 1, kFromEnd = 2, kFromPosition = 3 };

inline constexpr FourCC kProgramCreator = "ZQ06"_cc;

struct FileInfo {
  FourCC type = 0;  // from the extension
  FourCC creator = kProgramCreator;
  int64_t size = 0;
  bool readOnly = false;
};

// Makes an empty file under exactly this name; type and creator are not stored.
Error TbxCreate(std::string_view name, VolumeRef volume);
Error TbxCreateFolder(std::string_view name, VolumeRef volume);
Error TbxFSDelete(std::string_view name, VolumeRef volume);
// Never replaces a file: kErrFileExists. A new name without a folder stays in the old one's folder.
// An open file may be renamed.
Error TbxRenameFile(std::string_view name, VolumeRef volume, std::string_view newName);
// Like TbxRenameFile, but takes the place of an existing file in one step, unless that is in use.
Error TbxReplaceFile(std::string_view name, VolumeRef volume, std::string_view newName);
Result<FileInfo> TbxGetFInfo(std::string_view name, VolumeRef volume);

// Only regular files open.
Result<FileRef> TbxFSOpen(std::string_view name, VolumeRef volume,
                          FilePermission permission = FilePermission::kWhateverAllowed);
Error TbxFSClose(FileRef file);
// What is written to the file stays in the system's cache until the file is synced, rather than
// being sent on to the disk every few MB as it is written: for a scratch file, which is deleted
// before anything needs it on the disk, and would take the disk from the files that do.
Error TbxKeepWritesCached(FileRef file);
bool TbxIsWritable(FileRef file);
// Whether the name, through whatever link or spelling, leads to this open file.
bool TbxIsSameFile(FileRef file, std::string_view name, VolumeRef volume);
// Whether this program has the file open.
bool TbxIsFileOpen(std::string_view name, VolumeRef volume);

// Transfer at the position and move it past the bytes transferred. A read that meets the end
// delivers what there is and gives kErrEndOfFile.
Error TbxFSRead(FileRef file, MutableByteSpan buffer, size_t* transferred = nullptr);
Error TbxFSWrite(FileRef file, ByteSpan bytes);
// The same at an offset, leaving the position alone. Writing past the end fills the gap with zeros.
Error TbxReadAt(FileRef file, int64_t offset, MutableByteSpan buffer,
                size_t* transferred = nullptr);
Error TbxWriteAt(FileRef file, int64_t offset, ByteSpan bytes);
// Writes as TbxWriteAt does, on a thread of its own, so that the caller can go on meanwhile. The
// fault seam is asked here, and a fault that it gives is this call's error. The bytes are to stay
// as they are until TbxFinishWritesBehind; any other call on the file waits for the write first.
// The write's own failure is given by TbxFinishWritesBehind, and by the file's sync and close.
Error TbxWriteAtBehind(FileRef file, int64_t offset, ByteSpan bytes);
Error TbxFinishWritesBehind(FileRef file);

// An open file read from worker threads, through a descriptor of its own that lasts as long as this
// does, whatever becomes of the file's reference. The fault seam is asked by Admit(), on the thread
// that hands out the reads and in their order; ReadAt() touches nothing that another thread uses.
class ThreadReadableFile {
 public:
  static Result<ThreadReadableFile> Of(FileRef file);
  ThreadReadableFile(ThreadReadableFile&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}
  ThreadReadableFile& operator=(ThreadReadableFile&&) = delete;
  ~ThreadReadableFile();

  // Before each ReadAt, on the thread that owns the file's reference.
  Error Admit() const;
  // On any thread. Every byte of the buffer, or an error; kErrEndOfFile when the file is shorter.
  Error ReadAt(int64_t offset, MutableByteSpan buffer) const;

 private:
  ThreadReadableFile(int descriptor, std::string path) : descriptor_(descriptor), path_(path) {}

  int descriptor_;
  std::string path_;
};

Result<int64_t> TbxGetFPos(FileRef file);
// Past the end: kErrEndOfFile, and the position is the end.
Error TbxSetFPos(FileRef file, SeekMode mode, int64_t offset);
Result<int64_t> TbxGetEOF(FileRef file);
// Growth is zeros, with the disk space reserved.
Error TbxSetEOF(FileRef file, int64_t length);

// Return when what was written is on the disk: of one file; or of every file, closed ones too, on
// the volume's disk, with the folders in which files were made, renamed or deleted.
Error TbxFlushFile(FileRef file);
Error TbxFlushVol(VolumeRef volume);

VolumeRef TbxGetVol();
Error TbxSetVol(VolumeRef volume);

// Makes a volume the default one for a scope.
class [[nodiscard]] ScopedDefaultVolume {
 public:
  explicit ScopedDefaultVolume(VolumeRef volume) { IgnoreError(TbxSetVol(volume)); }
  ~ScopedDefaultVolume() { IgnoreError(TbxSetVol(saved_)); }
  ScopedDefaultVolume(const ScopedDefaultVolume&) = delete;

 private:
  VolumeRef saved_ = TbxGetVol();
};

// Owns an open file. A writer calls Close() itself, to learn the outcome.
class OwnedFile {
 public:
  OwnedFile() = default;
  explicit OwnedFile(FileRef file) : file_(file) {}
  OwnedFile(OwnedFile&& other) noexcept : file_(other.Release()) {}
  OwnedFile& operator=(OwnedFile other) noexcept {
    std::swap(file_, other.file_);
    return *this;
  }
  ~OwnedFile() { IgnoreError(Close()); }

  explicit operator bool() const { return file_ != FileRef::kNone; }
  FileRef Get() const { return file_; }
  [[nodiscard]] FileRef Release() { return std::exchange(file_, FileRef::kNone); }
  Error Close() { return *this ? TbxFSClose(Release()) : kNoErr; }

 private:
  FileRef file_ = FileRef::kNone;
};

}  // namespace zq

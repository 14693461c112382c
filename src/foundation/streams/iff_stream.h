#pragma once

#include "platform/files/files.h"
#include "platform/memory/handle.h"

namespace zq {

// The bytes under an IFF reader or writer: part of a handle that grows as it is written, or an
// open file. Neither is owned.
class IffStream : Pinned {
 public:
  explicit IffStream(RawHandle data, int32_t start = 0);
  explicit IffStream(FileRef file);
  ~IffStream() { TrimIffHandleStream(); }

  // The number of bytes read, which is less than asked for at the end.
  Result<int32_t> IffStreamRead(MutableByteSpan buffer);
  Error IffStreamWrite(ByteSpan bytes);
  Result<int32_t> GetIffStreamSize();
  // Outside the stream it stops at the edge, with kErrEndOfFile or kErrBadPosition.
  Error IffStreamSeek(int32_t offset, SeekMode mode);

  // Cuts a handle back to the bytes that were written.
  void TrimIffHandleStream();
  // Trims a handle or closes a file, and gives the first error that the stream has met.
  Error CloseIffStream();

 private:
  Error Note(Error error);

  std::optional<FileRef> file_;
  RawHandle data_;
  int32_t start_ = 0;
  int32_t position_ = 0;  // this and end_ count from start_
  int32_t end_ = 0;
  Error firstError_ = kNoErr;
};

}  // namespace zq

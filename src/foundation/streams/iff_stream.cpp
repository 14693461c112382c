/*
 * Gives one way to read, write and seek over a stretch of a handle or an open file, and whether
 * file_ is set decides which of the two serves a call. For a handle, position_ stays between 0 and
 * end_, a write past the end moves end_ forward, and the memory may be longer than that until it
 * is trimmed. Errors pass through Note, so that CloseIffStream can return the first one.
 */
#include "foundation/streams/iff_stream.h"

#include "foundation/memory/handles.h"

namespace zq {
namespace {

constexpr int32_t kGrowthMargin = 4000;

}  // namespace

IffStream::IffStream(RawHandle data, int32_t start)
    : data_(data), start_(std::clamp(start, 0, data.Size())), end_(data.Size() - start_) {}

IffStream::IffStream(FileRef file) : file_(file) {}

Result<int32_t> IffStream::IffStreamRead(MutableByteSpan buffer) {
  size_t count = std::min<size_t>(buffer.size(), end_ - position_);
  if (file_) {
    const Error error = TbxFSRead(*file_, buffer, &count);
    if (error && error != kErrEndOfFile) return Note(error);
  } else {
    std::ranges::copy(data_.Span().subspan(start_ + position_, count), buffer.begin());
    position_ += count;
  }
  return static_cast<int32_t>(count);
}

Error IffStream::IffStreamWrite(ByteSpan bytes) {
  if (file_) return Note(TbxFSWrite(*file_, bytes));
  const int64_t needed = int64_t{start_} + position_ + std::ssize(bytes);
  if (needed > data_.Size()) {
    // The margin spares a resize on each small write: a 100-byte handle with start 0 that needs
    // 110 bytes grows to 4110, and the next 4000 bytes fit without another.
    if (const Error error = SetHandleSizeChecked(data_, needed + kGrowthMargin)) return Note(error);
  }
  std::ranges::copy(bytes, data_.Data() + start_ + position_);
  position_ += bytes.size();
  end_ = std::max(end_, position_);
  return kNoErr;
}

Result<int32_t> IffStream::GetIffStreamSize() {
  if (!file_) return end_;
  const Result<int64_t> length = TbxGetEOF(*file_);
  if (!length) return Note(length.GetError());
  return static_cast<int32_t>(std::min<int64_t>(*length, INT32_MAX));
}

Error IffStream::IffStreamSeek(int32_t offset, SeekMode mode) {
  if (file_) return Note(TbxSetFPos(*file_, mode, offset));
  const int64_t base = mode == SeekMode::kFromStart ? 0
                       : mode == SeekMode::kFromEnd ? end_
                                                    : position_;
  const int64_t wanted = base + offset;
  // In a stream of 100 bytes, a seek to 120 stops at 100, and its kErrEndOfFile is also kept for
  // the close.
  position_ = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, end_));
  return Note(wanted < 0 ? kErrBadPosition : wanted > end_ ? kErrEndOfFile : kNoErr);
}

void IffStream::TrimIffHandleStream() {
  if (data_ && data_.Size() != start_ + end_) {
    IgnoreError(Note(SetHandleSizeChecked(data_, start_ + end_)));
  }
}

Error IffStream::CloseIffStream() {
  // Trimming needs start_ and end_, so it comes before they are cleared. With data_ null
  // afterwards, the destructor's trim does nothing.
  TrimIffHandleStream();
  if (file_) IgnoreError(Note(TbxFSClose(*file_)));
  file_.reset();
  data_ = nullptr;
  start_ = position_ = end_ = 0;
  return firstError_;
}

Error IffStream::Note(Error error) {
  KeepFirstError(firstError_, error);
  return error;
}

}  // namespace zq

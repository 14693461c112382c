/*
 * Wraps the layer's file calls, recording results and giving a transfer that fails with kErrIo a
 * second try. Transfers with retry at the file's position go through FromPositionWithRetry, which
 * seeks before each try; those at a given position go straight to WithRetry. A write behind is
 * split in two: WriteFileAtBehind starts it, and FinishWritesBehind learns how it ended.
 */
#include "foundation/files/checked_files.h"

#include "foundation/memory/handles.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/clock.h"

namespace zq {
namespace {

constexpr Ticks kPauseBeforeRetry = 10;
constexpr int64_t kZeroRunSize = 64 << 10;

// Success and every error but kErrIo return at once. The second try may be a different call, and
// its result is final.
template <class Transfer, class Again>
Error WithRetry(Transfer transfer, Again again) {
  if (const Error error = RecordLayerError(transfer()); error != kErrIo) return error;
  TbxDelay(kPauseBeforeRetry);
  return RecordLayerError(again());
}

template <class Transfer>
Error WithRetry(Transfer transfer) {
  return WithRetry(transfer, transfer);
}

// The seek is part of each try, because a failed transfer may have moved the position and the
// second would then begin part-way. A failing seek ends the try before any transfer.
template <class Transfer>
Error FromPositionWithRetry(FileRef file, Transfer transfer) {
  const int64_t start = TbxGetFPos(file).ValueOr(0);
  return WithRetry([&] {
    const Error error = TbxSetFPos(file, SeekMode::kFromStart, start);
    return error ? error : transfer();
  });
}

Result<FileRef> Open(std::string_view name, VolumeRef volume, FilePermission permission) {
  const Result<FileRef> file = TbxFSOpen(name, volume, permission);
  gLayerError = file.GetError();
  return file;
}

template <class T>
Error WriteInteger(FileRef file, T value, ByteOrder order) {
  ByteWriter out(order);
  out.Write<T>(value);
  return WriteFileWithRetry(file, out.View());
}

}  // namespace

// A file's type comes from its name, so there is nothing to store.
Error CreateFileWithType(std::string_view name, FourCC) {
  return RecordLayerError(TbxCreate(name, VolumeRef::kDefault));
}

Result<FileRef> OpenFileReadWrite(std::string_view name, VolumeRef volume) {
  return Open(name, volume, FilePermission::kReadWrite);
}

Result<FileRef> OpenFileSharedWrite(std::string_view name, VolumeRef volume) {
  return Open(name, volume, FilePermission::kSharedWrite);
}

Result<FileRef> OpenFileDefaultPerm(std::string_view name, VolumeRef volume) {
  return Open(name, volume, FilePermission::kWhateverAllowed);
}

Error CloseFileChecked(FileRef file) { return RecordLayerError(TbxFSClose(file)); }

Error ReadFileChecked(FileRef file, MutableByteSpan buffer) {
  return RecordLayerError(TbxFSRead(file, buffer));
}

Error ReadFileWithRetry(FileRef file, MutableByteSpan buffer) {
  return FromPositionWithRetry(file, [&] { return TbxFSRead(file, buffer); });
}

Error WriteFileWithRetry(FileRef file, ByteSpan bytes) {
  if (bytes.empty()) return kNoErr;
  return FromPositionWithRetry(file, [&] { return TbxFSWrite(file, bytes); });
}

Error WriteWordToFile(FileRef file, uint16_t value, ByteOrder order) {
  return WriteInteger(file, value, order);
}

Error WriteLongToFile(FileRef file, uint32_t value, ByteOrder order) {
  return WriteInteger(file, value, order);
}

Error ReadFileAtWithRetry(FileRef file, int64_t position, MutableByteSpan buffer) {
  return WithRetry([&] { return TbxReadAt(file, position, buffer); });
}

Error WriteFileAtWithRetry(FileRef file, int64_t position, ByteSpan bytes) {
  if (bytes.empty()) return kNoErr;
  return WithRetry([&] { return TbxWriteAt(file, position, bytes); });
}

Error WriteFileAtBehind(FileRef file, int64_t position, ByteSpan bytes) {
  if (bytes.empty()) return kNoErr;
  // The second try is an ordinary write, not another one behind.
  return WithRetry([&] { return TbxWriteAtBehind(file, position, bytes); },
                   [&] { return TbxWriteAt(file, position, bytes); });
}

Error FinishWritesBehind(FileRef file, int64_t position, ByteSpan bytes) {
  // This failure is not itself recorded; the repeated write leaves its own result. Position and
  // bytes must therefore be those given to WriteFileAtBehind.
  if (TbxFinishWritesBehind(file) == kNoErr) return kNoErr;
  return WriteFileAtWithRetry(file, position, bytes);
}

Error ExtendFile(FileRef file, int64_t size) {
  const Result<int64_t> length = TbxGetEOF(file);
  if (!length) return RecordLayerError(length.GetError());
  // One buffer of at most 65,536 zeros serves all runs: growth by 100,000 bytes takes it whole and
  // then its first 34,464. When the file is to shrink, the buffer is empty and the loop does not
  // run.
  const Bytes zeros(std::clamp<int64_t>(size - *length, 0, kZeroRunSize));
  for (int64_t at = *length; at < size; at += kZeroRunSize) {
    const ByteSpan run = ByteSpan(zeros).first(std::min(size - at, kZeroRunSize));
    // A failure here leaves the file partly grown.
    if (const Error error = WriteFileAtWithRetry(file, at, run)) return error;
  }
  // This does the cutting when the file is longer than asked.
  return RecordLayerError(TbxSetEOF(file, size));
}

}  // namespace zq

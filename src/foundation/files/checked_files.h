#pragma once

#include "platform/files/files.h"
#include "platform/memory/bytes.h"
#include "platform/system/four_cc.h"

// The layer's file calls as the engine uses them. Unless a routine says otherwise its result is
// also left in gLayerError. A transfer that fails with kErrIo is tried once more, from where it
// began, after 10 ticks without yielding. One that succeeds costs just the layer's own call.

namespace zq {

// The creator of the files that CreateFileWithType makes.
inline FourCC gFileCreator = "ZQ06"_cc;

// On the default volume; kErrFileExists when the name is taken.
Error CreateFileWithType(std::string_view name, FourCC type);

Result<FileRef> OpenFileReadWrite(std::string_view name, VolumeRef volume);
// Nothing here calls this: no file here is opened for writing by two at once.
Result<FileRef> OpenFileSharedWrite(std::string_view name, VolumeRef volume);
Result<FileRef> OpenFileDefaultPerm(std::string_view name, VolumeRef volume);
Error CloseFileChecked(FileRef file);

// At the file's position, which they advance. Writing nothing does nothing, not even to
// gLayerError. Reading less than was asked for is kErrEndOfFile.
// Nothing here calls this: a read without the retry calls the layer's TbxFSRead itself.
Error ReadFileChecked(FileRef file, MutableByteSpan buffer);  // without the retry
Error ReadFileWithRetry(FileRef file, MutableByteSpan buffer);
Error WriteFileWithRetry(FileRef file, ByteSpan bytes);
Error WriteWordToFile(FileRef file, uint16_t value, ByteOrder order);
// Nothing here calls this: no file here is written a long at a time.
Error WriteLongToFile(FileRef file, uint32_t value, ByteOrder order);

// At a given position; the file's own position is neither used nor moved.
Error ReadFileAtWithRetry(FileRef file, int64_t position, MutableByteSpan buffer);
Error WriteFileAtWithRetry(FileRef file, int64_t position, ByteSpan bytes);
// The same, written on a thread of its own (TbxWriteAtBehind): the bytes are to stay as they are
// until FinishWritesBehind, which does again with the retry a write that failed there.
Error WriteFileAtBehind(FileRef file, int64_t position, ByteSpan bytes);
Error FinishWritesBehind(FileRef file, int64_t position, ByteSpan bytes);

// Gives the file exactly this length. Growth is written as zeros, so that the space is really
// there.
Error ExtendFile(FileRef file, int64_t size);

}  // namespace zq

#pragma once

#include <cstdint>

#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// Syncs and writes that run on threads of their own while the program goes on, each kind on one
// thread, in the order asked. Nothing outside platform/files/ includes this.
//
// A sync in the background lets the disk write while the program works, so that the sync that ends
// a long write has little left to do. The kernel tells a failed write-out to one sync alone, which
// may be one of these: its error is kept for the file's own sync to give.

namespace zq::files {

// Asks for a sync of what has been written through the descriptor so far, and returns at once. A
// request made while one waits is the same request. False when no sync can run beside the caller.
bool RequestBackgroundSync(int descriptor);
// Drops a sync of the descriptor that has not started, waits for one that has, and gives the first
// error of those that ran since the last call. Before the descriptor is synced by its owner or
// closed.
Error SettleBackgroundSync(int descriptor);

// Every byte, or an error; `done` tells how many were written.
Error WriteAllAt(int descriptor, int64_t offset, ByteSpan bytes, size_t& done);

// Writes the bytes at the offset through the descriptor, which are to stay as they are until
// FinishBackgroundWrites. False when no write can run beside the caller.
bool StartBackgroundWrite(int descriptor, int64_t offset, ByteSpan bytes);
// Waits for the descriptor's writes, and gives the first error among them since the last call.
Error FinishBackgroundWrites(int descriptor);

}  // namespace zq::files

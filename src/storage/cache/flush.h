#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/error.h"

// Changes to the open data file are made in memory, and written by a flush.

namespace zq {

inline bool gCacheDirty = false;  // something may wait to be written
inline Error gLastFlushError = kNoErr;

// Writes everything that waits, and syncs. It runs in the calling process, after any flush that is
// under way. A failure is reported; what was not written stays dirty, and the header goes on saying
// that a flush is in progress.
Error FlushCache();
// The same, with the flush indicator.
Error FlushWithProgress();
// FlushCache, when there is anything to write.
Error RequestFlush();

// The process that flushes at the structure's interval and starts the indexing process.
void FlushProcessMain();
// Wakes it, with a flush due at once.
void MakeFlushDue();
// Has it flush once more and end, and waits for that.
void StopFlushProcess();

// Cached records and index pages are kept within this many bytes: the size of the memory zone.
inline size_t gCacheBudget = 2 << 20;
// Drops cached items, the least used first, until `wanted` bytes are freed. Returns the bytes
// freed.
size_t PurgeCache(size_t wanted);
// Drops all cached records and index pages, written or not. Call it, after a flush, before another
// data file becomes gDataFile.
void DiscardCache();

}  // namespace zq

#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "storage/access/data_access.h"

// Changes to the open data file are made in memory, and written by a flush.

namespace zq {

// Read through FlushInUse(); its owner is the open database (storage/access/database_in_use.h).
//   cacheDirty  something may wait to be written; never set while no data file is open
//   lastError   what the last flush gave; kNoErr again once the database is closed
//   lastTick    when the last flush ended, or the flush process last started one
//   due         the flush process is to flush at its next turn, whatever the interval
//   mayEnd      the flush process is to end at its next turn
struct FlushState {
  bool cacheDirty = false;
  Error lastError = kNoErr;
  Ticks lastTick = 0;
  bool due = false;
  bool mayEnd = false;
};
const FlushState& FlushInUse();

// Writes everything that waits, and syncs. It runs in the calling process, so that a process that
// needs the data on disk does not wait for the flush process; it yields only to let others release
// items that they hold (kErrFileBusy when they do not). A failure is reported; what was not
// written stays dirty, and the header goes on saying that a flush is in progress.
Error FlushCache();

// The process that flushes at the structure's interval and starts the indexing process.
void FlushProcessMain();
// Wakes it, with a flush due at once.
void MakeFlushDue();
// Ends it, and flushes.
void StopFlushProcess();

// Cached records and index pages are kept within this many bytes: the size of the memory zone.
inline size_t gCacheBudget = 2 << 20;
// Drops cached items, the least used first, until `wanted` bytes are freed. Returns the bytes
// freed.
size_t PurgeCache(size_t wanted);
// A process that was ended from outside holds its index pages for ever, which would hold up the
// last flush. This gives up the indexes concerned; they are built again after the next open.
void AbandonHeldIndexes();
// Drops all cached records and index pages, written or not. Call it, after a flush, before another
// data file becomes DataFileInUse().file.
void DiscardCache();

// The layer's hook for a shortage of memory; gives the bytes freed.
int64_t LowMemoryHandler(int32_t needed);

}  // namespace zq

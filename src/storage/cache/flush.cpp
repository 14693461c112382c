#include "storage/cache/flush.h"

#include "foundation/memory/handles.h"
#include "foundation/resources/resource_manager.h"
#include "platform/system/clock.h"
#include "shell/process/run_state.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/settings/memory_settings.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/engine_locks.h"
#include "storage/access/index_requests.h"
#include "storage/access/journal.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush_indicator.h"
#include "storage/format/record_format.h"
#include "storage/structure/structure.h"

// A flush writes in an order that lets the program die at any point without losing a record that an
// earlier flush has written:
//   the mark "flushing"; records and index pages; address tables, bitmaps and lists;
//   only then the erasing of the places that records have left; last, the mark "clean".

namespace zq {
namespace {

constexpr int kMaxPasses = 600;
constexpr Ticks kLeastFlushInterval = 3600;
constexpr uint32_t kSleepTicks = 600;
constexpr size_t kErasedBytes = 4;  // the marker and the checksum
constexpr int32_t kResourcePurgeExtra = 2500;
constexpr int16_t kLowMemoryDialog = 900;

Error Release(DataFile& file, const CacheContents::VacatedPlace& vacated) {
  const auto [address, length] = vacated.place;
  std::array<uint8_t, RecordHeader::kSize> bytes;
  if (Error error = file.ReadAtRecordAddress(address, bytes)) return error;
  if (const RecordHeader header = RecordHeader::Decode(bytes); header.HasKnownMarker()) {
    // A damaged address entry may have pointed to another record, which must stay whole.
    if (header.table != vacated.table || header.record != vacated.record) return kNoErr;
    if (vacated.erasesHeader) {
      if (Error error = file.WriteAtRecordAddress(address, Bytes(kErasedBytes))) return error;
    }
  }
  return file.Free(address, length);
}

Error ReleaseVacatedPlaces(DataFile& file) {
  if (gCache.vacated.empty()) return kNoErr;
  if (Error error = file.Sync()) return error;
  for (; !gCache.vacated.empty(); gCache.vacated.pop_back()) {
    if (Error error = Release(file, gCache.vacated.back())) return error;
  }
  return file.WriteChanges();
}

// kErrFileBusy when another process holds something that is still to be written.
Error FlushPass() {
  const FlushIndicator indicator;
  DataFile& file = *DataFileInUse().file;
  const Result<bool> complete = WriteCachedItems();
  if (!complete) return complete.GetError();
  if (!*complete || IsAnyEngineLockHeld()) return kErrFileBusy;
  if (Error error = file.WriteChanges()) return error;
  if (Error error = ReleaseVacatedPlaces(file)) return error;
  if (Error error = file.Sync()) return error;
  if (Error error = file.WriteDataFileStateWord(OperationState::kNone)) return error;
  if (Error error = file.Sync()) return error;
  DatabaseInUse().NoteCacheClean();
  gCache.pendingBytes = 0;
  return kNoErr;
}

bool HasWorkToFlush() {
  return FlushInUse().cacheDirty && DatabaseInUse().Phase() == DatabasePhase::kDataFileOpen;
}

bool IsFlushDue() {
  const Ticks interval = std::max<Ticks>(gTableAccess.flushInterval, kLeastFlushInterval);
  return FlushInUse().due || RunState().quitRequested ||
         TbxPeekTickCount() - FlushInUse().lastTick > interval;
}

}  // namespace

Error FlushCache() {
  if (!HasWorkToFlush()) return kNoErr;
  IgnoreError(WriteJournalEntry(JournalOperation::kFlushStarts));  // reports its own failure
  Error error = FlushPass();
  for (int pass = 1; error == kErrFileBusy && pass < kMaxPasses; ++pass) {
    YieldProcess();
    error = HasWorkToFlush() ? FlushPass() : kNoErr;
  }
  DatabaseInUse().NoteFlushTime(TbxPeekTickCount());
  // While the program quits the last steps try again, and a failure that the user has been told
  // of is not told again.
  const bool told = RunState().quitRequested && FlushInUse().lastError == error;
  DatabaseInUse().NoteFlushResult(error);
  if (!error) {
    IgnoreError(WriteJournalEntry(JournalOperation::kFlushEnds));
  } else if (error != kErrFileBusy && !told) {
    const Str255 name = DataFileInUse().file->segments[1].name;  // the alert may add a segment
    ReportNamedError(ErrorClassIndex::kWriteRecord, error, name);
  }
  return RecordLayerError(error);
}

void FlushProcessMain() {
  CurrentProcess().EnterPhase(ProcessPhase::kRunning);
  DatabaseInUse().LetFlushProcessEnd(false);
  DatabaseInUse().NoteFlushTime(TbxPeekTickCount());
  YieldProcess();
  while (!FlushInUse().mayEnd) {
    // While the program quits this runs at every pass, and a failure is told only once.
    if (DatabaseIsOpen() && IsFlushDue() && !(RunState().quitRequested && FlushInUse().lastError)) {
      DatabaseInUse().MakeFlushDue(false);
      DatabaseInUse().NoteFlushTime(TbxPeekTickCount());
      IgnoreError(FlushCache());
    }
    if (DatabaseIsOpen() && !RunState().quitRequested && !DataFileInUse().rebuildNeeded)
      StartIndexingIfNeeded();
    SetProcessWakeTime(CurrentProcessNumber(), kSleepTicks);
    YieldProcess();
  }
  Scheduler().flushProcess = kNoProcess;
}

void MakeFlushDue() {
  DatabaseInUse().MakeFlushDue(true);
  SetProcessWakeTime(Scheduler().flushProcess, 0);
}

void StopFlushProcess() {
  DatabaseInUse().LetFlushProcessEnd(true);
  while (Scheduler().flushProcess != kNoProcess &&
         Scheduler().flushProcess != CurrentProcessNumber()) {
    ProcessRecord* process = ProcessByNumber(Scheduler().flushProcess);
    if (!process || process->ended()) break;
    process->marks.Add(ProcessMark::kAbortRequested);  // it may be showing an alert
    ResumeProcess(Scheduler().flushProcess);           // which also wakes it
    YieldProcess();
  }
  Scheduler().flushProcess = kNoProcess;
  IgnoreError(FlushCache());
}

int64_t LowMemoryHandler(int32_t needed) {
  static bool running = false;
  if (running) return 0;
  const ScopedValue once(running, true);
  const int32_t wanted = std::clamp(needed, LowMemoryReserve(), INT32_MAX - kResourcePurgeExtra);
  int64_t freed = PurgeResources(wanted + kResourcePurgeExtra);
  if (freed < wanted && gPurgeAllowed) freed += PurgeCache(wanted - freed);
  if (freed < wanted && HasSpareMemoryBlock()) {
    freed += ReleaseSpareMemoryBlock();
    CurrentPresenter().ShowNote(kLowMemoryDialog, {});
  }
  return freed;
}

}  // namespace zq

/*
 * Turns changes to fields and indexes into queued deletions and builds, and gets them served by
 * the indexing process or by a waiting caller. Queueing goes through DatabaseInUse(), which
 * refuses duplicates. LinkIndexesToFields needs the data file installed first, both for its
 * indexes and because an install empties the queue.
 */
#include "storage/access/index_requests.h"

#include "shell/process/scheduler.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/cache/flush.h"
#include "storage/records/record_upkeep.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

constexpr int32_t kIndexingStackSize = 16384;

// Set while WaitForIndexRequests serves the queue itself; it keeps StartIndexingIfNeeded from
// starting a second server on the same requests.
bool gServedByCaller = false;

void Queue(IndexRequest request) { DatabaseInUse().QueueIndexRequest(std::move(request)); }

bool IsIndexingProcessRunning() {
  const ProcessRecord* process = ProcessByNumber(Scheduler().indexingProcess);
  return process && !process->ended();
}

void QueueRebuild(int index) {
  DataIndex& descriptor = DataFileInUse().file->indexes[index];
  descriptor.markedForRebuild = false;
  if (descriptor.IsFree()) return;
  // Queued before the field is looked up, so an index whose field is gone or no longer indexed is
  // deleted without a new build.
  QueueIndexDeletion(index);
  const FieldLocation field = LocateField(descriptor.path);
  if (!field || !field.Descriptor().IsIndexed()) return;
  // The build comes after every deletion that it replaces, even where two indexes serve one field
  // (a deletion that failed leaves its index beside the new one): a deletion whose build has been
  // served already would take the field's index away for good.
  for (KeyPath& path : PathsToField(*field.fields, field.field)) {
    IndexRequest build{.path = std::move(path)};
    // With indexes 2 and 5 on one field, the first call leaves "delete 2, build"; the second
    // withdraws that build and leaves "delete 2, delete 5, build".
    DatabaseInUse().WithdrawIndexRequest(build);
    Queue(std::move(build));
  }
}

}  // namespace

void QueueIndexBuildsForField(const FieldArray& fields, int field) {
  for (KeyPath& path : PathsToField(fields, field)) Queue({.path = std::move(path)});
}

void QueueIndexDeletion(int index) {
  if (index != kNoIndex) Queue({.kind = IndexRequest::Kind::kDelete, .index = index});
}

void QueueIndexRebuildsOfTable(int table) {
  for (int index = 1; index <= IndexCount(); ++index) {
    if (DataFileInUse().file->indexes[index].path.table == table) QueueRebuild(index);
  }
}

void CancelIndexBuildsForField(const FieldArray& fields, int field) {
  for (const KeyPath& path : PathsToField(fields, field)) {
    // The request of a running build is marked taken and cannot be withdrawn, so the build is
    // asked to stop.
    if (IndexQueue().building == path) {
      DatabaseInUse().CancelIndexBuild();
    } else {
      DatabaseInUse().WithdrawIndexRequest(IndexRequest{.path = path});
    }
  }
}

void QueueMissingIndexBuilds(const FieldArray& fields) {
  ForEachField(fields, [](const FieldArray& owner, int number) {
    if (owner[number].IsIndexed() && owner[number].Has(kFieldIndexMissing)) {
      QueueIndexBuildsForField(owner, number);
    }
  });
}

void LinkIndexesToFields() {
  for (StructureTableEntry& table : gTableFormEntries) {
    ForEachField(*table.fields, [](FieldArray& owner, int number) {
      FieldDescriptor& field = owner[number];
      // Every link is cleared and every indexed field presumed to lack its index; the loop over
      // the file's indexes then takes the mark off those it finds.
      field.indexNumber = kNoIndex;
      if (field.Has(kFieldIndexed)) field.Set(kFieldIndexMissing);
    });
  }
  for (int number = 1; number <= IndexCount(); ++number) {
    const DataIndex& index = DataFileInUse().file->indexes[number];
    const FieldLocation location = index.IsFree() ? FieldLocation() : LocateField(index.path);
    if (!location) continue;
    FieldDescriptor& field = location.Descriptor();
    // An index with keys of another type than the field's does not count, so the field stays
    // marked and gets a build below.
    if (field.type != index.keyType || !field.IsIndexed()) continue;
    field.Set(kFieldIndexMissing, false);
    // If two indexes fit one field, the higher number is kept, because the loop runs upward.
    field.indexNumber = static_cast<int16_t>(number);
  }
  for (StructureTableEntry& table : gTableFormEntries) QueueMissingIndexBuilds(*table.fields);
}

void StartIndexingIfNeeded() {
  if (IndexQueue().indexRequests.empty() || gServedByCaller || IsIndexingProcessRunning()) return;
  const Str255 name = StandardProcessName(StandardProcess::kIndexing);
  // If the process cannot be created, the number becomes kNoProcess and the requests stay queued
  // for a later call.
  Scheduler().indexingProcess =
      CreateProcess(gRecordUpkeep.indexingProcess, {.name = name, .stackSize = kIndexingStackSize})
          .ValueOr(kNoProcess);
}

Error WaitForIndexRequests() {
  // The indexing process may call this too; without the second test it would wait for its own end.
  while (IsIndexingProcessRunning() && Scheduler().indexingProcess != gCurrentProcessNumber) {
    // Leaves before serving or flushing anything; the indexing process goes on with its work.
    if (gCurrentProcess->abortRequested()) return kErrUserCancelled;
    YieldProcess();
  }
  Error error = kNoErr;
  if (!IndexQueue().indexRequests.empty()) {
    const ScopedValue serving(gServedByCaller, true);
    error = gRecordUpkeep.serveIndexRequests();
  }
  // The flush runs even after serving has failed, and the earlier error is the one returned.
  KeepFirstError(error, FlushCache());
  return error;
}

Error RebuildMarkedIndexes() {
  for (int index = 1; index <= IndexCount(); ++index) {
    if (DataFileInUse().file->indexes[index].markedForRebuild) QueueRebuild(index);
  }
  return WaitForIndexRequests();
}

}  // namespace zq

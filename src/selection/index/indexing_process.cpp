/*
 * Works through the queue of index requests, deleting indexes and building new ones, and records
 * each outcome in the field descriptors. IndexingProcess runs ServeIndexRequests, which takes one
 * request at a time once WaitForTurn finds the queue neither paused nor being served by another
 * process. A field with both kFieldIndexed and kFieldIndexMissing set still wants an index; with
 * both clear, the wish is gone. AskStopIndexing can set gStopAllIndexing, which turns the
 * remaining builds into withdrawals.
 */
#include "selection/index/index.h"
#include "selection/index/index_builder.h"
#include "selection/index/index_state.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/windows/program_window.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr uint32_t kPauseTicks = 60;

// The user wants no further index built from the requests that are queued.
bool gStopAllIndexing = false;

// Passes the error through, so that a call can be wrapped in a return; kNoErr shows nothing.
Error ReportStructureFailure(Error error) {
  if (error)
    ReportNamedError(ErrorClassIndex::kWriteNewFile, error, StructureInUse().structureName);
  return error;
}

Error WithdrawIndex(const FieldLocation& location, bool buildLater) {
  FieldDescriptor& field = location.Descriptor();
  field.indexNumber = kNoIndex;
  field.Set(kFieldIndexed, buildLater);
  field.Set(kFieldIndexMissing, buildLater);
  return ReportStructureFailure(WriteFieldArray(*location.fields));
}

Error ServeDeletion(int index) {
  if (index < 1 || index > IndexCount() || DataFileInUse().file->indexes[index].IsFree())
    return kNoErr;
  // A field whose index is only being replaced never stops counting as indexed, so that a crash
  // between the two steps does not lose the wish for it.
  const IndexRequest replacement{.path = DataFileInUse().file->indexes[index].path};
  const FieldLocation location = ResolveSubfieldPath(replacement.path);
  if (location && location.Descriptor().indexNumber == index &&
      std::ranges::count(IndexQueue().indexRequests, replacement) > 0) {
    // ClearIndexFlagEverywhere finds fields by index number. With 3 being replaced, the field
    // gives up its 3 here, so the sweep for 3 passes it by and kFieldIndexed stays set.
    location.Descriptor().indexNumber = kNoIndex;
    location.Descriptor().Set(kFieldIndexMissing);
  }

  const ScopedIndexLock lock(index);
  Error error = DeleteIndexStorage(index);
  // The fields are cleared even if deleting the storage failed.
  KeepFirstError(error, ClearIndexFlagEverywhere(index));
  return error;
}

Error ServeBuild(const IndexFieldPath& path) {
  const FieldLocation location = ResolveSubfieldPath(path);
  if (!location) return kNoErr;
  FieldDescriptor& field = location.Descriptor();
  if (field.IsSubtable() || HasUsableIndex(field)) return kNoErr;
  if (gStopAllIndexing || !IsIndexableType(field.type)) return WithdrawIndex(location, false);

  const int index = AddIndexToDataFile(field.type, path);
  Error error = index == kNoIndex ? kErrNoRoomForIndex : kNoErr;
  if (!error) {
    // Set before the field names the index: until a build state exists, this flag makes
    // IsLeftToBuilder keep key changes out of the tree.
    DataFileInUse().file->indexes[index].incomplete = true;
    field.indexNumber = index;
    field.Set(kFieldIndexed);
    field.Set(kFieldIndexMissing, false);
    error = BuildIndexFromSortedKeys(path, index);
  }
  if (!error) return ReportStructureFailure(WriteFieldArray(*location.fields));

  // Only the user's own decision gives up the index. After a failure or a quit it is built again
  // when the database is next opened.
  const bool givenUp = error == kErrUserCancelled && !gCurrentProcess->abortRequested();
  // The field lets go of the index before its storage is deleted. A failure in this cleanup is
  // dropped, so that the caller gets the error that ended the build.
  IgnoreError(WithdrawIndex(location, !givenUp));
  // An abort may be what ended the build, so the mark is lowered while the storage is deleted.
  const ScopedMember undisturbed(gCurrentProcess->marks, ProcessMark::kAbortRequested, false);
  if (const ScopedIndexLock lock(index); lock) IgnoreError(DeleteIndexStorage(index));
  return error;
}

// False when the process is asked to abort meanwhile.
bool WaitForTurn() {
  const auto serves = [](const IndexProcessState& state) { return state.servingRequests; };
  while (!gCurrentProcess->abortRequested() &&
         (IndexQueue().paused || FindOtherIndexState(serves))) {
    if (IndexQueue().paused) SetProcessWakeTime(CurrentProcessNumber(), kPauseTicks);
    YieldProcess();
  }
  // The abort may have been asked for during the last yield, so it is read again.
  return !gCurrentProcess->abortRequested();
}

}  // namespace

bool AskStopIndexing() {
  Question question;
  question.form = "StopIndexing";
  question.otherButtons = {"bStop", "bStopAll"};
  const std::string button = AskQuestion(question).otherButton;
  // A request to abort counts as stopping everything, whichever button was chosen.
  gStopAllIndexing = button == "bStopAll" || gCurrentProcess->abortRequested();
  return gStopAllIndexing || button == "bStop";
}

Error ClearIndexFlagEverywhere(int index) {
  Error error = kNoErr;
  bool changed = false;
  for (int table = 1; table <= TableCount(); ++table) {
    ForEachField(*TableFields(table), [&](FieldArray& fields, int number) {
      if (!fields[number].IsIndexed() || fields[number].indexNumber != index) return;
      changed = true;
      KeepFirstError(error, WithdrawIndex({&fields, number}, false));
    });
  }
  if (changed) KeepFirstError(error, ReportStructureFailure(FlushDatabaseVolumes()));
  return error;
}

Error ServeIndexRequests() {
  Error error = kNoErr;
  while (!IndexQueue().indexRequests.empty()) {
    if (!WaitForTurn()) return kErrUserCancelled;
    // WaitForTurn yields, and the queue may have been emptied meanwhile.
    if (IndexQueue().indexRequests.empty()) break;
    // Holds other processes in WaitForTurn for this one request; the turn can pass on between
    // requests.
    const ScopedValue serving(IndexState().servingRequests, true);

    // The request stays in the queue, as taken, so that those who wait see that work remains.
    const IndexRequest request = DatabaseInUse().TakeFirstIndexRequest();
    if (request.kind == IndexRequest::Kind::kDelete) {
      // A failed request does not end the loop: the first error is kept for the caller.
      KeepFirstError(error, ServeDeletion(request.index));
    } else if (request.kind == IndexRequest::Kind::kBuild) {
      KeepFirstError(error, ServeBuild(request.path));
    }
    DatabaseInUse().DropTakenIndexRequests();
    // With three builds queued and all stopped during the first, the other two are withdrawn
    // unbuilt, and the flag falls after the third, so that later requests are built again.
    if (IndexQueue().indexRequests.empty() || gCurrentProcess->abortRequested())
      gStopAllIndexing = false;
  }
  return error;
}

void IndexingProcess() {
  gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
  YieldProcess();
  gCurrentWindow = nullptr;
  gCurrentProcess->settings.thermometerAllowed = true;
  IgnoreError(ServeIndexRequests());  // it has been shown
  Scheduler().indexingProcess = kNoProcess;
}

}  // namespace zq

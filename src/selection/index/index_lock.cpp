/*
 * Keeps track of which process holds or builds which index. Each process has its own
 * IndexProcessState, and conflicts are found by looking through the states of the others. Locks
 * form a stack per process: the last index locked is the current one, so unlocking must run in
 * reverse order.
 */
#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "shell/process/scheduler.h"
#include "storage/access/data_access.h"
#include "storage/structure/field_array.h"

namespace zq {

IndexProcessState& IndexState() { return gCurrentProcess->State<IndexProcessState>(); }

IndexProcessState* FindOtherIndexState(const std::function<bool(const IndexProcessState&)>& test) {
  for (int number = 1; number <= ProcessCount(); ++number) {
    const ProcessRecord* process = ProcessByNumber(number);
    if (!process || process == gCurrentProcess) continue;
    IndexProcessState* state = process->FindState<IndexProcessState>();
    if (state && test(*state)) return state;
  }
  return nullptr;
}

IndexBuildState* FindIndexBuild(int index) {
  const auto builds = [index](const IndexProcessState& state) {
    return state.build && state.build->index == index;
  };
  // The search skips the running process, so its own build is tested first. The pointer leads into
  // that process's state and is good only while the build lasts.
  IndexProcessState* state = builds(IndexState()) ? &IndexState() : FindOtherIndexState(builds);
  return state ? &*state->build : nullptr;
}

// Only other processes are waited for, so a process may lock an index it already holds. The number
// is checked after the wait, since indexes may change while others run.
bool LockIndex(int index) {
  const auto holds = [index](const IndexProcessState& state) {
    return std::ranges::count(state.heldIndexes, index) > 0;
  };
  while (FindOtherIndexState(holds)) YieldProcess();
  if (index < 1 || index > IndexCount()) return false;
  IndexState().heldIndexes.push_back(index);
  gCurrentProcess->indexBusyWord = index;
  return true;
}

void UnlockIndex() {
  std::vector<int>& held = IndexState().heldIndexes;
  // The busy word keeps its number when the last lock goes: after locking 3 and 5, two unlocks
  // leave 3, which CurrentIndexNumber then still returns.
  if (!held.empty()) held.pop_back();
  if (!held.empty()) gCurrentProcess->indexBusyWord = held.back();
}

int CurrentIndexNumber() {
  const std::vector<int>& held = IndexState().heldIndexes;
  return held.empty() ? gCurrentProcess->indexBusyWord : held.back();
}

HeldIndex::HeldIndex(int number) : number_(number), file_(DataFileInUse().file.get()) {}

DataIndex& HeldIndex::Descriptor() const { return file_->indexes[number_]; }

bool HasUsableIndex(const FieldDescriptor& field) {
  const int number = field.indexNumber;
  if (!field.IsIndexed() || field.Has(kFieldIndexMissing) || number < 1 || number > IndexCount()) {
    return false;
  }
  const DataIndex& index = DataFileInUse().file->indexes[number];
  // The number was checked above, before it is used as a subscript.
  return index.keyType == field.type && !index.markedForRebuild && !index.incomplete;
}

}  // namespace zq

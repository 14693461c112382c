/*
 * Makes, opens, ends and looks up process records and manages the states attached to them.
 * CreateProcess starts a stack through the scheduler, opens its record and may yield until the
 * body reports itself running; ProcessCleanup runs the ending hooks, destroys the states and marks
 * the record ended. Both paths run their hooks with the record in question made current, so hook
 * code can use gCurrentProcess. gLiveProcessCount goes up in OpenProcessRecord and down in
 * ProcessCleanup.
 */
#include "shell/process/process.h"

#include <cassert>

#include "foundation/memory/handles.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/text_compare.h"
#include "platform/memory/byte_reader.h"
#include "shell/process/scheduler.h"
#include "shell/process/scheduler_entry.h"
#include "shell/windows/program_window.h"

namespace zq {

void ProcessStates::Adopt(size_t slot, void* state, Destructor destroy) {
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  slots_[slot] = state;
  owned_.push_back({slot, destroy});
}

void ProcessStates::Clear() {
  // A destructor may use other states, and so make them anew.
  while (!owned_.empty()) {
    const Owned last = owned_.back();
    owned_.pop_back();
    // The slot is emptied before the destructor runs, so a Get for the same type from inside it
    // makes a new state instead of returning the dying one. That state is appended to owned_, and
    // the loop destroys it too.
    last.destroy(std::exchange(slots_[last.slot], nullptr));
  }
}

void ProcessRecord::EnterPhase(ProcessPhase next) {
  switch (next) {
    case ProcessPhase::kEnded: assert(states.Empty()); break;
    case ProcessPhase::kStarting:
      assert(phase == ProcessPhase::kEnded && states.Empty() && marks.Empty());
      assert(processNumber != kNoProcess);
      break;
    case ProcessPhase::kRunning: assert(phase != ProcessPhase::kEnded); break;
  }
  phase = next;
}

Str255 StandardProcessName(StandardProcess process) {
  constexpr ResourceId kProcessNames = 170;
  return GetIndexedString(kProcessNames, static_cast<int>(process));
}

void OpenProcessRecord(int number, const ProcessOptions& options) {
  SchedulerEntry& entry = *FindSchedulerEntry(number);
  ProcessRecord& record = entry.record;
  entry.marks.Add(SchedulerMark::kHasRecord);
  record.processNumber = record.schedulerNumber = number;
  record.name = options.name;
  record.settings.abortable = options.abortable;
  // Comes after the number is set, as EnterPhase asserts that, along with empty states and marks.
  record.EnterPhase(ProcessPhase::kStarting);
  ++gLiveProcessCount;
  const ScopedProcessRecord current(record);
  const ScopedValue currentNumber(gCurrentProcessNumber, number);
  RunProcessHooks(&ProcessHooks::created);
}

Result<int> CreateProcess(ProcessBody body, const ProcessOptions& options) {
  if (!body) {
    SchedulerEntry* own = FindSchedulerEntry(gCurrentProcessNumber);
    if (!own || own->hasRecord()) return kNoProcess;
    OpenProcessRecord(gCurrentProcessNumber, options);
    own->record.EnterPhase(ProcessPhase::kRunning);
    // OpenProcessRecord puts the former record back as current when it returns, so the new one is
    // installed here to stay.
    gCurrentProcess = &own->record;
    return gCurrentProcessNumber;
  }

  int number;
  {
    // Only the first process takes over the window that is current.
    const ScopedValue window(gCurrentWindow, gLiveProcessCount == 0 ? gCurrentWindow : nullptr);
    // gCurrentWindow is swapped per process without being zeroed, so the new process inherits the
    // value it has during this call.
    number = StartProcess(std::move(body), options.sliceUnits, options.stackSize);
  }
  if (Error error = RecordLayerError(number == kNoProcess ? kErrMemoryFull : kNoErr)) return error;
  OpenProcessRecord(number, options);
  if (!options.waitForStart) return number;

  SchedulerEntry& entry = *FindSchedulerEntry(number);
  const ScopedMember creating(gCurrentProcess->marks, ProcessMark::kCreatingProcess);
  const ScopedMember awaited(entry.marks, SchedulerMark::kAwaited);
  while (entry.record.startPending()) YieldProcess();
  return entry.record.ended() ? kNoProcess : number;
}

void ProcessCleanup(int processNumber) {
  const int number = processNumber < 0 ? gCurrentProcessNumber : processNumber;
  SchedulerEntry* entry = FindSchedulerEntry(number);
  if (!entry || entry->record.ended()) return;
  if (processNumber < 0) MarkCleanedUp(*entry);

  const ScopedProcessRecord current(entry->record);
  const ScopedValue currentNumber(gCurrentProcessNumber, number);
  // The hooks come first, as they may still use the states. Clear must come before EnterPhase,
  // which asserts that none are left.
  RunProcessHooks(&ProcessHooks::ending);
  entry->record.states.Clear();
  entry->record.EnterPhase(ProcessPhase::kEnded);
  --gLiveProcessCount;
}

ProcessRecord* ProcessByNumber(int processNumber) {
  SchedulerEntry* entry = FindSchedulerEntry(processNumber);
  return entry ? &entry->record : nullptr;
}

std::vector<ProcessRecord*> LiveProcesses() {
  std::vector<ProcessRecord*> live;
  for (int number = 1; number <= ProcessCount(); ++number) {
    if (!ProcessByNumber(number)->ended()) live.push_back(ProcessByNumber(number));
  }
  return live;
}

int FindProcessByName(std::string_view name) {
  int found = kNoProcess;
  for (const ProcessRecord* process : LiveProcesses()) {
    // The search goes on after a match: with matches at 2 and 5 the result is 5.
    if (CompareTextWildcard(process->name, name) == TextOrder::kEqual)
      found = process->processNumber;
  }
  return found;
}

int32_t GetStackSizeResource(int16_t id) {
  const int32_t size = ByteReader(TbxGetResource("ZSTK"_cc, id).Span(), kNativeOrder).I32();
  // A size of zero or less gives the default of 50000.
  return size > 0 ? size : ProcessOptions().stackSize;
}

}  // namespace zq

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/system/enum_set.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"
#include "platform/text/pstring.h"

// Everything in the program runs in cooperative processes on one thread. A process has a record
// (this header), a scheduler entry with its stack (scheduler.h) and one number that names both.

namespace zq {

struct Window;

// Numbers count from 1; the first process of a run is the user process.
inline constexpr int kNoProcess = 0;
inline constexpr int kUserProcess = 1;

// The states that the subsystems keep for one process, at most one of each type.
class ProcessStates : Pinned {
 public:
  ~ProcessStates() { Clear(); }

  template <class T>
  T* Find() const {
    return kSlot<T> < slots_.size() ? static_cast<T*>(slots_[kSlot<T>]) : nullptr;
  }
  template <class T>
  T& Get() {
    if (T* state = Find<T>()) [[likely]]
      return *state;
    T* state = new T();
    Adopt(kSlot<T>, state, [](void* made) { delete static_cast<T*>(made); });
    return *state;
  }
  bool Empty() const { return owned_.empty(); }
  // Destroys the states, the newest first.
  void Clear();

 private:
  using Destructor = void (*)(void*);
  struct Owned {
    size_t slot;
    Destructor destroy;
  };

  void Adopt(size_t slot, void* state, Destructor destroy);

  static inline size_t slotCount_ = 0;
  template <class T>
  static inline const size_t kSlot = slotCount_++;

  std::vector<void*> slots_;
  std::vector<Owned> owned_;
};

// The life of a process record, and the function that moves it on:
//   ended    -> starting  OpenProcessRecord makes it the record of a live process; a creator that
//                         waits for the start yields until the record leaves this phase
//   starting -> running   the body, once it has set itself up (EnterPhase); a record made for the
//                         calling stack is running at once
//   starting or running -> ended  ProcessCleanup, which has destroyed its states; the scheduler
//                         also gives a fresh entry's record this phase until it is opened
// The scheduler's stand-in record is running from the start and never ends.
enum class ProcessPhase : uint8_t { kEnded, kStarting, kRunning };

// Beside its phase a record carries marks, which the process and others set and clear while it
// runs, most of them for the length of one call or one dialog.
enum class ProcessMark : uint8_t {
  kCreatingProcess,  // inside CreateProcess: the time-slice check does not switch away
  // Asks the process to stop: wait loops, alerts, dialogs and the thermometer give up.
  kAbortRequested,
  kInDialogContext,  // it runs a dialog
  kInTransaction,    // it has an open transaction
  kPrinting,         // it prints with a preview
};

// What the process's creator and its own code choose for it.
struct ProcessSettings {
  bool abortable = true;
  bool messagesOff = false;  // no thermometer, status texts or cursor changes
  bool thermometerAllowed = true;
  bool eventCallFlag = true;  // cleared by processes that show no windows of their own
};

// What several subsystems must know of a process. What only one of them needs goes into a struct
// of its own, reached through State().
struct ProcessRecord : Pinned {
  // Made at the first use and destroyed by ProcessCleanup, with this record current.
  template <class T>
  T& State() {
    return states.Get<T>();
  }
  // Null when the process has not used the state yet.
  template <class T>
  T* FindState() const {
    return states.Find<T>();
  }

  bool ended() const { return phase == ProcessPhase::kEnded; }
  // The creator waits until the body leaves this phase.
  bool startPending() const { return phase == ProcessPhase::kStarting; }
  bool creatingProcess() const { return marks.Has(ProcessMark::kCreatingProcess); }
  bool abortRequested() const { return marks.Has(ProcessMark::kAbortRequested); }
  bool inDialogContext() const { return marks.Has(ProcessMark::kInDialogContext); }
  bool inTransaction() const { return marks.Has(ProcessMark::kInTransaction); }
  // Between a print job's first page and its end.
  bool printingFlag() const { return marks.Has(ProcessMark::kPrinting); }
  // Moves the record to the phase, whose invariants it asserts.
  void EnterPhase(ProcessPhase next);

  int processNumber = kNoProcess;
  int schedulerNumber = kNoProcess;  // the same number, or 0 when the start failed
  PString<30> name;
  ProcessPhase phase = ProcessPhase::kRunning;
  EnumSet<ProcessMark> marks;
  ProcessSettings settings;

  // With an error method the reporters store the code and show nothing.
  bool errorMethodInstalled = false;
  Error errorMethodCode = kNoErr;
  int indexBusyWord = 0;  // the index being worked on, from 1, for error reports
  int okValue = 0;

  int thermometerNesting = 0;
  int thermometerDrawnLevel = 1;  // the nesting whose updates are shown
  uint32_t thermometerStep = 0;   // an update counts only when `count & thermometerStep` is 0

  int dialogNesting = 0;
  Window* processWindow = nullptr;
  Window* processPaletteWindow = nullptr;  // shown only while the process is in front
  Rect drawingRect;
  Rect entryArea;  // the window less its scroll bars

  ProcessStates states;
};

// Stands in while no process exists, so that gCurrentProcess is never null.
inline ProcessRecord gSchedulerRecord;
inline ProcessRecord* gCurrentProcess = &gSchedulerRecord;
// 0 on the scheduler's own stack.
inline int gCurrentProcessNumber = kNoProcess;
inline int gLiveProcessCount = 0;

inline int CurrentProcessNumber() { return gCurrentProcessNumber; }
inline ProcessRecord& CurrentProcess() { return *gCurrentProcess; }

// A body enters ProcessPhase::kRunning once it has set itself up. Returning from it is the
// same as TerminateCurrentProcess.
using ProcessBody = std::function<void()>;

struct ProcessOptions {
  std::string_view name;
  int32_t stackSize = 50000;  // nominal; the real stack is many times as large
  int sliceUnits = 1;         // of 16 ms
  bool abortable = true;
  bool waitForStart = true;
};

// The items of string list 170, which names the standard processes.
enum class StandardProcess { kFlush = 1, kUser = 2, kSerialPort = 5, kIndexing = 6 };
Str255 StandardProcessName(StandardProcess process);

// The number of the new process; 0 when it ended before it had started. The reason it could not
// be made is returned, and also left in gLayerError. An empty body makes a record for the calling
// stack, which was started with StartProcess (0 when that stack has one already).
Result<int> CreateProcess(ProcessBody body, const ProcessOptions& options);

// Frees what a process owns and marks its record ended; nothing when it has ended already. A
// negative number names the running process, which is then given no more forwarded calls.
void ProcessCleanup(int processNumber);

// The highest number in use so far, and the record of a number: null outside 1..ProcessCount().
int ProcessCount();
ProcessRecord* ProcessByNumber(int processNumber);
// The records that have not ended, in number order.
std::vector<ProcessRecord*> LiveProcesses();
// The highest live process whose name matches; the name may hold the wildcard.
int FindProcessByName(std::string_view name);

// The stack size kept in a 'ZSTK' resource; the usual size when there is none.
int32_t GetStackSizeResource(int16_t id);

// Makes another process's record the current one for a scope that does not yield.
class [[nodiscard]] ScopedProcessRecord : Pinned {
 public:
  explicit ScopedProcessRecord(ProcessRecord& record) : current_(gCurrentProcess, &record) {}

 private:
  ScopedValue<ProcessRecord*> current_;
};

}  // namespace zq

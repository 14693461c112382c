#pragma once

#include "platform/memory/bytes.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/system/fiber.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"

// What the scheduler keeps of each process. Not for use outside this folder.

namespace zq {

struct Port;

// The values of the per-process globals while their process is not running.
struct SavedGlobals {
  // As they are now; `forNewProcess` zeroes those that are not inherited.
  static SavedGlobals Capture(bool forNewProcess = false);
  void Install() const;

  Bytes values;
  Port* port = nullptr;
  ResFileRef resourceFile = kNoResFile;
};

struct SchedulerEntry : Pinned {
  bool InUse() const { return fiber != nullptr; }

  ProcessRecord record;
  std::unique_ptr<Fiber> fiber;
  SavedGlobals globals;
  bool hasRecord = false;
  bool awaited = false;  // its creator is waiting, so the number is not given out again
  int sliceUnits = 1;

  bool justStarted = false;
  bool paused = false;
  bool hidden = false;
  bool waitsForEvent = false;
  bool inForwardedCall = false;
  bool cleanedUp = false;
  bool terminated = false;
  std::optional<Ticks> wakeTick;
  const int16_t* waitFlag = nullptr;
  const int32_t* waitCounter = nullptr;

  Ticks runTicks = 0;
  Ticks ticksAtReset = 0;
};

// Null outside 1..ProcessCount(). An entry keeps its address until its number is given out again.
SchedulerEntry* FindSchedulerEntry(int number);

void RunProcessHooks(void (*ProcessHooks::*hook)());
// Makes the entry's record that of a live process.
void OpenProcessRecord(int number, const ProcessOptions& options);

}  // namespace zq

/*
 * Keeps item bits and one owner lock in plain globals, where a waiter polls and yields until the
 * holder lets go. Testing and taking happen without a yield between them, which is what makes them
 * one step among cooperating processes.
 */
#include "storage/access/engine_locks.h"

#include <set>

#include "shell/process/scheduler.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

// Records no holder, so a process that takes a bit it already holds waits for itself forever.
std::set<std::pair<EngineLockSet, int>> gHeldLocks;

const ProcessRecord* gDatabaseOwner = nullptr;
int gDatabaseLockDepth = 0;

bool InFlushProcess() {
  return Scheduler().flushProcess != kNoProcess &&
         Scheduler().flushProcess == gCurrentProcessNumber;
}

}  // namespace

void AcquireEngineLock(EngineLockSet set, int number) {
  if (InFlushProcess()) return;
  while (!gHeldLocks.insert({set, number}).second) YieldProcess();
}

void ReleaseEngineLock(EngineLockSet set, int number) {
  if (!InFlushProcess()) gHeldLocks.erase({set, number});
}

bool IsEngineLockHeld(EngineLockSet set, int number) { return gHeldLocks.contains({set, number}); }

bool IsAnyEngineLockHeld() { return !gHeldLocks.empty(); }

void ClearEngineLocks() { gHeldLocks.clear(); }

void LockDatabaseForProcess() {
  if (StorageState().outsideDatabaseLock) return;
  while (gDatabaseOwner && gDatabaseOwner != gCurrentProcess) YieldProcess();
  gDatabaseOwner = gCurrentProcess;
  ++gDatabaseLockDepth;
}

void UnlockDatabaseForProcess() {
  if (StorageState().outsideDatabaseLock || gDatabaseOwner != gCurrentProcess) return;
  // Two locks need two unlocks: the depth goes 2, 1, 0, and only at 0 may another process enter.
  if (--gDatabaseLockDepth == 0) gDatabaseOwner = nullptr;
}

void AbandonDatabaseLock() {
  if (gDatabaseOwner != gCurrentProcess) return;
  gDatabaseOwner = nullptr;
  gDatabaseLockDepth = 0;
}

}  // namespace zq

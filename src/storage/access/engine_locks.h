#pragma once

#include "platform/system/scoped.h"

// Bit locks, for a process that yields while an item is half changed. The flush never waits for a
// bit: it passes the item over and comes back. It takes none either, because a pass of the flush
// does not yield, and for the same reason the engine's own operations need none.

namespace zq {

enum class EngineLockSet {
  kCachedTables,      // by table: its record images
  kCachedIndexes,     // by index: its pages
  kAddressTables,     // by table: its address index and pages
  kIndexPageTables,   // by index: its directory and table pages
  kIndexDescriptors,  // by index
  kSegments,          // by segment: its bitmap
};

// Yields until the bit is free, and takes it.
// Neither call does anything in the flush process.
void AcquireEngineLock(EngineLockSet set, int number);
void ReleaseEngineLock(EngineLockSet set, int number);
bool IsEngineLockHeld(EngineLockSet set, int number);
bool IsAnyEngineLockHeld();
// Frees every bit, for when their holders were ended from outside.
void ClearEngineLocks();

class [[nodiscard]] ScopedEngineLock : Pinned {
 public:
  ScopedEngineLock(EngineLockSet set, int number) : set_(set), number_(number) {
    AcquireEngineLock(set, number);
  }
  ~ScopedEngineLock() { ReleaseEngineLock(set_, number_); }

 private:
  EngineLockSet set_;
  int number_;
};

// The database owner lock lets one process at a time save or delete. Its owner may take it again.
void LockDatabaseForProcess();
void UnlockDatabaseForProcess();
// Lets go of it, however often it was taken, if the running process is the owner.
void AbandonDatabaseLock();

class [[nodiscard]] ScopedDatabaseLock : Pinned {
 public:
  ScopedDatabaseLock() { LockDatabaseForProcess(); }
  ~ScopedDatabaseLock() { UnlockDatabaseForProcess(); }
};

}  // namespace zq

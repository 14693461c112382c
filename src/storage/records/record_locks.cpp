/*
 * Keeps one map from table and record number to the process that holds the record. A free record
 * has no entry, and kNoProcess is never stored as an owner. The process hook drops a process's
 * entries when it ends, and ShowRecordInUse reads the map to choose its message.
 */
#include "storage/records/record_locks.h"

#include <map>

#include "foundation/resources/indexed_strings.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"
#include "shell/reporting/alerts.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

constexpr StringItem kTableBusyText{176, 2};
constexpr StringItem kRecordLockedText{176, 3};
constexpr StringItem kRecordGoneText{176, 4};

std::map<std::pair<int, int32_t>, int> gRecordLockOwners;  // by table and record

// Goes by gCurrentProcess, so the ending process must still be the current one when the hook runs.
void ReleaseOwnLocks() {
  std::erase_if(gRecordLockOwners,
                [](const auto& lock) { return lock.second == gCurrentProcess->processNumber; });
}
const ProcessHookRegistration kHooks({.ending = ReleaseOwnLocks});

}  // namespace

// A new owner replaces the old one without a check; a caller that must respect a lock asks
// RecordLockOwner first.
void SetRecordLockOwner(int table, int32_t record, int processNumber) {
  gRecordLockOwners.erase({table, record});
  if (processNumber != kNoProcess) gRecordLockOwners[{table, record}] = processNumber;
}

int RecordLockOwner(int table, int32_t record) {
  const auto lock = gRecordLockOwners.find({table, record});
  return lock == gRecordLockOwners.end() ? kNoProcess : lock->second;
}

int32_t CountLockedRecords(int table, int processNumber, bool own) {
  const ProcessRecord* process = ProcessByNumber(processNumber);
  if (processNumber != kNoProcess && (!process || process->ended())) return 0;
  return std::ranges::count_if(gRecordLockOwners, [&](const auto& lock) {
    return lock.first.first == table && (!process || (lock.second == processNumber) == own);
  });
}

void ResetRecordLocks() { gRecordLockOwners.clear(); }

void ShowRecordInUse(int table) {
  if (TableState(table).tableBusy) return ShowAlert(GetIndexedString(kTableBusyText));
  const int32_t record = TableState(table).currentRecordNumber;
  const int owner = RecordLockOwner(table, record);
  // An unowned record is reported as gone only if its number is a stored one and its address is
  // below 1.
  if (owner == kNoProcess && record >= 0 && GetRecordAddress(record, table).address < 1) {
    return ShowAlert(GetIndexedString(kRecordGoneText));
  }
  ShowRecordLockedDialog(GetIndexedString(kRecordLockedText), owner);
}

}  // namespace zq

#pragma once

#include "platform/files/files.h"
#include "platform/system/error.h"
#include "shell/plugins/zq_modules.h"

// The backup launcher: a process that waits until the database is quiet and then hands its files
// to an outside backup module. The journal variant first begins the journal afresh, keeping the old
// one under its name with ".2" appended for the module. Only one backup process exists at a time.

namespace zq {

enum class BackupKind { kPlain = 1, kJournal = 2 };

// The module's entry. Nothing of the program sets it; without it nothing is called.
inline ZqBackupEntry gBackupModuleEntry = nullptr;
inline bool gBackupDisabled = false;
inline int gBackupProcessNumber = 0;
// While set, indexing and new transactions wait.
inline bool gBackupInProgress = false;

// 0 when started; -2 while backups are disabled, -1 while one runs; 0 and nothing for another kind.
int StartBackup(int kind);
// Each gives the new process's number, which is also the backup process's.
int StartBackupProcess();
int StartJournalBackupProcess();
bool DatabaseActivityPending();

// The steps of the journal variant, for the process and for the tests. False after a failure,
// which has been shown, and which left the old journal open under its own name.
struct JournalRollover {
  FileRef oldJournal = FileRef::kNone;  // the old journal, open under its ".2" name
};
Result<JournalRollover> RollJournalOver();
void CallBackupModule(ZqBackupModuleBlock& block);
ZqBackupModuleBlock MakeBackupModuleBlock(bool fromPlainBackup, FileRef journal);

}  // namespace zq

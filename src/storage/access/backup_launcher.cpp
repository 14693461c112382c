/*
 * Runs a backup in a process of its own, with gBackupProcessNumber barring a second one until the
 * first has ended. Both process bodies wait in WaitForBackupTime until neither indexing nor a user
 * process's transaction is under way, then fill a module block from the open database and pass it
 * to gBackupModuleEntry. The plain body holds indexing and transactions back before it waits; the
 * journal body instead swaps the journal through RollJournalOver and closes the old file once the
 * module returns.
 */
#include "storage/access/backup_launcher.h"

#include <cstring>

#include "foundation/resources/checked_resources.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/system/scoped.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "shell/process/events.h"
#include "shell/process/process.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/settings/font_settings.h"
#include "shell/windows/window_list.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/index_requests.h"
#include "storage/access/journal.h"
#include "storage/access/transactions.h"
#include "storage/cache/flush.h"
#include "storage/open/open_database.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr StringItem kBackupProcessName{200, 3};
constexpr StringItem kWaitingText{200, 4};
constexpr StringItem kNoJournal{200, 5};
constexpr int16_t kRolloverFailures = 211;
constexpr int16_t kBackupStackId = 6;
constexpr FourCC kJournalType = "ZLOG"_cc;
constexpr FourCC kBackupTimeLimit = "BkTm"_cc;
constexpr std::string_view kOldJournalSuffix = ".2";
constexpr int kFirstUserProcess = 4;
// The window's top is 110 above the frame's bottom and it is 70 high, which leaves a gap of 40
// below it.
constexpr int kWaitWindowWidth = 300, kWaitWindowHeight = 70, kAboveBottom = 110;
constexpr Ticks kWaitStep = 30;
constexpr Rect kWaitingTextBox{10, 10, 60, 290};
constexpr RGBColor kWaitingTextColour{0xDD00, 0x0800, 0x0600};  // red

// The ways a rollover fails, each shown with its text of 'STR#' 211.
enum class RolloverFailure { kRename = 1, kCreate = 2, kOpen = 3 };

// The widths of the block's names: a length byte and the characters, then a pad byte that the
// module does not read as part of the name.
constexpr size_t kFileNameField = 81, kJournalNameField = 41;

// Cuts the text to what a field of that width holds, its length byte included.
void CopyPString(unsigned char* to, size_t size, std::string_view text) {
  // One byte of the width goes to the length, so a field of 81 holds at most 80 characters: a name
  // of 100 is cut to 80, and to[0] is 80. A width above 256 would give lengths that do not fit
  // that byte.
  const size_t length = std::min(text.size(), size - 1);
  to[0] = static_cast<unsigned char>(length);
  std::memcpy(to + 1, text.data(), length);
}

void DoNothing(void*, void*) {}

// The limit in ticks of resource 'BkTm' 0, when it is exactly one long.
std::optional<Ticks> BackupTimeLimit() {
  const RawHandle limit = GetResource(kBackupTimeLimit, 0);
  // Without a value the caller waits with no limit of time.
  if (!limit || limit.Size() != 4) return std::nullopt;
  ByteReader in(limit.Span(), ByteOrder::kBig);
  return static_cast<Ticks>(in.U32());
}

// A small window near the bottom of the frame says why the backup waits.
bool WaitForBackupTime() {
  gCurrentProcess->settings.thermometerAllowed = true;
  if (DatabaseActivityPending()) {
    const std::optional<Ticks> limit = BackupTimeLimit();
    const Ticks start = TbxTickCount();
    const Rect client = GetFrameClientRect();
    const Rect bounds = Rect::FromSize(
        {client.left + (client.Width() - kWaitWindowWidth) / 2, client.bottom - kAboveBottom},
        kWaitWindowWidth, kWaitWindowHeight);
    Window* window = TbxNewWindow({.bounds = bounds, .definition = kShadowBoxWindow});
    const auto draw = [](Window* drawn) {
      const ScopedPort port(drawn);
      TbxSetFont({ProgramFonts().defaultFont, ProgramFonts().defaultTextSize, kFacePlain});
      TbxRGBForeColor(kWaitingTextColour);
      TbxTextBox(GetIndexedString(kWaitingText).View(), kWaitingTextBox);
      TbxRGBForeColor(kBlackRGB);
    };
    RegisterProcessWindow(window).drawProc = draw;
    // Drawn once directly, so that the text is up before the loop first asks for events; later
    // drawing goes through the registered procedure.
    draw(window);
    // The time is looked at only between event calls, so the wait can overrun. With a limit of 100
    // and calls that take their full 30 ticks, the checks at 0, 30, 60 and 90 go on and the one at
    // 120 stops.
    while ((!limit || TbxTickCount() - start <= *limit) && DatabaseActivityPending() &&
           !gCurrentProcess->abortRequested()) {
      EventRecord event;
      GetNextEventForProcess(kEveryEvent, event, kWaitStep);
    }
    // The entry is found by the window's pointer, so it goes while that pointer is still valid.
    UnregisterWindow(window);
    TbxCloseWindow(window);
  }
  // Only BackupLaunchProcess sets this flag, so the journal variant goes on without a flush.
  if (gBackupInProgress) IgnoreError(FlushCache());
  // Asked afresh, because the loop also ends at the limit or on an abort. The state of the
  // database decides, not the way the loop ended.
  return !DatabaseActivityPending();
}

// The journal's header: no entries, the data file's stamp twice and the journal's generation.
Bytes NewJournalHeader(uint64_t stamp, uint32_t generation) {
  // The fields take 4 + 4 + 16 + 4 = 28 bytes, with the generation at offset 24; the rest is
  // padding up to the header's full size.
  ByteWriter out(ByteOrder::kBig);
  out.U32(0);
  out.U32(0);
  for (int copy = 0; copy < 2; ++copy) out.Write<uint64_t>(stamp);
  out.U32(generation);
  out.PadTo(kJournalHeaderSize);
  return out.Finish();
}

// Serves for one rollover. Run notes in the members how far it has come, and Fail reads them to
// know what to undo. After success gJournalFile is the new journal, and the caller owns the old
// one and must close it.
class Rollover {
 public:
  Result<JournalRollover> Run() {
    name_ = gJournalName.ToString();
    aside_ = name_ + std::string(kOldJournalSuffix);
    generation_ = DataFileInUse().file ? DataFileInUse().file->tableList.journalGeneration : 0;
    IgnoreError(TbxFSClose(gJournalFile));
    // Fail closes whatever gJournalFile names, so the closed file must not stay in it.
    gJournalFile = FileRef::kNone;
    // A journal that cannot be renamed stays what it is.
    if (TbxRenameFile(name_, gJournalVolume, aside_)) return Fail(RolloverFailure::kRename);
    Result<FileRef> old = TbxFSOpen(aside_, gJournalVolume, FilePermission::kRead);
    if (!old) return Fail(RolloverFailure::kRename);
    old_ = *old;
    if (TbxCreate(name_, gJournalVolume)) return Fail(RolloverFailure::kCreate);
    // Set only once the file has been made here: when creation fails, Fail must not delete a file
    // that it finds under that name.
    created_ = true;
    Result<FileRef> fresh = TbxFSOpen(name_, gJournalVolume, FilePermission::kReadWrite);
    if (!fresh) return Fail(RolloverFailure::kOpen);
    gJournalFile = *fresh;
    // Keeps the table list in step with the new header: from generation 7, both get 8. Fail puts
    // the saved 7 back.
    if (DataFileInUse().file) ++DataFileInUse().file->tableList.journalGeneration;
    const uint64_t stamp = DataFileInUse().file ? DataFileInUse().file->tableList.stamp : 0;
    // The header goes in first and the entry after it. Each step runs only if the one before
    // succeeded, and a failure of any of the three counts as kOpen.
    Error error = TbxWriteAt(gJournalFile, 0, NewJournalHeader(stamp, generation_ + 1));
    if (!error) error = WriteJournalEntry(JournalOperation::kWriteStructure);
    if (!error) error = TbxFlushFile(gJournalFile);
    if (error) return Fail(RolloverFailure::kOpen);
    return JournalRollover{old_};
  }

 private:
  // Puts the old journal back under its name, open, and the table list as it was.
  Error Fail(RolloverFailure failure) {
    // The string's number is one above the failure's: 2 for kRename, 3 for kCreate, 4 for kOpen.
    ShowAlert(GetIndexedString(kRolloverFailures, int(failure) + 1).View());
    if (gJournalFile != FileRef::kNone) IgnoreError(TbxFSClose(gJournalFile));
    gJournalFile = FileRef::kNone;
    if (old_ != FileRef::kNone) IgnoreError(TbxFSClose(old_));
    // The other two failures come after the renaming. The new file has to go first, since it
    // occupies the name that the old journal takes back.
    if (failure != RolloverFailure::kRename) {
      if (created_) IgnoreError(TbxFSDelete(name_, gJournalVolume));
      IgnoreError(TbxRenameFile(aside_, gJournalVolume, name_));
    }
    if (Result<FileRef> reopened = TbxFSOpen(name_, gJournalVolume, FilePermission::kReadWrite)) {
      gJournalFile = *reopened;
    }
    if (DataFileInUse().file) {
      DataFileInUse().file->tableList.journalGeneration = generation_;
      IgnoreError(WriteTableList());
    }
    return kErrIo;
  }

  std::string name_, aside_;
  uint32_t generation_ = 0;
  FileRef old_ = FileRef::kNone;
  bool created_ = false;
};

// Both bodies leave through this by a ScopeExit, so an early return also lets the next backup
// start.
void EndBackupProcess() {
  gBackupProcessNumber = 0;
  gBackupInProgress = false;
}

void BackupLaunchProcess() {
  gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
  YieldProcess();
  const ScopeExit end(EndBackupProcess);
  const bool wasPaused = DatabaseInUse().PauseIndexing(true);
  // The guards unwind in reverse: transactions are released first, then indexing returns to its
  // earlier state, and the backup's number is cleared last.
  const ScopeExit resume([wasPaused] { DatabaseInUse().PauseIndexing(wasPaused); });
  const ScopedValue transactions(gTransactionsHeld, true);
  gBackupInProgress = true;
  if (!WaitForBackupTime()) return;
  ZqBackupModuleBlock block = MakeBackupModuleBlock(true, FileRef::kNone);
  CallBackupModule(block);
}

void JournalBackupProcess() {
  gCurrentProcess->EnterPhase(ProcessPhase::kRunning);
  const ScopeExit end(EndBackupProcess);
  for (int pass = 0; pass < 5; ++pass) YieldProcess();
  // Checked before the wait, to tell the user at once. RollJournalOver checks again, as the
  // journal may have been closed meanwhile.
  if (gJournalFile == FileRef::kNone) return ShowAlert(GetIndexedString(kNoJournal).View());
  if (!WaitForBackupTime()) return;
  Result<JournalRollover> rollover = RollJournalOver();
  if (!rollover) return;
  ZqBackupModuleBlock block = MakeBackupModuleBlock(false, rollover->oldJournal);
  CallBackupModule(block);
  // The block carries only the file's number, so the file has to stay open until the module has
  // returned.
  IgnoreError(TbxFSClose(rollover->oldJournal));
}

int StartBackupProcessOf(ProcessBody main) {
  const Str255 name = GetIndexedString(kBackupProcessName);
  gBackupProcessNumber = CreateProcess(main, {.name = name.View(),
                                              .stackSize = GetStackSizeResource(kBackupStackId),
                                              .sliceUnits = 1})
                             .ValueOr(kNoProcess);
  return gBackupProcessNumber;
}

}  // namespace

int StartBackupProcess() { return StartBackupProcessOf(BackupLaunchProcess); }
int StartJournalBackupProcess() { return StartBackupProcessOf(JournalBackupProcess); }

int StartBackup(int kind) {
  if (kind != int(BackupKind::kPlain) && kind != int(BackupKind::kJournal)) return 0;
  // A disabled backup is reported ahead of a running one: when both hold, the answer is -2.
  if (gBackupDisabled) return -2;
  if (gBackupProcessNumber != 0) return -1;
  kind == int(BackupKind::kPlain) ? StartBackupProcess() : StartJournalBackupProcess();
  return 0;
}

bool DatabaseActivityPending() {
  if (Scheduler().indexingProcess != kNoProcess) return true;
  for (const ProcessRecord* process : LiveProcesses()) {
    // Processes numbered 1 to 3 do not hold a backup up, whatever their state.
    if (process->processNumber < kFirstUserProcess) continue;
    // A transaction that is being validated has lost its mark while its records are stored.
    const StorageProcessState* storage = process->FindState<StorageProcessState>();
    if (process->inTransaction() || (storage && storage->transactionEnding)) return true;
  }
  return false;
}

Result<JournalRollover> RollJournalOver() {
  if (gJournalFile == FileRef::kNone) return kErrFileNotOpen;
  return Rollover().Run();
}

void CallBackupModule(ZqBackupModuleBlock& block) {
  if (!gBackupModuleEntry) return;
  CallWithResFile([&block] { gBackupModuleEntry(&block); });
}

ZqBackupModuleBlock MakeBackupModuleBlock(bool fromPlainBackup, FileRef journal) {
  ZqBackupModuleBlock block;
  // Comes before any field is set: the names fill only part of their fields, and this makes the
  // bytes behind them zero.
  std::memset(&block, 0, sizeof block);
  CopyPString(block.dataFileName, kFileNameField, DataFileInUse().dataFileName.View());
  block.dataFileVolume = int16_t(DataFileInUse().dataFileVolume);
  CopyPString(block.structureName, kFileNameField, StructureInUse().structureName.View());
  block.structureVolume = int16_t(StructureInUse().structureVolume);
  block.databaseResourceFile = StructureInUse().databaseResFile;
  block.structureResourceFile = int16_t(StructureInUse().structureResFile);
  block.fromPlainBackup = fromPlainBackup ? 1 : 0;
  block.journalFile = int16_t(journal);
  CopyPString(block.journalName, kJournalNameField, gJournalName.View());
  block.journalVolume = int16_t(gJournalVolume);
  // Gives the module a function that it can call without effect, in place of a null pointer.
  block.callback = DoNothing;
  block.three = 3;
  return block;
}

}  // namespace zq

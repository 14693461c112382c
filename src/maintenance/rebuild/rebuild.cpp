#include "maintenance/rebuild/rebuild.h"

#include "foundation/text/string_operations.h"
#include "maintenance/data_file_filler.h"
#include "maintenance/dialogs/operation_dialog.h"
#include "maintenance/rebuild/salvage.h"
#include "maintenance/settle.h"
#include "maintenance/texts.h"
#include "platform/files/short_names.h"
#include "shell/process/run_state.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr char kOldFileMark = '_';
constexpr size_t kMostOldFileMarks = 16;

// So that the structure no longer finds the old file by itself. When the marked name is taken, by
// what an earlier rebuild set aside, the mark is repeated.
Error SetOldFileAside(const FileSpec& old) {
  if (const Error error = RememberDataFilePath(std::nullopt)) return error;
  std::string base = StripShortExtension(old.name).ToString();
  if (base.ends_with(kOldFileMark)) return kNoErr;

  Error error = kErrFileExists;
  for (size_t marks = 1; marks <= kMostOldFileMarks && error == kErrFileExists; ++marks) {
    base += kOldFileMark;
    error = TbxRenameFile(old.name, old.volume, base + ".ZQD");
  }
  return error ? error : TbxFlushVol(old.volume);
}

}  // namespace

Error SalvageIntoNewDataFile() {
  const OperationThermometer operation(GetIndexedString(maintenance_text::kRebuildTitle));
  // A file that cannot be written to can still be salvaged.
  if (!gRebuildNeeded) IgnoreError(SettleOpenDatabase());
  const FileSpec old{gDataFileName, gDataFileVolume};
  const auto created = CreateNewDataFile(DefaultDataFileName(gStructureName, true));
  if (!created) return created.GetError();
  NewDataFile& made = **created;

  // Until the new file is published, a stop deletes it and leaves the database as it was.
  Error error = Salvage(*gDataFile, *made.file).Run();
  if (!error) {
    FinishOperationAlone();
    error = made.Publish();
  }
  if (error) {
    ReportNewFileError(error, made.Name().name);
    return error;
  }

  gDataFileRebuilt = true;
  error = ChangeOverTo(made);
  if (error && error != kErrUserCancelled) return error;
  error = SetOldFileAside(old);
  ReportNewFileError(error, old.name);
  return error;
}

void RebuildDataFile() {
  if (!gRebuildNeeded || ConfirmDialog()) IgnoreError(SalvageIntoNewDataFile());
  if (gRebuildNeeded) {
    ShowAlert(GetIndexedString(maintenance_text::kCannotGoOnWithoutRebuild));
    gLoopExit = true;
  }
}

}  // namespace zq

#include "maintenance/rebuild/rebuild.h"

#include <optional>

#include "foundation/files/volumes.h"
#include "foundation/text/string_operations.h"
#include "maintenance/data_file_filler.h"
#include "maintenance/dialogs/operation_dialog.h"
#include "maintenance/outcome.h"
#include "maintenance/rebuild/salvage.h"
#include "maintenance/settle.h"
#include "maintenance/texts.h"
#include "platform/files/short_names.h"
#include "shell/process/run_state.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_data_file.h"
#include "storage/open/open_database.h"
#include "storage/open/segment_plan.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr char kOldFileMark = '_';
constexpr size_t kMostOldFileMarks = 16;

// The structure remembers the data file that it was last open with, and that is now the new one.
// Otherwise the next opening would offer the old and the new file side by side, without a word of
// which is which. A sibling that is missing or read-only only forgets the old one, as far as it
// can, and the next opening asks.
std::optional<FileSpec> PathToRemember() {
  if (StructureInUse().absentDatabaseResFile || StructureInUse().databaseResFile == kNoResFile)
    return std::nullopt;
  const Result<FileInfo> sibling = TbxGetFInfo(
      SetShortExtension(StructureInUse().structureName, "RSR"), StructureInUse().structureVolume);
  if (!sibling || sibling->readOnly) return std::nullopt;
  return FileSpec{DataFileInUse().dataFileName, DataFileInUse().dataFileVolume};
}

// So that the structure no longer finds the old file by itself. When the marked name is taken, by
// what an earlier rebuild set aside, the mark is repeated.
Error SetOldFileAside(const FileSpec& old, std::string& newName) {
  if (const Error error = RememberDataFilePath(PathToRemember())) return error;
  std::string base = StripShortExtension(old.name).ToString();
  if (base.ends_with(kOldFileMark)) return kNoErr;

  Error error = kErrFileExists;
  for (size_t marks = 1; marks <= kMostOldFileMarks && error == kErrFileExists; ++marks) {
    base += kOldFileMark;
    newName = base + ".ZQD";
    error = TbxRenameFile(old.name, old.volume, newName);
  }
  if (error) return error;
  // Its sibling goes with it, so that the two still belong together under the new name. Where the
  // name is taken, or the rename fails, the old sibling stays: it names no file that is in use.
  const Str255 sibling = SetShortExtension(old.name, "ZQR");
  const std::string setAside = base + ".ZQR";
  if (TbxGetFInfo(sibling, old.volume) && !TbxGetFInfo(setAside, old.volume)) {
    IgnoreError(TbxRenameFile(sibling, old.volume, setAside));
  }
  return TbxFlushVol(old.volume);
}

namespace text = maintenance_text;

// Files that lie beside the old data file under the names of its further segments, and yet are not
// among its segments: what they hold is not saved, which the verdict says.
std::vector<std::string> SegmentsLeftOut(const DataFile& old) {
  std::vector<std::string> names;
  if (old.segments.Count() == 0) return names;
  const Segment& first = old.segments[1];
  for (const FileSpec& file : FilesNamedAsSegmentsOf({first.name, first.volume})) {
    const Str255 path = MakeFullPathName(file.name, file.volume);
    const bool taken = std::ranges::any_of(old.segments, [&](const Segment& segment) {
      return segment.IsOpen() && MakeFullPathName(segment.name, segment.volume) == path;
    });
    if (!taken) names.push_back(file.name.ToString());
  }
  return names;
}

// A file that can be trusted to hold no record is rebuilt into an empty one; any other that gives
// nothing is left in use, since a file without records would only hide it.
bool MayHoldRecords(const DataFile& file) {
  return !file.trusted || std::ranges::any_of(file.tables, [](const DataTable& table) {
    return table.recordCount > 0;
  });
}

Error NothingSaved() {
  RecordOutcome(text::kRebuildTitle, GetIndexedString(text::kNothingSaved).ToString());
  ShowAlert(gLastOutcome->verdict);
  return kErrNothingSaved;
}

// A failure before the new file is published leaves the database as it was.
Error Failed(Error error, bool nothingChanged = true) {
  if (error == kErrUserCancelled) {
    RecordStop(text::kRebuildTitle);
  } else if (error != kErrOpenCancelled) {
    RecordFailure(text::kRebuildTitle, error, nothingChanged);
  }
  return error;
}

// Past the swap the new file is the open one, whatever else fails, and the verdict says what is
// left to do. It names every file of the new data file and of the old one, whose further segments
// keep their names beside the first one set aside, so that nobody deletes part of either.
// An old file that could not be set aside is told here alone, with why: the records are saved all
// the same, so no error comes before.
void RecordRebuilt(int32_t kept, int32_t renumbered, const std::vector<std::string>& oldNames,
                   const std::vector<std::string>& leftOut, Error setAsideError, Error indexError) {
  std::string verdict =
      CountText(kept, text::kRecordKeptIn, text::kRecordsKeptIn) + NamesInVerdict(DataFileNames());
  if (setAsideError) {
    verdict +=
        GetIndexedString(text::kOldFileNotRenamed).ToString() + NameInVerdict(oldNames.front()) +
        GetIndexedString(text::kOldFileKeepsItsName).ToString() + DescribeErrorCode(setAsideError) +
        GetIndexedString(text::kOldFileOpensAgain).ToString();
  } else {
    verdict += GetIndexedString(text::kOldFileIsNow).ToString() + NamesInVerdict(oldNames) + '.';
    if (oldNames.size() > 1) verdict += GetIndexedString(text::kFilesBelongTogether).ToString();
  }
  if (!leftOut.empty()) {
    verdict += GetIndexedString(text::kSegmentsLeftOut).ToString() + NamesInVerdict(leftOut) +
               GetIndexedString(text::kSegmentsLeftOutAdvice).ToString();
  }
  if (renumbered > 0) {
    verdict += ' ' + CountText(renumbered, text::kSharedNumberGiven, text::kSharedNumbersGiven);
  }
  RecordOutcome(text::kRebuildTitle,
                verdict + IndexesLeftToBuild(indexError) + PathNotRememberedNote());
}

}  // namespace

Error SalvageIntoNewDataFile() {
  std::optional<OperationThermometer> operation(std::in_place,
                                                GetIndexedString(text::kRebuildTitle));
  // A file that cannot be written to can still be salvaged.
  if (!DataFileInUse().rebuildNeeded) IgnoreError(SettleOpenDatabase());
  const FileSpec old{DataFileInUse().dataFileName, DataFileInUse().dataFileVolume};
  // Named before the new file is installed in its place.
  std::vector<std::string> oldNames = DataFileNames();
  const std::vector<std::string> leftOut = SegmentsLeftOut(*DataFileInUse().file);
  const bool mayHoldRecords = MayHoldRecords(*DataFileInUse().file);
  const auto created = [&] {
    const ScopedDefaultVolume offered(FolderToOffer(TbxGetVol()));
    return CreateNewDataFile(FreeRebuildDataFileName(StructureInUse().structureName, TbxGetVol()),
                             *DataFileInUse().file);
  }();
  if (!created) return Failed(created.GetError());
  NewDataFile& made = **created;

  // Until the new file is published, a stop deletes it and leaves the database as it was.
  Salvage salvage(*DataFileInUse().file, *made.file);
  Error error = salvage.Run();
  if (!error && salvage.Kept() == 0 && mayHoldRecords) {
    operation.reset();
    return NothingSaved();
  }
  if (!error) error = WriteOutUnlessStopped(made.Name().name, [&] { return made.WriteOut(); });
  // The indexes are built while the file still has its working name, so that a death on the way
  // leaves no file of that name that lacks them. A failure of theirs is told once it has its name.
  Error indexError = error ? kNoErr : InstallAndIndex(made);
  if (!error) error = made.Publish();
  if (error) {
    // A file that bears its name but could not be stamped would not be taken at the next opening.
    // Either way the old file is the open one again once `made` goes.
    ReportNewFileError(error, made.Name().name);
    return Failed(error, !made.IsPublished());
  }

  gDataFileRebuilt = true;
  indexError = ReportIndexBuildFailure(indexError);
  std::string setAside = old.name.ToString();
  const Error setAsideError = SetOldFileAside(old, setAside);
  // The work is over, and its progress window goes.
  operation.reset();
  if (oldNames.empty()) oldNames.push_back(setAside);
  oldNames.front() = setAsideError ? old.name.ToString() : setAside;
  RecordRebuilt(salvage.Kept(), salvage.Renumbered(), oldNames, leftOut, setAsideError,
                indexError);
  return setAsideError ? setAsideError : indexError;
}

void RebuildDataFile() {
  if (!DataFileInUse().rebuildNeeded || ConfirmDialog()) IgnoreError(SalvageIntoNewDataFile());
  if (DataFileInUse().rebuildNeeded) {
    ShowAlert(GetIndexedString(text::kCannotGoOnWithoutRebuild));
    RunState().loopExit = true;
  }
}

}  // namespace zq

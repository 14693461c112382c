#include "maintenance/copy/copy.h"

#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_operations.h"
#include "maintenance/copy/data_copy.h"
#include "maintenance/data_file_filler.h"
#include "maintenance/dialogs/copy_dialogs.h"
#include "maintenance/outcome.h"
#include "maintenance/settle.h"
#include "maintenance/texts.h"
#include "platform/files/short_names.h"
#include "platform/ui/sound.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "storage/access/data_access.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

// A structure with one of these is not to be copied.
constexpr ResourceKey kFixedInPlaceMark{"VART"_cc, 0};
constexpr ResourceKey kProtectionMarks[] = {{"XXZQ"_cc, 128}, {"XXZQ"_cc, 129}, {"XXZQ"_cc, 130}};

bool StructureHas(ResourceKey key) {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  return std::ranges::count(GetResourceIdList(key.type), key.id) > 0;
}

Error Reported(Error error, std::string_view name) {
  ReportNewFileError(error, name);
  return error;
}

Error ReportedUnreadable(Error error, std::string_view name) {
  const ScopedValue shown(gShowErrors, true);
  TbxSysBeep();
  ReportNamedError(ErrorClassIndex::kReadRecord, error, name);
  return error;
}

// A new data file that holds the open one's data, as yet under its working name.
Result<std::unique_ptr<NewDataFile>> CopyDataFile(const FileSpec& structure, int64_t& damagedLeft) {
  const ScopedDefaultVolume beside(structure.volume);
  auto created = CreateNewDataFile(DefaultDataFileName(structure.name), *DataFileInUse().file);
  if (!created) return created;
  NewDataFile& made = **created;
  bool sourceFailed = false;
  if (const Error error =
          CopyDataSegments(*DataFileInUse().file, *made.file, damagedLeft, sourceFailed)) {
    // The alert names the file that failed: the open one, which could not be read, or the new.
    if (sourceFailed) return ReportedUnreadable(error, DataFileInUse().dataFileName);
    return Reported(error, made.Name().name);
  }
  return created;
}

Error SwitchToCopiedStructure(const FileSpec& structure, const std::filesystem::path& path,
                              const FileSpec& dataFile) {
  if (const Error error = SwitchToStructureFile(structure, path)) return error;
  return RememberDataFilePath(dataFile);
}

// How far a copy got.
struct CopyProgress {
  bool published = false;     // the new files bear their names
  bool isOpen = false;        // the copy is the open database
  Error indexError = kNoErr;  // the indexes that it lacks could not all be built
  int64_t damagedLeft = 0;    // live records left behind for their damage
};

// Nothing when the copy left no live record behind.
std::string DamagedLeftBehind(int64_t damaged) {
  if (damaged == 0) return {};
  return ' ' +
         CountText(damaged, maintenance_text::kDamagedRecordLeft,
                   maintenance_text::kDamagedRecordsLeft) +
         '.';
}

// The copy's records are numbered from 0 without gaps.
void RecordCopied(const CopyProgress& progress) {
  int64_t records = 0;
  for (int table = 1; table <= DataFileInUse().file->tables.Count(); ++table) {
    records += DataFileInUse().file->tables[table].recordCount;
  }
  RecordOutcome(maintenance_text::kCopyTitle,
                CountText(records, maintenance_text::kRecordCopiedInto,
                          maintenance_text::kRecordsCopiedInto) +
                    NamesInVerdict(DataFileNames()) + '.' +
                    DamagedLeftBehind(progress.damagedLeft) +
                    IndexesLeftToBuild(progress.indexError) + PathNotRememberedNote());
}

// Gives the error of the copy, if it failed, or else that of the indexes.
Error RecordCopyOutcome(Error error, const CopyProgress& progress) {
  if (!error && progress.isOpen) {
    RecordCopied(progress);
    return progress.indexError;
  }
  if (error == kErrUserCancelled) {
    RecordStop(maintenance_text::kCopyTitle);
  } else if (error != kErrOpenCancelled) {
    RecordFailure(maintenance_text::kCopyTitle, error, !progress.published);
  }
  return error;
}

// A file that bears its name but could not be stamped would not be taken at the next opening, so
// a failure here leaves the original open.
Error PublishData(NewDataFile& data, CopyProgress& progress) {
  const Error error = data.Publish();
  progress.published = data.IsPublished();
  return Reported(error, data.Name().name);
}

Error CopyWithStructure(const FileSpec& structure, const CopyMessageSink& show,
                        CopyProgress& progress) {
  const OperationThermometer operation(GetIndexedString(maintenance_text::kCopyTitle));
  if (const Error error = SettleOpenDatabase()) return error;
  if (OperationStopRequested()) return kErrUserCancelled;
  StructureCopy structureCopy(structure);
  if (const Error error = structureCopy.Write(show)) return Reported(error, structure.name);
  if (OperationStopRequested()) return kErrUserCancelled;
  const auto made = CopyDataFile(structure, progress.damagedLeft);
  if (!made) return made.GetError();
  NewDataFile& data = **made;

  // Until the new files are published, a stop deletes them and leaves the database as it was.
  Error error = WriteOutUnlessStopped(data.Name().name, [&] {
    const Error written = data.WriteOut();
    return written ? written : structureCopy.WriteOut();
  });
  if (error) return Reported(error, data.Name().name);
  if (const Error failure = PublishData(data, progress)) return failure;
  error = structureCopy.Publish();
  // Publish() succeeds only once the structure's path is found.
  if (!error)
    error = SwitchToCopiedStructure(structure, *structureCopy.StructurePath(), data.Name());
  if (error) return Reported(error, structure.name);
  progress.indexError = ChangeOverTo(data);
  progress.isOpen = true;
  return Reported(StampDataFile({DataFileInUse().dataFileName, DataFileInUse().dataFileVolume}),
                  DataFileInUse().dataFileName);
}

Error CopyDataAlone(const FileSpec& structure, CopyProgress& progress) {
  const OperationThermometer operation(GetIndexedString(maintenance_text::kCopyTitle));
  if (const Error error = SettleOpenDatabase()) return error;
  const auto made = CopyDataFile(structure, progress.damagedLeft);
  if (!made) return made.GetError();
  NewDataFile& data = **made;
  if (const Error error = WriteOutUnlessStopped(data.Name().name, [&] { return data.WriteOut(); }))
    return Reported(error, data.Name().name);
  if (const Error error = PublishData(data, progress)) return error;
  progress.indexError = ChangeOverTo(data);
  progress.isOpen = true;
  return kNoErr;
}

}  // namespace

Error CopyDatabase(const FileSpec& structure, const CopyMessageSink& show) {
  CopyProgress progress;
  const Error error = CopyWithStructure(structure, show, progress);
  return RecordCopyOutcome(error, progress);
}

Error CopyDataOnly(const FileSpec& structure) {
  CopyProgress progress;
  const Error error = CopyDataAlone(structure, progress);
  return RecordCopyOutcome(error, progress);
}

void CopyStructureFile() {
  const FileSpec offered{PStrConcat(StripShortExtension(StructureInUse().structureName), '2'),
                         FolderToOffer(StructureInUse().structureVolume)};
  if (StructureHas(kFixedInPlaceMark)) return IgnoreError(CopyDataOnly(offered));

  const std::optional<FileSpec> chosen = AskWhereToCopy(offered);
  if (!chosen) return;
  if (std::ranges::any_of(kProtectionMarks, StructureHas))
    return IgnoreError(CopyDataOnly(*chosen));
  CopyWindow window;
  IgnoreError(CopyDatabase(*chosen, [&](std::string_view text) { window.ShowCopyMessage(text); }));
}

}  // namespace zq

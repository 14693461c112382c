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
  const ScopedResourceFile current(gStructureResFile);
  return std::ranges::count(GetResourceIdList(key.type), key.id) > 0;
}

Error Reported(Error error, std::string_view name) {
  ReportNewFileError(error, name);
  return error;
}

// A new data file that holds the open one's data, and is on the disk under its chosen name.
Result<std::unique_ptr<NewDataFile>> CopyDataFile(const FileSpec& structure) {
  const ScopedDefaultVolume beside(structure.volume);
  auto created = CreateNewDataFile(DefaultDataFileName(structure.name));
  if (!created) return created;
  NewDataFile& made = **created;
  // Until the new file is published, a stop deletes it and leaves the database as it was.
  Error error = CopyDataSegments(*gDataFile, *made.file);
  if (!error && OperationStopRequested()) error = kErrUserCancelled;
  if (!error) {
    FinishOperationAlone();
    error = made.Publish();
  }
  if (error) return Reported(error, made.Name().name);
  return created;
}

Error SwitchToCopiedStructure(const FileSpec& structure, const FileSpec& dataFile) {
  if (const Error error = SwitchToStructureFile(structure)) return error;
  return RememberDataFilePath(dataFile);
}

}  // namespace

Error CopyDatabase(const FileSpec& structure, const CopyMessageSink& show) {
  const OperationThermometer operation(GetIndexedString(maintenance_text::kCopyTitle));
  if (const Error error = SettleOpenDatabase()) return error;
  if (OperationStopRequested()) return kErrUserCancelled;
  StructureCopy structureCopy(structure);
  if (const Error error = structureCopy.Write(show)) return Reported(error, structure.name);
  if (OperationStopRequested()) return kErrUserCancelled;
  const auto made = CopyDataFile(structure);
  if (!made) return made.GetError();

  Error error = structureCopy.Publish();
  if (!error) error = SwitchToCopiedStructure(structure, (*made)->Name());
  if (error) return Reported(error, structure.name);
  if (const Error failure = ChangeOverTo(**made)) return failure;
  return Reported(StampDataFile({gDataFileName, gDataFileVolume}), gDataFileName);
}

Error CopyDataOnly(const FileSpec& structure) {
  const OperationThermometer operation(GetIndexedString(maintenance_text::kCopyTitle));
  if (const Error error = SettleOpenDatabase()) return error;
  const auto made = CopyDataFile(structure);
  return made ? ChangeOverTo(**made) : made.GetError();
}

// The copy's records are numbered from 0 without gaps.
void RecordCopyOutcome(Error error) {
  if (error == kErrUserCancelled) return RecordStop(maintenance_text::kCopyTitle);
  if (error) return;
  int64_t records = 0;
  for (int table = 1; table <= gDataFile->tables.Count(); ++table) {
    records += gDataFile->tables[table].recordCount;
  }
  RecordOutcome(maintenance_text::kCopyTitle,
                std::to_string(records) +
                    GetIndexedString(maintenance_text::kRecordsCopiedInto).ToString() +
                    gDataFileName.ToString() + '.');
}

void CopyStructureFile() {
  const FileSpec offered{PStrConcat(StripShortExtension(gStructureName), '2'), gStructureVolume};
  if (StructureHas(kFixedInPlaceMark)) return RecordCopyOutcome(CopyDataOnly(offered));

  const std::optional<FileSpec> chosen = AskWhereToCopy(offered);
  if (!chosen) return;
  if (std::ranges::any_of(kProtectionMarks, StructureHas))
    return RecordCopyOutcome(CopyDataOnly(*chosen));
  CopyWindow window;
  RecordCopyOutcome(
      CopyDatabase(*chosen, [&](std::string_view text) { window.ShowCopyMessage(text); }));
}

}  // namespace zq

#include "app/database_choice.h"

#include "app/texts.h"
#include "foundation/resources/indexed_strings.h"
#include "platform/files/file_types.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/ui/traps.h"
#include "shell/desktop/file_dialogs.h"
#include "shell/process/process.h"
#include "shell/process/run_state.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/progress.h"
#include "shell/windows/program_window.h"
#include "storage/access/data_access.h"
#include "storage/open/data_file_notes.h"
#include "storage/open/open_database.h"

namespace zq {
namespace {

constexpr FourCC kStructureType = "BAS5"_cc;
constexpr FourCC kCompiledStructureType = "BASY"_cc;
constexpr FourCC kDataFileType = "dat5"_cc;
constexpr std::array kOfferedTypes{kStructureType, kCompiledStructureType, "BAS3"_cc, "FIL3"_cc};

// What Open Another Database chose, for the run cycle that follows.
std::optional<FileSpec> gNextDatabase;

struct StartRequest {
  FileSpec structure;
  std::optional<FileSpec> dataFile = {};
};

bool IsStructureFile(const FileSpec& file) {
  const Result<FileInfo> info = TbxGetFInfo(file.name, file.volume);
  return info && info->type == kStructureType;
}

// The structure that the data file was last opened with, else its namesake beside it.
std::optional<FileSpec> OpenStructureResources(const FileSpec& dataFile) {
  const std::optional<FileSpec> remembered = RememberedStructureFile(dataFile);
  if (remembered && IsStructureFile(*remembered)) return remembered;
  const FileSpec namesake{
      SetShortExtension(dataFile.name, TbxFindFileType(kStructureType)->extension),
      dataFile.volume};
  return IsStructureFile(namesake) ? std::optional(namesake) : std::nullopt;
}

// The request, or the text that says why there is none.
std::variant<StartRequest, StringItem> RequestFor(const std::filesystem::path& path) {
  const Result<FileSpec> file = TbxPathToFileSpec(path);
  std::error_code failure;
  if (std::filesystem::is_directory(path, failure)) return kFolderText;
  if (!file || !TbxGetFInfo(file->name, file->volume)) return kNoSuchFileText;
  const FourCC type = TbxFileTypeOfName(file->name);
  if (type == kStructureType || type == kCompiledStructureType) return StartRequest{*file};
  if (type != kDataFileType) return kNotADatabaseText;
  const std::optional<FileSpec> structure = OpenStructureResources(*file);
  if (!structure) return kNoStructureText;
  return StartRequest{*structure, *file};
}

// With no name the storage engine asks for the file. It tells the user of any failure.
void Open(const FileSpec& structure) {
  if (!TbxSetVol(structure.volume)) IgnoreError(OpenStructureFile(structure.name));
  CloseSplashWindow();
  gOperationInterrupted = false;
}

// A request to quit that ended a file dialog is still in the layer's queue.
bool IsQuitting() {
  EventRecord event;
  return RunState().finalQuit || gCurrentProcess->abortRequested() ||
         (kLayerTraps.eventAvail(kHighLevelMask, event) && event.IsQuitRequest());
}

std::optional<FileSpec> OpenDatabaseFileDialog(bool offerQuit = true) {
  const FileReply reply =
      ShowFileDialog(kOfferedTypes, FileDialogTitle::kOpenDatabase, /*customCancel=*/offerQuit);
  return reply.good ? std::optional(FileSpec{reply.name, reply.volume}) : std::nullopt;
}

}  // namespace

void OpenStartupDatabase(std::span<const std::filesystem::path> files) {
  std::string refusal;
  std::optional<VolumeRef> folder;
  for (auto path = files.rbegin(); path != files.rend(); ++path) {
    const std::variant<StartRequest, StringItem> outcome = RequestFor(*path);
    if (const StartRequest* request = std::get_if<StartRequest>(&outcome)) {
      gHandedOverDataFile = request->dataFile;
      return Open(request->structure);
    }
    refusal = GetIndexedString(std::get<StringItem>(outcome)).ToString() + PathToText(*path);
    const Result<FileSpec> refused = TbxPathToFileSpec(*path);
    folder = refused ? std::optional(refused->volume) : std::nullopt;
  }
  if (refusal.empty()) return;
  // The dialog that follows starts beside the file that would not do.
  if (folder) IgnoreError(TbxSetVol(*folder));
  CloseSplashWindow();
  ShowAlert(refusal);
}

bool ChooseAnotherDatabase() {
  gNextDatabase = OpenDatabaseFileDialog(/*offerQuit=*/false);
  return gNextDatabase.has_value();
}

void AskForDatabase(StartMode mode) {
  if (mode == StartMode::kAnother) Open(std::exchange(gNextDatabase, std::nullopt).value_or(FileSpec{}));
  while (!DatabaseIsOpen() && !gPasswordCancelled && !IsQuitting()) {
    const std::optional<FileSpec> chosen = OpenDatabaseFileDialog();
    if (!chosen) return;
    Open(*chosen);
  }
}

}  // namespace zq

#include "storage/open/open_database.h"

#include "foundation/files/volumes.h"
#include "foundation/memory/zone.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/settings/cust_settings.h"
#include "platform/files/paths.h"
#include "platform/files/short_names.h"
#include "platform/resources/resource_errors.h"
#include "shell/appearance/appearance.h"
#include "shell/offscreen.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/settings/font_settings.h"
#include "shell/settings/memory_settings.h"
#include "shell/settings/program_settings.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/engine_locks.h"
#include "storage/cache/flush.h"
#include "storage/open/open_data_file.h"
#include "storage/open/storage_questions.h"
#include "storage/records/record_locks.h"
#include "storage/records/table_descriptor.h"
#include "storage/storage_texts.h"
#include "storage/structure/custom_titles.h"
#include "storage/structure/structure_files.h"
#include "storage/structure/structure_loader.h"
#include "storage/structure/structure_settings.h"

// Each step of the open tells the user of its own failure. No file is changed before the user has
// been admitted and the structure has been read whole.

namespace zq {
namespace {

constexpr ResourceId kLookId = 128;
constexpr ResourceId kZoneSizeId = -2;
constexpr uint8_t kNewStructureLook = 2;
constexpr size_t kDatabasePreferencesSize = 14;
constexpr size_t kLeastChoiceListTableSize = 10;
constexpr size_t kNewChoiceListTableSize = 50;
constexpr int32_t kDefaultOffscreenMode = -4;
constexpr int kMaxSortThreshold = 100;

std::vector<DatabaseHooks>& RegisteredHooks() {  // filled while statics are initialised
  static std::vector<DatabaseHooks> hooks;
  return hooks;
}

void RunDatabaseHooks(void (*DatabaseHooks::*hook)()) {
  for (const DatabaseHooks& hooks : RegisteredHooks()) {
    if (hooks.*hook) (hooks.*hook)();
  }
}

Error ReportOpenError(Error error, std::string_view name) {
  if (error != kNoErr && error != kErrOpenRefused && error != kErrOpenCancelled) {
    ReportNamedError(ErrorClassIndex::kOpenFile, error, name);
  }
  return error;
}

// The name may be a path.
FileSpec Resolve(const FileSpec& file) {
  const Result<std::filesystem::path> path = TbxFileSpecToPath(file.name, file.volume);
  return path ? TbxPathToFileSpec(*path).ValueOr(file) : file;
}

struct StructureFiles {
  FileSpec where;
  FileRef structure;
  ResFileRef sibling;
};

// What a file that will not open as a resource file is not, when it plainly is something else: an
// error code would only say where the reading stopped.
std::optional<StringItem> WhatItIsNot(const Result<std::filesystem::path>& path, Error error) {
  std::error_code failure;
  if (path && std::filesystem::is_directory(*path, failure)) return kFolderNotStructureText;
  if (error == kErrEndOfFile || error == kErrNotAResourceFile) return kNotAStructureFileText;
  return std::nullopt;  // a damaged map, or a file that cannot be read, has its error shown
}

// `found`, when given, is where the name leads, already found.
Result<StructureFiles> OpenStructureFiles(const FileSpec& given,
                                          const std::optional<std::filesystem::path>& found = {}) {
  const FileSpec where = found ? TbxPathToFileSpec(*found).ValueOr(given) : Resolve(given);
  const Result<FileRef> opened =
      found ? OpenResourceFileOrError(*found) : OpenResourceFileOrError(where);
  if (!opened) {
    const Error error = opened.GetError();
    if (error == kErrResFileOlderLayout) {
      ShowAlert(GetIndexedString(kOlderStructureText));
      return kErrResFileOlderLayout;
    }
    // A file that begins as a structure file but whose map of contents cannot be read has been
    // cut short or overwritten: an error number would not tell the user that, nor what to do.
    if (error == kErrResMapUnreadable) {
      ShowAlert(GetIndexedString(kDamagedStructureText).ToString() + where.name.ToString() +
                GetIndexedString(kDamagedStructureAdviceText).ToString());
      return kErrOpenRefused;
    }
    const Result<std::filesystem::path> path =
        found ? Result<std::filesystem::path>(*found) : TbxFileSpecToPath(where.name, where.volume);
    if (const std::optional<StringItem> notThis = WhatItIsNot(path, error)) {
      ShowAlert(GetIndexedString(*notThis).ToString() + where.name.ToString());
      return kErrOpenRefused;
    }
    return ReportOpenError(error, where.name);
  }
  const FileRef structure = *opened;
  const Result<FileInfo> info = TbxGetFInfo(where.name, where.volume);
  if (where.name == "--" || (info && info->type == "APPL"_cc)) {
    return StructureFiles{where, structure, kSystemResFile};
  }
  const ResFileRef sibling = OpenRsrFileFromSpec(where, FilePermission::kWhateverAllowed);
  if (sibling != kNoResFile) return StructureFiles{where, structure, sibling};
  const Error error = TbxResError();
  // A database that has lost this file is still worth rescuing: what it held is gone either way.
  if (error == kErrFileNotFound) return StructureFiles{where, structure, kNoResFile};
  IgnoreError(CloseResourceFile(structure));
  return ReportOpenError(error, SetShortExtension(where.name, "RSR"));
}

Result<StructureFiles> ChooseAndOpenStructureFiles() {
  while (const std::optional<FileSpec> chosen = Questions().ChooseStructureFile()) {
    if (Result<StructureFiles> files = OpenStructureFiles(*chosen)) return files;
  }
  return kErrOpenCancelled;
}

StructureFileRefs RefsOf(const StructureFiles& files) {
  return {.name = files.where.name,
          .volume = OpenWorkingDirectory(files.where.volume),
          .structure = files.structure,
          .sibling = files.sibling,
          .absentSibling = files.sibling == kNoResFile ? std::optional(files.where) : std::nullopt};
}

// Makes the files that the owner has just taken the current ones.
void UseStructureFiles() {
  const OpenStructureState& open = StructureInUse();
  SetBaseResourceFile(open.structureResFile);
  UseResourceFile(open.structureResFile);
  if (open.databaseResFile != kNoResFile) TbxUseResFile(open.databaseResFile);
  IgnoreError(TbxSetVol(open.structureVolume));
}

void DropStructureTables() {
  TbxDisposeHandle(DatabaseInUse().DropStructureTables());
  RunDatabaseHooks(&DatabaseHooks::structureClosing);
}

Error CloseFiles(const StructureFileRefs& files) {
  Error error = kNoErr;
  if (files.sibling != kNoResFile && files.sibling != kSystemResFile) {
    error = TbxCloseResFile(files.sibling);
  }
  if (files.structure != kNoResourceFile) KeepFirstError(error, CloseResourceFile(files.structure));
  return error;
}

// The one place that empties the open structure; its name and volume stay for the reports.
Error CloseStructureFiles() {
  DropStructureTables();
  return CloseFiles(DatabaseInUse().CloseStructure());
}

Error AdmitUser() {
  gPasswordCancelled = !SetOpeningUser(gHandedOverLogin);
  if (gPasswordCancelled) return kErrOpenRefused;
  if (gAllAccess || gCurrentUserId == kAdministratorUser) return kNoErr;
  ShowAlert(GetIndexedString(kUserNotAllowedText));
  return kErrOpenRefused;
}

Error LoadStructure() {
  if (Error error = LoadStructureTableList()) return error;
  if (Error error = LoadPasswords()) return error;
  if (Error error = AdmitUser()) return error;
  if (gTableAccess.checkWord != StructureTableList::kCheckWord) {
    return ReportOpenError(kErrBadStructure, StructureInUse().structureName);
  }
  if (Error error = LoadTableFieldArrays()) return error;
  return LoadTableInfoList();
}

Error FindAndOpenDataFile(bool& reindex) {
  Error error = kErrFileNotFound;
  if (!gHandedOverDataFile && !Questions().IsOptionKeyDown()) {
    error = OpenDataFile(
        {DefaultDataFileName(StructureInUse().structureName), StructureInUse().structureVolume},
        reindex);
  }
  if (error == kErrFileNotFound || error == kErrBadParameter) error = LocateDataFile(reindex);
  if (!error && !DataFileInUse().rebuildNeeded) error = ExtendDataFileTables();
  return ReportOpenError(error, DataFileInUse().dataFileName);
}

// Nil when it is missing and the structure cannot take a new one.
RawHandle LoadOrCreate(FourCC type, ResourceId id, const Bytes& fresh, size_t leastSize = 0) {
  const RawHandle stored = Get1Resource(type, id);
  if (stored && stored.Span().size() >= leastSize) return stored;
  return AddStructureResource(type, id, fresh) ? nullptr : Get1Resource(type, id);
}

void LoadSettingsResources() {
  // Nothing here reads the preferences, but a structure without them is given fresh ones.
  static_cast<void>(LoadOrCreate("DBPR"_cc, 0, Bytes(kDatabasePreferencesSize, 0xFF)));
  const RawHandle helpList = LoadOrCreate("LiHe"_cc, 0, {});
  DatabaseInUse().UseStructureTables(
      helpList,
      LoadOrCreate("LEZQ"_cc, 0, Bytes(kNewChoiceListTableSize), kLeastChoiceListTableSize));
  if (const RawHandle cust = TbxGetResource("CUST"_cc, 0)) InstallCustSettings(cust.Span());
}

void LoadSortThresholds() {
  ByteReader in(Get1Resource("Sqob"_cc, 0).Span(), kNativeOrder);
  while (in.Remaining() >= 2 * sizeof(int16_t)) {
    const int table = in.I16();
    const int threshold = in.I16();
    if (!IsTableNumber(table) || threshold < 0 || threshold > kMaxSortThreshold) continue;
    gTableFormEntries[table].indexSortThreshold = threshold;
  }
}

// Defaults that cannot be stored serve all the same: a structure that is read-only still opens.
void LoadSettings() {
  const ScopedResourceFile current(StructureInUse().structureResFile);
  LoadSettingsResources();
  const RawHandle look = LoadOrCreate("Look"_cc, kLookId, {kNewStructureLook}, 1);
  gLookPreference = look ? *look : kNewStructureLook;
  RunDatabaseHooks(&DatabaseHooks::lookRead);
  const bool writable = TbxIsWritable(StructureInUse().structureResFile);
  if (LoadSchedulerResource()) {
    UseDefaultSchedulerTiming();
    IgnoreError(SaveSchedulerResource());
  }
  if (LoadFontPreferences() && writable) IgnoreError(SaveFontPreferences());
  if (writable) IgnoreError(UpdateResourceFile(StructureInUse().structureResFile));
  RunDatabaseHooks(&DatabaseHooks::settingsRead);
  SetOffscreenMode(static_cast<int16_t>(GetStructureLong("offs"_cc, 0, kDefaultOffscreenMode)));
  DatabaseInUse().UseStructureTimeout(GetStructureLong("tim!"_cc, -1, kDefaultStructureTimeout));
  LoadSortThresholds();
}

Error OpenDatabase(std::string_view name) {
  const Result<StructureFiles> files =
      name.empty() ? ChooseAndOpenStructureFiles() : OpenStructureFiles({name});
  if (!files) return files.GetError();
  DatabaseInUse().OpenStructure(RefsOf(*files));
  UseStructureFiles();
  const int32_t zoneSize = GetStructureLong("mem!"_cc, kZoneSizeId, kUsualZoneSize);
  if (Error error = ReserveMemoryZone(zoneSize))
    return ReportOpenError(error, StructureInUse().structureName);
  gCacheBudget = GetZoneSize();
  if (Error error = LoadStructure()) return error;
  bool reindex = false;
  if (Error error = FindAndOpenDataFile(reindex)) return error;
  if (Error error = LoadMenuBarList()) return error;
  LoadSettings();
  InitProcessTables();
  DatabaseInUse().MarkOpened(true);
  // After a failure the file still calls for a re-index, and is asked about at its next open.
  if (reindex) IgnoreError(ReindexDataFile());
  if (gDatabaseOpenedHook) gDatabaseOpenedHook();
  return kNoErr;
}

}  // namespace

DatabaseHookRegistration::DatabaseHookRegistration(const DatabaseHooks& hooks) {
  RegisteredHooks().push_back(hooks);
}

Error OpenStructureFile(std::string_view name) {
  if (DatabaseIsOpen()) return ReportOpenError(kErrFileBusy, name);
  gPasswordCancelled = false;
  const Error error = OpenDatabase(name);
  if (error) IgnoreError(CloseDatabase());
  gHandedOverDataFile.reset();
  gHandedOverLogin.reset();
  return RecordLayerError(error);
}

Error CloseDatabase() {
  ClearEngineLocks();
  ReleaseTablesOfAllProcesses();
  AbandonHeldIndexes();
  Error error = FlushCache();
  if (DataFileInUse().file) KeepFirstError(error, DataFileInUse().file->CloseAllSegments());
  InstallDataFile(nullptr);
  RunDatabaseHooks(&DatabaseHooks::closing);
  ClearTitleList();
  DatabaseInUse().NoteFlushResult(kNoErr);
  gTableFormEntries.Clear();
  gTableNames.Clear();
  gTableAccess = {};
  ForgetUsers();
  ResetRecordLocks();
  const bool hadStructure = StructureInUse().structureResFile != kNoResourceFile;
  KeepFirstError(error, CloseStructureFiles());
  if (!hadStructure) return error;
  if (const RawHandle cust = TbxGetResource("CUST"_cc, 0)) InstallCustSettings(cust.Span());
  DisposeMemoryZone();
  return error;
}

Error SwitchToStructureFile(const FileSpec& structure, const std::filesystem::path& path) {
  const Result<StructureFiles> files = OpenStructureFiles(structure, path);
  if (!files) {
    UseResourceFile(StructureInUse().structureResFile);
    return files.GetError();
  }
  DropStructureTables();
  const Str255 closing = StructureInUse().structureName;
  Error error =
      ReportOpenError(CloseFiles(DatabaseInUse().SwitchStructure(RefsOf(*files))), closing);
  UseStructureFiles();
  KeepFirstError(error, ReloadFormLists());
  KeepFirstError(error, LoadTableInfoList());
  KeepFirstError(error, LoadMenuBarList());
  LoadSettingsResources();
  return error;
}

}  // namespace zq

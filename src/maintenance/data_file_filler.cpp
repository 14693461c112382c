#include "maintenance/data_file_filler.h"

#include "maintenance/texts.h"
#include "platform/files/paths.h"
#include "platform/ui/sound.h"
#include "shell/reporting/errors.h"
#include "shell/reporting/progress.h"
#include "shell/reporting/progress_note.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/format/record_format.h"
#include "storage/open/open_database.h"
#include "storage/storage_errors.h"
#include "storage/structure/structure.h"

namespace zq {

Error DataFileFiller::AddTables(const DataFile& old) {
  for (int table = 1; table <= TableCount(); ++table) {
    if (const Error error = file_.AddDataTableDescriptor()) return error;
    if (old.tables.Has(table))
      file_.tables[table].sequenceNumber = old.tables[table].sequenceNumber;
  }
  return kNoErr;
}

Error DataFileFiller::AddRecord(int table, int32_t number, uint16_t savedDate, ByteSpan nativeData,
                                std::optional<uint16_t> checksum) {
  DataTable& entry = file_.tables[table];
  if (number == entry.recordCount && number % kRecordsPerAddressPage == 0) {
    // The address page before this record's is finished, and need not stay in memory.
    if (const Error error = entry.addresses.WriteChanges(file_, entry.Place())) return error;
    entry.addresses.Purge();
  }
  const int32_t extent = RecordHeader::kSize + static_cast<int32_t>(nativeData.size());
  const Result<BlockAddress> address = file_.Allocate(extent);
  if (!address) return address.GetError();
  if (const Error error = file_.SetRecordAddress(table, number, {*address, extent})) return error;
  entry.recordCount = std::max(entry.recordCount, number + 1);
  return writer_.WriteRecord(*address, table, number, savedDate, nativeData, checksum);
}

Result<AddressEntry> DataFileFiller::AddIndexPage(ByteSpan stored) {
  const int32_t size = static_cast<int32_t>(stored.size());
  const Result<BlockAddress> address = file_.Allocate(size);
  if (!address) return address.GetError();
  if (const Error error = writer_.Write(*address, stored)) return error;
  return AddressEntry{*address, size};
}

Error WriteOutUnlessStopped(std::string_view name, const std::function<Error()>& writeOut) {
  // In place of a count, until the screen says that the operation finishes now.
  ProgressNote() = name;
  const ScopeExit noNote([] { ProgressNote().clear(); });
  {
    const ScopedThermometer stage(GetIndexedString(maintenance_text::kWritingNewFiles));
    // This shows the stage before the write, which may take a while.
    if (OperationStopRequested()) return kErrUserCancelled;
    if (const Error error = writeOut()) return error;
  }
  // A click or key given while the files were synced is read here.
  if (OperationStopRequested()) return kErrUserCancelled;
  FinishOperationAlone();
  return kNoErr;
}

namespace {

Error BuildQueuedIndexes() {
  Error error = kNoErr;
  {
    // Where the disk is full every index would fail in turn, each with its alert.
    const ScopedValue quiet(gShowErrors, false);
    error = WaitForIndexRequests();
  }
  // As for a record: a file that found no room, in its segments or on the disk, has none left,
  // which a segment on another disk would give it.
  return error == kErrDiskFull ? kErrNoRoomForIndex : error;
}

}  // namespace

Error InstallAndIndex(NewDataFile& made) {
  made.Install();
  LinkIndexesToFields();
  return BuildQueuedIndexes();
}

Error ReportIndexBuildFailure(Error error) {
  while (error && error != kErrUserCancelled && DataFileInUse().file) {
    // The alert of a full file offers to add a segment; one added gives the builds that failed
    // the room that they lacked, now rather than at the next opening.
    const int segments = DataFileInUse().file->segments.Count();
    {
      const ScopedValue shown(gShowErrors, true);
      TbxSysBeep();
      ReportNamedError(ErrorClassIndex::kAddIndex, error, DataFileInUse().dataFileName);
    }
    if (!DataFileInUse().file || DataFileInUse().file->segments.Count() == segments) break;
    for (StructureTableEntry& table : gTableFormEntries) QueueMissingIndexBuilds(*table.fields);
    error = BuildQueuedIndexes();
  }
  // From now on a full data file is the user's to give more room, as any other.
  if (DataFileInUse().file) DataFileInUse().file->spill = nullptr;
  return error;
}

Error ChangeOverTo(NewDataFile& made) { return ReportIndexBuildFailure(InstallAndIndex(made)); }

void ReportNewFileError(Error error, std::string_view name) {
  if (!error || error == kErrUserCancelled || error == kErrOpenCancelled ||
      error == kErrOpenRefused) {
    return;
  }
  const ScopedValue shown(gShowErrors, true);
  TbxSysBeep();
  ReportNamedError(ErrorClassIndex::kWriteNewFile, error, name);
}

VolumeRef FolderToOffer(VolumeRef beside) {
  if (IsWritableFolder(TbxVolumeFolder(beside))) return beside;
  return TbxOpenVolume(DocumentsFolder()).ValueOr(beside);
}

}  // namespace zq

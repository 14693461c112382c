#include "maintenance/data_file_filler.h"

#include "platform/ui/sound.h"
#include "shell/reporting/errors.h"
#include "storage/access/index_requests.h"
#include "storage/format/record_format.h"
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

Error ChangeOverTo(NewDataFile& made) {
  InstallDataFile(std::move(made.file));
  LinkIndexesToFields();
  return WaitForIndexRequests();
}

void ReportNewFileError(Error error, std::string_view name) {
  if (!error || error == kErrUserCancelled || error == kErrOpenCancelled ||
      error == kErrOpenRefused) {
    return;
  }
  const ScopedValue shown(gShowErrors, true);
  TbxSysBeep();
  ReportNamedError(ErrorClassIndex::kWriteNewFile, error, name);
}

}  // namespace zq

#include "maintenance/verify/damage_list.h"

#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/cache/flush.h"
#include "storage/cache/record_cache.h"
#include "storage/format/record_format.h"

namespace zq {
namespace {

// The next new record takes a dropped record's number, and must not find its keys. The file says so
// before it loses the record, so that an interrupted repair leaves no stale index in use.
Error RetireStaleIndexes(DataFile& file, const DamageList& damage) {
  std::vector<bool> losesRecords(kMaxTables + 1);
  for (const DamageList::Item& record : damage.records) losesRecords[record.owner] = true;
  for (const DamageList::Item& record : damage.misplaced) losesRecords[record.owner] = true;

  for (int number = 1; number <= file.indexes.Count(); ++number) {
    DataIndex& index = file.indexes[number];
    const bool stale = file.tables.Has(index.path.table) && losesRecords[index.path.table];
    if (index.IsFree() || !(stale || index.markedForRebuild)) continue;
    index.markedForRebuild = index.incomplete = true;
    MarkIndexDirty(number);
  }
  return FlushCache();
}

Error DropRecord(DataFile& file, int table, int32_t record) {
  if (const Error error = file.LinkFreeRecord(table, record)) {
    ReportRecordAddressError(ErrorClassIndex::kStoreAddress, error, table, record);
    return error;
  }
  UncacheRecordShared(record, table);
  MarkTableDirty(table);
  return kNoErr;
}

// The record stays where it is, and its header takes the number under which the table finds it. Its
// checksum covers the data alone, so the rest of the header stays as it was.
Error RenumberMisplacedRecord(DataFile& file, int table, int32_t record) {
  const Result<AddressEntry> entry = file.RecordAddress(table, record);
  Error error = entry ? kNoErr : entry.GetError();
  std::array<uint8_t, RecordHeader::kSize> stored;
  if (!error) error = file.ReadAtRecordAddress(entry->address, stored);
  if (!error) {
    RecordHeader header = RecordHeader::Decode(stored);
    header.record = record;
    error = file.WriteAtRecordAddress(entry->address, header.Encode());
  }
  if (error) {
    ReportRecordAddressError(ErrorClassIndex::kWriteRecord, error, table, record);
    return error;
  }
  // A sort that was cut short has left its mark on the table: the old order is whole again.
  file.tables[table].renumberingTo = kNoAddress;
  UncacheRecordShared(record, table);
  MarkTableDirty(table);
  return kNoErr;
}

}  // namespace

Error RepairDamagedItems(DataFile& file, const DamageList& damage) {
  if (const Error error = RetireStaleIndexes(file, damage)) return error;
  Error first = kNoErr;
  for (const auto& [table, record] : damage.records)
    KeepFirstError(first, DropRecord(file, table, record));
  for (const auto& [table, record] : damage.misplaced)
    KeepFirstError(first, RenumberMisplacedRecord(file, table, record));
  for (const auto& [index, page] : damage.indexPages) {
    KeepFirstError(first, SetIndexPageAddress(page, index, kNoAddress, 0));
  }
  KeepFirstError(first, FlushCache());
  return first;
}

}  // namespace zq

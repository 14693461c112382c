/*
 * Completes a renumbering that was cut short, working from the old and the new address table of a
 * marked table. Both are read in full and must hold the same addresses, in whatever order. Then
 * the record headers are renumbered, the table's indexes deleted, the table entry switched and the
 * old address table freed. A sync separates these steps, so that none reaches the disk ahead of
 * what it relies on, and a repeated run passes over headers that are already right.
 */
#include "storage/file/renumbering.h"

#include <algorithm>
#include <vector>

#include "storage/file/data_file.h"
#include "storage/file/data_file_setup.h"
#include "storage/format/record_format.h"

namespace zq {
namespace {

// The entries of every record of the table, from its address table at that place.
Result<std::vector<AddressEntry>> ReadEntries(const DataFile& file, AddressTable& table,
                                              const AddressTable::Place& place, int32_t count) {
  std::vector<AddressEntry> entries;
  entries.reserve(count);
  std::vector<AddressEntry> page;
  for (int32_t first = 0; first < count; first += kRecordsPerAddressPage) {
    if (Error error = table.CopyPage(file, place, first / kRecordsPerAddressPage, page)) {
      return error;
    }
    const int32_t end = std::min(count - first, kRecordsPerAddressPage);
    // A page shorter than the record count calls for is taken as damage, and the copy below would
    // otherwise run past its end.
    if (std::ssize(page) < end) return kErrDamagedDataFile;
    entries.insert(entries.end(), page.begin(), page.begin() + end);
  }
  return entries;
}

// Two tables match when these lists are equal. Duplicates, zeros and free links are kept and so
// must match too; lengths are left out.
std::vector<BlockAddress> SortedAddresses(const std::vector<AddressEntry>& entries) {
  std::vector<BlockAddress> addresses;
  addresses.reserve(entries.size());
  for (const AddressEntry& entry : entries) addresses.push_back(entry.address);
  std::ranges::sort(addresses);
  return addresses;
}

// Gives each header of the table the number of its place among the entries, in the order of the
// file. A header that is not of this table is not written to.
Error RenumberHeaders(DataFile& file, int table, const std::vector<AddressEntry>& entries) {
  std::vector<std::pair<BlockAddress, int32_t>> places;
  places.reserve(entries.size());
  for (size_t number = 0; number < entries.size(); ++number) {
    // Free and blank entries have no header to renumber, but still use up a number.
    if (entries[number].address > 0) places.emplace_back(entries[number].address, int32_t(number));
  }
  std::ranges::sort(places);
  std::array<uint8_t, RecordHeader::kSize> stored;
  for (const auto& [address, number] : places) {
    if (Error error = file.ReadAtRecordAddress(address, stored)) return error;
    RecordHeader header = RecordHeader::Decode(stored);
    // If entry 4 lies at address 2048 and the header there says 9, it is rewritten as 4. A header
    // that already says 4 is skipped, which makes a second run after a stop harmless.
    if (!header.HasKnownMarker() || header.table != table || header.record == number) continue;
    header.record = number;
    if (Error error = file.WriteAtRecordAddress(address, header.Encode())) return error;
  }
  return file.Sync();
}

}  // namespace

Error FinishRenumbering(DataFile& file, int table) {
  DataTable& entry = file.tables[table];
  // The new table has as many pages as the old one, since it holds the same records.
  const AddressTable::Place renumbered = {entry.renumberingTo, entry.addressPageCount,
                                          kRecordsPerAddressPage};
  AddressTable newTable;
  const bool placed = file.CanHoldItem(renumbered.directory, kRecordAddressIndexSize);
  Result<std::vector<AddressEntry>> newEntries =
      placed ? ReadEntries(file, newTable, renumbered, entry.recordCount) : kErrDamagedDataFile;
  Result<std::vector<AddressEntry>> oldEntries =
      ReadEntries(file, entry.addresses, entry.Place(), entry.recordCount);
  if (!oldEntries) return oldEntries.GetError();
  if (!newEntries || SortedAddresses(*newEntries) != SortedAddresses(*oldEntries)) {
    // The mark is cleared in memory only; this branch writes nothing itself.
    entry.renumberingTo = kNoAddress;
    return kNoErr;
  }

  if (Error error = RenumberHeaders(file, table, *newEntries)) return error;
  // The indexes name the old numbers, and leave the disk before the new numbers are in use.
  Error error = kNoErr;
  // A deleted index leaves a free entry behind, so the numbers do not shift during the loop. After
  // a failure the other indexes are still tried, but the switch below is not reached.
  for (int index = 1; index <= file.indexes.Count(); ++index) {
    if (!file.indexes[index].IsFree() && file.indexes[index].path.table == table) {
      KeepFirstError(error, file.DeleteIndex(index));
    }
  }
  if (!error) error = file.WriteChanges();
  if (!error) error = file.Sync();
  if (error) return error;

  // Taken before addressIndex changes, because `Place()` follows the entry. After the swap
  // `newTable` holds the old table, which is freed below.
  const AddressTable::Place old = entry.Place();
  std::swap(entry.addresses, newTable);
  entry.addressIndex = renumbered.directory;
  entry.renumberingTo = kNoAddress;
  error = file.WriteTableList();
  // The old table may be freed only when the list on disk no longer names it.
  if (!error) error = file.Sync();
  if (error) return error;
  // Blocks that cannot be freed merely stay marked.
  IgnoreError(newTable.FreeStorage(file, old));
  error = file.WriteChanges();
  return error ? error : file.Sync();
}

// A table that fails does not keep the others from being finished; the first error is returned.
Error FinishRenumberings(DataFile& file) {
  Error error = kNoErr;
  for (int table = 1; table <= file.tables.Count(); ++table) {
    if (file.tables[table].renumberingTo != kNoAddress) {
      KeepFirstError(error, FinishRenumbering(file, table));
    }
  }
  return error;
}

}  // namespace zq

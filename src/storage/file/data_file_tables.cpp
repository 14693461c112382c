/*
 * Keeps the table and index entries of a DataFile, and finds or changes the address of a record or
 * index page through the address table held in each entry. `Place()` tells where that table lies
 * on disk, and it is read a page at a time. Free records form a chain inside the record addresses,
 * where a negative address is the complement of the next free record's number. Changes gather in
 * memory until WriteAddressTables and WriteIndexList write them out. Where an index is deleted or
 * the table list moves, the order of writing and freeing matters.
 */
#include "storage/file/data_file_setup.h"

#include "foundation/containers/record_bitset.h"

// The tables and indexes of a DataFile, and their address entries.

namespace zq {

// The address index is written before the table list names it, so that the list never leads to
// whatever those blocks held before.
Error DataFile::AddDataTableDescriptor() {
  if (tables.Count() >= kMaxTables || !SegmentAt(header.tableListAddress)) return kErrBadParameter;
  const Result<BlockAddress> addressIndex = Allocate(kRecordAddressIndexSize);
  if (!addressIndex) return addressIndex.GetError();
  if (Error error = WriteAtRecordAddress(*addressIndex, Bytes(kRecordAddressIndexSize))) {
    return error;
  }

  // The old list stays whole until the header points to the new one.
  const BlockAddress oldList = header.tableListAddress;
  const int32_t oldSize = TableListSize(tables.Count());
  const int32_t newSize = TableListSize(tables.Count() + 1);
  // The list may grow into the rest of its last block. With blocks of 512 bytes, growing from 480
  // to 500 bytes stays in place, while growing from 500 to 520 needs a new place.
  const bool moves = newSize > RoundUpTo(oldSize, SegmentAt(oldList)->blockSize);
  if (moves) {
    const Result<BlockAddress> place = Allocate(newSize);
    if (!place) return place.GetError();
    header.tableListAddress = *place;
  }
  tables.Add().addressIndex = *addressIndex;
  if (Error error = WriteChanges()) return error;
  if (!moves) return kNoErr;
  if (Error error = WriteDataFileHeader()) return error;
  return Free(oldList, oldSize);
}

// Record numbers count from 0: the quotient picks the address page, the remainder the entry in it.
Result<AddressEntry> DataFile::RecordAddress(int table, int32_t record) {
  if (!tables.Has(table) || record < 0 || record >= tables[table].recordCount) {
    return kErrRecordOutOfRange;
  }
  DataTable& entry = tables[table];
  const auto page = entry.addresses.Page(*this, entry.Place(), record / kRecordsPerAddressPage);
  if (!page) return page.GetError();
  return (*page)[record % kRecordsPerAddressPage];
}

Result<std::span<const AddressEntry>> DataFile::RecordAddressPage(int table, int32_t page) {
  if (!tables.Has(table)) return kErrRecordOutOfRange;
  DataTable& entry = tables[table];
  // Worked out in 64 bits, so that a wild page number cannot overflow. With 250 records and 100
  // entries to a page, page 2 has 50 left and page 3 has -50, which is refused.
  const int64_t left = entry.recordCount - int64_t{page} * kRecordsPerAddressPage;
  if (page < 0 || left <= 0) return kErrRecordOutOfRange;
  const auto entries = entry.addresses.Page(*this, entry.Place(), page);
  if (!entries) return entries;
  return entries->first(std::min<int64_t>(left, kRecordsPerAddressPage));
}

// `record` may equal recordCount, which is how a table grows by one, but no gap may arise beyond
// that. recordCount itself is not raised here.
Error DataFile::SetRecordAddress(int table, int32_t record, AddressEntry address) {
  if (!trusted) return kErrDamagedDataFile;
  if (!tables.Has(table) || record < 0 || record >= kMaxRecords) return kErrRecordOutOfRange;
  DataTable& entry = tables[table];
  if (record > entry.recordCount) return kErrRecordOutOfRange;
  while (record / kRecordsPerAddressPage >= entry.addressPageCount) {
    if (Error error = entry.addresses.AddPage(*this, entry.Place(), entry.preferredSegment)) {
      return error;
    }
    // Counted only once the page exists, so a failure leaves the count true. `Place()` is asked
    // for anew each time because the count is part of it.
    ++entry.addressPageCount;
  }
  return entry.addresses.Set(*this, entry.Place(), record, address);
}

// Puts the record at the head of the free chain. With head 7, freeing record 12 stores ~7, which
// is -8, in entry 12 and makes 12 the head; reading it back, ~-8 gives 7 again.
Error DataFile::LinkFreeRecord(int table, int32_t record) {
  if (!tables.Has(table)) return kErrRecordOutOfRange;
  DataTable& entry = tables[table];
  // A head that is no record's number would make the entry read as an address.
  const int32_t next = entry.firstFreeRecord < 0 || entry.firstFreeRecord == record
                           ? kEndOfFreeChain
                           : entry.firstFreeRecord;
  if (Error error = SetRecordAddress(table, record, {~next, 0})) return error;
  entry.firstFreeRecord = record;
  // A negative count makes LiveRecords walk the chain again.
  entry.liveRecords = -1;
  return kNoErr;
}

// Lets a link through only if it names a record whose entry is itself free. A damaged link thus
// ends the chain instead of offering a live record for reuse. The table number is not checked
// here, so callers must have done so.
Result<int32_t> DataFile::CheckFreeRecord(int table, int32_t record) {
  if (record < 0 || record >= tables[table].recordCount) return kEndOfFreeChain;
  const Result<AddressEntry> entry = RecordAddress(table, record);
  if (!entry) return entry.GetError();
  return entry->address < 0 ? record : kEndOfFreeChain;
}

Result<int32_t> DataFile::FirstFreeRecord(int table) {
  if (!tables.Has(table)) return kErrRecordOutOfRange;
  return CheckFreeRecord(table, tables[table].firstFreeRecord);
}

Result<int32_t> DataFile::NextFreeRecord(int table, int32_t record) {
  const Result<AddressEntry> entry = RecordAddress(table, record);
  if (!entry) return entry.GetError();
  // A link to the record itself counts as the end. If the record is in use, its address is
  // positive, the complement is negative, and CheckFreeRecord ends the chain as well.
  return ~entry->address == record ? kEndOfFreeChain : CheckFreeRecord(table, ~entry->address);
}

// Takes the head off the chain, or gives kEndOfFreeChain if there is none. The next link is read
// before the head moves, so a failed read leaves the chain as it was. The entry of the number
// taken still reads as free until SetRecordAddress gives it an address.
Result<int32_t> DataFile::TakeFreeRecordNumber(int table) {
  const Result<int32_t> head = FirstFreeRecord(table);
  if (!head) return head;
  const Result<int32_t> next = *head == kEndOfFreeChain ? head : NextFreeRecord(table, *head);
  if (!next) return next.GetError();
  tables[table].firstFreeRecord = *next;
  return head;
}

int32_t DataFile::LiveRecords(int table) {
  if (!tables.Has(table)) return 0;
  DataTable& entry = tables[table];
  if (entry.liveRecords >= 0) return entry.liveRecords;
  // The bitset stops a chain that runs in a circle. With 100 records and the links 3, 5, 3, the
  // walk ends after two free records and the result is 98.
  RecordBitset seen(entry.recordCount);
  int32_t free = 0;
  for (Result<int32_t> record = FirstFreeRecord(table);
       record && *record != kEndOfFreeChain && !seen.Test(*record);
       record = NextFreeRecord(table, *record)) {
    seen.Set(*record);
    ++free;
  }
  return entry.liveRecords = entry.recordCount - free;
}

// Gives the lowest free number, counting from 1, so the numbers of deleted indexes are used again.
// The entry is only marked as changed here; WriteIndexList writes it.
Result<int> DataFile::AddIndex(FieldType keyType, const KeyPath& path) {
  if (!IsIndexableType(keyType) || path.subfields.size() > KeyPath::kMaxStoredDepth) {
    return kErrBadParameter;
  }
  const Result<BlockAddress> directory = Allocate(kIndexDirectorySize);
  if (!directory) return directory.GetError();
  int number = 1;
  while (indexes.Has(number) && !indexes[number].IsFree()) ++number;
  if (!indexes.Has(number)) {
    if (Error error = MakeRoomInIndexList()) {
      // No entry names the directory yet, so nothing else would ever give its blocks back.
      IgnoreError(Free(*directory, kIndexDirectorySize));
      return error;
    }
    indexes.Add();
  }
  DataIndex& index = indexes[number] = {};
  index.keyType = keyType;
  index.directory = *directory;
  index.path = path;
  index.changed = true;
  return number;
}

// Moves the index list only when one more entry changes its size on disk. The new place holds
// nothing yet, so the entries are marked as changed to have the list written there.
Error DataFile::MakeRoomInIndexList() {
  const int count = indexes.Count();
  if (count >= kMaxIndexes) return kErrNoRoomForIndex;
  if (IndexListSize(count + 1) == IndexListSize(count)) return kNoErr;
  const Result<BlockAddress> place = Allocate(IndexListSize(count + 1));
  if (!place) return place.GetError();
  for (DataIndex& index : indexes) index.changed = true;
  return Free(std::exchange(tableList.indexListAddress, *place), IndexListSize(count));
}

// The list that no longer names the index reaches the disk before its blocks are freed: until then
// they stay claimed, so that a stop at any moment leaves the old index whole on disk, never its
// blocks given to something else. Where the list cannot be written, they stay claimed for good.
Error DataFile::DeleteIndex(int number) {
  if (!trusted) return kErrDamagedDataFile;
  if (!indexes.Has(number) || indexes[number].IsFree()) return kNoErr;
  DataIndex& index = indexes[number];
  std::vector<AddressEntry> places;
  // The blocks must be listed while the entry still has its directory and page counts, which
  // clearing it wipes out. If listing fails, the index is deleted all the same, the blocks found
  // so far are freed, and the error is returned at the end.
  Error error = ListIndexPages(number, places);
  KeepFirstError(error, index.addresses.ListStorage(*this, index.Place(), places));
  index = {};
  index.changed = true;
  if (Error written = WriteChanges(); written || (written = Sync())) return written;
  for (const auto& [address, length] : places) KeepFirstError(error, Free(address, length));
  return error;
}

// The length in an entry may be stale, and a damaged entry may point into something else. Freeing
// too little only wastes space, so a page gives up no more than its own header bears out.
Error DataFile::ListIndexPages(int number, std::vector<AddressEntry>& places) {
  for (int32_t page = 0; page < indexes[number].pageCount; ++page) {
    const Result<AddressEntry> entry = IndexPageAddress(number, page);
    if (!entry) return entry.GetError();
    std::array<uint8_t, IndexPageSizes::kSize> start;
    // An entry passed over here or below is no error: its blocks just stay claimed.
    if (!CanHoldItem(entry->address, kIndexBlockUnit)) continue;
    if (Error error = ReadAtRecordAddress(entry->address, start)) return error;
    const std::optional<int32_t> size = IndexPageExtent(start, order);
    if (!size) continue;
    // Say the unit is 512 and the header bears out 2048 bytes: a listed length of 700 gives 1024,
    // one of 5000 is cut to 2048, and one of 0 or less takes the header's 2048.
    const int32_t listed = RoundUpTo(std::clamp(entry->length, 0, *size), kIndexBlockUnit);
    places.push_back({entry->address, listed > 0 ? listed : *size});
  }
  return kNoErr;
}

Result<AddressEntry> DataFile::IndexPageAddress(int number, int32_t page) {
  if (!indexes.Has(number) || page < 0 || page >= indexes[number].pageCount) return kErrEndOfFile;
  DataIndex& index = indexes[number];
  const auto entries = index.addresses.Page(*this, index.Place(), page / kIndexPagesPerTablePage);
  if (!entries) return entries.GetError();
  return (*entries)[page % kIndexPagesPerTablePage];
}

// As with records, `page` may be one past the last, and pageCount is left for the caller to raise.
// tablePageCount is another count, that of the address table's own pages.
Error DataFile::SetIndexPageAddress(int number, int32_t page, AddressEntry entry) {
  if (!trusted) return kErrDamagedDataFile;
  if (!indexes.Has(number) || page < 0 || page >= kMaxIndexPages) return kErrIndexPageOutOfRange;
  DataIndex& index = indexes[number];
  if (index.IsFree() || page > index.pageCount) return kErrIndexPageOutOfRange;
  while (page / kIndexPagesPerTablePage >= index.tablePageCount) {
    if (Error error = index.addresses.AddPage(*this, index.Place(), kAnySegment)) return error;
    ++index.tablePageCount;
  }
  index.changed = true;
  return index.addresses.Set(*this, index.Place(), page, entry);
}

Error DataFile::WriteAddressTables() {
  for (DataTable& table : tables) {
    if (Error error = table.addresses.WriteChanges(*this, table.Place())) return error;
  }
  for (DataIndex& index : indexes) {
    if (Error error = index.addresses.WriteChanges(*this, index.Place())) return error;
  }
  return kNoErr;
}

// One changed entry has the whole list written, free entries included, because an index's number
// is its position in the list.
Error DataFile::WriteIndexList() {
  if (std::ranges::none_of(indexes, &DataIndex::changed)) return kNoErr;
  ByteWriter out(order);
  for (const DataIndex& index : indexes) index.Encode(out);
  if (Error error = WriteAtRecordAddress(tableList.indexListAddress, out.View())) return error;
  // The marks go only after the write has succeeded, so a failed one is tried again next time.
  for (DataIndex& index : indexes) index.changed = false;
  return kNoErr;
}

}  // namespace zq

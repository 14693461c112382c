#pragma once

#include <functional>
#include <memory>

#include "platform/system/scoped.h"
#include "storage/file/address_table.h"
#include "storage/file/segment.h"
#include "storage/numbered.h"
#include "storage/storage_errors.h"

namespace zq {

// The `segment` of an allocation may also be a segment's number.
inline constexpr int kAnySegment = 0;
inline constexpr int kFirstSegmentRegardless = -1;  // of its maximum size and the disk's margin

struct DataTable : TableListEntry {
  AddressTable::Place Place() const {
    return {addressIndex, addressPageCount, kRecordsPerAddressPage};
  }

  AddressTable addresses;
  int32_t liveRecords = -1;  // -1 until they are counted
};

struct DataIndex : IndexDescriptor {
  // Pages are appended, so the table may be one entry ahead of `pageCount`.
  AddressTable::Place Place() const { return {directory, tablePageCount, kIndexPagesPerTablePage}; }

  // An index that does not answer to its records is stored as a free slot, so that after a crash it
  // is built anew and not relied on.
  void Encode(ByteWriter& out) const {
    incomplete ? IndexDescriptor().Encode(out) : IndexDescriptor::Encode(out);
  }

  AddressTable addresses;
  int32_t tablePageCount = 0;
  bool incomplete = false;
  bool markedForRebuild = false;
  bool changed = false;  // the descriptor waits to be written
};

// One open data file: all that is known of it, and nothing of the program around it. It reports
// nothing, never yields and knows no transactions, so any number can be open side by side. What it
// reads from the file is checked before it is used; every failure is returned.
class DataFile : Pinned {
 public:
  // Reading and writing anywhere; an address outside the segments gives kErrEndOfFile.
  Error ReadAtRecordAddress(BlockAddress address, MutableByteSpan buffer, int32_t offset = 0) const;
  Error WriteAtRecordAddress(BlockAddress address, ByteSpan bytes, int32_t offset = 0);
  // The same on a thread of its own (Segment::WriteBehind): the bytes are to stay as they are until
  // FinishWriteBehind is given them back, which does a write that failed there again.
  Error WriteBehindAtRecordAddress(BlockAddress address, ByteSpan bytes);
  Error FinishWriteBehind(BlockAddress address, ByteSpan bytes);
  // An array of 32-bit words in the file's byte order.
  Result<std::vector<int32_t>> ReadLongs(BlockAddress address, int32_t count) const;
  Error WriteLongs(BlockAddress address, std::span<const int32_t> words);
  // The open segment that the address names; null for any other address, negative ones included.
  const Segment* SegmentAt(BlockAddress address) const {
    if (address < 0 || !segments.Has(SegmentOf(address))) return nullptr;
    const Segment& segment = segments[SegmentOf(address)];
    return segment.IsOpen() ? &segment : nullptr;
  }
  // Whether so many bytes at the address lie within the size of an open segment.
  bool Contains(BlockAddress address, int64_t length) const {
    const Segment* segment = SegmentAt(address);
    return segment && segment->Contains(OffsetOf(address), length);
  }
  // The same, and past the part of the segment that is never allocated.
  bool CanHoldItem(BlockAddress address, int64_t length) const {
    return OffsetOf(address) >= kFirstDataOffset && Contains(address, length);
  }
  // Whether what is read there is what was stored (Segment::HoldsStoredBytes).
  bool HoldsStoredBytes(BlockAddress address, int64_t length) const {
    const Segment* segment = SegmentAt(address);
    return segment && segment->HoldsStoredBytes(OffsetOf(address), length);
  }

  // kErrDiskFull when no segment has room. Where every segment has reached its limit, a file that
  // may spill is given one more first.
  Result<BlockAddress> Allocate(int32_t length, int segment = kAnySegment);
  // A run that is not inside the allocatable part of a segment is left alone.
  Error Free(BlockAddress address, int32_t length);
  Result<bool> IsFree(BlockAddress address, int32_t length);

  // Appends an empty table, which moves the table list.
  Error AddDataTableDescriptor();
  // kErrRecordOutOfRange at or past the record count.
  Result<AddressEntry> RecordAddress(int table, int32_t record);
  // The entries of 4096 records, fewer in the last page; they last until the table is changed.
  Result<std::span<const AddressEntry>> RecordAddressPage(int table, int32_t page);
  // `record` may equal the record count, which is the caller's to raise. Pages are added as needed,
  // and an entry of theirs that was never set reads as address 0.
  Error SetRecordAddress(int table, int32_t record, AddressEntry entry);
  // Makes a record the head of the table's free-record chain. Its blocks stay as they are.
  Error LinkFreeRecord(int table, int32_t record);
  // The number after `record` in the free-record chain: kEndOfFreeChain at its end, and wherever it
  // leads out of the table or to a record that is not deleted. Only loops are the caller's affair.
  Result<int32_t> NextFreeRecord(int table, int32_t record);
  Result<int32_t> FirstFreeRecord(int table);
  // Takes the head of the chain, whose next becomes the head: kEndOfFreeChain when the chain is
  // empty, and a head that leads nowhere is dropped. The record's entry links on until the caller
  // gives it its address.
  Result<int32_t> TakeFreeRecordNumber(int table);
  // The records of the table that are not on its free-record chain, counted along the chain the
  // first time and kept in `liveRecords` from then on. A chain that cannot be read counts as far
  // as it can be.
  int32_t LiveRecords(int table);

  // A new index without pages, in the first free slot. Gives its number.
  Result<int> AddIndex(FieldType keyType, const KeyPath& path);
  // Frees its slot, whatever else fails, and writes the changes: its blocks are freed once the
  // list without it is on disk. A page that does not look like one stays marked used.
  Error DeleteIndex(int index);
  // kErrEndOfFile at or past the page count.
  Result<AddressEntry> IndexPageAddress(int index, int32_t page);
  // `page` may equal the page count, which is the caller's to raise.
  Error SetIndexPageAddress(int index, int32_t page, AddressEntry entry);

  // Writes every address table, descriptor, bitmap and list that has changed. Whatever could not
  // be written stays marked. Neither the header nor a sync is part of it.
  Error WriteChanges();
  Error WriteAddressTables();  // the first step of WriteChanges
  Error WriteTableList();
  // Moves the table first when the number of segments has changed, and then writes the header too.
  Error WriteSegmentTable();
  Error WriteDataFileHeader();
  Error WriteDataFileStateWord(OperationState state,
                               uint16_t argument = DataFileHeader::kNoArgument);
  Error Sync();
  // Whether every segment may be written to.
  bool IsWritable() const;
  // Closes the files, writing nothing.
  Error CloseAllSegments();
  // Closes the files and deletes them.
  Error DeleteAllSegments();
  // Whether the name leads to one of the segment files.
  bool OwnsFile(const FileSpec& spec) const;

  ByteOrder order = kNativeOrder;  // of the structures; a record has its own
  DataFileHeader header;
  Numbered<Segment> segments;
  TableListHeader tableList;  // its two counts are taken from the next two when it is written
  Numbered<DataTable> tables;
  Numbered<DataIndex> indexes;
  bool trusted = true;          // false: only the segments mean anything, and writes are refused
  int32_t diskMargin = 50'000;  // the bytes that growing must leave free on the disk
  // Appends a segment, for a file that may grow past its segments by itself: a new one while it is
  // filled. Null: the file keeps the segments that it has.
  std::function<Error(DataFile&)> spill;

 private:
  Result<int32_t> CheckFreeRecord(int table, int32_t record);
  // The blocks of the index's pages, as far as they can be told.
  Error ListIndexPages(int index, std::vector<AddressEntry>& places);
  Error MakeRoomInIndexList();
  Error WriteIndexList();
  Error WriteBitmaps();
};

// Holds the lengths of the open segments' files (Segment::HoldFileLength) for as long as it lives.
class [[nodiscard]] HeldFileLengths : Pinned {
 public:
  explicit HeldFileLengths(DataFile& file) : file_(file) {
    for (Segment& segment : file_.segments) segment.HoldFileLength();
  }
  ~HeldFileLengths() {
    for (Segment& segment : file_.segments) segment.ReleaseFileLength();
  }

 private:
  DataFile& file_;
};

}  // namespace zq

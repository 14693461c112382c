/*
 * Creates data files and reads the structures of existing ones into a `DataFile`. Creation makes
 * the segment files, numbers them from 1, lays out their fixed structures and writes the header
 * last; when it fails, the files made are deleted again. Opening has a fixed order, as each step
 * uses what the one before left in the `DataFile`: header, segment table, table list, index list.
 * Counts and addresses from the file are checked before memory is taken or anything is read by
 * them. `DistrustDataFile` is the way on for a file whose structures cannot be used.
 */
#include "storage/file/data_file_setup.h"

#include "foundation/files/checked_files.h"
#include "foundation/text/collation_tables.h"
#include "platform/system/clock.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

constexpr size_t kNewSegmentFileSize = 18 * 1024;
// A file may be shorter than its segment, but one that lacks more than half and this has been cut.
constexpr int64_t kMissingTailAllowance = 1 << 20;

// The head takes the place that the data file header has in the first segment. The only structure
// after it is one bitmap page at the first data offset.
Error LayOutFurtherSegment(Segment& segment) {
  ByteWriter out(segment.order);
  SegmentFileHead{.number = static_cast<uint16_t>(segment.number)}.Encode(out);
  if (Error error = segment.WriteAt(0, out.View())) return error;
  return segment.LayOut(kFirstDataOffset, kFirstDataOffset + kBitmapPageSize);
}

// Packs the first segment's structures one behind the other: bitmap table, bitmap page, segment
// table, table list. The last two are rounded up to whole blocks; with blocks of 128 bytes, a
// table of 130 would take 256. Offsets in segment 1 serve as addresses unchanged.
Error LayOutSegments(DataFile& file) {
  Segment& first = file.segments[1];
  const int32_t bitmapPage = first.BitmapTableOffset(1) + kBitmapTableSize;
  DataFileHeader& header = file.header;
  // Setting the count to the real number of segments beforehand keeps `WriteSegmentTable` from
  // allocating a new place for the table during `WriteChanges`.
  header.segmentCount = file.segments.Count();
  header.segmentTableAddress = bitmapPage + kBitmapPageSize;
  header.tableListAddress = header.segmentTableAddress +
                            RoundUpTo(SegmentEntry::kSize * header.segmentCount, first.blockSize);
  const int32_t end = header.tableListAddress + RoundUpTo(TableListSize(0), first.blockSize);
  if (Error error = first.LayOut(bitmapPage, end)) return error;
  for (int number = 2; number <= header.segmentCount; ++number) {
    if (Error error = LayOutFurtherSegment(file.segments[number])) return error;
  }
  if (Error error = file.WriteChanges()) return error;
  return file.WriteDataFileHeader();
}

void StartTableList(DataFile& file) {
  file.tableList = {};
  file.tableList.fileIdentity = DrawFileIdentity();
  file.tableList.collationIdentity = CurrentCollationIdentity();
}

// The shift has to agree with the size, as 1 << 7 is 128 and 1 << 6 is 64. Blocks of 64 bytes are
// accepted in the first segment only.
bool HasKnownBlockSize(const SegmentEntry& entry, int number) {
  if (entry.blockSize == 128 && entry.blockShift == 7) return true;
  return number == 1 && entry.blockSize == 64 && entry.blockShift == 6;
}

// Call it after `HasKnownBlockSize`, which rules out a block size of 0 in the division. The last
// test keeps the bitmap pages within the bitmap table, at four bytes for each page.
bool HasPlausibleSize(const SegmentEntry& entry) {
  return entry.size > kFirstDataOffset && entry.size <= kMaxSegmentSize &&
         entry.size % entry.blockSize == 0 && entry.BitmapPageCount() <= kBitmapTableSize / 4;
}

int64_t TotalSize(const DataFile& file) {
  int64_t total = 0;
  for (const Segment& segment : file.segments) total += segment.size;
  return total;
}

// A structure where the file was cut short would read as zeros: as an empty table list, say.
Result<Bytes> ReadStructure(const DataFile& file, BlockAddress address, int32_t size) {
  // Both tests come before the buffer is allocated, so `size` is bounded by the segment.
  if (!file.CanHoldItem(address, size) || !file.HoldsStoredBytes(address, size)) {
    return kErrDamagedDataFile;
  }
  Bytes bytes(size);
  if (Error error = file.ReadAtRecordAddress(address, bytes)) return error;
  return bytes;
}

}  // namespace

uint16_t CurrentCollationIdentity() { return gCollation.identity; }

// The added 1 keeps a tick count of 0 from turning every draw into 0.
int32_t DrawFileIdentity() { return static_cast<int32_t>(TbxRandom() * (TbxPeekTickCount() + 1)); }

Result<Segment> CreateSegment(const FileSpec& where, int number, ByteOrder order) {
  // Returns without the cleanup below, so that a file this call did not create is not deleted.
  if (Error error = TbxCreate(where.name, where.volume)) return error;
  Segment segment;
  segment.number = number;
  segment.order = order;
  const Result<FileRef> opened = OpenFileReadWrite(where.name, where.volume);
  Error error = opened ? segment.Attach(OwnedFile(*opened), where) : opened.GetError();
  // Gives the new file 18,432 bytes of zeros, over which the layout is written later.
  if (!error) error = segment.WriteAt(0, Bytes(kNewSegmentFileSize));
  if (!error) return segment;
  IgnoreError(segment.file.Close());
  IgnoreError(TbxFSDelete(where.name, where.volume));
  return error;
}

// Whatever number and byte order the segment came with are replaced: after three segments it
// becomes number 4. It joins the file only once it is laid out, so a failure leaves `file`
// unchanged. The stored segment table learns of it at the next `WriteSegmentTable`.
Error AppendSegment(DataFile& file, Segment segment) {
  if (file.segments.Count() >= kMaxSegments) return kErrBadParameter;
  segment.number = file.segments.Count() + 1;
  segment.order = file.order;
  if (Error error = LayOutFurtherSegment(segment)) return error;
  file.segments.Add(std::move(segment));
  return kNoErr;
}

Result<std::unique_ptr<DataFile>> LayOutDataFile(std::vector<Segment> segments, ByteOrder order) {
  auto file = std::make_unique<DataFile>();
  file->order = order;
  for (Segment& segment : segments) {
    segment.number = file->segments.Count() + 1;
    segment.order = order;
    file->segments.Add(std::move(segment));
  }
  StartTableList(*file);
  // Tested after the segments have moved into the file, so that `DeleteAllSegments` also removes
  // the files when there are too many. Moving the elements out does not change the vector's size.
  const bool countFits = !segments.empty() && segments.size() <= kMaxSegments;
  if (Error error = countFits ? LayOutSegments(*file) : kErrBadParameter) {
    IgnoreError(file->DeleteAllSegments());
    return error;
  }
  return file;
}

Result<std::unique_ptr<DataFile>> CreateDataFileAt(std::span<const FileSpec> files,
                                                   ByteOrder order) {
  std::vector<Segment> segments;
  for (const FileSpec& where : files) {
    Result<Segment> segment = CreateSegment(where, static_cast<int>(segments.size()) + 1, order);
    if (!segment) {
      // `CreateSegment` has cleaned up after itself, so only the segments finished before it are
      // left to delete.
      for (Segment& made : segments) IgnoreError(made.DeleteFile());
      return segment.GetError();
    }
    segments.push_back(*std::move(segment));
  }
  return LayOutDataFile(std::move(segments), order);
}

namespace {

Result<std::optional<uint16_t>> ReadSegmentNumber(FileRef file, ByteOrder order) {
  std::array<uint8_t, SegmentFileHead::kSize> start;
  const Error error = ReadFileAtWithRetry(file, 0, start);
  // A file too short to hold a head gives an empty number, which callers can tell from a failed
  // read.
  if (error == kErrEndOfFile) return std::optional<uint16_t>();
  if (error) return error;
  return std::optional(SegmentFileHead::Decode(start, order)->number);
}

}  // namespace

// The segment's number and byte order must be set before the call. Segment 1 is exempt from the
// number check because it starts with the data file header.
Error OpenSegmentFile(Segment& segment, const FileSpec& where, SegmentNumbering numbering) {
  const Result<FileRef> opened = OpenFileDefaultPerm(where.name, where.volume);
  if (!opened) return opened.GetError();
  OwnedFile file(*opened);
  if (segment.number > 1 && numbering == SegmentNumbering::kChecked) {
    const Result<std::optional<uint16_t>> number = ReadSegmentNumber(file.Get(), segment.order);
    if (!number) return number.GetError();
    // An empty optional differs from every number, so a file that is too short is refused here as
    // well.
    if (*number != segment.number) return kErrWrongSegment;
  }
  return segment.Attach(std::move(file), where);
}

Result<std::optional<uint16_t>> ReadSegmentNumber(const FileSpec& where, ByteOrder order) {
  const Result<FileRef> opened = TbxFSOpen(where.name, where.volume, FilePermission::kRead);
  if (!opened) return opened.GetError();
  const OwnedFile file(*opened);
  return ReadSegmentNumber(file.Get(), order);
}

Error ReadDataFileHeader(DataFile& file) {
  Segment& first = file.segments[1];
  std::array<uint8_t, DataFileHeader::kSize> bytes;
  // Without this test a short file would be reported as a read error and not as damage.
  if (first.FileLength() < DataFileHeader::kSize) return kErrDamagedDataFile;
  if (Error error = first.ReadAt(0, bytes)) return error;
  const std::optional<ByteOrder> order = DataFileHeader::OrderOf(bytes);
  if (!order) return kErrDamagedDataFile;
  // The order is found from the header's own bytes and must be known before any field can be
  // decoded.
  first.order = file.order = *order;
  ByteReader in(bytes, file.order);
  file.header = DataFileHeader::Decode(in);
  return kNoErr;
}

Error ReadSegmentTable(DataFile& file) {
  const int32_t count = file.header.segmentCount;
  const BlockAddress address = file.header.segmentTableAddress;
  if (count < 1 || count > kMaxSegments || SegmentOf(address) != 1) return kErrDamagedDataFile;
  Bytes bytes(SegmentEntry::kSize * count);
  // Compared with the file's length, because the segment's size is itself in the table about to be
  // read.
  if (address < kFirstDataOffset || address + std::ssize(bytes) > file.segments[1].FileLength()) {
    return kErrDamagedDataFile;
  }
  if (Error error = file.ReadAtRecordAddress(address, bytes)) return error;

  ByteReader in(bytes, file.order);
  // Gathered apart from `file.segments`, so that a bad entry leaves the open first segment in
  // place.
  Numbered<Segment> segments;
  for (int number = 1; number <= count; ++number) {
    Segment& segment = segments.Add();
    static_cast<SegmentEntry&>(segment) = SegmentEntry::Decode(in);
    segment.number = number;
    segment.order = file.order;
    if (!HasKnownBlockSize(segment, number)) return kErrBadBlockSize;
    if (!HasPlausibleSize(segment)) return kErrDamagedDataFile;
  }
  Segment& opened = file.segments[1];
  // Decoded entries carry no open file, so the first segment's file moves over to its new entry,
  // with its name, before the assignment below discards the old one. The other segments are still
  // to be opened. The error is returned only after the assignment, as the old segment has already
  // given up its file.
  const Error error = segments[1].Attach(std::move(opened.file), {opened.name, opened.volume});
  file.segments = std::move(segments);
  return error;
}

Error ReadTableList(DataFile& file) {
  for (const Segment& segment : file.segments) {
    // A segment that the user went on without has no length to be held to.
    if (!segment.IsOpen()) continue;
    // With a size of 10 MiB, a file of 4.5 MiB just passes, as 2 * 4.5 + 1 is 10; one of 4 MiB
    // gives 9 and is refused.
    if (segment.size > 2 * segment.FileLength() + kMissingTailAllowance) return kErrDamagedDataFile;
  }
  const BlockAddress address = file.header.tableListAddress;
  // Read in two steps: the header alone tells how many tables there are, and with that the size of
  // the whole list.
  const Result<Bytes> start = ReadStructure(file, address, TableListHeader::kSize);
  if (!start) return start.GetError();
  ByteReader head(*start, file.order);
  const int count = TableListHeader::Decode(head).tableCount;
  if (count < 0 || count > kMaxTables) return kErrDamagedDataFile;
  const Result<Bytes> bytes = ReadStructure(file, address, TableListSize(count));
  if (!bytes) return bytes.GetError();

  ByteReader in(*bytes, file.order);
  file.tableList = TableListHeader::Decode(in);
  file.tables.Clear();
  // A budget shared by all tables: where the segments have room for 10 pages, a table with 6
  // leaves 4, and a second one claiming 5 is refused.
  int64_t pagesLeft = TotalSize(file) / (kRecordAddressPageSize / 2);  // the older format's
  for (int number = 1; number <= count; ++number) {
    DataTable& table = file.tables.Add();
    static_cast<TableListEntry&>(table) = TableListEntry::Decode(in);
    const int64_t pages = table.addressPageCount;
    // Every record needs an entry in an address page: at 4096 to a page, two pages allow no more
    // than 8192 records.
    if (pages < 0 || pages > std::min<int64_t>(pagesLeft, kMaxRecords / kRecordsPerAddressPage) ||
        table.recordCount < 0 || table.recordCount > pages * kRecordsPerAddressPage) {
      return kErrDamagedDataFile;
    }
    pagesLeft -= pages;
    // `Allocate` would take a stored -1 for kFirstSegmentRegardless and ignore the limits on size
    // and disk space.
    if (table.preferredSegment < 0) table.preferredSegment = kAnySegment;
  }
  return kNoErr;
}

// Needs the table list, which supplies the count and the address. A count without an address is
// read as no indexes at all.
Error ReadIndexList(DataFile& file) {
  file.indexes.Clear();
  const int count = file.tableList.indexCount;
  if (count < 0 || count > kMaxIndexes) return kErrDamagedDataFile;
  if (count == 0 || file.tableList.indexListAddress == kNoAddress) return kNoErr;
  const Result<Bytes> bytes =
      ReadStructure(file, file.tableList.indexListAddress, IndexDescriptor::kSize * count);
  if (!bytes) return bytes.GetError();

  ByteReader in(*bytes, file.order);
  int64_t tablePagesLeft = TotalSize(file) / (kIndexTablePageSize / 2);  // the older format's
  for (int number = 1; number <= count; ++number) {
    const IndexDescriptor stored = IndexDescriptor::Decode(in);
    DataIndex& index = file.indexes.Add();
    // The free slot has been added already, so the indexes behind it keep their numbers: with slot
    // 2 free, the next is still 3.
    if (stored.IsFree()) continue;
    if (stored.pageCount < 0 || stored.pageCount > kMaxIndexPages) return kErrDamagedDataFile;
    static_cast<IndexDescriptor&>(index) = stored;
    // The stored descriptor gives only the index's pages; a table page that is partly filled
    // counts as a whole one. The sum over all indexes is held to a budget, as for the tables.
    index.tablePageCount = DivideRoundingUp(index.pageCount, kIndexPagesPerTablePage);
    tablePagesLeft -= index.tablePageCount;
    if (tablePagesLeft < 0) return kErrDamagedDataFile;
  }
  return kNoErr;
}

// From here on writes and allocations are refused, while reading still works. The tables come out
// empty, `tableCount` of them, and there are no indexes.
void DistrustDataFile(DataFile& file, int tableCount) {
  file.trusted = false;
  file.header = {.mark = -1};
  StartTableList(file);
  // Sequence numbers that could be read are still worth carrying into a rebuilt file.
  file.tables.Resize(tableCount);
  for (DataTable& table : file.tables) {
    const int32_t sequenceNumber = table.sequenceNumber;
    table = {};
    table.sequenceNumber = sequenceNumber;
  }
  file.indexes.Clear();
  for (Segment& segment : file.segments) {
    // The stored sizes are no longer relied on: each segment reaches as far as its file does, up
    // to the largest size allowed, which also keeps the cast within range.
    segment.size = static_cast<int32_t>(std::min<int64_t>(segment.FileLength(), kMaxSegmentSize));
  }
}

}  // namespace zq

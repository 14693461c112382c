/*
 * Keeps one file of a data file: hands out and frees runs of blocks in it, and reads and writes
 * its bytes. Attach comes first; the bitmap is read when Allocate, Free or IsFree first needs it,
 * and these work on it in memory alone. WriteChanges then carries the length, the bitmap pages and
 * their table to the file. Until then the file may be shorter than size, which ReadAt bridges with
 * zeros. Both kinds of write go through NoteWritten, on which HoldsStoredBytes relies.
 */
#include "storage/file/segment.h"

#include "foundation/files/checked_files.h"
#include "foundation/files/volumes.h"
#include "platform/files/disk_space.h"
#include "storage/file/data_file_setup.h"

namespace zq {
namespace {

// The table has room for 4,096 page addresses of 4 bytes, so a segment has at most 16,777,216
// blocks.
constexpr int64_t kMaxBlocks = int64_t{kBitmapTableSize / 4} * kBlocksPerBitmapPage;
constexpr int32_t kBitmapPageAlignment = 8;  // in blocks
// The disk is asked about its room again after this much growth.
constexpr int64_t kRoomCheckInterval = 64 << 20;

}  // namespace

Result<int32_t> VolumeFreeSpace(VolumeRef volume) {
  const Result<int64_t> free = TbxGetFreeBytes(volume);
  if (!free) return free.GetError();
  return static_cast<int32_t>(std::min<int64_t>(*free, INT32_MAX - 1));
}

Error Segment::Attach(OwnedFile opened, const FileSpec& where) {
  const Str255 fullPath = MakeFullPathName(where.name, where.volume);
  // The first segment is never looked for by its stored path.
  if (fullPath.empty() && number > 1) return kErrBadFileName;
  file = std::move(opened);
  heldLength_.reset();
  name = where.name;
  path = fullPath;
  volume = OpenWorkingDirectory(where.volume);
  writable = TbxIsWritable(file.Get());
  const int64_t length = FileLength();
  // A size of -1 gives nothing to fall short of. The tail is not counted: with a size of 20,000, a
  // file of 18,000 bytes is cut at 18,000, one of 20,000 is not.
  cutShortAt_ = size >= 0 && length < size ? std::optional(length) : std::nullopt;
  writtenPastCut_.clear();
  return kNoErr;
}

Error Segment::DeleteFile() {
  if (!IsOpen()) return kNoErr;
  heldLength_.reset();
  IgnoreError(file.Close());
  return TbxFSDelete(name, volume);
}

int64_t Segment::FileLength() const {
  if (!IsOpen()) return 0;
  return heldLength_ ? *heldLength_ : TbxGetEOF(file.Get()).ValueOr(0);
}

void Segment::HoldFileLength() {
  heldLength_.reset();
  heldLength_ = FileLength();
}

Error Segment::ReadAt(int64_t offset, MutableByteSpan buffer) const {
  const int64_t length = FileLength();
  const int64_t wanted = std::ssize(buffer);
  if (offset < 0 || offset + wanted > std::max(length, int64_t{size} + kSegmentTailSize)) {
    return kErrEndOfFile;
  }
  // With a size of 20,000 and a file of 18,000 bytes, 1,000 bytes at 17,500 come out as 500 read
  // and 500 zeros.
  const int64_t present = std::clamp<int64_t>(length - offset, 0, wanted);
  std::fill(buffer.begin() + present, buffer.end(), 0);
  return present == 0 ? kNoErr : ReadFileAtWithRetry(file.Get(), offset, buffer.first(present));
}

Error Segment::WriteAt(int64_t offset, ByteSpan bytes) {
  heldLength_.reset();
  NoteWritten(offset, std::ssize(bytes));
  return WriteFileAtWithRetry(file.Get(), offset, bytes);
}

Error Segment::WriteBehind(int64_t offset, ByteSpan bytes) {
  heldLength_.reset();
  NoteWritten(offset, std::ssize(bytes));
  return WriteFileAtBehind(file.Get(), offset, bytes);
}

// Past the cut, what the segment has written since is stored there again, whether or not the write
// went through: one that failed is reported to the writer.
void Segment::NoteWritten(int64_t offset, int64_t length) {
  if (!cutShortAt_ || offset + length <= *cutShortAt_) return;
  int64_t start = std::max(offset, *cutShortAt_);
  int64_t end = offset + length;
  // The runs that this one touches become part of it.
  auto run = writtenPastCut_.upper_bound(start);
  // upper_bound passes over a run that starts at or before `start`, so that one is looked at
  // separately. With runs 1,000 to 1,200 and 1,500 to 1,600, a write of 1,200 to 1,500 takes in
  // both and leaves 1,000 to 1,600.
  if (run != writtenPastCut_.begin() && std::prev(run)->second >= start) --run;
  while (run != writtenPastCut_.end() && run->first <= end) {
    start = std::min(start, run->first);
    end = std::max(end, run->second);
    run = writtenPastCut_.erase(run);
  }
  writtenPastCut_.emplace(start, end);
}

bool Segment::HoldsStoredBytes(int64_t offset, int64_t length) const {
  if (!cutShortAt_ || offset + length <= *cutShortAt_) return true;
  const int64_t start = std::max(offset, *cutShortAt_);
  auto run = writtenPastCut_.upper_bound(start);
  if (run == writtenPastCut_.begin()) return false;
  --run;
  // NoteWritten joins runs that touch, so bytes written piece by piece lie in one run, and looking
  // at a single run is enough.
  return run->first <= start && run->second >= offset + length;
}

Error Segment::FinishWriteBehind(int64_t offset, ByteSpan bytes) {
  return FinishWritesBehind(file.Get(), offset, bytes);
}

Error Segment::LayOut(int32_t pageOffset, int32_t end) {
  size = end;
  bitmap_ = {};
  bitmap_.ClaimRun(0, size >> blockShift);
  bitmapPages_ = {MakeBlockAddress(number, pageOffset)};
  bitmapTableChanged_ = entryChanged = true;
  return WriteChanges();
}

Error Segment::LoadDataSegmentMaps() {
  if (!bitmapPages_.empty()) return kNoErr;
  Bytes table(size_t{4} * BitmapPageCount());
  if (Error error = ReadAt(BitmapTableOffset(number), table)) return error;
  std::vector<BlockAddress> pages = DecodeWords(table, order);
  // Filled aside and moved in at the end: a non-empty bitmapPages_ marks the bitmap as loaded, so
  // a failure halfway must leave it empty for the next call to start over.
  BlockBitmap bitmap;
  bitmap.Resize(BitmapPageCount());
  for (int32_t page = 0; page < bitmap.PageCount(); ++page) {
    const BlockAddress address = pages[page];
    const int32_t offset = OffsetOf(address);
    if (SegmentOf(address) != number || offset < kFirstDataOffset ||
        !Contains(offset, kBitmapPageSize)) {
      return kErrDamagedDataFile;
    }
    if (Error error = ReadAt(offset, bitmap.Page(page))) return error;
    bitmap.MarkWritten(page);
  }
  bitmap_ = std::move(bitmap);
  bitmapPages_ = std::move(pages);
  return kNoErr;
}

Result<int32_t> Segment::Allocate(int32_t length, std::optional<int32_t> margin) {
  if (Error error = LoadDataSegmentMaps()) return error;
  // With blocks of 128 bytes, 300 bytes take (300 + 127) >> 7 = 3 blocks.
  const int32_t count = static_cast<int32_t>((int64_t{length} + blockSize - 1) >> blockShift);
  const int32_t lowest = (BitmapTableOffset(number) + kBitmapTableSize) >> blockShift;
  const int32_t first = bitmap_.FindFreeRun(count, lowest);
  const int64_t end = (int64_t{first} + count) << blockShift;
  if (end > size) {
    if (Error error = Grow(end, margin)) return error;
  }
  // Claimed only once Grow has agreed, so that a refused growth leaves no blocks taken.
  // AddBitmapPages comes after, because it puts its pages behind this run.
  bitmap_.ClaimRun(first, count);
  AddBitmapPages();
  return first << blockShift;
}

Error Segment::Grow(int64_t end, std::optional<int32_t> margin) {
  // The bitmap pages that cover the growth come on top of it.
  const int64_t pageRoom = ((end - size) >> blockShift) / kBlocksPerBitmapPage * kBitmapPageSize;
  // The four extra pages cover the remainder of the division, the alignment and pages needed for
  // the new pages themselves. Growth by 8,192 blocks adds 1,024 + 2,048 bytes.
  const int64_t farthest = end + pageRoom + 4 * kBitmapPageSize;
  const int64_t limit = std::min<int64_t>(kMaxSegmentSize, kMaxBlocks << blockShift);
  if (farthest > limit) return kErrSegmentFull;
  if (margin && ((maximumSize != 0 && end > maximumSize) || farthest + reserve > limit)) {
    return kErrSegmentFull;
  }
  const int64_t needed = end + kSegmentTailSize;
  if (margin && needed > roomEnd_) {
    const Result<int32_t> free = VolumeFreeSpace(volume);
    if (!free) return free.GetError();
    // Room is counted from the file's present length, as what it already occupies is not among the
    // free bytes. With a 10 MB file, 500 MB free and a margin of 100 MB, there is room up to 410
    // MB, but the cap stops at 64 MB past `needed`.
    roomEnd_ = std::min(FileLength() + std::max(*free - *margin, 0), needed + kRoomCheckInterval);
    if (needed > roomEnd_) return kErrDiskFull;
  }
  size = static_cast<int32_t>(end);
  entryChanged = true;
  return kNoErr;
}

// New bitmap pages go to the end of the segment, which may call for one more.
void Segment::AddBitmapPages() {
  if (size <= (std::ssize(bitmapPages_) * kBlocksPerBitmapPage) << blockShift) return;
  size = RoundUpTo(size, kBitmapPageAlignment * blockSize);
  // With blocks of 128 bytes a page covers 524,288 bytes. A size of 524,416 rounds up to 525,312
  // and ends at 525,824 after the second page; the count is taken again from that.
  do {
    bitmapPages_.push_back(MakeBlockAddress(number, size));
    bitmap_.ClaimRun(size >> blockShift, kBitmapPageSize >> blockShift);
    size += kBitmapPageSize;
  } while (std::ssize(bitmapPages_) < BitmapPageCount());
  bitmapTableChanged_ = true;
}

Error Segment::Free(int32_t offset, int64_t length) {
  if (Error error = LoadDataSegmentMaps()) return error;
  const int32_t first = offset >> blockShift;
  bitmap_.ReleaseRun(first, static_cast<int32_t>((offset + length - 1) >> blockShift) - first + 1);
  return kNoErr;
}

Result<bool> Segment::IsFree(int32_t offset, int64_t length) {
  if (Error error = LoadDataSegmentMaps()) return error;
  const int32_t first = offset >> blockShift;
  const int32_t last = static_cast<int32_t>((offset + length - 1) >> blockShift);
  return bitmap_.IsRunFree(first, last - first + 1);
}

Error Segment::WriteChanges() {
  const int64_t length = int64_t{size} + kSegmentTailSize;
  // The file is only lengthened here. cutShortAt_ stays as it is, since a longer file does not
  // bring back what was lost.
  if (entryChanged && FileLength() < length) {
    heldLength_.reset();
    if (Error error = TbxSetEOF(file.Get(), length)) return error;
  }
  for (int32_t page = 0; page < std::ssize(bitmapPages_); ++page) {
    if (!bitmap_.IsChanged(page)) continue;
    if (Error error = WriteAt(OffsetOf(bitmapPages_[page]), bitmap_.Page(page))) return error;
    bitmap_.MarkWritten(page);
  }
  if (!bitmapTableChanged_) return kNoErr;
  // The table goes last, so that it does not name a new page whose own write has failed.
  if (Error error = WriteAt(BitmapTableOffset(number), EncodeWords(bitmapPages_, order))) {
    return error;
  }
  bitmapTableChanged_ = false;
  return kNoErr;
}

}  // namespace zq

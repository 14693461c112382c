/*
 * Turns block addresses, which name a segment and an offset in it, into reads, writes and
 * allocations on that segment, and writes the structures that describe the whole file. A structure
 * is encoded in the file's byte order and goes out through `WriteAtRecordAddress`, which refuses
 * once `trusted` is false. `WriteChanges` fixes the order in which changed structures reach the
 * disk, and `WriteSegmentTable` keeps the old table valid until the header names the new one.
 * Writing stops at the first failure, while syncing, closing and deleting go on through all
 * segments and return the first error.
 */
#include "storage/file/data_file.h"

#include <cassert>

#include "platform/memory/byte_writer.h"
#include "storage/file/data_file_setup.h"

// Reading, writing and allocating blocks, and the structures that describe the file as a whole.

namespace zq {

// Only the segment is looked up here; the range is not held against the segment's size, as it is
// for writes. Reading does not depend on `trusted` either.
Error DataFile::ReadAtRecordAddress(BlockAddress address, MutableByteSpan buffer,
                                    int32_t offset) const {
  const Segment* segment = SegmentAt(address);
  return segment ? segment->ReadAt(int64_t{OffsetOf(address)} + offset, buffer) : kErrEndOfFile;
}

Error DataFile::WriteAtRecordAddress(BlockAddress address, ByteSpan bytes, int32_t offset) {
  if (!trusted) return kErrDamagedDataFile;
  // `Contains` sees only where the bytes end, so a negative offset needs its own test: 8 bytes at
  // offset -4 would pass as a length of 4 and yet start before the address.
  if (offset < 0 || !Contains(address, offset + std::ssize(bytes))) return kErrEndOfFile;
  return segments[SegmentOf(address)].WriteAt(OffsetOf(address) + offset, bytes);
}

Error DataFile::WriteBehindAtRecordAddress(BlockAddress address, ByteSpan bytes) {
  if (!trusted) return kErrDamagedDataFile;
  if (!Contains(address, std::ssize(bytes))) return kErrEndOfFile;
  return segments[SegmentOf(address)].WriteBehind(OffsetOf(address), bytes);
}

// Does not ask for `trusted`, so that a write begun earlier can still be waited for after the file
// has lost its trust.
Error DataFile::FinishWriteBehind(BlockAddress address, ByteSpan bytes) {
  if (!Contains(address, std::ssize(bytes))) return kErrEndOfFile;
  return segments[SegmentOf(address)].FinishWriteBehind(OffsetOf(address), bytes);
}

Result<std::vector<int32_t>> DataFile::ReadLongs(BlockAddress address, int32_t count) const {
  // Checked before the buffer is allocated, so a damaged count cannot ask for more memory than a
  // segment holds. The product is 64 bits wide because a count of 2^30 would overflow 32.
  if (!Contains(address, int64_t{count} * 4)) return kErrEndOfFile;
  Bytes stored(size_t(count) * sizeof(int32_t));
  if (Error error = ReadAtRecordAddress(address, stored)) return error;
  return DecodeWords(stored, order);
}

Error DataFile::WriteLongs(BlockAddress address, std::span<const int32_t> words) {
  return WriteAtRecordAddress(address, EncodeWords(words, order));
}

// Tries the segments in order of their numbers and takes the first that has room. A length of 0 is
// treated as 1. When no writable segment qualifies, the error stays kErrNotOpenForWriting.
Result<BlockAddress> DataFile::Allocate(int32_t length, int segment) {
  if (!trusted) return kErrDamagedDataFile;
  const bool regardless = segment == kFirstSegmentRegardless;
  // The number of a segment that the file lacks, such as 7 where there are three, falls back to
  // any segment.
  const int only = regardless ? 1 : segments.Has(segment) ? segment : kAnySegment;
  const std::optional<int32_t> margin = regardless ? std::nullopt : std::optional(diskMargin);
  Error failure = kErrNotOpenForWriting;
  bool allFull = true;
  for (Segment& candidate : segments) {
    if (!candidate.writable || (only != kAnySegment && candidate.number != only)) continue;
    const Result<int32_t> offset = candidate.Allocate(std::max(length, 1), margin);
    if (offset) return MakeBlockAddress(candidate.number, *offset);
    failure = offset.GetError();
    allFull &= failure == kErrSegmentFull;
  }
  // Holds the error of the last segment tried; anything but a full segment is passed on as it is.
  if (failure != kErrSegmentFull) return failure;
  // A lack of room on the disk makes no segment worth adding.
  if (!allFull || !spill || only != kAnySegment || segments.Count() >= kMaxSegments) {
    return kErrDiskFull;
  }
  const int count = segments.Count();
  if (Error error = spill(*this)) return error;
  // `spill` must have appended exactly one segment. Numbers start at 1, so after three segments
  // the new one is number 4.
  if (segments.Count() != count + 1) return kErrDiskFull;
  Segment& added = segments[count + 1];
  const Result<int32_t> offset = added.Allocate(std::max(length, 1), margin);
  if (offset) return MakeBlockAddress(added.number, *offset);
  return offset.GetError() == kErrSegmentFull ? kErrDiskFull : offset.GetError();
}

Error DataFile::Free(BlockAddress address, int32_t length) {
  if (length < 1 || !CanHoldItem(address, length)) return kNoErr;
  return segments[SegmentOf(address)].Free(OffsetOf(address), length);
}

Result<bool> DataFile::IsFree(BlockAddress address, int32_t length) {
  if (length < 1) return true;
  if (!SegmentAt(address)) return kErrEndOfFile;
  return segments[SegmentOf(address)].IsFree(OffsetOf(address), length);
}

// What is pointed to is written before what points to it.
Error DataFile::WriteChanges() {
  if (Error error = WriteAddressTables()) return error;
  if (Error error = WriteBitmaps()) return error;
  if (Error error = WriteIndexList()) return error;
  if (std::ranges::any_of(segments, &Segment::entryChanged)) {
    if (Error error = WriteSegmentTable()) return error;
  }
  // Last and unconditional, since the list holds the address of the index list and both counts.
  return WriteTableList();
}

Error DataFile::WriteBitmaps() {
  // Tested here because the segments write their bitmaps without passing through
  // `WriteAtRecordAddress`.
  if (!trusted) return kErrDamagedDataFile;
  for (Segment& segment : segments) {
    if (Error error = segment.WriteChanges()) return error;
  }
  return kNoErr;
}

Error DataFile::WriteTableList() {
  tableList.tableCount = static_cast<int16_t>(tables.Count());
  tableList.indexCount = static_cast<int16_t>(indexes.Count());
  ByteWriter out(order);
  tableList.Encode(out);
  for (const DataTable& table : tables) table.Encode(out);
  return WriteAtRecordAddress(header.tableListAddress, out.View());
}

// The table stays in the first segment, because it is what leads to the others.
Error DataFile::WriteSegmentTable() {
  // The changes are made in a copy, so a failure before the header is written leaves `header`
  // naming the old table.
  DataFileHeader next = header;
  const bool moves = header.segmentCount != segments.Count();
  if (moves) {
    const Result<BlockAddress> place =
        Allocate(SegmentEntry::kSize * segments.Count(), kFirstSegmentRegardless);
    if (!place) return place.GetError();
    next.segmentTableAddress = *place;
    next.segmentCount = segments.Count();
    // The new table's blocks have to be marked used on disk before the header can lead to them.
    if (Error error = WriteBitmaps()) return error;
  }
  ByteWriter out(order);
  for (const Segment& segment : segments) segment.Encode(out);
  if (Error error = WriteAtRecordAddress(next.segmentTableAddress, out.View())) return error;
  if (moves) {
    // This write is the switch: up to here the stored header leads to the old table, whose blocks
    // are released only afterwards.
    if (Error error = WriteAtRecordAddress(0, EncodeStructure(next, order))) return error;
    const DataFileHeader old = std::exchange(header, next);
    if (Error error = Free(old.segmentTableAddress, SegmentEntry::kSize * old.segmentCount)) {
      return error;
    }
  }
  // Reached only on success, so after a failure the entries are written again next time.
  for (Segment& segment : segments) segment.entryChanged = false;
  return kNoErr;
}

Error DataFile::WriteDataFileHeader() {
  return WriteAtRecordAddress(0, EncodeStructure(header, order));
}

Error DataFile::WriteDataFileStateWord(OperationState state, uint16_t argument) {
  DataFileHeader next = header;
  next.state = state;
  next.operationArgument = argument;
  ByteWriter word(order);
  next.EncodeStateWord(word);
  assert(std::ssize(word.View()) == DataFileHeader::kStateWordSize);
  if (Error error = WriteAtRecordAddress(0, word.View(), DataFileHeader::kStateWordOffset)) {
    return error;
  }
  // The state in memory changes only once the word is on disk; the rest of the header is not
  // written.
  header = next;
  return kNoErr;
}

Error DataFile::Sync() {
  Error error = kNoErr;
  for (const Segment& segment : segments) {
    if (segment.IsOpen() && segment.writable) {
      KeepFirstError(error, TbxFlushFile(segment.file.Get()));
    }
  }
  return error;
}

bool DataFile::IsWritable() const { return std::ranges::all_of(segments, &Segment::writable); }

Error DataFile::CloseAllSegments() {
  Error error = kNoErr;
  for (Segment& segment : segments) KeepFirstError(error, segment.file.Close());
  segments.Clear();
  return error;
}

Error DataFile::DeleteAllSegments() {
  Error error = kNoErr;
  for (Segment& segment : segments) KeepFirstError(error, segment.DeleteFile());
  segments.Clear();
  return error;
}

bool DataFile::OwnsFile(const FileSpec& spec) const {
  return std::ranges::any_of(segments, [&](const Segment& segment) {
    return segment.IsOpen() && TbxIsSameFile(segment.file.Get(), spec.name, spec.volume);
  });
}

}  // namespace zq

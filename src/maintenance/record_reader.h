#pragma once

#include <optional>
#include <vector>

#include "storage/file/block_runs.h"
#include "storage/file/data_file.h"
#include "storage/format/record_format.h"

// Reading records straight from a data file that may be damaged, past every cache.

namespace zq {

enum class RecordState : uint8_t {
  kSound,
  kDeleted,
  kNoAddress,    // its address page cannot be read
  kOutsideFile,  // the address names no place in a segment
  kUnreadable,
  kWrongHeader,  // an unknown marker, or another record's header
  kBadLength,
  kBadFieldTable,
  kBadChecksum,
  kMisplaced,  // sound, but its header names another record of the table than its place
};

struct StoredRecord {
  RecordState state = RecordState::kSound;
  BlockAddress address = kNoAddress;
  RecordHeader header;
  Error error = kNoErr;  // why something could not be read

  int32_t Extent() const { return RecordHeader::kSize + header.length; }
};

// Judges and fetches the record at an address. Its byte order is that of its own marker.
class RecordReader {
 public:
  explicit RecordReader(const DataFile& file);

  // The state is kSound when there is a header with a known marker; CheckData goes on from there.
  // The forms that fill a given record do it in place: a record put together elsewhere and then
  // copied over costs a stalled load every time.
  void ReadHeader(BlockAddress address, StoredRecord& record) {
    record.address = address;
    const Result<ByteSpan> bytes = runs_.Read(address, RecordHeader::kSize);
    if (!bytes) [[unlikely]]
      return NoteHeaderUnread(record, bytes.GetError());
    JudgeHeader(*bytes, record);
  }
  // The part of ReadHeader that looks at the bytes read, at least RecordHeader::kSize of them.
  static void JudgeHeader(ByteSpan bytes, StoredRecord& record) {
    record.header = RecordHeader::Decode(bytes);
    record.state = record.header.HasKnownMarker() ? RecordState::kSound : RecordState::kWrongHeader;
    record.error = kNoErr;
  }
  StoredRecord ReadHeader(BlockAddress address) {
    StoredRecord record;
    ReadHeader(address, record);
    return record;
  }
  // Tests that the data end by that offset and within the file, and that they are intact and can be
  // read without taking one value for another. Inline with ReadHeader, as they run for every
  // record: the data mostly lie in the window already.
  void CheckData(StoredRecord& record, int64_t limit) {
    const std::optional<int32_t> extent = CheckedExtent(record, limit);
    if (!extent) return;
    // Of a long record the checksum covers the start alone, which is looked at first: a header that
    // only seems to be one does not cost a read of the rest of the file.
    if (record.header.length > kChecksummedLength && !CheckStart(record)) [[unlikely]]
      return;
    const Result<ByteSpan> bytes = runs_.Read(record.address, *extent);
    if (!bytes) [[unlikely]]
      return NoteDataUnread(record, bytes.GetError());
    JudgeData(record, bytes->subspan(RecordHeader::kSize));
  }
  // The parts of CheckData that read nothing. First how many bytes from the header on it reads:
  // nothing, with the state set, when the data do not end by the limit and within the file, or
  // run on past where a file that was cut short ended.
  std::optional<int32_t> CheckedExtent(StoredRecord& record, int64_t limit) const {
    const RecordHeader& header = record.header;
    const int segment = SegmentOf(record.address);
    const int64_t start = OffsetOf(record.address);
    const int64_t end = start + RecordHeader::kSize + header.length;
    const int64_t cut = cutShortAt_[segment - 1];
    if (header.length <= 0 || end > std::min(limit, FileLength(segment)) ||
        (start < cut && end > cut)) {
      record.state = RecordState::kBadLength;
      return std::nullopt;
    }
    return RecordHeader::kSize + header.length;
  }
  // Then the judgement of the data that it read after the header, all of them. They must end where
  // the length says, give or take the unused bytes of the record's last block: a record whose
  // length runs on past its data would take the blocks of the records after it for its own. An
  // old-layout record has no checksum that could tell.
  void JudgeData(StoredRecord& record, ByteSpan data) const {
    JudgeStart(record, data);
    if (record.state != RecordState::kSound) return;
    const std::optional<size_t> end = SoundLayoutEnd(data, record.header.Order());
    if (!end) {
      record.state = RecordState::kBadFieldTable;
    } else if (BlocksOf(record.address, *end) != BlocksOf(record.address, data.size())) {
      record.state = RecordState::kBadLength;
    }
  }
  // Both of those for the record of a table that the address table puts there.
  void ReadRecord(BlockAddress address, int table, int32_t number, StoredRecord& record) {
    ReadHeader(address, record);
    if (record.state != RecordState::kSound) return;
    if (record.header.table != table) {
      record.state = RecordState::kWrongHeader;
      return;
    }
    CheckData(record, SegmentSizeOfAddress(address));
    if (record.header.record != number) {
      record.state =
          record.state == RecordState::kSound ? RecordState::kMisplaced : RecordState::kWrongHeader;
    }
  }
  // The data of a sound record in native order. They last until the next call.
  Result<ByteSpan> ReadNativeData(const StoredRecord& record);
  // The number that the header at the address names, when it lies in what has been read already
  // and has a known marker. Nothing is read.
  std::optional<int32_t> PeekRecordNumber(BlockAddress address) const {
    const std::optional<ByteSpan> bytes = runs_.Peek(address, RecordHeader::kSize);
    if (!bytes) return std::nullopt;
    const RecordHeader header = RecordHeader::Decode(*bytes);
    if (!header.HasKnownMarker()) return std::nullopt;
    return header.record;
  }
  // The header and the data of a record as they are stored, likewise.
  Result<ByteSpan> ReadStored(const StoredRecord& record) {
    return runs_.Read(record.address, record.Extent());
  }

  int64_t FileLength(int segment) const { return fileLengths_[segment - 1]; }
  // The size that the segment table gives the address's segment, which no record may pass; 0 for
  // a segment that the table does not have.
  int64_t SegmentSizeOfAddress(BlockAddress address) const {
    const int segment = SegmentOf(address);
    return segment >= 1 && segment <= std::ssize(segmentSizes_) ? segmentSizes_[segment - 1] : 0;
  }

 private:
  // The checksum covers the first (length & 0xFFFE) bytes of the data, so less than this of a
  // record that is longer; the old layout's checks of the field table look no further either.
  static constexpr int32_t kChecksummedLength = 0xFFFF;

  // The blocks that a record with that much data takes at the address, whose segment is known.
  int64_t BlocksOf(BlockAddress address, size_t length) const {
    const int64_t blockSize = blockSizes_[SegmentOf(address) - 1];
    return (RecordHeader::kSize + int64_t(length) + blockSize - 1) / blockSize;
  }

  // What can be told of the data from their start: the checksum, or the old layout's field table.
  // The data may be cut short after the first kChecksummedLength bytes.
  static void JudgeStart(StoredRecord& record, ByteSpan data) {
    const RecordHeader& header = record.header;
    const size_t checksummed = std::min<size_t>(data.size(), header.length & kChecksummedLength);
    if (!header.ChecksumMatches(data.first(checksummed))) {
      record.state = RecordState::kBadChecksum;
    } else if (header.marker == RecordMarker::kOldBigEndian && !HasSoundFieldTable(data)) {
      record.state = RecordState::kBadFieldTable;
    }
  }
  bool CheckStart(StoredRecord& record);

  static void NoteHeaderUnread(StoredRecord& record, Error error);
  static void NoteDataUnread(StoredRecord& record, Error error) {
    record.state = RecordState::kUnreadable;
    record.error = error;
  }

  RunReader runs_;
  std::vector<int64_t> fileLengths_;
  std::vector<int64_t> cutShortAt_;  // by segment; INT64_MAX for a file that was whole
  std::vector<int64_t> segmentSizes_;
  std::vector<int64_t> blockSizes_;
  Bytes converted_;
};

// The checksum of the native data of a record that CheckData has found sound, when its stored one
// is that: a record stored in native order. A copy need not compute it again.
inline std::optional<uint16_t> ProvenNativeChecksum(const StoredRecord& checked) {
  if (checked.state != RecordState::kSound || checked.header.marker != RecordMarker::kNative) {
    return std::nullopt;
  }
  return checked.header.checksum;
}

// The bytes that the files of all segments really have; no sound set of items can take more.
int64_t TotalFileLength(const DataFile& file);

}  // namespace zq

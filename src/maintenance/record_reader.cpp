#include "maintenance/record_reader.h"

namespace zq {
namespace {

// Neither the checksum nor the field table reaches further into a record than this.
constexpr int32_t kCheckedLengthMask = 0xFFFF;

}  // namespace

RecordReader::RecordReader(const DataFile& file) : runs_(file) {
  for (const Segment& segment : file.segments) {
    fileLengths_.push_back(std::min<int64_t>(segment.FileLength(), INT32_MAX));
    segmentSizes_.push_back(segment.size);
  }
}

void RecordReader::ReadHeader(BlockAddress address, StoredRecord& record) {
  record.address = address;
  const Result<ByteSpan> bytes = runs_.Read(address, RecordHeader::kSize);
  if (!bytes) {
    const bool outside = bytes.GetError() == kErrEndOfFile;
    record.state = outside ? RecordState::kOutsideFile : RecordState::kUnreadable;
    record.header = {};
    record.error = bytes.GetError();
    return;
  }
  record.header = RecordHeader::Decode(*bytes);
  record.state = record.header.HasKnownMarker() ? RecordState::kSound : RecordState::kWrongHeader;
  record.error = kNoErr;
}

void RecordReader::CheckData(StoredRecord& record, int64_t limit) {
  const RecordHeader& header = record.header;
  const int64_t end = int64_t{OffsetOf(record.address)} + RecordHeader::kSize + header.length;
  if (header.length <= 0 || end > std::min(limit, FileLength(SegmentOf(record.address)))) {
    record.state = RecordState::kBadLength;
    return;
  }
  const bool oldLayout = header.marker == RecordMarker::kOldBigEndian;
  const int32_t checked =
      oldLayout ? std::min(header.length, kCheckedLengthMask) : header.length & kCheckedLengthMask;
  const Result<ByteSpan> bytes = runs_.Read(record.address, RecordHeader::kSize + checked);
  if (!bytes) {
    record.state = RecordState::kUnreadable;
    record.error = bytes.GetError();
    return;
  }
  const ByteSpan data = bytes->subspan(RecordHeader::kSize);
  if (oldLayout && !HasSoundFieldTable(data)) record.state = RecordState::kBadFieldTable;
  if (!header.ChecksumMatches(data)) record.state = RecordState::kBadChecksum;
}

void RecordReader::ReadRecord(BlockAddress address, int table, int32_t number,
                              StoredRecord& record) {
  ReadHeader(address, record);
  if (record.state != RecordState::kSound) return;
  if (record.header.record != number || record.header.table != table) {
    record.state = RecordState::kWrongHeader;
  } else {
    CheckData(record, segmentSizes_[SegmentOf(address) - 1]);
  }
}

Result<ByteSpan> RecordReader::ReadNativeData(const StoredRecord& record) {
  const Result<ByteSpan> bytes = runs_.Read(record.address, record.Extent());
  if (!bytes) return bytes;
  const ByteSpan data = bytes->subspan(RecordHeader::kSize);
  if (record.header.Order() == kNativeOrder) return data;
  converted_.assign(data.begin(), data.end());
  SwapNestedBlock(converted_);
  return ByteSpan(converted_);
}

int64_t TotalFileLength(const DataFile& file) {
  int64_t total = 0;
  for (const Segment& segment : file.segments) total += segment.FileLength();
  return total;
}

}  // namespace zq

/*
 * Gathers the lengths and sizes of each segment once, at construction, for the inline checks to
 * test against, and holds the slower paths of those checks. Vectors are indexed by segment number
 * less one.
 */
#include "maintenance/record_reader.h"

namespace zq {

RecordReader::RecordReader(const DataFile& file) : runs_(file) {
  for (const Segment& segment : file.segments) {
    // The cap keeps the end of any record that passes CheckedExtent within 32 bits.
    fileLengths_.push_back(std::min<int64_t>(segment.FileLength(), INT32_MAX));
    segmentSizes_.push_back(segment.size);
    blockSizes_.push_back(segment.blockSize);
    cutShortAt_.push_back(segment.CutShortAt().value_or(INT64_MAX));
  }
}

void RecordReader::NoteHeaderUnread(StoredRecord& record, Error error) {
  record.state = error == kErrEndOfFile ? RecordState::kOutsideFile : RecordState::kUnreadable;
  // Records are filled in place, so an earlier header could otherwise linger here.
  record.header = {};
  record.error = error;
}

bool RecordReader::CheckStart(StoredRecord& record) {
  // Reached only when the data are longer than this, after CheckedExtent has found that they end
  // within the file.
  const Result<ByteSpan> bytes =
      runs_.Read(record.address, RecordHeader::kSize + kChecksummedLength);
  if (!bytes) {
    NoteDataUnread(record, bytes.GetError());
    return false;
  }
  JudgeStart(record, bytes->subspan(RecordHeader::kSize));
  return record.state == RecordState::kSound;
}

Result<ByteSpan> RecordReader::ReadNativeData(const StoredRecord& record) {
  const Result<ByteSpan> bytes = runs_.Read(record.address, record.Extent());
  if (!bytes) return bytes;
  const ByteSpan data = bytes->subspan(RecordHeader::kSize);
  if (record.header.Order() == kNativeOrder) return data;
  // Swapped in a copy, which the next record in foreign order overwrites.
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

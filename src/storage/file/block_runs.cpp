#include "storage/file/block_runs.h"

namespace zq {
namespace {

constexpr int64_t kLeastReadAhead = 256;
constexpr int64_t kMostReadAhead = 256 << 10;
// A gap up to this size between two items still counts as reading on.
constexpr int64_t kSequentialGap = 64 << 10;
constexpr size_t kMaxRunSize = 256 << 10;

}  // namespace

Result<ByteSpan> RunReader::Refill(BlockAddress address, int32_t length) {
  const Segment* segment = file_.SegmentAt(address);
  if (!segment) return kErrEndOfFile;
  const int64_t offset = OffsetOf(address);
  const int64_t available = std::max<int64_t>(segment->size, segment->FileLength()) - offset;
  if (length < 0 || length > available) return kErrEndOfFile;

  const bool readsOn = segment->number == segment_ && offset >= offset_ &&
                       offset <= offset_ + filled_ + kSequentialGap;
  readAhead_ =
      std::clamp(readsOn ? readAhead_ * 4 : readAhead_ / 16, kLeastReadAhead, kMostReadAhead);
  int64_t size = std::min(std::max<int64_t>(length, readAhead_), available);
  if (std::ssize(window_) < size) window_.resize(size);
  filled_ = 0;
  Error error = segment->ReadAt(offset, MutableByteSpan(window_).first(size));
  if (error && size > length) {
    // What cannot be read may lie beyond what was asked for.
    size = length;
    readAhead_ = 0;
    error = segment->ReadAt(offset, MutableByteSpan(window_).first(size));
  }
  if (error) return error;
  segment_ = segment->number;
  offset_ = offset;
  filled_ = size;
  return ByteSpan(window_.data(), length);
}

RunWriter::~RunWriter() {
  // The bytes on their way are this one's.
  if (behindLength_ != 0)
    IgnoreError(file_.FinishWriteBehind(behindStart_, ByteSpan(behind_).first(behindLength_)));
}

Error RunWriter::Write(BlockAddress address, ByteSpan head, ByteSpan body) {
  if (error_) return error_;
  const size_t length = head.size() + body.size();
  if (!file_.CanHoldItem(address, length)) return error_ = kErrEndOfFile;
  if (address != start_ + int64_t(runLength_) || runLength_ + length > kMaxRunSize) {
    WriteRun();
    if (error_) return error_;
    start_ = address;
  }
  if (length > kMaxRunSize) {
    error_ = file_.WriteAtRecordAddress(address, head);
    if (!error_) error_ = file_.WriteAtRecordAddress(address, body, int32_t(head.size()));
    return error_;
  }
  const size_t position = runLength_;
  const size_t blockMask = file_.SegmentAt(address)->blockSize - 1;
  // A stored address need not be on a block boundary, so it is the end that is rounded.
  const size_t padding = -(OffsetOf(address) + length) & blockMask;
  runLength_ += length + padding;
  // The buffer keeps its size between runs, so that an item's bytes are written only once.
  if (run_.size() < runLength_) run_.resize(runLength_);
  uint8_t* const end =
      std::copy(body.begin(), body.end(), std::copy(head.begin(), head.end(), &run_[position]));
  std::fill_n(end, padding, 0);
  return kNoErr;
}

Error RunWriter::WriteRecord(BlockAddress address, int table, int32_t record, uint16_t savedDate,
                             ByteSpan data, std::optional<uint16_t> checksum) {
  const RecordHeader header = checksum ? RecordHeader{.checksum = *checksum,
                                                      .savedDate = savedDate,
                                                      .record = record,
                                                      .table = table,
                                                      .length = int32_t(data.size())}
                                       : RecordHeader::For(table, record, savedDate, data);
  return Write(address, header.Encode(), data);
}

Error RunWriter::Flush() {
  WriteRun();
  FinishBehind();
  return error_;
}

void RunWriter::WriteRun() {
  const ByteSpan run = ByteSpan(run_).first(runLength_);
  runLength_ = 0;
  if (error_ || run.empty()) return;
  if (pace_ == Pace::kAtOnce) {
    error_ = file_.WriteAtRecordAddress(start_, run);
    return;
  }
  // The buffer of the run before is free again once its write is done.
  FinishBehind();
  if (error_ || (error_ = file_.WriteBehindAtRecordAddress(start_, run))) return;
  std::swap(run_, behind_);
  behindLength_ = run.size();
  behindStart_ = start_;
}

void RunWriter::FinishBehind() {
  if (behindLength_ == 0) return;
  const Error error = file_.FinishWriteBehind(behindStart_, ByteSpan(behind_).first(behindLength_));
  behindLength_ = 0;
  if (!error_) error_ = error;
}

}  // namespace zq

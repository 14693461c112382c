#pragma once

#include <optional>

#include "storage/file/data_file.h"
#include "storage/format/record_format.h"

// Reading and writing many small items with few system calls.

namespace zq {

// Reads through a window that grows while the addresses follow one another and shrinks when they
// jump about. It does not notice writes.
class RunReader {
 public:
  explicit RunReader(const DataFile& file) : file_(file) {}

  // The bytes last until the next call. They must lie within the segment's size or within its
  // file: kErrEndOfFile otherwise, before any memory is taken for them.
  Result<ByteSpan> Read(BlockAddress address, int32_t length) {
    const int64_t start = int64_t{OffsetOf(address)} - offset_;
    if (SegmentOf(address) != segment_ || start < 0 || length < 0 || start + length > filled_) {
      return Refill(address, length);
    }
    return ByteSpan(window_.data() + start, length);
  }
  // The bytes when the window holds them already; nothing otherwise. It reads nothing, so that a
  // look ahead leaves the reads that follow as they were.
  std::optional<ByteSpan> Peek(BlockAddress address, int32_t length) const {
    const int64_t start = int64_t{OffsetOf(address)} - offset_;
    if (SegmentOf(address) != segment_ || start < 0 || length < 0 || start + length > filled_) {
      return std::nullopt;
    }
    return ByteSpan(window_.data() + start, length);
  }

 private:
  Result<ByteSpan> Refill(BlockAddress address, int32_t length);

  const DataFile& file_;
  Bytes window_;
  int segment_ = 0;
  int64_t offset_ = 0;
  int64_t filled_ = 0;
  int64_t readAhead_ = 0;
};

// Gathers items whose blocks follow one another into one write; the rest of an item's last block is
// written as zeros. A failure sticks: every later call returns it too. Nothing is sure to be in the
// file before Flush() has succeeded.
class RunWriter {
 public:
  // How a gathered run reaches the file: at once, or on a thread of its own while the next run is
  // gathered, for a writer that has more to do than write.
  enum class Pace { kAtOnce, kBehind };

  explicit RunWriter(DataFile& file, Pace pace = Pace::kAtOnce) : file_(file), pace_(pace) {}
  RunWriter(const RunWriter&) = delete;
  RunWriter& operator=(const RunWriter&) = delete;
  ~RunWriter();

  // An item that owns the blocks at `address`, in two parts.
  Error Write(BlockAddress address, ByteSpan head, ByteSpan body = {});
  // A record in native order, with its header and checksum. A checksum that reading the data has
  // proved already need not be computed again.
  Error WriteRecord(BlockAddress address, int table, int32_t record, uint16_t savedDate,
                    ByteSpan data, std::optional<uint16_t> checksum = std::nullopt);
  Error Flush();

 private:
  // The run gathered so far goes to the file, and a new one starts.
  void WriteRun();
  // Waits for the run on its way.
  void FinishBehind();

  DataFile& file_;
  const Pace pace_;
  Bytes run_;  // the run is its first runLength_ bytes
  size_t runLength_ = 0;
  BlockAddress start_ = kNoAddress;
  Bytes behind_;  // the run on its way, its first behindLength_ bytes
  size_t behindLength_ = 0;
  BlockAddress behindStart_ = kNoAddress;
  Error error_ = kNoErr;
};

}  // namespace zq

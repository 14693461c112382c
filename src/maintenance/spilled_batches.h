#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace zq {

// The records of a stretch of a table, put aside in a scratch file batch by batch while the data
// file is walked once in its own order, so that it need not be read again for every batch.
//
// An entry is the record's place in the stretch, the extent that it has in the data file and the
// length of its bytes as the batch keeps them, each in four bytes of native order, then those
// bytes. A batch is written in chunks of whole entries, read back in the order written.
class SpilledBatches {
 public:
  // Numbers from `first` up to `end`, in batches of `batchSize` records from `first` on.
  SpilledBatches(int32_t first, int32_t end, int32_t batchSize);
  ~SpilledBatches();
  SpilledBatches(const SpilledBatches&) = delete;
  SpilledBatches& operator=(const SpilledBatches&) = delete;

  // One past the last number of the batch that holds this one.
  int32_t BatchEnd(int32_t number) const;

  // A failure sticks: every later call returns it too.
  Error Add(int32_t number, int32_t extent, ByteSpan head, ByteSpan body = {});
  // Writes what the batches hold in memory still, and lets that memory go.
  Error Finish();

  // Calls take(number, extent, bytes) for each entry of the batch that holds `start` whose number
  // is `start` or more, in the order of adding, while it returns true. False when the file cannot
  // be read back, or an entry is not one that was written.
  template <class Take>
  bool ForEachFrom(int32_t start, Take take);

 private:
  static constexpr size_t kEntryHeadSize = 12;

  struct Chunk {
    int64_t offset = 0;
    uint32_t size = 0;
  };

  Error Open();
  Error WriteOut(size_t batch);
  bool ReadChunk(const Chunk& chunk);

  const int32_t first_;
  const int32_t end_;
  const int32_t batchSize_;
  const std::string name_;
  OwnedFile file_;
  int64_t fileEnd_ = 0;
  Error error_ = kNoErr;
  std::vector<Bytes> pending_;              // by batch, what is not written yet
  std::vector<std::vector<Chunk>> chunks_;  // by batch, what is
  const size_t chunkSize_;
  Bytes chunk_;  // the chunk read last
};

template <class Take>
bool SpilledBatches::ForEachFrom(int32_t start, Take take) {
  if (error_ || start < first_ || start >= end_) return false;
  const size_t batch = size_t(start - first_) / size_t(batchSize_);
  const int64_t batchFirst = first_ + int64_t(batch) * batchSize_;
  const int64_t batchEnd = BatchEnd(start);
  for (const Chunk& chunk : chunks_[batch]) {
    if (!ReadChunk(chunk)) return false;
    for (size_t at = 0; at < chunk_.size();) {
      if (chunk_.size() - at < kEntryHeadSize) return false;
      uint32_t head[3];
      std::memcpy(head, &chunk_[at], kEntryHeadSize);
      const auto [place, extent, length] = head;
      at += kEntryHeadSize;
      const int64_t number = int64_t{first_} + place;
      if (number < batchFirst || number >= batchEnd || extent > INT32_MAX ||
          length > chunk_.size() - at) {
        return false;
      }
      if (number >= start && !take(static_cast<int32_t>(number), static_cast<int32_t>(extent),
                                   ByteSpan(chunk_).subspan(at, length))) {
        return true;
      }
      at += length;
    }
  }
  return true;
}

}  // namespace zq

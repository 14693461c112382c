/*
 * Gathers entries in one memory buffer per batch and appends each buffer, when full, as a chunk to
 * one scratch file shared by all batches. The chunks of different batches therefore lie mixed in
 * the file, and a list per batch of offsets and sizes leads back to them. Adding comes first, then
 * Finish, then reading, which sees only what has been written out. The file is created at the
 * first write and deleted with the object.
 */
#include "maintenance/spilled_batches.h"

#include <algorithm>

#include "platform/system/error.h"

namespace zq {
namespace {

constexpr VolumeRef kSpillVolume = VolumeRef::kTemporary;
// What a batch gathers in memory before it is written out; all of them together keep to the
// first, unless that leaves a batch less than the last.
constexpr size_t kMostPending = 16 << 20;
// Up to 64 batches get 256 KB each; from 1,024 on each gets 16 KB, so 2,000 batches may hold about
// 31 MB.
constexpr size_t kLargestChunk = 256 << 10;
constexpr size_t kSmallestChunk = 16 << 10;

std::string SpillName() {
  static int serial = 0;
  return "$" + std::to_string(++serial) + "$.bat";
}

}  // namespace

// The batch count rounds up: numbers 0 to 10 in batches of 4 give (10 + 3) / 4 = 3. The
// initializers build on one another, so the members must stay declared in this order.
SpilledBatches::SpilledBatches(int32_t first, int32_t end, int32_t batchSize)
    : first_(first),
      end_(std::max(first, end)),
      batchSize_(std::max(batchSize, 1)),
      name_(SpillName()),
      pending_((int64_t{end_} - first_ + batchSize_ - 1) / batchSize_),
      chunks_(pending_.size()),
      chunkSize_(std::clamp(kMostPending / std::max<size_t>(pending_.size(), 1), kSmallestChunk,
                            kLargestChunk)) {}

SpilledBatches::~SpilledBatches() {
  if (!file_) return;
  IgnoreError(file_.Close());
  IgnoreError(TbxFSDelete(name_, kSpillVolume));
}

int32_t SpilledBatches::BatchEnd(int32_t number) const {
  // With first_ 100 and batches of 50, number 149 is in batch 0, which ends at 150; the last batch
  // is cut at end_.
  const int64_t batch = (int64_t{number} - first_) / batchSize_;
  return static_cast<int32_t>(std::min<int64_t>(end_, first_ + (batch + 1) * batchSize_));
}

Error SpilledBatches::Open() {
  if (file_) return kNoErr;
  IgnoreError(TbxFSDelete(name_, kSpillVolume));  // normally there is none
  if (Error error = TbxCreate(name_, kSpillVolume)) return error;
  const Result<FileRef> opened = TbxFSOpen(name_, kSpillVolume, FilePermission::kReadWrite);
  if (!opened) return opened.GetError();
  file_ = OwnedFile(*opened);
  return TbxKeepWritesCached(file_.Get());
}

Error SpilledBatches::Add(int32_t number, int32_t extent, ByteSpan head, ByteSpan body) {
  if (error_) return error_;
  if (number < first_ || number >= end_ || extent < 0) return error_ = kErrBadParameter;
  const size_t batch = size_t(number - first_) / size_t(batchSize_);
  const uint32_t entry[3] = {uint32_t(number - first_), uint32_t(extent),
                             uint32_t(head.size() + body.size())};
  Bytes& pending = pending_[batch];
  // An entry is never split, which reading back relies on. One larger than chunkSize_ goes into an
  // empty buffer whole and makes an oversized chunk.
  if (!pending.empty() && pending.size() + sizeof entry + entry[2] > chunkSize_) {
    if (const Error error = WriteOut(batch)) return error_ = error;
  }
  const auto* const bytes = reinterpret_cast<const uint8_t*>(entry);
  pending.insert(pending.end(), bytes, bytes + sizeof entry);
  pending.insert(pending.end(), head.begin(), head.end());
  pending.insert(pending.end(), body.begin(), body.end());
  return kNoErr;
}

Error SpilledBatches::Finish() {
  for (size_t batch = 0; batch < pending_.size() && !error_; ++batch) {
    if (!pending_[batch].empty()) error_ = WriteOut(batch);
  }
  // No Add may follow, as there is no buffer left to index.
  pending_ = {};
  return error_;
}

Error SpilledBatches::WriteOut(size_t batch) {
  Bytes& pending = pending_[batch];
  if (pending.size() > UINT32_MAX) return kErrDiskFull;
  if (Error error = Open()) return error;
  if (Error error = TbxWriteAt(file_.Get(), fileEnd_, pending)) return error;
  // Listed only once written, so a failed write leaves no chunk that points at missing bytes.
  chunks_[batch].push_back({fileEnd_, static_cast<uint32_t>(pending.size())});
  fileEnd_ += std::ssize(pending);
  pending.clear();
  return kNoErr;
}

bool SpilledBatches::ReadChunk(const Chunk& chunk) {
  // The buffer is reused, so spans into the previous chunk end here.
  chunk_.resize(chunk.size);
  size_t transferred = 0;
  return TbxReadAt(file_.Get(), chunk.offset, chunk_, &transferred) == kNoErr &&
         transferred == chunk.size;
}

}  // namespace zq

#include "selection/search/images_ahead.h"

#include <algorithm>

#include "storage/format/record_format.h"

namespace zq {
namespace {

// A load takes no more than this of a record.
constexpr int32_t kLargestImage = 512 * 1024;

}  // namespace

// What a reader holds of one segment at a time: a read as long as its buffer from the first place
// that it did not hold, within the file as it is, where every record that can be judged lies.
class ImagesAhead::Window {
 public:
  explicit Window(Bytes& bytes) : bytes_(bytes) {}

  // Whether the bytes are held as the file has them, once read if they were not.
  bool Holds(const Batch::Source& source, int segment, int64_t offset, int64_t length) {
    if (segment == segment_ && offset >= first_ && offset + length <= end_ &&
        (offset + length <= changedFirst_ || offset >= changedEnd_)) {
      return true;
    }
    const int64_t capacity = std::ssize(bytes_);
    if (offset < 0 || length > capacity || offset + length > source.fileLength) return false;
    const int64_t size = std::min(capacity, source.fileLength - offset);
    segment_ = segment;
    first_ = end_ = offset;
    changedFirst_ = changedEnd_ = 0;
    if (source.file->ReadAt(offset, MutableByteSpan(bytes_).first(size))) return false;
    end_ = offset + size;
    return true;
  }
  ByteSpan At(int64_t offset, int64_t length) const {
    return ByteSpan(bytes_).subspan(offset - first_, length);
  }
  // Bytes held, to be changed in place; the window no longer holds them as the file has them.
  MutableByteSpan Change(int64_t offset, int64_t length) {
    changedFirst_ = offset;
    changedEnd_ = offset + length;
    return MutableByteSpan(bytes_).subspan(offset - first_, length);
  }

 private:
  Bytes& bytes_;
  int segment_ = 0;
  int64_t first_ = 0;
  int64_t end_ = 0;
  int64_t changedFirst_ = 0;
  int64_t changedEnd_ = 0;
};

ImagesAhead::ImagesAhead(const DataFile& file, int table, Judge judge, bool judgesOnAnyThread)
    : file_(file),
      table_(table),
      judge_(std::move(judge)),
      judgesOnAnyThread_(judgesOnAnyThread),
      files_(file),
      workers_([this](WorkerThreads::Job& job,
                      Bytes& window) { Read(static_cast<Batch&>(job), window); },
               kMostWorkers, kWindowSize) {}

void ImagesAhead::ReleaseTaken() {
  if (!std::exchange(oldestTaken_, false)) return;
  oldest_ = (oldest_ + 1) % kBatches;
  --handedOut_;
}

ImagesAhead::Batch* ImagesAhead::NewBatch() {
  ReleaseTaken();
  if (handedOut_ == kBatches) return nullptr;
  Batch& batch = batches_[(oldest_ + handedOut_) % kBatches];
  batch.places.clear();
  return &batch;
}

ImagesAhead::Batch::Source ImagesAhead::SourceOf(int segment) {
  const ThreadReadableFile* reader = files_.Of(segment);
  if (!reader || reader->Admit()) return {};
  const Segment& stored = file_.segments[segment];
  return {.file = reader, .fileLength = stored.FileLength(), .size = stored.size};
}

void ImagesAhead::HandOut(Batch& batch, size_t rows) {
  ++handedOut_;
  batch.verdicts.assign(rows, kUndecided);
  batch.sources_.assign(size_t(files_.End()), {});
  std::vector<bool> asked(size_t(files_.End()));
  for (const Place& place : batch.places) {
    const int segment = SegmentOf(place.address);
    if (segment < 1 || segment >= files_.End() || asked[segment]) continue;
    asked[segment] = true;
    batch.sources_[segment] = SourceOf(segment);
  }
  if (judgesOnAnyThread_) workers_.HandOut(batch);
}

ImagesAhead::Batch* ImagesAhead::TakeBatch() {
  ReleaseTaken();
  if (handedOut_ == 0) return nullptr;
  Batch& batch = batches_[oldest_];
  if (!workers_.WaitFor(batch)) {
    window_.resize(kLongWindowSize);
    Read(batch, window_);
  }
  oldestTaken_ = true;
  return &batch;
}

void ImagesAhead::Read(Batch& batch, Bytes& bytes) const {
  Window window(bytes);
  for (const Place& place : batch.places) JudgePlace(batch, place, window);
}

// The checks of a load: the header names the table and the record, the data lies within the
// segment's size and is no longer than a load takes, its checksum and its layout are sound.
void ImagesAhead::JudgePlace(Batch& batch, const Place& place, Window& window) const {
  const int segment = SegmentOf(place.address);
  const int64_t offset = OffsetOf(place.address);
  if (segment < 1 || segment >= std::ssize(batch.sources_)) return;
  const Batch::Source& source = batch.sources_[segment];
  if (!source.file || offset < kFirstDataOffset || offset + RecordHeader::kSize > source.size ||
      !window.Holds(source, segment, offset, RecordHeader::kSize)) {
    return;
  }
  const RecordHeader header = RecordHeader::Decode(window.At(offset, RecordHeader::kSize));
  const int64_t room = source.size - offset - RecordHeader::kSize;
  if (!header.HasKnownMarker() || header.table != table_ || header.record != place.record ||
      header.length < kPackedPrefixSize || header.length > std::min<int64_t>(room, kLargestImage) ||
      !window.Holds(source, segment, offset, RecordHeader::kSize + int64_t{header.length})) {
    return;
  }
  const ByteSpan data = window.At(offset + RecordHeader::kSize, header.length);
  if (!header.ChecksumMatches(data) || !HasSoundLayout(data, header.Order())) return;
  if (header.Order() == kNativeOrder) {
    batch.verdicts[place.row] = judge_(data);
    return;
  }
  const MutableByteSpan image = window.Change(offset + RecordHeader::kSize, header.length);
  SwapNestedBlock(image);
  batch.verdicts[place.row] = judge_(image);
}

}  // namespace zq

/*
 * Runs a ring of batches between one thread, which adds addresses and takes results, and the
 * workers that read and judge. An address goes into the open batch, the newest in the ring;
 * HandOut closes it, picks its source and queues it, and a worker runs Judge on it. TakeBatch
 * waits for the oldest batch and lends it out until the next call that releases its slot. The
 * ring's counters belong to the adding thread, while a batch's results belong to the worker from
 * HandOut until WaitFor returns.
 */
#include "maintenance/verify/records_ahead.h"

#include <algorithm>

namespace zq {

RecordsAhead::RecordsAhead(const DataFile& file, const RecordReader& judge, Expected expected)
    : file_(file),
      judge_(judge),
      expected_(expected),
      sources_(file),
      workers_([this](WorkerThreads::Job& job,
                      Bytes& window) { Judge(static_cast<Batch&>(job), window); },
               kMostWorkers, kWindowSize) {}

// Frees the slot that TakeBatch lent out last. A second call does nothing, because the exchange
// has cleared the flag.
void RecordsAhead::ReleaseTaken() {
  if (!std::exchange(oldestTaken_, false)) return;
  oldest_ = (oldest_ + 1) % kBatches;
  --inUse_;
}

// The open batch is handed out first: a new one only ever follows it in the file.
RecordsAhead::Batch* RecordsAhead::NewBatch() {
  ReleaseTaken();
  if (open_) HandOut(*std::exchange(open_, nullptr));
  // Still full after the release: the caller has to take a batch back and then add the same
  // address again.
  if (inUse_ == kBatches) return nullptr;
  Batch& batch = Slot(inUse_++);
  batch.items.clear();
  batch.ofPage = false;
  batch.ofHeads = false;
  // Reserved once per slot. Judge keeps within these sizes, as a batch has at most kBatchRecords
  // items and no more runs than items.
  if (batch.items.capacity() == 0) {
    batch.items.reserve(kBatchRecords);
    batch.heads.reserve(kBatchRecords);
    batch.headsRead.reserve(kBatchRecords);
    batch.runs.reserve(kBatchRecords);
  }
  return &batch;
}

bool RecordsAhead::Open(BlockAddress address, int32_t tag) {
  Batch* batch = NewBatch();
  if (!batch) return false;
  batch->segment = SegmentOf(address);
  batch->last = OffsetOf(address);
  batch->items.push_back({address, tag});
  batch->open = true;
  open_ = batch;
  return true;
}

bool RecordsAhead::AddPage(std::span<const AddressEntry> entries, int32_t firstNumber) {
  Batch* batch = NewBatch();
  if (!batch) return false;
  for (const AddressEntry& entry : entries) batch->items.push_back({entry.address, 0});
  batch->ofPage = true;
  batch->firstNumber = firstNumber;
  // The first live entry sets the segment for the whole batch. A later one in another segment
  // makes JudgeRecords give up, and the batch comes back unsound.
  const auto live =
      std::ranges::find_if(entries, [](const AddressEntry& e) { return e.address >= 0; });
  batch->segment = live == entries.end() ? 0 : SegmentOf(live->address);
  HandOut(*batch);
  return true;
}

const RecordsAhead::Batch* RecordsAhead::TakeBatch() {
  ReleaseTaken();
  if (inUse_ == 0) return nullptr;
  Batch& batch = Slot(0);
  // The oldest batch is still open when it is the one batch in use. Without this it would be
  // waited for although it was not queued.
  if (batch.open) HandOut(*std::exchange(open_, nullptr));
  if (!workers_.WaitFor(batch)) {
    window_.resize(kWindowSize);
    Judge(batch, window_);
  }
  oldestTaken_ = true;
  return &batch;
}

void RecordsAhead::HandOut(Batch& batch) {
  batch.open = false;
  const int segment = batch.segment;
  batch.source = sources_.Of(segment);
  // An error from Admit drops the source, so that Judge reads nothing and the walk falls back on
  // its own reading.
  if (batch.source && batch.source->Admit()) batch.source = nullptr;
  if (batch.source) {
    batch.blockShift = file_.segments[segment].blockShift;
    batch.blockSize = file_.segments[segment].blockSize;
    batch.order = file_.order;
  }
  workers_.HandOut(batch);
}

// What a worker holds of a batch's segment: from the item that did not lie in what it held before,
// a long read while the items follow one another and a short one where they jump about. It reads
// only within the file as it is, in which every item that can be sound lies.
class RecordsAhead::Window {
 public:
  Window(const ThreadReadableFile& source, Bytes& bytes, int64_t fileLength)
      : source_(source), bytes_(bytes), fileLength_(fileLength) {}

  // Whether the bytes are held, once read if they were not.
  bool Holds(int64_t offset, int64_t length) {
    if (offset >= first_ && offset + length <= end_) return true;
    // A record longer than the window is refused here, which leaves its batch unsound.
    if (offset >= fileLength_ || length > kWindowSize) return false;
    // With bytes 0 to 32768 held, an item at 40000 gets a long read, since it lies below 32768 +
    // 32768. One at 70000 gets 4096 bytes, or its own length if that is more.
    const bool readsOn = offset >= first_ && offset < end_ + kWindowSize;
    const int64_t size =
        std::min({readsOn ? kWindowSize : std::max(kShortRead, length), fileLength_ - offset});
    // Emptied before the read, so that after a failure the old range does not vouch for bytes that
    // may have been overwritten.
    first_ = end_ = offset;
    if (source_.ReadAt(offset, MutableByteSpan(bytes_).first(size))) return false;
    end_ = offset + size;
    // False when the file ends inside the item, since the read was cut at the file's length.
    return offset + length <= end_;
  }
  ByteSpan At(int64_t offset, int64_t length) const {
    return ByteSpan(bytes_).subspan(offset - first_, length);
  }

 private:
  const ThreadReadableFile& source_;
  Bytes& bytes_;
  const int64_t fileLength_;
  int64_t first_ = 0;
  int64_t end_ = 0;
};

void RecordsAhead::Judge(Batch& batch, Bytes& bytes) const {
  if (batch.ofPage) {
    // Live entries move down in place; `live` does not pass `slot`, so no unread item is
    // overwritten. With firstNumber 100 and the middle one of three entries dead, the tags are 100
    // and 102. This comes before the test of the source, because the walk needs the addresses of
    // an unread batch too.
    size_t live = 0;
    for (size_t slot = 0; slot < batch.items.size(); ++slot) {
      if (batch.items[slot].address < 0) continue;
      batch.items[live++] = {batch.items[slot].address, batch.firstNumber + int32_t(slot)};
    }
    batch.items.resize(live);
    batch.ofPage = false;
  }
  batch.sound = false;
  batch.runs.clear();
  batch.sum = 0;
  batch.heads.resize(batch.ofHeads ? batch.items.size() : 0);
  batch.headsRead.assign(batch.heads.size(), false);
  if (!batch.source) return;
  Window window(*batch.source, bytes, judge_.FileLength(batch.segment));
  if (batch.ofHeads) return JudgeHeads(batch, window);
  JudgeRecords(batch, window);
}

// A page that cannot be read is passed over and the rest go on. `sound` stays false even if all
// were read: the result is taken page by page through Head().
void RecordsAhead::JudgeHeads(Batch& batch, Window& window) {
  for (size_t i = 0; i < batch.items.size(); ++i) {
    const BlockAddress address = batch.items[i].address;
    const int64_t offset = OffsetOf(address);
    if (SegmentOf(address) != batch.segment || offset < 0) continue;
    if (!window.Holds(offset, IndexPageSizes::kSize)) continue;
    batch.heads[i] = Batch::PackHead(
        *IndexPageSizes::Decode(window.At(offset, IndexPageSizes::kSize), batch.order));
    batch.headsRead[i] = true;
  }
}

void RecordsAhead::JudgeRecords(Batch& batch, Window& window) const {
  // Starting at -1 makes the test below turn away a negative offset as well as a repeated or
  // falling one.
  int64_t previous = -1;
  StoredRecord record;
  for (size_t i = 0; i < batch.items.size(); ++i) {
    const BlockAddress address = batch.items[i].address;
    const int64_t offset = OffsetOf(address);
    if (SegmentOf(address) != batch.segment || offset <= previous) return;
    previous = offset;
    if (!window.Holds(offset, RecordHeader::kSize)) return;
    record.address = address;
    RecordReader::JudgeHeader(window.At(offset, RecordHeader::kSize), record);
    if (record.state != RecordState::kSound) return;
    const std::optional<int32_t> checked =
        judge_.CheckedExtent(record, judge_.SegmentSizeOfAddress(address));
    if (!checked || !window.Holds(offset, *checked)) return;
    judge_.JudgeData(record,
                     window.At(offset + RecordHeader::kSize, *checked - RecordHeader::kSize));
    const int32_t number = record.header.record;
    if (record.state != RecordState::kSound || record.header.table != expected_.table ||
        number < 0 || number >= expected_.recordCount ||
        (batch.items[i].tag != kNoRecord && number != batch.items[i].tag)) {
      return;
    }
    if (expected_.places) batch.sum += expected_.places->Term(number, address);
    // As the walk claims: a run grows while the next record starts where it ends.
    const int64_t first = offset >> batch.blockShift;
    // With 512-byte blocks, a record of 700 bytes at offset 1024 claims blocks 2 and 3, so `end`
    // is 4. A next record at offset 2048 starts at block 4 and lengthens the run; one at 5120
    // opens a new run.
    const int64_t end =
        first + ((int64_t{record.Extent()} + batch.blockSize - 1) >> batch.blockShift);
    if (!batch.runs.empty() && batch.runs.back().end == first) {
      batch.runs.back().end = end;
    } else {
      batch.runs.push_back({i, first, end});
    }
  }
  // Reached when no record failed. After an early return, `runs` and `sum` cover just the records
  // before the failure and are not to be used.
  batch.sound = true;
}

}  // namespace zq

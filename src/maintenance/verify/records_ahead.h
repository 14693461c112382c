#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "maintenance/record_places.h"
#include "maintenance/record_reader.h"
#include "shell/process/worker_threads.h"
#include "storage/file/segment_readers.h"

namespace zq {

// Reads the records of a walk in the order of the file ahead of it, and judges each as
// RecordReader's ReadHeader and CheckData would: header, bounds of the data, checksum. Reading and
// judging run on worker threads, in batches of neighbouring records; the walk hands over its
// addresses in the order of the file and takes the batches back in the same order, on its own
// thread, where it does all the rest.
//
// A batch comes back sound when every record in it was read whole and is sound, in its table, and
// has the number that the walk expects: the walk then needs only the runs of blocks that the
// records claim and their terms of the places' sum. Of any other batch it reads every record
// itself, as it would without this, so that what it finds is what reading the records there finds.
//
// The fault seam is asked once for each batch, on the walk's thread, as the batch is handed out.
class RecordsAhead {
 public:
  static constexpr int32_t kBatchRecords = 2048;

  // What each record must be for its table's walk to go on.
  struct Expected {
    int table;
    int32_t recordCount;
    const RecordPlaces* places;  // whose sum the walk adds up, when it has one
  };

  // Blocks of a segment, from `first` to before `end`, that the records from `record` on claim.
  struct Run {
    size_t record;
    int64_t first;
    int64_t end;
  };

  // An address, and what the walk gave with it.
  struct Item {
    BlockAddress address;
    int32_t tag;
  };

  struct Batch : WorkerThreads::Job {
    std::vector<Item> items;
    // Of a batch of index pages, each page's sizes as IndexPageSizes::Decode gives them, when they
    // were read: see Head().
    std::vector<uint32_t> heads;
    std::vector<bool> headsRead;

    std::optional<IndexPageSizes> Head(size_t item) const {
      if (!headsRead[item]) return std::nullopt;
      return IndexPageSizes{.keyDataLength = int32_t(heads[item] >> kSizeBits),
                            .keyCount = int(heads[item] & kSizeMask)};
    }
    bool sound = false;
    int segment = 0;  // of every record that a sound batch has
    std::vector<Run> runs;
    uint64_t sum = 0;

   private:
    friend class RecordsAhead;
    // Both sizes of an index page are stored in 16 bits, so that a head keeps them in one word.
    static constexpr int kSizeBits = 16;
    static constexpr uint32_t kSizeMask = (1u << kSizeBits) - 1;
    static uint32_t PackHead(const IndexPageSizes& sizes) {
      return uint32_t(sizes.keyDataLength) << kSizeBits | (uint32_t(sizes.keyCount) & kSizeMask);
    }

    // Items that are still a page of the address table, whose live entries the worker keeps,
    // each tagged with its number.
    bool ofPage = false;
    int32_t firstNumber = 0;
    bool ofHeads = false;
    ByteOrder order = kNativeOrder;
    const ThreadReadableFile* source = nullptr;  // nothing when the batch is not to be read
    int blockShift = 0;
    int32_t blockSize = 1;
    int64_t last = 0;   // the offset of the last address added
    bool open = false;  // still taking addresses; seen by the walk's thread alone
  };

  // `judge` gives the bounds that CheckData applies; it outlives this.
  RecordsAhead(const DataFile& file, const RecordReader& judge, Expected expected);

  // False, and nothing taken, when every batch is out: one must be taken back first.
  bool Add(BlockAddress address, int32_t tag) {
    if (open_ && !open_->ofHeads && SegmentOf(address) == open_->segment &&
        OffsetOf(address) > open_->last && std::ssize(open_->items) < kBatchRecords) {
      open_->items.push_back({address, tag});
      open_->last = OffsetOf(address);
      return true;
    }
    return Open(address, tag);
  }
  // An index page, whose sizes are read ahead. Index pages and records are never in one batch.
  bool AddHead(BlockAddress address, int32_t tag) {
    if (open_ && !open_->ofHeads) HandOut(*std::exchange(open_, nullptr));
    if (open_ && SegmentOf(address) == open_->segment && std::ssize(open_->items) < kBatchRecords) {
      open_->items.push_back({address, tag});
      return true;
    }
    if (!Open(address, tag)) return false;
    open_->ofHeads = true;
    return true;
  }
  // The same for every live entry of a part of a page of the address table, at most
  // kBatchRecords long, as one batch, in which each record is tagged with its number. The
  // addresses must rise for the batch to be sound.
  bool AddPage(std::span<const AddressEntry> entries, int32_t firstNumber);
  // The oldest batch, judged; nothing once every address has come back. It lasts until the next
  // call of Add, AddPage or TakeBatch.
  const Batch* TakeBatch();

 private:
  // Enough batches that every worker has one in hand while the walk takes back the oldest, and
  // the workers do not wait for it; enough workers that copying the file out of the kernel's
  // cache, which is half of their time, is not the walk's limit.
  static constexpr int kBatches = 16;
  static constexpr int kMostWorkers = 6;
  static constexpr int64_t kWindowSize = 32 << 10;
  // What is read where the walk jumps about.
  static constexpr int64_t kShortRead = 4 << 10;

  bool Open(BlockAddress address, int32_t tag);
  Batch* NewBatch();
  Batch& Slot(int age) { return batches_[(oldest_ + age) % kBatches]; }
  void ReleaseTaken();
  void HandOut(Batch& batch);
  class Window;
  void Judge(Batch& batch, Bytes& window) const;
  void JudgeRecords(Batch& batch, Window& window) const;
  static void JudgeHeads(Batch& batch, Window& window);

  const DataFile& file_;
  const RecordReader& judge_;
  const Expected expected_;
  SegmentReaders sources_;
  std::array<Batch, kBatches> batches_;
  int oldest_ = 0;
  int inUse_ = 0;  // batches from the oldest on
  bool oldestTaken_ = false;
  Batch* open_ = nullptr;

  Bytes window_;  // of the walk's thread, when there are no workers
  // Last, so that they stop first.
  WorkerThreads workers_;
};

}  // namespace zq

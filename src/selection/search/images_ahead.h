#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/files/files.h"
#include "shell/process/worker_threads.h"
#include "storage/file/data_file.h"
#include "storage/file/segment_readers.h"

namespace zq {

// Reads the packed records of one table ahead of a scan, a batch at a time in the order of the
// file, and judges each. A record is judged only when loading it would take these very bytes: its
// header, its data's bounds, its checksum and its layout are sound, and it names the table and the
// record. What the reading needs of the data file (where each segment's file ends, how much a
// record may hold) is taken on the scan's thread as the batch is handed out; the reading goes
// through descriptors of its own and touches nothing else. The fault seam is asked once for each
// segment of a batch, as the batch is handed out.
//
// A judge that may run on any thread has the batches read and judged on worker threads, ahead of
// the scan; any other judges each batch on the scan's thread as it is taken back.
class ImagesAhead {
 public:
  // Enough batches that the workers read on while the scan takes back the oldest.
  static constexpr int kBatches = 8;

  // The verdict on a packed record in native order: 1 or 0, or kUndecided.
  using Judge = std::function<int8_t(ByteSpan image)>;
  static constexpr int8_t kUndecided = -1;

  // A record to be read, and its row among the verdicts.
  struct Place {
    BlockAddress address;
    int32_t record;
    uint32_t row;
  };

  struct Batch : WorkerThreads::Job {
    // In the order of the file, from the caller.
    std::vector<Place> places;
    // By row, kUndecided where a record was not judged, once the batch is taken back.
    std::vector<int8_t> verdicts;

   private:
    friend class ImagesAhead;
    // What may be read of a segment.
    struct Source {
      const ThreadReadableFile* file = nullptr;  // nothing when it is not to be read
      int64_t fileLength = 0;
      int32_t size = 0;
    };
    std::vector<Source> sources_;  // by segment
  };

  ImagesAhead(const DataFile& file, int table, Judge judge, bool judgesOnAnyThread);

  // Whether batches handed out are read before they are taken back.
  bool ReadsAhead() const { return judgesOnAnyThread_; }
  // An empty batch to fill; nothing while every batch is out.
  Batch* NewBatch();
  // With as many verdicts as the batch has rows.
  void HandOut(Batch& batch, size_t rows);
  // The oldest batch handed out, judged; nothing when none is out. It lasts until the next call.
  Batch* TakeBatch();

 private:
  static constexpr int kMostWorkers = 4;
  // A record longer than its reader's window is left to be loaded. The scan's thread, which reads
  // on its own where there are no workers, reads further at a time.
  static constexpr int64_t kWindowSize = 32 << 10;
  static constexpr int64_t kLongWindowSize = 256 << 10;

  class Window;

  Batch::Source SourceOf(int segment);
  void ReleaseTaken();
  void Read(Batch& batch, Bytes& window) const;
  void JudgePlace(Batch& batch, const Place& place, Window& window) const;

  const DataFile& file_;
  const int table_;
  const Judge judge_;
  const bool judgesOnAnyThread_;
  SegmentReaders files_;
  std::array<Batch, kBatches> batches_;
  int oldest_ = 0;
  int handedOut_ = 0;  // from the oldest on
  bool oldestTaken_ = false;
  Bytes window_;  // of the scan's thread, when there are no workers
  // Last, so that they stop first.
  WorkerThreads workers_;
};

}  // namespace zq

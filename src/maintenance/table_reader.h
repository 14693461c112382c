#pragma once

#include <memory>
#include <optional>

#include "maintenance/record_reader.h"
#include "maintenance/spilled_batches.h"
#include "shell/reporting/progress.h"

namespace zq {

// Gives the records of a table in the order of their numbers, each with its state, and moves the
// thermometer that the caller has opened: it counts the live records, of Total().
//
// The records of a sorted table lie all over the file. So that they do not cost a read each, they
// are then fetched in batches, in file order, and handed out from memory. With more than two
// batches to go, the file is walked once for all of them, and each batch put aside in a scratch
// file until its turn.
class TableReader {
 public:
  enum class Wanted { kHeaders, kData };
  // The records of a fetched batch, at most.
  static constexpr int32_t kBatchSize = 1 << 19;

  TableReader(DataFile& file, int table, Wanted wanted, int32_t batchSize = kBatchSize);

  // Null at the end, and once the user has pressed Stop. The record lasts until the next call.
  const StoredRecord* Next();
  // Of the record that Next gave last.
  int32_t Number() const { return number_; }
  // What the thermometer counts up to: the records that are not deleted.
  int32_t Total() const { return live_; }
  Result<ByteSpan> NativeData();

 private:
  // A place of the batch is the offset of its record's bytes in `fetched_`, below the mark. One
  // that is not there is the record's address with the mark, or kNotFetched without an address.
  static constexpr uint32_t kUnfetchedMark = uint32_t{1} << 31;
  static constexpr uint32_t kNotFetched = UINT32_MAX;
  static bool IsFetched(uint32_t place) { return place < kUnfetchedMark; }
  static uint32_t Unfetched(BlockAddress address) {
    return address >= 0 ? kUnfetchedMark | uint32_t(address) : kNotFetched;
  }

  // kNoAddress, with pageError_, when the address page cannot be read.
  BlockAddress AddressOf(int32_t number);
  void Read(int32_t number, BlockAddress address, StoredRecord& record);
  // That the walk has come so far among the record numbers.
  void Show(int32_t reached) const { UpdateThermometerInUnits(reached, count_, live_); }
  void StartBatch();
  bool IsBatchScattered();
  void FetchBatch();
  void Keep(const StoredRecord& record);
  bool SpillRest();
  bool Spill(SpilledBatches& spilled, const StoredRecord& record);
  bool TakeSpilledBatch();

  DataFile& file_;
  const int table_;
  const Wanted wanted_;
  const int32_t count_;
  const int32_t live_;
  const int32_t batchSize_;
  RecordReader reader_;

  int32_t number_ = -1;
  StoredRecord record_;
  StoredRecord fetching_;  // a record read into the batch
  std::optional<ByteSpan> fetchedData_;

  // The address page last used.
  int64_t pageFirst_ = -kRecordsPerAddressPage;  // the number of its first entry
  std::vector<AddressEntry> page_;
  Error pageError_ = kNoErr;

  int32_t batchStart_ = 0;
  int32_t batchEnd_ = 0;
  Bytes fetched_;                 // sound records: a header as stored, then any native data
  std::vector<uint32_t> places_;  // by number in the batch; empty if none is in `fetched_`
  int64_t lookedAhead_ = 0;       // what the look ahead of FetchBatch leaves, so that it is kept

  std::unique_ptr<SpilledBatches> spilled_;  // the batches from its first number on
  bool spillTried_ = false;
  bool fromSpill_ = false;  // the batch came from it
};

}  // namespace zq

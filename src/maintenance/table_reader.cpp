#include "maintenance/table_reader.h"

#include "maintenance/record_places.h"
#include "shell/reporting/progress.h"

namespace zq {
namespace {

// Taken in large pages: a batch is handed out in the order of its numbers, from all over it, and
// in small pages nearly every record would miss the processor's cache of page addresses.
constexpr size_t kMostFetchedBytes = 64 << 20;
// Fetching pays when more than one record in this many lies before its predecessor.
constexpr int32_t kRecordsPerJump = 16;
constexpr int32_t kLeastJumps = 64;
// How many records ahead the processor is told where to look, and how much of each.
constexpr size_t kLookAhead = 32;
constexpr size_t kBytesAhead = 256;
constexpr size_t kCacheLine = 64;
// How many places of a batch are looked at ahead of their turn.
constexpr size_t kPlacesAhead = 16;

}  // namespace

TableReader::TableReader(DataFile& file, int table, Wanted wanted, int32_t batchSize)
    : file_(file),
      table_(table),
      wanted_(wanted),
      count_(file.tables[table].recordCount),
      live_(file.LiveRecords(table)),
      batchSize_(std::max(batchSize, 1)),
      reader_(file) {}

const StoredRecord* TableReader::Next() {
  if (++number_ >= count_) {
    // The throttled updates may have stopped short of the end, which the stage's last drawing
    // would then show.
    if (number_ == count_ && count_ > 0) RedrawThermometer(live_, live_);
    return nullptr;
  }
  if (number_ == batchEnd_) StartBatch();
  // Fetching a batch took the first half of its stretch of the thermometer. The walk that put the
  // batches aside took the first half of the rest of the table, and taking one back the first half
  // of what is left of its stretch.
  Show(fromSpill_        ? ((number_ + batchEnd_ - 1) / 2 + count_ - 1) / 2
       : places_.empty() ? number_
                         : (number_ + batchEnd_ - 1) / 2);
  if (gOperationInterrupted) return nullptr;

  fetchedData_.reset();
  const BlockAddress address = AddressOf(number_);
  const size_t slot = number_ - batchStart_;
  if (pageError_) {
    record_ = {.state = RecordState::kNoAddress, .error = pageError_};
  } else if (places_.empty() || !IsFetched(places_[slot])) {
    Read(number_, address, record_);
  } else {
    if (slot + kLookAhead < places_.size() && IsFetched(places_[slot + kLookAhead])) {
      const size_t ahead = places_[slot + kLookAhead];
      const size_t end = std::min(fetched_.size(), ahead + kBytesAhead);
      for (size_t at = ahead; at < end; at += kCacheLine) __builtin_prefetch(&fetched_[at]);
    }
    const ByteSpan bytes = ByteSpan(fetched_).subspan(places_[slot]);
    record_.state = RecordState::kSound;
    record_.address = address;
    record_.header = RecordHeader::Decode(bytes);
    record_.error = kNoErr;
    if (wanted_ == Wanted::kData) {
      fetchedData_ = bytes.subspan(RecordHeader::kSize, record_.header.length);
    }
  }
  return &record_;
}

Result<ByteSpan> TableReader::NativeData() {
  if (fetchedData_) return *fetchedData_;
  return reader_.ReadNativeData(record_);
}

BlockAddress TableReader::AddressOf(int32_t number) {
  // Nearly every call stays on the page of the call before.
  int64_t slot = int64_t{number} - pageFirst_;
  if (slot < 0 || slot >= kRecordsPerAddressPage) {
    const int32_t wanted = number / kRecordsPerAddressPage;
    DataTable& table = file_.tables[table_];
    pageFirst_ = int64_t{wanted} * kRecordsPerAddressPage;
    pageError_ = table.addresses.CopyPage(file_, table.Place(), wanted, page_);
    slot = int64_t{number} - pageFirst_;
  }
  return pageError_ ? kNoAddress : page_[slot].address;
}

void TableReader::Read(int32_t number, BlockAddress address, StoredRecord& record) {
  if (address >= 0) return reader_.ReadRecord(address, table_, number, record);
  record = {.state = RecordState::kDeleted};
}

// A batch is one address page, unless that shows the records to be scattered.
void TableReader::StartBatch() {
  batchStart_ = number_;
  batchEnd_ = std::min(count_, number_ + kRecordsPerAddressPage);
  fetched_.clear();
  places_.clear();
  fromSpill_ = false;
  if (!IsBatchScattered()) return;
  batchEnd_ = std::min(count_, number_ + batchSize_);
  if (!spillTried_ && count_ - number_ > 2 * int64_t{batchSize_}) {
    spillTried_ = true;
    if (!SpillRest()) spilled_.reset();
  }
  if (spilled_) {
    batchEnd_ = spilled_->BatchEnd(number_);
    if ((fromSpill_ = TakeSpilledBatch())) {
      ReleaseRoomPastBytes(fetched_);
      // The scratch file goes once the last batch is back, before its pages reach the disk.
      if (batchEnd_ == count_) spilled_.reset();
      return;
    }
    // The batch can still be fetched from the data file.
    spilled_.reset();
    fetched_.clear();
    places_.clear();
  }
  FetchBatch();
  ReleaseRoomPastBytes(fetched_);
}

bool TableReader::IsBatchScattered() {
  int32_t jumps = 0;
  BlockAddress previous = 0;
  for (int32_t number = batchStart_; number < batchEnd_; ++number) {
    const BlockAddress address = AddressOf(number);
    if (address >= 0) jumps += address < std::exchange(previous, address);
  }
  return jumps > std::max(kLeastJumps, (batchEnd_ - batchStart_) / kRecordsPerJump);
}

// The places of the batch's records are marked in a map of the file and visited in its order, so
// nothing need be sorted. The header at a place names the record whose turn it is; a place that
// holds none of the batch's records, at the address that the table gives them, is passed by.
//
// The number that a header names leads to a place anywhere in the batch, which the processor
// would wait for at every record; the place holds the record's address, so that one look tells
// both whether the record is the one that the table means and whether it is still to be fetched.
// While one group of records is taken, the headers of the next that have been read already tell
// the processor which places to fetch meanwhile. That look ahead reads nothing itself: the file is
// read as if it were not there.
void TableReader::FetchBatch() {
  places_.resize(batchEnd_ - batchStart_);
  RecordPlaces places = RecordPlaces::Empty(file_);
  for (int32_t number = batchStart_; number < batchEnd_; ++number) {
    const BlockAddress address = AddressOf(number);
    places_[number - batchStart_] = Unfetched(address);
    if (address >= 0) places.Add(file_, address);
  }

  ReserveBytes(fetched_, wanted_ == Wanted::kData ? kMostFetchedBytes
                                                  : size_t(places.Count()) * RecordHeader::kSize);
  int32_t done = 0;
  // False once the walk is to stop.
  const auto take = [&](BlockAddress address) {
    Show(batchStart_ + done++ / 2);
    if (gOperationInterrupted || fetched_.size() >= kMostFetchedBytes) return false;
    reader_.ReadHeader(address, fetching_);
    const int64_t slot = int64_t{fetching_.header.record} - batchStart_;
    if (fetching_.state != RecordState::kSound || slot < 0 || slot >= std::ssize(places_) ||
        places_[slot] == kNotFetched || places_[slot] != Unfetched(address)) {
      return true;
    }
    Read(fetching_.header.record, address, fetching_);
    if (fetching_.state == RecordState::kSound) Keep(fetching_);
    return true;
  };
  // The group that comes is looked at while the one before it is taken. The compiler drops a
  // prefetch that nothing else in its loop needs, so the sum of the entries' places is kept too.
  std::vector<BlockAddress> taking, coming;
  taking.reserve(kPlacesAhead);
  coming.reserve(kPlacesAhead);
  const auto lookAhead = [&] {
    for (const BlockAddress address : coming) {
      const std::optional<int32_t> named = reader_.PeekRecordNumber(address);
      const int64_t slot = named ? int64_t{*named} - batchStart_ : -1;
      if (slot >= 0 && slot < std::ssize(places_)) {
        __builtin_prefetch(&places_[slot], 1);
        lookedAhead_ += slot;
      }
    }
  };
  const auto takeGroup = [&] {
    for (const BlockAddress address : taking) {
      if (!take(address)) return false;
    }
    std::swap(taking, coming);
    coming.clear();
    return true;
  };
  bool walking = true;
  places.ForEach([&](BlockAddress address) {
    coming.push_back(address);
    if (coming.size() < kPlacesAhead) return true;
    lookAhead();
    return walking = takeGroup();
  });
  if (walking && takeGroup()) takeGroup();
}

// The walk of FetchBatch for every batch at once: each sound record goes to the scratch file as the
// batch would keep it. The numbers that the headers name count only if each record was met at the
// address that the table gives it, which a keyed sum over the pairs of number and address shows
// (as in the verify); otherwise, or when the scratch file fails, the batches are fetched one by
// one.
bool TableReader::SpillRest() {
  const int32_t first = number_;
  auto spilled = std::make_unique<SpilledBatches>(first, count_, batchSize_);
  RecordPlaces places = RecordPlaces::Empty(file_);
  uint64_t expected = 0;
  for (int32_t number = first; number < count_; ++number) {
    const BlockAddress address = AddressOf(number);
    if (pageError_) return false;
    // This takes an eighth of the rest, the walk three more.
    Show(first + (number - first) / 8);
    if (address < 0 || !file_.Contains(address, 1)) continue;
    places.Add(file_, address);
    expected += places.Term(number, address);
  }

  const int64_t stretch = count_ - first;
  const int64_t steps = 8 * int64_t{std::max(places.Count(), 1)};
  int64_t done = 0;
  uint64_t walked = 0;
  bool whole = true;
  places.ForEach([&](BlockAddress address) {
    Show(first + static_cast<int32_t>(stretch / 8 + stretch * 3 * done++ / steps));
    if (gOperationInterrupted) return whole = false;
    reader_.ReadHeader(address, fetching_);
    const int32_t number = fetching_.header.record;
    if (fetching_.state != RecordState::kSound || number < first || number >= count_) return true;
    walked += places.Term(number, address);
    Read(number, address, fetching_);
    if (fetching_.state == RecordState::kSound) whole = Spill(*spilled, fetching_);
    return whole;
  });
  if (!whole || walked != expected || spilled->Finish()) return false;
  spilled_ = std::move(spilled);
  return true;
}

// What Keep would keep. A record that cannot be read again is left out, and read at its turn.
bool TableReader::Spill(SpilledBatches& spilled, const StoredRecord& record) {
  const int32_t number = record.header.record;
  if (wanted_ == Wanted::kHeaders) {
    return !spilled.Add(number, record.Extent(), record.header.Encode());
  }
  if (record.header.Order() == kNativeOrder) {
    const Result<ByteSpan> stored = reader_.ReadStored(record);
    return !stored || !spilled.Add(number, record.Extent(), *stored);
  }
  const Result<ByteSpan> data = reader_.ReadNativeData(record);
  return !data || !spilled.Add(number, record.Extent(), record.header.Encode(), *data);
}

// The batch as FetchBatch would have kept it, from the scratch file, whose entries of a batch come
// in the order of the data file.
bool TableReader::TakeSpilledBatch() {
  places_.assign(batchEnd_ - batchStart_, kNotFetched);
  ReserveBytes(fetched_,
               wanted_ == Wanted::kData ? kMostFetchedBytes : places_.size() * RecordHeader::kSize);
  int32_t taken = 0;
  return spilled_->ForEachFrom(batchStart_, [&](int32_t number, int32_t extent, ByteSpan bytes) {
    Show((batchStart_ + std::min(taken++, batchEnd_ - batchStart_) / 2 + count_ - 1) / 2);
    if (gOperationInterrupted || fetched_.size() >= kMostFetchedBytes) return false;
    uint32_t& place = places_[number - batchStart_];
    if (IsFetched(place)) return true;
    if (wanted_ == Wanted::kData && fetched_.size() + extent > kMostFetchedBytes) return true;
    place = static_cast<uint32_t>(fetched_.size());
    fetched_.insert(fetched_.end(), bytes.begin(), bytes.end());
    return true;
  });
}

// A record that is not kept is simply read again when its turn comes.
void TableReader::Keep(const StoredRecord& record) {
  if (wanted_ == Wanted::kData) {
    if (fetched_.size() + record.Extent() > kMostFetchedBytes) return;
    // A native record is kept as it is stored: its header encodes back to the same bytes.
    const Result<ByteSpan> read = record.header.Order() == kNativeOrder
                                      ? reader_.ReadStored(record)
                                      : reader_.ReadNativeData(record);
    if (!read) return;
    places_[record.header.record - batchStart_] = static_cast<uint32_t>(fetched_.size());
    if (record.header.Order() != kNativeOrder) {
      const auto header = record.header.Encode();
      fetched_.insert(fetched_.end(), header.begin(), header.end());
    }
    fetched_.insert(fetched_.end(), read->begin(), read->end());
    return;
  }
  places_[record.header.record - batchStart_] = static_cast<uint32_t>(fetched_.size());
  const auto header = record.header.Encode();
  fetched_.insert(fetched_.end(), header.begin(), header.end());
}

}  // namespace zq

/*
 * Gives the candidates of a search one by one, with the record's image where one is at hand and
 * the bare record number otherwise. TwoPassScan hands out cached records first and then the rest
 * by number. ReadAheadScan first hands out what needs no read while noting the addresses of the
 * others, then sorts those and reads them in file order. ImageFields picks single fields out of
 * such an image.
 */
#include "selection/search/record_scanner.h"

#include "selection/progress_meter.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/cache/record_cache.h"

namespace zq {

// Within a transaction the pass over the cache is left out, so records come without an image.
TwoPassScan::TwoPassScan(int table, const RecordSet& candidates)
    : table_(table), waiting_(candidates), firstPass_(!InTransaction()) {}

std::optional<ScannedRecord> TwoPassScan::ScanNextRecord() {
  while (firstPass_) {
    // The first candidate from here on that the cache holds: the candidates and the cached
    // records are passed over in turn, each up to the next of the other.
    const int32_t cached = NextCachedRecord(table_, next_);
    // With candidates 3 and 9 and cached records 5 and 9, 5 leads to candidate 9, the cache then
    // answers 9 as well, and 9 is given; 3 waits for the second pass.
    const int32_t record = cached < 0 ? -1 : waiting_.Next(cached);
    if (record < 0) {
      firstPass_ = false;
      next_ = 0;
    } else if (record != cached) {
      next_ = record;
    } else {
      next_ = record + 1;
      // Taken out here, the record cannot come again in the second pass, which starts over from 0.
      waiting_.Remove(record);
      return ScannedRecord{record, TouchCachedRecordShared(record, table_)->data};
    }
  }
  const int32_t record = waiting_.Next(next_);
  if (record < 0) return std::nullopt;
  next_ = record + 1;
  waiting_.Remove(record);
  return ScannedRecord{record};
}

ReadAheadScan::ReadAheadScan(int table, const RecordSet& candidates, ProgressMeter* meter)
    : table_(table), candidates_(candidates), meter_(meter), reader_(*DataFileInUse().file) {
  places_.reserve(candidates.stored.Count());
}

std::optional<ScannedRecord> ReadAheadScan::NextWithoutRead() {
  const bool inTransaction = InTransaction();
  while (!meter_ || meter_->Step()) {
    const int32_t record = candidates_.Next(nextCandidate_);
    if (record < 0) break;
    nextCandidate_ = record + 1;
    // Asked before the cache, so that a record with an entry in the transaction is never given
    // with the cached image.
    if (inTransaction && GetTransactionRecord(record, table_) != TransactionEntry::kNone) {
      return ScannedRecord{record};
    }
    if (const RecordImage* cached = TouchCachedRecordShared(record, table_)) {
      return ScannedRecord{record, cached->data};
    }
    const Result<AddressEntry> entry = DataFileInUse().file->RecordAddress(table_, record);
    // A record without a usable address is still handed out, bare, rather than dropped from the
    // scan.
    if (!entry || entry->address <= 0) return ScannedRecord{record};
    places_.push_back(PlaceItem(entry->address, record));
  }
  // Marks this phase as over, whether the candidates ran out or the meter stopped it;
  // ReadNextRecordBuffered then turns to the sorted places.
  nextCandidate_ = -1;
  SortRecordsByAddress(places_, meter_);
  return std::nullopt;
}

ScannedRecord ReadAheadScan::TakeBufferedRecord(BlockAddress address, int32_t record) {
  constexpr int32_t kLargestBuffered = 512 * 1024;
  Result<ByteSpan> stored = reader_.Read(address, RecordHeader::kSize);
  if (!stored) return {record};
  const RecordHeader header = RecordHeader::Decode(*stored);
  if (!header.HasKnownMarker() || header.table != table_ || header.record != record ||
      header.length < kPackedPrefixSize || header.length > kLargestBuffered) {
    return {record};
  }
  // Header and data are read again as one range, so that the data follows the header in a single
  // span. The length was checked first, as it sets the size of this read.
  stored = reader_.Read(address, RecordHeader::kSize + header.length);
  if (!stored) return {record};
  const ByteSpan data = stored->subspan(RecordHeader::kSize);
  if (!header.ChecksumMatches(data)) return {record};
  if (header.Order() == kNativeOrder) return {record, data};
  // Values that share bytes would each take the other's, once swapped.
  if (!HasSoundLayout(data, header.Order())) return {record};

  // The swap works in place, so it needs a copy. The image given out lies in converted_ and lasts
  // only until the next record is converted.
  converted_.assign(data.begin(), data.end());
  SwapNestedBlock(converted_);
  return {record, converted_};
}

std::optional<ScannedRecord> ReadAheadScan::ReadNextRecordBuffered() {
  if (nextCandidate_ >= 0) {
    if (const std::optional<ScannedRecord> record = NextWithoutRead()) return record;
  }
  if (nextPlace_ == places_.size() || (meter_ && !meter_->Step())) return std::nullopt;
  const SortItem place = places_[nextPlace_++];
  return TakeBufferedRecord(AddressOfPlace(place), static_cast<int32_t>(place.row));
}

bool SortRecordsByAddress(std::span<SortItem> places, ProgressMeter* meter) {
  std::vector<SortItem> scratch;
  return RadixSort(places, scratch, meter);
}

ImageFields::ImageFields(ByteSpan image) {
  ByteReader in(image, kNativeOrder);
  head_ = PackedHead::Read(in);
}

std::optional<ByteSpan> ImageFields::Read(int field, FieldType type) const {
  // Field numbers start at 1. An image whose head could not be read answers nothing for any field.
  if (!head_ || field < 1 || field > head_->fieldCount) return std::nullopt;
  const PackedFieldEntry entry = head_->Entry(field);
  if (entry.type != type || !IsIndexableType(type)) return std::nullopt;
  return head_->FixedValue(entry);
}

std::optional<ByteSpan> ReadImageField(ByteSpan image, int field, FieldType type) {
  return ImageFields(image).Read(field, type);
}

}  // namespace zq

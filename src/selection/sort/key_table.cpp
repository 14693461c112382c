/*
 * Sorts records by the keys of several columns. Rows are packed into one byte buffer, and what
 * moves is small items, each with its row's offset and a 64-bit digit. Sort turns keys into digits
 * whose unsigned order is the wanted one, radix-sorts by one digit, and goes on only inside runs
 * that tie: to the next digit, the next column, and last the record number. Texts that weights
 * cannot rank are compared instead.
 */
#include "selection/sort/key_table.h"

#include <cmath>

#include "foundation/numbers/extended_real.h"
#include "selection/progress_meter.h"
#include "selection/records/record_set.h"

namespace zq {
namespace {

constexpr size_t kRecordSize = sizeof(int32_t);
constexpr size_t kDigitSize = sizeof(uint64_t);
constexpr uint64_t kSignBit = uint64_t{1} << 63;
constexpr size_t kPrefetchDistance = 12;

// Flipping the sign bit puts negative numbers below positive ones in unsigned order: -1 becomes
// 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000.
uint64_t SignedDigit(int64_t number) { return static_cast<uint64_t>(number) ^ kSignBit; }

// Negative reals have all bits inverted, since a larger magnitude must sort lower; the others only
// gain the top bit. Both zeros give one digit, and every NaN ties above infinity.
uint64_t RealDigit(double real) {
  if (std::isnan(real)) return UINT64_MAX;
  const uint64_t bits = std::bit_cast<uint64_t>(real == 0 ? 0.0 : real);
  return bits & kSignBit ? ~bits : bits | kSignBit;
}

// A key of fixed size is one digit.
uint64_t FixedDigit(FieldType kind, const uint8_t* key) {
  const auto word = [key](int index) {
    return LoadInteger<int16_t>(key + 2 * index, kNativeOrder);
  };
  switch (kind) {
    case FieldType::kReal: return RealDigit(Extended80ToDouble({key, kExtendedSize}));
    case FieldType::kDate: return SignedDigit(DateRecord{word(0), word(1), word(2)}.OrderKey());
    case FieldType::kBoolean:
    case FieldType::kInteger: return SignedDigit(word(0));
    case FieldType::kLongint:
    case FieldType::kTime: return SignedDigit(LoadInteger<int32_t>(key, kNativeOrder));
    // Rows of any other kind all tie here, which leaves their order to the next column.
    default: return 0;
  }
}

// The weights of eight characters; zeros stand for those past the end.
uint64_t TextDigit(const uint8_t* key, const ByteTable& weights, size_t offset) {
  // The first character lands in the highest byte, so it decides first. For a text of two
  // characters at offset 0, their weights fill the top two bytes and six zero bytes follow.
  uint64_t digit = 0;
  for (size_t i = offset; i < offset + kDigitSize; ++i) {
    digit = digit << 8 | (i < key[0] ? weights[key[1 + i]] : 0);
  }
  return digit;
}

std::string_view TextOf(const uint8_t* key) { return AsText({key + 1, key[0]}); }

}  // namespace

Error KeyTable::AddRow(int32_t record) {
  // Items hold a row's start in 32 bits, so only the start has to fit; the row itself may run past
  // that limit.
  if (rows_.size() > UINT32_MAX) return kErrMemoryFull;
  items_.push_back({0, static_cast<uint32_t>(rows_.size())});
  AddKey({reinterpret_cast<const uint8_t*>(&record), kRecordSize});
  return kNoErr;
}

// Only the items go. The row bytes stay in the buffer, so the offsets of the remaining items still
// hold.
void KeyTable::RemoveRecords(const RecordBitset& records) {
  if (records.Next(0) < 0) return;
  std::erase_if(items_, [&](const SortItem& item) {
    return records.Test(LoadInteger<int32_t>(&rows_[item.row], kNativeOrder));
  });
}

int32_t KeyTable::Record(size_t position) const {
  // After a sort, neighbouring positions lie far apart in the buffer, so a row is fetched some
  // positions before it is read.
  if (position + kPrefetchDistance < items_.size()) {
    __builtin_prefetch(&rows_[items_[position + kPrefetchDistance].row]);
  }
  return LoadInteger<int32_t>(&rows_[items_[position].row], kNativeOrder);
}

ByteSpan KeyTable::FirstKey(size_t position) const {
  const uint8_t* key = KeyOf(items_[position], 0);
  return {key, StoredKeySize(columns_[0].kind, key)};
}

const uint8_t* KeyTable::KeyOf(const SortItem& item, size_t column) const {
  const uint8_t* key = rows_.data() + item.row + kRecordSize;
  // Keys vary in size, so a column is reached by stepping over those before it.
  for (size_t i = 0; i < column; ++i) key += StoredKeySize(columns_[i].kind, key);
  return key;
}

bool KeyTable::Sort(ProgressMeter& meter) {
  // Read anew for each sort; null sends text columns to SortByComparing.
  weights_ = CurrentTextWeights();
  meter_ = &meter;
  const bool finished = SortFromColumn(items_, 0);
  scratch_ = std::vector<SortItem>();
  return finished;
}

// Sorts by one digit, and hands each run of rows that agree in it to `next`.
template <class Digit, class Next>
bool KeyTable::SortByDigit(Items items, const Digit& digit, const Next& next) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i + kPrefetchDistance < items.size()) {
      __builtin_prefetch(&rows_[items[i + kPrefetchDistance].row]);
    }
    items[i].key = digit(items[i]);
    if (!meter_->Step()) return false;
  }
  if (!RadixSort(items, scratch_, meter_)) return false;
  // A run's end is found before `next` is called, because `next` sorts the run again and
  // overwrites its keys. The keys from `end` on are still those of this digit. With keys 5, 5, 7
  // the first run is items 0 and 1, and item 2, being alone, is skipped.
  for (size_t start = 0, end = 1; start < items.size(); start = end++) {
    while (end < items.size() && items[end].key == items[start].key) ++end;
    if (end - start > 1 && !next(items.subspan(start, end - start))) return false;
  }
  return true;
}

bool KeyTable::SortFromColumn(Items items, size_t column) {
  if (column == columns_.size()) {
    // Inverting every bit reverses unsigned order and keeps equal digits equal, which is how
    // descending order is made here and for the columns.
    const uint64_t flip = ties_ == Ties::kAscendingRecords ? 0 : UINT64_MAX;
    const auto record = [&](const SortItem& item) {
      return flip ^ SignedDigit(LoadInteger<int32_t>(&rows_[item.row], kNativeOrder));
    };
    return SortByDigit(items, record, [](Items) { return true; });
  }
  const auto [kind, ascending] = columns_[column];
  if (kind == FieldType::kAlpha) {
    return weights_ ? SortByWeights(items, column, weights_->primary, 0)
                    : SortByComparing(items, column);
  }
  const uint64_t flip = ascending ? 0 : UINT64_MAX;
  return SortByDigit(
      items, [&](const SortItem& item) { return flip ^ FixedDigit(kind, KeyOf(item, column)); },
      [&](Items run) { return SortFromColumn(run, column + 1); });
}

// The digits of a text are its primary weights, its length, then its secondary weights.
bool KeyTable::SortByWeights(Items items, size_t column, const ByteTable& weights, size_t offset) {
  // The first byte of a text key is its length. A text of 8 characters is used up at offset 8, so
  // a run goes on to another digit only if some text in it has 9 or more.
  const auto reachesOffset = [&](const SortItem& item) { return *KeyOf(item, column) > offset; };
  if (std::ranges::none_of(items, reachesOffset)) {
    // The address of the table tells which stage has ended: length follows the primary weights,
    // the next column follows the secondary ones.
    return &weights == &weights_->primary ? SortByLength(items, column)
                                          : SortFromColumn(items, column + 1);
  }
  const uint64_t flip = columns_[column].ascending ? 0 : UINT64_MAX;
  return SortByDigit(
      items,
      [&](const SortItem& item) { return flip ^ TextDigit(KeyOf(item, column), weights, offset); },
      [&](Items run) { return SortByWeights(run, column, weights, offset + kDigitSize); });
}

// A zero in a digit may be padding or a character of weight zero, so texts that tie on primary
// weights can still differ in length.
bool KeyTable::SortByLength(Items items, size_t column) {
  const uint64_t flip = columns_[column].ascending ? 0 : UINT64_MAX;
  return SortByDigit(
      items, [&](const SortItem& item) { return flip ^ *KeyOf(item, column); },
      [&](Items run) {
        return weights_->secondary ? SortByWeights(run, column, *weights_->secondary, 0)
                                   : SortFromColumn(run, column + 1);
      });
}

// For collations that weights cannot express. A merge sort stays within its range even when tables
// from a file do not make a proper order.
bool KeyTable::SortByComparing(Items items, size_t column) {
  const int direction = columns_[column].ascending ? 1 : -1;
  const auto compare = [&](const SortItem& a, const SortItem& b) {
    return direction * CompareTextInSortOrder(TextOf(KeyOf(a, column)), TextOf(KeyOf(b, column)));
  };
  // When the meter refuses a step, the comparison answers false, so the sort runs out without
  // comparing texts; the loop below then ends too, and the result is false.
  std::stable_sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    return meter_->Step() && compare(a, b) < 0;
  });
  for (size_t start = 0, end = 1; start < items.size() && meter_->Step(); start = end++) {
    while (end < items.size() && compare(items[start], items[end]) == 0) ++end;
    if (end - start > 1 && !SortFromColumn(items.subspan(start, end - start), column + 1)) break;
  }
  return !meter_->Stopped();
}

}  // namespace zq

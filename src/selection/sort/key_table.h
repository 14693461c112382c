#pragma once

#include "platform/system/error.h"
#include "selection/index/index_key.h"
#include "selection/index/text_order.h"
#include "selection/sort/radix_sort.h"

namespace zq {

class RecordBitset;

// The keys of many records, packed in one block and sorted without comparing them: each key is read
// as a row of 64-bit digits whose order is that of the keys, and rows that agree in one digit are
// sorted by the next.
class KeyTable {
 public:
  struct Column {
    FieldType kind;
    bool ascending = true;
  };
  // How rows that are equal in every column are ordered.
  enum class Ties : uint8_t { kAscendingRecords, kDescendingRecords };

  // A guess at the steps that Sort takes for each row.
  static constexpr int kStepsPerRow = 3;

  KeyTable(std::vector<Column> columns, Ties ties) : columns_(std::move(columns)), ties_(ties) {}

  // A row is its record, followed by a stored key for each column.
  Error AddRow(int32_t record);
  void AddKey(ByteSpan storedKey) { rows_.insert(rows_.end(), storedKey.begin(), storedKey.end()); }
  void Reserve(size_t rows) {
    items_.reserve(rows);
    rows_.reserve(rows * kUsualRowSize);
  }
  void RemoveRecords(const RecordBitset& records);

  // False when it was stopped; the order is then meaningless.
  bool Sort(ProgressMeter& meter);

  size_t Count() const { return items_.size(); }
  // Rows are cheapest to read in sequence.
  int32_t Record(size_t position) const;
  ByteSpan FirstKey(size_t position) const;

 private:
  static constexpr size_t kUsualRowSize = 24;

  using Items = std::span<SortItem>;

  const uint8_t* KeyOf(const SortItem& item, size_t column) const;

  template <class Digit, class Next>
  bool SortByDigit(Items items, const Digit& digit, const Next& next);
  bool SortFromColumn(Items items, size_t column);
  bool SortByWeights(Items items, size_t column, const ByteTable& weights, size_t offset);
  bool SortByLength(Items items, size_t column);
  bool SortByComparing(Items items, size_t column);

  std::vector<Column> columns_;
  Ties ties_;
  Bytes rows_;
  std::vector<SortItem> items_;  // `row` is an offset in rows_

  // Only during Sort.
  std::optional<TextWeights> weights_;
  std::vector<SortItem> scratch_;
  ProgressMeter* meter_ = nullptr;
};

}  // namespace zq

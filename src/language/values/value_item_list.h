#pragma once

#include "language/values/typed_value.h"
#include "storage/records/record_buffer.h"

namespace zq {

struct ValueItem {
  std::variant<TypedValue, FieldValue> value;
  bool marked = false;
};

// Rows of values, filled and walked through a current row and a current item. It starts without
// rows, at row 0.
class ValueItemList {
 public:
  void AddValueItemRow() { rows_.emplace_back(); }

  // Both append to the current row, and are false when there is none.
  // Nothing here calls this: no code here keeps rows of values.
  bool AppendFieldItem(const FieldArray& fields, const RecordBuffer* record, int field) {
    return Append({GetFieldValue(&fields, record, field)});
  }
  bool AppendValueItem(TypedValue value, bool marked) { return Append({std::move(value), marked}); }

  // Null past the last item or row. The item lasts until its row changes.
  const ValueItem* NextValueItem() {
    const size_t item = item_++;
    return HasRow() && item < rows_[row_].items.size() ? &rows_[row_].items[item] : nullptr;
  }
  void NextValueItemRow() {
    ++row_;
    item_ = 0;
  }
  void RewindValueItems() { row_ = item_ = 0; }

  // Frees a row's items and takes the row out; the rows after it move up.
  // Nothing here calls this: no code here keeps rows of values.
  void DisposeValueItemRow(size_t row) {
    if (row < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  }

  // Nothing here calls this: no code here keeps rows of values.
  uint8_t GetValueItemRowFlag() const { return HasRow() ? rows_[row_].flag : 0; }
  // Nothing here calls this: no code here keeps rows of values.
  void SetValueItemRowFlag(uint8_t flag) {
    if (HasRow()) rows_[row_].flag = flag;
  }

 private:
  struct Row {
    uint8_t flag = 0;
    std::vector<ValueItem> items;
  };

  bool HasRow() const { return row_ < rows_.size(); }
  bool Append(ValueItem item) {
    if (HasRow()) rows_[row_].items.push_back(std::move(item));
    return HasRow();
  }

  std::vector<Row> rows_;
  size_t row_ = 0;
  size_t item_ = 0;
};

// A list without rows, at row 0 and item 0.
// Nothing here calls this: no code here keeps rows of values.
inline ValueItemList NewValueItemList() { return {}; }

// The search and the sort call these around their work. Nothing needs saving in this program.
// Nothing here calls this: they do nothing here, so the search and the sort go without them.
inline bool BeginLongOperation() { return false; }
// Nothing here calls this: they do nothing here, so the search and the sort go without them.
inline void EndLongOperation(bool) {}

}  // namespace zq

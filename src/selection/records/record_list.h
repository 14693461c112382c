#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/system/error.h"
#include "selection/records/record_set.h"

namespace zq {

class PagedRecords;

// An ordered list of record numbers in one of three forms: an array, a bit set (in ascending
// order), or an array whose pages lie in a temporary file.
class RecordList {
 public:
  RecordList() = default;
  explicit RecordList(std::vector<int32_t> records) : form_(std::move(records)) {}
  explicit RecordList(RecordBitset bits);
  RecordList(RecordList&&) = default;
  RecordList& operator=(RecordList&&) = default;

  // A paged list cannot be copied.
  Result<RecordList> Copy() const;

  int32_t Count() const;
  const RecordBitset* Bitset() const;  // null in the other forms
  PagedRecords* Paged() const;         // null in the other forms

  // kErrBadParameter outside the list.
  Result<int32_t> At(int32_t position) const;
  // A bit set becomes an array first, so that the record does stand at that position.
  Error Set(int32_t position, int32_t record);
  // New entries are 0. An empty list is always an array.
  Error Resize(int32_t count);
  Result<std::vector<int32_t>> ToVector() const;

  // Moves an array into a temporary file of that name, or drops the loaded pages of a paged list.
  // On failure the records stay in memory.
  Error PageOut(const std::string& fileName);

 private:
  struct Bits {
    RecordBitset bits;
    int32_t count = 0;
    // The last answer, from which a walk goes on without counting from the start again.
    mutable int32_t lastPosition = 0;
    mutable int32_t lastRecord = 0;
  };
  static int32_t NthRecordOfBitsetSelection(const Bits& form, int32_t position);
  void ExpandBits();

  std::variant<std::vector<int32_t>, Bits, std::shared_ptr<PagedRecords>> form_;
};

}  // namespace zq

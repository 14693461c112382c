/*
 * Offers one set of list operations over the form that form_ currently holds, and changes that
 * form where an operation needs it. Bitset and Paged double as the tests for their forms, and the
 * array is what remains. Set and a growing Resize turn a bit set into an array, while PageOut
 * turns an array into a paged list.
 */
#include "selection/records/record_list.h"

#include "selection/records/paged_records.h"

namespace zq {

using Array = std::vector<int32_t>;

RecordList::RecordList(RecordBitset bits) {
  // Without a set bit form_ keeps its default, an empty array, so a Bits form has a count above 0.
  if (const int32_t count = bits.Count()) form_ = Bits{std::move(bits), count};
}

Result<RecordList> RecordList::Copy() const {
  // Copying form_ would share the PagedRecords, and a change through one list would show in the
  // other.
  if (Paged()) return kErrMemoryFull;
  RecordList copy;
  copy.form_ = form_;
  return copy;
}

int32_t RecordList::Count() const {
  if (const Array* array = std::get_if<Array>(&form_)) return static_cast<int32_t>(array->size());
  return Paged() ? Paged()->Count() : std::get<Bits>(form_).count;
}

const RecordBitset* RecordList::Bitset() const {
  const Bits* form = std::get_if<Bits>(&form_);
  return form ? &form->bits : nullptr;
}

PagedRecords* RecordList::Paged() const {
  const auto* paged = std::get_if<std::shared_ptr<PagedRecords>>(&form_);
  return paged ? paged->get() : nullptr;
}

int32_t RecordList::NthRecordOfBitsetSelection(const Bits& form, int32_t position) {
  if (form.count == form.bits.Size()) return position;
  // The walk only goes forward, so an earlier position starts again from 0. With bits 2, 5 and 9,
  // position 1 gives 5, and position 2 then looks one further set bit on from 5 and gives 9.
  if (position < form.lastPosition) form.lastPosition = form.lastRecord = 0;
  form.lastRecord = form.bits.Nth(position - form.lastPosition, form.lastRecord);
  form.lastPosition = position;
  return form.lastRecord;
}

Result<int32_t> RecordList::At(int32_t position) const {
  if (position < 0 || position >= Count()) return kErrBadParameter;
  if (const Array* array = std::get_if<Array>(&form_)) return (*array)[position];
  if (Paged()) return Paged()->At(position);
  return NthRecordOfBitsetSelection(std::get<Bits>(form_), position);
}

void RecordList::ExpandBits() {
  // The result can be dereferenced unchecked, as ToVector fails only for a paged list.
  if (Bitset()) form_ = *ToVector();
}

Error RecordList::Set(int32_t position, int32_t record) {
  if (position < 0 || position >= Count()) return kErrBadParameter;
  if (Paged()) return Paged()->Set(position, record);
  ExpandBits();
  std::get<Array>(form_)[position] = record;
  return kNoErr;
}

Error RecordList::Resize(int32_t count) {
  if (count <= 0) {
    form_ = Array();
  } else if (Paged()) {
    return Paged()->Resize(count);
  } else if (Bitset() && count <= Count()) {
    RecordBitset bits = *Bitset();
    // Cuts just behind the last record kept: bits 2, 5 and 9 resized to 2 entries become 6 bits,
    // with 2 and 5 set. The new Bits also starts with a fresh walk.
    bits.Resize(bits.Nth(count - 1) + 1);
    form_ = Bits{std::move(bits), count};
  } else {
    // A bit set cannot hold the added zeros at its end, so growing needs an array.
    ExpandBits();
    std::get<Array>(form_).resize(count);
  }
  return kNoErr;
}

Result<Array> RecordList::ToVector() const {
  if (const Array* array = std::get_if<Array>(&form_)) return *array;
  Array records;
  records.reserve(Count());
  if (const RecordBitset* bits = Bitset()) {
    for (int32_t bit = bits->Next(0); bit >= 0; bit = bits->Next(bit + 1)) records.push_back(bit);
    return records;
  }
  for (int32_t position = 0; position < Count(); ++position) {
    const Result<int32_t> record = Paged()->At(position);
    if (!record) return record.GetError();
    records.push_back(*record);
  }
  return records;
}

Error RecordList::PageOut(const std::string& fileName) {
  if (Paged()) return Paged()->DropPages();
  const Array* array = std::get_if<Array>(&form_);
  // Bit sets and empty arrays stay as they are, and that counts as success.
  if (!array || array->empty()) return kNoErr;
  auto paged = PagedRecords::Create(fileName, *array);
  if (paged) form_ = std::move(*paged);
  return paged.GetError();
}

}  // namespace zq

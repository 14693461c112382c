/*
 * Walks the bytes of a packed record in a given byte order, collects its values and marks the
 * bytes that belong to numbers. ReadPackedValues starts a ValueReader, whose Record reads one
 * record and calls itself for those of subtables; a part that does not fit makes the whole result
 * empty. Form then joins the values with the unmarked bytes, and needs the same data that were
 * read, since the marks go by position.
 */
#include "support/engine/packed_values.h"

#include <algorithm>
#include <climits>

#include "storage/format/field_type.h"

namespace zq::test {
namespace {

using enum FieldType;

class ValueReader {
 public:
  ValueReader(ByteSpan data, ByteOrder order) : data_(data), order_(order) {
    reading_.ordered.assign(data.size(), false);
  }

  std::optional<PackedValues> Run() {
    // Bytes after the record are no error: they stay unmarked, so Form still shows them.
    if (Word() < 1 || !Record(0)) return std::nullopt;
    return reading_;
  }

 private:
  struct Entry {
    FieldType type;
    bool flag;
    size_t offset;
  };

  bool Fits(size_t at, size_t length) const { return at + length <= data_.size(); }
  // The next record's first word, not taken; one below 1 ends a list.
  int Word() const {
    return Fits(at_, 2) ? LoadInteger<int16_t>(data_.data() + at_, order_) : kNoWord;
  }
  // One below the smallest 16-bit value, so no stored word can be taken for the end of the data.
  static constexpr int kNoWord = INT16_MIN - 1;
  uint32_t Number(size_t at, size_t width) {
    // A failed read gives 0 and clears ok_, which is never set again, so a caller can read several
    // numbers and check once.
    if (!Fits(at, width)) return ok_ = false;
    for (size_t i = 0; i < width; ++i) reading_.ordered[at + i] = true;
    const uint32_t value = width == 2 ? LoadInteger<uint16_t>(data_.data() + at, order_)
                                      : LoadInteger<uint32_t>(data_.data() + at, order_);
    reading_.values.push_back(std::to_string(value));
    return value;
  }
  void Raw(size_t at, size_t length) {
    if (!Fits(at, length)) return void(ok_ = false);
    reading_.values.emplace_back(AsText(data_.subspan(at, length)));
  }

  bool Record(int depth) {
    const size_t start = at_;
    Number(start, 2);
    const size_t fixedSize = Number(start + 2, 2);
    const size_t count = Number(start + 4, 2);
    // The limits on fields and depth keep damaged data from causing long loops or deep recursion.
    if (!Fits(start, 8) || count > 511 || depth > 16) return false;
    const bool variable = data_[start + 6], subtables = data_[start + 7];
    std::vector<Entry> entries;
    for (size_t field = 0; field < count && ok_; ++field) {
      const size_t entry = start + 8 + 4 * field;
      if (!Fits(entry, 4)) return false;
      entries.push_back({FieldType(data_[entry]), data_[entry + 1] != 0, Number(entry + 2, 2)});
    }
    // The fixed part follows an 8-byte header and 4 bytes per field: with 3 fields it begins at
    // start + 20.
    const size_t fixed = start + 8 + 4 * count;
    if (!ok_ || !Fits(fixed, fixedSize)) return false;
    for (const Entry& entry : entries) {
      const size_t at = fixed + entry.offset;
      // An alpha value takes its length byte and its characters, so "Item" is 5 wide. The offset
      // is checked first, so that the length byte lies in the fixed part.
      const size_t width = entry.type == kAlpha && entry.offset < fixedSize
                               ? 1 + data_[at]
                               : size_t(FixedWidthOf(entry.type));
      if (width > 0 && entry.offset + width > fixedSize) return false;
      switch (entry.type) {
        case kDate:
          for (size_t word = 0; word < 3; ++word) Number(at + 2 * word, 2);
          break;
        case kBoolean:
        case kInteger: Number(at, 2); break;
        case kLongint:
        case kTime: Number(at, 4); break;
        default:
          if (width > 0) Raw(at, width);
      }
    }
    at_ = fixed + fixedSize;
    // The subtables' records come next, field by field. Each nested Record moves at_ on, and a
    // word below 1 ends the list and is taken as a number too.
    for (const Entry& entry : entries) {
      if (!subtables || entry.type != kSubtable) continue;
      while (ok_ && Word() >= 1) {
        if (!Record(depth + 1)) return false;
      }
      if (Word() == kNoWord) return false;
      Number(at_, 2);
      at_ += 2;
    }
    // Variable values come last, each with a 4-byte length before it, and only for fields whose
    // flag is set.
    for (const Entry& entry : entries) {
      if (!variable || !IsVariableType(entry.type) || !entry.flag) continue;
      const size_t length = Number(at_, 4);
      at_ += 4;
      if (!ok_ || !Fits(at_, length)) return false;
      // A picture's header is five words.
      const size_t words = entry.type == kPicture ? std::min<size_t>(length, 10) / 2 : 0;
      for (size_t word = 0; word < words; ++word) Number(at_ + 2 * word, 2);
      Raw(at_ + 2 * words, length - 2 * words);
      at_ += length;
    }
    return ok_;
  }

  const ByteSpan data_;
  const ByteOrder order_;
  PackedValues reading_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::optional<PackedValues> ReadPackedValues(ByteSpan data, ByteOrder order) {
  return ValueReader(data, order).Run();
}

std::string PackedValues::Form(ByteSpan data) const {
  std::string form;
  // The length in front keeps values apart: "12", "3" gives "2:121:3", but "1", "23" gives
  // "1:12:23".
  for (const std::string& value : values) form += std::to_string(value.size()) + ':' + value;
  // Bytes of numbers become zeros instead of being left out, so the other bytes keep their
  // positions.
  for (size_t at = 0; at < data.size(); ++at) form += ordered[at] ? '\0' : char(data[at]);
  return form;
}


}  // namespace zq::test

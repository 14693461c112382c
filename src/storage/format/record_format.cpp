#include "storage/format/record_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/memory/byte_blocks.h"
#include "storage/format/packed_record.h"

namespace zq {
namespace {

constexpr size_t kPictureHeaderSize = 10;
constexpr size_t kPrefixWordsSize = 6;

// Reads each part in its old order, and reverses it once nothing more is needed from it.
class RecordSwapper {
 public:
  RecordSwapper(MutableByteSpan data, ByteOrder from) : data_(data), in_(data, from) {}

  size_t Run() {
    SwapRecord(0);
    return data_.size() - in_.Position();
  }

 private:
  MutableByteSpan Mutable(ByteSpan part) const {
    return part.empty() ? MutableByteSpan()
                        : data_.subspan(part.data() - data_.data(), part.size());
  }

  // False at the end of a list, or of the walk.
  bool SwapRecord(int depth) {
    const size_t start = in_.Position();
    if (depth > kMaxSubtableDepth) in_.Fail();
    const std::optional<PackedHead> head = PackedHead::Read(in_);
    if (!head) {
      // Any word below 1 ends a list, and reads so in the other order once it is swapped too.
      if (in_.Ok()) TbxSwap16Array(data_.subspan(start, sizeof(int16_t)));
      return false;
    }
    TbxSwap16Array(data_.subspan(start, kPrefixWordsSize));
    for (int field = 1; field <= head->fieldCount; ++field) {
      const PackedFieldEntry entry = head->Entry(field);
      SwapFixedValue(entry.type, Mutable(head->FixedValue(entry).value_or(ByteSpan())));
      TbxSwap16Array(Mutable(head->entries.subspan(PackedFieldEntry::kSize * field - 2, 2)));
    }
    for (int field = 1; head->hasSubtables && field <= head->fieldCount; ++field) {
      if (head->Entry(field).type != FieldType::kSubtable) continue;
      while (SwapRecord(depth + 1)) continue;
    }
    for (int field = 1; head->hasVariableValues && field <= head->fieldCount; ++field) {
      const PackedFieldEntry entry = head->Entry(field);
      if (IsVariableType(entry.type) && entry.hasValue) SwapVariableValue(entry.type);
    }
    return in_.Ok();
  }

  static void SwapFixedValue(FieldType type, MutableByteSpan value) {
    using enum FieldType;
    if (type == kDate || type == kBoolean || type == kInteger) TbxSwap16Array(value);
    if (type == kLongint || type == kTime) TbxSwap32Array(value);
  }

  void SwapVariableValue(FieldType type) {
    const size_t start = in_.Position();
    const uint32_t length = in_.U32();
    if (!in_.Ok()) return;
    TbxSwap32Array(data_.subspan(start, sizeof length));
    const MutableByteSpan value = Mutable(in_.Take(length));
    if (type == FieldType::kPicture) {
      TbxSwap16Array(value.first(std::min(value.size(), kPictureHeaderSize)));
    }
  }

  MutableByteSpan data_;
  ByteReader in_;
};

// The bytes that each type takes in the fixed data, by its code.
constexpr std::array<uint8_t, 256> kFixedWidths = [] {
  std::array<uint8_t, 256> widths{};
  for (size_t type = 0; type < widths.size(); ++type) {
    widths[type] = static_cast<uint8_t>(FixedWidthOf(FieldType(type)));
  }
  return widths;
}();

struct Extent {
  uint32_t start;
  uint32_t end;
};

// Nothing when the value does not fit in the fixed data; an empty extent for a type that has no
// bytes there.
template <ByteOrder kOrder>
std::optional<Extent> ExtentOf(const uint8_t* entry, ByteSpan fixedData) {
  const uint32_t start = LoadInteger<uint16_t>(entry + 2, kOrder);
  uint32_t width = kFixedWidths[entry[0]];
  if (width == 0) return Extent{start, start};
  if (entry[0] == uint8_t(FieldType::kAlpha)) {
    if (start >= fixedData.size()) return std::nullopt;
    width = 1 + fixedData[start];
  }
  if (start + width > fixedData.size()) return std::nullopt;
  return Extent{start, start + width};
}

// Whether the fixed-width values that the field entries place lie within the fixed data and apart
// from one another. Stored values mostly follow one another in the order of the fields, which one
// pass shows; the others are sorted first. This runs for every record read.
template <ByteOrder kOrder>
bool FixedValuesApartIn(const uint8_t* entries, int fieldCount, ByteSpan fixedData) {
  const uint8_t* const last = entries + PackedFieldEntry::kSize * fieldCount;
  const uint32_t size = static_cast<uint32_t>(fixedData.size());
  // The first pass is ExtentOf written out, which the compiler would not put in line.
  uint32_t end = 0;
  bool inOrder = true;
  for (const uint8_t* entry = entries; entry != last; entry += PackedFieldEntry::kSize) {
    uint32_t width = kFixedWidths[entry[0]];
    if (width == 0) continue;
    const uint32_t start = LoadInteger<uint16_t>(entry + 2, kOrder);
    if (entry[0] == uint8_t(FieldType::kAlpha)) {
      if (start >= size) return false;
      width = 1 + fixedData[start];
    }
    if (start + width > size) return false;
    inOrder &= start >= end;
    end = std::max(end, start + width);
  }
  if (inOrder) return true;
  std::vector<Extent> extents;
  for (const uint8_t* entry = entries; entry != last; entry += PackedFieldEntry::kSize) {
    const Extent extent = *ExtentOf<kOrder>(entry, fixedData);
    if (extent.start != extent.end) extents.push_back(extent);
  }
  std::ranges::sort(extents, {}, &Extent::start);
  for (size_t i = 1; i < extents.size(); ++i) {
    if (extents[i].start < extents[i - 1].end) return false;
  }
  return true;
}

bool FixedValuesApart(const uint8_t* entries, int fieldCount, ByteSpan fixedData, ByteOrder order) {
  return order == ByteOrder::kBig
             ? FixedValuesApartIn<ByteOrder::kBig>(entries, fieldCount, fixedData)
             : FixedValuesApartIn<ByteOrder::kLittle>(entries, fieldCount, fixedData);
}

// Walks a PackedRecord as the unpacking does, reading nothing twice and changing nothing.
class LayoutCheck {
 public:
  LayoutCheck(ByteSpan data, ByteOrder order) : in_(data, order) {}

  // Where the record ends. A top-level record word below 1 is damage, as it is to the unpacking.
  std::optional<size_t> End() {
    if (!Record(0) || !in_.Ok()) return std::nullopt;
    return in_.Position();
  }

 private:
  // False at the end of a list, or once the reader has failed.
  bool Record(int depth) {
    if (depth > kMaxSubtableDepth) in_.Fail();
    const std::optional<PackedHead> head = PackedHead::Read(in_);
    if (!head) return false;
    if (!FixedValuesApart(head->entries.data(), head->fieldCount, head->fixedData, in_.Order())) {
      in_.Fail();
    }
    for (int field = 1; head->hasSubtables && field <= head->fieldCount && in_.Ok(); ++field) {
      if (head->Entry(field).type != FieldType::kSubtable) continue;
      while (Record(depth + 1)) continue;
    }
    for (int field = 1; head->hasVariableValues && field <= head->fieldCount; ++field) {
      const PackedFieldEntry entry = head->Entry(field);
      if (IsVariableType(entry.type) && entry.hasValue) in_.Take(in_.U32());
    }
    return in_.Ok();
  }

  ByteReader in_;
};

// Steps over a variable value of a record without subrecords, its length and its bytes; false when
// they run past the data.
bool SkipVariableValue(ByteSpan data, size_t& position, ByteOrder order) {
  if (data.size() - position < sizeof(uint32_t)) return false;
  const uint32_t length = LoadInteger<uint32_t>(data.data() + position, order);
  position += sizeof(uint32_t);
  if (length > data.size() - position) return false;
  position += length;
  return true;
}

// What a field table (the prefix and the field entries of a record without subrecords, byte for
// byte) says of every record that begins with it: whether the fixed-width values lie apart and
// within the fixed data whatever the lengths of the texts, and the room of each text, which with
// the record's length and its variable values is all that the record itself still decides. The
// records of a table mostly share one field table.
class FieldTableLayout {
 public:
  bool Describes(ByteSpan data, ByteOrder order) const {
    return tableSize_ != 0 && order == order_ && data.size() >= tableSize_ &&
           std::memcmp(data.data(), table_.data(), tableSize_) == 0;
  }

  // False, with nothing kept, for a field table that is too long to keep or longer than the data.
  bool Judge(ByteSpan data, ByteOrder order) {
    tableSize_ = 0;
    const uint8_t* prefix = data.data();
    const int fieldCount = LoadInteger<uint16_t>(prefix + 4, order);
    const size_t tableSize = kPackedPrefixSize + size_t{PackedFieldEntry::kSize} * fieldCount;
    if (fieldCount > kMostFields || tableSize > data.size()) return false;
    std::memcpy(table_.data(), prefix, tableSize);
    order_ = order;
    fixedSize_ = LoadInteger<uint16_t>(prefix + 2, order);
    const uint8_t* entries = prefix + kPackedPrefixSize;
    variableValues_ = 0;
    for (int field = 0; prefix[6] != 0 && field < fieldCount; ++field) {
      const uint8_t* entry = entries + PackedFieldEntry::kSize * field;
      variableValues_ += IsVariableType(FieldType{entry[0]}) && entry[1] != 0;
    }
    sound_ = LoadInteger<int16_t>(prefix, order) >= 1 && JudgeExtents(entries, fieldCount);
    tableSize_ = tableSize;
    return true;
  }

  // Where a sound record that begins with the field table judged ends.
  std::optional<size_t> End(ByteSpan data) const {
    if (!sound_ || tableSize_ + fixedSize_ > data.size()) return std::nullopt;
    const uint8_t* fixedData = data.data() + tableSize_;
    for (int text = 0; text < textCount_; ++text) {
      if (1 + uint32_t{fixedData[texts_[text].start]} > texts_[text].room) return std::nullopt;
    }
    size_t position = tableSize_ + fixedSize_;
    for (int value = 0; value < variableValues_; ++value) {
      if (!SkipVariableValue(data, position, order_)) return std::nullopt;
    }
    return position;
  }

 private:
  static constexpr int kMostFields = 64;

  struct Placed {
    uint32_t start;
    uint32_t end;  // of a text, where its length byte is
    bool text;
  };
  // The bytes from a text's start to the next value, or to the end of the fixed data: its length
  // byte and its characters must fit there.
  struct Text {
    uint32_t start;
    uint32_t room;
  };

  // The values that the entries place, by their start; apart when each ends by the next one's
  // start, which of a text only the record's length byte tells.
  bool JudgeExtents(const uint8_t* entries, int fieldCount) {
    std::array<Placed, kMostFields> placed;
    int count = 0;
    bool inOrder = true;
    for (int field = 0; field < fieldCount; ++field) {
      const uint8_t* entry = entries + PackedFieldEntry::kSize * field;
      const uint32_t width = kFixedWidths[entry[0]];
      if (width == 0) continue;
      const uint32_t start = LoadInteger<uint16_t>(entry + 2, order_);
      const bool text = entry[0] == uint8_t(FieldType::kAlpha);
      if (text ? start >= fixedSize_ : start + width > fixedSize_) return false;
      inOrder &= count == 0 || start >= placed[count - 1].start;
      placed[count++] = {start, text ? start : start + width, text};
    }
    // Stored values mostly follow one another in the order of the fields.
    if (!inOrder) {
      std::sort(placed.begin(), placed.begin() + count,
                [](const Placed& a, const Placed& b) { return a.start < b.start; });
    }
    textCount_ = 0;
    for (int i = 0; i < count; ++i) {
      const uint32_t next = i + 1 < count ? placed[i + 1].start : uint32_t(fixedSize_);
      if (placed[i].text) {
        texts_[textCount_++] = {placed[i].start, next - placed[i].start};
      } else if (i + 1 < count && next < placed[i].end) {
        return false;
      }
    }
    return true;
  }

  std::array<uint8_t, kPackedPrefixSize + PackedFieldEntry::kSize * kMostFields> table_;
  size_t tableSize_ = 0;  // none kept
  ByteOrder order_ = kNativeOrder;
  size_t fixedSize_ = 0;
  bool sound_ = false;
  int variableValues_ = 0;
  std::array<Text, kMostFields> texts_;
  int textCount_ = 0;
};

// The same judgement as LayoutCheck of a record without subrecords (the has-subtables byte is 0),
// most records, in a single pass over its bytes.
std::optional<size_t> FlatLayoutEnd(ByteSpan data, ByteOrder order) {
  const uint8_t* prefix = data.data();
  // The last field table judged, on each thread: a walk of a table meets it again and again.
  thread_local FieldTableLayout last;
  if (last.Describes(data, order) || last.Judge(data, order)) return last.End(data);
  if (LoadInteger<int16_t>(prefix, order) < 1) return std::nullopt;
  const size_t fixedSize = LoadInteger<uint16_t>(prefix + 2, order);
  const int fieldCount = LoadInteger<uint16_t>(prefix + 4, order);
  const bool hasVariableValues = prefix[6] != 0;
  if (fieldCount > kMaxFields) return std::nullopt;
  const uint8_t* entries = prefix + kPackedPrefixSize;
  size_t position = kPackedPrefixSize + size_t{PackedFieldEntry::kSize} * fieldCount;
  if (position + fixedSize > data.size()) return std::nullopt;
  if (!FixedValuesApart(entries, fieldCount, data.subspan(position, fixedSize), order)) {
    return std::nullopt;
  }
  position += fixedSize;
  for (int field = 0; hasVariableValues && field < fieldCount; ++field) {
    const uint8_t* entry = entries + PackedFieldEntry::kSize * field;
    if (!IsVariableType(FieldType{entry[0]}) || entry[1] == 0) continue;
    if (!SkipVariableValue(data, position, order)) return std::nullopt;
  }
  return position;
}

}  // namespace

// The two stored bytes of the checksum are the same in either order.
RecordHeader RecordHeader::For(int table, int32_t record, uint16_t savedDate, ByteSpan data) {
  return {.checksum = XorFoldChecksum(data),
          .savedDate = savedDate,
          .record = record,
          .table = table,
          .length = static_cast<int32_t>(data.size())};
}

bool HasSoundFieldTable(ByteSpan storedData) {
  ByteReader in(storedData, ByteOrder::kBig);
  const int16_t recordWord = in.I16();
  const int16_t fixedSize = in.I16();
  const int16_t fieldCount = in.I16();
  in.Skip(2);
  if (recordWord != 1 || fixedSize < 0 || size_t(fixedSize) >= storedData.size()) return false;
  if (fieldCount < 1 || fieldCount > kMaxFields + 1) return false;
  for (int field = 1; field <= fieldCount; ++field) {
    const FieldType type{in.U8()};
    in.Skip(1);
    const int16_t offset = in.I16();
    if (IsVariableType(type)) continue;
    if (FixedWidthOf(type) == 0 || offset < 0 || offset > fixedSize) return false;
  }
  return in.Ok();
}

std::optional<size_t> SoundLayoutEnd(ByteSpan data, ByteOrder order) {
  if (data.size() < size_t{kPackedPrefixSize}) return std::nullopt;
  if (data[7] == 0) return FlatLayoutEnd(data, order);
  return LayoutCheck(data, order).End();
}

bool HasSoundLayout(ByteSpan data, ByteOrder order) {
  return SoundLayoutEnd(data, order).has_value();
}

size_t SwapNestedBlock(MutableByteSpan data, ByteOrder from) {
  return RecordSwapper(data, from).Run();
}

std::optional<PackedField> FindPackedField(ByteSpan data, int field, ByteOrder order) {
  ByteReader in(data, order);
  const std::optional<PackedHead> head = PackedHead::Read(in);
  if (!head || field < 1 || field > head->fieldCount) return std::nullopt;
  const PackedFieldEntry entry = head->Entry(field);
  const std::optional<ByteSpan> value = head->FixedValue(entry);
  if (!value) return std::nullopt;
  return PackedField{entry.type, *value};
}

}  // namespace zq

#include "storage/format/record_format.h"

#include <algorithm>
#include <array>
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

  // A top-level record word below 1 is damage, as it is to the unpacking.
  bool Run() { return Record(0) && in_.Ok(); }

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

// The same judgement as LayoutCheck of a record without subrecords, most records, in a single pass
// over its bytes; nothing for a record that says it has subrecords.
std::optional<bool> FlatLayoutIsSound(ByteSpan data, ByteOrder order) {
  if (data.size() < size_t{kPackedPrefixSize}) return false;
  const uint8_t* prefix = data.data();
  if (prefix[7] != 0) return std::nullopt;
  if (LoadInteger<int16_t>(prefix, order) < 1) return false;
  const size_t fixedSize = LoadInteger<uint16_t>(prefix + 2, order);
  const int fieldCount = LoadInteger<uint16_t>(prefix + 4, order);
  const bool hasVariableValues = prefix[6] != 0;
  if (fieldCount > kMaxFields) return false;
  const uint8_t* entries = prefix + kPackedPrefixSize;
  size_t position = kPackedPrefixSize + size_t{PackedFieldEntry::kSize} * fieldCount;
  if (position + fixedSize > data.size()) return false;
  if (!FixedValuesApart(entries, fieldCount, data.subspan(position, fixedSize), order)) {
    return false;
  }
  position += fixedSize;
  for (int field = 0; hasVariableValues && field < fieldCount; ++field) {
    const uint8_t* entry = entries + PackedFieldEntry::kSize * field;
    if (!IsVariableType(FieldType{entry[0]}) || entry[1] == 0) continue;
    if (data.size() - position < sizeof(uint32_t)) return false;
    const uint32_t length = LoadInteger<uint32_t>(data.data() + position, order);
    position += sizeof(uint32_t);
    if (length > data.size() - position) return false;
    position += length;
  }
  return true;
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

bool HasSoundLayout(ByteSpan data, ByteOrder order) {
  if (const std::optional<bool> flat = FlatLayoutIsSound(data, order)) return *flat;
  return LayoutCheck(data, order).Run();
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

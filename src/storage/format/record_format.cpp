#include "storage/format/record_format.h"

#include <algorithm>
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
    if (!FixedValuesApart(*head)) in_.Fail();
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

  struct Extent {
    uint32_t start;
    uint32_t end;
  };

  // Nothing when the value does not fit in the fixed data; an empty extent for a type that has no
  // bytes there.
  static std::optional<Extent> ExtentOf(const PackedHead& head, const PackedFieldEntry& entry) {
    const uint32_t start = entry.offset;
    uint32_t width = FixedWidthOf(entry.type);
    if (width == 0) return Extent{start, start};
    if (entry.type == FieldType::kAlpha) {
      if (start >= head.fixedData.size()) return std::nullopt;
      width = 1 + head.fixedData[start];
    }
    if (start + width > head.fixedData.size()) return std::nullopt;
    return Extent{start, start + width};
  }

  // Stored values mostly follow one another in the order of the fields, which one pass shows; the
  // others are sorted first.
  static bool FixedValuesApart(const PackedHead& head) {
    uint32_t end = 0;
    bool inOrder = true;
    for (int field = 1; field <= head.fieldCount; ++field) {
      const std::optional<Extent> extent = ExtentOf(head, head.Entry(field));
      if (!extent) return false;
      if (extent->start == extent->end) continue;
      inOrder &= extent->start >= end;
      end = std::max(end, extent->end);
    }
    if (inOrder) return true;
    std::vector<Extent> extents;
    for (int field = 1; field <= head.fieldCount; ++field) {
      const Extent extent = *ExtentOf(head, head.Entry(field));
      if (extent.start != extent.end) extents.push_back(extent);
    }
    std::ranges::sort(extents, {}, &Extent::start);
    for (size_t i = 1; i < extents.size(); ++i) {
      if (extents[i].start < extents[i - 1].end) return false;
    }
    return true;
  }

  ByteReader in_;
};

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

bool HasSoundLayout(ByteSpan data, ByteOrder order) { return LayoutCheck(data, order).Run(); }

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

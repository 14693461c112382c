/*
 * Converts between a RecordBuffer and one run of bytes in native order. Both directions follow the
 * same sequence: a head with the field entries and fixed values, then the subrecord lists field by
 * field, then the variable values. Subrecords are whole records of the same form, so reading,
 * measuring and writing all recurse. Packer does not check its bounds, so ConformRecordAndSize
 * must measure the record first, and the two must agree on each size.
 */
#include "storage/records/record_packing.h"

#include <array>

#include "storage/format/packed_record.h"
#include "storage/storage_errors.h"

namespace zq {
namespace {

// The int16_t zero that ends each subrecord list, where another record would have its leading 1.
constexpr int64_t kEndOfListSize = 2;
constexpr int64_t kValueLengthSize = 4;
// The fixed size and the offset of each value are written as uint16_t, so the fixed values
// together must stay within that range.
constexpr size_t kMaxFixedSize = 0xFFFE;

// Null at the end of a list and on failure; the reader tells which.
RecordPtr Unpack(const FieldArray* fields, ByteReader& in, int depth) {
  const std::optional<PackedHead> head = PackedHead::Read(in);
  if (!head) return nullptr;
  // Failing the reader stops the recursion: the loops here do not run, and each caller gets null
  // and ends its own.
  if (depth > kMaxSubtableDepth) in.Fail();
  auto record = std::make_unique<RecordBuffer>();
  record->slots.Resize(head->fieldCount);
  for (int field = 1; field <= head->fieldCount && in.Ok(); ++field) {
    const PackedFieldEntry entry = head->Entry(field);
    FieldSlot& slot = record->slots[field];
    slot.type = entry.type;
    const std::optional<ByteSpan> value = head->FixedValue(entry);
    if (value) slot.stored = AsText(*value);
    if (!value) in.Fail();
    if (entry.type != FieldType::kSubtable || !head->hasSubtables) continue;
    const FieldArray* subtable = fields ? fields->Subtable(field) : nullptr;
    // Subrecords without a definition are still read, because the reader must pass them to reach
    // the next list and the variable values.
    while (RecordPtr subrecord = Unpack(subtable, in, depth + 1)) {
      if (subtable) slot.subrecords.push_back(std::move(subrecord));
    }
  }
  // These follow all the subrecord lists, so they need a second pass over the entries. The length
  // comes first, then the text.
  for (int field = 1; head->hasVariableValues && field <= head->fieldCount; ++field) {
    const PackedFieldEntry entry = head->Entry(field);
    if (IsVariableType(entry.type) && entry.hasValue) {
      record->slots[field].stored = in.Text(in.U32());
    }
  }
  // After a failed read the half-filled record is dropped.
  return in.Ok() ? std::move(record) : nullptr;
}

size_t FixedSizeOf(const FieldSlot& slot) {
  // A length byte and the text, rounded up to an even size: 5 characters take 6 bytes, 4 also take
  // 6, and an empty text takes 2.
  if (slot.type == FieldType::kAlpha) return (slot.stored.size() + 2) & ~size_t{1};
  return FixedWidthOf(slot.type);
}

bool HasVariableValue(const FieldSlot& slot) {
  return IsVariableType(slot.type) && !slot.stored.empty();
}

// Writes into zeroed bytes that ConformRecordAndSize has measured, so that no append passes their
// end.
class Packer {
 public:
  explicit Packer(MutableByteSpan image) : image_(image) {}

  // Writes in the order in which Unpack reads; a change to one needs the same change in the other.
  bool Pack(const RecordBuffer& record) {
    if (!PackHead(record)) return false;
    for (const FieldSlot& slot : record.slots) {
      if (slot.type != FieldType::kSubtable) continue;
      for (const RecordPtr& subrecord : slot.subrecords) {
        if (!Pack(*subrecord)) return false;
      }
      // Written for an empty list too, since the reader expects an end for each subtable field.
      Put<int16_t>(0);
    }
    for (const FieldSlot& slot : record.slots) {
      // An empty value has neither length nor text here; the zero in its field entry tells the
      // reader to expect none.
      if (!HasVariableValue(slot)) continue;
      Put<uint32_t>(slot.stored.size());
      AppendToPackBuffer(AsBytes(slot.stored));
    }
    return true;
  }

 private:
  // Copies the bytes at the pack position, and moves it past them.
  void AppendToPackBuffer(ByteSpan bytes) {
    std::ranges::copy(bytes, image_.begin() + packBufferPos_);
    packBufferPos_ += bytes.size();
  }

  template <class T>
  void Put(size_t value) {
    std::array<uint8_t, sizeof(T)> bytes;
    StoreInteger<T>(bytes.data(), static_cast<T>(value), kNativeOrder);
    AppendToPackBuffer(bytes);
  }

  bool PackHead(const RecordBuffer& record) {
    size_t fixedSize = 0;
    for (const FieldSlot& slot : record.slots) fixedSize += FixedSizeOf(slot);
    if (fixedSize > kMaxFixedSize) return false;
    // Marks the start of a record and tells it from the zero that ends a list.
    Put<int16_t>(1);
    Put<uint16_t>(fixedSize);
    Put<uint16_t>(record.slots.Count());
    Put<uint8_t>(std::ranges::any_of(record.slots, IsVariableType, &FieldSlot::type));
    Put<uint8_t>(std::ranges::count(record.slots, FieldType::kSubtable, &FieldSlot::type) > 0);

    // Where the fixed values begin, right after the last entry. Entries are appended at the pack
    // position while each value goes straight to its own offset: after an alpha of 5 characters at
    // offset 0, the next value goes to 6.
    const size_t fixedData = packBufferPos_ + PackedFieldEntry::kSize * record.slots.Count();
    size_t offset = 0;
    for (const FieldSlot& slot : record.slots) {
      Put<uint8_t>(static_cast<uint8_t>(slot.type));
      Put<uint8_t>(HasVariableValue(slot));
      Put<uint16_t>(offset);
      uint8_t* value = image_.data() + fixedData + offset;
      const size_t size = FixedSizeOf(slot);
      if (slot.type == FieldType::kAlpha) *value++ = static_cast<uint8_t>(slot.stored.size());
      // Copies no more than the slot has. The rest of the space keeps the zeros that
      // PackRecordData filled in.
      std::copy_n(slot.stored.data(), std::min(size, slot.stored.size()), value);
      offset += size;
    }
    // The values were placed without moving the pack position, so it jumps past them here.
    packBufferPos_ = fixedData + fixedSize;
    return true;
  }

  MutableByteSpan image_;
  size_t packBufferPos_ = 0;
};

}  // namespace

Result<RecordPtr> UnpackRecordFromBuffer(const FieldArray& fields, ByteSpan data) {
  ByteReader in(data, kNativeOrder);
  RecordPtr record = Unpack(&fields, in, 0);
  // Null at the top level is damage in either case: an end of list is no record.
  if (!record) return kErrDamagedRecord;
  return record;
}

// Changes the record as well as measuring it. The first pass goes over the defined fields, the
// second over the record's own slots, whose number may differ. Only a mismatch between subtable
// and plain field is converted; other differences of type stay.
int64_t ConformRecordAndSize(const FieldArray& fields, RecordBuffer& record) {
  for (int field = 1; field <= fields.Count(); ++field) {
    if (fields[field].IsSubtable()) ResizeRecordBuffer(fields, record, field);
    if (!record.slots.Has(field)) continue;
    FieldSlot& slot = record.slots[field];
    if (fields[field].IsSubtable() != (slot.type == FieldType::kSubtable)) {
      ConvertFieldSlot(slot, fields[field].type);
    }
  }
  int64_t size = kPackedPrefixSize;
  for (int field = 1; field <= record.slots.Count(); ++field) {
    FieldSlot& slot = record.slots[field];
    size += PackedFieldEntry::kSize + FixedSizeOf(slot);
    if (HasVariableValue(slot)) size += kValueLengthSize + std::ssize(slot.stored);
    if (slot.type != FieldType::kSubtable) continue;
    // Leaves nothing for the loop below, which would otherwise use a subtable definition that does
    // not exist.
    if (!fields.Subtable(field)) slot.subrecords.clear();
    for (RecordPtr& subrecord : slot.subrecords) {
      size += ConformRecordAndSize(*fields.Subtable(field), *subrecord);
    }
    size += kEndOfListSize;
  }
  return size;
}

Error PackRecordData(const FieldArray& fields, RecordBuffer& record, Bytes& data) {
  const int64_t size = ConformRecordAndSize(fields, record);
  // The size is summed in 64 bits and tested before the allocation, so an oversized record costs
  // no memory.
  if (size > kMaxSegmentSize) return kErrNoRoomForRecord;
  data.assign(size, 0);
  return Packer(data).Pack(record) ? kNoErr : kErrNoRoomForRecord;
}

int32_t EstimateRecordSize(const FieldArray& fields) {
  int32_t size = kPackedPrefixSize;
  for (const FieldDescriptor& field : fields) {
    // A 64-bit integer counts as much as a real: the typical record is what the estimate is for.
    const FieldType width = field.type == FieldType::kInt64 ? FieldType::kReal : field.type;
    size += PackedFieldEntry::kSize + FixedWidthOf(width);
    if (IsVariableType(field.type)) size += kValueLengthSize;
    if (field.IsSubtable()) size += kEndOfListSize;
  }
  return size;
}

}  // namespace zq

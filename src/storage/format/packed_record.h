#pragma once

#include "platform/memory/byte_reader.h"
#include "storage/format/record_format.h"

namespace zq {

// The first two parts of a PackedRecord, as views of the bytes that were read.
struct PackedHead {
  // Nothing at the word that ends a list of subrecords. Fails the reader for a count that cannot
  // be, or when the bytes run out.
  static std::optional<PackedHead> Read(ByteReader& in) {
    if (in.I16() < 1) return std::nullopt;
    const ByteOrder order = in.Order();
    const size_t fixedSize = in.U16();
    const int fieldCount = in.U16();
    const bool hasVariableValues = in.Flag();
    const bool hasSubtables = in.Flag();
    if (fieldCount > kMaxFields) in.Fail();
    const ByteSpan entries = in.Take(size_t{PackedFieldEntry::kSize} * fieldCount);
    const ByteSpan fixedData = in.Take(fixedSize);
    if (!in.Ok()) return std::nullopt;
    // Made at once rather than member by member, which a copy of it would then wait for.
    return PackedHead{order, fieldCount, hasVariableValues, hasSubtables, entries, fixedData};
  }

  PackedFieldEntry Entry(int field) const {
    const uint8_t* entry = entries.data() + PackedFieldEntry::kSize * (field - 1);
    return {FieldType{entry[0]}, entry[1] != 0, LoadInteger<uint16_t>(entry + 2, order)};
  }

  // The value of a field that has one in the fixed data; nothing when it does not fit there.
  std::optional<ByteSpan> FixedValue(const PackedFieldEntry& entry) const {
    size_t start = entry.offset;
    size_t length = FixedWidthOf(entry.type);
    if (length == 0 || entry.type == FieldType::kSubtable) return ByteSpan();
    if (entry.type == FieldType::kAlpha) {
      if (start >= fixedData.size()) return std::nullopt;
      length = fixedData[start++];
    }
    if (start + length > fixedData.size()) return std::nullopt;
    return fixedData.subspan(start, length);
  }

  ByteOrder order;
  int fieldCount = 0;
  bool hasVariableValues = false;
  bool hasSubtables = false;
  ByteSpan entries = {};
  ByteSpan fixedData = {};
};

}  // namespace zq

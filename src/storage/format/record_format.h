#pragma once

#include <array>
#include <optional>

#include "foundation/memory/byte_blocks.h"
#include "platform/memory/bytes.h"
#include "storage/format/addresses.h"
#include "storage/format/field_type.h"

// A stored record: a RecordHeader, then the data, a PackedRecord (docs/file-formats.md). Its byte
// order follows its own marker, never the file's. Nothing here reads or writes a file.

namespace zq {

enum class RecordMarker : uint16_t {
  kNative = 0x5555,
  kBigEndian = 0x4447,
  kOldBigEndian = 0x4444,  // has no checksum
};

struct RecordHeader {
  static constexpr int32_t kSize = 14;
  static constexpr int32_t kDateOffset = 4;  // the date and the owner word follow one another

  RecordMarker marker = RecordMarker::kNative;
  uint16_t checksum = 0;
  uint16_t savedDate = 0;  // a packed date
  int32_t record = 0;      // 0 to kMaxRecords - 1
  int table = 0;
  int32_t length = 0;  // of the data; unchecked

  ByteOrder Order() const {
    return marker == RecordMarker::kNative ? kNativeOrder : ByteOrder::kBig;
  }
  bool HasKnownMarker() const {
    return marker == RecordMarker::kNative || marker == RecordMarker::kBigEndian ||
           marker == RecordMarker::kOldBigEndian;
  }
  // Whether the data, as stored, give this checksum. Always true of the old layout.
  bool ChecksumMatches(ByteSpan storedData) const;

  // The header of native data, checksum included.
  static RecordHeader For(int table, int32_t record, uint16_t savedDate, ByteSpan data);
  static RecordHeader Decode(ByteSpan bytes);  // at least kSize of them
  std::array<uint8_t, kSize> Encode() const;   // in the order of the marker
};

// These are inline because they run for every record of every operation.
inline RecordHeader RecordHeader::Decode(ByteSpan bytes) {
  const uint8_t* place = bytes.first(kSize).data();
  RecordHeader header;
  header.marker = RecordMarker{LoadInteger<uint16_t>(place, ByteOrder::kBig)};
  const ByteOrder order = header.Order();
  header.checksum = LoadInteger<uint16_t>(place + 2, order);
  header.savedDate = LoadInteger<uint16_t>(place + 4, order);
  const uint32_t owner = LoadInteger<uint32_t>(place + 6, order);
  header.record = static_cast<int32_t>(owner >> 8);
  header.table = owner & 0xFF;
  header.length = LoadInteger<int32_t>(place + 10, order);
  return header;
}

inline bool RecordHeader::ChecksumMatches(ByteSpan storedData) const {
  if (marker == RecordMarker::kOldBigEndian) return true;
  const uint16_t sum = XorFoldChecksum(storedData);
  return checksum == (Order() == kNativeOrder ? sum : SwapBytes(sum));
}

inline std::array<uint8_t, RecordHeader::kSize> RecordHeader::Encode() const {
  std::array<uint8_t, kSize> bytes;
  const ByteOrder order = Order();
  StoreInteger<uint16_t>(&bytes[0], static_cast<uint16_t>(marker), order);
  StoreInteger<uint16_t>(&bytes[2], checksum, order);
  StoreInteger<uint16_t>(&bytes[4], savedDate, order);
  StoreInteger<uint32_t>(&bytes[6], static_cast<uint32_t>(record) << 8 | (table & 0xFF), order);
  StoreInteger<int32_t>(&bytes[10], length, order);
  return bytes;
}

struct PackedFieldEntry {
  static constexpr int32_t kSize = 4;

  FieldType type;
  bool hasValue;    // of a text, picture or BLOB
  uint16_t offset;  // in the fixed data
};

inline constexpr int32_t kPackedPrefixSize = 8;

// What stands in for the checksum of an old-layout record (big-endian data): the prefix is
// plausible and every field entry has a known type and an offset inside the fixed data.
bool HasSoundFieldTable(ByteSpan storedData);

// Whether a PackedRecord, read in the order given, can be unpacked or converted without any value
// taking the bytes of another: every part lies within the data, each fixed-width value within the
// fixed data and apart from the others, each list of subrecords ends, and so does each variable
// value. Converting is then a change of order alone, and gives nothing that was not stored.
bool HasSoundLayout(ByteSpan data, ByteOrder order);
// Where a PackedRecord that HasSoundLayout ends, which may be short of the bytes given; nothing for
// one that has not.
std::optional<size_t> SoundLayoutEnd(ByteSpan data, ByteOrder order);

// Converts a PackedRecord in place from the order `from` to the other one, as far as it makes
// sense; faithfully only one that HasSoundLayout. Returns the number of bytes that the walk did not
// reach.
size_t SwapNestedBlock(MutableByteSpan data, ByteOrder from = ByteOrder::kBig);

// The bytes of one fixed-width value of a PackedRecord, found without unpacking the rest.
struct PackedField {
  FieldType type;
  ByteSpan bytes;  // of an alpha value, the characters; empty for types without fixed data
};
// Nothing when the record has no such field or the entry points outside the fixed data.
std::optional<PackedField> FindPackedField(ByteSpan data, int field,
                                           ByteOrder order = kNativeOrder);

}  // namespace zq

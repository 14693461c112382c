#pragma once

#include <optional>
#include <vector>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"
#include "platform/text/pstring.h"
#include "storage/format/addresses.h"
#include "storage/format/field_type.h"

// The stored structures of a data file and their codecs (docs/file-formats.md). Decoding checks
// nothing but the reader's bounds.

namespace zq {

inline constexpr int32_t kDefaultBlockSize = 128;
inline constexpr int32_t kSegmentTailSize = 512;  // a file is this much longer than its segment
inline constexpr int32_t kMaxSegmentSize = 0x7FFFF000;
inline constexpr int32_t kBitmapTableSize = 16384;
inline constexpr int32_t kBitmapPageSize = 512;
inline constexpr int32_t kBlocksPerBitmapPage = 4096;
inline constexpr int32_t kFirstDataOffset = 16896;  // nothing is allocated below, in any segment
inline constexpr int32_t kAddressEntrySize = 8;
inline constexpr int32_t kRecordAddressIndexSize = 16384;
inline constexpr int32_t kRecordAddressPageSize = 32768;
inline constexpr int32_t kRecordsPerAddressPage = 4096;
inline constexpr int32_t kIndexDirectorySize = 2048;
inline constexpr int32_t kIndexTablePageSize = 4096;
inline constexpr int32_t kIndexPagesPerTablePage = 512;
inline constexpr int32_t kMaxIndexPages = 262144;
inline constexpr int32_t kIndexBlockUnit = 512;  // index pages and the index list grow by this
inline constexpr int kMaxIndexes = 8191;
inline constexpr int kNoIndex = -1;

enum class OperationState : uint8_t { kNone = 0, kFlushing = 5 };

struct DataFileHeader {
  static constexpr int32_t kSize = 64;
  static constexpr int32_t kMark = static_cast<int32_t>(0xFEFFFFFF);
  static constexpr uint16_t kNoArgument = 0xFFFF;
  static constexpr uint16_t kCurrentVersion = 1;

  int32_t mark = kMark;
  OperationState state = OperationState::kNone;
  uint16_t operationArgument = kNoArgument;
  BlockAddress tableListAddress = kNoAddress;
  int32_t segmentCount = 0;
  BlockAddress segmentTableAddress = kNoAddress;
  uint16_t indexVersion = kCurrentVersion;
  uint16_t format = kCurrentVersion;

  // The state and its argument, after the mark: an operation rewrites these four bytes alone, so
  // that the rest of the header is never written halfway.
  static constexpr int32_t kStateWordOffset = 4;
  static constexpr int32_t kStateWordSize = 4;

  // The byte order of a file from its first four bytes: the mark reads as kMark in native order;
  // any other negative word is taken for a big-endian file. Nothing when it is no data file's.
  static std::optional<ByteOrder> OrderOf(ByteSpan start);
  static DataFileHeader Decode(ByteReader& in);
  void Encode(ByteWriter& out) const;
  void EncodeStateWord(ByteWriter& out) const;
};

// Each segment's file after the first starts with the segment's number, so that a file that was
// moved or swapped is not taken for another segment.
struct SegmentFileHead {
  static constexpr int32_t kSize = 2;

  uint16_t number = 0;

  // Nothing when there are fewer than kSize bytes.
  static std::optional<SegmentFileHead> Decode(ByteSpan start, ByteOrder order);
  void Encode(ByteWriter& out) const;
};

struct SegmentEntry {
  static constexpr int32_t kSize = 326;

  int32_t size = -1;  // the end of the space in use; -1 until the segment is laid out
  Str255 name;        // stored cut to 32 characters
  Str255 path;
  int32_t blockSize = kDefaultBlockSize;
  uint16_t blockShift = 7;
  int32_t maximumSize = 0;  // 0: no limit

  int32_t BitmapPageCount() const {
    return DivideRoundingUp(DivideRoundingUp(size, blockSize), kBlocksPerBitmapPage);
  }
  // Where, in the file of segment `number`, the addresses of its bitmap pages stand.
  int32_t BitmapTableOffset(int number) const { return 512 + (number == 1 ? blockSize : 0); }

  static SegmentEntry Decode(ByteReader& in);
  void Encode(ByteWriter& out) const;
};

struct TableListHeader {
  static constexpr int32_t kSize = 42;

  int16_t tableCount = 0;
  BlockAddress indexListAddress = kNoAddress;
  int16_t indexCount = 0;
  int32_t fileIdentity = 0;
  uint16_t collationIdentity = 0;
  uint64_t stamp = 0;
  uint32_t journalGeneration = 0;  // counts the journals that a backup has begun afresh
  bool newIdentityWanted = false;
  bool neverChanged = true;

  static TableListHeader Decode(ByteReader& in);
  void Encode(ByteWriter& out) const;
};

struct TableListEntry {
  static constexpr int32_t kSize = 32;

  int32_t recordCount = 0;  // deleted records included
  BlockAddress addressIndex = kNoAddress;
  int32_t addressPageCount = 0;
  int32_t firstFreeRecord = kEndOfFreeChain;
  int32_t sequenceNumber = 0;
  int16_t preferredSegment = 0;
  // Set while a sort renumbers the table's records in place: the directory of the address table
  // that gives each record its new number. kNoAddress otherwise.
  BlockAddress renumberingTo = kNoAddress;

  static TableListEntry Decode(ByteReader& in);
  void Encode(ByteWriter& out) const;
};

// An indexed field: a field of a table, or the field reached from it through subtables.
struct KeyPath {
  static constexpr size_t kMaxStoredDepth = 5;

  int16_t table = 0;
  int16_t field = 0;
  std::vector<int16_t> subfields = {};

  bool operator==(const KeyPath&) const = default;
};

struct IndexDescriptor {
  static constexpr int32_t kSize = 44;

  int32_t pageCount = 0;
  int32_t rootPage = -1;
  int32_t firstFreePage = -1;
  FieldType keyType = FieldType::kFreeSlot;
  BlockAddress directory = kNoAddress;
  KeyPath path;

  bool IsFree() const { return keyType == FieldType::kFreeSlot; }

  static IndexDescriptor Decode(ByteReader& in);
  void Encode(ByteWriter& out) const;
};

constexpr int32_t TableListSize(int tableCount) {
  return TableListHeader::kSize + TableListEntry::kSize * tableCount;
}
constexpr int32_t IndexListSize(int indexCount) {
  return RoundUpTo(IndexDescriptor::kSize * indexCount, kIndexBlockUnit);
}

inline constexpr int kMaxIndexEntries = 64;
inline constexpr int32_t kIndexPageHeaderSize = 8;  // the sizes below and the link

constexpr int32_t RoundToIndexBlocks(int32_t size) { return RoundUpTo(size, kIndexBlockUnit); }

// The first four bytes of a stored index page, which say how much more of it there is. The rest of
// the page is decoded by the index (selection/index/index_page.h).
struct IndexPageSizes {
  static constexpr int32_t kSize = 4;
  static constexpr int32_t kOffsetSize = 4;  // of each entry, after the key data
  // A page keeps the blocks that its sizes give while its key data is no longer than this: wider
  // than any page that the index writes, so that a page the index cannot use still owns them.
  static constexpr int32_t kMostKeyDataLength = 8000;
  // A page in the tree holds at least one key; one without is damaged, though it can be read.
  static constexpr int kLeastKeysInUse = 1;

  int32_t keyDataLength = 0;
  int keyCount = 0;

  // Nothing when there are fewer than kSize bytes.
  static std::optional<IndexPageSizes> Decode(ByteSpan start, ByteOrder order);
  void Encode(ByteWriter& out) const;

  bool KeyDataLengthIsPlausible() const { return keyDataLength <= kMostKeyDataLength; }
  bool KeyCountIsPlausible() const {
    return keyCount >= kLeastKeysInUse && keyCount <= kMaxIndexEntries;
  }
  int32_t StoredSize() const {
    return kIndexPageHeaderSize + keyDataLength + kOffsetSize * keyCount;
  }
};

// The bytes that an index page occupies, from its first four; nothing when they are no page's.
std::optional<int32_t> IndexPageExtent(ByteSpan start, ByteOrder order);

// A run of `l` words: the page directory of an address table, the addresses of bitmap pages.
std::vector<int32_t> DecodeWords(ByteSpan stored, ByteOrder order);
Bytes EncodeWords(std::span<const int32_t> words, ByteOrder order);
// A page of record or index-page addresses: each entry an `l` address and an `l` length
// (kAddressEntrySize). Decoding fills as many entries as there are whole ones stored.
void DecodeAddressEntries(ByteSpan stored, ByteOrder order, std::span<AddressEntry> entries);
// The same for entries that hold the stored bytes themselves, read straight into them: an entry is
// an address and a length, each an `l`, and nothing else.
void DecodeAddressEntriesInPlace(std::span<AddressEntry> entries, ByteOrder order);
Bytes EncodeAddressEntries(std::span<const AddressEntry> entries, ByteOrder order);

template <class Structure>
Bytes EncodeStructure(const Structure& structure, ByteOrder order) {
  ByteWriter out(order);
  structure.Encode(out);
  return out.Finish();
}

}  // namespace zq

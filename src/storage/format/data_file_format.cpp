/*
 * Turns the stored structures of a data file into bytes and back. OrderOf finds the byte order
 * from the start of the file, and the codecs work in the order they are given. Each Decode takes
 * the fields in the sequence and widths in which its Encode lays them down, and skips the gaps
 * that Encode fills with zeros, so the two must change together and keep to the structure's kSize.
 * Pages of addresses have routines of their own, which bypass the reader and writer.
 */
#include "storage/format/data_file_format.h"

#include <type_traits>

namespace zq {
namespace {

// A length byte and up to 32 characters; the path field below has room for 255.
constexpr size_t kSegmentNameField = 33;
constexpr size_t kSegmentPathField = 256;

}  // namespace

std::optional<ByteOrder> DataFileHeader::OrderOf(ByteSpan start) {
  ByteReader in(start, kNativeOrder);
  const int32_t mark = in.I32();
  if (!in.Ok() || mark >= 0) return std::nullopt;
  // On a little-endian machine the bytes FE FF FF FF read as -2, which is negative but not kMark,
  // so the file is big-endian.
  return mark == kMark ? kNativeOrder : ByteOrder::kBig;
}

DataFileHeader DataFileHeader::Decode(ByteReader& in) {
  DataFileHeader header;
  header.mark = in.I32();
  header.state = OperationState{in.U8()};
  in.Skip(1);
  header.operationArgument = in.U16();
  header.tableListAddress = in.I32();
  header.segmentCount = in.I32();
  header.segmentTableAddress = in.I32();
  header.indexVersion = in.U16();
  header.format = in.U16();
  in.Skip(40);
  return header;
}

void DataFileHeader::Encode(ByteWriter& out) const {
  out.I32(mark);
  EncodeStateWord(out);
  out.I32(tableListAddress);
  out.I32(segmentCount);
  out.I32(segmentTableAddress);
  out.U16(indexVersion);
  out.U16(format);
  out.Zeros(40);
}

// Encode calls this too, so the word written alone and the one within a full header have the same
// layout.
void DataFileHeader::EncodeStateWord(ByteWriter& out) const {
  out.U8(static_cast<uint8_t>(state));
  out.Zeros(1);
  out.U16(operationArgument);
}

std::optional<SegmentFileHead> SegmentFileHead::Decode(ByteSpan start, ByteOrder order) {
  ByteReader in(start, order);
  const SegmentFileHead head{.number = in.U16()};
  if (!in.Ok()) return std::nullopt;
  return head;
}

void SegmentFileHead::Encode(ByteWriter& out) const { out.U16(number); }

// Fields and gaps add up to kSize: 4 + 2 + 33 + 1 + 256 + 4 + 4 + 2 + 16 + 4 = 326 bytes.
SegmentEntry SegmentEntry::Decode(ByteReader& in) {
  SegmentEntry entry;
  entry.size = in.I32();
  in.Skip(2);
  entry.name = in.PTextField(kSegmentNameField);
  in.Skip(1);
  entry.path = in.PTextField(kSegmentPathField);
  in.Skip(4);
  entry.blockSize = in.I32();
  entry.blockShift = in.U16();
  in.Skip(16);
  entry.maximumSize = in.I32();
  return entry;
}

void SegmentEntry::Encode(ByteWriter& out) const {
  out.I32(size);
  out.Zeros(2);
  out.PTextField(name, kSegmentNameField);
  out.Zeros(1);
  out.PTextField(path, kSegmentPathField);
  out.Zeros(4);
  out.I32(blockSize);
  out.U16(blockShift);
  out.Zeros(16);
  out.I32(maximumSize);
}

TableListHeader TableListHeader::Decode(ByteReader& in) {
  TableListHeader header;
  header.tableCount = in.I16();
  header.indexListAddress = in.I32();
  header.indexCount = in.I16();
  header.fileIdentity = in.I32();
  header.collationIdentity = in.U16();
  header.stamp = uint64_t{in.U32()} << 32;
  // The halves are read in two statements because the operands of a single | may be evaluated in
  // either order, which could swap them. The high half comes first whatever the byte order.
  header.stamp |= in.U32();
  header.journalGeneration = in.U32();
  header.newIdentityWanted = in.Flag();
  header.neverChanged = in.Flag();
  in.Skip(14);
  return header;
}

void TableListHeader::Encode(ByteWriter& out) const {
  out.I16(tableCount);
  out.I32(indexListAddress);
  out.I16(indexCount);
  out.I32(fileIdentity);
  out.U16(collationIdentity);
  out.U32(static_cast<uint32_t>(stamp >> 32));
  out.U32(static_cast<uint32_t>(stamp));
  out.U32(journalGeneration);
  out.Flag(newIdentityWanted);
  out.Flag(neverChanged);
  out.Zeros(14);
}

TableListEntry TableListEntry::Decode(ByteReader& in) {
  TableListEntry entry;
  entry.recordCount = in.I32();
  entry.addressIndex = in.I32();
  entry.addressPageCount = in.I32();
  entry.firstFreeRecord = in.I32();
  entry.sequenceNumber = in.I32();
  entry.preferredSegment = in.I16();
  in.Skip(2);
  // Files written before the mark existed have zeros there, and no directory is ever at 0.
  const BlockAddress renumberingTo = in.I32();
  entry.renumberingTo = renumberingTo == 0 ? kNoAddress : renumberingTo;
  in.Skip(4);
  return entry;
}

void TableListEntry::Encode(ByteWriter& out) const {
  out.I32(recordCount);
  out.I32(addressIndex);
  out.I32(addressPageCount);
  out.I32(firstFreeRecord);
  out.I32(sequenceNumber);
  out.I16(preferredSegment);
  out.Zeros(2);
  // The reverse of what Decode does: 0 stands for kNoAddress in the file, so an entry with no
  // renumbering under way looks the same as one from an older file.
  out.I32(renumberingTo == kNoAddress ? 0 : renumberingTo);
  out.Zeros(4);
}

IndexDescriptor IndexDescriptor::Decode(ByteReader& in) {
  IndexDescriptor index;
  index.pageCount = in.I32();
  index.rootPage = in.I32();
  index.firstFreePage = in.I32();
  index.keyType = FieldType{in.U8()};
  in.Skip(1);
  index.directory = in.I32();
  in.Skip(10);
  index.path.field = in.I16();
  index.path.table = in.I16();
  const size_t depth = in.U16();
  // All five slots are read whatever the depth, so that the reader ends up at the next descriptor.
  // A depth of 2 with slots 3, 7, 0, 0, 0 gives the subfields 3 and 7.
  for (size_t level = 0; level < KeyPath::kMaxStoredDepth; ++level) {
    const int16_t subfield = in.I16();
    if (level < depth) index.path.subfields.push_back(subfield);
  }
  if (depth > KeyPath::kMaxStoredDepth) index.path.field = 0;  // names no field
  return index;
}

void IndexDescriptor::Encode(ByteWriter& out) const {
  out.I32(pageCount);
  out.I32(rootPage);
  out.I32(firstFreePage);
  out.U8(static_cast<uint8_t>(keyType));
  out.Zeros(1);
  out.I32(directory);
  out.Zeros(10);
  out.I16(path.field);
  out.I16(path.table);
  out.U16(static_cast<uint16_t>(path.subfields.size()));
  for (size_t level = 0; level < KeyPath::kMaxStoredDepth; ++level) {
    out.I16(level < path.subfields.size() ? path.subfields[level] : 0);
  }
}

std::optional<IndexPageSizes> IndexPageSizes::Decode(ByteSpan start, ByteOrder order) {
  ByteReader in(start, order);
  IndexPageSizes sizes;
  sizes.keyDataLength = in.U16();
  sizes.keyCount = in.U16();
  if (!in.Ok()) return std::nullopt;
  return sizes;
}

void IndexPageSizes::Encode(ByteWriter& out) const {
  out.U16(static_cast<uint16_t>(keyDataLength));
  out.U16(static_cast<uint16_t>(keyCount));
}

std::optional<int32_t> IndexPageExtent(ByteSpan start, ByteOrder order) {
  const std::optional<IndexPageSizes> sizes = IndexPageSizes::Decode(start, order);
  // A page without keys passes here, though KeyCountIsPlausible would refuse it, since it still
  // occupies its blocks. With 300 bytes of key data and 20 keys the page takes 8 + 300 + 80 = 388
  // bytes, rounded up to 512.
  if (!sizes || !sizes->KeyDataLengthIsPlausible() || sizes->keyCount > kMaxIndexEntries) {
    return std::nullopt;
  }
  return RoundToIndexBlocks(sizes->StoredSize());
}

std::vector<int32_t> DecodeWords(ByteSpan stored, ByteOrder order) {
  ByteReader in(stored, order);
  // Bytes after the last whole word are left out: 10 bytes give 2 words.
  std::vector<int32_t> words(stored.size() / sizeof(int32_t));
  for (int32_t& word : words) word = in.I32();
  return words;
}

Bytes EncodeWords(std::span<const int32_t> words, ByteOrder order) {
  ByteWriter out(order);
  for (const int32_t word : words) out.I32(word);
  return out.Finish();
}

// A table of a few thousand entries is read or written for every few thousand records, so the
// entries are taken word by word, with the bounds checked once for the whole table.
void DecodeAddressEntries(ByteSpan stored, ByteOrder order, std::span<AddressEntry> entries) {
  // The shorter side decides; entries past this count keep the values they had.
  const size_t count = std::min(entries.size(), stored.size() / kAddressEntrySize);
  const uint8_t* at = stored.data();
  // The order is settled once for the page, so that each loop is a plain copy or a plain swap.
  const auto decode = [&](ByteOrder known) {
    for (AddressEntry& entry : entries.first(count)) {
      entry.address = LoadInteger<int32_t>(at, known);
      entry.length = LoadInteger<int32_t>(at + sizeof entry.address, known);
      at += kAddressEntrySize;
    }
  };
  // OrderOf yields either the native order or big-endian, so an order that is not native is taken
  // for big-endian.
  order == kNativeOrder ? decode(kNativeOrder) : decode(ByteOrder::kBig);
}

void DecodeAddressEntriesInPlace(std::span<AddressEntry> entries, ByteOrder order) {
  // The entries can overlay the stored bytes only while they have no padding. The swap undoes
  // itself, so this must run just once on entries that have been read.
  static_assert(sizeof(AddressEntry) == kAddressEntrySize &&
                std::is_trivially_copyable_v<AddressEntry>);
  if (order == kNativeOrder) return;
  for (AddressEntry& entry : entries) {
    entry.address = SwapBytes(entry.address);
    entry.length = SwapBytes(entry.length);
  }
}

Bytes EncodeAddressEntries(std::span<const AddressEntry> entries, ByteOrder order) {
  // Sized in full beforehand, as the loop stores through a bare pointer: 4,096 entries make a page
  // of 32,768 bytes.
  Bytes stored(entries.size() * kAddressEntrySize);
  uint8_t* at = stored.data();
  for (const AddressEntry& entry : entries) {
    StoreInteger<int32_t>(at, entry.address, order);
    StoreInteger<int32_t>(at + sizeof entry.address, entry.length, order);
    at += kAddressEntrySize;
  }
  return stored;
}

}  // namespace zq

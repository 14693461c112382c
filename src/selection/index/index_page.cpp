#include "selection/index/index_page.h"

#include <cstring>

#include "platform/memory/byte_reader.h"
#include "platform/memory/byte_writer.h"

namespace zq {
namespace {

constexpr size_t kChildOffset = kIndexEntryChildOffset;
constexpr size_t kKeyOffset = kIndexEntryKeyOffset;

constexpr size_t EntrySize(size_t keySize) { return kKeyOffset + keySize + keySize % 2; }

// Texts, reals and 8-byte values are the same in both byte orders.
void SwapIndexPageEntries(uint8_t* entries, std::span<const uint16_t> offsets, FieldType kind) {
  using enum FieldType;
  for (const uint16_t offset : offsets) {
    TbxSwap32Array({entries + offset, kKeyOffset});
    const MutableByteSpan key(entries + offset + kKeyOffset, FixedWidthOf(kind));
    if (kind == kLongint || kind == kTime) TbxSwap32Array(key);
    if (kind == kDate || kind == kBoolean || kind == kInteger) TbxSwap16Array(key);
  }
}

// The key of the entry at an offset; empty unless the whole of it lies within the key data.
ByteSpan FindStoredKey(ByteSpan keyData, uint32_t offset, FieldType kind) {
  if (size_t{offset} + kKeyOffset >= keyData.size()) return {};
  const ByteSpan rest = keyData.subspan(offset + kKeyOffset);
  const size_t size = StoredKeySize(kind, rest.data());
  return size <= rest.size() && size <= sizeof StoredKey::bytes ? rest.first(size) : ByteSpan();
}

// A leaf has no children; those of any other page lie below the count of pages.
bool IsSoundChild(int32_t child, bool leaf, int32_t pageCount) {
  return leaf ? child == kNoIndexPage : child >= 0 && child < pageCount;
}

constexpr ByteOrder kSwappedOrder =
    kNativeOrder == ByteOrder::kLittle ? ByteOrder::kBig : ByteOrder::kLittle;

}  // namespace

// Where each entry of a page being decoded lies in the stored key data, and how long its key is.
struct IndexPage::EntryPlaces {
  std::array<uint32_t, kMaxIndexEntries> storedAt;
  std::array<uint8_t, kMaxIndexEntries> keySizes;
  size_t end = 0;  // of the entries in memory
  bool anyOddKey = false;
};

// Checks each entry and its child, and gives it its place in memory. The order is a constant, so
// that the loop reads each number without asking which.
template <ByteOrder kOrder>
bool IndexPage::PlaceEntries(ByteSpan keyData, const uint8_t* offsets, int count, FieldType kind,
                             IndexPage& page, int32_t pageCount, EntryPlaces& places) {
  const bool leaf = page.IsLeaf();
  const bool text = kind == FieldType::kAlpha;
  const size_t fixedWidth = text ? 0 : FixedWidthOf(kind);
  size_t earliest = 0;
  size_t end = 0;
  for (int i = 0; i < count; ++i) {
    const auto offset =
        LoadInteger<uint32_t>(&offsets[size_t{IndexPageSizes::kOffsetSize} * i], kOrder);
    // The whole of the key lies within the key data.
    if (size_t{offset} + kKeyOffset >= keyData.size()) return false;
    const uint8_t* key = &keyData[offset + kKeyOffset];
    const size_t size = text ? 1 + size_t{*key} : fixedWidth;
    const size_t room = keyData.size() - offset - kKeyOffset;
    if (size == 0 || size > room || size > sizeof StoredKey::bytes) return false;
    if (offset < earliest || offset % 2 != 0) return false;
    const auto child = LoadInteger<int32_t>(&keyData[offset + kChildOffset], kOrder);
    if (!IsSoundChild(child, leaf, pageCount)) return false;
    earliest = offset + EntrySize(size);
    places.storedAt[i] = offset;
    places.keySizes[i] = static_cast<uint8_t>(size);
    places.anyOddKey |= size % 2 != 0;
    page.offsets_[i] = static_cast<uint16_t>(end);
    end += EntrySize(size);
  }
  places.end = end;
  return true;
}

Result<int32_t> IndexPage::StoredSizeOf(ByteSpan start, ByteOrder order) {
  const std::optional<IndexPageSizes> sizes = IndexPageSizes::Decode(start, order);
  if (!sizes || sizes->keyCount > kMaxIndexEntries ||
      sizes->StoredSize() > kMaxStoredIndexPageSize) {
    return kErrDamagedIndexPage;
  }
  return sizes->StoredSize();
}

Result<IndexPage> IndexPage::Decode(ByteSpan stored, FieldType kind, ByteOrder order,
                                    int32_t pageCount) {
  if (!IsIndexableType(kind) || !StoredSizeOf(stored, order)) return kErrDamagedIndexPage;
  const IndexPageSizes sizes = *IndexPageSizes::Decode(stored, order);
  const size_t length = sizes.keyDataLength;
  const int count = sizes.keyCount;
  ByteReader reader(stored.subspan(IndexPageSizes::kSize), order);
  IndexPage page(kind);
  page.link_ = reader.I32();
  const ByteSpan keyData = reader.Take(length);
  const ByteSpan offsets = reader.Take(size_t{IndexPageSizes::kOffsetSize} * count);
  if (!reader.Ok() || !IsSoundChild(page.link_, page.IsLeaf(), pageCount)) {
    return kErrDamagedIndexPage;
  }

  // The entries are copied one by one, so that no page in memory has gaps or overlaps: first
  // each is checked and given its place, then all are copied into the zeroed key data at once.
  EntryPlaces places;
  const bool placed = order == kNativeOrder
                          ? PlaceEntries<kNativeOrder>(keyData, offsets.data(), count, kind, page,
                                                       pageCount, places)
                          : PlaceEntries<kSwappedOrder>(keyData, offsets.data(), count, kind, page,
                                                        pageCount, places);
  if (!placed) return kErrDamagedIndexPage;
  // Mostly the entries are stored back to back from the start, as a page in memory holds them,
  // and only their padding is to be cleared.
  const size_t end = places.end;
  const bool backToBack =
      count > 0 && places.storedAt[count - 1] == page.offsets_[count - 1] && end <= keyData.size();
  if (backToBack) {
    page.entries_.assign(keyData.begin(), keyData.begin() + end);
  } else {
    page.entries_.resize(end);
  }
  for (int i = 0; i < count && (!backToBack || places.anyOddKey); ++i) {
    uint8_t* entry = &page.entries_[page.offsets_[i]];
    if (!backToBack) {
      std::memcpy(entry, &keyData[places.storedAt[i]], kKeyOffset + places.keySizes[i]);
    } else if (places.keySizes[i] % 2 != 0) {
      entry[kKeyOffset + places.keySizes[i]] = 0;
    }
  }
  page.count_ = count;
  if (order != kNativeOrder) {
    SwapIndexPageEntries(page.entries_.data(), std::span(page.offsets_).first(count), kind);
  }
  return page;
}

IndexPageSizes IndexPage::Sizes() const {
  return {.keyDataLength = static_cast<int32_t>(entries_.size()), .keyCount = count_};
}

// Takes what Decode takes, and more: it is the check of Decode, Renumber and EncodeInto at once.
bool IndexPage::IsStoredAsEncoded(ByteSpan stored, FieldType kind, int32_t pageCount,
                                  int32_t recordEnd) {
  const Result<int32_t> size = StoredSizeOf(stored, kNativeOrder);
  if (!IsIndexableType(kind) || !size || std::ssize(stored) < *size) return false;
  const IndexPageSizes sizes = *IndexPageSizes::Decode(stored, kNativeOrder);
  const ByteSpan keyData = stored.subspan(kIndexPageHeaderSize, sizes.keyDataLength);
  const uint8_t* const offsets = keyData.data() + keyData.size();
  const auto link = LoadInteger<int32_t>(&stored[IndexPageSizes::kSize], kNativeOrder);
  const auto soundChild = [&](int32_t child) {
    return link == kNoIndexPage ? child == kNoIndexPage : child >= 0 && child < pageCount;
  };
  if (sizes.keyCount < 1 || !soundChild(link)) return false;

  size_t expected = 0;
  for (int i = 0; i < sizes.keyCount; ++i) {
    const auto offset =
        LoadInteger<uint32_t>(offsets + IndexPageSizes::kOffsetSize * i, kNativeOrder);
    const ByteSpan key = FindStoredKey(keyData, offset, kind);
    if (offset != expected || key.empty()) return false;
    const size_t end = offset + EntrySize(key.size());
    if (end > keyData.size() || (key.size() % 2 != 0 && keyData[end - 1] != 0)) return false;
    const auto record = LoadInteger<int32_t>(&keyData[offset], kNativeOrder);
    const auto child = LoadInteger<int32_t>(&keyData[offset + kChildOffset], kNativeOrder);
    if (record < 0 || record >= recordEnd || !soundChild(child)) return false;
    expected = end;
  }
  return expected == keyData.size();
}

int32_t IndexPage::StoredSize() const { return Sizes().StoredSize(); }

void IndexPage::EncodeInto(MutableByteSpan place, ByteOrder order) const {
  assert(std::ssize(place) >= StoredSize());
  ByteWriter header(order);
  Sizes().Encode(header);
  header.I32(link_);
  assert(std::ssize(header.View()) == kIndexPageHeaderSize);
  std::ranges::copy(header.View(), place.begin());
  uint8_t* entries = place.data() + kIndexPageHeaderSize;
  uint8_t* offsets = std::copy(entries_.begin(), entries_.end(), entries);
  for (int i = 0; i < count_; ++i) {
    StoreInteger<int32_t>(offsets + IndexPageSizes::kOffsetSize * i, offsets_[i], order);
  }
  if (order != kNativeOrder)
    SwapIndexPageEntries(entries, std::span(offsets_).first(count_), kind_);
}

Bytes IndexPage::Encode(ByteOrder order) const {
  Bytes stored(StoredSize());
  EncodeInto(stored, order);
  return stored;
}

IndexEntry IndexPage::Entry(int index) const {
  return {Record(index), Child(index + 1), ReadStoredKey(kind_, KeyBytes(index))};
}

void IndexPage::SetRecord(int index, int32_t record) {
  StoreInteger<int32_t>(&entries_[offsets_[index]], record, kNativeOrder);
}

void IndexPage::Insert(int index, const IndexEntry& entry) {
  assert(entry.key.type == kind_);
  InsertStored(index, entry.record, entry.child, StoredKey(entry.key));
}

void IndexPage::InsertStored(int index, int32_t record, int32_t child, ByteSpan storedKey) {
  assert(count_ < kMaxIndexEntries && index <= count_);
  const size_t size = EntrySize(storedKey.size());
  const size_t offset = index == count_ ? entries_.size() : offsets_[index];
  uint8_t* place = &*entries_.insert(entries_.begin() + offset, size, 0);
  StoreInteger<int32_t>(place, record, kNativeOrder);
  StoreInteger<int32_t>(place + kChildOffset, child, kNativeOrder);
  std::copy(storedKey.begin(), storedKey.end(), place + kKeyOffset);
  for (int i = count_++; i > index; --i) offsets_[i] = offsets_[i - 1] + size;
  offsets_[index] = offset;
}

void IndexPage::Erase(int index) {
  const size_t offset = offsets_[index];
  const size_t size = EntrySize(StoredKeySize(kind_, &entries_[offset + kKeyOffset]));
  entries_.erase(entries_.begin() + offset, entries_.begin() + offset + size);
  --count_;
  for (int i = index; i < count_; ++i) offsets_[i] = offsets_[i + 1] - size;
}

void IndexPage::Reset(int32_t link) {
  entries_.clear();
  count_ = 0;
  link_ = link;
}

}  // namespace zq

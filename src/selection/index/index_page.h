#pragma once

#include <array>
#include <optional>

#include "platform/memory/bytes.h"
#include "platform/system/error.h"
#include "selection/index/index_key.h"
#include "storage/cache/index_page_cache.h"
#include "storage/format/data_file_format.h"
#include "storage/storage_errors.h"

// One page of a B-tree index and its stored form. Nothing here needs an open database.

namespace zq {

inline constexpr Error kErrIndexPageMissing{-10500};

inline constexpr int kMinIndexEntries = 32;
// An entry is its record, its child and its key, padded to an even size.
inline constexpr size_t kIndexEntryChildOffset = 4;
inline constexpr size_t kIndexEntryKeyOffset = 8;  // of every page but the root
// The largest page that the index writes: every entry with a key of the longest kind.
inline constexpr int32_t kMaxStoredIndexPageSize = 6024;

// Entries count from 0 here, and child c lies before entry c: child 0 is the page's link.
class IndexPage final : public CachedIndexPage {
 public:
  explicit IndexPage(FieldType kind) : kind_(kind) {}

  // The size of a stored page, from its first four bytes. kErrDamagedIndexPage if it cannot be one.
  static Result<int32_t> StoredSizeOf(ByteSpan start, ByteOrder order);
  // Checks the count, the length, every offset and entry size, and that the page is either a leaf
  // or has all its children, below pageCount. Bytes past the end of the page are ignored.
  static Result<IndexPage> Decode(ByteSpan stored, FieldType kind, ByteOrder order,
                                  int32_t pageCount);
  // Whether Decode takes a page stored in native order and encoding gives back its bytes as they
  // are: its entries fill its key data back to back, with zero padding, and each names a record
  // below recordEnd. Such a page can be copied without decoding. False says nothing more.
  static bool IsStoredAsEncoded(ByteSpan stored, FieldType kind, int32_t pageCount,
                                int32_t recordEnd);
  // Fills the first StoredSize() bytes of the place.
  void EncodeInto(MutableByteSpan place, ByteOrder order) const;
  Bytes Encode(ByteOrder order) const;
  int32_t StoredSize() const;
  IndexPageSizes Sizes() const;

  FieldType Kind() const { return kind_; }
  int Count() const { return count_; }
  bool IsLeaf() const { return link_ == kNoIndexPage; }

  IndexEntry Entry(int index) const;
  int32_t Record(int index) const {
    return LoadInteger<int32_t>(&entries_[offsets_[index]], kNativeOrder);
  }
  // The key of an entry as the page holds it, in native order.
  const uint8_t* KeyBytes(int index) const {
    return &entries_[offsets_[index] + kIndexEntryKeyOffset];
  }
  void SetRecord(int index, int32_t record);
  int32_t Child(int child) const {
    if (child == 0) return link_;
    return LoadInteger<int32_t>(&entries_[offsets_[child - 1] + kIndexEntryChildOffset],
                                kNativeOrder);
  }

  // The page must have room.
  void Insert(int index, const IndexEntry& entry);
  void Append(const IndexEntry& entry) { Insert(count_, entry); }
  void AppendStored(int32_t record, int32_t child, ByteSpan storedKey) {
    InsertStored(count_, record, child, storedKey);
  }
  void Erase(int index);
  // Leaves a page without entries, whose only child is the link.
  void Reset(int32_t link);

  Bytes StoredBytes(ByteOrder order) const override { return Encode(order); }
  size_t MemorySize() const override { return sizeof *this + entries_.capacity(); }

  int32_t allocatedSize = 0;  // of the blocks at `address`

 private:
  struct EntryPlaces;
  template <ByteOrder kOrder>
  static bool PlaceEntries(ByteSpan keyData, const uint8_t* offsets, int count, FieldType kind,
                           IndexPage& page, int32_t pageCount, EntryPlaces& places);
  void InsertStored(int index, int32_t record, int32_t child, ByteSpan storedKey);

  FieldType kind_;
  int count_ = 0;
  int32_t link_ = kNoIndexPage;
  std::array<uint16_t, kMaxIndexEntries> offsets_ = {};
  Bytes entries_;  // as stored, in native order, back to back
};

// Nothing here calls this: readers copy an entry out of a page with IndexPage::Entry.
inline IndexEntry CopyIndexKeyOut(const IndexPage& page, int index) { return page.Entry(index); }

}  // namespace zq

/*
 * Loads, stores, allocates and frees the pages of an index, between the page cache and the data
 * file. A load asks the cache first, and otherwise looks up the page's address and decodes its
 * bytes. A store gives the page blocks of the right size, marks it as still to be written and puts
 * it in the cache. Free page numbers form a chain through the address entries, headed by
 * firstFreePage in the descriptor, which is marked dirty whenever a page is added or freed.
 */
#include "selection/index/page_store.h"

#include "selection/index/index.h"
#include "selection/index/index_state.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/cache/index_page_cache.h"
#include "storage/file/block_runs.h"

namespace zq {
namespace {

// The file layer itself tries a failed read once more.
Result<IndexPage> ReadPage(const HeldIndex& held, BlockAddress address, RunReader* window) {
  DataFile& file = held.File();
  const Segment* segment = file.SegmentAt(address);
  // The header must lie within the segment before a size is worked out from the offset below. The
  // address comes from the file and may be damaged.
  if (!segment || !segment->Contains(OffsetOf(address), kIndexPageHeaderSize) ||
      OffsetOf(address) < kFirstDataOffset) {
    return kErrDamagedIndexPage;
  }
  // How long the page is can be told only from its own bytes, so as much is read as the longest
  // page could take, cut off at the end of the segment.
  const int32_t size = std::min(kMaxStoredIndexPageSize, segment->size - OffsetOf(address));
  std::array<uint8_t, kMaxStoredIndexPageSize> buffer;
  ByteSpan stored = std::span(buffer).first(size);
  if (window) {
    const Result<ByteSpan> read = window->Read(address, size);
    if (!read) return read.GetError();
    stored = *read;
  } else if (Error error = file.ReadAtRecordAddress(address, std::span(buffer).first(size))) {
    return error;
  }

  const DataIndex& index = held.Descriptor();
  Result<IndexPage> page = IndexPage::Decode(stored, index.keyType, file.order, index.pageCount);
  if (page) {
    page->address = address;
    // More was read than the page takes, so its room is worked out from the stored size.
    // StoreIndexPage compares with it to see whether the page must move.
    page->allocatedSize = RoundToIndexBlocks(*IndexPage::StoredSizeOf(stored, file.order));
  }
  return page;
}

// The entry of a free page holds the negated number of the next one. A chain that leads out of the
// index or to a page in use ends there.
struct FreePage {
  int32_t number;
  int32_t next;
};
Result<FreePage> FindFreePage(const HeldIndex& index) {
  const int32_t first = index.Descriptor().firstFreePage;
  const FreePage appended{index.Descriptor().pageCount, kNoIndexPage};
  // Taking the appended number also drops the rest of the chain, since its next is kNoIndexPage.
  if (first < 0 || first >= appended.number) return appended;
  const Result<AddressEntry> entry = index.File().IndexPageAddress(index.Number(), first);
  if (!entry) return ReportIndexFailure(entry.GetError());
  if (entry->address > 0) return appended;
  // With 10 pages, an address of -4 makes page 4 the next free one, while -10 or lower lies
  // outside the index and ends the chain.
  return FreePage{first, entry->address <= -appended.number ? kNoIndexPage : -entry->address};
}

}  // namespace

Error ReportIndexFailure(Error error) {
  ReportIndexError(ErrorClassIndex::kIndexPage, error, /*withAction=*/true);
  return error;
}

Result<IndexPageRef> LoadIndexPage(const HeldIndex& held, int32_t number, RunReader* window,
                                   bool forWalk) {
  const int index = held.Number();
  if (number < 0 || number >= held.Descriptor().pageCount) {
    return ReportIndexFailure(kErrDamagedIndexPage);
  }
  if (const auto cached = TouchCachedIndexPage(number, index)) {
    return std::static_pointer_cast<const IndexPage>(cached);
  }
  const Result<AddressEntry> entry = held.File().IndexPageAddress(index, number);
  if (!entry) return ReportIndexFailure(entry.GetError());
  // A free page has its link here, which is zero or negative, so a tree that still points to such
  // a page is caught.
  if (entry->address <= 0) return ReportIndexFailure(kErrIndexPageMissing);
  Result<IndexPage> page = ReadPage(held, entry->address, window);
  if (!page) return ReportIndexFailure(page.GetError());

  const auto loaded = std::make_shared<IndexPage>(std::move(*page));
  // A walk meets each page once: it fills the room that the cache has and pushes out of it nothing
  // that others may need, nor the pages that it met first.
  if (!forWalk || CacheHasRoomForIndexPage(loaded->MemorySize())) {
    CacheIndexPage(number, index, loaded);
  }
  return loaded;
}

Result<BlockAddress> AllocateIndexBlocks(const HeldIndex& index, int32_t size) {
  const DataFile& file = index.File();
  for (;;) {
    // Counted before the try: the loop goes round again only if there is a segment more after the
    // report, and so ends when the user adds none.
    const int segments = file.segments.Count();
    const BlockAddress address = AllocateDataBlocks(size);
    if (address != kNoAddress) return address;
    ReportIndexError(ErrorClassIndex::kIndexPage, kErrNoRoomForIndex, /*withAction=*/false);
    if (file.segments.Count() == segments) break;
    gLanguageError = kNoErr;
  }
  return kErrNoRoomForIndex;
}

Result<int32_t> NewIndexPage(const HeldIndex& held, IndexPage page) {
  const Result<FreePage> free = FindFreePage(held);
  if (!free) return free.GetError();
  if (free->number >= kMaxIndexPages) return ReportIndexFailure(kErrIndexPageOutOfRange);
  // The page may be a copy of another one. With no room of its own it gets new blocks, and those
  // of the other are neither taken over nor freed.
  page.allocatedSize = 0;
  if (Error error = StoreIndexPage(held, free->number, std::move(page))) return error;

  DataIndex& index = held.Descriptor();
  // Changed only after the page is stored, so that a failure leaves the count and the chain as
  // they were. With 10 pages, reusing number 4 keeps the count at 10, and appending number 10
  // makes it 11.
  index.pageCount = std::max(index.pageCount, free->number + 1);
  index.firstFreePage = free->next;
  MarkIndexDirty(held.Number());
  return free->number;
}

Error StoreIndexPage(const HeldIndex& held, int32_t number, IndexPage page) {
  const int index = held.Number();
  const AddressEntry old{page.address, page.allocatedSize};
  const int32_t size = RoundToIndexBlocks(page.StoredSize());
  if (size != old.length) {
    const Result<BlockAddress> address = AllocateIndexBlocks(held, size);
    if (!address) return address.GetError();
    // The entry turns to the new blocks before the old ones are freed at the end, so it does not
    // point to freed room in between. If it cannot be set, the new blocks go back and the page
    // stays where it was.
    if (Error error = SetIndexPageAddress(number, index, *address, size)) {
      IgnoreError(FreeDataBlocks(*address, size));
      return error;
    }
    page.address = *address;
    page.allocatedSize = size;
  }
  page.toBeWritten = true;
  CacheIndexPage(number, index, std::make_shared<IndexPage>(std::move(page)));
  return size != old.length && old.length > 0 ? FreeDataBlocks(old.address, old.length) : kNoErr;
}

Error FreeIndexPage(const HeldIndex& held, int32_t number, const IndexPage& page) {
  const int index = held.Number();
  const int32_t next = held.Descriptor().firstFreePage;
  // If page 7 heads the chain and page 3 is freed, entry 3 gets -7 and the head becomes 3. Page 0
  // is a valid link, so the end needs a mark of its own.
  const BlockAddress link = next < 0 ? -kEndOfFreeChain : -next;
  if (Error error = SetIndexPageAddress(number, index, link, 0)) return error;
  UncacheIndexPage(number, index);
  held.Descriptor().firstFreePage = number;
  MarkIndexDirty(index);
  // The page is still read after the cache has let go of it, so the caller must hold it by a
  // pointer of its own.
  return FreeDataBlocks(page.address, page.allocatedSize);
}

}  // namespace zq

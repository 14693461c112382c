/*
 * Manages the shared cache of records and index pages: adds and finds items, makes room when it
 * outgrows its budget, and writes changed items to the data file. Each item counts its uses, which
 * decide how early it is dropped, and carries a flag for unwritten changes, which protects it from
 * purging until WriteCachedItems has cleared it. The functions that add or remove items must keep
 * gCache.size in step, since all decisions about room rest on it.
 */
#include "storage/cache/cache_contents.h"

#include "foundation/text/date_record.h"
#include "storage/access/data_access.h"
#include "storage/access/database_in_use.h"
#include "storage/access/engine_locks.h"
#include "storage/cache/flush.h"
#include "storage/file/block_runs.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

constexpr size_t kItemOverhead = 112;
constexpr int kPurgeRounds = 5;

// Used both when an image is added and when it is removed, so its data must keep its length while
// cached, or gCache.size drifts.
size_t SizeOf(const RecordImage& image) { return image.data.size() + kItemOverhead; }

void CountUse(int& uses) { uses = std::min(uses + 1, RecordImage::kMaxUses); }

// Drops what is as on disk: in each round the items used at most so often, in the last one all.
size_t DropCleanItems(size_t wanted) {
  size_t freed = 0;
  for (int round = 1; round <= kPurgeRounds && freed < wanted; ++round) {
    const auto drops = [&](bool clean, int uses, size_t size) {
      // An item with 3 uses survives rounds 1 and 2 and goes in round 3; round 5 ignores the
      // count. The scan stops dropping as soon as enough is freed, and as records are scanned
      // before pages, they go first within a round.
      if (!clean || freed >= wanted || (uses > round && round < kPurgeRounds)) return false;
      freed += size;
      return true;
    };
    std::erase_if(gCache.records, [&](const auto& item) {
      return drops(!item.second.dirty, item.second.uses, SizeOf(item.second));
    });
    std::erase_if(gCache.pages, [&](const auto& item) {
      const CacheContents::Page& page = item.second;
      return drops(!page.InUse() && !page.contents->toBeWritten, page.uses, page.size);
    });
  }
  gCache.size -= freed;
  return freed;
}

// Items that cannot be written stay dirty, and the next flush reports why.
size_t PurgeItems(size_t wanted) {
  const size_t freed = DropCleanItems(wanted);
  // A write that had to skip held items is not a failure here: what it did write is clean now, and
  // the second pass can drop it.
  if (freed >= wanted || !FlushInUse().cacheDirty || !DataFileInUse().file || !WriteCachedItems())
    return freed;
  return freed + DropCleanItems(wanted - freed);
}

// Purges well below the budget, so that it is not done again for the next item.
void MakeRoom() {
  if (gCache.size <= std::max(gCacheBudget, gCache.sizeToPurge)) return;
  // With a budget of 1000 and a size of 1100 this asks for 400, to get down to 700.
  PurgeItems(gCache.size - gCacheBudget * 7 / 10);
  // Keeps a cache full of items that cannot be dropped from being purged at each addition. If the
  // size is still 1000 after the purge, the next one waits until it exceeds 1250.
  gCache.sizeToPurge = gCache.size + gCache.size / 4;
}

struct PendingWrite {
  // Segment in the upper half, offset in the lower, so that sorting goes by segment first and by
  // offset within it.
  int64_t Order() const { return int64_t{SegmentOf(address)} << 32 | OffsetOf(address); }

  BlockAddress address;
  CacheContents::Key key;
  RecordImage* record;  // or else
  CachedIndexPage* page;
};

}  // namespace

const RecordImage* TouchCachedRecordShared(int32_t record, int table) {
  const auto found = gCache.records.find({table, record});
  if (found == gCache.records.end()) return nullptr;
  CountUse(found->second.uses);
  return &found->second;
}

void CacheRecordShared(int32_t record, int table, RecordImage image) {
  if (const RecordImage* old = TouchCachedRecordShared(record, table)) {
    image.uses = old->uses;
    // A clean image that replaces a dirty one stays marked for writing, or the change would be
    // lost to the next flush. The old item must then be removed, because emplace does not
    // overwrite an existing key.
    image.dirty |= old->dirty;
    UncacheRecordShared(record, table);
  }
  // Comes before the new image is added, so that the purge cannot drop the very record being
  // cached.
  MakeRoom();
  DatabaseInUse().NoteCacheChanged(image.dirty);
  gCache.size += SizeOf(image);
  gCache.records.emplace(CacheContents::Key{table, record}, std::move(image));
}

void UncacheRecordShared(int32_t record, int table) {
  if (const auto node = gCache.records.extract({table, record}))
    gCache.size -= SizeOf(node.mapped());
}

std::vector<int32_t> CachedRecordsBetween(int table, int32_t first, int32_t last) {
  std::vector<int32_t> records;
  // Keys are ordered by table and then by record, so the range is one stretch of the map, with
  // both `first` and `last` included.
  const auto end = gCache.records.upper_bound({table, last});
  for (auto item = gCache.records.lower_bound({table, first}); item != end; ++item) {
    records.push_back(item->first.second);
  }
  return records;
}

int32_t NextCachedRecord(int table, int32_t first) {
  const auto item = gCache.records.lower_bound({table, first});
  // The search may run on into the next table, hence the check; -1 means that this table has no
  // cached record from `first` on.
  return item != gCache.records.end() && item->first.first == table ? item->first.second : -1;
}

void UncacheTableRecords(int table) {
  auto item = gCache.records.lower_bound({table, 0});
  while (item != gCache.records.end() && item->first.first == table) {
    // Unwritten changes go as well; nothing is flushed first.
    gCache.size -= SizeOf(item->second);
    item = gCache.records.erase(item);
  }
}

std::shared_ptr<CachedIndexPage> TouchCachedIndexPage(int32_t page, int index) {
  const auto found = gCache.pages.find({index, page});
  if (found == gCache.pages.end()) return nullptr;
  CountUse(found->second.uses);
  return found->second.contents;
}

void CacheIndexPage(int32_t page, int index, std::shared_ptr<CachedIndexPage> contents) {
  DatabaseInUse().NoteCacheChanged(contents->toBeWritten);
  CacheContents::Page& entry = gCache.pages[{index, page}];
  // Takes out the size of a page being replaced, so that the page is counted once.
  gCache.size -= entry.size;
  entry.size = contents->MemorySize() + kItemOverhead;
  entry.contents = contents;
  gCache.size += entry.size;
  MakeRoom();
}

bool CacheHasRoomForIndexPage(size_t memorySize) {
  // The same limit as in MakeRoom, so a page of this size that has room here can be added without
  // setting off a purge.
  return gCache.size + memorySize + kItemOverhead <= std::max(gCacheBudget, gCache.sizeToPurge);
}

void UncacheIndexPage(int32_t page, int index) {
  if (const auto node = gCache.pages.extract({index, page})) gCache.size -= node.mapped().size;
}

void UncacheIndexPages(int index) {
  auto item = gCache.pages.lower_bound({index, 0});
  while (item != gCache.pages.end() && item->first.first == index) {
    gCache.size -= item->second.size;
    item = gCache.pages.erase(item);
  }
}

// Gives true if all changed items were written, and false if some were left out because they are
// in use or under an engine lock. Those stay dirty for a later call.
Result<bool> WriteCachedItems() {
  DataFile& file = *DataFileInUse().file;
  // The file is marked as being flushed before the first item is written; if that fails, nothing
  // is written.
  if (file.header.state != OperationState::kFlushing) {
    if (Error error = file.WriteDataFileStateWord(OperationState::kFlushing)) return error;
  }
  bool complete = true;
  std::vector<PendingWrite> writes;
  for (auto& [key, image] : gCache.records) {
    if (!image.dirty) continue;
    const bool held = IsEngineLockHeld(EngineLockSet::kCachedTables, key.first);
    if (!held) writes.push_back({image.address, key, &image, nullptr});
    complete &= !held;
  }
  for (auto& [key, page] : gCache.pages) {
    if (!page.contents->toBeWritten) continue;
    const bool held = page.InUse() || IsEngineLockHeld(EngineLockSet::kCachedIndexes, key.first);
    if (!held) writes.push_back({page.contents->address, key, nullptr, page.contents.get()});
    complete &= !held;
  }
  std::ranges::sort(writes, {}, &PendingWrite::Order);

  RunWriter writer(file);  // keeps its first failure for Flush
  const PackedDate today = PackCurrentDate();
  // Errors are ignored one by one because the writer hands its first failure to the Flush below.
  for (const auto& [address, key, record, page] : writes) {
    if (record) {
      IgnoreError(writer.WriteRecord(address, key.first, key.second, today, record->data));
    } else {
      IgnoreError(writer.Write(address, page->StoredBytes(file.order)));
    }
  }
  if (Error error = writer.Flush()) return error;
  // The flags are cleared only after Flush has succeeded. After a failure all items stay dirty and
  // are written again next time, including those that did get through.
  for (const PendingWrite& write : writes) {
    (write.record ? write.record->dirty : write.page->toBeWritten) = false;
  }
  return complete;
}

// Goes from cached items to address tables and then to long selections, stopping after the first
// stage that frees enough. The result can be more or less than `wanted`.
size_t PurgeCache(size_t wanted) {
  size_t freed = PurgeItems(wanted);
  if (freed >= wanted) return freed;
  if (DataFileInUse().file) {
    for (DataTable& table : DataFileInUse().file->tables) freed += table.addresses.Purge();
    for (DataIndex& index : DataFileInUse().file->indexes) freed += index.addresses.Purge();
  }
  if (freed >= wanted) return freed;
  return freed + gRecordUpkeep.pageOutLongSelections();
}

void AbandonHeldIndexes() {
  for (int index = 1; index <= IndexCount(); ++index) {
    const auto isHeld = [index](const auto& item) {
      return item.first.first == index && item.second.InUse() && item.second.contents->toBeWritten;
    };
    // One changed page still in use is enough to give up the whole index: all its cached pages are
    // dropped unwritten, and the index is marked incomplete.
    if (std::ranges::none_of(gCache.pages, isHeld)) continue;
    UncacheIndexPages(index);
    DataFileInUse().file->indexes[index].incomplete = true;
    MarkIndexDirty(index);
  }
}

void DiscardCache() {
  // Resets the size and the purge limit along with the items. Changes not yet written are lost, so
  // a caller that wants them must flush first.
  gCache = {};
  DatabaseInUse().NoteCacheClean();
}

}  // namespace zq

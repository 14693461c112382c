#pragma once

#include "platform/system/error.h"
#include "storage/cache/index_page_cache.h"
#include "storage/cache/record_cache.h"

// What is cached of the open data file; for the engine's own use.

namespace zq {

struct CacheContents {
  using Key = std::pair<int, int32_t>;  // a table and a record, or an index and a page

  struct Page {
    bool InUse() const { return contents.use_count() > 1; }

    std::shared_ptr<CachedIndexPage> contents;
    size_t size = 0;
    int uses = 1;
  };

  // Where a record lay before it moved or was deleted. The blocks stay allocated until the flush
  // has written everything else, so that the old version is whole for as long as it is the only
  // one.
  struct VacatedPlace {
    int table;
    int32_t record;
    AddressEntry place;
    bool erasesHeader;
  };

  std::map<Key, RecordImage> records;
  std::map<Key, Page> pages;
  std::vector<VacatedPlace> vacated;
  size_t size = 0;           // of the records and pages
  size_t sizeToPurge = 0;    // above the budget after a purge that could not free enough
  int64_t pendingBytes = 0;  // the room that the saves since the last flush may take
};

inline CacheContents gCache;

// Writes the dirty records and index pages that nobody holds, after marking the data file as being
// flushed. Gives whether that was all of them. Never yields.
Result<bool> WriteCachedItems();

}  // namespace zq

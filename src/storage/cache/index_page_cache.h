#pragma once

#include <memory>

#include "platform/memory/bytes.h"
#include "storage/format/addresses.h"

namespace zq {

// What the cache and the flush know of an index page; the index code derives its page from it. A
// page is in use while anyone but the cache holds it, and is then neither purged nor written.
struct CachedIndexPage {
  virtual ~CachedIndexPage() = default;

  virtual Bytes StoredBytes(ByteOrder order) const = 0;
  virtual size_t MemorySize() const = 0;

  BlockAddress address = 0;
  bool toBeWritten = false;
};

// Null when the page is not in the cache.
std::shared_ptr<CachedIndexPage> TouchCachedIndexPage(int32_t page, int index);
// Enters a page, or takes note that it has changed: call it whenever `toBeWritten` was set. When
// the cache is full, pages that are not in use are written and dropped.
void CacheIndexPage(int32_t page, int index, std::shared_ptr<CachedIndexPage> contents);
// Whether a page of this size would enter the cache without pushing anything out of it.
bool CacheHasRoomForIndexPage(size_t memorySize);
void UncacheIndexPage(int32_t page, int index);
void UncacheIndexPages(int index);

}  // namespace zq

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/memory/bytes.h"
#include "storage/format/addresses.h"

namespace zq {

// A stored record in memory.
struct RecordImage {
  static constexpr int kMaxUses = 10;

  BlockAddress address = kNoAddress;
  Bytes data;          // a PackedRecord in native order
  bool dirty = false;  // waits for the flush
  int uses = 1;
};

// The images that all processes share. A pointer to one lasts until the next yield or load.
// Looking an image up counts as a use.
const RecordImage* TouchCachedRecordShared(int32_t record, int table);
// Replaces the record's image, if it has one.
void CacheRecordShared(int32_t record, int table, RecordImage image);
void UncacheRecordShared(int32_t record, int table);
// The records of the table from `first` to `last` that have an image, in ascending order. Counts
// no use.
std::vector<int32_t> CachedRecordsBetween(int table, int32_t first, int32_t last);
// The first record of the table from `first` on that has an image, or -1. Counts no use.
int32_t NextCachedRecord(int table, int32_t first);
// Drops all images of a table, written or not.
void UncacheTableRecords(int table);

}  // namespace zq

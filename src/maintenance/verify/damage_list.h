#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/system/error.h"

namespace zq {

class DataFile;

// What a verify found that a repair can take out or put right. An item is entered once.
struct DamageList {
  struct Item {
    int owner;  // a table or an index
    int32_t number;
  };

  void AddDamagedRecord(int32_t record, int table) { records.push_back({table, record}); }
  void AddDamagedIndexPage(int32_t page, int index) { indexPages.push_back({index, page}); }
  void AddMisplacedRecord(int32_t record, int table) { misplaced.push_back({table, record}); }

  // The damaged records of the table.
  int64_t RecordsOf(int table) const { return std::ranges::count(records, table, &Item::owner); }

  std::vector<Item> records;
  std::vector<Item> indexPages;
  // Sound records whose headers name another number than their places.
  std::vector<Item> misplaced;
};

// Turns each damaged record of the open data file into a deleted one, cuts the damaged pages out of
// their indexes, gives each misplaced record's header the number of its place, and flushes. No
// block is freed, and of a record only a misplaced one's number is written. The indexes of a table
// that loses a record or has one renumbered are marked for rebuilding. A failure has been reported.
Error RepairDamagedItems(DataFile& file, const DamageList& damage);

}  // namespace zq

#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/error.h"

namespace zq {

class DataFile;

// What a verify found that a repair can take out. An item is entered once.
struct DamageList {
  struct Item {
    int owner;  // a table or an index
    int32_t number;
  };

  void AddDamagedRecord(int32_t record, int table) { records.push_back({table, record}); }
  void AddDamagedIndexPage(int32_t page, int index) { indexPages.push_back({index, page}); }

  std::vector<Item> records;
  std::vector<Item> indexPages;
};

// Turns each damaged record of the open data file into a deleted one, cuts the damaged pages out of
// their indexes, and flushes. No block is freed and no record is written. The indexes of a table
// that loses a record are marked for rebuilding. A failure has been reported.
Error RepairDamagedItems(DataFile& file, const DamageList& damage);

}  // namespace zq

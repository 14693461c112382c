#pragma once

#include <span>
#include <vector>

#include "platform/system/error.h"
#include "storage/format/addresses.h"

namespace zq {

class DataFile;

// The two levels through which a record or an index page is found: a directory of page addresses,
// and pages of address entries. Both are read at first use and written by WriteChanges.
class AddressTable {
 public:
  // Where the table stands. Its owner keeps these numbers, in a stored structure.
  struct Place {
    BlockAddress directory;
    int32_t pageCount;
    int32_t entriesPerPage;  // also the most pages that a directory holds
  };

  // The spans last until the table is changed or purged.
  Result<std::span<const BlockAddress>> Directory(const DataFile& file, const Place& place);
  Result<std::span<const AddressEntry>> Page(const DataFile& file, const Place& place,
                                             int32_t page);
  // For a single pass over all entries: a page that is not loaded is not kept either.
  Error CopyPage(const DataFile& file, const Place& place, int32_t page,
                 std::vector<AddressEntry>& entries);
  Error Set(const DataFile& file, const Place& place, int32_t number, AddressEntry entry);
  // Allocates one more page, of zeros. The caller then raises its page count.
  Error AddPage(DataFile& file, const Place& place, int segment);

  Error WriteChanges(DataFile& file, const Place& place);
  // Adds the blocks of the pages and of the directory to `places`.
  Error ListStorage(DataFile& file, const Place& place, std::vector<AddressEntry>& places);
  // Frees the blocks of the pages and of the directory, and forgets them.
  Error FreeStorage(DataFile& file, const Place& place);
  // Drops the pages that are as on disk, and gives the bytes freed.
  size_t Purge();

 private:
  struct LoadedPage {
    std::vector<AddressEntry> entries;  // empty: not loaded
    bool changed = false;
  };

  Error LoadDirectory(const DataFile& file, const Place& place);
  Error LoadPage(const DataFile& file, const Place& place, int32_t page);

  std::vector<BlockAddress> directory_;
  std::vector<LoadedPage> pages_;
  bool directoryChanged_ = false;
};

}  // namespace zq

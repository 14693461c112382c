/*
 * Converts address pages of bare four-byte addresses into pages of entries that also hold a
 * length. For each table and each index in use, the old pages are read through their directory and
 * new ones are written to newly allocated blocks, while the directories on disk stay as they are.
 * Once all new pages are synced, SwitchOver overwrites the directories, frees the old pages and
 * writes the new format number.
 */
#include "storage/file/old_format.h"

#include "storage/format/record_format.h"

namespace zq {
namespace {

// Serves for a single run. If it fails before SwitchOver, the directories on disk still name the
// old pages, but the DataFile in memory may already have new blocks allocated and free chains
// changed.
class Converter {
 public:
  Converter(DataFile& file, const ConversionProgress& progress)
      : file_(file), progress_(progress) {}

  Error Run() {
    for (int table = 1; table <= file_.tables.Count(); ++table) {
      if (Error error = ConvertPages(table, 0, file_.tables[table].Place())) return error;
    }
    for (int index = 1; index <= file_.indexes.Count(); ++index) {
      if (file_.indexes[index].IsFree()) continue;
      if (Error error = ConvertPages(0, index, file_.indexes[index].Place())) return error;
    }
    return SwitchOver();
  }

 private:
  struct Directory {
    AddressTable::Place place;
    std::vector<BlockAddress> oldPages;
    std::vector<BlockAddress> newPages = {};
  };

  // Exactly one of `table` and `index` is not 0, and it decides how an address becomes an entry.
  Error ConvertPages(int table, int index, const AddressTable::Place& place) {
    if (place.pageCount == 0) return kNoErr;
    if (!file_.CanHoldItem(place.directory, 4 * place.pageCount)) return kErrEndOfFile;
    Result<std::vector<int32_t>> oldPages = file_.ReadLongs(place.directory, place.pageCount);
    if (!oldPages) return oldPages.GetError();
    Directory directory{place, *std::move(oldPages)};
    const int32_t count = table ? file_.tables[table].recordCount : file_.indexes[index].pageCount;
    for (int32_t page = 0; page < place.pageCount; ++page) {
      progress_(table, index, page, place.pageCount);
      const int32_t first = page * place.entriesPerPage;
      const auto addresses = file_.ReadLongs(directory.oldPages[page],
                                             std::clamp(count - first, 0, place.entriesPerPage));
      if (!addresses) return addresses.GetError();
      std::vector<AddressEntry> entries(place.entriesPerPage);
      for (int32_t slot = 0; slot < std::ssize(*addresses); ++slot) {
        const BlockAddress address = (*addresses)[slot];
        const Result<AddressEntry> entry =
            table ? RecordEntry(table, first + slot, address) : IndexPageEntry(address);
        if (!entry) return entry.GetError();
        entries[slot] = *entry;
      }
      const auto newPage = file_.Allocate(place.entriesPerPage * kAddressEntrySize, 1);
      if (!newPage) return newPage.GetError();
      const Bytes stored = EncodeAddressEntries(entries, file_.order);
      if (Error error = file_.WriteAtRecordAddress(*newPage, stored)) return error;
      directory.newPages.push_back(*newPage);
    }
    directories_.push_back(std::move(directory));
    return kNoErr;
  }

  // An address below 1 is kept, since it is no place in the file and may be a free link. A record
  // whose header would lie outside the file becomes free: with chain head 7, record 12 gets ~7 and
  // becomes the head.
  Result<AddressEntry> RecordEntry(int table, int32_t record, BlockAddress address) {
    if (address < 1) return AddressEntry{address, 0};
    if (!file_.Contains(address, RecordHeader::kSize)) {
      const int32_t next = std::exchange(file_.tables[table].firstFreeRecord, record);
      return AddressEntry{~(next < 0 ? kEndOfFreeChain : next), 0};
    }
    std::array<uint8_t, RecordHeader::kSize> bytes;
    if (Error error = file_.ReadAtRecordAddress(address, bytes)) return error;
    const RecordHeader header = RecordHeader::Decode(bytes);
    // Added in 64 bits, as a damaged length could overflow. A record with an unknown marker, or
    // one reaching beyond the file, keeps its address but gets length 0.
    const int64_t length = int64_t{header.length} + RecordHeader::kSize;
    const bool sound = header.HasKnownMarker() && file_.Contains(address, length);
    return AddressEntry{address, sound ? static_cast<int32_t>(length) : 0};
  }

  // The length comes from the page's own header, or is 0 where that gives none.
  Result<AddressEntry> IndexPageEntry(BlockAddress address) {
    std::array<uint8_t, IndexPageSizes::kSize> start;
    if (address < 1 || !file_.Contains(address, start.size())) return AddressEntry{address, 0};
    if (Error error = file_.ReadAtRecordAddress(address, start)) return error;
    return AddressEntry{address, IndexPageExtent(start, file_.order).value_or(0)};
  }

  Error SwitchOver() {
    // The new pages must be on disk before a directory names them.
    if (Error error = file_.Sync()) return error;
    for (const Directory& directory : directories_) {
      const AddressTable::Place& place = directory.place;
      if (Error error = file_.WriteLongs(place.directory, directory.newPages)) return error;
      for (const BlockAddress page : directory.oldPages) {
        if (Error error = file_.Free(page, place.entriesPerPage * 4)) return error;
      }
    }
    if (Error error = file_.WriteChanges()) return error;
    // The format number changes last, after the directories, the freed blocks and the changed
    // chain heads have been written.
    file_.header.format = DataFileHeader::kCurrentVersion;
    if (Error error = file_.WriteDataFileHeader()) return error;
    return file_.Sync();
  }

  DataFile& file_;
  const ConversionProgress& progress_;
  std::vector<Directory> directories_;
};

}  // namespace

Error ConvertDataFile(DataFile& file, const ConversionProgress& progress) {
  return Converter(file, progress).Run();
}

}  // namespace zq

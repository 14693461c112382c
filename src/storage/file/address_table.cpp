/*
 * Finds address entries by number through a directory of pages, loading the directory and then the
 * page when first needed. Set and AddPage change only the copies in memory and mark them, and
 * WriteChanges later stores what is marked. The table does not remember where it stands: the owner
 * passes its Place with each call that reaches the file, and the loaded directory may be longer
 * than the owner's page count until the owner has raised it after AddPage.
 */
#include "storage/file/address_table.h"

#include "storage/file/data_file.h"
#include "storage/file/data_file_setup.h"

namespace zq {
namespace {

int32_t PageSize(const AddressTable::Place& place) {
  return place.entriesPerPage * kAddressEntrySize;
}
// The block has room for the full number of pages, at four bytes each, so that adding a page never
// moves the directory.
int32_t DirectorySize(const AddressTable::Place& place) { return place.entriesPerPage * 4; }

}  // namespace

Error AddressTable::LoadDirectory(const DataFile& file, const Place& place) {
  // Longer is fine too: that is the state between AddPage and the owner's raising of the count. A
  // table without pages returns here and reads nothing.
  if (std::ssize(directory_) >= place.pageCount) return kNoErr;
  if (!file.CanHoldItem(place.directory, DirectorySize(place))) return kErrEndOfFile;
  // Only the part in use has to be stored in the file; the block as a whole was checked above.
  if (!file.HoldsStoredBytes(place.directory, int64_t{place.pageCount} * 4)) {
    return kErrDamagedDataFile;
  }
  Result<std::vector<int32_t>> addresses = file.ReadLongs(place.directory, place.pageCount);
  if (!addresses) return addresses.GetError();
  directory_ = *std::move(addresses);
  pages_.resize(directory_.size());
  return kNoErr;
}

Error AddressTable::CopyPage(const DataFile& file, const Place& place, int32_t page,
                             std::vector<AddressEntry>& entries) {
  if (page < 0 || page >= place.pageCount) return kErrEndOfFile;
  if (Error error = LoadDirectory(file, place)) return error;
  // A loaded page comes from memory, so the caller also sees changes that are not yet written.
  if (!pages_[page].entries.empty()) {
    entries = pages_[page].entries;
    return kNoErr;
  }
  if (!file.CanHoldItem(directory_[page], PageSize(place))) return kErrEndOfFile;
  // Where the file was cut short, a page of zeros would make every record of the page live at the
  // start of the file.
  if (!file.HoldsStoredBytes(directory_[page], PageSize(place))) return kErrDamagedDataFile;
  // Read straight into the entries, so that a walk over every page neither allocates nor copies.
  entries.resize(place.entriesPerPage);
  // This relies on an AddressEntry having the same size and layout in memory as in the file; only
  // the byte order is then put right, in place.
  const MutableByteSpan stored(reinterpret_cast<uint8_t*>(entries.data()), PageSize(place));
  if (Error error = file.ReadAtRecordAddress(directory_[page], stored)) {
    entries.clear();
    return error;
  }
  DecodeAddressEntriesInPlace(entries, file.order);
  return kNoErr;
}

Error AddressTable::LoadPage(const DataFile& file, const Place& place, int32_t page) {
  // The directory may not be loaded yet, so `pages_` is checked as well before it is indexed. A
  // page out of range falls through to CopyPage, which refuses it. Once CopyPage succeeds,
  // `pages_` has been sized.
  const bool listed = page >= 0 && page < std::min<int64_t>(place.pageCount, std::ssize(pages_));
  if (listed && !pages_[page].entries.empty()) return kNoErr;
  std::vector<AddressEntry> entries;
  if (Error error = CopyPage(file, place, page, entries)) return error;
  pages_[page].entries = std::move(entries);
  return kNoErr;
}

Result<std::span<const BlockAddress>> AddressTable::Directory(const DataFile& file,
                                                              const Place& place) {
  if (Error error = LoadDirectory(file, place)) return error;
  return std::span<const BlockAddress>(directory_).first(place.pageCount);
}

Result<std::span<const AddressEntry>> AddressTable::Page(const DataFile& file, const Place& place,
                                                         int32_t page) {
  if (Error error = LoadPage(file, place, page)) return error;
  return std::span<const AddressEntry>(pages_[page].entries);
}

Error AddressTable::Set(const DataFile& file, const Place& place, int32_t number,
                        AddressEntry entry) {
  // With 500 entries per page, number 1300 is entry 300 of page 2, both counted from 0.
  const int32_t page = number / place.entriesPerPage;
  if (Error error = LoadPage(file, place, page)) return error;
  pages_[page].entries[number % place.entriesPerPage] = entry;
  pages_[page].changed = true;
  return kNoErr;
}

Error AddressTable::AddPage(DataFile& file, const Place& place, int segment) {
  // The directory block cannot grow, so a full directory counts as a full disk.
  if (place.pageCount >= place.entriesPerPage) return kErrDiskFull;
  if (!file.CanHoldItem(place.directory, DirectorySize(place))) return kErrEndOfFile;
  if (Error error = LoadDirectory(file, place)) return error;
  const Result<BlockAddress> address = file.Allocate(PageSize(place), segment);
  if (!address) return address.GetError();
  // Cuts off what lies beyond the owner's count, so that the new page gets exactly the number
  // `pageCount`.
  directory_.resize(place.pageCount);
  pages_.resize(place.pageCount);
  directory_.push_back(*address);
  // Marked as changed, so the zeros reach the file and Purge cannot drop the page before that.
  pages_.push_back({std::vector<AddressEntry>(place.entriesPerPage), true});
  directoryChanged_ = true;
  return kNoErr;
}

Error AddressTable::WriteChanges(DataFile& file, const Place& place) {
  for (size_t number = 0; number < pages_.size(); ++number) {
    LoadedPage& page = pages_[number];
    if (!page.changed) continue;
    const Bytes stored = EncodeAddressEntries(page.entries, file.order);
    if (Error error = file.WriteAtRecordAddress(directory_[number], stored)) return error;
    // Cleared only after a successful write: if a later page fails, the next call goes on with
    // those still marked. The directory comes last, after the pages it points to.
    page.changed = false;
  }
  if (!directoryChanged_) return kNoErr;
  if (Error error = file.WriteLongs(place.directory, directory_)) return error;
  directoryChanged_ = false;
  return kNoErr;
}

Error AddressTable::ListStorage(DataFile& file, const Place& place,
                                std::vector<AddressEntry>& places) {
  // An error does not stop the listing: the directory's own block, and the pages known so far, are
  // still added.
  Error error = LoadDirectory(file, place);
  for (const BlockAddress page : directory_) places.push_back({page, PageSize(place)});
  places.push_back({place.directory, DirectorySize(place)});
  return error;
}

Error AddressTable::FreeStorage(DataFile& file, const Place& place) {
  std::vector<AddressEntry> places;
  Error error = ListStorage(file, place, places);
  // Goes on after a failure, so that one bad block does not keep the others allocated; the first
  // error is returned. The table is then emptied in either case.
  for (const auto& [address, length] : places) KeepFirstError(error, file.Free(address, length));
  *this = {};
  return error;
}

size_t AddressTable::Purge() {
  size_t freed = 0;
  for (LoadedPage& page : pages_) {
    // Changed pages exist only in memory until WriteChanges, so they stay. The directory is kept
    // as well, and a dropped page is read again at its next use.
    if (page.changed) continue;
    freed += page.entries.size() * kAddressEntrySize;
    page = {};
  }
  return freed;
}

}  // namespace zq

/*
 * Keeps a list of int32_t entries in a file on the temporary volume and works on it through a map
 * of loaded pages. At and Set both go through PageOf, which reads a page on first use. Set changes
 * memory only, and DropPages carries dirty pages back to the file, so Rename and a growing Resize
 * call it before they touch the file itself. The file is opened when an operation first needs it.
 */
#include "selection/records/paged_records.h"

#include "foundation/files/checked_files.h"

namespace zq {
namespace {

constexpr VolumeRef kPagingVolume = VolumeRef::kTemporary;
constexpr int64_t kEntrySize = sizeof(int32_t);
constexpr int64_t kTrailerSize = 10;
constexpr size_t kMostLoadedPages = 64;

}  // namespace

std::string MakeSelectionFileName(int table, int process) {
  return std::to_string(table) + "$" + std::to_string(process) + ".sel";
}

Result<std::shared_ptr<PagedRecords>> PagedRecords::Create(const std::string& fileName,
                                                           std::span<const int32_t> records) {
  IgnoreError(TbxFSDelete(fileName, kPagingVolume));
  if (Error error = TbxCreate(fileName, kPagingVolume)) return error;
  // The object exists before the first write, so that an early return destroys it and its
  // destructor deletes the half-written file.
  auto paged = std::make_shared<PagedRecords>(fileName);
  // Must be set before WriteTail, which starts its zeros at count_.
  paged->count_ = static_cast<int32_t>(records.size());
  if (Error error = paged->Write(0, records)) return error;
  if (Error error = paged->WriteTail(0)) return error;
  return paged;
}

PagedRecords::~PagedRecords() {
  IgnoreError(file_.Close());
  IgnoreError(TbxFSDelete(name_, kPagingVolume));
}

Result<FileRef> PagedRecords::ReopenSelectionFile() {
  if (file_) return file_.Get();
  const Result<FileRef> opened = OpenFileReadWrite(name_, kPagingVolume);
  if (opened) file_ = OwnedFile(*opened);
  return opened;
}

Error PagedRecords::Write(int32_t position, std::span<const int32_t> records) {
  const Result<FileRef> file = ReopenSelectionFile();
  if (!file) return file.GetError();
  const ByteSpan bytes(reinterpret_cast<const uint8_t*>(records.data()), records.size_bytes());
  return WriteFileAtWithRetry(*file, position * kEntrySize, bytes);
}

// Zeros for the added entries, and a page more, so that the last page can be read whole.
Error PagedRecords::WriteTail(int32_t added) {
  const Result<FileRef> file = ReopenSelectionFile();
  if (!file) return file.GetError();
  // count_ is still the old count here. Growing 1500 entries by 100 writes zeros from byte 6000
  // for 1124 entries, which covers page 1 (entries 1024 to 2047) to its end.
  return WriteFileAtWithRetry(*file, count_ * kEntrySize,
                              Bytes((int64_t{added} + kPageEntries) * kEntrySize + kTrailerSize));
}

Result<PagedRecords::SelectionPage*> PagedRecords::PageOf(int32_t position) {
  const int32_t number = position / kPageEntries;
  if (const auto loaded = pages_.find(number); loaded != pages_.end()) return &loaded->second;
  // With 64 pages loaded, all are written back and freed to make room. A pointer from PageOf
  // therefore holds only until the next call that may drop pages.
  if (Error error = pages_.size() >= kMostLoadedPages ? DropPages() : kNoErr) return error;

  const Result<FileRef> file = ReopenSelectionFile();
  if (!file) return file.GetError();
  SelectionPage page;
  const MutableByteSpan bytes(reinterpret_cast<uint8_t*>(page.records.data()), sizeof page.records);
  if (Error error = ReadFileAtWithRetry(*file, number * std::ssize(bytes), bytes)) return error;
  return &(pages_[number] = page);
}

Result<int32_t> PagedRecords::At(int32_t position) {
  const Result<SelectionPage*> page = PageOf(position);
  if (!page) return page.GetError();
  return (*page)->records[position % kPageEntries];
}

Error PagedRecords::Set(int32_t position, int32_t record) {
  const Result<SelectionPage*> page = PageOf(position);
  if (!page) return page.GetError();
  (*page)->records[position % kPageEntries] = record;
  (*page)->dirty = true;
  return kNoErr;
}

Error PagedRecords::Resize(int32_t count) {
  if (count > count_) {
    // Loaded pages may hold old values past count_ after a shrink. Written back later, they would
    // overwrite the new zeros, so they go out first.
    if (Error error = DropPages()) return error;
    if (Error error = WriteTail(count - count_)) return error;
  }
  count_ = count;
  return kNoErr;
}

Error PagedRecords::DropPages() {
  for (const auto& [number, page] : pages_) {
    if (Error error = page.dirty ? Write(number * kPageEntries, page.records) : kNoErr)
      return error;
  }
  // Reached only when each dirty page was written. After an error the pages stay loaded and dirty,
  // and no change is lost.
  pages_.clear();
  return kNoErr;
}

Error PagedRecords::Rename(const std::string& fileName) {
  if (Error error = DropPages()) return error;
  if (Error error = file_.Close()) return error;
  if (Error error = TbxReplaceFile(name_, kPagingVolume, fileName)) return error;
  // Changes only after the replacement succeeded, as reopening and the final delete both go by
  // name_.
  name_ = fileName;
  return kNoErr;
}

}  // namespace zq

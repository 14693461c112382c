/*
 * Keeps packed records in a scratch file and remembers in memory where each one lies. Write reuses
 * a record's old place when the new entry fits and appends otherwise; Read finds the entry through
 * the same map and checks its hash before it hands out the bytes. The file cannot be read without
 * that map, so both last just as long as the object.
 */
#include "storage/access/transaction_file.h"

#include "platform/memory/byte_writer.h"
#include "storage/storage_errors.h"

namespace zq {
namespace {

constexpr VolumeRef kTransactionVolume = VolumeRef::kTemporary;
constexpr size_t kLengthSize = 4;
constexpr size_t kImagePrefixSize = 6;

// The length counts what follows it. For 20 packed bytes it is 6 + 20 = 26, and the whole entry
// takes 30 bytes.
Bytes EncodeEntry(int32_t position, ByteSpan packed) {
  ByteWriter head(kNativeOrder);
  head.I32(static_cast<int32_t>(kImagePrefixSize + packed.size()));
  head.I32(position);
  head.I16(0);
  Bytes entry(head.View().begin(), head.View().end());
  entry.insert(entry.end(), packed.begin(), packed.end());
  return entry;
}

size_t HashOf(ByteSpan bytes) {
  return std::hash<std::string_view>()({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace

TransactionFile::TransactionFile(int processNumber)
    : name_("$" + std::to_string(processNumber) + "$.trs") {}

TransactionFile::~TransactionFile() {
  IgnoreError(file_.Close());
  IgnoreError(TbxFSDelete(name_, kTransactionVolume));
}

Error TransactionFile::OpenTransactionFile() {
  if (file_) return kNoErr;
  IgnoreError(TbxFSDelete(name_, kTransactionVolume));  // normally there is none
  if (Error error = TbxCreate(name_, kTransactionVolume)) return error;
  const Result<FileRef> opened = TbxFSOpen(name_, kTransactionVolume, FilePermission::kReadWrite);
  if (!opened) return opened.GetError();
  file_ = OwnedFile(*opened);
  return kNoErr;
}

Error TransactionFile::Write(int table, int32_t record, ByteSpan packed) {
  // Taken out of the map before anything can fail, so that an early return leaves no place that
  // leads to old or half-written bytes.
  const auto old = places_.extract({table, record});
  if (Error error = OpenTransactionFile()) return error;
  const size_t size = kLengthSize + kImagePrefixSize + packed.size();
  // Compares with the room first allotted, not with the last size. An entry of 30 bytes rewritten
  // with 24 can grow back to 30 where it is; with 31 it moves to the end, and its old room is not
  // used again.
  const bool fits = old && size <= old.mapped().room;
  if (!fits && end_ + size > INT32_MAX) return kErrDiskFull;

  Place place = fits ? old.mapped() : Place{static_cast<int32_t>(end_), size};
  const Bytes entry = EncodeEntry(place.position, packed);
  if (Error error = TbxWriteAt(file_.Get(), place.position, entry)) return error;
  // Moves on only after a successful write, so the next append reuses the space of a failed one.
  if (!fits) end_ += size;
  place.size = size;
  place.hash = HashOf(entry);
  places_[{table, record}] = place;
  return kNoErr;
}

Result<Bytes> TransactionFile::Read(int table, int32_t record) const {
  const auto found = places_.find({table, record});
  if (found == places_.end()) return kErrDamagedRecord;
  const Place& place = found->second;
  Bytes entry(place.size);
  if (Error error = TbxReadAt(file_.Get(), place.position, entry)) return error;
  if (HashOf(entry) != place.hash) return kErrDamagedRecord;
  entry.erase(entry.begin(), entry.begin() + kLengthSize + kImagePrefixSize);
  return entry;
}

}  // namespace zq

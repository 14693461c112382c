/*
 * Appends an entry for each journaled operation to the open journal file and updates the count and
 * stamp in its header. WriteJournalEntry encodes the entry, Append writes it and undoes a failed
 * write by cutting the file back, and errors are reported before they are returned.
 */
#include "storage/access/journal.h"

#include "foundation/files/checked_files.h"
#include "platform/system/calendar.h"
#include "platform/system/clock.h"
#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr uint32_t kEntryTag = 0x04049999;
constexpr Ticks kSyncInterval = 3600;
constexpr ByteOrder kJournalOrder = ByteOrder::kBig;

Ticks gLastJournalSync = 0;

// The head of the journal. Of its bytes the program reads and writes only these two fields, and
// carries the others over as they stand.
struct JournalHeader {
  uint32_t entryCount = 0;
  uint64_t stamp = 0;  // the data file's change stamp after the last entry
  std::array<uint8_t, 4> afterCount = {};
  // The other fields take 4 + 4 + 8 = 16 bytes, so this is the rest of the header, and Encode
  // returns as many bytes as Decode read.
  std::array<uint8_t, kJournalHeaderSize - 16> afterStamp = {};

  // Of exactly kJournalHeaderSize bytes.
  static JournalHeader Decode(ByteSpan bytes) {
    ByteReader in(bytes, kJournalOrder);
    // Reads follow the stored order, which differs from the order of the members: count, 4 carried
    // bytes, stamp, rest. Encode must keep the same order.
    JournalHeader header{.entryCount = in.U32()};
    std::ranges::copy(in.Take(header.afterCount.size()), header.afterCount.begin());
    header.stamp = in.Read<uint64_t>();
    std::ranges::copy(in.Take(header.afterStamp.size()), header.afterStamp.begin());
    return header;
  }
  Bytes Encode() const {
    ByteWriter out(kJournalOrder);
    out.U32(entryCount);
    out.Append(afterCount);
    out.Write<uint64_t>(stamp);
    out.Append(afterStamp);
    return out.Finish();
  }
};

Bytes EncodeEntry(JournalOperation operation, ByteSpan data, int table, int32_t record) {
  const int process = gCurrentProcess->processNumber;
  ByteWriter out(kJournalOrder);
  // The fixed part is 4 + 4 + 1 + 1 + 2 + 2 + 4 + 2 + 4 = 24 bytes, all big-endian, followed by
  // the data; 10 bytes of data make an entry of 34.
  out.U32(kEntryTag);
  out.U32(static_cast<uint32_t>(TbxGetDateTime()));
  out.U8(static_cast<uint8_t>(operation));
  out.Zeros(1);
  out.I16(static_cast<int16_t>(process));
  out.I16(process == kNoProcess ? kNobody : gCurrentUserId);
  out.I32(record);
  out.I16(static_cast<int16_t>(table));
  out.U32(static_cast<uint32_t>(data.size()));
  out.Append(data);
  return out.Finish();
}

Error Append(ByteSpan entry) {
  std::array<uint8_t, kJournalHeaderSize> stored;
  if (Error error = ReadFileAtWithRetry(gJournalFile, 0, stored)) return error;
  JournalHeader next = JournalHeader::Decode(stored);
  ++next.entryCount;
  // Without an open data file the stamp already in the header is written back unchanged.
  if (DataFileInUse().file) next.stamp = DataFileInUse().file->tableList.stamp;
  const Bytes header = next.Encode();
  // Serves as the place to write and, after a failure, as the length to restore.
  const Result<int64_t> end = TbxGetEOF(gJournalFile);
  if (!end) return end.GetError();
  // The entry goes first, so the header does not count an entry that failed to be written.
  Error error = WriteFileAtWithRetry(gJournalFile, *end, entry);
  if (!error) error = WriteFileAtWithRetry(gJournalFile, 0, header);
  if (error) {
    // A failure to truncate is dropped in favour of the write error that led here.
    IgnoreError(TbxSetEOF(gJournalFile, *end));
    return error;
  }
  if (TbxPeekTickCount() - gLastJournalSync < kSyncInterval) return kNoErr;
  // Noted before the flush, so after a failed one the next attempt waits a full interval. That
  // error reaches the caller although the entry stays in the file.
  gLastJournalSync = TbxPeekTickCount();
  return TbxFlushFile(gJournalFile);
}

}  // namespace

Error WriteJournalEntry(JournalOperation operation, ByteSpan data, int table, int32_t record) {
  // Having no journal counts as success, so callers need not test for one.
  if (gJournalFile == FileRef::kNone || StorageState().outsideDatabaseLock) return kNoErr;
  const Error error = Append(EncodeEntry(operation, data, table, record));
  if (error) ReportError(ErrorClassIndex::kWriteRecord, error);
  return error;
}

}  // namespace zq

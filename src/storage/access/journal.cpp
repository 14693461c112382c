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
constexpr size_t kStampOffset = 8;
constexpr Ticks kSyncInterval = 3600;
constexpr ByteOrder kJournalOrder = ByteOrder::kBig;

Ticks gLastJournalSync = 0;

Bytes EncodeEntry(JournalOperation operation, ByteSpan data, int table, int32_t record) {
  const int process = gCurrentProcess->processNumber;
  ByteWriter out(kJournalOrder);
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
  std::array<uint8_t, kJournalHeaderSize> header;
  if (Error error = ReadFileAtWithRetry(gJournalFile, 0, header)) return error;
  const uint32_t count = LoadInteger<uint32_t>(header.data(), kJournalOrder);
  StoreInteger<uint32_t>(header.data(), count + 1, kJournalOrder);
  if (gDataFile) {
    StoreInteger<uint64_t>(&header[kStampOffset], gDataFile->tableList.stamp, kJournalOrder);
  }
  const Result<int64_t> end = TbxGetEOF(gJournalFile);
  if (!end) return end.GetError();
  Error error = WriteFileAtWithRetry(gJournalFile, *end, entry);
  if (!error) error = WriteFileAtWithRetry(gJournalFile, 0, header);
  if (error) {
    IgnoreError(TbxSetEOF(gJournalFile, *end));
    return error;
  }
  if (TbxPeekTickCount() - gLastJournalSync < kSyncInterval) return kNoErr;
  gLastJournalSync = TbxPeekTickCount();
  return TbxFlushFile(gJournalFile);
}

}  // namespace

Error WriteJournalEntry(JournalOperation operation, ByteSpan data, int table, int32_t record) {
  if (gJournalFile == FileRef::kNone || StorageState().outsideDatabaseLock) return kNoErr;
  const Error error = Append(EncodeEntry(operation, data, table, record));
  if (error) ReportError(ErrorClassIndex::kWriteRecord, error);
  return error;
}

}  // namespace zq

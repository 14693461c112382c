#pragma once

#include "platform/files/files.h"

// The journal: a file, opened by whoever wants one, that lists every change (docs/file-formats.md).

namespace zq {

inline constexpr int32_t kJournalHeaderSize = 36;

inline FileRef gJournalFile = FileRef::kNone;
inline VolumeRef gJournalVolume = VolumeRef::kDefault;
inline Str255 gJournalName;  // in its volume, while it is open

enum class JournalOperation : uint8_t {
  kAddRecord = 1,
  kDeleteRecord = 2,
  kModifyRecord = 3,
  kStartTransaction = 4,
  kValidateTransaction = 5,
  kCancelTransaction = 6,
  kWriteStructure = 7,  // the first entry of a journal, without data
  kFlushStarts = 9,
  kFlushEnds = 10,
};

// Does nothing without a journal, or in a process that is outside the database lock. A failure is
// reported, and leaves no part of the entry behind.
Error WriteJournalEntry(JournalOperation operation, ByteSpan data = {}, int table = 0,
                        int32_t record = 0);

}  // namespace zq

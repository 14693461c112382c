#pragma once

#include "platform/system/error.h"
#include "storage/format/addresses.h"

namespace zq {

struct DeleteOptions {
  bool reportReadOnly = true;
  bool guardsLoops = true;  // a cascade that comes back to this table is refused
};

// Deletes a record with its keys and, where the structure says so, the records related to it.
// Without a number it is the record at the selection's position, and the selection is emptied. A
// record that is gone already is no error. Does nothing while a language error is pending; a
// failure is reported, which leaves it in gLanguageError.
inline constexpr int32_t kSelectedRecord = -1;
Error DeleteCurrentRecord(int table, int32_t record = kSelectedRecord, DeleteOptions options = {});

}  // namespace zq

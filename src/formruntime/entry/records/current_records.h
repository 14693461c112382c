#pragma once

// Forms name tables by numbers that the open database may not have; these take any number.

#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"

namespace zq {

inline TableDescriptor* FindTableState(int table) {
  return DatabaseIsOpen() && IsTableNumber(table) ? &TableState(table) : nullptr;
}

inline RecordBuffer* CurrentRecordOf(int table) {
  const TableDescriptor* state = FindTableState(table);
  return state ? state->currentRecordBuffer.get() : nullptr;
}

// Changes whenever the table's current record is replaced.
inline int32_t RecordStampOf(int table) {
  const TableDescriptor* state = FindTableState(table);
  return state ? state->loadCount : 0;
}

}  // namespace zq

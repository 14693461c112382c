#include "formruntime/entry/records/entry_changes.h"

#include "formruntime/entry/records/current_records.h"
#include "storage/access/data_access.h"
#include "storage/access/transactions.h"
#include "storage/records/record_buffer.h"
#include "storage/structure/structure.h"

namespace zq {

bool MarkChangedFields(const RecordBuffer* record) {
  if (!record) return false;
  if (RecordHasChangedFields(*record)) return true;
  for (const FieldSlot& slot : record->slots) {
    for (const RecordPtr& subrecord : slot.subrecords) {
      if (MarkChangedFields(subrecord.get())) return true;
    }
    // A subrecord that was taken out changes the record too.
    if (!slot.deletedSubrecords.empty()) return true;
  }
  return false;
}

// Under entry transactions an open transaction holds what the rows of the record's subforms saved:
// the record counts as changed, so that its save validates them.
void CheckEntryModified(EntryState& state) {
  if (!DatabaseIsOpen() || state.recordModified) return;
  const TableDescriptor* table = FindTableState(state.tableNumber);
  state.recordModified = MarkChangedFields(state.recordHandle) ||
                         (table && table->recordModified) ||
                         (gTableAccess.Has(kStructureEntryTransactions) && InTransaction());
}

}  // namespace zq

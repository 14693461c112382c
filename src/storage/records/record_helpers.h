#pragma once

#include "platform/system/error.h"
#include "storage/records/table_descriptor.h"

// What searches, forms and the language do with records on top of loading and saving.

namespace zq {

// The number of records that are not deleted. It is counted once and then kept up to date.
int32_t RecountTableRecords(int table);

// Loads a record (or kNoRecord) and, if `select`, makes the selection just that.
Error LoadRecordForTable(int32_t number, int table, bool select);
// A new record becomes the selection once it is saved.
Error SaveCurrentRecordIfLoaded(int table);
// Selects every record and loads the first.
void SelectAllRecords(int table);

// kNoRecord when none has the value, or the field is not indexed or of another type.
int32_t FindRecordByIndexedValue(const FieldValue& value, int field, int table);

CurrentRecordState SaveCurrentRecordState(int table);
void RestoreCurrentRecordState(int table, CurrentRecordState state);
// False without a current record. A stored record stays current, but read-only.
bool PushCurrentRecord(int table);
void PopCurrentRecord(int table);
void FreePushedRecordsOfAllTables();

using TableSet = std::bitset<kMaxTables + 1>;
// Takes out of `targets` each table from which relations lead to a table outside it. True when
// that holds of the table of `fields`, or the table is outside it itself.
// Nothing here calls this: record loading brings no related records, so keeps no table set.
bool MarkRelatedTables(TableSet& targets, const FieldArray& fields);

}  // namespace zq

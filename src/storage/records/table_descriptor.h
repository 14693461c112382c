#pragma once

#include <map>
#include <optional>

#include "shell/process/process.h"
#include "storage/records/record_buffer.h"

namespace zq {

// What a process knows of a table or subtable apart from its records.
struct FieldStateDescriptor {
  struct Entry {
    std::unique_ptr<FieldStateDescriptor> subtable;  // only for subtable fields
    RecordBuffer* currentSubrecord = nullptr;        // within the table's current record
  };

  const FieldArray* fields = nullptr;
  Str31 name;
  int16_t accessWord = 0;
  int16_t inputForm = 0;  // the two default forms, by position in the form list
  int16_t outputForm = 0;
  Numbered<Entry> entries;
};

// A current record put aside.
struct CurrentRecordState {
  RecordPtr record;
  int32_t number = kNoRecord;
  int32_t loadCount = 0;
  int32_t packedSize = 0;
  BlockAddress address = kNoAddress;
  bool readOnly = false;
  bool modified = false;
  // The position of each subtable's current subrecord (-1: none), in the order of ForEachField.
  std::vector<int32_t> currentSubrecords;
};

// The records that a transaction has saved (packed, in native order) or deleted (nothing).
using TransactionMap = std::map<int32_t, std::optional<Bytes>>;

// One process's state of one table.
struct TableDescriptor {
  int32_t currentRecordNumber = kNoRecord;
  RecordPtr currentRecordBuffer;
  int32_t packedSize = 0;
  BlockAddress recordAddress = kNoAddress;
  int32_t loadCount = 0;  // changes whenever the current record is replaced or released
  bool recordLoaded = false;
  bool readOnly = false;
  bool tableBusy = false;     // a long operation works on the table: its records load read-only
  bool readOnlyMode = false;  // the process only reads the table: its records load read-only
  bool recordModified = false;
  bool noStoredRecord = false;  // the load found no record and gave an empty one
  std::vector<CurrentRecordState> pushedRecords;
  std::unique_ptr<FieldStateDescriptor> fieldTree;

  // A sequence number drawn for the new record; saving the record then draws no other.
  std::optional<int32_t> drawnSequenceNumber;
  bool keepsSequenceNumber = false;  // new records do not advance the sequence at all

  TransactionMap transactionRecords;   // new ones are numbered from kFirstTransactionRecord
  int32_t newRecordCount = 0;          // the numbers that the transaction has handed out
  int32_t transactionCountChange = 0;  // records added less records deleted
  bool changedInTransaction = false;
};

// The storage engine's part of a process record.
struct StorageProcessState {
  Numbered<std::unique_ptr<TableDescriptor>> tableDescriptors;
  std::bitset<kMaxTables + 1> deletingTables;
  bool transactionFailed = false;
  bool transactionEnding = false;
  bool outsideDatabaseLock = false;  // neither takes the owner lock nor writes to the journal
  bool savesAllRelated = false;      // every relation saves its related record
};

inline StorageProcessState& StorageState() { return gCurrentProcess->State<StorageProcessState>(); }
inline bool InTransaction() { return gCurrentProcess->inTransaction(); }

// The running process's descriptor of a table of the open database, made at first use. It keeps
// its address until the database is closed or the process ends.
TableDescriptor& TableState(int table);

// Makes the running process's descriptors for the tables above `firstTable`.
void InitProcessTables(int firstTable = 0);
// Gives back sequence numbers drawn and not used, and drops the running process's descriptors.
void ReleaseProcessTables();
// The same, and the selections too, for every process.
void ReleaseTablesOfAllProcesses();

std::unique_ptr<FieldStateDescriptor> NewTableDescriptor(const FieldArray& fields,
                                                         std::string_view name);
// The running process's state of a table or subtable; null when it is not the open database's.
FieldStateDescriptor* GetSubrecordList(const FieldArray* fields);
// Leaves every subtable below `fields` without a current subrecord.
void ResetSubrecordLists(const FieldArray& fields);

// Bring the field states in line with field arrays that have changed.
void UpdateFieldStateDescriptor(FieldStateDescriptor& state, const FieldArray& fields);
// Nothing here calls this: the structure does not change while the tool has it open.
void UpdateFieldStateOfAllProcesses(const FieldArray& fields);
// Nothing here calls this: the structure does not change while the tool has it open.
void UpdateAllTablesOfAllProcesses();

}  // namespace zq

/*
 * Makes, finds, refreshes and drops the table state that a process keeps for itself. TableState
 * creates a descriptor at first use, with a tree of field states that mirrors the table's fields
 * and subtables, and GetSubrecordList searches that tree by the address of a field array. Both
 * work on the current process, so the functions that cover several processes make each one current
 * in turn. The hook registered here releases the state when a process ends.
 */
#include "storage/records/table_descriptor.h"

#include "shell/process/process_hooks.h"
#include "storage/access/data_access.h"
#include "storage/access/engine_locks.h"
#include "storage/access/transactions.h"
#include "storage/records/record_upkeep.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

// The tables go first, because giving back a sequence number still changes the open data file's
// table entry.
void EndProcess() {
  ReleaseProcessTables();
  AbandonDatabaseLock();
}

const ProcessHookRegistration kHooks({.ending = EndProcess});

// Searches depth first and compares addresses, not contents. Plain fields have no subtable state,
// so the null test ends those branches.
FieldStateDescriptor* FindFieldState(FieldStateDescriptor* state, const FieldArray* fields) {
  if (!state || state->fields == fields) return state;
  for (FieldStateDescriptor::Entry& entry : state->entries) {
    if (FieldStateDescriptor* found = FindFieldState(entry.subtable.get(), fields)) return found;
  }
  return nullptr;
}

void ClearCurrentSubrecords(FieldStateDescriptor& state) {
  for (FieldStateDescriptor::Entry& entry : state.entries) {
    entry.currentSubrecord = nullptr;
    if (entry.subtable) ClearCurrentSubrecords(*entry.subtable);
  }
}

// A number goes back only while it is the last one drawn. With 41 drawn and 42 next, next becomes
// 41 again; if 42 has been drawn since, next is 43 and 41 stays a gap. The sum is taken in 64 bits
// so that the largest int32_t cannot overflow.
void GiveBackSequenceNumber(int table, const TableDescriptor& state) {
  if (!state.drawnSequenceNumber || !DataFileInUse().file ||
      !DataFileInUse().file->tables.Has(table))
    return;
  int32_t& next = DataFileInUse().file->tables[table].sequenceNumber;
  if (int64_t{next} != int64_t{*state.drawnSequenceNumber} + 1) return;
  --next;
  MarkTableDirty(table);
}

}  // namespace

TableDescriptor& TableState(int table) {
  auto& descriptors = StorageState().tableDescriptors;
  if (descriptors.Count() < table) descriptors.Resize(table);
  // The slot holds a pointer, so growing the list for a higher table number leaves descriptors
  // handed out earlier at their addresses.
  std::unique_ptr<TableDescriptor>& state = descriptors[table];
  if (!state) state = std::make_unique<TableDescriptor>();
  if (!state->fieldTree && IsTableNumber(table)) {
    state->fieldTree = NewTableDescriptor(*TableFields(table), TableName(table));
    state->fieldTree->accessWord = TableFields(table)->resourceId;
  }
  return *state;
}

void InitProcessTables(int firstTable) {
  for (int table = firstTable + 1; table <= TableCount(); ++table) TableState(table);
}

void ReleaseProcessTables() {
  StorageProcessState* process = gCurrentProcess->FindState<StorageProcessState>();
  if (!process) return;
  // Must come before the descriptors are dropped, since they hold the transaction's records.
  AbandonTransaction();
  for (int table = 1; table <= process->tableDescriptors.Count(); ++table) {
    if (const auto& state = process->tableDescriptors[table]) GiveBackSequenceNumber(table, *state);
  }
  *process = {};
}

void ReleaseTablesOfAllProcesses() {
  std::vector<ProcessRecord*> processes = LiveProcesses();
  // The scheduler's own record is added by hand, so that state kept under it is released as well.
  processes.push_back(&gSchedulerRecord);
  for (ProcessRecord* process : processes) {
    const ScopedProcessRecord current(*process);
    ReleaseProcessTables();
    gRecordUpkeep.releaseSelections();
  }
}

std::unique_ptr<FieldStateDescriptor> NewTableDescriptor(const FieldArray& fields,
                                                         std::string_view name) {
  auto state = std::make_unique<FieldStateDescriptor>();
  state->name = name;
  UpdateFieldStateDescriptor(*state, fields);
  return state;
}

FieldStateDescriptor* GetSubrecordList(const FieldArray* fields) {
  const int table = FindTableOfFieldList(fields);
  return table ? FindFieldState(TableState(table).fieldTree.get(), fields) : nullptr;
}

void ResetSubrecordLists(const FieldArray& fields) {
  if (FieldStateDescriptor* state = GetSubrecordList(&fields)) ClearCurrentSubrecords(*state);
}

// Works by field number and keeps a subtable state that exists already, so its forms and current
// subrecord survive a refresh. A field that is no longer a subtable loses its state. The name of
// the topmost state is left to the caller.
void UpdateFieldStateDescriptor(FieldStateDescriptor& state, const FieldArray& fields) {
  state.fields = &fields;
  state.entries.Resize(fields.Count());
  for (int number = 1; number <= fields.Count(); ++number) {
    const FieldDescriptor& field = fields[number];
    FieldStateDescriptor::Entry& entry = state.entries[number];
    if (!field.IsSubtable()) {
      entry = {};
      continue;
    }
    if (!entry.subtable) entry.subtable = std::make_unique<FieldStateDescriptor>();
    entry.subtable->name = field.name;
    entry.subtable->accessWord = field.subtableId;
    UpdateFieldStateDescriptor(*entry.subtable, *field.subtable);
  }
}

void UpdateFieldStateOfAllProcesses(const FieldArray& fields) {
  for (ProcessRecord* process : LiveProcesses()) {
    const ScopedProcessRecord current(*process);
    if (FieldStateDescriptor* state = GetSubrecordList(&fields)) {
      UpdateFieldStateDescriptor(*state, fields);
    }
  }
}

void UpdateAllTablesOfAllProcesses() {
  for (ProcessRecord* process : LiveProcesses()) {
    const ScopedProcessRecord current(*process);
    for (int table = 1; table <= TableCount(); ++table) {
      FieldStateDescriptor& state = *TableState(table).fieldTree;
      state.name = TableName(table);
      UpdateFieldStateDescriptor(state, *TableFields(table));
    }
  }
}

}  // namespace zq

/*
 * Once a related field has a value, looks for the other table's record with that value, makes it
 * current and, where the field demands one, lets the user create it. `FollowEnteredRelation`
 * decides which of these steps apply. The lookup comes first, and only its failure leads to the
 * dialog and then to an input form run inside the current entry. What the steps share is the
 * related table's current record: a created one stays current and alone in the selection, an
 * abandoned one is unloaded.
 */
#include "formruntime/entry/records/linked_records.h"

#include <algorithm>

#include "formruntime/dialogs/dialog_variables.h"
#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/record_entry.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/truncate_text.h"
#include "selection/records/selection.h"
#include "shell/reporting/alerts.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr StringItem kRelatedTableRefusedText{160, 2};
// In a field's relation options.
constexpr uint16_t kOffersRelatedRecord = 0x4000;

// Decides two things: whether a record that is found also gets loaded, and whether a value that is
// not empty demands a record at all.
bool IsAutomatic(const FieldDescriptor& field) {
  return field.Has(kFieldSavesRelated) || StorageState().savesAllRelated;
}

// A mandatory field demands a record even for an empty value, an automatic one only once something
// is typed. Without the option bit, or with a relation path, nothing is demanded.
bool NeedsRelatedRecord(const FieldDescriptor& field, bool isEmpty) {
  if (field.relationPathLength != 0 || !(field.relationOptions & kOffersRelatedRecord))
    return false;
  return field.Has(kFieldMandatory) || (IsAutomatic(field) && !isEmpty);
}

// The beginning of a value may be enough to find the record, which then supplies the whole of it.
bool LoadRelatedRecord(const BoundField& field, int fieldNumber) {
  const FieldDescriptor& descriptor = *field.descriptor;
  const int table = descriptor.relatedTable;
  FieldValue key = GetFieldValue(field.fields, field.record, fieldNumber);
  int32_t number = FindRecordByIndexedValue(key, descriptor.relatedField, table);
  // Completion is tried only after the exact lookup has failed, so a value that exists in full is
  // never replaced by a longer one that begins with it.
  const bool completes = descriptor.relationOptions < 0 && IsAutomatic(descriptor) &&
                         key.type == FieldType::kAlpha && !key.bytes.empty() && number == kNoRecord;
  if (completes) {
    // The wildcard turns the key into a prefix: "Sm" is looked up as "Sm@" and can find "Smith".
    key.bytes += '@';
    number = FindRecordByIndexedValue(key, descriptor.relatedField, table);
  }
  if (number == kNoRecord) return false;
  // Without the automatic relation it is enough that the record exists; the related table's
  // current record is left as it was.
  if (!IsAutomatic(descriptor)) return true;
  if (LoadCurrentRecord(number, table) != kNoErr) return false;
  if (completes) {
    // Reads from the record just loaded, so it has to follow the load. The field then holds
    // "Smith" where "Sm" was typed.
    SetFieldValue(
        field.fields, *field.record, fieldNumber,
        GetFieldValue(TableFields(table), CurrentRecordOf(table), descriptor.relatedField));
  }
  return true;
}

bool AskToCreate(int table) {
  FormDialog dialog;
  SetDialogText(dialog, "mess0", TableName(table));
  OpenDialog(dialog, "CreateLinkedRecord", {.definition = 1});
  return RunDialogToEnd(dialog).Accepted();
}

// The user fills in the rest of the record, but cannot change the value that links it.
bool EnterLinkedRecord(EntryState& state, int table, int field, const FieldValue& value) {
  FieldArray& fields = *TableFields(table);
  const FieldDescriptor& related = fields[field];
  // With differing types the value is not copied, and the linking field keeps its flags so that
  // the user can fill it in.
  const bool linked = related.type == value.type;
  if (linked) {
    FieldValue typed = value;
    if (typed.type == FieldType::kAlpha)
      typed.bytes.resize(
          TruncateText(typed.bytes, size_t(std::max<int16_t>(related.alphaLength, 0))).size());
    SetFieldValue(&fields, *CurrentRecordOf(table), field, std::move(typed));
  }
  const uint16_t lifted = linked ? kFieldEnterable | kFieldModifiable : 0;
  // The flags belong to the table's shared field description, not to this entry, so they have to
  // be restored on return.
  const ScopedValue locked(fields[field].flags, fields[field].flags & ~lifted);

  EntryProcessState& process = EntryProcess();
  // Assigning the array to itself saves a copy of it, which undoes the mark set below when the
  // function returns.
  const ScopedValue tables(process.tablesInEntry, process.tablesInEntry);
  process.tablesInEntry[LevelOf(state, state.CurrentArea()).table] = true;
  const int windowsBefore = int(process.programWindows.size());
  // Gives `SyncEntryWithRecord` its baseline: it compares stamps and window size with what they
  // were before the inner entry ran.
  SnapshotRecordState(state);
  bool accepted;
  {
    const ScopedValue path(process.subrecordPath, {});
    const ScopedEntryWindow window(state);
    // An entry in one pass ends without saving, which leaves the save to `CreateLinkedRecord`.
    accepted =
        RunRecordEntry(table, {.onePass = true, .hasScrollBars = state.showOptions.hasScrollBars});
    // Levels count from 1: with two windows open before, everything from the third up is closed.
    CloseProgramWindowsFrom(windowsBefore + 1);
  }
  SyncEntryWithRecord(state);
  RecomputeEntryArea(state);
  InvalidateEntryWindow(state);
  return accepted;
}

bool CreateLinkedRecord(EntryState& state, const FieldDescriptor& descriptor,
                        const FieldValue& value) {
  const int table = descriptor.relatedTable;
  if (!AskToCreate(table) || LoadCurrentRecord(kNewRecord, table) != kNoErr) return false;
  if (EnterLinkedRecord(state, table, descriptor.relatedField, value))
    return SaveLinkedRecord(table);
  UnloadCurrentRecord(table);
  return false;
}

}  // namespace

bool SaveLinkedRecord(int table) {
  // Has to precede the save for the record to be part of the transaction, which is still open on
  // return.
  if (gTableAccess.Has(kStructureEntryTransactions)) StartTransactionUnlessActive();
  if (SaveRecord(table) != kNoErr) {
    UnloadCurrentRecord(table);
    return false;
  }
  SelectSingleRecord(table, TableState(table).currentRecordNumber);
  return true;
}

bool FollowEnteredRelation(EntryState& state, const FieldObjectRecord& object) {
  const BoundField field = LocateBoundField(LevelOf(state, state.CurrentArea()), object);
  const FieldDescriptor& descriptor = *field.descriptor;
  const int table = descriptor.relatedTable;
  const FieldArray* related = TableFields(table);
  // Loading a record of the table being entered, or of the field's own, would replace the very
  // record that the user is editing.
  if (!related || !related->Has(descriptor.relatedField) || table == state.tableNumber ||
      table == field.table) {
    return true;
  }
  const bool needed = NeedsRelatedRecord(descriptor, state.activeTextEdit->text.empty());
  if (!UserInGroup(gTableAccess.tables[table].readGroup)) {
    if (!needed) return true;
    ShowAlert(GetIndexedString(kRelatedTableRefusedText));
    // The value is emptied, yet the result is true: the entry goes on with a blank field.
    SetFieldValue(field.fields, *field.record, object.fieldNumber, {.type = descriptor.type});
    return true;
  }
  if (!needed && !IsAutomatic(descriptor)) return true;
  // The lookup runs first even when no record is demanded, because it also makes the record
  // current; its failure matters only when one is needed.
  if (LoadRelatedRecord(field, object.fieldNumber) || !needed) return true;
  return CreateLinkedRecord(state, descriptor,
                            GetFieldValue(field.fields, field.record, object.fieldNumber));
}

}  // namespace zq

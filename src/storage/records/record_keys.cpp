/*
 * Works out how the index keys of a record change between two states and carries that out. The
 * constructor gathers the keys of both states and strikes out those in common; CheckUniqueFields
 * then only searches, while Apply changes the indexes. RemoveRecordKeys is the case without a
 * later state.
 */
#include "storage/records/record_keys.h"

#include "shell/reporting/errors.h"
#include "storage/access/data_access.h"
#include "storage/access/record_errors.h"
#include "storage/records/record_upkeep.h"

namespace zq {
namespace {

// The record as the indexes know it: old values, removed subrecords, and no new ones.
RecordPtr AsLastSaved(const RecordBuffer& record) {
  RecordPtr saved = CopyRecordFields(record.savedCopy ? *record.savedCopy : record, {false, false});
  // The record may have gained fields since its saved copy was made, so the shorter of the two
  // sets the end.
  for (int field = 1; field <= std::min(record.slots.Count(), saved->slots.Count()); ++field) {
    const FieldSlot& slot = record.slots[field];
    // Removed subrecords count as well, since their keys stay in the indexes until they are taken
    // out here. The saved copy holds no subrecords, so they come from the record itself, each in
    // its own last saved state.
    for (const SubrecordList* list : {&slot.subrecords, &slot.deletedSubrecords}) {
      for (const RecordPtr& subrecord : *list) {
        if (!subrecord->isNew) saved->slots[field].subrecords.push_back(AsLastSaved(*subrecord));
      }
    }
  }
  return saved;
}

}  // namespace

KeyChanges::KeyChanges(const FieldArray& fields, const RecordBuffer* before,
                       const RecordBuffer* after) {
  std::vector<Key> oldKeys;
  Collect(fields, before, oldKeys);
  Collect(fields, after, added_);
  for (Key& key : oldKeys) {
    // An old key strikes out one equal new key, not all of them. With A, A before and A, B after,
    // one A cancels, the other is removed and B is added.
    const auto kept = std::ranges::find(added_, key);
    if (kept == added_.end()) {
      removed_.push_back(std::move(key));
    } else {
      added_.erase(kept);
    }
  }
}

void KeyChanges::Collect(const FieldArray& fields, const RecordBuffer* record,
                         std::vector<Key>& keys) {
  for (int number = 1; record && number <= fields.Count(); ++number) {
    const FieldDescriptor& field = fields[number];
    if (field.IsSubtable()) {
      // An indexed field in a subtable gives one key for each subrecord.
      for (const RecordPtr& subrecord : GetSubtableHandle(record, number)) {
        Collect(*field.subtable, subrecord.get(), keys);
      }
    } else if (field.IsIndexed() && field.indexNumber != kNoIndex) {
      keys.push_back({&field, GetFieldValue(&fields, record, number)});
    }
  }
}

Error KeyChanges::CheckUniqueFields(int table, int32_t record) const {
  // Keys that stay the same are not among these, so an unchanged value is not searched for.
  for (const Key& key : added_) {
    if (!key.field->Has(kFieldUnique)) continue;
    const Result<int32_t> holder =
        gRecordUpkeep.findRecordByKey(key.field->indexNumber, key.value, record);
    if (!holder) return holder.GetError();
    if (*holder == kNoRecord) continue;
    ReportErrorWithContext(ErrorClassIndex::kWriteRecord, kErrDuplicateValue, table, record,
                           key.field->name);
    return kErrDuplicateValue;
  }
  return kNoErr;
}

Error KeyChanges::Apply(int32_t record) const {
  Error first = kNoErr;
  const auto apply = [&](const Key& key, auto change) {
    const int index = key.field->indexNumber;
    const Error error = change(index, key.value, record);
    // A failure does not stop the rest: the index concerned is marked for rebuilding, the other
    // keys are still applied, and the first error is returned.
    if (error) DataFileInUse().file->indexes[index].markedForRebuild = true;
    KeepFirstError(first, error);
  };
  for (const Key& key : removed_) apply(key, gRecordUpkeep.deleteIndexKey);
  for (const Key& key : added_) apply(key, gRecordUpkeep.addIndexKey);
  return first;
}

Error RemoveRecordKeys(const FieldArray& fields, const RecordBuffer& record, int32_t number) {
  if (record.isNew) return kNoErr;
  return KeyChanges(fields, AsLastSaved(record).get(), nullptr).Apply(number);
}

}  // namespace zq

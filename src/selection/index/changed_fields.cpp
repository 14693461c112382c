/*
 * Compares two versions of a record field by field and descends into subtables, where subrecords
 * are paired by list position.
 */
#include "selection/index/index.h"
#include "storage/records/record_buffer.h"

namespace zq {
namespace {

bool ValuesDiffer(const FieldArray& fields, const RecordBuffer& a, const RecordBuffer& b,
                  int field) {
  // A type that can't be indexed counts as different without its values being compared.
  return !IsIndexableType(fields[field].type) ||
         GetFieldValue(&fields, &a, field) != GetFieldValue(&fields, &b, field);
}

void MarkSubrecords(const FieldArray& fields, const SubrecordList& olds,
                    const SubrecordList& news) {
  for (size_t i = 0; i < news.size(); ++i) {
    MarkChangedIndexedFields(fields, i < olds.size() ? olds[i].get() : nullptr, *news[i]);
  }
  // Surplus old subrecords are passed as the new record, so their own bits get set: with three old
  // and one new, olds[1] and olds[2].
  for (size_t i = news.size(); i < olds.size(); ++i) {
    MarkChangedIndexedFields(fields, nullptr, *olds[i]);
  }
}

}  // namespace

void MarkChangedIndexedFields(const FieldArray& fields, RecordBuffer* oldRecord,
                              RecordBuffer& newRecord) {
  for (int field = 1; field <= fields.Count(); ++field) {
    if (const FieldArray* subtable = fields.Subtable(field)) {
      MarkSubrecords(*subtable, GetSubtableHandle(oldRecord, field),
                     GetSubtableHandle(&newRecord, field));
      // The subtable field's own bit is left as it was; marks go to the fields inside.
      continue;
    }
    const bool changed = !oldRecord || ValuesDiffer(fields, *oldRecord, newRecord, field);
    newRecord.changedFields[field] = changed;
    if (oldRecord) oldRecord->changedFields[field] = changed;
  }
}

}  // namespace zq

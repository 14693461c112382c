#pragma once

#include "platform/system/error.h"
#include "storage/records/record_buffer.h"

namespace zq {

// The index keys by which two versions of a record differ, those of subrecords included.
class KeyChanges {
 public:
  // Either version may be missing.
  KeyChanges(const FieldArray& fields, const RecordBuffer* before, const RecordBuffer* after);

  // Refuses, with a report, a new value of a unique field that another record holds.
  Error CheckUniqueFields(int table, int32_t record) const;
  // Goes on after a failure, which the index reports, and marks that index for rebuilding.
  Error Apply(int32_t record) const;

 private:
  struct Key {
    const FieldDescriptor* field;
    FieldValue value;

    bool operator==(const Key&) const = default;
  };

  static void Collect(const FieldArray& fields, const RecordBuffer* record, std::vector<Key>& keys);

  std::vector<Key> removed_;
  std::vector<Key> added_;
};

// Takes the keys of a record, as it was last saved, out of the indexes.
Error RemoveRecordKeys(const FieldArray& fields, const RecordBuffer& record, int32_t number);

}  // namespace zq

#pragma once

#include <optional>

#include "platform/system/scoped.h"
#include "selection/index/index_page.h"
#include "selection/records/record_set.h"

// Locking, changing and searching an index. All but the lock work on the running process's
// current index. A failure is reported to the user and returned.

namespace zq {

class DataFile;
struct DataIndex;
struct FieldArray;
struct FieldDescriptor;
struct RecordBuffer;

// An index of the open data file that the running process holds under its lock. Its descriptor
// is looked up at each use, since the list of indexes may move while the process yields.
class HeldIndex {
 public:
  explicit HeldIndex(int number);
  int Number() const { return number_; }
  // The data file that holds the index's pages.
  DataFile& File() const { return *file_; }
  DataIndex& Descriptor() const;

 private:
  int number_;
  DataFile* file_;
};

// Whether the field has an index that is complete and not known to be damaged.
bool HasUsableIndex(const FieldDescriptor& field);

// Waits for the index and makes it current. False for a number that names no index. Locks nest.
[[nodiscard]] bool LockIndex(int index);
void UnlockIndex();
// The index that the running process locked last, for error reports; 0 before the first.
int CurrentIndexNumber();
// The same, for the calls below that work on it.
inline HeldIndex CurrentHeldIndex() { return HeldIndex(CurrentIndexNumber()); }

class [[nodiscard]] ScopedIndexLock : Pinned {
 public:
  // The index is taken once the lock is held: the wait for it may yield.
  explicit ScopedIndexLock(int index) : held_(LockIndex(index)), index_(index) {}
  ~ScopedIndexLock() {
    if (held_) UnlockIndex();
  }
  explicit operator bool() const { return held_; }
  // Only while the lock is held.
  HeldIndex Index() const { return index_; }

 private:
  bool held_;
  HeldIndex index_;
};

// Inside a transaction the change is kept aside and only its own process sees it.
Error AddIndexKey(const IndexKey& key, int32_t record);
// A pair that is not there changes nothing.
Error DeleteIndexKey(const IndexKey& key, int32_t record);
// Forgets the changes kept aside: when a transaction ends, either way.
void DiscardTransactionKeys();

// Sets the changed bit, in both records, of each field whose value differs between them, down
// through the subtables. Without an old record every field counts as changed.
// Nothing here calls this: a save compares the old and the new keys of every index (KeyChanges).
void MarkChangedIndexedFields(const FieldArray& fields, RecordBuffer* oldRecord,
                              RecordBuffer& newRecord);

// A missing bound leaves that side open. Text bounds compare as patterns.
struct IndexRangeBounds {
  static IndexRangeBounds Exactly(const IndexKey& key) { return {key, key}; }

  std::optional<IndexKey> lower = {};
  std::optional<IndexKey> upper = {};
  bool lowerExclusive = false;
  bool upperExclusive = false;
};

// Adds to the set every record with a key within the bounds, in key order; with a limit above 0,
// no more than that many. kErrUserCancelled when the user stopped a long walk.
Error SearchIndexRange(const IndexRangeBounds& bounds, int table, RecordSet& found,
                       int32_t limit = 0);

// A record that holds the key, other than the excepted one, or -1 (also on failure).
int32_t FindRecordByIndexKey(const IndexKey& key, int32_t except = -1);
// The same, with the failure returned.
Result<int32_t> FindKeyHolder(const HeldIndex& index, const IndexKey& key, int32_t except);

}  // namespace zq

#pragma once

#include <map>

#include "selection/index/index_key.h"
#include "selection/random_values.h"
#include "selection/records/selection.h"
#include "storage/cache/flush.h"
#include "storage/records/record_load.h"
#include "storage/records/record_save.h"
#include "support/engine/database_fixture.h"

namespace zq::test {

inline constexpr int16_t kItems = 1;
inline constexpr int16_t kOwners = 2;  // has only kId and kName
// All are indexed but kNotes. kParts is a subtable with one alpha field; kOwner relates to an
// owner.
inline constexpr int16_t kId = 1, kName = 2, kAmount = 3, kDay = 4, kRank = 5, kNotes = 6,
                         kParts = 7, kOwner = 8;

inline int IndexOf(int field) { return (*TableFields(kItems))[field].indexNumber; }
std::vector<int32_t> Selected(int table = kItems);

// Two empty tables. A test ends with no error alert left but those that it has taken.
class TablesTest : public DatabaseTest {
 public:
  void LeaveProcess();

 protected:
  using Values = std::map<int, FieldValue>;

  // Starts afresh each time.
  void Open(ByteOrder order = kNativeOrder);
  // Also waits for the indexes that opening has found missing.
  void Reopen();

  int32_t Add(const Values& values, int table = kItems);
  void Change(int32_t record, const Values& values);
  void Delete(int32_t record);
  void AddRandomRecords(int count);
  void AddParts(int count);  // to the current record
  int32_t RandomLiveRecord();
  // Rewrites a record that is on disk as a big-endian program would have written it.
  void MakeBigEndian(int32_t record);
  // Spoils the last byte of a record on disk, so that its checksum no longer holds, and empties
  // the cache, so that the next load reads it from the disk.
  void DamageOnDisk(int32_t record);

  std::vector<Error> TakeErrors();

  // The number of entries of each page, the leaves first.
  std::vector<int> PageSizes(int index);
  // Both also check the order of the entries, the fill of the pages and the depth of the leaves.
  void ExpectEntries(int index, std::vector<IndexEntry> expected);
  void ExpectIndexesMatchRecords();

  std::mt19937 random{7};

 private:
  int databases_ = 0;
};

}  // namespace zq::test

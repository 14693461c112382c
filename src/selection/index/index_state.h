#pragma once

#include <functional>
#include <map>
#include <set>

#include "selection/index/index_key.h"
#include "selection/records/record_set.h"
#include "storage/file/data_file.h"

// What the index code keeps for each process. Not for use outside this folder.

namespace zq {

enum class RangeSide : uint8_t { kBelow, kInside, kAbove };
// Places an entry relative to a range of keys.
using RangeLocator = std::function<RangeSide(const IndexEntry&)>;

// The order of an index. A locator compares equal to the entries in its range.
struct IndexEntryOrder {
  using is_transparent = void;

  bool operator()(const IndexEntry& a, const IndexEntry& b) const {
    return CompareIndexKeys(a.key, b, a.record, KeyComparison::kSortOrder) < 0;
  }
  bool operator()(const IndexEntry& entry, const RangeLocator& range) const {
    return range(entry) == RangeSide::kBelow;
  }
  bool operator()(const RangeLocator& range, const IndexEntry& entry) const {
    return range(entry) == RangeSide::kAbove;
  }
};

// How an open transaction sees an index differently from the shared tree.
struct TransactionKeys {
  std::multiset<IndexEntry, IndexEntryOrder> added;
  std::multiset<IndexEntry, IndexEntryOrder> removed;
};

// While an index is being built, the keys of a pending record are the builder's affair: saves
// leave them alone, and the builder reads the record when it comes to it.
struct IndexBuildState {
  int index = 0;
  RecordBitset pending;
  bool collecting = false;  // the tree is still empty, so any record that changes becomes pending
};

// All of it goes with the process, even one that is ended from outside.
struct IndexProcessState {
  std::vector<int> heldIndexes;  // the last is the current one
  std::map<int, TransactionKeys> transactionKeys;
  std::optional<IndexBuildState> build;
  bool servingRequests = false;
};

IndexProcessState& IndexState();
// The state of another process of which the test holds, or null.
IndexProcessState* FindOtherIndexState(const std::function<bool(const IndexProcessState&)>& test);
// The build of an index, whichever process runs it; null when there is none.
IndexBuildState* FindIndexBuild(int index);

}  // namespace zq

#pragma once

#include <deque>
#include <optional>

#include "storage/structure/field_array.h"

// The queue of indexes to build and to delete. The flush process starts the indexing process when
// it finds the queue not empty.

namespace zq {

struct IndexRequest {
  enum class Kind : uint8_t { kTaken = 0, kBuild = 1, kDelete = 2 };

  Kind kind = Kind::kBuild;
  int index = 0;      // to delete
  KeyPath path = {};  // to build

  bool operator==(const IndexRequest&) const = default;
};

inline std::deque<IndexRequest> gIndexRequests;
inline bool gIndexingPaused = false;
inline std::optional<KeyPath> gIndexBeingBuilt;
inline bool gCancelIndexBuild = false;  // asks the build of gIndexBeingBuilt to stop

// A request that is in the queue already is not added again.
void QueueIndexBuildsForField(const FieldArray& fields, int field);
void QueueIndexDeletion(int index);
void CancelIndexBuildsForField(const FieldArray& fields, int field);
// For every indexed field marked kFieldIndexMissing, through subtables.
void QueueMissingIndexBuilds(const FieldArray& fields);

// Gives each indexed field the number of the open data file's index on it, and queues a build
// where there is none.
void LinkIndexesToFields();

// Has the queue served, yielding until it is empty, and flushes.
Error WaitForIndexRequests();
// Deletes and builds again every index that is marked for rebuilding, and waits for that.
Error RebuildMarkedIndexes();

}  // namespace zq

#pragma once

#include <deque>
#include <optional>

#include "platform/system/error.h"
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

// Read through IndexQueue(); its owner is the open database (storage/access/database_in_use.h).
//   indexRequests   in the order they were queued, each at most once; emptied when a data file is
//                   installed or taken out (InstallDataFile) and when indexing stops for a quit
//   paused          while set, the indexing process waits and builds nothing (a backup runs)
//   building        the index that the indexing process is building, set only while it builds
//   cancelBuilding  asks the build of `building` to stop; cleared as each build starts
struct IndexQueueState {
  std::deque<IndexRequest> indexRequests;
  bool paused = false;
  std::optional<KeyPath> building;
  bool cancelBuilding = false;
};
const IndexQueueState& IndexQueue();

// A request that is in the queue already is not added again.
void QueueIndexBuildsForField(const FieldArray& fields, int field);
void QueueIndexDeletion(int index);
// Has every index of a table deleted and built again.
void QueueIndexRebuildsOfTable(int table);
void CancelIndexBuildsForField(const FieldArray& fields, int field);
// For every indexed field marked kFieldIndexMissing, through subtables.
void QueueMissingIndexBuilds(const FieldArray& fields);

// Gives each indexed field the number of the open data file's index on it, and queues a build
// where there is none.
void LinkIndexesToFields();

// Serves the queue in the calling process, once the indexing process is done with it, and flushes.
Error WaitForIndexRequests();
// Starts the indexing process if there is work for it and nobody is doing it.
void StartIndexingIfNeeded();
// Deletes and builds again every index that is marked for rebuilding, and waits for that.
Error RebuildMarkedIndexes();

}  // namespace zq

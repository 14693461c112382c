#pragma once

#include "storage/structure/structure.h"

// Building and deleting whole indexes, and the process that does it in the background.

namespace zq {

using IndexFieldPath = KeyPath;

// Empty when the path leads to no field. The default fields serve for table 0.
inline FieldLocation ResolveSubfieldPath(const IndexFieldPath& path,
                                         FieldArray* defaultFields = nullptr) {
  return LocateField(path.table, path.field, path.subfields, defaultFields);
}

// The body of the indexing process.
void IndexingProcess();
// What that process does, in the running one: serves the request queue until it is empty. The
// result is the first failure; kErrUserCancelled for a build that was stopped.
Error ServeIndexRequests();

// Fill an empty index with the keys of all records, while other processes go on saving. The first
// inserts them one by one. The second reads them once, sorts them and writes the pages bottom-up,
// and inserts only the records that were saved meanwhile. A damaged record is left out; one that
// the file fails to give back ends the build with that error, the index left incomplete.
Error RebuildIndex(const IndexFieldPath& path, int index);
Error BuildIndexFromSortedKeys(const IndexFieldPath& path, int index);

// Asks whether to stop the running build. The user may also drop all the requests that follow.
bool AskStopIndexing();

// Clears the indexed flag of every field that holds this index number.
Error ClearIndexFlagEverywhere(int index);

}  // namespace zq

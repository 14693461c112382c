#pragma once

#include "language/values/references.h"
#include "platform/system/error.h"

// Building and deleting whole indexes, and the process that does it in the background.

namespace zq {

struct FieldArray;

// Names an indexed field: a table's field, or a field reached through its subtables.
using IndexFieldPath = FieldReference;

struct ResolvedIndexField {
  FieldArray* fields = nullptr;
  int field = 0;  // 0 when the path leads nowhere
};
ResolvedIndexField ResolveSubfieldPath(const IndexFieldPath& path,
                                       FieldArray* defaultFields = nullptr);

// The body of the indexing process.
void IndexingProcess();
// What that process does, in the running one: serves the request queue until it is empty. The
// result is the first failure; kErrUserCancelled for a build that was stopped.
Error ServeIndexRequests();

// Fill an empty index with the keys of all records. The first inserts them one by one while other
// processes go on saving. The second reads them once, sorts them and writes the pages bottom-up;
// should the table change meanwhile, it falls back on the first.
Error RebuildIndex(const IndexFieldPath& path, int index);
Error BuildIndexFromSortedKeys(const IndexFieldPath& path, int index);

// Stops the running build if it is for this field, and says whether it was.
bool CancelRunningIndexBuild(const IndexFieldPath& path);

// Clears the indexed flag of every field that holds this index number.
Error ClearIndexFlagEverywhere(int index);

}  // namespace zq

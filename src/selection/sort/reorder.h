#pragma once

#include "platform/system/error.h"

namespace zq {

struct FieldArray;

// The selection does not hold every record number of the table exactly once.
inline constexpr Error kErrTableNotReorderable{-10510};

// A table whose numbers have gaps cannot be renumbered. Says so, as the renumbering would.
bool RefuseTableWithDeletedRecords(int table);

// Renumbers the table's records in the order of its selection, which must hold them all, and has
// its indexes built again. A failure is reported, and unless it came after the new order had
// reached the disk, the old order stays. It cannot be stopped.
Error ReorderRecordAddresses(int table);

// Marks every index on these fields and their subtables.
void MarkTableIndexesForRebuild(const FieldArray& fields);

}  // namespace zq

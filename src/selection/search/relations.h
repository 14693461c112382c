#pragma once

#include <optional>
#include <vector>

#include "platform/system/error.h"
#include "selection/records/record_set.h"
#include "storage/records/field_value.h"

// Following relations. A relation field of the "many" table names a field of the "one" table that
// holds the same value. Failures to read have been reported when they are returned.

namespace zq {

inline constexpr Error kErrFieldNotRelated{-9951};

// A relation, named by its field in the many table.
struct Relation {
  int table;
  int field;
};

// The shortest chain of relations that leads from one table to another; nothing when none does.
std::optional<std::vector<Relation>> FindRelationPath(int from, int to);

// Follows the chain from its first table's current record. Each table on the way gets the related
// record as its current one, or none.
Error LoadRelatedRecords(const std::vector<Relation>& path);
// The same for every table that can be reached from this one.
Error LoadAllRelatedRecords(int table);

// The records of the many table that relate to the current record of the one table.
Result<RecordSet> FindRelatedManyRecords(Relation relation);

// Selects the records of the many table that relate to any in the one table's selection. A stop
// leaves the selection as it was.
Error RelateManyThroughIndex(Relation relation);
// Selects the records of the related table to which any in the table's selection leads. After a
// stop, those found so far.
Error RelateOneSelection(int table, int relatedTable);

}  // namespace zq

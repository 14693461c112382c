#pragma once

#include "foundation/resources/indexed_strings.h"
#include "storage/file/data_file.h"

// The names that the operations give their stages on the thermometer, in the user's words: a table
// by its name, an index by the field of its first key.

namespace zq {

// The field of the index's first key, by which the user knows it; "?" when the structure has none.
Str31 KeyFieldName(const DataIndex& index);

// "Copying the records of Customers", from the text and the table's number.
Str80 TableStageName(StringItem text, int table);
// "Checking the index on Name in Customers".
Str80 IndexStageName(StringItem text, const DataIndex& index);

}  // namespace zq

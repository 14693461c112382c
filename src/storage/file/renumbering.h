#pragma once

#include "platform/system/error.h"

namespace zq {

class DataFile;

// A sort puts a table's records in a new order by giving them new numbers where they lie. It writes
// the address table of the new numbers beside the old one, marks the table's entry in the table
// list with it (`renumberingTo`), renumbers the headers, and then switches to the new table and
// clears the mark in one write of the table list. A sort cut short in between leaves the mark, and
// the file is made whole in the new order by this, at the next opening: every header is given the
// number of its place in the new address table, the table switches to it, the old one is freed and
// the table's indexes are taken out, to be built again.
//
// A mark whose address table is not the old one's records in another order is dropped, and the
// file left as it is for the verify to judge. A failure leaves the mark, so the next opening can
// finish what this could not.
Error FinishRenumbering(DataFile& file, int table);

// The same for every table that is marked.
Error FinishRenumberings(DataFile& file);

}  // namespace zq

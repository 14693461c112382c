// What record entry does not have yet.

#include "formruntime/entry/record_entry.h"

namespace zq {

// A subrecord is entered only in the rows of a subform so far: an entry in a form of its own is
// cancelled at once, and changes nothing.
bool RunSubrecordEntry(const SubrecordEntryOptions&) { return false; }

}  // namespace zq

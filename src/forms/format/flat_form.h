#pragma once

#include "forms/format/form_record.h"

// The older, flattened layout of a 'FOZQ' resource, in native order; see docs/file-formats.md.

namespace zq {

// Pages from 0, which this layout leaves empty. Groups hold their members as `children`.
Result<std::vector<OwnedObjectRecords>> ReadFlatPages(ByteSpan resource);

// The layout has no room for names, looks, event masks, library pictures and the objects of page
// 0. The last are written into every page instead; the others are left out, and a variable's name
// and a subform's form names are cut to the room of their fields. Everything else reads back as
// it was. A form that would read back otherwise is refused (kErrFormNotFlat): one with a field of
// a table number that does not fit a byte (it would read back as another table's), a field's or
// variable's justification that does not, a colour that has no colour number, a variable's size
// below 0, or of 0 for an interprocess variable, or two variables whose cut names are one.
Result<Bytes> WriteFlatForm(const FormRecord& form);

}  // namespace zq

#pragma once

#include "forms/format/form_record.h"

// The older, flattened layout of a 'FOZQ' resource, in native order; see docs/file-formats.md.

namespace zq {

// Pages from 0, which this layout leaves empty. Groups hold their members as `children`.
Result<std::vector<OwnedObjectRecords>> ReadFlatPages(ByteSpan resource);

// The layout has no room for names, looks, event masks, library pictures and the objects of page
// 0. The last are written into every page instead; the others are left out.
Bytes WriteFlatForm(const FormRecord& form);

}  // namespace zq

#pragma once

#include <string_view>

#include "chart/chart_area.h"
#include "chart/documents/chart_blob.h"
#include "chart/host/host_services.h"
#include "platform/system/error.h"

// An area in a form is bound to the picture or BLOB field of its table whose name is the area's
// name followed by "_". The area is loaded from that field of the current record when it is
// made, and stored back into it when it is deactivated after a change.

namespace zq {

// The field of the table named for the area (0 for none) and what the host says of it.
int16_t FindAreaField(int16_t table, std::string_view areaName, HostFieldInfo& info);

// Binds a new form area to its field and loads the field's value; a field of another type
// leaves the area unbound.
// True when the area has such a field.
bool LoadAreaFromItsField(ChartArea& area);
// A new area's first document: its field's value; else the document named for the area (its
// name, "_" and ".ZCT", then without ".ZCT") in the default folder or kept by the host; else the
// template's contents when the template is kept as a document.
void LoadInitialDocument(ChartArea& area, bool first);

// Stores a changed, bound area: its picture (unless the area keeps only its data), its blob
// (with the objects unless it keeps only its picture) and the field's old trailer. The area stays
// pending when nothing was stored.
[[nodiscard]] Error AutoSaveArea(ChartArea& area);
// The last six bytes of the field's value (zeros for a value of 16 bytes or less, or none).
FieldTrailer ReadBlobTrailerFromField(int16_t table, int16_t field);

}  // namespace zq

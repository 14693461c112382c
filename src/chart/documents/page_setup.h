#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/printing/print_record.h"

// An area is laid out on the pages of its print record: the page setup gives the page's size and
// the paper's margins round it, and the document is sized to the page about its centre.

namespace zq {

// The area's print record for the driver: its own, or the driver's default when it has none or
// one that cannot be read.
PrintRecord AreaPrintRecord(const ChartArea& area);
void StoreAreaPrintRecord(ChartArea& area, const PrintRecord& record);

// The largest document side that the area's zoom can still show, in document units.
int32_t GetPrintableSizeLimit(const ChartArea& area);
// The document of the new size about the same centre; the objects and the view keep their places
// relative to its top-left corner (an area zoomed to fit is fitted again), and the charts placed
// to fill the document fill it again.
void LayoutPrintPages(ChartArea& area, int32_t width, int32_t height);

// File item 10: the driver's page setup on the area's print record. A change takes the margins
// and the page size from it, and lays the document out on the new page.
void DoPageSetupDialog(ChartArea& area);

}  // namespace zq

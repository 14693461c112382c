#pragma once

#include <cstdint>
#include <optional>

#include "chart/chart_area.h"
#include "platform/printing/print_driver.h"

namespace zq {

// How many pages the document rectangle takes across and down.
struct PageGrid {
  int32_t columns = 1;
  int32_t rows = 1;
};
PageGrid ComputePageGrid(const AreaDocumentSettings& settings);

// One printed page: the part of the document it shows, and where that part lies on the paper
// (pixels; all 0 in a direction in which the document is wider than the page).
struct PageLayout {
  DocRect rect;
  Rect placement;
};
// Page 1 is at the top left; the pages are counted row by row when the area numbers its pages
// across first, else column by column.
PageLayout ComputePageRect(const AreaDocumentSettings& settings, PageGrid grid, int32_t page);

// Draws the objects that meet the page into the current (printing) port.
void PrintPage(ChartArea& area, const PageLayout& page);

inline constexpr Error kPrintCancelled{20};
inline constexpr int kPrintProgressDialog = 14514;
inline constexpr int32_t kPagesPerPrintDocument = 128;

// Prints the pages of the print record's range that some object meets, every copy; with a table
// of 1 or more, once for each selected record of that table, coming back to its current record.
// A range given backwards prints the same pages as the range in order. 20 when the user
// cancelled; otherwise the first error of the host or the printer. The pages go where the job
// dialog sent them when the caller passes that, else to the default print queue. With
// `showProgress` a dialog says what is printing and stops the job when asked to.
[[nodiscard]] Error PrintArea(ChartArea& area, bool showProgress, int16_t table = 0,
                              std::optional<PrintDestination> destination = std::nullopt);

}  // namespace zq

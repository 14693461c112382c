/*
 * Keeps an area's print record and fits its document to the printed page. The page setup dialog
 * edits a decoded copy of the record, stores it back, and then takes margins and page size from
 * the stored form. A new page size goes through the size limit to the layout, which resizes the
 * document about its centre and shifts objects and view with its top-left corner.
 */
#include "chart/documents/page_setup.h"

#include <algorithm>

#include "chart/host/host_services.h"
#include "chart/module/new_area.h"
#include "chart/objects/draw_object.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/chart_fitting.h"
#include "chart/view/coordinates.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "chart/window/busy_cursor.h"
#include "platform/printing/print_driver.h"

namespace zq {
namespace {

constexpr int32_t kLargestPageSide = 3584000;  // 3500 pixels
constexpr double kZoomMarginPixels = 4.5;

}  // namespace

PrintRecord AreaPrintRecord(const ChartArea& area) {
  if (area.printRecord) {
    // A record that fails to decode falls through to the driver's default.
    Result<PrintRecord> decoded = DecodePrintRecord(*area.printRecord, kNativeOrder);
    if (decoded) return *decoded;
  }
  PrintRecord record;
  TbxPrintDefault(record);
  return record;
}

void StoreAreaPrintRecord(ChartArea& area, const PrintRecord& record) {
  const Bytes encoded = EncodePrintRecord(record, kNativeOrder);
  // Starts zeroed, so an encoding shorter than the stored array is followed by zeros; a longer one
  // is cut.
  ChartPrintRecord stored{};
  std::copy_n(encoded.begin(), std::min(encoded.size(), stored.size()), stored.begin());
  area.printRecord = stored;
}

int32_t GetPrintableSizeLimit(const ChartArea& area) {
  // A zoom below 1 counts as 1, so a reduced view does not raise the limit.
  const double zoom = std::max(double(area.settings.zoom) / kFixedOne, 1.0);
  const double limit = (double(INT32_MAX) - kZoomMarginPixels * zoom * kFixedOne) / zoom;
  return int32_t(std::min(limit, double(kLargestPageSide)));
}

void LayoutPrintPages(ChartArea& area, int32_t width, int32_t height) {
  DocRect& document = area.settings.documentRect;
  // Document coordinates grow upwards, so the height is top minus bottom. The 64-bit sums keep
  // extreme coordinates from overflowing.
  if (int64_t(document.right) - document.left == width &&
      int64_t(document.top) - document.bottom == height)
    return;
  MarkAreaModified(area);
  const int64_t centreH = (int64_t(document.left) + document.right) / 2;
  const int64_t centreV = (int64_t(document.top) + document.bottom) / 2;
  // The far edge is found from the near one, so an odd size loses nothing to the halving: width 5
  // about centre 0 gives -2 to 3.
  const DocRect resized{Saturated(centreV + height / 2), Saturated(centreH - width / 2),
                        Saturated(centreV + height / 2 - height),
                        Saturated(centreH - width / 2 + width)};
  // The shift must be taken before the old rectangle is overwritten, since `document` refers to
  // the area's own settings.
  const int32_t dh = Saturated(int64_t(resized.left) - document.left);
  const int32_t dv = Saturated(int64_t(resized.top) - document.top);
  document = resized;
  OffsetObjectList(dh, dv, area.objects);
  RecomputeSelectionBounds(area);
  if (area.settings.zoomedToFit) {
    ZoomAbout(area, true, GetDocumentOrigin(area), 0, GetFitZoom(area));
  } else {
    MoveDocumentOrigin(area, dh, dv);
    UpdateScrollBars(area);
  }
  ClickInArea(area, kFitToDocument);
}

void DoPageSetupDialog(ChartArea& area) {
  if (HostBeginPrinting() != 0) return;
  SetCursorById(kModuleArrowCursor);
  PrintRecord record = AreaPrintRecord(area);
  const bool changed = TbxPrStlDialog(record);
  // The host's print session is closed before the result is looked at, so a cancelled dialog ends
  // it too.
  HostEndPrinting();
  if (!changed) return;
  MarkAreaModified(area);
  StoreAreaPrintRecord(area, record);
  AreaDocumentSettings& s = area.settings;
  // Reads the area's stored record, so it has to follow StoreAreaPrintRecord.
  const PageMargins margins = GetPageMargins(area.printRecord);
  s.marginLeft = margins.left;
  s.marginRight = margins.right;
  s.marginTop = margins.top;
  s.marginBottom = margins.bottom;
  const DocSize page = GetPrintPageSizeDoc(area.printRecord);
  if (page.width != s.pageWidth || page.height != s.pageHeight) {
    s.pageWidth = page.width;
    s.pageHeight = page.height;
    const int32_t limit = GetPrintableSizeLimit(area);
    LayoutPrintPages(area, std::min(page.width, limit), std::min(page.height, limit));
  }
  InvalAreaContent(area);
}

}  // namespace zq

#pragma once

#include <optional>
#include <string_view>

#include "chart/chart_area.h"
#include "chart/documents/document_files.h"
#include "platform/printing/print_driver.h"

// An area's File menu: its chart document (a file, a document kept by the host, or the field the
// area is bound to), the question asked before changes are lost, importing and exporting pictures,
// and printing. Failures other than a cancel are shown to the user.

namespace zq {

enum FileMenuItem : int {
  kFileNewItem = 1,
  kFileOpenItem = 2,
  kFileInsertItem = 3,
  kFileSaveItem = 4,
  kFileSaveAsItem = 5,
  kFileExportItem = 6,
  kFileExportSelectionItem = 7,
  kFileSaveToDocumentItem = 8,
  kFilePageSetupItem = 10,
  kFilePrintItem = 11,
  kFilePrintWithRecordsItem = 12,
};

inline constexpr Error kErrNothingToExport{15};
inline constexpr Error kErrNothingSelectedToExport{16};
inline constexpr Error kErrCancelledByUser{20};

// Items 1 to 12; the others do nothing here.
void DoFileMenuCommand(ChartArea& area, int item);

// 'CTDC' opens the document into the area (keeping the area's objects when `keep`); the picture
// type is imported (into an emptied area unless `keep`).
[[nodiscard]] Error OpenChartFileByType(ChartArea& area, bool keep, FourCC type, VolumeRef volume,
                                        std::string_view name);
[[nodiscard]] Error ImportFile(ChartArea& area, FourCC type, VolumeRef volume,
                               std::string_view name);
// Reads a document (the given bytes, or else the named file) into the area, which is left as it
// was when the read fails. The area is then bound to the file when `keepFile`.
[[nodiscard]] Error OpenDocumentIntoArea(ChartArea& area, bool setTitle, bool keepFile,
                                         std::optional<ByteSpan> document, VolumeRef volume,
                                         std::string_view name);
// 'CTDC' saves the document and binds the area to the file; the picture type exports the area's
// objects, or only the selected ones.
[[nodiscard]] Error SaveAreaToFile(ChartArea& area, bool setTitle, bool selectionOnly, FourCC type,
                                   VolumeRef volume, std::string_view name);
std::optional<ChosenFile> ChooseDocumentName(ChartArea& area);
[[nodiscard]] Error SaveAreaToFileAs(ChartArea& area, bool setTitle);
[[nodiscard]] Error SaveAreaToItsFile(ChartArea& area);
[[nodiscard]] Error ExportArea(ChartArea& area, bool selectionOnly);
// The document under the area's name and "_.ZCT", kept by the host or in the default folder. One
// that exists is replaced only when the user confirms.
[[nodiscard]] Error SaveAreaToHostDocument(ChartArea& area);
[[nodiscard]] Error SaveAreaToNamedFile(ChartArea& area);
// The layer's job dialog on the area's print record, inside the host's print session: where the
// pages go, or 20 when cancelled.
Result<PrintDestination> DoPrintJobDialog(ChartArea& area);

// Unbinds the area from its document file.
void CloseAreaFile(ChartArea& area);
// Titles an area that no document file names: its window's title (or, when asked to keep it, a
// numbered new title in place of the plain one), or the area's name.
void SetAreaWindowTitle(ChartArea& area, bool keepTitle);
// Empties the area and fills it from the template area, as a new document.
void ResetAreaToNew(ChartArea& area);

}  // namespace zq

#pragma once

#include <optional>

#include "chart/chart_area.h"

namespace zq {

// The page of a print record at 72 dots an inch (a point is a pixel at 100 %). Without a record,
// or with one that gives no resolution, the page is 8 by 10.5 inches on 8.5 by 11 inch paper.
Rect GetPrintPageRect72(const std::optional<ChartPrintRecord>& record);
Rect GetPrintPaperRect72(const std::optional<ChartPrintRecord>& record);
// Device dots to 72 dots an inch in place, each axis by its own resolution; false, and the
// rectangle as it was, when the record gives no resolution.
bool ScaleRectTo72Dpi(Rect& rect, const ChartPrintRecord& record);

struct FixedSize {
  Fixed width = 0, height = 0;  // 16.16 points
};
struct PageMargins {
  int16_t left = 18, right = 18, top = 18, bottom = 18;  // pixels
};
// The page's size in points, unrounded: 576 by 756 without a record.
FixedSize GetPrintPageSize(const std::optional<ChartPrintRecord>& record);
// The page's size in document units (points times 1024), at least a pixel each way.
DocSize GetPrintPageSizeDoc(const std::optional<ChartPrintRecord>& record);
// The paper's edge beyond the page on each side, at 72 dots an inch.
PageMargins GetPageMargins(const std::optional<ChartPrintRecord>& record);
// Patterns 1 to 33 of a pattern list; slots the list does not fill keep what they held.
void LoadPatternList(int16_t listId, std::array<PatternBytes, kPalettePatterns>& table);

// A new area's coordinates, page, document rectangle (three pages wide and two high) and view
// defaults. An area that is only printed has no print record of its own.
void InitNewArea(ChartArea& area);

// An area without a window, made by the chart commands (and the module's default area): it
// draws in an invisible window of its own, takes the default area's event mask and event name,
// and is the current area afterwards. Null when its window cannot be made.
ChartArea* NewAreaFromTemplate();

// What the area gives new shapes: its pen, fill, line ends and tag.
void ApplyDefaultShapeAttributes(const ChartArea& area, DrawObject& object);
// Appends an object and gives it, and the members of a group after it, the area's next ids;
// error 26 (kErrTooManyObjects), dropping the object, when the area's list is full.
[[nodiscard]] Error AddObjectToArea(ChartArea& area, std::unique_ptr<DrawObject> object);
void NumberObjects(ChartArea& area, ObjectList& list);
// Appends a list's objects and numbers them, groups' members after their group; the error, and
// no ids used, when the area's list cannot take them all.
[[nodiscard]] Error AddObjectListToArea(ChartArea& area, ObjectList&& list);
// The pending edit committed, then the selected objects removed as one undoable clear; the
// host hears of it as event 6.
void ClearSelection(ChartArea& area);

// The asks of a new area for its print record: the host's default settings, none without them.
std::optional<ChartPrintRecord> NewDefaultPrintRecord(const ChartArea& area);
// The module's state at start-up: no current area, an empty private clipboard noting the
// desktop clipboard's present change count, no busy section open.
void ResetModuleGlobals();

}  // namespace zq

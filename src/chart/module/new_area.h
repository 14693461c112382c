#pragma once

#include <optional>

#include "chart/chart_area.h"

namespace zq {

// The page of a print record at 72 dots an inch (a point is a pixel at 100 %). Without a record,
// or with one that gives no resolution, the page is 8 by 10.5 inches on 8.5 by 11 inch paper.
Rect GetPrintPageRect72(const std::optional<ChartPrintRecord>& record);
Rect GetPrintPaperRect72(const std::optional<ChartPrintRecord>& record);

// A new area's coordinates, page, document rectangle (three pages wide and two high) and view
// defaults. An area that is only printed has no print record of its own.
void InitNewArea(ChartArea& area);

// An area without a window, made by the chart commands (and the module's default area): it
// draws in the port current at the call, takes the default area's event mask and event name,
// and is the current area afterwards.
ChartArea* NewAreaFromTemplate();

// What the area gives new shapes: its pen, fill, line ends and tag.
void ApplyDefaultShapeAttributes(const ChartArea& area, DrawObject& object);
// Appends an object and gives it, and the members of a group after it, the area's next ids;
// error 26 (kErrTooManyObjects), dropping the object, when the area's list is full.
int16_t AddObjectToArea(ChartArea& area, std::unique_ptr<DrawObject> object);
void NumberObjects(ChartArea& area, ObjectList& list);

}  // namespace zq

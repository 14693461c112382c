/*
 * Works out an area's page from a print record, gives new areas their defaults, and numbers
 * objects as they join an area. The page functions read device dots from the record's raw bytes,
 * scale them by its resolution, and fall back on a fixed page when that cannot be done;
 * InitNewArea builds the page size, margins and document rectangle on their results.
 * NewAreaFromTemplate completes an area before handing its ownership to the module's list. Object
 * ids come from one counter in the area's settings, which the numbering functions here share.
 */
#include "chart/module/new_area.h"

#include <algorithm>
#include <cstring>

#include "chart/events/form_area.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/undo.h"
#include "chart/view/area_port.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/system/fixed_point.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Rectangles are top, left, bottom, right, so this is 756 high and 576 wide; the paper below goes
// 18 points further on each side.
constexpr Rect kDefaultPage{0, 0, 756, 576};
constexpr Rect kDefaultPaper{-18, -18, 774, 594};
constexpr int kPointsPerInch = 72;

// Where the print record keeps what the page needs, in the host's order.
enum PrintRecordOffset : size_t {
  // Each entry is a byte offset to 16-bit values; a rectangle takes four of them, so the page
  // fills bytes 8 to 15 and the paper starts at 16.
  kVerticalResolution = 4,
  kHorizontalResolution = 6,
  kPageRect = 8,
  kPaperRect = 16,
};

int16_t ShortAt(const ChartPrintRecord& record, size_t offset) {
  int16_t value;
  // Copied byte by byte because the record is a plain byte array that promises no alignment for a
  // 16-bit read.
  std::memcpy(&value, &record[offset], sizeof value);
  return value;
}

// Both resolutions are divisors further on, so zero or less on either axis makes the record
// unusable for scaling.
bool HasResolution(const ChartPrintRecord& record) {
  return ShortAt(record, kVerticalResolution) > 0 && ShortAt(record, kHorizontalResolution) > 0;
}

Rect RectAt(const ChartPrintRecord& record, size_t offset) {
  return {ShortAt(record, offset), ShortAt(record, offset + 2), ShortAt(record, offset + 4),
          ShortAt(record, offset + 6)};
}

std::optional<Rect> RectAt72(const std::optional<ChartPrintRecord>& record, size_t offset) {
  if (!record) return std::nullopt;
  Rect rect = RectAt(*record, offset);
  if (!ScaleRectTo72Dpi(rect, *record)) return std::nullopt;
  return rect;
}

}  // namespace

bool ScaleRectTo72Dpi(Rect& rect, const ChartPrintRecord& record) {
  if (!HasResolution(record)) return false;
  const int vertical = ShortAt(record, kVerticalResolution);
  const int horizontal = ShortAt(record, kHorizontalResolution);
  // Truncates toward zero: at 300 dots an inch 2400 becomes 576, and both -75 and -76 become -18.
  const auto scaled = [](int value, int resolution) {
    return int(double(value) * kPointsPerInch / resolution);
  };
  rect = {scaled(rect.top, vertical), scaled(rect.left, horizontal), scaled(rect.bottom, vertical),
          scaled(rect.right, horizontal)};
  return true;
}

Rect GetPrintPageRect72(const std::optional<ChartPrintRecord>& record) {
  return RectAt72(record, kPageRect).value_or(kDefaultPage);
}

Rect GetPrintPaperRect72(const std::optional<ChartPrintRecord>& record) {
  // Tested on the page, so that page and paper come either both from the record or both from the
  // defaults; a mixture would give meaningless margins.
  if (!RectAt72(record, kPageRect)) return kDefaultPaper;
  return RectAt72(record, kPaperRect).value_or(kDefaultPaper);
}

FixedSize GetPrintPageSize(const std::optional<ChartPrintRecord>& record) {
  if (!record || !HasResolution(*record))
    return {IntToFixed(kDefaultPage.Width()), IntToFixed(kDefaultPage.Height())};
  const Rect page = RectAt(*record, kPageRect);
  // Goes through a double to 16.16, so fractions survive: 2401 dots at 300 an inch are about
  // 576.24 points, where GetPrintPageRect72 gives 576.
  const auto points = [](int dots, int resolution) {
    return TbxX2Fix(double(dots) / resolution * kPointsPerInch);
  };
  return {points(page.Width(), ShortAt(*record, kHorizontalResolution)),
          points(page.Height(), ShortAt(*record, kVerticalResolution))};
}

// The default width of 576 points becomes 576 * 1024 = 589824 units. An empty or inverted page
// rectangle in the record still gives a positive size.
DocSize GetPrintPageSizeDoc(const std::optional<ChartPrintRecord>& record) {
  const FixedSize size = GetPrintPageSize(record);
  // 16.16 points are document units shifted by 6; a page is at least a pixel each way.
  const auto units = [](Fixed points) { return std::max(kDocUnitsPerPixel, int32_t(points >> 6)); };
  return {units(size.width), units(size.height)};
}

// With the default rectangles each side comes to 18, for example 594 - 576 on the right.
PageMargins GetPageMargins(const std::optional<ChartPrintRecord>& record) {
  const Rect page = GetPrintPageRect72(record);
  const Rect paper = GetPrintPaperRect72(record);
  return {int16_t(page.left - paper.left), int16_t(paper.right - page.right),
          int16_t(page.top - paper.top), int16_t(paper.bottom - page.bottom)};
}

void LoadPatternList(int16_t listId, std::array<PatternBytes, kPalettePatterns>& table) {
  // Slots beyond what the list holds, or all of them without a list, stay as they were.
  ByteReader reader(TbxGetResource("PAT#"_cc, listId).Span(), kNativeOrder);
  // A resource of fewer than two bytes counts as an empty list; a count beyond the table is cut to
  // the table's size in the loop.
  const int count = reader.Remaining() >= 2 ? reader.I16() : 0;
  for (int i = 0; i < std::min<int>(count, kPalettePatterns); ++i)
    table[size_t(i)] = TbxGetIndPattern(listId, i + 1);
}

std::optional<ChartPrintRecord> NewDefaultPrintRecord(const ChartArea&) {
  return HostGetPrintRecord();
}

// gChart must be set: it is used here without a test.
void ResetModuleGlobals() {
  gChart->currentArea = nullptr;
  ClearPrivateClipboard(gChart->clipboard);
  gChart->busyNesting = 0;
}

void InitNewArea(ChartArea& area) {
  ResetAreaCoordinates(area);
  // The record has to be in place before the page size and margins are taken from it. A print-only
  // area gets none here, and without one those fall back on the default page.
  if (area.displayMode != AreaDisplayMode::kPrintOnly) area.printRecord = NewDefaultPrintRecord(area);
  AreaDocumentSettings& s = area.settings;
  const DocSize page = GetPrintPageSizeDoc(area.printRecord);
  s.pageWidth = page.width;
  s.pageHeight = page.height;
  const PageMargins margins = GetPageMargins(area.printRecord);
  s.marginLeft = margins.left;
  s.marginRight = margins.right;
  s.marginTop = margins.top;
  s.marginBottom = margins.bottom;
  // The top is the larger number, so the rectangle runs from one page height above zero to one
  // below, and across from 5 to 8 page widths.
  s.documentRect = {s.pageHeight, 5 * s.pageWidth, -s.pageHeight, 8 * s.pageWidth};
  s.position = {s.documentRect.left, s.documentRect.top};
  // Without module globals the grid is off.
  s.gridOn = gChart && (gChart->preferences.options & kPreferGridOnNewAreas);
  LoadPatternList(kChartFillPatterns, s.fillPatterns);
  LoadPatternList(kChartPenPatterns, s.penPatterns);
  area.scrollBarWidth = area.options.inWindow ? 16 : 13;
}

ChartArea* NewAreaFromTemplate() {
  auto area = std::make_unique<ChartArea>();
  area->displayMode = AreaDisplayMode::kByCommand;
  area->options.madeByCommand = true;
  area->hostPort = TbxGetPort();
  // On failure the area is still owned here and is freed on return, before the module's list has
  // seen it.
  if (NewAreaOffscreen(*area) != 0) return nullptr;
  // There may be no template area yet; the new area then keeps its initial event mask and name.
  if (const ChartArea* model = gChart->templateArea) {
    area->eventMask = model->eventMask;
    area->eventProcName = model->eventProcName;
  }
  // It is shown in its own window: what the commands lay out in the view goes there.
  area->hostRect = area->offscreen->portRect;
  InitAreaView(*area);
  area->settings.saveFormat = gChart->preferences.saveFormat;
  // The list owns the area from here on and the local pointer is empty, so the code goes on with
  // the returned one. Only an area in the list can be selected, hence this order.
  ChartArea* made = AddAreaToModuleList(std::move(area));
  SelectCurrentArea(made);
  return made;
}

// Pen and fill go to each kind of data that has a member of that name, so a new kind with a pen is
// covered without a change here. A kind with neither gets just the tag.
void ApplyDefaultShapeAttributes(const ChartArea& area, DrawObject& object) {
  const AreaDocumentSettings& s = area.settings;
  object.tag = s.defaultTag;
  std::visit(
      [&](auto& data) {
        using Data = std::decay_t<decltype(data)>;
        if constexpr (requires { data.pen; }) data.pen = s.defaultPen;
        if constexpr (requires { data.fill; }) data.fill = s.defaultFill;
        if constexpr (std::is_same_v<Data, LineData>) data.endStyle = s.defaultLineEnds;
      },
      object.data);
}

Error AddObjectToArea(ChartArea& area, std::unique_ptr<DrawObject> object) {
  // Tested before numbering, so an object refused here uses up no ids.
  if (area.objects.size() >= kMaxListObjects) return kErrTooManyObjects;
  // A list of one lets NumberObjects number the object and, for a group, its members at all
  // depths.
  ObjectList added;
  added.push_back(std::move(object));
  NumberObjects(area, added);
  return AppendObjectToList(std::move(added.front()), area.objects);
}

void NumberObjects(ChartArea& area, ObjectList& list) {
  for (auto& object : list) {
    if (!object) continue;
    object->id = ++area.settings.objectIdCounter;
    if (ObjectList* members = object->Members()) NumberObjects(area, *members);
  }
}

Error AddObjectListToArea(ChartArea& area, ObjectList&& list) {
  // Remembers where the new objects begin, so that those already in the area keep their ids.
  const size_t first = area.objects.size();
  if (const Error error = AppendObjectList(std::move(list), area.objects)) return error;
  for (size_t at = first; at < area.objects.size(); ++at) {
    DrawObject& object = *area.objects[at];
    object.id = ++area.settings.objectIdCounter;
    if (ObjectList* members = object.Members()) NumberObjects(area, *members);
  }
  return kNoErr;
}

void ClearSelection(ChartArea& area) {
  CommitUndoState(area);
  if (!area.selection) return;
  // A copy, so the list stays valid whatever the removal does to the area's selection.
  const std::vector<DrawObject*> selected = area.selection->members;
  RemoveObjectsWithUndo(area, selected, UndoKind::kObjectsCleared);
  area.eventCode = AreaEventCode::kObjectsRemoved;
}

}  // namespace zq

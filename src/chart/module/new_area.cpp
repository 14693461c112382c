#include "chart/module/new_area.h"

#include <cstring>

#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"

namespace zq {
namespace {

constexpr Rect kDefaultPage{0, 0, 756, 576};
constexpr Rect kDefaultPaper{-18, -18, 774, 594};
constexpr int kPointsPerInch = 72;

// Where the print record keeps what the page needs, in the host's order.
enum PrintRecordOffset : size_t {
  kVerticalResolution = 4,
  kHorizontalResolution = 6,
  kPageRect = 8,
  kPaperRect = 16,
};

int16_t ShortAt(const ChartPrintRecord& record, size_t offset) {
  int16_t value;
  std::memcpy(&value, &record[offset], sizeof value);
  return value;
}

std::optional<Rect> RectAt72(const std::optional<ChartPrintRecord>& record, size_t offset) {
  if (!record) return std::nullopt;
  const int vertical = ShortAt(*record, kVerticalResolution);
  const int horizontal = ShortAt(*record, kHorizontalResolution);
  if (vertical <= 0 || horizontal <= 0) return std::nullopt;
  const auto scaled = [&](size_t at, int resolution) {
    return int(double(ShortAt(*record, offset + at)) * kPointsPerInch / resolution);
  };
  return Rect{scaled(0, vertical), scaled(2, horizontal), scaled(4, vertical),
              scaled(6, horizontal)};
}

}  // namespace

Rect GetPrintPageRect72(const std::optional<ChartPrintRecord>& record) {
  return RectAt72(record, kPageRect).value_or(kDefaultPage);
}

Rect GetPrintPaperRect72(const std::optional<ChartPrintRecord>& record) {
  if (!RectAt72(record, kPageRect)) return kDefaultPaper;
  return RectAt72(record, kPaperRect).value_or(kDefaultPaper);
}

void InitNewArea(ChartArea& area) {
  ResetAreaCoordinates(area);
  if (area.displayMode != AreaDisplayMode::kPrintOnly) area.printRecord = HostGetPrintRecord();
  AreaDocumentSettings& s = area.settings;
  const Rect page = GetPrintPageRect72(area.printRecord);
  const Rect paper = GetPrintPaperRect72(area.printRecord);
  s.pageWidth = std::max(1, page.Width()) * kDocUnitsPerPixel;
  s.pageHeight = std::max(1, page.Height()) * kDocUnitsPerPixel;
  s.marginLeft = int16_t(page.left - paper.left);
  s.marginRight = int16_t(paper.right - page.right);
  s.marginTop = int16_t(page.top - paper.top);
  s.marginBottom = int16_t(paper.bottom - page.bottom);
  s.documentRect = {s.pageHeight, 5 * s.pageWidth, -s.pageHeight, 8 * s.pageWidth};
  s.position = {s.documentRect.left, s.documentRect.top};
  s.gridOn = gChart && (gChart->preferences.options & kPreferGridOnNewAreas);
  for (size_t i = 0; i < kPalettePatterns; ++i) {
    s.fillPatterns[i] = TbxGetIndPattern(kChartFillPatterns, int(i) + 1);
    s.penPatterns[i] = TbxGetIndPattern(kChartPenPatterns, int(i) + 1);
  }
  area.scrollBarWidth = area.inWindow ? 16 : 13;
}

ChartArea* NewAreaFromTemplate() {
  auto area = std::make_unique<ChartArea>();
  area->displayMode = AreaDisplayMode::kByCommand;
  area->madeByCommand = true;
  area->hostPort = TbxGetPort();
  if (const ChartArea* model = gChart->templateArea) {
    area->eventMask = model->eventMask;
    area->eventProcName = model->eventProcName;
  }
  InitNewArea(*area);
  area->settings.saveFormat = gChart->preferences.saveFormat;
  ChartArea* made = AddAreaToModuleList(std::move(area));
  SelectCurrentArea(made);
  return made;
}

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

int16_t AddObjectToArea(ChartArea& area, std::unique_ptr<DrawObject> object) {
  if (area.objects.size() >= kMaxListObjects) return kErrTooManyObjects;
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

}  // namespace zq

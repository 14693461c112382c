// Draws charts on a host of its own, for people who look at them and for the benchmark.
//
//   zq_chart_sheet sheet FILE.png                one chart of every registered kind, 2D and 3D
//   zq_chart_sheet bench CATEGORIES FILE.png     builds and draws a column chart of that many
//                                                categories in 3 series at 800 x 600, and prints
//                                                the seconds it took
//   zq_chart_sheet bench-data CATEGORIES FILE    the bench's values, a category a line
//   zq_chart_sheet edit                          an area with a chart and two shapes in the
//                                                editor's own window on the desktop, until its
//                                                close box
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/events/area_events.h"
#include "chart/module/chart_entry.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/draw_object.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/chart_placement.h"
#include "chartengine/chart_tables.h"
#include "chartengine/commands/command_table.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/system/scoped.h"
#include "platform/ui/frame.h"
#include "platform/ui/windows.h"
#include "png_file.h"
#include "sheet_host.h"

namespace zq {
namespace {

constexpr int kCellWidth = 400, kCellHeight = 300;
constexpr int kColumns = 4;
constexpr int kCaptionHeight = 20;
constexpr int kCellInset = 10;
constexpr int kBenchWidth = 800, kBenchHeight = 600;
constexpr int kBenchSeries = 3;

ChartDataArray Reals(std::vector<double> values) {
  ChartDataArray array;
  // Read before the move, after which `values` no longer tells the count.
  array.count = int32_t(values.size());
  array.reals = std::move(values);
  return array;
}

ChartDataArray Texts(const std::vector<std::string>& texts) {
  ChartDataArray array{.kind = kValueText, .elementSize = 6, .count = int32_t(texts.size())};
  for (const std::string& text : texts) array.texts.emplace_back(Bytes(text.begin(), text.end()));
  return array;
}

// The sheet's data: four quarters of three products.
NewChartSource SheetData(int8_t kind) {
  NewChartSource source;
  source.kind = kind;
  source.categories = Texts({"Q1", "Q2", "Q3", "Q4"});
  source.names = Texts({"Apples", "Pears", "Plums"});
  // The rows follow the order of `names`, with one value for each category: Apples have 42 in Q1.
  for (const std::vector<double>& values :
       {std::vector<double>{42, 55, 38, 61}, {30, 24, 45, 36}, {18, 27, 22, 30}}) {
    ChartSeries series;
    series.values = Reals(values);
    source.series.push_back(series);
  }
  return source;
}

// The bench's data: categories numbered from 1, values that wander between 10 and 110.
NewChartSource BenchData(int32_t categories) {
  NewChartSource source;
  source.kind = kChartColumn;
  std::vector<double> numbers;
  for (int32_t k = 1; k <= categories; ++k) numbers.push_back(k);
  source.categories = Reals(numbers);
  source.names = Texts({"A", "B", "C"});
  // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same values on each run.
  // The seed runs on from one series to the next, so the series differ.
  uint32_t seed = 12345;
  for (int s = 0; s < kBenchSeries; ++s) {
    std::vector<double> values;
    for (int32_t k = 0; k < categories; ++k) {
      seed = seed * 1103515245 + 12345;
      // The high bits give 0 to 99, so values run from 10 to 109. The first seed becomes
      // 3554416254; shifted by 16 that is 54236, which leaves 36 and gives 46.
      values.push_back(10 + (seed >> 16) % 100);
    }
    ChartSeries series;
    series.values = Reals(values);
    source.series.push_back(series);
  }
  return source;
}

// Puts a question to the kind and throws the answer away: only the error kErrKindAnswersNot counts
// as unregistered, and any other result, another error included, as registered.
bool KindIsRegistered(ChartArea& area, int8_t kind) {
  ChartRecord probe;
  probe.kind = kind;
  // The probe is otherwise an empty record, so a kind that is not two-dimensional is given its 3D
  // part before it is asked.
  if (!IsTwoDimensionalKind(kind)) probe.part = Chart3DPart();
  int32_t result = 0;
  return DispatchChartMessage(area, kChartIsHorizontal, {}, result, probe) != kErrKindAnswersNot;
}

// Makes the chart as the module makes a new one, its legend shown, filling `frame`, and draws it
// there.
bool DrawChartInFrame(ChartArea& area, NewChartSource source, const Rect& frame) {
  ChartRecord chart;
  // The chart is made at the origin with the frame's size; only the drawing moves it to its place.
  if (NewChartRecord(area, source, {0, 0, frame.Height(), frame.Width()}, chart) != 0) return false;
  SetChartLegendShown(area, true, chart);
  SetChartFrame(area, {0, 0, frame.Height(), frame.Width()}, chart);
  // Taken from the bounds after the legend and frame are set, so that their corner lands on the
  // frame's. For the sheet's second cell the frame starts at h 410, v 24, and bounds at the origin
  // give just that offset.
  const Point offset = frame.TopLeft() - chart.bounds.TopLeft();
  // Keeps the chart from drawing over neighbouring cells; the clip lasts until the function
  // returns.
  const ScopedClip clip{Region(frame)};
  DrawChartAt(area, 0, offset.h, offset.v, chart);
  return true;
}

// The kinds that a chart can be made of, in the registry's order.
std::vector<ChartKindEntry> SheetKinds() {
  std::vector<ChartKindEntry> kinds;
  for (const ChartKindEntry& entry : ChartKinds())
    if (entry.creatable) kinds.push_back(entry);
  return kinds;
}

int DrawSheet(const char* path) {
  ChartArea area;
  // This area is built directly rather than by a kChartCreate event as in EditArea, so its palette
  // is filled here, before a chart is made in it.
  const std::span<const FillAttributes> palette = ChartFillPalette(area);
  area.fillPalette.assign(palette.begin(), palette.end());
  const std::vector<ChartKindEntry> kinds = SheetKinds();
  // Rounds up, so that a part-filled row counts: 9 kinds in 4 columns give 12 / 4 = 3 rows, and 8
  // give 11 / 4 = 2.
  const int rows = int((kinds.size() + kColumns - 1) / kColumns);
  GWorld sheet(PixelBuffer({0, 0, rows * kCellHeight, kColumns * kCellWidth}, Depth::kColour));
  const ScopedPort port(&sheet);
  int drawn = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    // Cells fill from left to right, then down: k = 5 is column 1, row 1, with its corner at h
    // 400, v 300.
    const Rect cell = Rect::FromSize(
        {int(k % kColumns) * kCellWidth, int(k / kColumns) * kCellHeight}, kCellWidth, kCellHeight);
    TbxFrameRect(cell.Inset(2));
    TbxTextFont(1);
    TbxTextSize(12);
    TbxTextFace(1);
    // A kind that nothing answers for keeps its cell and a caption saying so, but gets no chart
    // and is not counted as drawn.
    const bool registered = KindIsRegistered(area, kinds[k].kind);
    const std::string caption = std::string(kinds[k].name) + (registered ? "" : " (not built)");
    TbxMoveTo(cell.left + kCellInset, cell.top + kCaptionHeight - 4);
    TbxDrawText(caption);
    // The caption's face is undone before the chart is drawn through the same port.
    TbxTextFace(0);
    // Leaves 380 by 266 of the 400 by 300 cell: 10 at either side and below, 24 above for the
    // caption.
    const Rect frame{cell.top + kCaptionHeight + 4, cell.left + kCellInset,
                     cell.bottom - kCellInset, cell.right - kCellInset};
    if (registered && DrawChartInFrame(area, SheetData(kinds[k].kind), frame)) ++drawn;
  }
  if (!WritePngFile(sheet.portBits, path)) return 1;
  // Kinds left undrawn do not make the command fail; only this count shows them.
  std::printf("%d of %zu kinds drawn into %s\n", drawn, kinds.size(), path);
  return 0;
}

// The host's form holds the area until the editor's window takes it.
int EditArea() {
  if (!TbxAttachFrame({.title = "Chart editor"})) return 1;
  InstallChartEngine();
  ChartGlobalsVariable globals;
  if (DispatchChartModuleCall(kChartInitialise, {}, globals, nullptr) != 0) return 1;
  Window* form = TbxNewWindow({.bounds = Rect::FromSize({40, 60}, 640, 480), .title = "Form"});
  TbxSetPort(form);
  // Points gChart at the module's globals for the calls below that are not handed them. Declared
  // after `globals`, it is put back before they are destroyed.
  const ScopedValue current(gChart, globals.get());
  Rect rect = form->portRect;
  const Str255 name("Sheet");
  ObjectId id = 0;
  // The area is created, then activated. Errors are passed over here, because a failed creation
  // shows below as an area that cannot be found.
  for (ChartEvent event : {ChartEvent{kChartCreate, 0, 1, {}, 1}, ChartEvent{kChartActivate, 0}}) {
    // The block only points at these variables, the loop's own event included, so it is built anew
    // for each turn. The area's number comes back through `id`.
    const ChartEventBlock block{&event, &rect, &name, &id};
    IgnoreError(Error(DispatchChartModuleCall(kChartAreaEvent, block, globals, nullptr)));
  }
  ChartArea* area = FindChartArea(id);
  if (!area) return 1;
  ChartRecord chart;
  const Rect frame{0, 0, 260, 360};
  NewChartSource source = SheetData(kChartColumn);
  if (NewChartRecord(*area, source, frame, chart) == 0) {
    SetChartLegendShown(*area, true, chart);
    SetChartFrame(*area, frame, chart);
    // The size must be read from the chart here, before the chart is moved into its object.
    const Rect at = Rect::FromSize(area->viewRect.TopLeft() + Point{20, 20}, chart.bounds.Width(),
                                   chart.bounds.Height());
    IgnoreError(Error(
        AddObjectToArea(*area, NewChartObject(ScreenToDocRect(*area, at), std::move(chart)))));
  }
  // The shapes start 300 below the view's corner. A chart placed at 20 with a height of 260 ends
  // at 280, so they stand clear of it.
  const Point o = area->viewRect.TopLeft();
  IgnoreError(Error(AddObjectToArea(
      *area, NewShapeObjectRecord(
                 ScreenToDocRect(*area, {o.v + 300, o.h + 40, o.v + 360, o.h + 160}), 0))));
  IgnoreError(Error(AddObjectToArea(
      *area,
      NewArcObject(ScreenToDocRect(*area, {o.v + 300, o.h + 200, o.v + 370, o.h + 300}), 0, 360))));
  // The whole editing session takes place inside this call: the lines after it take down the
  // module, the form and the frame, in that order.
  IgnoreError(Error(DispatchMenuCommand(*area, kChartFileMenu, kFileOwnWindowItem)));
  IgnoreError(Error(DispatchChartModuleCall(kChartTerminate, {}, globals, nullptr)));
  TbxDisposeWindow(form);
  TbxDetachFrame();
  return 0;
}

int RunBench(int32_t categories, const char* path) {
  ChartArea area;
  const std::span<const FillAttributes> palette = ChartFillPalette(area);
  area.fillPalette.assign(palette.begin(), palette.end());
  GWorld picture(PixelBuffer({0, 0, kBenchHeight, kBenchWidth}, Depth::kColour));
  const ScopedPort port(&picture);
  // The time covers making the data, building the chart and drawing it, but not the palette, the
  // canvas or the PNG file.
  const auto start = std::chrono::steady_clock::now();
  const bool drawn = DrawChartInFrame(area, BenchData(categories), picture.portRect);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!drawn || !WritePngFile(picture.portBits, path)) return 1;
  std::printf("%.4f\n", seconds);
  return 0;
}

// Uses the same BenchData as RunBench, so another program can chart equal values. Each line holds
// the category and its three values; the first begins "1 46".
int WriteBenchData(int32_t categories, const char* path) {
  const NewChartSource source = BenchData(categories);
  std::ofstream out(path);
  for (int32_t k = 0; k < categories; ++k) {
    out << k + 1;
    for (const ChartSeries& series : source.series) out << ' ' << series.values.reals[size_t(k)];
    out << '\n';
  }
  return out ? 0 : 1;
}

}  // namespace
}  // namespace zq

int main(int argc, char** argv) {
  // Declared first, so that the host answers before the first call to the module and until the
  // last one has returned.
  const zq::SheetHost host;
  // The module's resources (the picture chart's pictures), when they lie beside the program.
  if (zq::TbxOpenApplicationResFile(zq::TbxApplicationResFilePath()) == zq::kNoResFile)
    std::fprintf(stderr, "no resource file beside the program: pictures are left out\n");
  // The sheet and the bench never call InstallChartEngine, so the kinds must be registered here
  // before a command runs.
  zq::RegisterChartKinds();
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "sheet" && argc == 3) return zq::DrawSheet(argv[2]);
  if (command == "edit" && argc == 2) return zq::EditArea();
  if ((command == "bench" || command == "bench-data") && argc == 4) {
    const long categories = std::strtol(argv[2], nullptr, 10);
    // strtol gives 0 for text without a number, and its largest value on overflow, so both are
    // refused here. The exit code is 2 for bad arguments and 1 for work that failed.
    if (categories < 1 || categories > 32767) return 2;
    return command == "bench" ? zq::RunBench(int32_t(categories), argv[3])
                              : zq::WriteBenchData(int32_t(categories), argv[3]);
  }
  std::fprintf(
      stderr,
      "usage: zq_chart_sheet sheet FILE.png | bench N FILE.png | bench-data N FILE | edit\n");
  return 2;
}

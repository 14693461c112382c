#include "hostile/chart_files.h"

#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/documents/document_files.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/clipboard.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/kinds2d/circular_chart.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/port_guards.h"

namespace zq::hostile {
namespace {

// Tails are a few bytes; longer inputs only add bytes that are cut.
constexpr size_t kLongestTail = 16;

// A document and a blob of every object type, written once in each byte order.
const std::array<Bytes, 4>& SpecimenChartFiles() {
  static const std::array<Bytes, 4> files = [] {
    ChartArea area;
    area.objects.push_back(NewShapeObjectRecord({0, 0, -20480, 30720}, 4096));
    area.objects.push_back(NewLineObject({0, 0}, {10240, -10240}));
    area.objects.push_back(NewPolygonObject({{0, 0}, {5120, 0}, {0, -5120}}, true));
    area.objects.push_back(NewArcObject({0, 0, -10240, 10240}, 0, 90));
    ObjectList members;
    members.push_back(NewLineObject({0, 0}, {1024, 1024}));
    members.push_back(NewShapeObjectRecord({0, 0, -1024, 1024}, 0));
    area.objects.push_back(NewGroupObject(std::move(members)));
    std::array<Bytes, 4> made;
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const size_t at = order == ByteOrder::kLittle ? 0 : 2;
      made[at] = WriteDocumentContents(area, order).ValueOr({});
      IgnoreError(WriteBlob(area, true, &area.objects, made[at + 1], order));
    }
    return made;
  }();
  return files;
}

// Chart documents and blobs from files and picture fields: the input patches a sound one, three
// bytes a patch (where, in two bytes, then the new byte), and the first byte picks which. A read
// that fails leaves the area as it was.
void TryChartDocuments(ByteSpan input) {
  if (input.empty()) return;
  Bytes file = SpecimenChartFiles()[input[0] % 4];
  if (file.empty()) return;
  for (size_t at = 1; at + 3 <= input.size(); at += 3)
    file[((size_t(input[at]) << 8) | input[at + 1]) % file.size()] = input[at + 2];
  // Every few inputs, also cut the file where the last patch points.
  if (input[0] & 0x80) file.resize(((size_t(input.back()) << 4) | input[0]) % file.size());
  ChartArea area;
  area.objects.push_back(NewLineObject({0, 0}, {1024, 1024}));
  const Error loaded =
      input[0] % 2 ? LoadAreaContentsFromBlob(area, false, file) : LoadChartDocument(area, file);
  if (loaded) {
    EXPECT_EQ(area.objects.size(), 1u) << "a failed read changed the area";
  }
  // The input itself as a picture file, pasted as an area imports it.
  if (const std::optional<Bytes> picture = DecodePictureFile(input)) {
    EXPECT_EQ(picture->size(), input.size() - kPictureFileHeaderSize);
    ChartArea imported;
    IgnoreError(PasteBlobOrPicture(imported, false, *picture));
  }
}

void TryThreeDimensionalTails(ByteSpan input) {
  if (input.size() > kLongestTail) return;
  RegisterChartKinds();
  GWorld world(PixelBuffer({0, 0, 60, 80}, Depth::kColour));
  const ScopedPort port(&world);
  // One kind an input, by its last byte, so that each byte also reaches every kind.
  constexpr int8_t kKinds[] = {kChart3DColumn, kChart3DLine,   kChart3DArea,
                               kChartSurface,  kChartTriangle, kChartSpike};
  ChartArea area;
  ChartRecord chart;
  chart.kind = kKinds[input.empty() ? 0 : input.back() % std::size(kKinds)];
  Chart3DPart part;
  for (LabelBlock& labels : part.labels) labels.placement = 0;
  chart.part = part;
  chart.plot = {0, 0, 50, 70};
  chart.categories = {.count = 3, .reals = {1, 2, 3}};
  chart.seriesNames = {.count = 2, .reals = {1, 2}};
  chart.series = {{.values = {.count = 3, .reals = {5, -2, 9}}},
                  {.values = {.count = 3, .reals = {1, 7, 3}}}};
  chart.formatVersion = input.empty() ? 0 : input[0] % 3;
  const Bytes tail(input.begin(), input.end());
  if (LoadChartRecordTail(area, &tail, chart) != 0) return;
  int32_t result = 0;
  (void)DispatchChartMessage(area, kChartDraw, int32_t(0), result, chart);
  (void)DispatchChartMessage(area, kChartHitTest, Point{35, 25}, result, chart);
}

// The stored tails of the 2D kinds, in either order, and loaded into a chart of each kind that is
// then laid out and hit.
void TryChartKindTails(ByteSpan input) {
  for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
    for (const int32_t version : {0, 2}) {
      PieTail pie;
      (void)ReadPieTail(input, version, order, pie);
    }
    XYTail xy;
    (void)ReadXYTail(input, order, xy);
    int16_t word = 0;
    (void)ReadCircularTail(input, order, word);
  }
  RegisterChartKinds();
  const Bytes tail(input.begin(), input.end());
  for (const int8_t kind : {kChartArea, kChartLine, kChartPie, kChartCircular, kChartXY}) {
    ChartArea area;
    ChartRecord chart;
    chart.kind = kind;
    chart.part = Chart2DPart();
    for (int s = 0; s < 2; ++s) {
      ChartSeries series;
      series.values.count = 3;
      series.values.reals = {1, double(s) + 2, 3};
      chart.series.push_back(series);
    }
    chart.categories = chart.series[0].values;
    chart.frame = {0, 0, 100, 100};
    int32_t result = 0;
    if (DispatchChartMessage(area, kChartSizeRecord, &tail, result, chart) != 0) continue;
    (void)DispatchChartMessage(area, kChartRecompute, {}, result, chart);
    (void)DispatchChartMessage(area, kChartHitTest, Point{50, 50}, result, chart);
  }
}

}  // namespace

void TryChartFiles(ByteSpan input) {
  // Chart data pasted or linked as a table in text.
  ChartArea area;
  const Bytes table(input.begin(), input.end());
  std::vector<ChartSeries> series;
  ChartDataArray labels, titles, values;
  (void)ImportChartTableFromText(area, &table, series, labels, titles);
  (void)ImportSeriesFromText(area, &table, 1, 2, 3, labels, titles, values);
  TryChartKindTails(input);
  // The tail of each 3D kind as a chart document brings it: sized, laid out, drawn, hit.
  TryThreeDimensionalTails(input);
  TryChartDocuments(input);
}

}  // namespace zq::hostile

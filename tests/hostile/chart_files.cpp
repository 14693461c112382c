#include "hostile/chart_files.h"

#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/documents/chart_blob.h"
#include "chart/documents/chart_document.h"
#include "chart/documents/document_files.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/draw_object.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/commands/command_table.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/kinds2d/circular_chart.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/kinds3d/projection.h"
#include "platform/graphics/gworld.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"

namespace zq::hostile {
namespace {

// Tails are a few bytes; longer inputs only add bytes that are cut.
constexpr size_t kLongestTail = 16;

constexpr int8_t kEveryChartKind[] = {kChartArea,     kChartColumn,   kChartPicture, kChartLine,
                                      kChartMarkers,  kChartPie,      kChartCircular, kChartXY,
                                      kChart3DColumn, kChart3DLine,   kChart3DArea,  kChartSurface,
                                      kChartTriangle, kChartSpike};
constexpr int32_t kPixel = kDocUnitsPerPixel;

DocRect PixelRect(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

ObjectList ShapeSpecimens() {
  ObjectList objects;
  objects.push_back(NewShapeObjectRecord({0, 0, -20480, 30720}, 4096));
  objects.push_back(NewLineObject({0, 0}, {10240, -10240}));
  objects.push_back(NewPolygonObject({{0, 0}, {5120, 0}, {0, -5120}}, true));
  objects.push_back(NewArcObject({0, 0, -10240, 10240}, 0, 90));
  ObjectList members;
  members.push_back(NewLineObject({0, 0}, {1024, 1024}));
  members.push_back(NewShapeObjectRecord({0, 0, -1024, 1024}, 0));
  objects.push_back(NewGroupObject(std::move(members)));
  objects.back()->angle = 30;
  return objects;
}

// A text, a picture and a bitmap, each once upright and once turned.
ObjectList MediaSpecimens() {
  ObjectList objects;
  for (const int16_t angle : {0, 30}) {
    auto text = NewTextObjectRecord(OwnedTextRecord(NewStyledTextRecord({}, {})),
                                    PixelRect(2, 2, 20, 60));
    SetTextRecordText("Text\rlines", std::get<TextData>(text->data).text.get());
    objects.push_back(std::move(text));
    PicHandle recorded = TbxOpenPicture({0, 0, 10, 20});
    TbxPaintRect({0, 0, 10, 20});
    TbxClosePicture();
    objects.push_back(NewPictureObject(Bytes(recorded.Span().begin(), recorded.Span().end()),
                                       PixelRect(24, 2, 34, 22)));
    TbxKillPicture(recorded);
    auto bitmap = std::make_unique<DrawObject>();
    bitmap->type = DrawObjectType::kBitmap;
    bitmap->bounds = PixelRect(40, 2, 42, 18);
    BitmapData bits;
    bits.bitmap.bits = Bytes{0xF0, 0x0F, 0x0F, 0xF0};
    bits.bitmap.rowBytes = 2;
    bits.bitmap.bounds = {0, 0, 2, 16};
    bits.source = {0, 0, 2, 16};
    bitmap->data = std::move(bits);
    objects.push_back(std::move(bitmap));
    for (size_t k = objects.size() - 3; k < objects.size(); ++k) objects[k]->angle = angle;
  }
  return objects;
}

// A chart of the kind over three categories and four series (two pairs for the kinds that take
// them so), with its legend.
ObjectList ChartSpecimen(ChartArea& area, int8_t kind) {
  NewChartSource source{.kind = kind};
  for (int s = 0; s < 4; ++s) {
    ChartSeries series;
    series.values = {.count = 3, .reals = {1.0 + s, 5.0 - s, 90.0 * s}};
    source.series.push_back(std::move(series));
  }
  source.categories = {.count = 3, .reals = {1, 2, 3}};
  source.names = {.count = 4, .reals = {1, 2, 3, 4}};
  ObjectList objects;
  ChartRecord chart;
  if (NewChartRecord(area, source, {0, 0, 60, 80}, chart) != 0) return objects;
  chart.legend.shown = 1;
  objects.push_back(NewChartObject(PixelRect(0, 0, 60, 80), std::move(chart)));
  return objects;
}

// A 3D chart at the ends of what a document may hold: heights far beyond its box both ways, the
// view angles at the ends of their range, a frame as tall as a document may make it and a stored
// view whose box stands upside down.
ObjectList Hostile3DSpecimen(ChartArea& area) {
  ObjectList objects = ChartSpecimen(area, kChart3DColumn);
  if (objects.empty()) return objects;
  ChartRecord& chart = std::get<ChartRecord>(objects.front()->data);
  chart.series[0].values = {.count = 3, .reals = {8.5e9, -1.3e11, 1e308}};
  chart.series[1].values = {.count = 3, .reals = {-1e308, 1e-300, 3}};
  chart.automatic = {0, 0, 1, 1};
  chart.axisMinimum = -1;
  chart.axisMaximum = 1;
  chart.frame = {0, 0, 30000, 300};
  Chart3DPart& part = Part3D(chart);
  part.viewAngle = INT32_MIN;
  part.elevation = INT32_MAX;
  ProjectionBlock view = LoadProjection(part);
  view.ymax = -IntToFixed(8192);
  view.ymin = IntToFixed(8192);
  StoreProjection(part, view);
  return objects;
}

// The objects as a document and as a blob, each in both byte orders: four files, documents at
// the even places.
void AppendChartFiles(ObjectList objects, std::vector<Bytes>& made) {
  ChartArea area;
  area.objects = std::move(objects);
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    made.push_back(WriteDocumentContents(area, order).ValueOr({}));
    Bytes blob;
    IgnoreError(WriteBlob(area, true, &area.objects, blob, order));
    made.push_back(std::move(blob));
  }
}

const std::vector<Bytes>& SpecimenChartFiles() {
  static const std::vector<Bytes> files = [] {
    InstallChartEngine();
    GWorld world(PixelBuffer({0, 0, 60, 80}, Depth::kColour));
    const ScopedPort port(&world);
    std::vector<Bytes> made;
    AppendChartFiles(ShapeSpecimens(), made);
    AppendChartFiles(MediaSpecimens(), made);
    for (const int8_t kind : kEveryChartKind) {
      ChartArea maker;
      AppendChartFiles(ChartSpecimen(maker, kind), made);
    }
    return made;
  }();
  return files;
}

const std::vector<Bytes>& Hostile3DChartFiles() {
  static const std::vector<Bytes> files = [] {
    InstallChartEngine();
    GWorld world(PixelBuffer({0, 0, 60, 80}, Depth::kColour));
    const ScopedPort port(&world);
    std::vector<Bytes> made;
    ChartArea maker;
    AppendChartFiles(Hostile3DSpecimen(maker), made);
    return made;
  }();
  return files;
}

// What a read area must stand: drawn, hit, written again as a document and as a blob, and each
// read back whole.
void TryLoadedArea(ChartArea& area) {
  GWorld world(PixelBuffer({0, 0, 60, 80}, Depth::kColour));
  const ScopedPort port(&world);
  area.contentRect = area.viewRect = {0, 0, 60, 80};
  for (const auto& object : area.objects)
    if (object) DrawObjectByType(area, *object);
  for (const Point point : {Point{5, 5}, Point{30, 20}, Point{70, 50}})
    (void)PickObjectAtPoint(area, point, area.objects);
  const size_t count = area.objects.size();
  const Result<Bytes> document = WriteDocumentContents(area);
  ASSERT_TRUE(document) << "a document that was read is written again";
  ChartArea again;
  EXPECT_EQ(LoadChartDocument(again, *document), kNoErr) << "what is written reads back";
  EXPECT_EQ(again.objects.size(), count);
  Bytes blob;
  ASSERT_EQ(WriteBlob(area, true, &area.objects, blob), kNoErr);
  ChartArea fromBlob;
  EXPECT_EQ(LoadAreaContentsFromBlob(fromBlob, false, blob), kNoErr);
  EXPECT_EQ(fromBlob.objects.size(), count);
}

// One of the files, patched by the input: three bytes a patch (where, in two bytes, then the new
// byte) after the first, whose high bit also cuts it. A read that fails leaves the area as it was;
// one that succeeds gives an area that can be drawn, hit, written and read again.
void TryPatchedChartFile(const std::vector<Bytes>& files, size_t which, ByteSpan input) {
  which %= files.size();
  Bytes file = files[which];
  if (file.empty()) return;
  for (size_t at = 1; at + 3 <= input.size(); at += 3)
    file[((size_t(input[at]) << 8) | input[at + 1]) % file.size()] = input[at + 2];
  // Every few inputs, also cut the file where the last patch points.
  if (input[0] & 0x80) file.resize(((size_t(input.back()) << 4) | input[0]) % file.size());
  ChartArea area;
  area.objects.push_back(NewLineObject({0, 0}, {1024, 1024}));
  const Error loaded =
      which % 2 ? LoadAreaContentsFromBlob(area, false, file) : LoadChartDocument(area, file);
  if (loaded) {
    EXPECT_EQ(area.objects.size(), 1u) << "a failed read changed the area";
  } else {
    TryLoadedArea(area);
  }
}

// Chart documents and blobs from files and picture fields: the first byte picks the specimen (its
// low six bits); the 3D chart at the ends of its ranges comes patched by every input.
void TryChartDocuments(ByteSpan input) {
  if (input.empty()) return;
  const std::vector<Bytes>& specimens = SpecimenChartFiles();
  TryPatchedChartFile(specimens, input[0] & 0x7F, input);
  TryPatchedChartFile(Hostile3DChartFiles(), input[0], input);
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

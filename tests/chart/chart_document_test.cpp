#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "chart/documents/chart_document.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/kind_registry.h"
#include "chart/objects/object_drawing.h"
#include "platform/graphics/picture.h"
#include "platform/memory/byte_writer.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/stored_area.h"
#include "support/hex.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;

PenAttributes Pen(PackedColour colour, int16_t width) {
  PenAttributes pen;
  pen.colour = colour;
  pen.width = width;
  return pen;
}

// A text of two runs whose characters 7 to 9 show a field.
std::unique_ptr<DrawObject> TextWithLink() {
  auto* record = new TextEdit{.destRect = {0, 0, 20, 100}, .viewRect = {0, 0, 20, 100}};
  record->text = "Units: 42";
  record->runs = {{0, {{.font = 3, .size = 12, .face = 1}, {0xFFFF, 0, 0}}},
                  {7, {{.font = 4, .size = 14}, {0, 0, 0xFFFF}}}};
  record->justification = Justification::kCentre;
  record->wraps = false;
  auto text = NewTextObjectRecord(OwnedTextRecord(record),
                                  {30 * kPixel, 50 * kPixel, 10 * kPixel, 150 * kPixel});
  auto& data = std::get<TextData>(text->data);
  data.links.push_back({.start = 8, .length = 2, .table = 3, .field = 4, .firstPart = "[T]F1"});
  data.frame = Pen(0x00FF0000, 512);
  return text;
}

// A picture header in the machine's order (size, then the frame 0, 0, 10, 20) and an end mark.
Bytes SmallPicture() {
  ByteWriter out(kNativeOrder);
  for (const int16_t value : {12, 0, 0, 10, 20}) out.I16(value);
  out.U8(0x00);
  out.U8(0xFF);
  return out.Finish();
}

// Two rows of two bytes over 16 pixels, of which the left 8 are shown, tinted red.
std::unique_ptr<DrawObject> TwoRowBitmap() {
  auto object = std::make_unique<DrawObject>();
  object->type = DrawObjectType::kBitmap;
  object->bounds = {2 * kPixel, 0, 0, 8 * kPixel};
  BitmapData data;
  data.bitmap.bits = Bytes{0xF0, 0x00, 0x0F, 0x00};
  data.bitmap.rowBytes = 2;
  data.bitmap.bounds = {0, 0, 2, 16};
  data.reserved = {1, 2, 3, 4, 5, 6, 7, 8};
  data.source = {0, 0, 2, 8};
  data.reserved90 = 0x5A;
  data.colourMode = 2;
  data.colour = 0xFF000000;
  object->data = std::move(data);
  return object;
}

// A chart with two series over three text categories, a legend of two entries, a title and a
// tail of the kind's; 3D when asked.
std::unique_ptr<DrawObject> ChartWithData(bool threeD) {
  ChartRecord chart;
  chart.kind = threeD ? kChart3DColumn : kChartColumn;
  chart.frame = {0, 0, 100, 200};
  chart.dataMaximum = 42.5;
  chart.tips.valueFormat.text = "###0.00";
  chart.tips.procedureName = "OnTip";
  chart.categories.kind = kValueText;
  chart.categories.elementSize = 6;
  chart.categories.count = 3;
  chart.categories.texts = {Bytes{'J', 'a', 'n'}, Bytes{'F', 'e', 'b'}, std::nullopt};
  for (int i = 0; i < 2; ++i) {
    ChartSeries series;
    series.sourceField = int16_t(i + 2);
    series.values.count = 3;
    series.values.reals = {1.5 * i, -2.25, 1e10};
    chart.series.push_back(series);
    chart.seriesFills.push_back(FillAttributes{.kind = 1, .colour = 0x11223300});
    chart.seriesPens.push_back(PenAttributes{});
    chart.legend.entries.push_back(
        {.fill = chart.seriesFills.back(), .text = Bytes{'S', uint8_t('1' + i)}});
  }
  chart.seriesNames.kind = kValueInteger;
  chart.seriesNames.elementSize = 2;
  chart.seriesNames.count = 2;
  chart.seriesNames.raw = {7, 0, 0xFF, 0x7F};
  if (threeD) {
    Chart3DPart part;
    part.projection[5] = -77;
    part.titles[2].title = Bytes{'D', 'e', 'p', 't', 'h'};
    chart.part = part;
  } else {
    Chart2DPart part;
    part.crossingValue = 3.75;
    part.labels[1].format.text = "0%";
    part.titles[0].title = Bytes{'M', 'o', 'n', 't', 'h'};
    part.labelFills.push_back(FillAttributes{});
    chart.part = part;
  }
  chart.tail = Bytes{1, 2, 3, 4, 5};
  auto object = std::make_unique<DrawObject>();
  object->type = DrawObjectType::kChart;
  object->bounds = {100 * kPixel, 0, 0, 200 * kPixel};
  object->data = std::move(chart);
  return object;
}

// One object of every kind the documents store, a linked one and a nested group among them.
void AddEveryKind(ChartArea& area) {
  auto rect = NewShapeObjectRecord({10 * kPixel, 0, 0, 20 * kPixel}, 4 * kPixel);
  std::get<RectangleData>(rect->data).pen = Pen(0xFF000000, 2048);
  std::get<RectangleData>(rect->data).fill.kind = 2;
  std::get<RectangleData>(rect->data).fill.pattern = {1, 2, 3, 4, 5, 6, 7, 8};
  rect->id = 1;
  rect->link = ObjectLinkExtension{77, 0x50494354, "Sales picture"};
  area.objects.push_back(std::move(rect));
  auto polygon = NewPolygonObject({{0, 0}, {5 * kPixel, 9 * kPixel}, {-3, 7}}, true);
  polygon->id = 2;
  polygon->angle = -45;
  area.objects.push_back(std::move(polygon));
  auto arc = NewArcObject({30 * kPixel, 0, 0, 40 * kPixel}, 15, 200);
  arc->id = 3;
  area.objects.push_back(std::move(arc));
  ObjectList members;
  members.push_back(NewLineObject({1, 2}, {300 * kPixel, -4}));
  std::get<LineData>(members.back()->data).arrows = kArrowsAtBoth;
  members.back()->id = 5;
  ObjectList inner;
  inner.push_back(NewShapeObjectRecord({1, 1, 0, 2}, 0));
  inner.back()->id = 7;
  members.push_back(NewGroupObject(std::move(inner)));
  members.back()->id = 6;
  auto group = NewGroupObject(std::move(members));
  group->id = 4;
  area.objects.push_back(std::move(group));
  area.objects.push_back(TextWithLink());
  area.objects.back()->id = 8;
  area.objects.push_back(
      NewPictureObject(SmallPicture(), {40 * kPixel, 0, 20 * kPixel, 40 * kPixel}));
  auto& picture = std::get<PictureData>(area.objects.back()->data);
  picture.table = 2;
  picture.field = 5;
  area.objects.back()->id = 9;
  area.objects.push_back(TwoRowBitmap());
  area.objects.back()->id = 10;
  area.objects.push_back(ChartWithData(false));
  area.objects.back()->id = 11;
  area.objects.push_back(ChartWithData(true));
  area.objects.back()->id = 12;
  area.publishedItems.push_back({12, "Totals", {1, 7}});
  area.settings.zoom = 2 * kFixedOne;
  area.settings.gridOn = true;
  area.settings.currentTool = 5;
}

Bytes Written(const ChartArea& area, ByteOrder order = kNativeOrder) {
  Result<Bytes> bytes = WriteDocumentContents(area, order);
  EXPECT_TRUE(bytes.Ok());
  return bytes.Ok() ? *bytes : Bytes();
}

TEST(ChartDocument, AnEmptyAreaHasItsExactLayout) {
  ChartArea area;
  area.printRecord = ChartPrintRecord{};
  const Bytes bytes = Written(area);
  ASSERT_EQ(bytes.size(), 906u);
  const Bytes start(bytes.begin(), bytes.begin() + 18);
  EXPECT_EQ(start, (Bytes{'C', 'D', 'T', 'C', 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xFA, 0x02, 0, 0}));
  // The settings' transform: its kind byte (1, the identity), a spare byte, then the matrix
  // 1.0, 0, 0, 1.0 and two translations of 0, in 16.16.
  const Bytes transform(bytes.begin() + 18 + 27, bytes.begin() + 18 + 53);
  EXPECT_EQ(transform,
            (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytes[18 + 759], 0) << "the save format";
  EXPECT_EQ(bytes[18 + 760], 1) << "the save prompt";
  area.objects.push_back(NewShapeObjectRecord({0, 0, 0, 0}, 0));
  EXPECT_EQ(Written(area).size(), 906u + 68);
}

// The area's print record is kept with the document, byte for byte; a length beyond a print
// record's, or a record cut short, is refused.
TEST(ChartDocument, ThePrintRecordIsKeptAndItsLengthChecked) {
  ChartArea area;
  ChartPrintRecord record{};
  for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(i + 1);
  area.printRecord = record;
  const Bytes bytes = Written(area);
  ChartArea loaded;
  ASSERT_EQ(LoadChartDocument(loaded, bytes), kNoErr);
  ASSERT_TRUE(loaded.printRecord);
  EXPECT_EQ(*loaded.printRecord, record);
  EXPECT_EQ(Written(loaded), bytes);

  constexpr size_t kPrintLength = 18 + 762;  // after the header and the area's settings
  ASSERT_EQ(bytes[kPrintLength] | bytes[kPrintLength + 1] << 8, int(record.size()));
  Bytes tooLong = bytes;
  tooLong[kPrintLength] = uint8_t(record.size() + 1);
  ChartArea refused;
  EXPECT_EQ(LoadChartDocument(refused, tooLong), kErrChartDocumentDamaged);
  const Bytes cut(bytes.begin(), bytes.begin() + kPrintLength + 2 + 60);
  EXPECT_EQ(LoadChartDocument(refused, cut), kErrChartReadPastEnd);
  EXPECT_FALSE(refused.printRecord);
}

TEST(ChartDocument, EveryKindSurvivesSavingAndLoadingTwice) {
  test::ChartTestHost host;
  ChartArea area;
  AddEveryKind(area);
  const Bytes first = Written(area);
  ChartArea second;
  ASSERT_EQ(LoadChartDocument(second, first), kNoErr);
  const Bytes again = Written(second);
  ChartArea third;
  ASSERT_EQ(LoadChartDocument(third, again), kNoErr);
  EXPECT_EQ(Written(third), again);
  EXPECT_EQ(again, first);
  ASSERT_EQ(third.objects.size(), 9u);
  EXPECT_EQ(std::get<ChartRecord>(third.objects[7]->data),
            std::get<ChartRecord>(area.objects[7]->data));
  EXPECT_EQ(std::get<ChartRecord>(third.objects[8]->data),
            std::get<ChartRecord>(area.objects[8]->data));
  const auto& text = std::get<TextData>(third.objects[4]->data);
  ASSERT_TRUE(text.text);
  EXPECT_EQ(text.text->text, "Units: 42");
  EXPECT_EQ(text.text->runs, std::get<TextData>(area.objects[4]->data).text->runs);
  EXPECT_EQ(text.text->justification, Justification::kCentre);
  EXPECT_FALSE(text.text->wraps);
  EXPECT_EQ(text.links, std::get<TextData>(area.objects[4]->data).links);
  EXPECT_EQ(text.frame, Pen(0x00FF0000, 512));
  EXPECT_EQ(std::get<PictureData>(third.objects[5]->data).picture, SmallPicture());
  EXPECT_EQ(std::get<PictureData>(third.objects[5]->data).field, 5);
  const auto& bitmap = std::get<BitmapData>(third.objects[6]->data);
  EXPECT_EQ(bitmap.bitmap.bits, (Bytes{0xF0, 0x00, 0x0F, 0x00}));
  EXPECT_EQ(bitmap.reserved, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(bitmap.reserved90, 0x5A);
  EXPECT_EQ(third.objects[0]->link->name.View(), "Sales picture");
  EXPECT_EQ(std::get<RectangleData>(third.objects[0]->data).fill.pattern,
            (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(std::get<PolygonData>(third.objects[1]->data).points.size(), 3u);
  EXPECT_EQ(third.objects[1]->angle, -45);
  EXPECT_NE(FindObjectById(third.objects, true, 7), nullptr);
  EXPECT_EQ(third.publishedItems, area.publishedItems);
  EXPECT_EQ(third.settings.zoom, 2 * kFixedOne);
  EXPECT_EQ(third.settings.currentTool, 5);

  // The other order holds the same; run-time flags are not kept.
  area.objects[2]->flags |= kObjectSelected | kObjectPicked;
  ChartArea swapped;
  ASSERT_EQ(LoadChartDocument(swapped, Written(area, ByteOrder::kBig)), kNoErr);
  EXPECT_EQ(Written(swapped), first);
}

// The header and area section of a big-endian document of version 8 at 50 %, without a print
// record.
void BigEndianArea(ByteWriter& out) {
  out.Text("CTDC");
  out.I32(8);
  out.Zeros(6);
  out.I32(762);
  test::WriteHalfZoomAreaSection(out);
  out.I16(0);  // no print record: the host's
}

// A big-endian document, written out field by field.
TEST(ChartDocument, ReadsAHandBuiltBigEndianDocument) {
  test::ChartTestHost host;
  ByteWriter out(ByteOrder::kBig);
  BigEndianArea(out);
  out.I16(2);
  out.I32(64);  // a red rectangle
  out.U8(5);
  out.U8(0);
  out.U16(kObjectHidden | kObjectSelected);
  out.I32(1);
  out.I32(99);
  for (const int32_t side : {10240, 1024, -5120, 20480}) out.I32(side);
  out.I16(30);
  out.U8(1), out.U8(0), out.U32(0xFF000000), out.U16(10000), out.Zeros(6), out.I16(3072);
  out.U8(0), out.U8(0), out.U32(0), out.Zeros(8);
  out.I32(2048);
  out.I32(64);  // a line
  out.U8(8);
  out.U8(0);
  out.U16(0);
  out.I32(2);
  out.I32(0);
  out.Zeros(16);
  out.I16(0);
  out.U8(1), out.U8(0), out.U32(0), out.U16(10000), out.Zeros(6), out.I16(256);
  out.U8(1);
  out.U8(kArrowAtEnd);
  for (const int32_t value : {100, 200, -300, 400}) out.I32(value);
  out.I16(0);
  host.printRecord = ChartPrintRecord{};
  host.printRecord->at(0) = 3;

  ChartArea area;
  ASSERT_EQ(LoadChartDocument(area, out.View()), kNoErr);
  EXPECT_EQ(area.settings.zoom, 0x8000);
  EXPECT_EQ(area.settings.scaleH, 0x200000);
  EXPECT_EQ(area.settings.gridStep, 2048);
  EXPECT_EQ(area.settings.rulerSubdivisions, 8);
  ASSERT_TRUE(area.printRecord);
  EXPECT_EQ(area.printRecord->at(0), 3) << "the host's print record";
  ASSERT_EQ(area.objects.size(), 2u);
  const DrawObject& rect = *area.objects[0];
  EXPECT_EQ(rect.flags, kObjectHidden);
  EXPECT_EQ(rect.tag, 99);
  EXPECT_EQ(rect.bounds, (DocRect{10240, 1024, -5120, 20480}));
  EXPECT_EQ(rect.angle, 30);
  const auto& data = std::get<RectangleData>(rect.data);
  EXPECT_EQ(data.pen.colour, 0xFF000000u);
  EXPECT_EQ(data.pen.Shade(), 10000);
  EXPECT_EQ(data.pen.width, 3072);
  EXPECT_EQ(data.corner, 2048);
  const auto& line = std::get<LineData>(area.objects[1]->data);
  EXPECT_EQ(line.start, (DocPoint{200, 100}));
  EXPECT_EQ(line.end, (DocPoint{400, -300}));
  EXPECT_EQ(line.arrows, kArrowAtEnd);
}

// The published items in each order, by hand: a count, then each item's id, its name in 32
// bytes, and the count and ids of its objects.
TEST(ChartDocument, PublishedItemsAreStoredInTheDocumentsOrder) {
  ChartArea area;
  ASSERT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {1, 1})), kNoErr);
  ASSERT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {2, 2})), kNoErr);
  const std::vector<PublishedItem> items = {{0x01020304, "Both", {1, 2}}};
  const std::string name = "04 'Both'" + std::string(2 * 27, '0');
  const struct {
    ByteOrder order;
    std::string stored;
  } cases[] = {
      {ByteOrder::kBig, "0001 01020304 " + name + " 0002 00000001 00000002"},
      {ByteOrder::kLittle, "0100 04030201 " + name + " 0200 01000000 02000000"},
  };
  for (const auto& [order, stored] : cases) {
    EXPECT_EQ(WritePublishedSection(items, order), test::Hex(stored)) << stored;
    std::vector<PublishedItem> read;
    ASSERT_EQ(ReadPublishedListSection(test::Hex(stored), order, area.objects, read), kNoErr)
        << stored;
    EXPECT_EQ(read, items) << stored;
  }
}

// Every number of a big-endian area span is turned at its own offset and width, and the bytes
// between them are taken as they are: the span's layout, field by field, not as the writer
// happens to lay it out.
TEST(ChartDocument, ABigEndianSpanTurnsEachNumberInItsPlace) {
  struct Field {
    size_t offset;
    size_t width;
    size_t count = 1;
  };
  const Field numbers[] = {
      {1, 2},        // pen size
      {3, 2, 2},     // origin h, v
      {7, 4, 2},     // document position
      {15, 4, 3},    // zoom, horizontal and vertical scale
      {29, 4, 6},    // transform matrix
      {53, 2, 4},    // page margins
      {61, 4, 2},    // page size
      {69, 4, 4},    // document rectangle
      {107, 4, 3},   // grid step, last click
      {119, 2},      // default chart kind
      {123, 2, 3},   // default text font, size, style
      {139, 2},      // default pen shade (kind 1)
      {147, 2},      // default pen width
      {155, 2},      // default fill shade (kind 1)
      {163, 4},      // default corner
      {169, 4},      // default tag
      {173, 2},      // ruler subdivisions
      {175, 4, 2},   // ruler label increment, major tick
      {183, 2, 14},  // ruler markers and three rectangles
      {739, 4, 4},   // a value, ruler origin h, v, object id counter
  };
  const size_t asStored[] = {0,   27,  28,  85,  100, 106, 121, 122, 133, 134, 149, 150,
                             167, 168, 211, 474, 475, 738, 755, 758, 759, 760, 761};
  const auto valueAt = [](size_t offset, size_t width) {
    return width == 2 ? uint32_t(0x1000 + offset * 3) : uint32_t(0x01000000 + offset * 0x0103);
  };

  ByteWriter out(ByteOrder::kBig);
  out.I32(762);
  out.Zeros(762);
  out.I16(0);
  std::vector<uint8_t> bytes(out.View().begin(), out.View().end());
  const auto put = [&](size_t offset, size_t width, uint32_t value) {
    for (size_t i = 0; i < width; ++i)
      bytes[4 + offset + i] = uint8_t(value >> (8 * (width - 1 - i)));
  };
  for (const size_t offset : asStored) bytes[4 + offset] = uint8_t(0xA0 + offset % 16);
  bytes[4 + 85 + 19] = 3;  // the current tool
  put(133, 1, 1);          // pen and fill of kind 1: their shades are numbers
  put(149, 1, 1);
  for (const Field& field : numbers)
    for (size_t i = 0; i < field.count; ++i) {
      const size_t offset = field.offset + i * field.width;
      put(offset, field.width, valueAt(offset, field.width));
    }

  ChartDocumentContents contents;
  ASSERT_EQ(ReadAreaSection(bytes, ByteOrder::kBig, contents), kNoErr);
  const StoredAreaSpan& span = contents.settings.stored;
  for (const Field& field : numbers)
    for (size_t i = 0; i < field.count; ++i) {
      const size_t offset = field.offset + i * field.width;
      uint32_t read = 0;
      if (field.width == 2) {
        uint16_t half;
        std::memcpy(&half, &span[offset], 2);
        read = half;
      } else {
        std::memcpy(&read, &span[offset], 4);
      }
      EXPECT_EQ(read, valueAt(offset, field.width)) << "the number at " << offset;
    }
  for (const size_t offset : asStored)
    EXPECT_EQ(span[offset], offset == 133 || offset == 149 ? 1 : 0xA0 + offset % 16)
        << "the byte at " << offset;
  EXPECT_EQ(contents.settings.penSize, int16_t(valueAt(1, 2)));
  EXPECT_EQ(contents.settings.origin.h, int16_t(valueAt(3, 2)));
  EXPECT_EQ(contents.settings.zoom, int32_t(valueAt(15, 4)));
  EXPECT_EQ(contents.settings.objectIdCounter, int32_t(valueAt(751, 4)));
}

// A text with a run and a field link, a picture and a bitmap, big-endian: every number of their
// records and type data reads in its place, the colours, runs and frames included; written back,
// they are the same bytes, with the run-time flag and the bitmap's slots as the writer fills them.
TEST(ChartDocument, ReadsHandBuiltBigEndianTextsPicturesAndBitmaps) {
  test::ChartTestHost host;
  const auto objects = [](ByteWriter& out, bool asWritten) {
    const auto header = [&](uint8_t type, int32_t length, uint16_t flags, int32_t id) {
      out.I32(length);
      out.U8(type);
      out.U8(0);
      out.U16(flags);
      out.I32(id);
      out.I32(0);
      for (const int32_t side : {10240, 1024, -5120, 20480}) out.I32(side);
      out.I16(0);
      out.Zeros(22);  // the turned image
    };
    out.I16(3);
    header(1, 76, kObjectFixedHeight | (asWritten ? 0 : kObjectTextEditing), 1);
    out.Zeros(8);  // the text and link handles
    out.U8(1), out.U8(0), out.U32(0x00FF0000), out.U16(10000), out.Zeros(6), out.I16(512);
    out.I8(-1);  // right
    out.U8(1);   // breaks at returns only
    for (const int16_t value : {0, 0, 20, 100, 0, 0, 20, 100}) out.I16(value);
    out.I32(9);
    out.Text("Units: 42");
    out.I32(2 + 2 * 20);
    out.I16(2);
    out.I32(0), out.I16(16), out.I16(12), out.I16(3), out.U8(1), out.U8(0), out.I16(12);
    out.U16(0xFFFF), out.U16(0), out.U16(0);
    out.I32(7), out.I16(19), out.I16(14), out.I16(4), out.U8(0), out.U8(0), out.I16(14);
    out.U16(0), out.U16(0), out.U16(0xFFFF);
    out.I16(1);
    out.I16(14 + 5);
    for (const int16_t value : {8, 2, 3, 4, 5, 0, 0}) out.I16(value);
    out.Text("[T]F1");

    header(2, 62, 0, 2);
    out.U8(1), out.U8(0), out.U32(0), out.I16(3), out.I16(5);
    out.I32(12);
    for (const int16_t value : {12, 0, 0, 10, 20}) out.I16(value);
    out.U8(0), out.U8(0xFF);

    header(4, 98, 0, 3);
    // The handle, the bits' size, the world flag, the state and a spare byte: the reader resets
    // them, the writer writes no handle and the size of the bits.
    if (asWritten)
      out.U32(0), out.U32(4), out.U16(0), out.U8(1), out.U8(0);
    else
      out.U32(0x12345678), out.U32(4), out.U16(7), out.U8(9), out.U8(9);
    out.I16(2);
    for (const int16_t value : {0, 0, 2, 16}) out.I16(value);
    for (uint8_t value = 1; value <= 8; ++value) out.U8(value);
    for (const int16_t value : {0, 0, 2, 8}) out.I16(value);
    out.U8(0x5A), out.U8(2), out.U32(0x00FF0000), out.U16(1);
    out.I32(4);
    for (const uint8_t value : {0xF0, 0x00, 0x0F, 0x00}) out.U8(value);
  };
  ByteWriter out(ByteOrder::kBig);
  BigEndianArea(out);
  objects(out, false);
  out.I16(0);  // no published items

  ChartArea area;
  ASSERT_EQ(LoadChartDocument(area, out.View()), kNoErr);
  ASSERT_EQ(area.objects.size(), 3u);
  EXPECT_EQ(area.objects[0]->flags, kObjectFixedHeight) << "the editing flag is run-time state";
  const auto& text = std::get<TextData>(area.objects[0]->data);
  EXPECT_EQ(text.frame, Pen(0x00FF0000, 512));
  EXPECT_EQ(text.frame.Shade(), 10000);
  ASSERT_TRUE(text.text);
  EXPECT_EQ(text.text->text, "Units: 42");
  EXPECT_EQ(text.text->justification, Justification::kRight);
  EXPECT_FALSE(text.text->wraps);
  EXPECT_EQ(text.text->destRect, (Rect{0, 0, 20, 100}));
  ASSERT_EQ(text.text->runs.size(), 2u);
  EXPECT_EQ(text.text->runs[1].start, 7);
  EXPECT_EQ(text.text->runs[1].style.font, (FontSpec{.font = 4, .size = 14}));
  EXPECT_EQ(text.text->runs[0].style.colour, (RGBColor{0xFFFF, 0, 0}));
  EXPECT_EQ(text.text->runs[1].style.colour, (RGBColor{0, 0, 0xFFFF}));
  ASSERT_EQ(text.links.size(), 1u);
  EXPECT_EQ(text.links[0], (FieldTextRecord{8, 2, 3, 4, 0, "[T]F1", ""}));

  const auto& picture = std::get<PictureData>(area.objects[1]->data);
  EXPECT_EQ(picture.table, 3);
  EXPECT_EQ(picture.field, 5);
  ASSERT_TRUE(picture.picture);
  EXPECT_EQ(PictureFrame(ByteSpan(*picture.picture)), (Rect{0, 0, 10, 20}));

  const auto& bitmap = std::get<BitmapData>(area.objects[2]->data);
  EXPECT_EQ(bitmap.bitmap.rowBytes, 2);
  EXPECT_EQ(bitmap.bitmap.bounds, (Rect{0, 0, 2, 16}));
  EXPECT_EQ(bitmap.bitmap.worldFlag, 0);
  EXPECT_EQ(bitmap.bitmap.state, 1);
  EXPECT_EQ(bitmap.source, (Rect{0, 0, 2, 8}));
  EXPECT_EQ(bitmap.colourMode, 2);
  EXPECT_EQ(bitmap.colour, 0x00FF0000u);
  EXPECT_EQ(bitmap.copyPlain, 1);
  EXPECT_EQ(bitmap.bitmap.bits, (Bytes{0xF0, 0x00, 0x0F, 0x00}));

  ByteWriter expected(ByteOrder::kBig);
  objects(expected, true);
  Result<Bytes> written = WriteObjectSection(area.objects, ByteOrder::kBig);
  ASSERT_TRUE(written.Ok());
  EXPECT_EQ(*written, Bytes(expected.View().begin(), expected.View().end()));
}

// An arc and a polygon, big-endian: each field of their records reads in its place, and the
// object section written from them is the same bytes, handle slots as zeros.
TEST(ChartDocument, ArcAndPolygonRecordsReadInPlaceAndAreWrittenAsTheyWereRead) {
  ByteWriter out(ByteOrder::kBig);
  const auto header = [&](uint8_t type, int32_t length, int32_t id) {
    out.I32(length);
    out.U8(type);
    out.U8(0);
    out.U16(0);
    out.I32(id);
    out.I32(0);
    for (const int32_t side : {10240, 1024, -5120, 20480}) out.I32(side);
    out.I16(-90);
    out.U8(1), out.U8(0), out.U32(0x0000FF00), out.U16(10000), out.Zeros(6), out.I16(768);
    out.U8(0), out.U8(0), out.U32(0), out.Zeros(8);
  };
  out.I16(2);
  header(7, 80, 1);
  for (const int32_t value : {3000, 4000, 500, 600}) out.I32(value);  // radii, centre v and h
  out.I16(45), out.I16(-270);
  header(6, 64, 2);
  out.U32(0);  // the point array's handle
  out.I16(2);
  for (const int32_t value : {10, 20, -30, 40}) out.I32(value);
  const Bytes stored = out.Finish();

  ObjectList objects;
  ASSERT_EQ(ReadObjectList(stored, ByteOrder::kBig, objects, kChartDocumentVersion), kNoErr);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->angle, -90);
  const auto& arc = std::get<ArcData>(objects[0]->data);
  EXPECT_EQ(arc.pen, Pen(0x0000FF00, 768));
  EXPECT_EQ(arc.radiusV, 3000);
  EXPECT_EQ(arc.radiusH, 4000);
  EXPECT_EQ(arc.centre, (DocPoint{600, 500}));
  EXPECT_EQ(arc.start, 45);
  EXPECT_EQ(arc.extent, -270);
  const auto& polygon = std::get<PolygonData>(objects[1]->data);
  EXPECT_EQ(polygon.points, (std::vector<DocPoint>{{20, 10}, {40, -30}}));

  Result<Bytes> written = WriteObjectSection(objects, ByteOrder::kBig);
  ASSERT_TRUE(written.Ok());
  EXPECT_EQ(*written, stored);
}

// Runs and links outside the text, links out of order, and bits too few for the rows are refused.
TEST(ChartDocument, RefusesTextsAndBitmapsThatPointOutsideTheirData) {
  constexpr size_t kText = 0, kBitmap = 1;
  struct Case {
    const char* what;
    size_t object;
    void (*spoil)(DrawObject&);
  };
  const Case cases[] = {
      {"a run past the text", kText,
       [](DrawObject& o) { std::get<TextData>(o.data).text->runs[1].start = 10; }},
      {"runs out of order", kText,
       [](DrawObject& o) {
         auto& runs = std::get<TextData>(o.data).text->runs;
         runs.push_back(runs[1]);
       }},
      {"a link past the text", kText,
       [](DrawObject& o) { std::get<TextData>(o.data).links[0].length = 3; }},
      {"a link at 0", kText, [](DrawObject& o) { std::get<TextData>(o.data).links[0].start = 0; }},
      {"overlapping links", kText,
       [](DrawObject& o) {
         auto& links = std::get<TextData>(o.data).links;
         links.push_back(links[0]);
       }},
      {"bits for one row of two", kBitmap,
       [](DrawObject& o) {
         std::get<BitmapData>(o.data).bitmap.bits = Bytes{0xF0, 0};
       }},
      {"rows too narrow for the width", kBitmap,
       [](DrawObject& o) { std::get<BitmapData>(o.data).bitmap.rowBytes = 1; }},
  };
  for (const Case& c : cases) {
    ChartArea area;
    area.objects.push_back(TextWithLink());
    area.objects.push_back(TwoRowBitmap());
    ChartArea sound;
    ASSERT_EQ(LoadChartDocument(sound, Written(area)), kNoErr) << c.what;
    c.spoil(*area.objects[c.object]);
    ChartArea target;
    EXPECT_EQ(LoadChartDocument(target, Written(area)), kErrChartDocumentDamaged) << c.what;
    EXPECT_TRUE(target.objects.empty()) << c.what;
  }
}

// A stored bitmap may hold no bits (a length of -1) or an empty block only when its bounds hold
// no pixels: no rows, or rows of no width and no bytes. Such a bitmap is read as stored, and
// drawing it, turned or not, draws nothing where the sound bitmap draws its red rows.
TEST(ChartDocument, ABitmapStoredWithoutBitsIsReadAndDrawsNothing) {
  struct Case {
    const char* what;
    std::optional<Bytes> bits;
    int16_t rowBytes;
    Rect bounds;
  };
  const Case cases[] = {
      {"no bits, no rows", std::nullopt, 2, {0, 0, 0, 16}},
      {"an empty block, no rows", Bytes{}, 2, {0, 0, 0, 16}},
      {"no bits, rows of no width", std::nullopt, 0, {0, 0, 2, 0}},
      {"an empty block, rows of no width", Bytes{}, 0, {0, 0, 2, 0}},
  };
  const Rect shown{0, 0, 2, 8};
  const auto drawnPixels = [&](const ChartArea& stored) {
    ChartArea read;
    EXPECT_EQ(LoadChartDocument(read, Written(stored)), kNoErr);
    if (read.objects.size() != 1) return -1;
    const TestCanvas canvas(20, 10);
    DrawObjectByType(read, *read.objects[0]);
    return 20 * 10 - CountPixels(canvas.portBits, {0, 0, 10, 20}, kWhitePixel);
  };
  for (const int16_t angle : {0, 30}) {
    ChartArea sound;
    sound.objects.push_back(TwoRowBitmap());
    sound.objects[0]->bounds = {0, 0, -shown.bottom * kPixel, shown.right * kPixel};
    sound.objects[0]->angle = angle;
    EXPECT_GT(drawnPixels(sound), 0) << "the sound bitmap, turned by " << angle;
    for (const Case& c : cases) {
      ChartArea area;
      area.objects.push_back(TwoRowBitmap());
      area.objects[0]->bounds = sound.objects[0]->bounds;
      area.objects[0]->angle = angle;
      auto& block = std::get<BitmapData>(area.objects[0]->data).bitmap;
      block.bits = c.bits;
      block.rowBytes = c.rowBytes;
      block.bounds = c.bounds;
      ChartArea read;
      ASSERT_EQ(LoadChartDocument(read, Written(area)), kNoErr) << c.what;
      ASSERT_EQ(read.objects.size(), 1u) << c.what;
      const auto& readBlock = std::get<BitmapData>(read.objects[0]->data).bitmap;
      EXPECT_EQ(readBlock.bits, c.bits) << c.what;
      EXPECT_EQ(readBlock.bounds, c.bounds) << c.what;
      EXPECT_EQ(drawnPixels(area), 0) << c.what << ", turned by " << angle;
    }
  }
}

// An unturned object is drawn where its points lie, whatever frame its document stores: even a
// frame whose centre is the far corner of the coordinates, whose opposite no 32-bit value holds,
// moves no line by a document unit, at any offset within a pixel.
TEST(ChartDocument, AnUnturnedLineIsDrawnWhereItsPointsLieWhateverItsStoredFrame) {
  constexpr int32_t kFarCorner = std::numeric_limits<int32_t>::min();
  const auto drawn = [](int32_t h, bool farFrame) {
    ChartArea area;
    area.objects.push_back(NewLineObject({h, 0}, {h, -8 * kPixel}));
    std::get<LineData>(area.objects[0]->data).pen = Pen(0, 256);
    std::get<LineData>(area.objects[0]->data).pen.kind = 1;
    if (farFrame) area.objects[0]->bounds = {kFarCorner, kFarCorner, kFarCorner, kFarCorner};
    ChartArea read;
    EXPECT_EQ(LoadChartDocument(read, Written(area)), kNoErr);
    if (read.objects.size() != 1) return std::string();
    EXPECT_EQ(read.objects[0]->bounds, area.objects[0]->bounds) << "the frame as stored";
    const TestCanvas canvas(20, 10);
    DrawObjectByType(read, *read.objects[0]);
    return PixelsAsText(canvas.portBits, {0, 0, 10, 20});
  };
  for (int32_t offset = 0; offset < kPixel; ++offset) {
    const int32_t h = 10 * kPixel + offset;
    const std::string sound = drawn(h, false);
    ASSERT_NE(sound.find('#'), std::string::npos) << offset;
    ASSERT_EQ(drawn(h, true), sound) << offset;
  }
}

// A chart's data must agree with itself: its kind with its part, its arrays' element sizes with
// their kinds, its tables and value arrays with its series and categories.
TEST(ChartDocument, RefusesChartDataThatDisagreesWithItself) {
  struct Case {
    const char* what;
    void (*spoil)(ChartRecord&);
  };
  const Case cases[] = {
      {"a 3D kind in a 2D record", [](ChartRecord& c) { c.kind = kChart3DLine; }},
      {"a kind with no handler at all",
       [](ChartRecord& c) { c.kind = UnusedKindNumber(ChartFamily::kTwoDimensional); }},
      {"an integer array of 4-byte elements",
       [](ChartRecord& c) { c.seriesNames.elementSize = 4; }},
      {"an array of pictures", [](ChartRecord& c) { c.seriesNames.kind = 3; }},
      {"fewer fills than series", [](ChartRecord& c) { c.seriesFills.pop_back(); }},
      {"fewer pens than series", [](ChartRecord& c) { c.seriesPens.clear(); }},
      {"a series shorter than the categories",
       [](ChartRecord& c) {
         c.series[1].values.reals.pop_back();
         c.series[1].values.count = 2;
       }},
  };
  for (const Case& c : cases) {
    ChartArea area;
    area.objects.push_back(ChartWithData(false));
    c.spoil(std::get<ChartRecord>(area.objects[0]->data));
    ChartArea target;
    EXPECT_EQ(LoadChartDocument(target, Written(area)), kErrChartDocumentDamaged) << c.what;
    EXPECT_TRUE(target.objects.empty()) << c.what;
  }

  // A header longer than the record's gives no overrun.
  ChartArea area;
  area.objects.push_back(ChartWithData(true));
  Bytes bytes = Written(area);
  constexpr size_t kChartData = 14 + 4 + 762 + 2 + 2 + 4 + 34;
  ASSERT_EQ(bytes[kChartData], 0) << "the is-2D byte of a 3D chart";
  bytes[kChartData + 1] = 227;
  ChartArea target;
  EXPECT_EQ(LoadChartDocument(target, bytes), kErrChartDocumentDamaged);
}

// A title whose stored length is below -1 is damage, like any other block's: the chart is
// refused, whichever title it is. Here the second title, empty, sits after its
// label's format text "Z9".
TEST(ChartDocument, RefusesATitleOfANegativeLength) {
  ChartArea area;
  area.objects.push_back(ChartWithData(false));
  auto& part = std::get<Chart2DPart>(std::get<ChartRecord>(area.objects[0]->data).part);
  part.titles[1].label.format.text = "Z9";
  part.titles[1].title = Bytes{};
  struct Case {
    ByteOrder order;
    Bytes stored;   // the format text, then the empty title
    Bytes spoiled;  // its length made -2
  };
  const Case cases[] = {
      {ByteOrder::kBig, {0, 0, 0, 2, 'Z', '9', 0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFE}},
      {ByteOrder::kLittle, {2, 0, 0, 0, 'Z', '9', 0, 0, 0, 0}, {0xFE, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    Bytes bytes = Written(area, c.order);
    const auto at = std::search(bytes.begin(), bytes.end(), c.stored.begin(), c.stored.end());
    ASSERT_NE(at, bytes.end());
    ChartArea sound;
    ASSERT_EQ(LoadChartDocument(sound, bytes), kNoErr);
    ASSERT_EQ(sound.objects.size(), 1u);
    const auto& loaded = std::get<ChartRecord>(sound.objects[0]->data);
    EXPECT_EQ(std::get<Chart2DPart>(loaded.part).titles[1].title, Bytes{});
    std::copy(c.spoiled.begin(), c.spoiled.end(), at + 6);
    ChartArea target;
    EXPECT_EQ(LoadChartDocument(target, bytes), kErrChartDocumentDamaged);
    EXPECT_TRUE(target.objects.empty());
  }
}

// A 2D chart's tables of label fills and label texts are counted in 16 bits: 32767 entries are
// stored, in either order, and read back; one more is refused rather than written wrong.
TEST(ChartDocument, ALabelTableHoldsAtMost32767Entries) {
  const FillAttributes fill{.kind = 0, .colour = 0x01020304};
  const auto chartWith = [&](size_t fills, size_t texts) {
    auto object = ChartWithData(false);
    auto& part = std::get<Chart2DPart>(std::get<ChartRecord>(object->data).part);
    part.labelFills.assign(fills, fill);
    part.labelTexts.assign(texts, TextAttributes{});
    return object;
  };
  ChartArea area;
  area.objects.push_back(chartWith(32767, 32767));
  struct Case {
    ByteOrder order;
    Bytes stored;  // the count, then the first fill's kind, spare byte and colour
  };
  const Case cases[] = {
      {ByteOrder::kBig, {0x7F, 0xFF, 0, 0, 1, 2, 3, 4}},
      {ByteOrder::kLittle, {0xFF, 0x7F, 0, 0, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    const Bytes bytes = Written(area, c.order);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), c.stored.begin(), c.stored.end()),
              bytes.end());
    ChartArea loaded;
    ASSERT_EQ(LoadChartDocument(loaded, bytes), kNoErr);
    ASSERT_EQ(loaded.objects.size(), 1u);
    const auto& part = std::get<Chart2DPart>(std::get<ChartRecord>(loaded.objects[0]->data).part);
    EXPECT_EQ(part.labelFills.size(), 32767u);
    EXPECT_EQ(part.labelTexts.size(), 32767u);
  }
  for (const auto& [fills, texts] : {std::pair{32768, 1}, std::pair{1, 32768}}) {
    ChartArea over;
    over.objects.push_back(chartWith(size_t(fills), size_t(texts)));
    EXPECT_EQ(WriteDocumentContents(over, ByteOrder::kBig).GetError(), kErrChartDocumentDamaged)
        << fills << " fills, " << texts << " texts";
  }
}

// A date is three 16-bit numbers, year, month and day, each turned to the document's order.
TEST(ChartDocument, DateCategoriesKeepTheirThreeNumbersInEitherOrder) {
  ChartArea area;
  area.objects.push_back(ChartWithData(false));
  ChartDataArray& dates = std::get<ChartRecord>(area.objects[0]->data).categories;
  dates = ChartDataArray{.kind = kValueDate, .elementSize = 6, .count = 3};
  ByteWriter native(kNativeOrder);
  for (const int16_t number : {2026, 12, 31, 1999, 1, 2, -1, 0, 7}) native.I16(number);
  dates.raw = native.Finish();
  Bytes stored{0, 4, 0, 6, 0, 0, 0, 3};  // kind, element size, count
  for (const Bytes& date : {Bytes{0x07, 0xEA, 0, 12, 0, 31}, Bytes{0x07, 0xCF, 0, 1, 0, 2},
                            Bytes{0xFF, 0xFF, 0, 0, 0, 7}})
    stored.insert(stored.end(), date.begin(), date.end());
  const Bytes big = Written(area, ByteOrder::kBig);
  EXPECT_NE(std::search(big.begin(), big.end(), stored.begin(), stored.end()), big.end());
  for (const Bytes& bytes : {big, Written(area)}) {
    ChartArea loaded;
    ASSERT_EQ(LoadChartDocument(loaded, bytes), kNoErr);
    ASSERT_EQ(loaded.objects.size(), 1u);
    EXPECT_EQ(std::get<ChartRecord>(loaded.objects[0]->data).categories, dates);
  }
}

// Charts keep to their kinds' handlers; until the chart engine registers one, a kind answers no
// message, and drawing a chart draws nothing.
TEST(ChartDocument, AChartWithoutItsKindAnswersNothing) {
  ChartArea area;
  auto chart = ChartWithData(false);
  int32_t result = 7;
  EXPECT_EQ(DispatchChartMessage(area, kChartDraw, int32_t(0), result,
                                 std::get<ChartRecord>(chart->data)),
            kErrKindAnswersNot);
  EXPECT_EQ(result, 0);
  RegisterChartKind(kChartColumn,
                    [](ChartArea&, int16_t message, const ChartMessageArgument&, int32_t& answer,
                       ChartRecord&) -> Error {
                      answer = message;
                      return kNoErr;
                    });
  EXPECT_EQ(
      DispatchChartMessage(area, kChartRecompute, {}, result, std::get<ChartRecord>(chart->data)),
      0);
  EXPECT_EQ(result, kChartRecompute);
  RegisterChartKind(kChartColumn, nullptr);
  SetObjectSelectedFlag(*chart, true);
  std::get<ChartRecord>(chart->data).selectedPart = 0x10002;
  SetObjectSelectedFlag(*chart, false);
  EXPECT_EQ(std::get<ChartRecord>(chart->data).selectedPart, 0)
      << "a deselected chart forgets its part";
}

TEST(ChartDocument, RefusesWhatCannotBeRightAndLeavesTheAreaAsItWas) {
  ChartArea source;
  AddEveryKind(source);
  const Bytes good = Written(source);
  ChartArea area;
  area.objects.push_back(NewLineObject({}, {1, 1}));
  area.settings.zoom = 3 * kFixedOne;
  const Bytes before = Written(area);
  const auto refused = [&](const Bytes& bytes) {
    const Error error = LoadChartDocument(area, bytes);
    EXPECT_EQ(Written(area), before) << "the area changed";
    return error;
  };
  // Every truncation.
  for (size_t length = 0; length < good.size(); ++length)
    ASSERT_NE(refused(Bytes(good.begin(), good.begin() + length)), kNoErr) << length;

  const auto patched = [&](size_t offset, std::initializer_list<uint8_t> values) {
    Bytes bytes = good;
    std::copy(values.begin(), values.end(), bytes.begin() + offset);
    return bytes;
  };
  constexpr size_t kSpan = 18, kObjects = kSpan + 762 + 2, kFirst = kObjects + 2;
  struct Case {
    const char* what;
    Bytes bytes;
    Error error;
  };
  const Case cases[] = {
      {"another tag", patched(0, {'X'}), kErrWrongFileType},
      {"version 6", patched(4, {6}), kErrChartDocumentTooOld},
      {"version 10", patched(4, {10}), kErrChartDocumentTooNew},
      {"a span over 762", patched(14, {0xFB}), kErrChartDocumentDamaged},
      {"zoom 0", patched(kSpan + 15, {0, 0, 0, 0}), kErrChartDocumentDamaged},
      {"grid step 0", patched(kSpan + 107, {0, 0, 0, 0}), kErrChartDocumentDamaged},
      {"page width below 0", patched(kSpan + 64, {0x80}), kErrChartDocumentDamaged},
      {"ruler step 0", patched(kSpan + 179, {0, 0, 0, 0}), kErrChartDocumentDamaged},
      {"tool 7", patched(kSpan + 85 + 19, {7}), kErrChartDocumentDamaged},
      {"a negative object count", patched(kObjects, {0xFF, 0xFF}), kErrChartDocumentDamaged},
      {"an object count past the end", patched(kObjects, {0xFF, 0x7F}), kErrChartReadPastEnd},
      {"an unknown type", patched(kFirst + 4, {12}), kErrChartDocumentDamaged},
      {"a link tail over 40", patched(kFirst + 5, {41}), kErrChartDocumentDamaged},
      {"a record length of another type", patched(kFirst, {62}), kErrChartDocumentDamaged},
      {"a text object", patched(kFirst + 4, {1}), kErrChartDocumentDamaged},
  };
  for (const Case& c : cases) EXPECT_EQ(refused(c.bytes), c.error) << c.what;

  // Every byte changed, as a fuzzer would: loaded whole or refused, never half, never a crash.
  for (size_t offset = 0; offset < good.size(); ++offset) {
    for (const uint8_t value : {uint8_t(0), uint8_t(0x80), uint8_t(0xFF)}) {
      Bytes bytes = good;
      bytes[offset] = value;
      ChartArea target;
      target.settings.zoom = 3 * kFixedOne;
      if (LoadChartDocument(target, bytes) != kNoErr) {
        EXPECT_EQ(target.settings.zoom, 3 * kFixedOne) << offset;
      }
    }
  }

  // A published item that names an object the area does not hold.
  ChartArea stale;
  stale.publishedItems.push_back({1, "Gone", {42}});
  EXPECT_EQ(refused(Written(stale)), Error(-36));
  stale.objects.push_back(NewShapeObjectRecord({}, 0));
  stale.objects.back()->id = 1;
  stale.publishedItems.front().objectIds = {1, 42};
  EXPECT_EQ(refused(Written(stale)), Error(-36)) << "beside an object that is there";

  // Groups nested past any sensible depth.
  ChartArea deep;
  auto nested = NewShapeObjectRecord({}, 0);
  for (int i = 0; i < 40; ++i) {
    ObjectList members;
    members.push_back(std::move(nested));
    nested = NewGroupObject(std::move(members));
  }
  deep.objects.push_back(std::move(nested));
  EXPECT_EQ(refused(Written(deep)), kErrChartDocumentDamaged);
}

}  // namespace
}  // namespace zq

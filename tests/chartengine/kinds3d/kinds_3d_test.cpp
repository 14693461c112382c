/*
 * Runs the six 3D chart kinds (column, line, area, surface, triangle, spike) through the chart
 * messages and compares the answers, the record and the drawn pixels with what is expected.
 * Chart3D makes a record and Ready sizes, colours, recomputes and lays it out; after that a test
 * draws, hits, changes, undoes or reloads it. Where exact geometry matters, the face builders are
 * called directly on the same record, and their polygons tell which pixels to probe. Later tests
 * feed extreme values, damaged tails and stored documents through the same path.
 */
#include "chartengine/kinds3d/kinds_3d.h"

#include <gtest/gtest.h>

#include <random>

#include "chart/chart_area.h"
#include "chart/documents/chart_document.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/chart_messages.h"
#include "chart/view/coordinates.h"
#include "chartengine/parts/chart_parts.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/kinds3d/frame_3d.h"
#include "chartengine/kinds3d/kind_faces_3d.h"
#include "chartengine/kinds3d/layout_3d.h"
#include "chartengine/kinds3d/projection.h"
#include "platform/graphics/graphics.h"
#include "support/chart/chart_data.h"
#include "support/chart/chart_test_host.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

using test::Reals;

// A chart of the kind over the values, a vector a series, at the kind's defaults.
ChartRecord Chart3D(int8_t kind, const std::vector<std::vector<double>>& values,
                    Fixed angle = 25 << 16, Fixed elevation = 10 << 16) {
  ChartRecord chart;
  chart.kind = kind;
  // The angles carry 16 fraction bits, so the defaults 25 << 16 and 10 << 16 stand for 25 and 10.
  Chart3DPart part;
  part.viewAngle = angle;
  part.elevation = elevation;
  chart.part = part;
  std::vector<double> categories, names;
  // Categories are numbered from 1 by the length of the first series, and without any series there
  // are none. The series names are numbers too, which is why the value tips further down read like
  // "2 / 1 : 20".
  for (size_t c = 0; c < (values.empty() ? 0 : values[0].size()); ++c) categories.push_back(c + 1);
  for (size_t s = 0; s < values.size(); ++s) {
    names.push_back(double(s + 1));
    chart.series.push_back({.values = Reals(values[s])});
  }
  chart.categories = Reals(categories);
  chart.seriesNames = Reals(names);
  return chart;
}

FillAttributes Solid(PackedColour colour) {
  FillAttributes fill;
  fill.colour = colour;
  return fill;
}

class Kinds3D : public testing::Test {
 protected:
  // The kinds have to be registered before the first message, since DispatchChartMessage is what
  // reaches their code.
  Kinds3D() { RegisterChartKinds(); }

  int16_t Send(int16_t message, const ChartMessageArgument& argument, ChartRecord& chart,
               int32_t* answer = nullptr) {
    // The result starts at 0 and is copied to answer even when the message fails, so a message
    // that sets no result reads as 0 and no earlier value of the caller's variable survives.
    int32_t result = 0;
    const int16_t error = DispatchChartMessage(area, message, argument, result, chart);
    if (answer) *answer = result;
    return error;
  }

  // Defaults, then the plot laid out at the size, with a fill a face of every series.
  void Ready(ChartRecord& chart, int width = 300, int height = 200) {
    // Sizing comes first because it gives seriesFills its entries, which the loop below then
    // colours. A failed ASSERT here leaves only Ready; the calling test goes on with the chart as
    // it stands.
    ASSERT_EQ(Send(kChartSizeRecord, {}, chart), 0);
    for (size_t j = 0; j < chart.seriesFills.size(); ++j)
      chart.seriesFills[j] = Solid(kFaceColours[j % kFaceColours.size()]);
    ASSERT_EQ(Send(kChartRecompute, {}, chart), 0);
    SetPlotSize3D(area, width, height, chart);
  }

  // Nine different colours are enough for three series of three faces each, so a pixel leads back
  // to one entry; from the tenth entry on they repeat. None is black, the colour of stems and
  // selection marks.
  static constexpr std::array<PackedColour, 9> kFaceColours{
      0xE0202000, 0x2020E000, 0x20A02000, 0xE0A02000, 0x20A0E000,
      0xA020A000, 0x80000000, 0x00008000, 0x00800000};
  void ProbeEverywhere(ChartRecord& chart);

  test::ChartTestHost host;
  ChartArea area;
};

// A packed colour has an extra low byte that a canvas pixel lacks, so 0xE0202000 becomes the pixel
// 0xE02020.
Pixel PixelOf(PackedColour colour) { return colour >> 8; }

// Even-odd point-in-polygon, for choosing probe points.
bool Inside(const std::vector<Point>& polygon, Point point) {
  bool inside = false;
  // j trails i by one corner and starts at the last, so the closing edge is counted as well. For
  // an empty polygon size() - 1 wraps around, but the loop never runs and the answer is false.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    // An edge counts only if its ends lie on different sides of the point's row. That leaves out
    // level edges, so b.v - a.v is never 0 below, and a corner shared by two edges is not counted
    // twice.
    if ((a.v > point.v) != (b.v > point.v) &&
        point.h < (b.h - a.h) * double(point.v - a.v) / (b.v - a.v) + a.h)
      inside = !inside;
  }
  return inside;
}

// A pixel well inside the first face and well inside one of the others.
std::optional<Point> SharedPoint(const Face3D& nearer, const Faces3D& farther) {
  for (int v = -50; v < 300; ++v)
    for (int h = -50; h < 400; ++h) {
      // The point and its four neighbours two pixels away must all be inside, which keeps the
      // probe off the border, where a pen line would hide the fill.
      const auto deep = [&](const std::vector<Point>& face) {
        for (const Point d : {Point{0, 0}, Point{2, 0}, Point{-2, 0}, Point{0, 2}, Point{0, -2}})
          if (!Inside(face, Point{h, v} + d)) return false;
        return true;
      };
      if (!deep(nearer.points)) continue;
      // The other face must belong to another series: faces of one column meet and overlap too,
      // but say nothing about which series is in front.
      for (const Face3D& face : farther)
        if (&face != &nearer && face.series != nearer.series && deep(face.points))
          return Point{h, v};
    }
  // Without an overlap there is nothing to probe, and the caller's ASSERT reports it.
  return std::nullopt;
}

TEST_F(Kinds3D, NearerFacesCoverFartherOnesAndWinTheHit) {
  for (const int8_t kind : {kChart3DColumn, kChart3DArea, kChartTriangle}) {
    // Series 1 stands in front with the lower values, and series 2 rises behind it, so their faces
    // overlap on the screen.
    ChartRecord chart = Chart3D(kind, {{40, 60, 50}, {80, 90, 70}});
    Ready(chart);
    TestCanvas canvas(420, 300);
    // The canvas's top left corner gets the coordinates (-60, -40), which leaves room for what is
    // drawn left of and above the plot's origin.
    TbxSetOrigin(-60, -40);
    ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
    SaveScreenshot(canvas.portBits, "chart_3d_order_" + std::to_string(kind));

    const Faces3D faces = kind == kChart3DColumn  ? BuildColumn3DFaces(chart, {})
                          : kind == kChart3DArea ? BuildArea3DFaces(chart, {})
                                                 : BuildTriangleFaces(chart, {});
    // The front face of the nearer series over a face of the farther one.
    const auto front = std::find_if(faces.begin(), faces.end(), [](const Face3D& face) {
      return face.series == 1 && face.entry == 1;
    });
    ASSERT_NE(front, faces.end());
    const std::optional<Point> shared = SharedPoint(*front, faces);
    ASSERT_TRUE(shared) << "kind " << int(kind) << ": the series overlap on the screen";
    // Entries count from 1 and seriesFills from 0, so entry 1 is painted with fill 0.
    EXPECT_EQ(canvas.At(shared->h, shared->v), PixelOf(chart.seriesFills[0].colour))
        << "kind " << int(kind) << " at " << shared->h << ", " << shared->v;
    int32_t part = 0;
    ASSERT_EQ(Send(kChartHitTest, *shared, chart, &part), 0);
    EXPECT_EQ(part, MakePartId(kPart3DFace, 1)) << "kind " << int(kind);
  }
}

TEST_F(Kinds3D, FaceCodesNameTheFacesAndFaceZeroChangesEveryFace) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}, {3, 4}, {5, 6}});
  Ready(chart);
  // Three faces for each of three series, held face by face: index 4 is 4 / 3 = 1, the second
  // face, and 4 % 3 = 1, the second series.
  ASSERT_EQ(chart.seriesFills.size(), 9u);

  // A part id holds the entry, while callers see a code of the series times 100 plus a face code:
  // entry 5 is reported as 204, and 204 leads back to entry 5 below.
  chart.selectedPart = MakePartId(kPart3DFace, 5);
  SelectedPartBlock selected;
  ASSERT_EQ(Send(kChartGetSelectedPart, &selected, chart), 0);
  EXPECT_EQ(selected.partClass, kPart3DFace);
  EXPECT_EQ(selected.code, 204) << "the top face of series 2 of 3";

  PartFillBlock get{.partClass = kPart3DFace, .code = 204};
  int32_t found = 0;
  ASSERT_EQ(Send(kChartGetPartFill, &get, chart, &found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(get.attributes, chart.seriesFills[4]) << "code 204 names entry 5";

  // A copy from before the change, to check the untouched entries and the undo against.
  const std::vector<FillAttributes> before = chart.seriesFills;
  PartFillBlock set{.mask = kFillChangeColour,
                    .attributes = Solid(0x12345600),
                    .partClass = kPart3DFace,
                    .code = 200};
  int32_t changed = 0;
  ASSERT_EQ(Send(kChartSetPartFill, &set, chart, &changed), 0);
  EXPECT_NE(changed, 0);
  // Code 200 is series 2 with face 0, which reaches indices 1, 4 and 7, the ones with j % 3 == 1.
  // The other six must keep their colours.
  for (size_t j = 0; j < 9; ++j)
    EXPECT_EQ(chart.seriesFills[j].colour, j % 3 == 1 ? 0x12345600u : before[j].colour) << j;
  EXPECT_EQ(chart.legend.entries[1].fill.colour, 0x12345600u) << "the swatch follows";

  // The undo keeps the last face only; a second undo redoes it.
  int32_t undone = 0;
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(chart.seriesFills[7], before[7]);
  EXPECT_EQ(chart.seriesFills[1].colour, 0x12345600u);
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(chart.seriesFills[7].colour, 0x12345600u);

  // Codes that name nothing.
  for (const int32_t code : {205, 299, 401, 0}) {
    // Faces 5 and 99 do not exist on a column, 401 asks for a fourth series of three, and 0 has
    // neither series nor face. None of them is an error; the answer is simply 0.
    PartFillBlock none{.mask = kFillChangeColour, .partClass = kPart3DFace, .code = code};
    ASSERT_EQ(Send(kChartSetPartFill, &none, chart, &changed), 0);
    EXPECT_EQ(changed, 0) << code;
  }
}

// A wall's pen and the legend's text changed through the kind are undone and redone, as a fill
// is; a change that named nothing leaves nothing to undo.
TEST_F(Kinds3D, PenAndTextChangesAreUndoneAndRedone) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}, {3, 4}});
  Ready(chart);
  Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  const PenAttributes wallPen = part.walls[1].pen;
  // Wall codes count from 1 and the walls array from 0, so code 2 changes walls[1]. The mask
  // limits the change to the width, although the block carries a whole pen.
  PartPenBlock pen{.mask = kPenChangeWidth, .partClass = kPart3DWall, .code = 2};
  pen.attributes.width = 3072;
  int32_t changed = 0, undone = 0;
  ASSERT_EQ(Send(kChartSetPartPen, &pen, chart, &changed), 0);
  ASSERT_NE(changed, 0);
  EXPECT_EQ(part.walls[1].pen.width, 3072);
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(part.walls[1].pen, wallPen);
  // An undo exchanges the kept state with the present one, so a second undo brings the change
  // back.
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(part.walls[1].pen.width, 3072) << "redone";

  const TextAttributes legendText = chart.legend.text;
  PartTextBlock text{.mask = kTextChangeSize, .attributes = {.size = 20},
                     .partClass = kPart3DLegend};
  ASSERT_EQ(Send(kChartSetPartText, &text, chart, &changed), 0);
  ASSERT_NE(changed, 0);
  EXPECT_EQ(chart.legend.text.size, 20);
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(chart.legend.text, legendText);
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(chart.legend.text.size, 20) << "redone";

  // Another chart in the same area has just had changes undone, yet this one finds nothing: the
  // undo belongs to the chart record and not to the area. Having nothing to undo is not an error.
  ChartRecord fresh = Chart3D(kChart3DColumn, {{1, 2}, {3, 4}});
  Ready(fresh);
  ASSERT_EQ(Send(kChartUndoPartChange, {}, fresh, &undone), 0);
  EXPECT_EQ(undone, 0) << "nothing to undo";
}

TEST_F(Kinds3D, SurfacesDrawTheirCellsEndsAndSkirtInOrder) {
  ChartRecord chart = Chart3D(kChartSurface, {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}});
  Ready(chart);
  EXPECT_EQ(BuildSurfaceFaces(chart, ReadSurfaceTail(chart.tail)).size(), 6u)
      << "tops only by default: 2 bands of 3 cells";
  // With the tops-only option off, each of the 2 bands also gets an end, and the front gets a
  // skirt of 3 pieces, one for each step between the 4 categories.
  const Faces3D all = BuildSurfaceFaces(chart, SurfaceTail{.topsOnly = 0});
  // The order is 3 cells and the end of the back band (indices 0 to 3), the same for the front
  // band (4 to 7), then the skirt (8 to 10). The end of band 2 has entry 3 + 2 = 5, and the skirt
  // has 2 * 3 + 1 = 7, one past the ends' entries.
  ASSERT_EQ(all.size(), 6u + 2 + 3);
  for (size_t i = 8; i < 11; ++i) EXPECT_EQ(all[i].entry, 7) << "the skirt comes last";
  EXPECT_EQ(all[3].entry, 3 + 2) << "the back band's end follows its cells";

  // The skirt reports 101 and 101 names it again; the end of band 2 of 4 series is 203.
  chart.selectedPart = MakePartId(kPart3DFace, 7);
  SelectedPartBlock selected;
  ASSERT_EQ(Send(kChartGetSelectedPart, &selected, chart), 0);
  EXPECT_EQ(selected.code, 101);
  PartPenBlock pen{.partClass = kPart3DFace, .code = 301};
  int32_t found = 0;
  ASSERT_EQ(Send(kChartGetPartPen, &pen, chart, &found), 0);
  EXPECT_EQ(found, 1) << "any series with face code 1 is the skirt";

  // One series is too few; so is new data of one series.
  ChartRecord single = Chart3D(kChartSurface, {{1, 2, 3}});
  EXPECT_EQ(Send(kChartSizeRecord, {}, single), kErrTooFewSeries);
  ChartDataBlock data;
  data.series = single.series;
  data.categories = single.categories;
  data.seriesNames = single.seriesNames;
  // Copied before the refused message, to show that data turned down leaves the chart's own series
  // in place.
  const ChartRecord kept = chart;
  EXPECT_EQ(Send(kChartTakeData, &data, chart), kErrTooFewSeries);
  EXPECT_EQ(chart.series, kept.series);

  // A surface stored before the third face.
  ChartRecord old = Chart3D(kChartSurface, {{1, 2}, {3, 4}});
  // The record has one fill and one pen for each of its two series, where a current one has three.
  // Sizing must fill up the tables and raise the version to 2.
  old.formatVersion = 0;
  old.seriesFills = {Solid(0x11000000), Solid(0x22000000)};
  old.seriesPens = {PenAttributes(), PenAttributes()};
  const Bytes stored{0, 0};
  ASSERT_EQ(Send(kChartSizeRecord, &stored, old), 0);
  // Two series times three faces. The added third face takes over the first one's fills, so
  // indices 4 and 5 equal 0 and 1.
  ASSERT_EQ(old.seriesFills.size(), 6u);
  EXPECT_EQ(old.seriesFills[4], old.seriesFills[0]);
  EXPECT_EQ(old.seriesFills[5], old.seriesFills[1]);
  EXPECT_EQ(old.formatVersion, 2);
}

TEST_F(Kinds3D, DataAtTheEdgesOfTheBox) {
  Segment3D cut;
  // The line climbs from 0 to 20 while it runs from 0 to 10. Cut at height 10 it keeps half its
  // rise and so half its run, ending at (5, 10). The second line starts at 11, wholly above the
  // band, and nothing of it is left.
  ASSERT_TRUE(ClipSegmentToBand({0, 0, IntToFixed(10), IntToFixed(20)}, IntToFixed(10), 0, cut));
  EXPECT_EQ(cut, (Segment3D{0, 0, IntToFixed(5), IntToFixed(10)})) << "a line is cut at the top";
  EXPECT_FALSE(ClipSegmentToBand({0, IntToFixed(11), 9, IntToFixed(30)}, IntToFixed(10), 0, cut));

  // Without angles, a band 40 wide gives spikes 10 wide, 15 in from the band's left edge.
  ChartRecord spikes = Chart3D(kChartSpike, {{5, 5, 5, 5}}, 0, 0);
  // A width of 162 leaves 160 inside the one-pixel border, which makes 40 for each of the four
  // values. A marker 10 wide is then centred with (40 - 10) / 2 = 15 on either side.
  Ready(spikes, 162, 100);
  spikes.axisMinimum = 0;
  spikes.axisMaximum = 10;
  const Faces3D marks = BuildSpikeFaces(spikes, {});
  // The faces come in pairs, the stem first, so the odd indices are the markers.
  ASSERT_EQ(marks.size(), 8u) << "a stem and a marker a value";
  EXPECT_EQ(marks[1].points[0].h, 1 + 15);
  EXPECT_EQ(marks[1].points[2].h - marks[1].points[0].h, 10);
  spikes.series[0].values = Reals({-1, 0, 13, 10.5});
  // About 98 pixels stand for 10 units and a quarter band is 10 pixels. 10.5 lies some 5 pixels
  // over the top and stays, cut off; 13 lies some 29 over and is dropped. -1 and 0 are not above
  // the minimum and are dropped as well.
  const Faces3D cut1 = BuildSpikeFaces(spikes, {});
  ASSERT_EQ(cut1.size(), 2u) << "none at the minimum nor a quarter band over the maximum";
  EXPECT_EQ(cut1[1].points[0].v, 1) << "the one just over the maximum is cut at the top";

  // A triangle at the minimum is left out, unless the plot option asks for it.
  ChartRecord triangles = Chart3D(kChartTriangle, {{0, 4}});
  Ready(triangles);
  triangles.axisMinimum = 0;
  // A triangle with depth has 3 faces. The value 0 equals the axis minimum, so only the value 4 is
  // drawn; with plotAtMinimum both are, which makes 6.
  EXPECT_EQ(BuildTriangleFaces(triangles, {}).size(), 3u);
  EXPECT_EQ(BuildTriangleFaces(triangles, {.plotAtMinimum = 1}).size(), 6u);
  EXPECT_EQ(BuildTriangleFaces(triangles, {.seriesGap = 0, .seriesValue = 0}).size(), 1u)
      << "without depth only the front triangle";

  // Columns: 75 in gap mode is the band over 1.75; hanging columns below a base line of 0.
  ChartRecord columns = Chart3D(kChart3DColumn, {{-5, 20}}, 0, 0);
  // The 200 pixels inside the border are shared by two bands of 100. A gap of 75 percent of the
  // column's width makes the column 100 / 1.75, about 57 pixels.
  Ready(columns, 202, 100);
  columns.axisMinimum = -10;
  columns.axisMaximum = 30;
  const Faces3D boxes = BuildColumn3DFaces(columns, {});
  // Three faces for each of two columns, the top first and the front last, so boxes[0] and
  // boxes[2] both belong to the column of -5.
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_NEAR(boxes[2].points[1].h - boxes[2].points[0].h, 100 / 1.75, 1) << "the front face";
  // The axis runs from -10 to 30, so 0 lies 10 / 40 of the way up from the floor at 99: 98 * 10 /
  // 40 is 24 in whole pixels, and the base line is at 75.
  const int base = 99 - (99 - 1) * 10 / 40;
  EXPECT_EQ(boxes[0].points[0].v, base) << "the hanging column's top lies on the base line";
  EXPECT_GT(boxes[2].points[2].v, base) << "and its front reaches below it";
}

// Each spike's stem is a black line straight down from the middle of its marker to the floor.
TEST_F(Kinds3D, ASpikesStemRunsStraightDownFromItsMarkerToTheFloor) {
  ChartRecord spikes = Chart3D(kChartSpike, {{5, 8, 3}}, 0, 0);
  Ready(spikes, 162, 100);
  spikes.axisMinimum = 0;
  spikes.axisMaximum = 10;
  TestCanvas canvas(240, 160);
  TbxSetOrigin(-20, -20);
  ASSERT_EQ(Send(kChartDraw, int32_t(0), spikes), 0);
  SaveScreenshot(canvas.portBits, "chart_3d_spike_stems");
  const Faces3D faces = BuildSpikeFaces(spikes, {});
  ASSERT_EQ(faces.size(), 6u);
  // Stem and marker alternate, so each step of two takes one value.
  for (size_t k = 0; k < faces.size(); k += 2) {
    SCOPED_TRACE(k / 2);
    const Face3D& stem = faces[k];
    const Face3D& marker = faces[k + 1];
    ASSERT_EQ(stem.shape, FaceShape::kStem);
    const Point middle = stem.points[0], floor = stem.points[1];
    EXPECT_EQ(floor.h, middle.h);
    // The first row under the marker's lowest point, where the stem is no longer covered by it.
    // The ASSERT below makes sure some stem is left to look at.
    const int below = marker.points[1].v + 1;
    ASSERT_LT(below, floor.v);
    // Just under the marker, half way down and just above the floor: a stem that is slanted,
    // broken or too short misses at least one of them.
    for (const int v : {below, (below + floor.v) / 2, floor.v - 1})
      EXPECT_EQ(canvas.At(middle.h, v), kBlackPixel) << v;
  }
}

TEST_F(Kinds3D, OptionsTakeOnlyWhatTheyAllow) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}});
  Ready(chart);
  ChartOptionsBlock options;
  ASSERT_EQ(Send(kChartGetOptions, &options, chart), 0);
  // After the count come the category gap, the series gap, their two percentages and the tops-only
  // switch.
  EXPECT_EQ(options.values, (std::vector<int16_t>{5, 1, 1, 75, 75, 0}));
  // One value of each sort: 0 is taken, -1 is skipped, 150 is out of range, 40 is taken and 7
  // becomes a plain 1. A refused value keeps what was there and does not stop the ones after it.
  options.values = {5, 0, -1, 150, 40, 7};
  ASSERT_EQ(Send(kChartSetOptions, &options, chart), 0);
  const Column3DTail tail = ReadColumn3DTail(chart.tail);
  EXPECT_EQ(tail.categoryGap, 0);
  EXPECT_EQ(tail.seriesGap, 1) << "negative values are skipped";
  EXPECT_EQ(tail.categoryValue, 75) << "percentages only within 0..100";
  EXPECT_EQ(tail.seriesValue, 40);
  EXPECT_EQ(tail.topsOnly, 1);
  RawTailBlock raw;
  ASSERT_EQ(Send(kChartGetRawTail, &raw, chart), 0);
  // The tail is two gap bytes, two 16-bit percentages with the low byte first, the tops-only byte
  // and a filling byte, so 75 and 40 appear as 75, 0 and 40, 0.
  EXPECT_EQ(raw.tail, (Bytes{0, 1, 75, 0, 40, 0, 1, 0}));

  // Too few categories refuse a change to a line or an area; a column takes anything.
  ChartRecord one = Chart3D(kChart3DLine, {{1}});
  EXPECT_EQ(Send(kChartAcceptData, {}, one), kErrTooFewCategories);
  one.kind = kChart3DColumn;
  EXPECT_EQ(Send(kChartAcceptData, {}, one), 0);
}

TEST_F(Kinds3D, WallsAndGridsAreHitByTheirPixels) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}}, 25 << 16, 10 << 16);
  Ready(chart);
  Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  const ProjectionBlock view = LoadProjection(part);
  // A point on the back wall, above the data.
  const Point high = CornerOnScreen(view, kTopLeftBack) + Point{6, 4};
  TestCanvas canvas(400, 300);
  int32_t hit = 0;
  ASSERT_EQ(Send(kChartHitTest, high, chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DWall, 1)) << "the back wall";
  // Wall ids count from 1, so walls[0] is the wall just hit. Fill and pen are both switched off,
  // which leaves nothing of it to see.
  part.walls[0].fill.kind = 0;
  part.walls[0].pen.kind = 0;
  ASSERT_EQ(Send(kChartHitTest, high, chart, &hit), 0);
  EXPECT_NE(hit, MakePartId(kPart3DWall, 1)) << "a wall with neither fill nor pen is not hit";
}

TEST_F(Kinds3D, EveryKindDrawsCleanly) {
  TestCanvas canvas(960, 560);
  const int8_t kinds[] = {kChart3DColumn, kChart3DLine,   kChart3DArea,
                          kChartSurface,  kChartTriangle, kChartSpike};
  for (size_t k = 0; k < 6; ++k) {
    ChartRecord chart = Chart3D(kinds[k], {{30, 55, 42, 70}, {50, 35, 60, 45}, {20, 40, 30, 55}});
    Chart3DPart& part = std::get<Chart3DPart>(chart.part);
    const char* titles[] = {"Quarter", "Sales", "Region"};
    // The titles are set before Ready, so the layout already counts them in.
    for (size_t axis = 0; axis < 3; ++axis) {
      part.titles[axis].label.placement = 1;
      part.titles[axis].title = Bytes(titles[axis], titles[axis] + std::strlen(titles[axis]));
    }
    Ready(chart, 200, 140);
    // Pale greys that are not in kFaceColours, so wall pixels are not taken for data in the count
    // below.
    part.walls[0].fill = Solid(0xE8E8E800);
    part.walls[2].fill = Solid(0xD0D0D000);
    // Three charts to a row, two rows: chart 4 lies at 60 + 1 * 300 = 360 across and 30 + 1 * 270
    // = 300 down.
    const Point at{60 + int(k % 3) * 300, 30 + int(k / 3) * 270};
    TbxSetOrigin(-at.h, -at.v);
    ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
    // Back to the canvas's own coordinates, in which the cell below is given.
    TbxSetOrigin(0, 0);
    const Rect cell{at.v, at.h, at.v + 200, at.h + 240};
    int coloured = 0;
    // Lines, labels and walls have other colours, so a kind that draws its box but not its data
    // would stay at or near 0.
    for (const PackedColour colour : kFaceColours)
      coloured += CountPixels(canvas.portBits, cell, PixelOf(colour));
    EXPECT_GT(coloured, 100) << "kind " << int(kinds[k]) << " draws its data";
  }
  SaveScreenshot(canvas.portBits, "chart_3d_kinds");
}


TEST_F(Kinds3D, TheOptionsDialogStoresWhatTheUserSetUnlessCancelled) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}});
  Ready(chart);
  const std::vector<std::string> items{"vCatVal", "vSerVal", "CatGap", "CatWidth",
                                       "SerGap",  "SerWidth", "vTops", "vOk", "vCancel"};
  host.ExpectDialog("ct_3DColumnOptions", items,
                    {test::ChartTestHost::Set("vCatVal", 20), test::ChartTestHost::Set("CatGap", 0),
                     test::ChartTestHost::Set("vTops", 1), test::ChartTestHost::Cancel()});
  // Starts at 7, so the 0 expected below must have come from the message.
  int32_t changed = 7;
  ASSERT_EQ(Send(kChartRunOptionsDialog, int32_t(0), chart, &changed), 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(ReadColumn3DTail(chart.tail).categoryValue, 75) << "a cancelled dialog changes nothing";

  host.ExpectDialog("ct_3DColumnOptions", items,
                    {test::ChartTestHost::Set("vCatVal", 20), test::ChartTestHost::Set("CatGap", 0),
                     test::ChartTestHost::Set("vSerVal", 300), test::ChartTestHost::Set("vTops", 1),
                     test::ChartTestHost::Ok()});
  ASSERT_EQ(Send(kChartRunOptionsDialog, int32_t(0), chart, &changed), 0);
  // One refused entry does not refuse the dialog: the 300 is left out, the other three values are
  // stored, and the answer still says that the chart changed.
  EXPECT_EQ(changed, 1);
  const Column3DTail tail = ReadColumn3DTail(chart.tail);
  EXPECT_EQ(tail.categoryValue, 20);
  EXPECT_EQ(tail.categoryGap, 0);
  EXPECT_EQ(tail.seriesValue, 75) << "a percentage beyond 100 is not taken";
  EXPECT_EQ(tail.topsOnly, 1);
  EXPECT_TRUE(host.DialogsDone());
}

TEST_F(Kinds3D, WalksEndWhateverTheStepsAndCounts) {
  TestCanvas canvas(400, 300);
  // Steps with which a walk from the minimum to the maximum would never arrive: one that stands
  // still, one that goes backwards, one too small to change the sum, and one that compares false
  // with everything.
  for (const double step : {0.0, -5.0, 1e-300, std::nan("")}) {
    ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}});
    Ready(chart);
    chart.majorStep = chart.minorStep = step;
    Part3D(chart).grids[3].shown = Part3D(chart).grids[2].shown = 1;
    ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0) << step;
    Rect labels;
    IgnoreError(DrawValueLabels3D(area, 0, nullptr, &labels, chart));
    // Stopping early is not enough: the axis must still get some labels.
    EXPECT_FALSE(labels.IsEmpty()) << step;
  }
  // A surface or an area of one category, and data of no series, draw no data and do not fail.
  for (const int8_t kind : {kChartSurface, kChart3DArea, kChart3DColumn}) {
    ChartRecord chart = Chart3D(kind, {{3}, {4}});
    Part3D(chart);
    // The sizing and recompute messages are bypassed here. The tail is absent, and the tables, the
    // axis maximum and the layout are set by hand, so the drawing meets a single category
    // directly.
    chart.tail = std::nullopt;
    SyncSeriesTables3D({}, 3, chart);
    chart.axisMaximum = 10;
    SetPlotSize3D(area, 200, 100, chart);
    EXPECT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
    // The data goes but the tables and the layout stay, so the two disagree about the number of
    // series.
    chart.series.clear();
    EXPECT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
    int32_t part = 0;
    EXPECT_EQ(Send(kChartHitTest, Point{100, 50}, chart, &part), 0);
  }
}

// A category title that is shown but says nothing takes no room below the plot: the frame is
// filled as if the title were not shown.
TEST_F(Kinds3D, AnEmptyCategoryTitleTakesNoRoom) {
  // Both runs use the same data, plot size and frame and differ only in the title's placement, so
  // a difference between the plots can come only from the title.
  const auto fittedPlot = [&](bool shown) {
    ChartRecord chart = Chart3D(kChart3DColumn, {{10, 20, 30}, {5, 15, 25}});
    Chart3DPart& part = std::get<Chart3DPart>(chart.part);
    part.titles[0].label.placement = shown ? 1 : 0;
    Ready(chart, 200, 120);
    // Even when shown, a title without text gets an empty rectangle.
    EXPECT_TRUE(part.titles[0].label.rect.IsEmpty());
    chart.frame = {0, 0, 260, 320};
    EXPECT_EQ(Send(kChartFrameChanged, {}, chart), 0);
    return chart.plot;
  };
  EXPECT_EQ(fittedPlot(true), fittedPlot(false));
}

TEST_F(Kinds3D, TheFrameRefitsThePlotAndLabelsTitlesAndMarksAnswer) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{10, 20, 30}, {5, 15, 25}});
  Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  part.titles[0].label.placement = 1;
  part.titles[0].title = Bytes{'Q'};
  Ready(chart, 200, 120);
  ASSERT_FALSE(chart.bounds.IsEmpty());
  const Rect bounds = chart.bounds;
  // Only the frame's height changed: one fitting keeps the width, and the height follows less
  // the margins.
  chart.frame = {0, 0, bounds.Height() + 60, bounds.Width()};
  // A single fitting gives the whole 60 extra pixels to the plot, which grows from 120 to 180,
  // while the width stays at 200.
  NoteChart3DChanged(area, chart);
  EXPECT_EQ(chart.plot.Width(), 200);
  EXPECT_EQ(chart.plot.Height(), 120 + 60);
  // The kind fits the chart until nothing moves: then it fills its frame.
  SetPlotSize3D(area, 200, 120, chart);
  ASSERT_EQ(Send(kChartFrameChanged, {}, chart), 0);
  EXPECT_EQ(chart.bounds.Width(), chart.frame.Width());
  EXPECT_EQ(chart.bounds.Height(), chart.frame.Height());
  // A frame of 20 pixels is less than the labels and the title need around the plot, so the lower
  // limit of the plot's height applies.
  chart.frame = {0, 0, 20, bounds.Width()};
  ASSERT_EQ(Send(kChartFrameChanged, {}, chart), 0);
  EXPECT_EQ(chart.plot.Height(), 10) << "never below 10 pixels";
  // Undoes the squeezed layout, since the positions checked from here on are those of a plot of
  // normal size.
  SetPlotSize3D(area, 200, 120, chart);

  // The category title sits 4 pixels under the category labels.
  EXPECT_EQ(part.titles[0].label.rect.top, part.labels[0].rect.bottom + 4);
  TestCanvas canvas(400, 300);
  int32_t hit = 0;
  ASSERT_EQ(Send(kChartHitTest, part.titles[0].label.rect.Centre(), chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DTitle, 0));
  ASSERT_EQ(Send(kChartHitTest, part.labels[1].rect.Centre(), chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DLabels, 1)) << "the value labels";
  // A category label is hit on its text, somewhere in the labels' rectangle.
  bool categoryHit = false;
  const Rect categories = part.labels[0].rect;
  // The rectangle encloses all the labels along with the gaps between them, so its centre may miss
  // the text. The scan stops at the first point that answers.
  for (int v = categories.top; v < categories.bottom && !categoryHit; ++v)
    for (int h = categories.left; h < categories.right && !categoryHit; h += 2) {
      ASSERT_EQ(Send(kChartHitTest, Point{h, v}, chart, &hit), 0);
      categoryHit = hit == MakePartId(kPart3DLabels, 0);
    }
  EXPECT_TRUE(categoryHit) << "the category labels";

  // The selection marks of a face are squares at its corners, in every column of its series.
  ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
  const Faces3D faces = BuildColumn3DFaces(chart, {});
  // With two series, entry 2 is the first face of series 2.
  chart.selectedPart = MakePartId(kPart3DFace, 2);
  // A second canvas that the chart is not drawn on, so the black pixels counted on it come from
  // the marks alone.
  TestCanvas marks(400, 300);
  ASSERT_EQ(Send(kChartDrawPartOutlines, {}, chart), 0);
  int marked = 0;
  for (const Face3D& face : faces) {
    if (face.entry != 2) continue;
    ++marked;
    // A black pixel is 0, and each corner lies inside the square drawn for it.
    for (const Point corner : face.points) EXPECT_EQ(marks.At(corner.h, corner.v), 0u);
  }
  EXPECT_GE(marked, 2);
  // Four corners of 49 pixels make 196 a face, or 588 for three. The exact total holds only if the
  // squares do not overlap and lie fully on the canvas.
  EXPECT_EQ(CountPixels(marks.portBits, {0, 0, 300, 400}, 0), marked * 4 * 49)
      << "four squares of 7 x 7 a face, and nothing else";
}

// Hits, tips and the marks of every part class over the whole chart.
void Kinds3D::ProbeEverywhere(ChartRecord& chart) {
  TestCanvas canvas(400, 300);
  // The points begin left of and above the plot and go past its other edges, so misses are tried
  // along with hits.
  for (int v = -10; v < 260; v += 17)
    for (int h = -20; h < 360; h += 17) {
      int32_t part = 0;
      ASSERT_EQ(Send(kChartHitTest, Point{h, v}, chart, &part), 0);
      ValueTipRequest tip{.point = {h, v}};
      const int16_t error = Send(kChartValueTip, &tip, chart);
      // A kind that offers no value tips answers with its own error, which is as good as a tip
      // here; another error is a failure.
      EXPECT_TRUE(error == 0 || error == kErrKindAnswersNot) << int(chart.kind);
      EXPECT_LE(tip.text.size(), 255u);
    }
  // Index 40 lies beyond the parts these charts have. Drawing the marks of such a part and asking
  // for its code must still return without an error.
  for (const int16_t partClass : {1, 2, 4, 5, 6, 7, 8})
    for (const int16_t index : {0, 1, 2, 3, 40}) {
      chart.selectedPart = MakePartId(partClass, index);
      ASSERT_EQ(Send(kChartDrawPartOutlines, {}, chart), 0);
      SelectedPartBlock selected;
      ASSERT_EQ(Send(kChartGetSelectedPart, &selected, chart), 0);
    }
  // Leaves nothing selected, since the caller goes on using the same record.
  chart.selectedPart = 0;
}

TEST_F(Kinds3D, EveryKindTakesMoreSeriesAndAnotherKind) {
  TestCanvas canvas(400, 300);
  const int8_t kinds[] = {kChart3DColumn, kChart3DLine,   kChart3DArea,
                          kChartSurface,  kChartTriangle, kChartSpike};
  for (const int8_t kind : kinds) {
    ChartRecord chart = Chart3D(kind, {{3, 5, 4}, {2, 6, 1}});
    Ready(chart);
    ChartRecord more = Chart3D(kind, {{3, 5, 4}, {2, 6, 1}, {7, 1, 3}, {4, 4, 4}});
    ChartDataBlock data{more.series, more.categories, more.seriesNames};
    ASSERT_EQ(Send(kChartTakeData, &data, chart), 0) << int(kind);
    // The message exchanges the data: the chart has the four new series, and the block returns
    // with the chart's former two.
    EXPECT_EQ(data.series.size(), 2u) << "the old data goes back";
    EXPECT_EQ(Part3D(chart).laidOutSeries, 4);
    ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0);
    ProbeEverywhere(chart);
    // Names of more series than the data holds.
    ChartRecord short_ = chart;
    // The tables, the names and the layout still count four series, and the data now has three.
    short_.series.pop_back();
    ProbeEverywhere(short_);
    for (const int8_t next : kinds) {
      ChartRecord changed = chart;
      // The tail is freed while the kind is still the old one, because its bytes have meaning only
      // for the kind that wrote them. Then the new kind accepts the data, sizes its own tables and
      // tail, and recomputes before the first drawing.
      ASSERT_EQ(Send(kChartFreeTail, {}, changed), 0);
      changed.kind = next;
      ASSERT_EQ(Send(kChartAcceptData, {}, changed), 0) << int(kind) << " to " << int(next);
      ASSERT_EQ(Send(kChartSizeRecord, {}, changed), 0);
      ASSERT_EQ(Send(kChartRecompute, {}, changed), 0);
      ASSERT_EQ(Send(kChartDraw, int32_t(0), changed), 0);
      int32_t part = 0;
      ASSERT_EQ(Send(kChartHitTest, Point{150, 100}, changed, &part), 0);
    }
  }
}

TEST_F(Kinds3D, HostileTailsAndDataDrawWithoutHarm) {
  TestCanvas canvas(400, 300);
  // A fixed seed gives the same tails and points on each run, so a failure can be repeated.
  std::mt19937 random(26);
  const int8_t kinds[] = {kChart3DColumn, kChart3DLine,   kChart3DArea,
                          kChartSurface,  kChartTriangle, kChartSpike};
  for (const int8_t kind : kinds)
    for (int round = 0; round < 20; ++round) {
      ChartRecord chart = Chart3D(kind, {{1e308, -1e308, std::nan("")}, {0, 3, 1e-300}});
      Ready(chart);
      // From 0 to 9 bytes, so the 8 bytes of a column's tail come up short, exact and too long.
      Bytes tail(size_t(random() % 10));
      for (uint8_t& byte : tail) byte = uint8_t(random());
      ASSERT_EQ(Send(kChartSizeRecord, &tail, chart), 0);
      // The remainders by 2 and 3 combine over six rounds: round 0 has an axis from 5 to 5 with no
      // extent, round 1 runs from -1e300 to 1e300, round 2 from 5 to 1e300 and round 3 from -1e300
      // to 5.
      chart.axisMinimum = round % 2 ? -1e300 : 5;
      chart.axisMaximum = round % 3 ? 1e300 : 5;
      ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0) << int(kind);
      int32_t part = 0;
      ASSERT_EQ(Send(kChartHitTest, Point{int(random() % 300), int(random() % 200)}, chart, &part),
                0);
      ChartOptionsBlock options;
      ASSERT_EQ(Send(kChartGetOptions, &options, chart), 0);
      ASSERT_FALSE(options.values.empty());
      // Whatever the tail held, the count in front must match the number of values after it, as
      // callers read the list by it.
      EXPECT_EQ(size_t(options.values[0]) + 1, options.values.size());
    }
}

TEST_F(Kinds3D, EveryKindComesBackFromADocumentAndDrawsTheSame) {
  const int8_t kinds[] = {kChart3DColumn, kChart3DLine,   kChart3DArea,
                          kChartSurface,  kChartTriangle, kChartSpike};
  for (const int8_t kind : kinds) {
    ChartRecord chart = Chart3D(kind, {{3, 5, 4}, {2, 6, 1}, {7, 1, 3}});
    Ready(chart);
    ChartOptionsBlock options;
    ASSERT_EQ(Send(kChartGetOptions, &options, chart), 0);
    if (options.values.size() > 1) options.values[1] = 0;  // a tail that is not the default
    // Stored through the message, so the tail is in the form the kind itself writes, and that is
    // what the loaded one is compared with.
    ASSERT_EQ(Send(kChartSetOptions, &options, chart), 0);
    TestCanvas before(400, 300);
    ASSERT_EQ(Send(kChartDraw, int32_t(0), chart), 0);

    ChartArea holder;
    holder.objects.push_back(NewChartObject({}, chart));
    const Result<Bytes> written = WriteDocumentContents(holder);
    ASSERT_TRUE(written.Ok());
    ChartArea loaded;
    ASSERT_EQ(LoadChartDocument(loaded, *written), kNoErr);
    ChartRecord& back = std::get<ChartRecord>(loaded.objects.at(0)->data);
    ASSERT_TRUE(back.tail);
    // Copied out first, because the call below gets the record to change as well as the bytes to
    // read, and those must not be the record's own.
    const Bytes stored = *back.tail;
    ASSERT_EQ(LoadChartRecordTail(area, &stored, back), 0);
    EXPECT_EQ(back.tail, chart.tail) << int(kind);
    TestCanvas after(400, 300);
    ASSERT_EQ(Send(kChartDraw, int32_t(0), back), 0);
    // Comparing the whole canvases also catches a difference in a pen, a text or the layout, which
    // the comparison of tails would miss.
    EXPECT_TRUE(SamePixels(before.portBits, after.portBits)) << int(kind);
  }
}


TEST_F(Kinds3D, GridsAndTheLegendAreHitWhereTheyAreDrawn) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 1, 1}, {1, 1, 1}});
  chart.legend.shown = 1;
  chart.automatic = {0, 0, 1, 1};  // low columns on an axis of 0 to 10
  chart.axisMinimum = 0;
  chart.axisMaximum = 10;
  Ready(chart);
  // The first two automatic flags are off, so recomputing must have kept the axis given above. The
  // columns of 1 then reach only a tenth of the height and do not cover the point probed below.
  ASSERT_EQ(chart.axisMaximum, 10);
  Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  part.grids[1].shown = 1;  // the category axis's major grid
  const ProjectionBlock view = LoadProjection(part);
  // The second line of the category grid, half way up the back wall.
  const ProjectedPoint bottom = view.corners[kBottomLeftBack], top = view.corners[kTopLeftBack];
  // Three categories divide the back wall's lower edge into thirds, and one third from the left is
  // the line between the first two. The point is worked out in projected coordinates, which list y
  // before x, and turned into a screen point at the end.
  const ProjectedPoint step{(view.corners[kBottomRightBack].y - bottom.y) / 3,
                            (view.corners[kBottomRightBack].x - bottom.x) / 3};
  const Point onLine = ProjectedToScreenPoint(
      {(bottom.y + top.y) / 2 + step.y, (bottom.x + top.x) / 2 + step.x}, view);
  TestCanvas canvas(400, 300);
  int32_t hit = 0;
  ASSERT_EQ(Send(kChartHitTest, onLine, chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DMajorGrid, kAxis3DCategory));
  part.grids[1].pen.kind = 0;
  ASSERT_EQ(Send(kChartHitTest, onLine, chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DMajorGrid, kAxis3DCategory)) << "hit even when not drawn";
  // Only the shown flag takes the grid out of the hit test. Its pen does not matter, whereas a
  // wall without fill and pen is passed over.
  part.grids[1].shown = 0;
  ASSERT_EQ(Send(kChartHitTest, onLine, chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DWall, 1)) << "without the grid, the back wall";

  // The legend stands beside the box, inside the bounds, and answers a click.
  const Rect legend = GetLegendScreenRect(area, chart);
  ASSERT_FALSE(legend.IsEmpty());
  // The bounds have to take in the legend as well as the box.
  EXPECT_TRUE(chart.bounds.Contains(legend));
  ASSERT_EQ(Send(kChartHitTest, legend.Centre(), chart, &hit), 0);
  EXPECT_EQ(hit, MakePartId(kPart3DLegend, 0));
  EXPECT_EQ(chart.legend.entries.size(), 2u);
}

TEST_F(Kinds3D, LabelsKeepClearOfEachOtherAndTipsAnswer) {
  // On a surface both axes sit on the ticks: the first series label moves clear of the last
  // category label at the front-right corner.
  ChartRecord surface = Chart3D(kChartSurface, {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}});
  Ready(surface);
  const Chart3DPart& part = std::get<Chart3DPart>(surface.part);
  ASSERT_FALSE(part.labels[kAxis3DCategory].rect.IsEmpty());
  Rect first;
  TestCanvas canvas(400, 300);
  const ProjectionBlock view = LoadProjection(part);
  const Point corner = CornerOnScreen(view, kBottomRightFront);
  bool hit = false;
  DrawSeriesLabels3D(area, kFrameHitTest, &hit, corner + Point{20, 8}, nullptr, surface);
  // Comparing left with right asks for the whole blocks to be apart, which is stricter than asking
  // that no two labels overlap.
  EXPECT_GT(part.labels[kAxis3DSeries].rect.left, part.labels[kAxis3DCategory].rect.right)
      << "the series labels begin right of the category labels";

  // Each series label begins 5 pixels right of its point on the box's right edge.
  ChartRecord named = Chart3D(kChart3DColumn, {{10, 20}, {30, 40}});
  named.seriesNames = test::Texts({"Northern", "Southern"});
  Ready(named);
  const Chart3DPart& namedPart = std::get<Chart3DPart>(named.part);
  const Point frontRight = CornerOnScreen(LoadProjection(namedPart), kBottomRightFront);
  ASSERT_FALSE(namedPart.labels[kAxis3DSeries].rect.IsEmpty());
  EXPECT_GE(namedPart.labels[kAxis3DSeries].rect.left, frontRight.h + 5);

  // Value tips: the category, the series name and the value, with their separators.
  ChartRecord chart = Chart3D(kChart3DColumn, {{10, 20}, {30, 40}});
  Ready(chart);
  const Faces3D faces = BuildColumn3DFaces(chart, {});
  // The nearest series is drawn last, and within it the last category, so no other face covers
  // this one and the point inside it is sure to hit it.
  const Face3D& front = faces.back();  // series 1, category 2, drawn last
  ASSERT_EQ(front.entry, 1);
  // Points 0 and 2 are opposite corners, so their mean is the middle of the face.
  const Point inside{(front.points[0].h + front.points[2].h) / 2,
                     (front.points[0].v + front.points[2].v) / 2};
  // The contents are a sum of 1 for the category, 2 for the series name and 4 for the value: 5
  // gives "2 : 20" and 7 gives "2 / 1 : 20" for category 2 of series 1, whose value is 20.
  for (const auto& [contents, text] : std::initializer_list<std::pair<uint8_t, std::string>>{
           {4, "20"}, {5, "2 : 20"}, {7, "2 / 1 : 20"}, {2, "1"}}) {
    ValueTipSettingsBlock settings;
    // The settings are read first and only the contents are replaced, so the other settings are
    // sent back unchanged.
    ASSERT_EQ(Send(kChartGetValueTipSettings, &settings, chart), 0);
    settings.contents = contents;
    ASSERT_EQ(Send(kChartSetValueTipSettings, &settings, chart), 0);
    ValueTipRequest request{.point = inside};
    ASSERT_EQ(Send(kChartValueTip, &request, chart), 0);
    EXPECT_EQ(request.category, 2);
    EXPECT_EQ(request.series, 1);
    EXPECT_TRUE(request.mark.Contains(inside));
    EXPECT_EQ(request.text, text) << int(contents);
  }
  ChartRecord line = Chart3D(kChart3DLine, {{1, 2}});
  Ready(line);
  ValueTipRequest request;
  // A line chart has no value tips and says so with an error, not with an empty text.
  EXPECT_EQ(Send(kChartValueTip, &request, line), kErrKindAnswersNot);
}

TEST_F(Kinds3D, TailsOfTheOtherByteOrderAreReadInIt) {
  // A column tail as a big-endian document stores it: gap, width, 60, 40, tops only.
  const Bytes stored{1, 0, 0, 60, 0, 40, 1, 0};
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}});
  Ready(chart);
  chart.tail = stored;
  // The tail is marked as big-endian, so the bytes 0, 60 read as 60; with the low byte first they
  // would be 60 * 256 = 15360.
  chart.tailOrder = ByteOrder::kBig;
  ChartOptionsBlock options;
  ASSERT_EQ(Send(kChartGetOptions, &options, chart), 0);
  EXPECT_EQ(options.values, (std::vector<int16_t>{5, 1, 0, 60, 40, 1})) << "before it is taken";
  // Sizing takes the tail over into the machine's own order: the 16-bit 0, 60 and 0, 40 turn into
  // 60, 0 and 40, 0, while the single bytes stay where they are.
  ASSERT_EQ(Send(kChartSizeRecord, &stored, chart), 0);
  EXPECT_EQ(chart.tailOrder, kNativeOrder);
  EXPECT_EQ(chart.tail, (Bytes{1, 0, 60, 0, 40, 0, 1, 0}));
  RawTailBlock raw;
  ASSERT_EQ(Send(kChartGetRawTail, &raw, chart), 0);
  EXPECT_EQ(raw.tail, chart.tail);
}
}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The pens of the walls, grids and legend, the fills of the walls and the legend, and the texts
// of the labels take a change through the kind; each change is undone, and the undo redone. A
// part that has none of the attribute takes nothing.
TEST_F(Kinds3D, PartPensFillsAndTextsChangeAndAreUndone) {
  ChartRecord chart = Chart3D(kChart3DColumn, {{1, 2}, {3, 4}});
  Ready(chart);
  const Chart3DPart& part = std::get<Chart3DPart>(chart.part);
  // The pen is reached through a function, so each check looks it up in the chart again and sees
  // the state after the latest change or undo.
  struct PenCase {
    const char* what;
    int16_t partClass;
    int32_t code;
    std::function<const PenAttributes&()> pen;
  };
  // Codes count from 1 and the arrays from 0: wall 3 is walls[2] and grid 2 is axis 1. For a face
  // the code is the series times 100 plus the face, so 101 leads to the first pen.
  const PenCase pens[] = {
      {"the floor", kPart3DWall, 3, [&]() -> const PenAttributes& { return part.walls[2].pen; }},
      {"the legend", kPart3DLegend, 0,
       [&]() -> const PenAttributes& { return chart.legend.frame; }},
      {"the value grid (caller code 2)", kPart3DMajorGrid, 2,
       [&]() -> const PenAttributes& { return Grid3D(chart, 1, true).pen; }},
      {"the first series' columns", kPart3DFace, 101,
       [&]() -> const PenAttributes& { return chart.seriesPens[0]; }},
  };
  for (const PenCase& c : pens) {
    SCOPED_TRACE(c.what);
    const PenAttributes before = c.pen();
    PartPenBlock set{.mask = kPenChangeWidth, .partClass = c.partClass, .code = c.code};
    // Relative to the present width, so the change is a real one whatever the default is.
    set.attributes.width = before.width + 1024;
    int32_t changed = 0;
    ASSERT_EQ(Send(kChartSetPartPen, &set, chart, &changed), 0);
    EXPECT_NE(changed, 0);
    EXPECT_EQ(c.pen().width, before.width + 1024);
    int32_t undone = 0;
    ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(c.pen(), before);
    ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
    EXPECT_EQ(c.pen().width, before.width + 1024) << "redone";
  }

  // Code 1 is the first wall. The legend has a single background and accepts the same code.
  for (const int16_t partClass : {kPart3DWall, kPart3DLegend}) {
    PartFillBlock fill{.mask = kFillChangeColour, .partClass = partClass, .code = 1};
    fill.attributes.colour = 0x12345600;
    int32_t changed = 0;
    ASSERT_EQ(Send(kChartSetPartFill, &fill, chart, &changed), 0);
    EXPECT_NE(changed, 0) << partClass;
  }
  EXPECT_EQ(part.walls[0].fill.colour, 0x12345600u);
  EXPECT_EQ(chart.legend.background.colour, 0x12345600u);
  PartFillBlock noFill{.mask = kFillChangeColour, .partClass = kPart3DMajorGrid, .code = 2};
  int32_t changed = 1;
  ASSERT_EQ(Send(kChartSetPartFill, &noFill, chart, &changed), 0);
  EXPECT_EQ(changed, 0) << "a grid has no fill";

  const TextAttributes labelsBefore = part.labels[1].text;
  // Code 2 stands for labels[1], and the mask lets only the size through.
  PartTextBlock text{.mask = kTextChangeSize, .partClass = kPart3DLabels, .code = 2};
  text.attributes.size = 24;
  ASSERT_EQ(Send(kChartSetPartText, &text, chart, &changed), 0);
  EXPECT_NE(changed, 0);
  EXPECT_EQ(part.labels[1].text.size, 24);
  int32_t undone = 0;
  ASSERT_EQ(Send(kChartUndoPartChange, {}, chart, &undone), 0);
  EXPECT_EQ(part.labels[1].text, labelsBefore);
}

// A document or a field's blob is the file's to choose: a frame as tall as a document may make
// it, values far beyond its box and stored view angles at the ends of their range open and draw;
// the heights stop at 16384 pixels and the angles turn as far as they go.
TEST(Hostile3DCharts, HeightsAndAnglesAtTheEndsOfTheirRangesOpenAndDraw) {
  test::StartedChart chart;
  // The field route needs a table with a picture field and a current record, as the chart is
  // stored in that field and read back from it.
  chart.host.tables.push_back({"Sales", {{"Store", HostFieldType::kPicture, {}}}, 1});
  chart.host.tables[0].current = 1;
  const test::TempFolder folder;
  const std::string path = (folder.Path() / "hostile.zct").string();
  struct Case {
    bool fromField;
    Fixed angle, elevation;
  };
  // INT32_MIN is the one value whose negative does not fit into 32 bits. It is tried for each
  // angle, next to INT32_MAX, whose negative does fit.
  const Case cases[] = {
      {false, INT32_MIN, INT32_MIN},
      {false, INT32_MAX, INT32_MIN},
      {true, INT32_MIN, INT32_MAX},
      {true, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fromField ? "field " : "document ") + std::to_string(c.angle));
    const ObjectId area = chart.NewArea();
    DrawObject* object = chart.NewChart(area, kChart3DColumn);
    ASSERT_NE(object, nullptr);
    ChartRecord& record = *ChartOf(*object);
    // Two of the values are beyond 32 bits, against an axis fixed from -1 to 1 by the automatic
    // flags below. A height scaled without a limit would overflow the fixed-point format.
    record.series[0].values = Reals({8.5e9, -1.3e11, 3});
    record.automatic = {0, 0, 1, 1};
    record.axisMinimum = -1;
    record.axisMaximum = 1;
    record.frame = {0, 0, 30000, 300};
    Part3D(record).viewAngle = c.angle;
    Part3D(record).elevation = c.elevation;

    // The chart is loaded into a second, empty area, so what is drawn below comes from the stored
    // form and not from the record set up above.
    const ObjectId back = chart.NewArea();
    if (c.fromField) {
      chart.Command(kSaveToFieldSelector,
                    {int32_t(area), int32_t(-2), int16_t(1), int16_t(1), int16_t(2)});
      ASSERT_EQ(chart.LastError(), 0);
      chart.Command(kLoadFromFieldSelector, {int32_t(back), int16_t(1), int16_t(1)});
    } else {
      chart.Command(kSaveChartDocumentSelector, {int32_t(area), path, std::string(), int16_t(0)});
      ASSERT_EQ(chart.LastError(), 0);
      chart.Command(kOpenChartDocumentSelector, {int32_t(back), path, int16_t(0)});
    }
    ASSERT_EQ(chart.LastError(), 0);
    ASSERT_EQ(chart.Area(back)->objects.size(), 1u);
    ChartArea& opened = *chart.Area(back);
    ChartCommandArguments picture{{int32_t(back), int32_t(-3)}};
    // Making a picture runs the loaded chart through its whole drawing, and a result has to come
    // out of it.
    chart.Command(kObjectsPictureSelector, picture);
    EXPECT_EQ(chart.LastError(), 0);
    EXPECT_TRUE(picture.resultHandle.has_value());

    const ChartRecord& drawn = *ChartOf(*opened.objects.front());
    EXPECT_EQ(Part3D(drawn).viewAngle, c.angle) << "the stored angles are kept";
    EXPECT_EQ(Part3D(drawn).elevation, c.elevation);
    const ProjectionBlock view = LoadProjection(Part3D(drawn));
    // The view turns by the negated angles. The negative of INT32_MIN would be one more than
    // INT32_MAX, so it stops at INT32_MAX; for INT32_MAX the plain negative is expected.
    EXPECT_EQ(view.angleA, c.angle == INT32_MIN ? INT32_MAX : -c.angle);
    EXPECT_EQ(view.angleB, c.elevation == INT32_MIN ? INT32_MAX : -c.elevation);
    ASSERT_GT(view.ymax - view.ymin, IntToFixed(8000)) << "the box is as tall as the frame";
    const DataBox3D box(drawn);
    // The height stops at 16384, which with 16 fraction bits is 2 to the power of 30, half of what
    // 32 bits hold above zero, so adding another coordinate still has room.
    EXPECT_EQ(box.Height(8.5e9, -1), IntToFixed(16384)) << "far over the box";
    EXPECT_EQ(box.Height(-1.3e11, -1), 0) << "below the axis minimum";
  }
}

}  // namespace
}  // namespace zq

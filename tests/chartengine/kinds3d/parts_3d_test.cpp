/*
 * Checks the codes by which a caller names a part of a 3D chart, and the tables that hold a fill
 * and a pen for each face of each series. The tables run face by face: counted from 0, an entry
 * sits at face * series count + series, so a new series count moves the entries past the first
 * face. SyncSeriesTables3D sets the tables up from a palette; ReplaceChartData3D swaps in new data
 * and carries the old entries to their new places.
 */
#include "chartengine/kinds3d/parts_3d.h"

#include <gtest/gtest.h>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"
#include "support/chart/chart_data.h"

namespace zq {
namespace {

using test::Reals;

// Face codes in the order of the table's rows: row 0 is face 1, row 1 face 4, row 2 face 3.
constexpr std::array<int16_t, 3> kColumnFaces{1, 4, 3};

TEST(Parts3D, CallerCodesNameThePartsAndBack) {
  struct Case {
    int16_t partClass;
    int32_t code;
    Part3DAddress part;
  };
  // A face code is series * 100 + face. So 99 would be series 0 and gives the empty address, as
  // does 3276800, whose series 32768 is one more than an int16_t holds. The legend's code is
  // dropped: 17 comes back as 0.
  const Case cases[] = {
      {kPart3DWall, 2, {kPart3DWall, 2, 0}},
      {kPart3DWall, 4, {}},
      {kPart3DLabels, 1, {kPart3DLabels, kAxis3DSeries, 0}},
      {kPart3DLabels, 2, {kPart3DLabels, kAxis3DValue, 0}},
      {kPart3DMinorGrid, 3, {}},
      {kPart3DFace, 204, {kPart3DFace, 2, 4}},
      {kPart3DFace, 99, {}},
      {kPart3DFace, 3276800, {}},
      {kPart3DLegend, 17, {kPart3DLegend, 0, 0}},
      {12, 5, {12, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartCodeToPart3D(c.partClass, c.code), c.part) << c.partClass << " " << c.code;

  // The selected value labels report code 2; entry 7 of 3 series is series 1, face 2.
  EXPECT_EQ(PartToPartCode3D(MakePartId(kPart3DLabels, kAxis3DValue), kColumnFaces, 3), 2);
  EXPECT_EQ(PartToPartCode3D(MakePartId(kPart3DFace, 7), kColumnFaces, 3), 103);
  // Entries count from 1, so entry 5 has index 4: 4 / 3 = 1 picks face 4, 4 % 3 = 1 picks series
  // 2.
  EXPECT_EQ(PartToPartCode3D(MakePartId(kPart3DFace, 5), kColumnFaces, 3), 204)
      << "the top face of series 2 of 3";
  // Without series there is no row length to divide by, and the code is 0.
  EXPECT_EQ(PartToPartCode3D(MakePartId(kPart3DFace, 5), kColumnFaces, 0), 0);
}

ChartRecord ChartOfSeries(int count) {
  ChartRecord chart;
  chart.kind = kChart3DColumn;
  chart.part = Chart3DPart();
  std::vector<double> names;
  for (int s = 0; s < count; ++s) {
    names.push_back(s + 1);
    chart.series.push_back({.values = Reals({1, 2, 3})});
  }
  chart.seriesNames = Reals(names);
  chart.categories = Reals({1, 2, 3});
  return chart;
}

FillAttributes Colour(PackedColour colour) { return {.kind = 1, .colour = colour, .pattern = {}}; }

TEST(Parts3D, SeriesTablesKeepTheOldFacesAndTakeNewSeriesFromThePalette) {
  const std::vector<FillAttributes> palette{Colour(0x100), Colour(0x200), Colour(0x300),
                                            Colour(0x400)};
  ChartRecord chart = ChartOfSeries(2);
  SyncSeriesTables3D(palette, 3, chart);
  ASSERT_EQ(chart.seriesFills.size(), 6u);
  // With two series, j % 2 is the series. The palette's four colours show that it is not indexed
  // by j: entry 2 is 0x100, not 0x300.
  for (size_t j = 0; j < 6; ++j)
    EXPECT_EQ(chart.seriesFills[j].colour, palette[j % 2].colour) << "every face of a series alike";
  EXPECT_EQ(std::get<Chart3DPart>(chart.part).laidOutSeries, 2);
  ASSERT_EQ(chart.legend.entries.size(), 2u);
  EXPECT_EQ(chart.legend.entries[1].fill.colour, 0x200u);

  // Each face its own colour, then a third series.
  for (size_t j = 0; j < 6; ++j) chart.seriesFills[j] = Colour(PackedColour(0x1000 * (j + 1)));
  chart.seriesPens[4].width = 999;
  const ChartRecord two = chart;
  ChartRecord three = ChartOfSeries(3);
  std::vector<ChartSeries> series = three.series;
  ChartDataArray categories = three.categories, names = three.seriesNames;
  ChartArea area;
  ASSERT_EQ(ReplaceChartData3D(area, palette, 1, 1, 3, series, categories, names, chart), 0);
  ASSERT_EQ(chart.seriesFills.size(), 9u);
  ASSERT_EQ(chart.seriesPens.size(), 9u);
  for (size_t face = 0; face < 3; ++face)
    for (size_t s = 0; s < 2; ++s)
      EXPECT_EQ(chart.seriesFills[face * 3 + s], two.seriesFills[face * 2 + s])
          << "face " << face << " series " << s;
  // The index modulo 3 is 2 on each face, so the new series is 0x300 throughout.
  for (size_t face = 0; face < 3; ++face)
    EXPECT_EQ(chart.seriesFills[face * 3 + 2].colour, palette[(face * 3 + 2) % 3].colour);
  // Pen 4 was at 2 * 2 + 0 and moves to 2 * 3 + 0 = 6.
  EXPECT_EQ(chart.seriesPens[2 * 3].width, 999) << "face 2 of series 1 keeps its pen";
  EXPECT_EQ(chart.legend.entries.size(), 3u);
  EXPECT_EQ(names.count, 2) << "the old data goes back to the caller";

  // Too few series or categories: the chart keeps what it has.
  ChartRecord one = ChartOfSeries(1);
  std::vector<ChartSeries> oneSeries = one.series;
  ChartDataArray oneCategories = one.categories, oneName = one.seriesNames;
  const ChartRecord before = chart;
  // The numbers after the palette are the fewest categories and the fewest series. One series of
  // three categories misses 2 series here, and 4 categories in the next call.
  EXPECT_EQ(ReplaceChartData3D(area, palette, 2, 2, 3, oneSeries, oneCategories, oneName, chart),
            kErrTooFewSeries);
  EXPECT_EQ(ReplaceChartData3D(area, palette, 4, 1, 3, oneSeries, oneCategories, oneName, chart),
            kErrTooFewCategories);
  EXPECT_EQ(chart, before);
  EXPECT_EQ(oneName.count, 1);
}

TEST(Parts3D, AnEmptyPaletteGivesTheDefaultFill) {
  ChartRecord chart = ChartOfSeries(2);
  SyncSeriesTables3D({}, 1, chart);
  ASSERT_EQ(chart.seriesFills.size(), 2u);
  EXPECT_EQ(chart.seriesFills[1].kind, 1);
  EXPECT_EQ(chart.seriesFills[1].Shade(), 0);
}

}  // namespace
}  // namespace zq

// Each kind answers the messages of its own table, through the commands that send them: a message
// outside the table gives 55, and a message after which the kind lays its chart out again fits
// the chart to a frame that it has not been fitted to yet.

#include <gtest/gtest.h>

#include "chart/objects/chart_objects.h"
#include "support/chart/started_chart.h"

namespace zq {
namespace {

constexpr int32_t kGetShadowSelector = 46;
constexpr int32_t kGetOptionsSelector = 86;
constexpr int32_t kSetOptionsSelector = 87;
constexpr int32_t kGetValueTipsSelector = 116;

struct KindCase {
  int8_t kind;
  bool answersValueTips;
};
constexpr KindCase kCases[] = {
    {kChartXY, true},        {kChartCircular, true}, {kChartPie, true},
    {kChart3DColumn, true},  {kChart3DLine, false},  {kChartSurface, false},
    {kChartTriangle, true},
};

TEST(KindMessages, EachKindAnswersItsOwnTableAndLaysOutAgainWhereItSays) {
  test::StartedChart chart;
  const ObjectId area = chart.NewArea(1, {0, 0, 500, 700});
  const int32_t ref = int32_t(area);
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(int(c.kind));
    DrawObject* object = chart.NewChart(area, c.kind);
    ASSERT_NE(object, nullptr);
    ChartRecord& record = *ChartOf(*object);
    const int32_t id = object->id;

    // None of these kinds has a shadow; some have no value tips.
    chart.Command(kGetShadowSelector, {ref, id, int16_t(0), int16_t(0)});
    EXPECT_EQ(chart.LastError(), kCmdKindAnswersNot);
    chart.Command(kGetValueTipsSelector, {ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0),
                                          int16_t(0), int16_t(0), Str255()});
    EXPECT_EQ(chart.LastError(), c.answersValueTips ? 0 : int(kCmdKindAnswersNot));

    // A larger frame that the chart was not fitted to: reading the options leaves the plot as it
    // is; setting them, even to the same values, fits the plot to the frame.
    record.frame = {0, 0, record.plot.Height() + 150, record.plot.Width() + 200};
    const Rect plot = record.plot;
    ChartCommandArguments get{{ref, id, HostArray::OfIntegers({})}};
    chart.Command(kGetOptionsSelector, get);
    ASSERT_EQ(chart.LastError(), 0);
    EXPECT_EQ(record.plot, plot);
    chart.Command(kSetOptionsSelector, {ref, id, *get.Array(2)});
    EXPECT_EQ(chart.LastError(), 0);
    EXPECT_GT(record.plot.Width(), plot.Width());
  }
}

}  // namespace
}  // namespace zq

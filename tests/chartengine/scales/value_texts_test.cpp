// Data labels and value tips of 2D charts, formatted by the test host.

#include <gtest/gtest.h>

#include "chartengine/scales/label_texts.h"
#include "support/chart/chart_data.h"
#include "support/chart/started_chart.h"

namespace zq {
namespace {

using test::Reals;
using test::Texts;

class ValueTexts : public testing::Test {
 protected:
  ValueTexts() {
    record.part = Chart2DPart();
    record.series = {{.values = Reals({10, 30})}, {.values = Reals({30, -10})}};
    record.categories = Texts({"North", "South"});
    record.seriesNames = Texts({"Apples", "Pears"});
    record.legend.entries.resize(2);
  }
  DataLabelSettings& Labels() { return std::get<Chart2DPart>(record.part).dataLabels; }

  test::StartedChart chart;
  ChartArea& area = *chart.Area(chart.NewArea());
  ChartRecord record;
};

TEST_F(ValueTexts, DataLabelsByTheirContent) {
  struct Case {
    uint8_t content, orientation;
    std::string_view text;
  };
  for (const Case& c :
       {Case{0, 0, "30"}, Case{1, 0, "75%"}, Case{2, 0, "North"}, Case{3, 0, "30\r (75%)"},
        Case{3, 1, "30 (75%)"}, Case{4, 1, "North (75%)"}}) {
    Labels().content = c.content;
    Labels().orientation = c.orientation;
    EXPECT_EQ(BuildDataLabelText(area, 0, 1, record), std::string(c.text)) << int(c.content);
  }
  // The total is of magnitudes: -10 of 40 in the second category.
  Labels().content = 1;
  EXPECT_EQ(BuildDataLabelText(area, 1, 1, record), "-25%");
  Labels().content = 0;
  EXPECT_EQ(BuildDataLabelText(area, 0, 7, record), std::nullopt);  // no such series
  Labels().content = 9;
  EXPECT_EQ(BuildDataLabelText(area, 0, 0, record), std::nullopt);
}

TEST_F(ValueTexts, ValueTipsJoinWhatTheyShow) {
  struct Case {
    uint8_t contents, display;
    std::string_view text;
  };
  for (const Case& c :
       {Case{7, 0, "North / Apples : 10"}, Case{1, 0, "North"}, Case{6, 1, "Apples : 25%"},
        Case{4, 2, "10 (25%)"}, Case{5, 0, "North : 10"}}) {
    ValueTipBlock tips{.contents = c.contents, .display = c.display};
    std::string text = "old";
    BuildValueTipText(area, record, tips, 0, 0, text);
    EXPECT_EQ(text, c.text) << int(c.contents) << " " << int(c.display);
  }
  // A legend entry with its own text names the series; the text stops at 255 characters.
  record.legend.entries[0].text = Bytes(300, 'a');
  std::string text;
  BuildValueTipText(area, record, ValueTipBlock{.contents = 2}, 0, 0, text);
  EXPECT_EQ(text, std::string(255, 'a'));
}

}  // namespace
}  // namespace zq

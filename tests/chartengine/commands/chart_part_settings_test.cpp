#include <algorithm>

#include <gtest/gtest.h>

#include <set>

#include "chart/documents/chart_blob.h"
#include "chart/objects/chart_objects.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int16_t kUnset = -1;

// The settings that a caller reads and writes by command on a chart of the real kinds: what one
// command sets, its partner reads back, and what it refuses leaves the chart as it was.
class ChartPartSettings : public testing::Test {
 protected:
  int32_t NewChart(int32_t kind) {
    DrawObject* object = chart.NewChart(area, kind);
    return object ? object->id : 0;
  }
  ChartRecord& Chart(int32_t id) {
    return *ChartOf(*FindObjectById(chart.Area(area)->objects, false, id));
  }
  int16_t Send(int32_t selector, std::vector<CommandValue> values) {
    chart.Command(selector, std::move(values));
    return chart.LastError();
  }
  int16_t Get(int32_t selector, ChartCommandArguments& args) {
    chart.Command(selector, args);
    return chart.LastError();
  }

  test::StartedChart chart{18000};
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
};

// Pens, fills and texts of a part, named by class and caller code, as commands 35 to 37 set
// them and 89 to 91 read them.
TEST_F(ChartPartSettings, APartsPenFillAndTextReadBackAsSet) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  struct Case {
    const char* what;
    int16_t partClass;
    int32_t code;
  };
  const Case cases[] = {
      {"the plot", 1, 0}, {"the legend", 2, 0}, {"the first series", 8, 100}, {"the second", 8, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(35, {ref, id, c.partClass, c.code, int16_t(3), int32_t(0x0000FF), 3.0}), 0);
    ChartCommandArguments pen{{ref, id, c.partClass, c.code, int16_t(0), int32_t(0), 0.0}};
    EXPECT_EQ(Get(89, pen), 0);
    EXPECT_EQ(pen.Short(4), 3) << "solid";
    EXPECT_EQ(pen.Long(5), 0x0000FF) << "red, as a command gives it";
    EXPECT_EQ(pen.Real(6), 3.0) << "pixels";

    EXPECT_EQ(Send(36, {ref, id, c.partClass, c.code, int16_t(4), int32_t(0x00FF00)}), 0);
    ChartCommandArguments fill{{ref, id, c.partClass, c.code, int16_t(0), int32_t(0)}};
    EXPECT_EQ(Get(90, fill), 0);
    EXPECT_EQ(fill.Short(4), 4) << "the palette's first pattern";
    EXPECT_EQ(fill.Long(5), 0x00FF00);

    // Only the colour: the pattern item stays.
    EXPECT_EQ(Send(36, {ref, id, c.partClass, c.code, kUnset, int32_t(0xFF0000)}), 0);
    EXPECT_EQ(Get(90, fill), 0);
    EXPECT_EQ(fill.Short(4), 4);
    EXPECT_EQ(fill.Long(5), 0xFF0000);

    EXPECT_EQ(Send(35, {ref, id, c.partClass, c.code, kUnset, int32_t(-1), -1.0}),
              kCmdNothingToChange);
    EXPECT_EQ(Send(36, {ref, id, c.partClass, c.code, int16_t(99), int32_t(-1)}),
              kCmdNothingToChange)
        << "an item past the palette changes nothing";
    EXPECT_EQ(Get(89, pen), 0);
    EXPECT_EQ(pen.Long(5), 0x0000FF) << "a refused change left the pen";
  }

  for (const Case& c : {Case{"the legend", 2, 0}, Case{"the category labels", 4, 0}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(37, {ref, id, c.partClass, c.code, int16_t(3), int16_t(14), int16_t(1),
                        int32_t(0xFF0000)}),
              0);
    ChartCommandArguments text{
        {ref, id, c.partClass, c.code, int16_t(0), int16_t(0), int16_t(0), int32_t(0)}};
    EXPECT_EQ(Get(91, text), 0);
    EXPECT_EQ(text.Short(4), 3);
    EXPECT_EQ(text.Short(5), 14);
    EXPECT_EQ(text.Short(6), 1) << "bold";
    EXPECT_EQ(text.Long(7), 0xFF0000) << "blue";
    EXPECT_EQ(Send(37, {ref, id, c.partClass, c.code, int16_t(0), int16_t(3), int16_t(32),
                        int32_t(-1)}),
              kCmdNothingToChange)
        << "no font, a size below 4 and a style past 31";
    // A colour alone changes the colour and leaves the font, size and style.
    EXPECT_EQ(Send(37, {ref, id, c.partClass, c.code, int16_t(0), int16_t(3), int16_t(32),
                        int32_t(0x00FF00)}),
              0);
    EXPECT_EQ(Get(91, text), 0);
    EXPECT_EQ(text.Short(4), 3);
    EXPECT_EQ(text.Short(5), 14);
    EXPECT_EQ(text.Short(6), 1);
    EXPECT_EQ(text.Long(7), 0x00FF00);
  }

  EXPECT_EQ(Send(35, {ref, 999, int16_t(1), int32_t(0), int16_t(3), int32_t(0), 1.0}),
            kCmdNoSuchObject);
}

// The axes' ticks, crossing and direction (commands 33 and 34) belong to a 2D chart's two axes.
TEST_F(ChartPartSettings, AxisTicksReadBackAndStayWithinTheirAxes) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Send(34, {ref, id, 0, int16_t(2), int16_t(3), 4.5, int16_t(1)}), 0);
  ChartCommandArguments ticks{{ref, id, 0, int16_t(0), int16_t(0), 0.0, int16_t(0)}};
  EXPECT_EQ(Get(33, ticks), 0);
  EXPECT_EQ(ticks.Short(3), 2);
  EXPECT_EQ(ticks.Short(4), 3);
  EXPECT_EQ(ticks.Real(5), 4.5) << "the value where the category axis crosses";
  EXPECT_EQ(ticks.Short(6), 1) << "reversed";

  // Styles past 3 and the no-value crossing leave what was there; the value axis crosses at a
  // category, a whole number.
  EXPECT_EQ(Send(34, {ref, id, 2, int16_t(4), int16_t(1), 2.75, int16_t(-1)}), 0);
  ChartCommandArguments value{{ref, id, 2, int16_t(0), int16_t(0), 0.0, int16_t(0)}};
  EXPECT_EQ(Get(33, value), 0);
  EXPECT_EQ(value.Short(4), 1);
  EXPECT_EQ(value.Real(5), 2.0);
  EXPECT_EQ(value.Short(6), 0);
  EXPECT_EQ(Send(34, {ref, id, 0, int16_t(9), int16_t(9), kNoValue, int16_t(-1)}), 0);
  EXPECT_EQ(Get(33, ticks), 0);
  EXPECT_EQ(ticks.Short(3), 2);
  EXPECT_EQ(ticks.Real(5), 4.5);

  EXPECT_EQ(Send(34, {ref, id, 1, int16_t(1), int16_t(1), 0.0, int16_t(0)}), kCmdBadAxis);
  const int32_t boxes = NewChart(kChart3DColumn);
  ASSERT_NE(boxes, 0);
  ChartCommandArguments none{{ref, boxes, 0, int16_t(0), int16_t(0), 0.0, int16_t(0)}};
  EXPECT_EQ(Get(33, none), kCmdKindAnswersNot);
  EXPECT_EQ(none.Short(3), kNoValue) << "outputs are cleared first";
}

// View angles (48 and 49) belong to 3D charts, from 0 to 90 degrees.
TEST_F(ChartPartSettings, ViewAnglesOfA3DChart) {
  const int32_t boxes = NewChart(kChart3DColumn);
  ASSERT_NE(boxes, 0);
  EXPECT_EQ(Send(49, {ref, boxes, 30.0, 15.5}), 0);
  ChartCommandArguments angles{{ref, boxes, 0.0, 0.0}};
  EXPECT_EQ(Get(48, angles), 0);
  EXPECT_NEAR(angles.Real(2), 30.0, 1e-4);
  EXPECT_NEAR(angles.Real(3), 15.5, 1e-4);
  EXPECT_EQ(Send(49, {ref, boxes, 91.0, -1.0}), 0);
  EXPECT_EQ(Get(48, angles), 0);
  EXPECT_NEAR(angles.Real(2), 30.0, 1e-4) << "past 90 degrees is left";
  EXPECT_NEAR(angles.Real(3), 15.5, 1e-4);

  const int32_t bars = NewChart(kChartColumn);
  EXPECT_EQ(Send(49, {ref, bars, 30.0, 15.0}), kCmdKindAnswersNot);
}

// On the 3D kinds the legend and the axis labels take and give texts; a title takes a text but
// gives none back, its outputs left at the no-value; a wall and the legend take pens.
TEST_F(ChartPartSettings, TheTextsAndPensOf3DPartsReadBackAsSet) {
  struct Part {
    const char* what;
    int16_t partClass;
    int32_t code;
  };
  for (const int32_t kind : {kChart3DColumn, kChart3DLine, kChartSurface, kChartTriangle}) {
    SCOPED_TRACE(kind);
    const int32_t id = NewChart(kind);
    ASSERT_NE(id, 0);
    for (const Part& p : {Part{"the legend", 2, 0}, Part{"the category labels", 4, 0},
                          Part{"the value labels", 4, 1}}) {
      SCOPED_TRACE(p.what);
      EXPECT_EQ(Send(37, {ref, id, p.partClass, p.code, int16_t(4), int16_t(18), int16_t(2),
                          int32_t(0x00FF00)}),
                0);
      ChartCommandArguments text{
          {ref, id, p.partClass, p.code, int16_t(0), int16_t(0), int16_t(0), int32_t(0)}};
      EXPECT_EQ(Get(91, text), 0);
      EXPECT_EQ(text.Short(4), 4);
      EXPECT_EQ(text.Short(5), 18);
      EXPECT_EQ(text.Short(6), 2) << "italic";
      EXPECT_EQ(text.Long(7), 0x00FF00);
    }
    // Codes 0 to 2 name the titles of the category, series and value axes.
    for (const auto& [code, title] : {std::pair{0, 0}, {1, 2}, {2, 1}}) {
      EXPECT_EQ(Send(37, {ref, id, int16_t(5), int32_t(code), int16_t(4), int16_t(18 + code),
                          int16_t(0), int32_t(0)}),
                0);
      EXPECT_EQ(std::get<Chart3DPart>(Chart(id).part).titles[size_t(title)].label.text.size,
                18 + code)
          << "a title takes a text: " << code;
    }
    ChartCommandArguments title{
        {ref, id, int16_t(5), int32_t(1), int16_t(0), int16_t(0), int16_t(0), int32_t(0)}};
    EXPECT_EQ(Get(91, title), 0);
    EXPECT_EQ(title.Short(4), kNoValue) << "but gives none back";
    EXPECT_EQ(title.Long(7), kNoValue);

    for (const Part& p : {Part{"the back wall", 1, 1}, Part{"the legend", 2, 0}}) {
      SCOPED_TRACE(p.what);
      EXPECT_EQ(Send(35, {ref, id, p.partClass, p.code, int16_t(3), int32_t(0x0000FF), 2.0}), 0);
      ChartCommandArguments pen{{ref, id, p.partClass, p.code, int16_t(0), int32_t(0), 0.0}};
      EXPECT_EQ(Get(89, pen), 0);
      EXPECT_EQ(pen.Long(5), 0x0000FF);
      EXPECT_EQ(pen.Real(6), 2.0);
    }
  }
}

// A 3D part without a pen or a fill takes neither: the command is answered and nothing changes.
TEST_F(ChartPartSettings, A3DPartWithoutAPenOrAFillTakesNeither) {
  const int32_t id = NewChart(kChart3DColumn);
  ASSERT_NE(id, 0);
  ChartArea& chartArea = *chart.Area(area);
  chartArea.modified = false;
  struct Part {
    const char* what;
    int16_t partClass;
    int32_t code;
  };
  for (const Part& p : {Part{"the category labels", 4, 0}, Part{"the value axis' title", 5, 2},
                        Part{"an axis", 3, 0}}) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(Send(35, {ref, id, p.partClass, p.code, int16_t(3), int32_t(0x0000FF), 3.0}), 0);
    EXPECT_EQ(Send(36, {ref, id, p.partClass, p.code, int16_t(4), int32_t(0x00FF00)}), 0);
    EXPECT_FALSE(chartArea.modified);
    EXPECT_EQ(Chart(id).partUndo.kind, PartChangeKind::kNone);
  }
}

// An XY chart's value labels, shown by command 109, are drawn into the chart's picture as
// "(x ; y)", one for each of its three points; hidden again, none is drawn. (The picture holds
// each character of a label as a text of its own.)
TEST_F(ChartPartSettings, AnXYChartsValueLabelsAreDrawnAsTheirPairs) {
  const int32_t id = NewChart(kChartXY);
  ASSERT_NE(id, 0);
  const auto semicolons = [&] {
    ChartCommandArguments args{{ref, int32_t(-3)}};
    chart.Command(kObjectsPictureSelector, args);
    EXPECT_EQ(chart.LastError(), 0);
    return args.resultHandle ? std::ranges::count(*args.resultHandle, uint8_t(';')) : -1;
  };
  const auto without = semicolons();
  // Position 3, the pair (content 1, counting from 1), upright, whole numbers.
  EXPECT_EQ(Send(109, {ref, id, int16_t(3), int16_t(1), int16_t(1), std::string("0")}), 0);
  EXPECT_EQ(semicolons(), without + 3);
  EXPECT_EQ(Send(109, {ref, id, int16_t(0), int16_t(-1), int16_t(-1), std::monostate{}}), 0);
  EXPECT_EQ(semicolons(), without) << "hidden again";
}

// A category axis's labels read across, each name a text of its own, or stacked by command 31,
// letter under letter: then no name is drawn whole, and the taller labels leave the plot less room.
TEST_F(ChartPartSettings, StackedAxisLabelsAreDrawnLetterUnderLetter) {
  const int32_t id = chart.Command(
      kNewChartFromArraysSelector,
      {ref, int32_t(kChartColumn), 2, HostArray::OfTexts({"North", "South"}),
       HostArray::OfTexts({"S"}), HostArray::OfReals({1, 2})});
  ASSERT_NE(id, 0);
  const auto picture = [&] {
    ChartCommandArguments args{{ref, int32_t(-3)}};
    chart.Command(kObjectsPictureSelector, args);
    EXPECT_EQ(chart.LastError(), 0);
    return args.resultHandle ? std::string(args.resultHandle->begin(), args.resultHandle->end())
                             : std::string();
  };
  const std::string across = picture();
  const int plotAcross = Chart(id).plot.Height();
  EXPECT_NE(across.find("North"), std::string::npos);
  EXPECT_NE(across.find("South"), std::string::npos);
  EXPECT_EQ(Send(31, {ref, id, 0, int16_t(-1), int16_t(kLabelsStacked), std::monostate{},
                      65535}),
            0);
  const std::string stacked = picture();
  EXPECT_EQ(stacked.find("North"), std::string::npos);
  EXPECT_EQ(stacked.find("South"), std::string::npos);
  EXPECT_LT(Chart(id).plot.Height(), plotAcross) << "five letters a name take more room down";
}

// The chart's frame (110 and 111) crosses as left, top, right, bottom; an axis title (44 and
// 45) as position, arrangement and text; a legend entry's text (94 and 95) as a handle.
TEST_F(ChartPartSettings, FrameTitlesAndLegendTextsReadBackAsSet) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Send(111, {ref, id, int16_t(12), int16_t(8), int16_t(180), int16_t(140)}), 0);
  ChartCommandArguments frame{{ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0)}};
  EXPECT_EQ(Get(110, frame), 0);
  EXPECT_EQ(frame.Short(2), 12);
  EXPECT_EQ(frame.Short(3), 8);
  EXPECT_EQ(frame.Short(4), 180);
  EXPECT_EQ(frame.Short(5), 140);
  EXPECT_EQ(Chart(id).frame, (Rect{8, 12, 140, 180}));

  EXPECT_EQ(Send(45, {ref, id, 2, int16_t(-1), int16_t(1), std::string("Amount")}), 0);
  ChartCommandArguments title{{ref, id, 2, int16_t(0), int16_t(0), std::string()}};
  EXPECT_EQ(Get(44, title), 0);
  EXPECT_EQ(title.Short(4), 1);
  EXPECT_EQ(title.Text(5), "Amount");
  EXPECT_EQ(Send(45, {ref, id, 2, int16_t(-1), int16_t(-1), std::string()}), 0);
  EXPECT_EQ(Get(44, title), 0);
  EXPECT_EQ(title.Text(5), "") << "an empty text takes the title away";
  EXPECT_EQ(Send(45, {ref, id, 1, int16_t(-1), int16_t(1), std::string("S")}), kCmdBadAxis)
      << "a 2D chart has no series axis";

  EXPECT_EQ(Send(95, {ref, id, int16_t(2), std::string("Second")}), 0);
  ChartCommandArguments entry{{ref, id, int16_t(2)}};
  EXPECT_EQ(chart.Command(94, entry), 6);
  ASSERT_TRUE(entry.resultHandle);
  EXPECT_EQ(std::string(entry.resultHandle->begin(), entry.resultHandle->end()), "Second");
  EXPECT_EQ(Chart(id).legend.entries[1].fixedText, 1) << "kept when the data change";
  ChartCommandArguments past{{ref, id, int16_t(3)}};
  EXPECT_EQ(chart.Command(94, past), 0) << "there are two entries";
}

// A 3D chart has its series axis: a title given to it by command is kept and read there.
TEST_F(ChartPartSettings, AThreeDimensionalChartsSeriesAxisTakesItsTitle) {
  const int32_t id = NewChart(kChart3DColumn);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Send(45, {ref, id, 1, int16_t(-1), int16_t(1), std::string("Depth")}), 0);
  ChartCommandArguments title{{ref, id, 1, int16_t(0), int16_t(0), std::string()}};
  EXPECT_EQ(Get(44, title), 0);
  EXPECT_EQ(title.Text(5), "Depth");
  EXPECT_EQ(std::get<Chart3DPart>(Chart(id).part).titles[2].title,
            (Bytes{'D', 'e', 'p', 't', 'h'}));
}

// The plot's shadow (46 and 47), the data labels (108 and 109) and the value tips (116 and 117)
// read back as set; values outside their ranges leave what was there.
TEST_F(ChartPartSettings, ShadowDataLabelsAndValueTipsReadBackAsSet) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Send(47, {ref, id, int16_t(5), int16_t(-4)}), 0);
  ChartCommandArguments shadow{{ref, id, int16_t(0), int16_t(0)}};
  EXPECT_EQ(Get(46, shadow), 0);
  EXPECT_EQ(shadow.Short(2), 5);
  EXPECT_EQ(shadow.Short(3), -4);
  EXPECT_EQ(Send(47, {ref, id, int16_t(101), int16_t(-100)}), 0);
  EXPECT_EQ(Get(46, shadow), 0);
  EXPECT_EQ(shadow.Short(2), 5) << "past 100 pixels is left";
  EXPECT_EQ(shadow.Short(3), -100);

  EXPECT_EQ(Send(109, {ref, id, int16_t(3), int16_t(2), int16_t(1), std::string("0.0")}), 0);
  ChartCommandArguments labels{{ref, id, int16_t(0), int16_t(0), int16_t(0), std::string()}};
  EXPECT_EQ(Get(108, labels), 0);
  EXPECT_EQ(labels.Short(2), 3);
  EXPECT_EQ(labels.Short(3), 2) << "contents count from 1";
  EXPECT_EQ(labels.Short(4), 1);
  EXPECT_EQ(labels.Text(5), "0.0");
  EXPECT_EQ(Send(109, {ref, id, int16_t(11), int16_t(6), int16_t(4), std::monostate{}}), 0);
  EXPECT_EQ(Get(108, labels), 0);
  EXPECT_EQ(labels.Short(2), 3);
  EXPECT_EQ(labels.Short(3), 2);
  EXPECT_EQ(labels.Short(4), 1);
  EXPECT_EQ(labels.Text(5), "0.0") << "no format given keeps the format";

  EXPECT_EQ(Send(117, {ref, id, int16_t(2), int16_t(1), int16_t(1), int16_t(0),
                       std::string("###0.00"), std::string(""),
                       std::string("ShowTheTipOfAValue")}),
            0);
  ChartCommandArguments tips{{ref, id, int16_t(0), int16_t(0), int16_t(0), int16_t(0),
                              std::string(), std::string(), std::string()}};
  EXPECT_EQ(Get(116, tips), 0);
  EXPECT_EQ(tips.Short(2), 2);
  EXPECT_EQ(tips.Short(3), 1);
  EXPECT_EQ(tips.Short(4), 1);
  EXPECT_EQ(tips.Text(6), "###0.00");
  EXPECT_EQ(tips.Text(8), "ShowTheTipOfAVa") << "a procedure's name holds 15 characters";
  EXPECT_EQ(Send(117, {ref, id, int16_t(9), int16_t(0), int16_t(7), int16_t(0), std::string(),
                       std::string(), std::string()}),
            0);
  EXPECT_EQ(Get(116, tips), 0);
  EXPECT_EQ(tips.Short(2), 4) << "contents past 7 are the value";
  EXPECT_EQ(tips.Short(4), 0) << "a trigger past 2 is none";
}

// A pie's data labels by command: the positions 0 none, 1 inside and 2 outside read back as
// set, and a format given is kept; a position past 2 keeps the one before.
TEST_F(ChartPartSettings, APiesDataLabelsReadBackInItsOwnPositions) {
  const int32_t id = NewChart(kChartPie);
  ASSERT_NE(id, 0);
  ChartCommandArguments labels{{ref, id, int16_t(0), int16_t(0), int16_t(0), std::string()}};
  for (const int16_t position : {int16_t(2), int16_t(1), int16_t(0)}) {
    EXPECT_EQ(Send(109, {ref, id, position, int16_t(4), int16_t(0), std::string("0.0%")}), 0);
    EXPECT_EQ(Get(108, labels), 0);
    EXPECT_EQ(labels.Short(2), position);
    EXPECT_EQ(labels.Short(3), 4);
    EXPECT_EQ(labels.Text(5), "0.0%");
  }
  EXPECT_EQ(Send(109, {ref, id, int16_t(3), int16_t(4), int16_t(0), std::monostate{}}), 0);
  EXPECT_EQ(Get(108, labels), 0);
  EXPECT_EQ(labels.Short(2), 0);
}

// Command 50 gives the selected part by class and caller code, as the pen and text commands
// take them: series and data labels by their index times 100, axes by 0 and 2.
TEST_F(ChartPartSettings, TheSelectedPartReadsAsACallerCode) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  struct Case {
    int16_t partClass, index;
    int32_t code;
  };
  for (const Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 1, 2}, Case{8, 2, 200}}) {
    SCOPED_TRACE(c.partClass);
    Chart(id).selectedPart = MakePartId(c.partClass, c.index);
    ChartCommandArguments part{{ref, id, int16_t(-1), int32_t(-1)}};
    EXPECT_EQ(Get(50, part), 0);
    EXPECT_EQ(part.Short(2), c.partClass);
    EXPECT_EQ(part.Long(3), c.code);
  }
}


// A part that the chart does not have, by class or by code, is changed by none of commands 35 to
// 37 and read by none of 89 to 91: no error, the outputs left at -32000, the area unmodified and
// the one level of part undo as it was.
TEST_F(ChartPartSettings, APartThatTheChartHasNotIsNeitherSetNorRead) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  ChartArea& chartArea = *chart.Area(area);
  chartArea.modified = false;
  struct Case {
    const char* what;
    int16_t partClass;
    int32_t code;
  };
  const Case cases[] = {
      {"series 3 of two", kPartSeries, 300},    {"the data labels of series 3", kPartDataLabels, 300},
      {"series -1", kPartSeries, -100},         {"an axis by code 1", kPartAxis, 1},
      {"a grid by code 4", kPartMajorGrid, 4},  {"class 10", 10, 0},
      {"no class", kPartNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(35, {ref, id, c.partClass, c.code, int16_t(3), int32_t(0x0000FF), 3.0}), 0);
    EXPECT_EQ(Send(36, {ref, id, c.partClass, c.code, int16_t(4), int32_t(0x00FF00)}), 0);
    EXPECT_EQ(Send(37, {ref, id, c.partClass, c.code, int16_t(3), int16_t(14), int16_t(1),
                        int32_t(0xFF0000)}),
              0);
    EXPECT_FALSE(chartArea.modified);
    EXPECT_EQ(Chart(id).partUndo.kind, PartChangeKind::kNone);

    ChartCommandArguments pen{{ref, id, c.partClass, c.code, int16_t(0), int32_t(0), 0.0}};
    EXPECT_EQ(Get(89, pen), 0);
    EXPECT_EQ(pen.Short(4), kNoValue);
    EXPECT_EQ(pen.Long(5), kNoValue);
    EXPECT_EQ(pen.Real(6), kNoValue);
    ChartCommandArguments fill{{ref, id, c.partClass, c.code, int16_t(0), int32_t(0)}};
    EXPECT_EQ(Get(90, fill), 0);
    EXPECT_EQ(fill.Short(4), kNoValue);
    EXPECT_EQ(fill.Long(5), kNoValue);
    ChartCommandArguments text{
        {ref, id, c.partClass, c.code, int16_t(0), int16_t(0), int16_t(0), int32_t(0)}};
    EXPECT_EQ(Get(91, text), 0);
    EXPECT_EQ(text.Short(4), kNoValue);
    EXPECT_EQ(text.Long(7), kNoValue);
  }
  // A part of the wrong sort for the command: an axis has no fill, the plot no text.
  EXPECT_EQ(Send(36, {ref, id, kPartAxis, 0, int16_t(4), int32_t(0x00FF00)}), 0);
  EXPECT_EQ(Send(37, {ref, id, kPartPlot, 0, int16_t(3), int16_t(14), int16_t(1), int32_t(0)}), 0);
  EXPECT_FALSE(chartArea.modified);
  EXPECT_EQ(Chart(id).partUndo.kind, PartChangeKind::kNone);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// The bytes of a picture that frames an oval of the size.
Bytes OvalPicture(int size) {
  const TestCanvas canvas(size, size);
  const PicHandle recorded = TbxOpenPicture({0, 0, size, size});
  TbxFrameOval({0, 0, size, size});
  TbxClosePicture();
  const Bytes bytes(recorded.Span().begin(), recorded.Span().end());
  TbxKillPicture(recorded);
  return bytes;
}

// A picture chart's series take a picture by command 97, as a field holds it (with its 6-byte
// trailer), and command 96 gives it back the same way; what is no picture is refused and leaves
// the series' picture.
TEST_F(ChartPartSettings, ASeriesPictureIsGivenAndReadBackAsAFieldHoldsIt) {
  const int32_t id = NewChart(kChartPicture);
  ASSERT_NE(id, 0);
  ChartArea& chartArea = *chart.Area(area);
  chartArea.modified = false;
  const Bytes picture = OvalPicture(12);
  Bytes field = picture;
  field.insert(field.end(), kFieldTrailerSize, 0);
  EXPECT_EQ(Send(97, {ref, id, kPartSeries, 200, field}), 0);
  EXPECT_TRUE(chartArea.modified);
  ChartCommandArguments get{{ref, id, kPartSeries, 200}};
  EXPECT_EQ(Get(96, get), 0);
  ASSERT_TRUE(get.resultHandle);
  EXPECT_EQ(*get.resultHandle, field);

  struct Case {
    const char* what;
    std::vector<CommandValue> args;
    int16_t error;
  };
  const Case cases[] = {
      {"no handle", {ref, id, kPartSeries, 200, int16_t(0)}, kCmdNoPictureGiven},
      {"16 bytes", {ref, id, kPartSeries, 200, Bytes(16, 1)}, kCmdNoPictureGiven},
  };
  for (const Case& c : cases) {
    chartArea.modified = false;
    EXPECT_EQ(Send(97, c.args), c.error) << c.what;
    EXPECT_FALSE(chartArea.modified) << c.what;
    ChartCommandArguments again{{ref, id, kPartSeries, 200}};
    EXPECT_EQ(Get(96, again), 0) << c.what;
    ASSERT_TRUE(again.resultHandle) << c.what;
    EXPECT_EQ(*again.resultHandle, field) << c.what;
  }

  // A column chart's kind keeps no pictures: it says so, and gives none.
  const int32_t column = NewChart(kChartColumn);
  ChartCommandArguments none{{ref, column, kPartSeries, 100}};
  EXPECT_EQ(Get(96, none), kCmdKindAnswersNot);
  EXPECT_FALSE(none.resultHandle);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Each place of command 39 puts the legend beside, above or below the plot, 5 pixels off it,
// centred or flush with its edge; the plot makes room for it.
TEST_F(ChartPartSettings, EachLegendPlaceStandsTheLegendBesideThePlot) {
  const int32_t id = NewChart(kChartColumn);
  ASSERT_NE(id, 0);
  const ChartArea& chartArea = *chart.Area(area);
  constexpr int kGap = 5;
  struct Case {
    int16_t place;
    int horizontal, vertical;  // 1 before, 2 centred, 3 after; 1 above .. 5 below
  } const cases[] = {{1, 1, 2}, {2, 1, 4}, {3, 3, 2}, {4, 3, 4},
                     {5, 1, 3}, {6, 3, 3}, {7, 2, 1}, {8, 2, 5}};
  std::set<std::pair<int, int>> sizes;  // of the chart's bounds
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_EQ(Send(39, {ref, id, int16_t(1), kUnset, kUnset, kUnset, c.place, int16_t(0),
                        int16_t(0)}),
              0);
    const ChartRecord& record = Chart(id);
    const Rect plot = record.plot;
    const Rect legend = GetLegendScreenRect(chartArea, record);
    ASSERT_FALSE(legend.IsEmpty());
    switch (c.horizontal) {
      case 1: EXPECT_EQ(legend.right, plot.left - kGap); break;
      case 2: EXPECT_EQ(legend.left, plot.left + (plot.Width() - legend.Width()) / 2); break;
      default: EXPECT_EQ(legend.left, plot.right + kGap); break;
    }
    switch (c.vertical) {
      case 1: EXPECT_EQ(legend.bottom, plot.top - kGap); break;
      case 2: EXPECT_EQ(legend.top, plot.top); break;
      case 3: EXPECT_EQ(legend.top, plot.top + (plot.Height() - legend.Height()) / 2); break;
      case 4: EXPECT_EQ(legend.bottom, plot.bottom); break;
      default: EXPECT_EQ(legend.top, plot.bottom + kGap); break;
    }
    EXPECT_FALSE(legend.Intersects(plot)) << "the plot made room";
    // The object's right and bottom edges follow the chart's new bounds.
    const DrawObject& object = *FindObjectById(chart.Area(area)->objects, false, id);
    EXPECT_EQ(object.bounds.right - object.bounds.left, ScaleBy1024(record.bounds.Width()));
    EXPECT_EQ(object.bounds.top - object.bounds.bottom, ScaleBy1024(record.bounds.Height()));
    sizes.insert({record.bounds.Width(), record.bounds.Height()});
    ChartCommandArguments read{{ref, id, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}};
    EXPECT_EQ(Get(38, read), 0);
    EXPECT_EQ(read.Short(6), c.place);
  }
  EXPECT_GT(sizes.size(), 1u) << "the places change the chart's size";
}

}  // namespace
}  // namespace zq

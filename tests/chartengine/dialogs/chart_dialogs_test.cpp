#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "chart/host/host_gateway.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/chart_values.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/editing/chart_editing.h"
#include "chartengine/kinds2d/xy_chart.h"
#include "chartengine/kinds3d/tails_3d.h"
#include "chartengine/scales/label_texts.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "support/chart/format_names.h"
#include "support/chart/stand_in_kind.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using test::ChartTestHost;

// The items of the 2D value axis form. The list is shared because the horizontal scale of an XY
// chart opens the same form. Tests that do not depend on the items pass kAnyItems instead.
const std::vector<std::string> k2DValueAxisItems = {
    "vLiMajor", "vLiMinor", "vLiPos",  "vLiOrient", "vLiFormat", "vMessage", "vCross",
    "vEdMin",   "vEdMax",   "vEdMinor", "vEdMajor", "vLiMajU",   "vLiMinU",  "vTitle",
    "vReverse", "vLog",     "vChMin",  "vChMax",    "vChMinor",  "vChMajor", "vOk",
    "vCancel"};

// Member order matters here. The started chart comes first because the kinds, the area and the
// gChart switch depend on it, and current_ comes last, so gChart gets its previous value back
// before the globals it pointed to are destroyed.
class ChartDialogs : public testing::Test {
 protected:
  ChartDialogs() : current_(gChart, chart.globals.get()) {}

  // The kind must be one that can be made, because the new object is dereferenced directly. With
  // this fixture that means one of the three kinds listed below, unless a test registers the real
  // kinds first.
  DrawObject& NewChart(int32_t kind) { return *chart.NewChart(area, kind); }
  // Looks the area up by its id at each call instead of keeping a pointer to it.
  ChartArea& Area() { return *chart.Area(area); }

  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartPie, kChart3DColumn}};
  ObjectId area = chart.NewArea();

 private:
  ScopedValue<ChartModuleGlobals*> current_;
};

TEST_F(ChartDialogs, ALogarithmicMinimumIsStoredAsItsLogarithmAndShownAsTyped) {
  DrawObject& object = NewChart(kChartColumn);
  ChartRecord& record = *ChartOf(object);
  // Kind 1 is the logarithmic scale. Such a record holds its bounds as base 10 logarithms, so the
  // typed 2 is stored as about 0.30103, and the dialog has to raise 10 to that power to show 2
  // again.
  record.scaleKind = 1;
  Area().modified = false;
  chart.host.ExpectDialog("ct_2DAxisValues", k2DValueAxisItems,
                          {ChartTestHost::SetReal("vEdMin", 2), ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 2);
  EXPECT_DOUBLE_EQ(record.axisMinimum, std::log10(2.0));
  // The automatic flags go by index: 0 is the minimum, 1 the maximum, and 3 belongs to a step. A
  // typed bound clears its own flag, since otherwise the scale would go on working the bound out
  // by itself.
  EXPECT_EQ(record.automatic[0], 0) << "typing cleared the check box";
  EXPECT_EQ(record.automatic[3], 1) << "a logarithmic scale keeps automatic steps";
  EXPECT_EQ(std::get<Chart2DPart>(record.part).axes[1].crossingFixed, 5);
  EXPECT_TRUE(Area().modified);
  // Zero and negative numbers have no logarithm, so the field's lower bound is a small positive
  // number.
  EXPECT_EQ(chart.host.LastDialogItems().at("vEdMin").lowerBound, 0.0001);

  // The next run shows 2 again; cancelling it changes nothing, not even the modified mark.
  const ChartRecord before = record;
  Area().modified = false;
  chart.host.ExpectDialog("ct_2DAxisValues", k2DValueAxisItems,
                          {ChartTestHost::SetReal("vEdMax", 50), ChartTestHost::Cancel()});
  OpenAxisDialog(Area(), 2);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_DOUBLE_EQ(chart.host.LastDialogItems().at("vEdMin").number, 2);
  EXPECT_EQ(record, before);
  EXPECT_FALSE(Area().modified);
}

// The axis dialogs open with their titles at the dialogs' place, and the menu of their label
// placements follows the chart's orientation.
TEST_F(ChartDialogs, AxisDialogsOpenWithTheirTitlesAndTheirOrientationsPlacementMenu) {
  const test::ToolResources resources;
  const std::vector<std::string> any{ChartTestHost::kAnyItems};
  struct Case {
    int32_t kind;
    bool horizontal;
    int16_t item;
    const char* form;
    const char* menuItem;
    int16_t title, menu;
  };
  // The two placement menus 14556 and 14557 change places with the orientation. On a 2D chart the
  // value axis has 14557 upright and 14556 across, and the category axis the reverse. The value
  // axis of a 3D chart starts from 14556 upright, and the category and series axes of a 3D chart
  // have menus of their own.
  constexpr Case kCases[] = {
      {kChartColumn, false, 2, "ct_2DAxisValues", "vLiPos", 6, 14557},
      {kChartColumn, true, 2, "ct_2DAxisValues", "vLiPos", 6, 14556},
      {kChartColumn, false, 1, "ct_2DAxisCategory", "vPosition", 5, 14556},
      {kChartColumn, true, 1, "ct_2DAxisCategory", "vPosition", 5, 14557},
      {kChart3DColumn, false, 3, "ct_3DAxisValues", "vLiPos", 7, 14556},
      {kChart3DColumn, true, 3, "ct_3DAxisValues", "vLiPos", 7, 14557},
      {kChart3DColumn, false, 1, "ct_3DAxisCatSeries", "vPosition", 5, 14558},
      {kChart3DColumn, false, 2, "ct_3DAxisCatSeries", "vPosition", 8, 14560},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.form + std::string(c.horizontal ? " across" : " upright"));
    // OpenAxisDialog is given an area and an axis number but no chart, so the chart of the
    // previous case has to go before the next is made.
    Area().objects.clear();
    NewChart(c.kind);
    test::gStandInHorizontal = c.horizontal;
    chart.host.ExpectDialog(c.form, any, {ChartTestHost::Cancel()});
    OpenAxisDialog(Area(), c.item);
    // The last element may be taken only from a list that is not empty, so this check has to stop
    // the test.
    ASSERT_FALSE(chart.host.dialogsOpened.empty());
    const ChartTestHost::OpenedDialog& opened = chart.host.dialogsOpened.back();
    EXPECT_EQ(opened.form, c.form);
    EXPECT_EQ(opened.title, TbxGetIndString(14507, c.title).ToString());
    // If the string list could not be read, the title and the expected text would both be empty
    // and the comparison above would pass without proving anything.
    EXPECT_FALSE(opened.title.empty());
    EXPECT_EQ(opened.mode, 1);
    EXPECT_EQ(opened.position, 5);
    EXPECT_EQ(chart.host.LastDialogItems().at(c.menuItem).menu,
              (std::pair<std::string, int16_t>{"MENU", c.menu}));
  }
  // The grid lines of the value axis, and the about box, a message form without a title.
  Area().objects.clear();
  NewChart(kChartColumn);
  chart.host.ExpectDialog("ct_GridLines", any, {ChartTestHost::Cancel()});
  OpenGridDialog(Area(), 2);
  // The grid lines dialog of the value axis bears title 6, the same string as that axis's own
  // dialog.
  EXPECT_EQ(chart.host.dialogsOpened.back().title, TbxGetIndString(14507, 6).ToString());
  chart.host.ExpectDialog("ct_About", any, {ChartTestHost::Ok()});
  DoAboutDialog(Area());
  EXPECT_EQ(chart.host.dialogsOpened.back().title, "");
  EXPECT_EQ(chart.host.dialogsOpened.back().position, 1);
  EXPECT_TRUE(chart.host.DialogsDone());
}

// With the kinds themselves, none stood in for.
class KindOptionsDialogs : public testing::Test {
 protected:
  KindOptionsDialogs() : current_(gChart, chart.globals.get()) {}

  ChartArea& Area() { return *chart.Area(area); }

  test::StartedChart chart{18000};
  ObjectId area = chart.NewArea();

 private:
  ScopedValue<ChartModuleGlobals*> current_;
};

// Each kind's options, chosen from the chart menu, open with the kind's title at the dialogs'
// place.
TEST_F(KindOptionsDialogs, EachKindsOptionsOpenWithItsTitle) {
  const test::ToolResources resources;
  constexpr int16_t kOptionsItem = 9;
  struct Case {
    int32_t kind;
    const char* form;
    int16_t title;
  };
  constexpr Case kCases[] = {
      {kChartArea, "ct_AreaChartOptions", 17},      {kChartColumn, "ct_ColumnOptions", 19},
      {kChartPicture, "ct_PictureChartOptions", 31}, {kChartLine, "ct_LineChartOptions", 27},
      {kChartPie, "ct_PieOptions", 32},             {kChartXY, "CT_XYOptions", 41},
      {kChart3DColumn, "ct_3DColumnOptions", 10},   {kChart3DLine, "ct_3DLineOptions", 11},
      {kChart3DArea, "ct_3DAreaOptions", 9},        {kChartSurface, "ct_3DSurfaceOptions", 13},
      {kChartTriangle, "ct_3DTriangleOptions", 14}, {kChartSpike, "ct_3DSpikeOptions", 12},
  };
  // Equal strings fall together in a set, so its size reaches the number of cases just when no two
  // kinds share a title.
  std::set<std::string> titles;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.form);
    Area().objects.clear();
    ASSERT_NE(chart.NewChart(area, c.kind), nullptr);
    // Emptied for each case, so that the count of 1 below belongs to this case and a second dialog
    // opened by the same menu item would be noticed.
    chart.host.dialogsOpened.clear();
    chart.host.ExpectDialog(c.form, {ChartTestHost::kAnyItems}, {ChartTestHost::Cancel()});
    DoChartMenuItem(Area(), kOptionsItem);
    ASSERT_EQ(chart.host.dialogsOpened.size(), 1u);
    const ChartTestHost::OpenedDialog& opened = chart.host.dialogsOpened[0];
    EXPECT_EQ(opened.form, c.form);
    EXPECT_EQ(opened.title, TbxGetIndString(14507, c.title).ToString());
    EXPECT_FALSE(opened.title.empty());
    titles.insert(opened.title);
    EXPECT_EQ(opened.mode, 1);
    EXPECT_EQ(opened.position, 5);
  }
  EXPECT_EQ(titles.size(), std::size(kCases)) << "each kind has a title of its own";
  EXPECT_TRUE(chart.host.DialogsDone());
}

// A spike chart's options confirmed give its spikes the shape chosen, square or round.
TEST_F(KindOptionsDialogs, ASpikeChartsOptionsSetTheShapeOfItsSpikes) {
  const test::ToolResources resources;
  constexpr int16_t kOptionsItem = 9;
  DrawObject* object = chart.NewChart(area, kChartSpike);
  ASSERT_NE(object, nullptr);
  const ChartRecord& record = *ChartOf(*object);
  // The chart starts with oval spikes, so the loop chooses square first. Each pass then changes
  // the shape, and a dialog that stored nothing would fail on the first one.
  ASSERT_EQ(ReadSpikeTail(record.tail, record.tailOrder).shape, kSpikeOval);
  for (const auto& [item, shape] : {std::pair{"vSquare", kSpikeSquare}, {"vOval", kSpikeOval}}) {
    chart.host.ExpectDialog(
        "ct_3DSpikeOptions", {"vOval", "vSquare", "vOk", "vCancel"},
        {ChartTestHost::Set("vOval", std::string_view(item) == "vOval"),
         ChartTestHost::Set("vSquare", std::string_view(item) == "vSquare"), ChartTestHost::Ok()});
    DoChartMenuItem(Area(), kOptionsItem);
    EXPECT_TRUE(chart.host.DialogsDone());
    // The tail is kept in packed form and with its own byte order, so it is decoded afresh after
    // each dialog.
    EXPECT_EQ(ReadSpikeTail(record.tail, record.tailOrder).shape, shape) << item;
  }
}

// Every dialog of a chart, changed and then cancelled, leaves the chart's record as it was and
// the area unmodified: what the user typed is dropped with the dialog. So does every dialog that
// the host does not open, as the program's own host opens none.
TEST_F(KindOptionsDialogs, ACancelledOrUnopenedDialogLeavesTheChartAndTheAreaAsTheyWere) {
  const test::ToolResources resources;
  constexpr int16_t kLegendItem = 5, kViewOrDepthItem = 6, kValuesItem = 7, kTipsItem = 8,
                    kOptionsItem = 9;
  using Open = std::function<void(ChartArea&)>;
  const auto menuItem = [](int16_t item) -> Open {
    // The item number is captured by value: the returned function is stored in the table of cases
    // and runs long after this call has ended.
    return [item](ChartArea& a) { DoChartMenuItem(a, item); };
  };
  struct Case {
    const char* form;
    int32_t kind;
    Open open;
    std::vector<ChartTestHost::Step> changes;
  };
  // Each case changes items whose values would reach the record if the dialog were confirmed.
  // Axes, grids and titles are opened by direct calls, while the legend, values, tips, depth, view
  // and pie options go through the chart menu.
  const Case cases[] = {
      {"ct_2DAxisCategory", kChartColumn, [](ChartArea& a) { OpenAxisDialog(a, 1); },
       {ChartTestHost::SetReal("vFreq", 3), ChartTestHost::Set("vReverse", 1)}},
      {"ct_2DAxisValues", kChartLine, [](ChartArea& a) { OpenAxisDialog(a, 2); },
       {ChartTestHost::SetReal("vEdMax", 50), ChartTestHost::Set("vLog", 1)}},
      {"ct_3DAxisValues", kChart3DColumn, [](ChartArea& a) { OpenAxisDialog(a, 3); },
       {ChartTestHost::SetReal("vEdMin", -5), ChartTestHost::Set("vLiOrient", 2)}},
      {"ct_3DAxisCatSeries", kChart3DColumn, [](ChartArea& a) { OpenAxisDialog(a, 2); },
       {ChartTestHost::SetReal("vFreq", 2), ChartTestHost::Set("vChFreq", 0)}},
      {"ct_GridLines", kChartColumn, [](ChartArea& a) { OpenGridDialog(a, 2); },
       {ChartTestHost::Set("vMajor", 1), ChartTestHost::Set("vMinor", 1)}},
      {"ct_Titles", kChartColumn, [](ChartArea& a) { OpenTitlesDialog(a, 1); },
       {ChartTestHost::SetText("vName", "Sales"), ChartTestHost::Set("vPos", 2)}},
      {"ct_Legend", kChartColumn, menuItem(kLegendItem),
       {ChartTestHost::Set("vOrder", 1), ChartTestHost::Set("vDisplay", 0)}},
      {"ct_Values", kChartColumn, menuItem(kValuesItem),
       {ChartTestHost::Set("vPosition", 2), ChartTestHost::Set("vOrient", 2)}},
      {"ct_Tips", kChartColumn, menuItem(kTipsItem),
       {ChartTestHost::Set("vMode", 2), ChartTestHost::Set("vCat", 0)}},
      {"ct_Depth", kChartColumn, menuItem(kViewOrDepthItem),
       {ChartTestHost::SetReal("vHoriz", 9), ChartTestHost::SetReal("vVert", 7)}},
      {"ct_3DView", kChart3DColumn, menuItem(kViewOrDepthItem),
       {ChartTestHost::SetReal("vHoriz", 30), ChartTestHost::SetReal("vVert", 60)}},
      {"ct_PieOptions", kChartPie, menuItem(kOptionsItem), {ChartTestHost::SetReal("vAngle", 90)}},
  };
  // The table runs twice: first with the scripted host and a cancel as the last step, then with no
  // host service procedure at all.
  for (const bool inert : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.form + std::string(inert ? " on the inert host" : " cancelled"));
      Area().objects.clear();
      DrawObject* object = chart.NewChart(area, c.kind);
      ASSERT_NE(object, nullptr);
      const ChartRecord before = *ChartOf(*object);
      Area().modified = false;
      chart.host.dialogsOpened.clear();
      if (inert) {
        // While this object lives the service procedure is null, so a request to open a dialog
        // does not reach the scripted host. It goes out of scope at the end of this branch, before
        // the record is compared.
        const ScopedHostServiceProcedure none(nullptr);
        c.open(Area());
        EXPECT_TRUE(chart.host.dialogsOpened.empty());
      } else {
        // The cases are constant and used by both passes, so the cancel is added to a copy of the
        // steps.
        std::vector<ChartTestHost::Step> steps = c.changes;
        steps.push_back(ChartTestHost::Cancel());
        chart.host.ExpectDialog(c.form, {ChartTestHost::kAnyItems}, steps);
        c.open(Area());
        ASSERT_EQ(chart.host.dialogsOpened.size(), 1u);
        EXPECT_TRUE(chart.host.DialogsDone());
      }
      EXPECT_EQ(*ChartOf(*object), before);
      EXPECT_FALSE(Area().modified);
    }
  }
}

TEST_F(ChartDialogs, TheFirstAxisOfAnXYChartEditsTheHorizontalScaleInItsTail) {
  DrawObject& object = NewChart(kChartColumn);
  ChartRecord& record = *ChartOf(object);
  record.kind = kChartXY;
  StoreXYTail(record, XYTail{});
  const ChartRecord before = record;
  chart.host.ExpectDialog("ct_2DAxisValues", k2DValueAxisItems,
                          {ChartTestHost::SetReal("vEdMin", 3), ChartTestHost::Set("vReverse", 1),
                           ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 1);
  EXPECT_TRUE(chart.host.DialogsDone());
  // The tail is unpacked after the dialog because this is a copy: one taken earlier would still
  // hold the old minimum.
  const XYTail tail = XYTailOf(record);
  EXPECT_DOUBLE_EQ(tail.xAxisMinimum, 3);
  EXPECT_EQ(tail.xAutomatic[0], 0) << "typing cleared the check box";
  EXPECT_DOUBLE_EQ(record.axisMinimum, before.axisMinimum) << "the vertical scale is left alone";
  EXPECT_EQ(record.automatic, before.automatic);
  const auto& part = std::get<Chart2DPart>(record.part);
  EXPECT_EQ(part.axes[0].reversed, 1) << "the horizontal axis takes the category axis's block";
  EXPECT_EQ(part.axes[1].reversed, std::get<Chart2DPart>(before.part).axes[1].reversed);
}

TEST_F(ChartDialogs, TheLegendRewritesEveryEntryFromItsList) {
  DrawObject& object = NewChart(kChartColumn);
  LegendBlock& legend = ChartOf(object)->legend;
  legend.entries.resize(3);
  // The texts become "a", "bb" and "ccc". They differ in letter and in length, so an entry written
  // to the wrong place or cut short would be seen.
  for (size_t i = 0; i < 3; ++i) legend.entries[i].text = Bytes(i + 1, uint8_t('a' + i));
  legend.horizontalPlace = 4;  // a pair that no button stands for
  chart.host.ExpectDialog("ct_Legend",
                          {"vTab", "vList", "vTitle", "vOrder", "vKey", "vChange", "vDisplay",
                           "vOk", "vCancel"},
                          {ChartTestHost::Set("vList", 2), ChartTestHost::SetText("vTitle", "Two!"),
                           ChartTestHost::Hit("vChange"), ChartTestHost::Ok()});
  OpenLegendDialog(Area(), object);
  ASSERT_EQ(legend.entries.size(), 3u);
  EXPECT_EQ(legend.entries[0].text, Bytes(1, 'a'));
  EXPECT_EQ(legend.entries[1].text, (Bytes{'T', 'w', 'o', '!'}));
  EXPECT_EQ(legend.entries[2].text, Bytes(3, 'c'));
  EXPECT_EQ(legend.horizontalPlace, 0) << "no position chosen: placements 0 and 0";
  EXPECT_EQ(legend.verticalPlace, 0);
}

TEST_F(ChartDialogs, TheChartTypeDialogChangesOnlyToAKindWithAHandler) {
  DrawObject& flat = NewChart(kChartColumn);
  const std::vector<std::string> items = {"type1", "type2", "type3", "type4", "type5", "type6",
                                          "type7", "vPict1", "vPict2", "vPict3", "vPict4",
                                          "vPict5", "vPict6", "vPict7", "vOk", "vCancel"};
  chart.host.ExpectDialog("ct_ChartType", items,
                          {ChartTestHost::Hit("type2"), ChartTestHost::Ok()});
  // A last argument of 0 asks for the dialog, while a number from 1 on takes that line of the
  // sub-menu directly, as the last call in this test does. Cases where nothing changes return 0 as
  // well.
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), flat, 0), 0);
  EXPECT_EQ(ChartOf(flat)->kind, kChartPie);
  EXPECT_EQ(chart.host.LastDialogItems().at("type1").value, 1) << "the column kind's button";

  // The seventh button of the 3D set stands for no kind: the chart keeps its own.
  DrawObject& deep = NewChart(kChart3DColumn);
  chart.host.ExpectDialog("ct_ChartType", items,
                          {ChartTestHost::Hit("type7"), ChartTestHost::Ok()});
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), deep, 0), 0);
  EXPECT_EQ(ChartOf(deep)->kind, kChart3DColumn);

  // Choosing the current kind in the sub-menu sends the kind nothing.
  test::gStandInMessages.clear();
  EXPECT_EQ(ChangeChartTypeFromMenu(Area(), deep, 1), 0);
  EXPECT_TRUE(test::gStandInMessages.empty());
}

TEST_F(ChartDialogs, ATypedAngleMovesItsRulerAndRedrawsTheSample) {
  // The ruler and the field show one angle in two forms, so typing 30 has to move the ruler to 30
  // and ask for a redraw of the sample once.
  DrawObject& deep = NewChart(kChart3DColumn);
  chart.host.ExpectDialog("ct_3DView", {"us1", "vHoriz", "rulh", "vVert", "rulv", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vHoriz", 30), ChartTestHost::Ok()});
  Open3DViewOrDepthDialog(Area(), deep);
  const auto& items = chart.host.LastDialogItems();
  EXPECT_EQ(items.at("rulh").value, 30);
  EXPECT_EQ(items.at("us1").redraws, 1);
  // The angle is stored as fixed point with 16 fraction bits: 30 becomes 30 x 65536 = 1966080.
  // Comparing with a plain 30 would miss that scale.
  EXPECT_EQ(std::get<Chart3DPart>(ChartOf(deep)->part).viewAngle, 30 << 16);

  // The same function opens another form for a flat chart, one without rulers. Its offsets are
  // plain signed pixels, so -12 is stored as it is.
  DrawObject& flat = NewChart(kChartColumn);
  chart.host.ExpectDialog("ct_Depth", {"us1", "vHoriz", "vVert", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vHoriz", -12), ChartTestHost::Ok()});
  Open3DViewOrDepthDialog(Area(), flat);
  EXPECT_EQ(std::get<Chart2DPart>(ChartOf(flat)->part).shadowH, -12);
}

TEST_F(ChartDialogs, PreferencesRaiseATypedWidthTo72AndMarkTheArea) {
  const int16_t kind = Area().settings.defaultChartKind;
  Area().modified = false;
  // The width typed, 10, is below the least width of 72 pixels. The raised value has to show in
  // two places: in the item, so that the user sees it, and in the document rectangle, where it is
  // kept in document units.
  chart.host.ExpectDialog("ct_Preferences",
                          {"vAlert", "vWidth", "vHeight", "vList", "us1", "vPrintV", "vPrintH",
                           "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 10), ChartTestHost::Set("vList", 0),
                           ChartTestHost::Ok()});
  DoPreferencesDialog(Area());
  const DocRect& document = Area().settings.documentRect;
  // The edge is widened first, so that the difference is taken in 64 bits.
  EXPECT_EQ(int64_t(document.right) - document.left, 72 * kDocUnitsPerPixel);
  EXPECT_EQ(chart.host.LastDialogItems().at("vWidth").number, 72);
  EXPECT_EQ(Area().settings.defaultChartKind, kind) << "pop-up item 0 names no kind";
  EXPECT_TRUE(Area().modified);
}

}  // namespace
}  // namespace zq

#include "platform/ui/scrap.h"

namespace zq {
namespace {

// All item names of the creation dialog in one list, since each kind's page lives in the same
// form. Names are told apart by case: vOK and vOk are two items, and the tests read the enabled
// state from vOK.
std::vector<std::string> CreationItems() {
  std::vector<std::string> items = {
      "vTab",     "vListT",     "vListF",     "vListTitle", "vClip",      "vFormula",
      "vFormulaX", "vFormulaY", "vGCat",      "vGSer",      "vMessage",   "vOK",
      "vOk",      "vCancel",    "vXAxis",     "vYAxis",     "vZAxis",     "vListYAxis",
      "vListYRefs", "vDelList", "vXAxisLst",  "vXAxisRefs", "vYAxisLst",  "vYAxisRefs",
      "vDelListX", "vDelListY"};
  for (int n = 1; n <= 12; ++n) {
    // 64 + n gives capital letters, from 'A' for 1 to 'L' for 12, so the kind buttons run from
    // typeA to typeL. The style buttons below run from stylA to stylH in the same way, while the
    // pictures of both are numbered.
    items.push_back("type" + std::string(1, char(64 + n)));
    items.push_back("vPict" + std::to_string(n));
  }
  for (int n = 1; n <= 8; ++n) {
    items.push_back("styl" + std::string(1, char(64 + n)));
    items.push_back("vPics" + std::to_string(n));
  }
  return items;
}

TEST_F(ChartDialogs, TheResourceFileTheHostNamesOpensAndTheCurrentOneIsNoted) {
  // Declared before the volume switch so that it is destroyed after it: the default volume must
  // point elsewhere by the time the folder is removed.
  test::TempFolder folder;
  const Result<VolumeRef> volume = TbxOpenVolume(folder.Path());
  ASSERT_TRUE(volume);
  const ScopedDefaultVolume defaultVolume{*volume};  // put back before the folder goes
  ASSERT_EQ(TbxCreateResFile("charts.rsr"), kNoErr);
  const ResFileRef before = TbxCurResFile();
  // 99 is a marker: a call that fails has to replace it with kNoResFile, so that a caller cannot
  // take an old value for an open file.
  ResFileRef current = 99, file = 99;

  // The host names no file: no reference, and the host's error.
  EXPECT_EQ(OpenHostResourceFile(Area(), FilePermission::kRead, current, file), kErrFileNotFound);
  EXPECT_EQ(file, kNoResFile);

  // The host gives a file name together with a volume reference, and the file is looked for on
  // that volume.
  chart.host.resourceFile = {{"charts.rsr", int16_t(*volume)}};
  EXPECT_EQ(OpenHostResourceFile(Area(), FilePermission::kRead, current, file), 0);
  ASSERT_NE(file, kNoResFile);
  // On success the file that was current is handed back and the opened one takes its place. The
  // caller owns both duties that follow, closing the new file and making the earlier one current
  // again, as the next lines do.
  EXPECT_EQ(current, before);
  EXPECT_EQ(TbxCurResFile(), file);
  EXPECT_EQ(TbxCloseResFile(file), kNoErr);
  TbxUseResFile(before);

  // Here the host does name a file, but it is not on the volume. The opening itself fails, and
  // again no reference is left.
  chart.host.resourceFile = {{"absent.rsr", int16_t(*volume)}};
  EXPECT_NE(OpenHostResourceFile(Area(), FilePermission::kRead, current, file), 0);
  EXPECT_EQ(file, kNoResFile);
}

// Gives the host three tables with the same fields and three records each: regions North, South,
// North, amounts 1, 2, 3 and three days. North appears twice so that merging equal categories can
// be seen in the sums.
class ChartWizard : public ChartDialogs {
 protected:
  ChartWizard() {
    for (const char* name : {"First", "Hidden", "Sales"}) {
      ChartTestHost::Table table{.name = name, .records = 3};
      table.fields.push_back({.name = "Region", .type = HostFieldType::kAlpha});
      table.fields.push_back({.name = "Amount", .type = HostFieldType::kReal});
      table.fields.push_back({.name = "Day", .type = HostFieldType::kDate});
      for (const char* region : {"North", "South", "North"})
        table.fields[0].values.push_back({HostFieldType::kAlpha, Str255(region)});
      for (const double amount : {1.0, 2.0, 3.0})
        table.fields[1].values.push_back({HostFieldType::kReal, amount});
      for (int i = 0; i < 3; ++i)
        table.fields[2].values.push_back({HostFieldType::kDate, HostDate{int16_t(i + 1), 1, 2026}});
      chart.host.tables.push_back(table);
    }
    chart.host.tables[1].visible = false;
  }
};

TEST_F(ChartWizard, DroppedFieldsOfTheChosenTableMakeTheChart) {
  chart.host.ExpectDialog(
      "ct_GraphCreation", CreationItems(),
      {ChartTestHost::Set("vListT", 2), ChartTestHost::Set("vListF", 1),
       ChartTestHost::Drop("vXAxis"), ChartTestHost::Set("vListF", 2),
       ChartTestHost::Drop("vListYAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  EXPECT_TRUE(chart.host.DialogsDone());
  ASSERT_EQ(Area().objects.size(), 1u);
  const ChartRecord& made = *ChartOf(*Area().objects.front());
  EXPECT_EQ(made.table, 3) << "line 2 of the visible tables is table 3";
  EXPECT_EQ(made.categoryField, 1);
  ASSERT_EQ(made.series.size(), 1u);
  EXPECT_EQ(made.series[0].sourceField, 2);
  // Equal regions merge, their amounts summed.
  EXPECT_EQ(made.categories.count, 2);
  // North is 1 + 3 = 4 and South is 2, in the order in which the regions first appear.
  EXPECT_EQ(made.series[0].values.reals, (std::vector<double>{4, 2}));
  EXPECT_EQ(made.placement, 2);
}

TEST_F(ChartWizard, APieTakesNoDateAsItsValueAndCancellingGives20) {
  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                          {ChartTestHost::Hit("typeC"), ChartTestHost::Set("vListF", 3),
                           ChartTestHost::Drop("vYAxis"), ChartTestHost::Cancel()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), kChartCancelled);
  EXPECT_EQ(chart.host.LastDialogItems().at("vYAxis").text, "") << "the date was refused";
  EXPECT_FALSE(chart.host.LastDialogItems().at("vOK").enabled);
  EXPECT_TRUE(Area().objects.empty());
  // kChartCancelled comes back through the same result as the errors, but unlike them it must not
  // raise an alert.
  EXPECT_TRUE(chart.host.alerts.empty()) << "a cancel is not reported";
}

// A formula button passes the selected line's text, or an empty one, to the host's formula
// editor: what the user accepts takes that line or a new one, with the formula's field, and a
// cancel changes nothing. The chart's series is then the formula's, read for each record and
// named by its text.
TEST_F(ChartWizard, AFormulaTheUserAcceptsBecomesASeriesNamedByItsText) {
  chart.host.defaultTable = 3;
  chart.host.tables[2].current = 1;  // where the formula's kind is learnt
  // One value for each of the three records, twice the amounts of the table. The host is keyed by
  // the exact text of the formula, so the text accepted below must match it to the letter.
  chart.host.formulas["Amount * 2"] = {
      {HostFieldType::kReal, 2.0}, {HostFieldType::kReal, 4.0}, {HostFieldType::kReal, 6.0}};
  // One answer for each press of the button, in order: accept "Amount", accept "Amount * 2", then
  // cancel.
  chart.host.formulaEdits = {"Amount", "Amount * 2", std::nullopt};
  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                          {ChartTestHost::Set("vListT", 2), ChartTestHost::Set("vListF", 1),
                           ChartTestHost::Drop("vXAxis"), ChartTestHost::Hit("vFormula"),
                           ChartTestHost::Set("vListYAxis", 1), ChartTestHost::Hit("vFormula"),
                           ChartTestHost::Hit("vFormula"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  EXPECT_TRUE(chart.host.DialogsDone());
  // What the editor was given each time. The first press has no line selected and passes an empty
  // text, the second passes the line selected just before it, and the third passes the line as
  // edited, which is the text that has to survive the cancel.
  EXPECT_EQ(chart.host.formulasPassed, (std::vector<std::string>{"", "Amount", "Amount * 2"}));
  EXPECT_EQ(chart.host.LastDialogItems().at("vListYAxis").lines,
            std::vector<std::string>{"Amount * 2"});
  // Field numbers start at 1, so -1 in the list beside the texts marks a line that is a formula.
  // The same -1 ends up as the source field of the series, which then carries the formula's text.
  EXPECT_EQ(chart.host.LastDialogItems().at("vListYRefs").values, std::vector<int32_t>{-1});
  ASSERT_EQ(Area().objects.size(), 1u);
  const ChartRecord& made = *ChartOf(*Area().objects.front());
  ASSERT_EQ(made.series.size(), 1u);
  EXPECT_EQ(made.series[0].sourceField, -1);
  EXPECT_EQ(made.series[0].formula,
            Bytes(std::string_view("Amount * 2").begin(), std::string_view("Amount * 2").end()));
  // The formula gives 2, 4 and 6 for the three records, so North is 2 + 6 = 8 and South 4.
  EXPECT_EQ(made.series[0].values.reals, (std::vector<double>{8, 4})) << "North's two summed";
  EXPECT_EQ(std::get<Str255>(ChartElementValue(made.seriesNames, 0).value).ToString(),
            "Amount * 2");
}

// A pie's formula is its value's text; the X and Y lists of an XY chart each take a line of
// their own button. A formula left empty is no line.
TEST_F(ChartWizard, EachFormulaButtonEditsItsOwnItem) {
  struct Case {
    const char* type;
    const char* button;
    const char* item;    // where the formula goes
    const char* values;  // the list's fields, none for the pie's text
  };
  for (const Case& c : {Case{"typeC", "vFormula", "vYAxis", nullptr},
                        Case{"typeE", "vFormulaX", "vXAxisLst", "vXAxisRefs"},
                        Case{"typeE", "vFormulaY", "vYAxisLst", "vYAxisRefs"}}) {
    SCOPED_TRACE(c.button);
    // The button is pressed twice. The empty text accepted first must add nothing, so exactly one
    // line or text is expected at the end.
    chart.host.formulaEdits = {"", "Amount"};
    chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                            {ChartTestHost::Hit(c.type), ChartTestHost::Hit(c.button),
                             ChartTestHost::Hit(c.button), ChartTestHost::Cancel()});
    EXPECT_EQ(NewChartFromDialog(Area(), true), kChartCancelled);
    const auto& items = chart.host.LastDialogItems();
    // A list keeps its texts and its field numbers in two parallel items, and both have to grow
    // together. The pie has a single text item and no list beside it.
    if (c.values) {
      EXPECT_EQ(items.at(c.item).lines, std::vector<std::string>{"Amount"});
      EXPECT_EQ(items.at(c.values).values, std::vector<int32_t>{-1});
    } else {
      EXPECT_EQ(items.at(c.item).text, "Amount");
    }
  }
}

// What cannot make a chart is refused as it is given: a text field dropped on the values of a
// kind's page beeps and stays off the page, and a clipboard whose lines do not hold one count of
// columns is no table to choose.
TEST_F(ChartWizard, ATextForValuesAndARaggedClipboardAreRefused) {
  // The first line has two cells and the second has one, so the text has no single column count.
  // It is put on the clipboard before the dialogs open and stays there for all four cases.
  const std::string ragged = "Region\tAmount\rNorth\r";
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, {reinterpret_cast<const uint8_t*>(ragged.data()), ragged.size()}),
            kNoErr);
  struct Case {
    const char* type;
    const char* target;
    bool list;  // a list of fields, else a field's text
  };
  // Field 1 is Region, a text. The first three targets are lists of value fields, and the last is
  // the single value field of a 3D kind, so the refusal is read from the lines of the one sort and
  // the text of the other.
  for (const Case& c : {Case{"typeA", "vListYAxis", true}, Case{"typeE", "vXAxisLst", true},
                        Case{"typeE", "vYAxisLst", true}, Case{"typeG", "vZAxis", false}}) {
    SCOPED_TRACE(std::string(c.type) + " " + c.target);
    chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                            {ChartTestHost::Hit(c.type), ChartTestHost::Set("vListF", 1),
                             ChartTestHost::Drop(c.target), ChartTestHost::Cancel()});
    EXPECT_EQ(NewChartFromDialog(Area(), true), kChartCancelled);
    const auto& items = chart.host.LastDialogItems();
    if (c.list)
      EXPECT_TRUE(items.at(c.target).lines.empty()) << "the text field was refused";
    else
      EXPECT_EQ(items.at(c.target).text, "") << "the text field was refused";
    // Nothing was accepted, so the page is not complete and cannot be confirmed.
    EXPECT_FALSE(items.at("vOK").enabled);
    EXPECT_FALSE(items.at("vClip").enabled) << "no table on the clipboard";
    EXPECT_TRUE(Area().objects.empty());
  }
}

// A clipboard table of one line holds titles but no values: it is not offered either.
TEST_F(ChartWizard, AClipboardTableOfOneLineIsNotOffered) {
  // The text is even, with two columns, so a check for equal lines alone would let it through.
  // What is lacking is a row under the titles.
  const std::string titles = "Region\tAmount";
  const ByteSpan bytes{reinterpret_cast<const uint8_t*>(titles.data()), titles.size()};
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, bytes), kNoErr);
  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(), {ChartTestHost::Cancel()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), kChartCancelled);
  EXPECT_FALSE(chart.host.LastDialogItems().at("vClip").enabled);
  EXPECT_TRUE(Area().objects.empty());
}

TEST_F(ChartWizard, AKindKeepsOnlyTheStylesItHas) {
  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                          {ChartTestHost::Set("stylE", 1), ChartTestHost::Hit("typeC"),
                           ChartTestHost::Hit("typeA"), ChartTestHost::Set("vTab", 2),
                           ChartTestHost::Cancel()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), kChartCancelled);
  const auto& items = chart.host.LastDialogItems();
  EXPECT_EQ(items.at("stylE").value, 0) << "a pie has one style";
  EXPECT_EQ(items.at("stylA").value, 1);
  EXPECT_TRUE(items.at("stylH").enabled) << "back on columns, all eight styles are offered";
  EXPECT_EQ(items.at("vPics8").picture, 14913);
}

TEST_F(ChartWizard, TheClipboardsTableMakesTheChart) {
  // The return at the end closes the last line and does not begin a third row, so two categories
  // are expected.
  const std::string text = "Region\tAmount\rNorth\t5\rSouth\t7\r";
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
            kNoErr);
  chart.host.ExpectDialog(
      "ct_GraphCreation", CreationItems(),
      {ChartTestHost::Set("vClip", 1), ChartTestHost::Set("vListF", 1),
       ChartTestHost::Drop("vXAxis"), ChartTestHost::Set("vListF", 2),
       ChartTestHost::Drop("vListYAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  ASSERT_EQ(Area().objects.size(), 1u);
  const ChartRecord& made = *ChartOf(*Area().objects.front());
  EXPECT_EQ(made.categories.count, 2);
  ASSERT_EQ(made.series.size(), 1u);
  // Rows count from 0, so row 1 is South with 7.
  EXPECT_EQ(GetChartDataValue(false, 1, made.series[0].values), 7);
}


// The samples that the 3D view, depth and preferences dialogs draw in their user item "us1",
// here a canvas of the host's port; the real kinds draw the 3D sample.
class ChartDialogSamples : public ChartDialogs {
 protected:
  ChartDialogSamples() {
    RegisterChartKinds();
    chart.host.userItemRects["us1"] = kItem;
  }
  // Clears the whole canvas to its background, so that the ink bounds and pixels read afterwards
  // come from one run of a dialog alone.
  void Erase() { TbxEraseRect(Rect::FromSize({0, 0}, 200, 140)); }
  Pixel At(int h, int v) const { return canvas.At(h, v); }

  // The order is top, left, bottom, right: the item is 180 pixels wide and 120 high and leaves a
  // margin of 10 on each side of the canvas.
  static constexpr Rect kItem{10, 10, 130, 190};
  TestCanvas canvas{200, 140};
};

const std::vector<std::string> kViewItems = {"us1",  "vHoriz", "rulh",   "vVert",
                                             "rulv", "vOk",    "vCancel"};
const std::vector<std::string> kDepthItems = {"us1", "vHoriz", "vVert", "vOk", "vCancel"};

TEST_F(ChartDialogSamples, TheViewSampleDrawsTheChartAtTheTypedAngleInsideTheItem) {
  DrawObject& deep = NewChart(kChart3DColumn);
  // Saved because the sample is drawn with default colours: if the dialog put those into the
  // area's palette and left them there, charts drawn later would change colour.
  const std::vector<FillAttributes> palette = Area().fillPalette;
  const ChartRecord before = *ChartOf(deep);
  // Draws the sample for one angle and returns a copy of the canvas. The copy is needed because
  // the next call erases the canvas before drawing. Each run ends with a cancel, so the second
  // starts from the same chart as the first.
  const auto sampleAt = [&](double angle) {
    Erase();
    chart.host.ExpectDialog("ct_3DView", kViewItems,
                            {ChartTestHost::SetReal("vHoriz", angle),
                             ChartTestHost::Click("us1", {50, 50}), ChartTestHost::Cancel()});
    Open3DViewOrDepthDialog(Area(), deep);
    return PixelBuffer(canvas.portBits, canvas.portBits.bounds);
  };
  const PixelBuffer at30 = sampleAt(30);
  SaveScreenshot(canvas.portBits, "chart_3d_view_sample");
  const Rect ink = InkBounds(canvas.portBits);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_TRUE(kItem.Inset(10, 10).Contains(ink)) << "within the item, inset by 10";
  EXPECT_FALSE(SamePixels(at30.Bits(), sampleAt(60).Bits())) << "the angle turns the sample";
  EXPECT_EQ(Area().fillPalette, palette) << "the default colours were the sample's only";
  EXPECT_EQ(*ChartOf(deep), before) << "cancelled";
}

TEST_F(ChartDialogSamples, TheDepthSampleShowsTheFacesThatTheOffsetsTurnOut) {
  DrawObject& flat = NewChart(kChartColumn);
  Chart2DPart& part = std::get<Chart2DPart>(ChartOf(flat)->part);
  // With both offsets at zero, what a later pixel shows comes from the one offset typed into the
  // dialog.
  part.shadowH = part.shadowV = 0;
  // The item is drawn once before the typing, as it is when a dialog opens, and has to be drawn
  // again by the typing itself. The cancel keeps the offsets of the record at zero for the next
  // sample.
  const auto sample = [&](ChartTestHost::Step typed) {
    Erase();
    chart.host.ExpectDialog("ct_Depth", kDepthItems,
                            {ChartTestHost::Draw("us1"), typed, ChartTestHost::Cancel()});
    Open3DViewOrDepthDialog(Area(), flat);
  };
  // Two boxes on the base line v = 100: x 46..82 from v 40, and x 118..154 from v 60.
  const Pixel yellow = ClassicColourToRGB(ClassicColour::kYellow).ToPixel();
  const Pixel cyan = ClassicColourToRGB(ClassicColour::kCyan).ToPixel();
  sample(ChartTestHost::SetReal("vVert", 0));
  // The right and bottom edges of a rectangle lie one past the last pixel: the second box ends at
  // 154 and the base line is at 100, which gives 155 and 101.
  EXPECT_EQ(InkBounds(canvas.portBits), (Rect{40, 46, 101, 155})) << "flat boxes, no faces";
  EXPECT_EQ(At(60, 70), yellow);
  EXPECT_EQ(At(130, 80), cyan);
  EXPECT_EQ(At(11, 11), kWhitePixel);

  sample(ChartTestHost::SetReal("vHoriz", -12));
  SaveScreenshot(canvas.portBits, "chart_depth_sample");
  // Moved by -12, the first box's front face spans 34 to 70, so 40 lies on it though it is left of
  // the box's old edge at 46. The side face fills 70 to 82, which takes in 76, and 84 is past
  // both.
  EXPECT_EQ(At(40, 70), yellow) << "the front face moved left";
  EXPECT_EQ(At(76, 70), yellow) << "the right side face joins it to the box";
  EXPECT_EQ(At(84, 70), kWhitePixel);

  sample(ChartTestHost::SetReal("vHoriz", 12));
  // Moved by 12, the front face starts at 58. The face between the old edge at 46 and there takes
  // in 52, while 40 is now outside the box.
  EXPECT_EQ(At(52, 70), yellow) << "the left side face";
  EXPECT_EQ(At(40, 70), kWhitePixel);
  EXPECT_EQ(part.shadowH, 0) << "cancelled";
}

TEST_F(ChartDialogSamples, ThePageSampleShowsTheDocumentAsCellsOfPages) {
  AreaDocumentSettings& s = Area().settings;
  // Square pages of 576 pixels, held in document units. In the sample such a page is 9 by 9, so
  // one pixel of the sample stands for 64 of the document.
  s.pageWidth = s.pageHeight = 576 * kDocUnitsPerPixel;
  // The rectangle is given as top, left, bottom, right with the top as the larger number: heights
  // in the document are top less bottom.
  s.documentRect = {s.pageHeight, 0, 0, s.pageWidth * 5 / 2};  // 2.5 pages across, 1 down
  const std::vector<std::string> items = {"vAlert", "vWidth", "vHeight", "vList", "us1",
                                          "vPrintV", "vPrintH", "vOk", "vCancel"};
  chart.host.ExpectDialog("ct_Preferences", items,
                          {ChartTestHost::Draw("us1"), ChartTestHost::Cancel()});
  DoPreferencesDialog(Area());
  SaveScreenshot(canvas.portBits, "chart_page_sample");
  // Square pages are 9 x 9 cells: two whole cells and a part cell of 5 pixels.
  const Pixel grey = RGBColor{0x8000, 0x8000, 0x8000}.ToPixel();
  EXPECT_EQ(At(kItem.left + 4, kItem.top + 4), kWhitePixel);
  // Each cell ends in a black line: at 9 and 18 for the whole pages, and at 23 for the half page,
  // whose 4.5 pixels are taken as 5. Inside the cells it is white, and from 24 on it is the grey
  // outside the document.
  for (const int h : {9, 18, 23}) EXPECT_EQ(At(kItem.left + h, kItem.top + 4), kBlackPixel) << h;
  EXPECT_EQ(At(kItem.left + 21, kItem.top + 4), kWhitePixel);
  EXPECT_EQ(At(kItem.left + 24, kItem.top + 4), grey);
  EXPECT_EQ(At(kItem.left + 4, kItem.top + 9), kBlackPixel);
  EXPECT_EQ(At(kItem.left + 4, kItem.top + 10), grey);

  // 72 pixels is an eighth of a page: the part cell is still 2 pixels wide.
  Erase();
  chart.host.ExpectDialog("ct_Preferences", items,
                          {ChartTestHost::SetReal("vWidth", 72), ChartTestHost::Cancel()});
  DoPreferencesDialog(Area());
  // The typed width must redraw the sample while the dialog is still open, since the cancel that
  // follows stores nothing.
  EXPECT_EQ(chart.host.LastDialogItems().at("us1").redraws, 1);
  EXPECT_EQ(At(kItem.left + 1, kItem.top + 4), kWhitePixel);
  EXPECT_EQ(At(kItem.left + 2, kItem.top + 4), kBlackPixel);
  EXPECT_EQ(At(kItem.left + 3, kItem.top + 4), grey);
}

// Dragging over the page sample: the document takes the pages up to the mouse.
TEST_F(ChartDialogSamples, DraggingOverThePageSampleSizesTheDocumentByPages) {
  test::ScriptedUser user{{640, 480}};
  Window* window = TbxNewWindow({.bounds = Rect::FromSize({40, 60}, 220, 160), .title = "Prefs"});
  // The item's rectangle is local to the window, but the scripted mouse works in screen
  // coordinates, so the window's content origin is added to both ends of the drag.
  const Point origin = window->ContentRect().TopLeft();
  AreaDocumentSettings& s = Area().settings;
  s.pageWidth = s.pageHeight = 576 * kDocUnitsPerPixel;
  s.documentRect = {s.pageHeight, 0, 0, s.pageWidth};
  // From the first cell to the fourth across and the second down.
  user.Drag(origin + kItem.TopLeft() + Point{2, 2}, origin + kItem.TopLeft() + Point{30, 12});
  user.Run([&](const EventRecord& event) {
    // The dialog is opened from inside the handler of the mouse-down event, so that the rest of
    // the scripted drag is still to come when the sample takes the click. Other events are let
    // pass, since they must not open a second dialog.
    if (event.what != kMouseDown) return;
    // TbxGlobalToLocal converts by the current port, so the window has to be the port before the
    // event's position is turned into the item's coordinates.
    const ScopedPort port(window);
    chart.host.ExpectDialog(
        "ct_Preferences",
        {"vAlert", "vWidth", "vHeight", "vList", "us1", "vPrintV", "vPrintH", "vOk", "vCancel"},
        {ChartTestHost::Click("us1", TbxGlobalToLocal(event.where)), ChartTestHost::Ok()});
    DoPreferencesDialog(Area());
  });
  SaveScreenshot(window->portBits, "chart_page_sample_dragged");
  EXPECT_EQ(chart.host.LastDialogItems().at("vWidth").number, 4 * 576);
  EXPECT_EQ(chart.host.LastDialogItems().at("vHeight").number, 2 * 576);
  // The document grows from one page to 4 across and 2 down. The sizes in the items are pixels,
  // 2304 and 1152, and these are document units.
  EXPECT_EQ(int64_t(s.documentRect.right) - s.documentRect.left, 4 * s.pageWidth);
  EXPECT_EQ(int64_t(s.documentRect.top) - s.documentRect.bottom, 2 * s.pageHeight);
  TbxDisposeWindow(window);
}

// The real kinds, whose own option codecs keep the styles' settings in their tails.
class ChartWizardOfRealKinds : public ChartWizard {
 protected:
  ChartWizardOfRealKinds() { RegisterChartKinds(); }
};

TEST_F(ChartWizardOfRealKinds, AStyleSetsItsKindsOptions) {
  struct Case {
    const char *type, *style;
    int8_t kind;
    std::vector<int16_t> options;  // the 3D kinds' begin with their count
  };
  // For a 3D kind the first number says how many follow: {5, 1, 1, 75, 75, 1} is five options and
  // {1, kSpikeSquare} is one. The lists of the flat kinds have no such count.
  for (const Case& c : {Case{"typeD", "stylF", kChartArea, {1, 2}},
                        Case{"typeD", "stylB", kChartArea, {0, 1}},
                        Case{"typeB", "stylC", kChartLine, {0, 0, 0}},
                        Case{"typeA", "stylC", kChartColumn, {1, 0, 0, 25}},
                        Case{"typeA", "stylE", kChartColumn, {0, 1, 100, 25}},
                        Case{"typeA", "stylH", kChartColumn, {1, 2, 100, 25}},
                        Case{"typeG", "stylB", kChart3DColumn, {5, 1, 1, 75, 75, 1}},
                        Case{"typeK", "stylB", kChartTriangle, {4, 1, 0, 1, 75}},
                        Case{"typeL", "stylB", kChartSpike, {1, kSpikeSquare}}}) {
    // Emptied for each case, so that the single object found afterwards is the chart of this case.
    Area().objects.clear();
    std::vector<ChartTestHost::Step> steps = {
        ChartTestHost::Hit(c.type), ChartTestHost::Set(c.style, 1),
        ChartTestHost::Set("vListT", 2), ChartTestHost::Set("vListF", 1),
        ChartTestHost::Drop("vXAxis")};
    // The two families have different pages. A flat kind takes the amount into its list of values,
    // while a 3D kind needs a field for its series as well, here the day, and has a single field
    // for its values.
    if (IsTwoDimensionalKind(c.kind)) {
      steps.insert(steps.end(), {ChartTestHost::Set("vListF", 2), ChartTestHost::Drop("vListYAxis")});
    } else {
      steps.insert(steps.end(), {ChartTestHost::Set("vListF", 3), ChartTestHost::Drop("vYAxis"),
                                 ChartTestHost::Set("vListF", 2), ChartTestHost::Drop("vZAxis")});
    }
    steps.push_back(ChartTestHost::Ok());
    chart.host.ExpectDialog("ct_GraphCreation", CreationItems(), steps);
    ASSERT_EQ(NewChartFromDialog(Area(), true), 0) << c.type << " " << c.style;
    ASSERT_EQ(Area().objects.size(), 1u);
    ChartRecord& made = *ChartOf(*Area().objects.front());
    EXPECT_EQ(made.kind, c.kind);
    std::vector<int16_t> options;
    // The options are read back through the chart's own kind, not from the dialog, so this checks
    // that the style reached the chart and can be decoded from it.
    EXPECT_EQ(GetChartOptions(Area(), options, made), 0);
    EXPECT_EQ(options, c.options) << c.type << " " << c.style;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Confirmed, each axis dialog and the grid lines store what was typed and chosen: the interval
// held to 1..255 with its check box cleared, the reversal, the crossing value, a 3D chart's scale
// and series interval, the grids shown.
TEST_F(ChartDialogs, ConfirmedAxisAndGridDialogsStoreWhatWasTyped) {
  const std::vector<std::string> any{ChartTestHost::kAnyItems};
  DrawObject& flat = NewChart(kChartColumn);
  ChartRecord& column = *ChartOf(flat);
  // Set beforehand so that the dialog has something to clear: if the flag were already 0, the
  // check below would prove nothing.
  column.autoCategoryInterval = 1;
  Area().modified = false;
  chart.host.ExpectDialog("ct_2DAxisCategory", any,
                          {ChartTestHost::SetReal("vFreq", 999), ChartTestHost::Set("vReverse", 1),
                           ChartTestHost::SetReal("vCross", 25), ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 1);
  ASSERT_TRUE(chart.host.DialogsDone());
  const Chart2DPart& part = std::get<Chart2DPart>(column.part);
  // The interval is held to at most 255, so the typed 999 is cut and not refused.
  EXPECT_EQ(column.categoryInterval, 255);
  EXPECT_EQ(column.autoCategoryInterval, 0) << "typing cleared the check box";
  EXPECT_EQ(part.axes[0].reversed, 1);
  EXPECT_EQ(part.crossingValue, 25);
  EXPECT_TRUE(Area().modified);

  chart.host.ExpectDialog("ct_GridLines", any,
                          {ChartTestHost::Set("vMajor", 1), ChartTestHost::Set("vMinor", 1),
                           ChartTestHost::Ok()});
  OpenGridDialog(Area(), 2);
  // Grids 2 and 3 are the pair of the value axis, here both turned on.
  EXPECT_EQ(part.grids[3].shown, 1);
  EXPECT_EQ(part.grids[2].shown, 1);

  // The area now holds two charts, and the dialogs that follow are expected to work on the one
  // made last. The axis numbers shift too: values are axis 2 on a flat chart but axis 3 here,
  // where 2 is the series.
  DrawObject& deepObject = NewChart(kChart3DColumn);
  ChartRecord& deep = *ChartOf(deepObject);
  deep.autoSeriesInterval = 1;
  chart.host.ExpectDialog("ct_3DAxisValues", any,
                          {ChartTestHost::SetReal("vEdMax", 80), ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 3);
  EXPECT_EQ(deep.axisMaximum, 80);
  EXPECT_EQ(deep.automatic[1], 0);
  chart.host.ExpectDialog("ct_3DAxisCatSeries", any,
                          {ChartTestHost::SetReal("vFreq", 2.7), ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 2);
  // The interval is a whole number and the fraction is cut off: 2.7 gives 2, not the rounded 3.
  EXPECT_EQ(deep.seriesInterval, 2);
  EXPECT_EQ(deep.autoSeriesInterval, 0);
  EXPECT_TRUE(chart.host.DialogsDone());
}

// A date scale shows its bounds as dates and takes them back as the same days; its steps take
// their units from the pop-ups.
TEST_F(ChartDialogs, ADateScaleShowsItsBoundsAsDatesAndTakesItsStepUnits) {
  DrawObject& object = NewChart(kChartColumn);
  ChartRecord& record = *ChartOf(object);
  record.scaleKind = 2;
  // With automatic bounds the stored dates would not be the ones in force, so all four flags are
  // off before the dialog opens.
  record.automatic = {0, 0, 0, 0};
  record.axisMinimum = DateToChartDayNumber(5, 3, 2020);
  record.axisMaximum = DateToChartDayNumber(1, 1, 2021);
  record.majorStepUnit = kDateUnitMonths;
  record.majorStep = 2;
  // The unit starts as months, so choosing the line for weeks is a real change. The step typed
  // after it, 3, is then counted in weeks.
  constexpr int32_t kWeeksItem = 2;
  chart.host.ExpectDialog("ct_2DAxisValues", k2DValueAxisItems,
                          {ChartTestHost::Set("vLiMajU", kWeeksItem),
                           ChartTestHost::SetReal("vEdMajor", 3), ChartTestHost::Ok()});
  OpenAxisDialog(Area(), 2);
  ASSERT_TRUE(chart.host.DialogsDone());
  EXPECT_EQ(chart.host.LastDialogItems().at("vEdMin").date, (HostDate{5, 3, 2020}));
  EXPECT_EQ(chart.host.LastDialogItems().at("vEdMax").date, (HostDate{1, 1, 2021}));
  // Nobody typed in the bounds, yet confirming sends them from day number to date and back. The
  // exact comparison shows that the trip loses no day.
  EXPECT_EQ(record.axisMinimum, DateToChartDayNumber(5, 3, 2020));
  EXPECT_EQ(record.axisMaximum, DateToChartDayNumber(1, 1, 2021));
  EXPECT_EQ(record.majorStepUnit, kDateUnitWeeks);
  EXPECT_EQ(record.majorStep, 3);
  EXPECT_EQ(record.scaleKind, 2) << "a date scale stays one";
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Confirmed, the dialogs of the texts round the plot store their choices: an axis title's place,
// orientation and text (an empty text takes the title away), the legend's position button, the
// data labels' position, content and orientation, and the value tips' contents and trigger.
TEST_F(ChartDialogs, ConfirmedTextDialogsStoreTheirChoices) {
  const std::vector<std::string> any{ChartTestHost::kAnyItems};
  DrawObject& object = NewChart(kChartColumn);
  ChartRecord& record = *ChartOf(object);
  Chart2DPart& part = std::get<Chart2DPart>(record.part);
  Area().modified = false;
  chart.host.ExpectDialog("ct_Titles", any,
                          {ChartTestHost::Set("vPos", 3), ChartTestHost::Set("vOrient", 2),
                           ChartTestHost::SetText("vName", "Units"), ChartTestHost::Ok()});
  OpenTitlesDialog(Area(), 2);
  // Axis 2 has its title at index 1. The reference stays good through both dialogs, as they edit
  // the block in place.
  const TitleBlock& title = part.titles[1];
  EXPECT_EQ(title.label.placement, 2);
  EXPECT_EQ(title.label.arrangement, 1);
  ASSERT_TRUE(title.title);
  EXPECT_EQ(*title.title, (Bytes{'U', 'n', 'i', 't', 's'}));
  EXPECT_TRUE(Area().modified);
  chart.host.ExpectDialog("ct_Titles", any,
                          {ChartTestHost::SetText("vName", ""), ChartTestHost::Ok()});
  OpenTitlesDialog(Area(), 2);
  // Confirming an empty text removes the title altogether: the field then holds nothing, which
  // differs from holding a text of length zero.
  EXPECT_FALSE(title.title);

  // Button 3 stands for the left of the plot, centred.
  chart.host.ExpectDialog("ct_Legend", any, {ChartTestHost::Hit("vrb3"), ChartTestHost::Ok()});
  OpenLegendDialog(Area(), object);
  EXPECT_EQ(record.legend.horizontalPlace, 1);
  EXPECT_EQ(record.legend.verticalPlace, 3);
  EXPECT_EQ(record.legend.shown, 1) << "a position shows the legend";

  chart.host.ExpectDialog("ct_Values", any,
                          {ChartTestHost::Set("vPosition", 2), ChartTestHost::Set("vDisplay", 3),
                           ChartTestHost::Set("vOrient", 4), ChartTestHost::Ok()});
  OpenValuesDialog(Area(), object);
  EXPECT_EQ(part.dataLabels.position, 1);
  EXPECT_EQ(part.dataLabels.content, 2);
  EXPECT_EQ(part.dataLabels.orientation, 2);

  chart.host.ExpectDialog("ct_Tips", any,
                          {ChartTestHost::Set("vDisplay", 3), ChartTestHost::Set("vMode", 2),
                           ChartTestHost::Set("vCat", 1), ChartTestHost::Set("vSer", 0),
                           ChartTestHost::Set("vVal", 1), ChartTestHost::Set("vInTB", 1),
                           ChartTestHost::Ok()});
  OpenTipsDialog(Area(), object);
  EXPECT_EQ(record.tips.display, 2);
  EXPECT_EQ(record.tips.trigger, 1);
  // The contents are a set of bits, with 1 for the category and 4 for the value, so the two
  // together make 5. The series box was cleared and adds no bit.
  EXPECT_EQ(record.tips.contents, 1 | 4) << "category and value";
  EXPECT_EQ(record.tips.inToolStrip, 1);
  EXPECT_TRUE(chart.host.DialogsDone());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A list of formats opens on the chart's own format, or on its first line, no format, when the
// chart has none; the line chosen in an XY chart's list of X formats names its X format.
TEST_F(ChartDialogs, FormatListsOpenOnTheChartsFormatAndTheXListChoosesTheXFormat) {
  const test::TempFolder folder;
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  ASSERT_EQ(TbxCreateResFile("host.rsr"), kNoErr);
  // A small owner for the open resource file. Locals are destroyed in reverse order, so the file
  // is closed first, then the default volume is put back, and last the folder is removed.
  const struct HostFile {
    ~HostFile() { IgnoreError(TbxCloseResFile(ref)); }
    ResFileRef ref;
  } host{TbxOpenResFile("host.rsr")};
  ASSERT_EQ(test::PutValueFormatNames(host.ref), kNoErr);
  RegisterChartKinds();
  const std::vector<std::string> any{ChartTestHost::kAnyItems};
  DrawObject& object = NewChart(kChartXY);
  const ChartRecord& record = *ChartOf(object);
  const std::string second = TbxGetIndString(kValueFormatNames, 2).ToString();
  ASSERT_FALSE(second.empty());
  chart.host.ExpectDialog("ct_TipsXY", any,
                          {ChartTestHost::Set("vXFormat", 3), ChartTestHost::Hit("vXFormat"),
                           ChartTestHost::Ok()});
  OpenTipsDialog(Area(), object);
  EXPECT_EQ(chart.host.LastDialogItems().at("vFormat").value, 1) << "no format";
  EXPECT_EQ(chart.host.LastDialogItems().at("vXName").text, second);
  std::string stored;
  GetValueFormatText(record.tips.xFormat, stored);
  EXPECT_EQ(stored, second);

  chart.host.ExpectDialog("ct_TipsXY", any, {ChartTestHost::Cancel()});
  OpenTipsDialog(Area(), object);
  EXPECT_EQ(chart.host.LastDialogItems().at("vXFormat").value, 3) << "the X format's line";
  EXPECT_EQ(chart.host.LastDialogItems().at("vFormat").value, 1);
  EXPECT_TRUE(chart.host.DialogsDone());
}

// The depth typed into the dialog is stored as the shadow's offsets, cut to what 16 bits hold.
TEST_F(ChartDialogs, ATypedDepthIsCutToSixteenBits) {
  DrawObject& object = NewChart(kChartColumn);
  const Chart2DPart& part = std::get<Chart2DPart>(ChartOf(object)->part);
  struct Case {
    double typed;
    int16_t stored;
  } const cases[] = {{32767, 32767}, {32768, 32767}, {40000.5, 32767},
                     {-32768, -32768}, {-32769, -32768}, {-12, -12}};
  for (const Case& c : cases) {
    chart.host.ExpectDialog("ct_Depth", {ChartTestHost::kAnyItems},
                            {ChartTestHost::SetReal("vHoriz", c.typed),
                             ChartTestHost::SetReal("vVert", c.typed), ChartTestHost::Ok()});
    Open3DViewOrDepthDialog(Area(), object);
    EXPECT_EQ(part.shadowH, c.stored) << c.typed;
    EXPECT_EQ(part.shadowV, c.stored) << c.typed;
  }
  EXPECT_TRUE(chart.host.DialogsDone());
}

// Each of the three displays and the three triggers of a 2D chart's value tips is stored from
// its line of the pop-up.
TEST_F(ChartDialogs, EachValueTipDisplayAndTriggerIsStoredFromItsLine) {
  DrawObject& object = NewChart(kChartColumn);
  const ChartRecord& record = *ChartOf(object);
  // Each line differs from the one before it, so each pass has to change both fields, and a dialog
  // that kept an old value would be caught.
  for (const int32_t line : {3, 1, 2, 3}) {
    chart.host.ExpectDialog("ct_Tips", {ChartTestHost::kAnyItems},
                            {ChartTestHost::Set("vDisplay", line), ChartTestHost::Set("vMode", line),
                             ChartTestHost::Ok()});
    OpenTipsDialog(Area(), object);
    EXPECT_EQ(record.tips.display, line - 1) << line;
    EXPECT_EQ(record.tips.trigger, line - 1) << line;
  }
  EXPECT_TRUE(chart.host.DialogsDone());
}

// A pop-up value past the pop-up's items, confirmed, leaves its field as it was.
TEST_F(ChartDialogs, APopupValuePastItsItemsLeavesItsField) {
  const std::vector<std::string> any{ChartTestHost::kAnyItems};
  DrawObject& object = NewChart(kChartColumn);
  ChartRecord& record = *ChartOf(object);
  const Chart2DPart& part = std::get<Chart2DPart>(record.part);
  constexpr int32_t kPastTheItems = 99;
  // The fields are compared with a copy of the record and not with fixed numbers, so the test does
  // not depend on what a new chart starts with. Converted like a valid line, 99 would have been
  // stored as 98.
  const ChartRecord before = record;
  chart.host.ExpectDialog("ct_Titles", any,
                          {ChartTestHost::Set("vPos", kPastTheItems), ChartTestHost::Ok()});
  OpenTitlesDialog(Area(), 2);
  EXPECT_EQ(part.titles[1].label.placement,
            std::get<Chart2DPart>(before.part).titles[1].label.placement);
  chart.host.ExpectDialog("ct_Values", any,
                          {ChartTestHost::Set("vPosition", kPastTheItems), ChartTestHost::Ok()});
  OpenValuesDialog(Area(), object);
  EXPECT_EQ(part.dataLabels.position, std::get<Chart2DPart>(before.part).dataLabels.position);
  chart.host.ExpectDialog("ct_Tips", any,
                          {ChartTestHost::Set("vDisplay", kPastTheItems), ChartTestHost::Ok()});
  OpenTipsDialog(Area(), object);
  EXPECT_EQ(record.tips.display, before.tips.display);
  EXPECT_TRUE(chart.host.DialogsDone());
}

// Data that the chosen kind cannot draw makes no chart: the kind's reason is given and shown.
TEST_F(ChartWizardOfRealKinds, DataTheKindRefusesMakesNoChartAndSaysWhy) {
  const test::ToolResources resources;
  // All three records become North. Merging equal categories, which the dialog does unless told
  // otherwise, then leaves one category, too few for an area chart.
  for (HostFieldValue& region : chart.host.tables[2].fields[0].values)
    region = {HostFieldType::kAlpha, Str255("North")};
  chart.host.ExpectDialog(
      "ct_GraphCreation", CreationItems(),
      {ChartTestHost::Hit("typeD") /* an area chart */, ChartTestHost::Set("vListT", 2),
       ChartTestHost::Set("vListF", 1), ChartTestHost::Drop("vXAxis"),
       ChartTestHost::Set("vListF", 2), ChartTestHost::Drop("vListYAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), kErrTooFewCategories) << "one category, merged";
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_TRUE(Area().objects.empty());
  EXPECT_FALSE(Area().modified);
  EXPECT_EQ(chart.host.alerts,
            std::vector<std::string>{
                TbxGetIndString(kChartCommandErrors, kErrTooFewCategories).ToString()});
}

// Unmerged, a table of more records than a chart has categories makes no chart and says why.
TEST_F(ChartWizard, MoreRecordsThanCategoriesMakeNoChartUnmerged) {
  const test::ToolResources resources;
  // One more than the limit, the smallest number of records that has to be refused.
  constexpr int32_t kRecords = kMostChartCategories + 1;
  ChartTestHost::Table& sales = chart.host.tables[2];
  sales.records = kRecords;
  // The values are resized together with the record count, so that each record has a region and an
  // amount. The day field keeps its three values, as no step uses it.
  sales.fields[0].values.assign(kRecords, {HostFieldType::kAlpha, Str255("North")});
  sales.fields[1].values.assign(kRecords, {HostFieldType::kReal, 1.0});
  chart.host.ExpectDialog(
      "ct_GraphCreation", CreationItems(),
      {ChartTestHost::Set("vGCat", 0), ChartTestHost::Set("vListT", 2),
       ChartTestHost::Set("vListF", 1), ChartTestHost::Drop("vXAxis"),
       ChartTestHost::Set("vListF", 2), ChartTestHost::Drop("vListYAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), kChartTooManyCategories);
  EXPECT_TRUE(Area().objects.empty());
  EXPECT_EQ(chart.host.alerts,
            std::vector<std::string>{
                TbxGetIndString(kChartCommandErrors, kChartTooManyCategories).ToString()});
}

// A pie takes one field of values; an XY chart a pair of fields for each of its series.
TEST_F(ChartWizard, APieTakesOneValueFieldAndAnXYChartPairsOfFields) {
  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                          {ChartTestHost::Hit("typeC"), ChartTestHost::Set("vListF", 1),
                           ChartTestHost::Drop("vXAxis"), ChartTestHost::Set("vListF", 2),
                           ChartTestHost::Drop("vYAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  ASSERT_EQ(Area().objects.size(), 1u);
  // The table list is not touched in this test, so both charts come from the table the dialog
  // opens on. The new chart is the last in the area's objects.
  const ChartRecord& pie = *ChartOf(*Area().objects.back());
  EXPECT_EQ(pie.kind, kChartPie);
  ASSERT_EQ(pie.series.size(), 1u);
  EXPECT_EQ(pie.series[0].sourceField, 2);

  chart.host.ExpectDialog("ct_GraphCreation", CreationItems(),
                          {ChartTestHost::Hit("typeE"), ChartTestHost::Set("vListF", 1),
                           ChartTestHost::Drop("vXAxis"), ChartTestHost::Set("vListF", 2),
                           ChartTestHost::Drop("vXAxisLst"), ChartTestHost::Set("vListF", 2),
                           ChartTestHost::Drop("vYAxisLst"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  EXPECT_TRUE(chart.host.DialogsDone());
  ASSERT_EQ(Area().objects.size(), 2u);
  const ChartRecord& xy = *ChartOf(*Area().objects.back());
  EXPECT_EQ(xy.kind, kChartXY);
  ASSERT_EQ(xy.series.size(), 2u) << "x and y of one pair";
  EXPECT_EQ(xy.series[0].sourceField, 2);
  EXPECT_EQ(xy.series[1].sourceField, 2);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A 3D chart from the clipboard's table: its three chosen columns are the categories, the series
// and the values of a cross table.
TEST_F(ChartWizard, TheClipboardsTableMakesACrossTableFor3D) {
  // Three rows for a table of two regions by two years, so one pair is missing: South has no row
  // for 2026.
  const std::string text = "Region\tYear\tAmount\rNorth\t2025\t5\rSouth\t2025\t7\rNorth\t2026\t2\r";
  ASSERT_EQ(TbxPutScrap("TEXT"_cc, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
            kNoErr);
  chart.host.ExpectDialog(
      "ct_GraphCreation", CreationItems(),
      {ChartTestHost::Hit("typeG"), ChartTestHost::Set("vClip", 1), ChartTestHost::Set("vListF", 1),
       ChartTestHost::Drop("vXAxis"), ChartTestHost::Set("vListF", 2), ChartTestHost::Drop("vYAxis"),
       ChartTestHost::Set("vListF", 3), ChartTestHost::Drop("vZAxis"), ChartTestHost::Ok()});
  EXPECT_EQ(NewChartFromDialog(Area(), true), 0);
  ASSERT_EQ(Area().objects.size(), 1u);
  const ChartRecord& made = *ChartOf(*Area().objects.front());
  EXPECT_EQ(made.kind, kChart3DColumn);
  EXPECT_EQ(made.categories.count, 2) << "North and South";
  ASSERT_EQ(made.series.size(), 2u) << "2025 and 2026";
  EXPECT_EQ(GetChartDataValue(false, 0, made.series[0].values), 5);
  EXPECT_EQ(GetChartDataValue(false, 1, made.series[0].values), 7);
  EXPECT_EQ(GetChartDataValue(false, 0, made.series[1].values), 2);
  // The missing pair is filled with 0, so each series keeps one value for each category.
  EXPECT_EQ(GetChartDataValue(false, 1, made.series[1].values), 0);
}

}  // namespace
}  // namespace zq

#include <algorithm>

#include <gtest/gtest.h>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/selection.h"
#include "chartengine/chart_values.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/ui/menus.h"
#include "platform/ui/scrap.h"
#include "support/chart/stand_in_kind.h"
#include "support/chart/started_chart.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using test::ChartTestHost;

// The Chart menu and its submenus chosen as a user chooses them, on an area of the test host.
class ChartMenu : public testing::Test {
 protected:
  ChartMenu() : current_(gChart, chart.globals.get()) {}

  DrawObject& NewChart(int32_t kind) {
    DrawObject* object = chart.NewChart(area, kind);
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(SelectedChartObject(Area()), object) << "a new chart is the selection";
    return *object;
  }
  ChartArea& Area() { return *chart.Area(area); }
  void Choose(int menu, int item) { EXPECT_EQ(DispatchMenuCommand(Area(), menu, item), 0); }
  // The item opens the form, which the user cancels.
  void ExpectForm(int menu, int item, const std::string& form) {
    SCOPED_TRACE("menu " + std::to_string(menu) + " item " + std::to_string(item));
    chart.host.ExpectDialog(form, {ChartTestHost::kAnyItems}, {ChartTestHost::Cancel()});
    Choose(menu, item);
    EXPECT_TRUE(chart.host.DialogsDone()) << form << " was not opened";
  }

  const test::ToolResources resources;  // the menus, loaded as the module starts
  test::StartedChart chart{18000};
  test::StandInKinds kinds{{kChartColumn, kChartPie, kChart3DColumn}};
  ObjectId area = chart.NewArea();

 private:
  ScopedValue<ChartModuleGlobals*> current_;
};

struct FormCase {
  int menu, item;
  const char* form;
};

TEST_F(ChartMenu, EachItemOpensTheDialogOfTheSelected2DChart) {
  DrawObject& object = NewChart(kChartColumn);
  const ChartRecord before = *ChartOf(object);
  Area().modified = false;
  for (const FormCase& c : {FormCase{kChartMenu, 1, "ct_ChartType"},
                            {kChartMenu, 5, "ct_Legend"},
                            {kChartMenu, 6, "ct_Depth"},
                            {kChartMenu, 7, "ct_Values"},
                            {kChartMenu, 8, "ct_Tips"},
                            {kChartSubmenu15, 1, "ct_2DAxisCategory"},
                            {kChartSubmenu15, 2, "ct_2DAxisValues"},
                            {kChartSubmenu16, 1, "ct_GridLines"},
                            {kChartSubmenu16, 2, "ct_GridLines"},
                            {kChartSubmenu17, 1, "ct_Titles"},
                            {kChartSubmenu17, 2, "ct_Titles"}})
    ExpectForm(c.menu, c.item, c.form);
  EXPECT_EQ(*ChartOf(object), before) << "every one was cancelled";
  EXPECT_FALSE(Area().modified);

  // The options are the kind's own; refreshing asks first.
  test::gStandInMessages.clear();
  Choose(kChartMenu, 9);
  EXPECT_NE(std::ranges::find(test::gStandInMessages, kChartRunOptionsDialog),
            test::gStandInMessages.end());
  chart.host.alerts.clear();
  Choose(kChartMenu, 11);
  EXPECT_EQ(chart.host.alerts.size(), 1u) << "the re-read is confirmed";
}

TEST_F(ChartMenu, A3DChartGetsItsOwnViewAndAxisDialogs) {
  NewChart(kChart3DColumn);
  for (const FormCase& c : {FormCase{kChartMenu, 6, "ct_3DView"},
                            {kChartSubmenu15, 1, "ct_3DAxisCatSeries"},
                            {kChartSubmenu15, 2, "ct_3DAxisCatSeries"},
                            {kChartSubmenu15, 3, "ct_3DAxisValues"},
                            {kChartSubmenu16, 3, "ct_GridLines"},
                            {kChartSubmenu17, 3, "ct_Titles"}})
    ExpectForm(c.menu, c.item, c.form);
}

TEST_F(ChartMenu, TheKindSubmenusChangeTheKindWithinTheFamily) {
  DrawObject& flat = NewChart(kChartColumn);
  Area().modified = false;
  Choose(kChartSubmenu13, 4);  // 2D item 4 is the pie
  EXPECT_EQ(ChartOf(flat)->kind, kChartPie);
  EXPECT_TRUE(Area().modified);
  // Its own kind again sends the kind nothing.
  test::gStandInMessages.clear();
  Choose(kChartSubmenu14, 4);
  EXPECT_EQ(ChartOf(flat)->kind, kChartPie);
  EXPECT_TRUE(test::gStandInMessages.empty());

  DrawObject& deep = NewChart(kChart3DColumn);
  Choose(kChartSubmenu14, 1);
  EXPECT_EQ(ChartOf(deep)->kind, kChart3DColumn) << "the current kind: nothing";
}

TEST_F(ChartMenu, WithoutAChartOnlyTheFirstItemActsAndItMakesOne) {
  // No dialog is expected for these: the host fails the test if one opens.
  for (int item : {5, 6, 7, 8, 9, 11}) Choose(kChartMenu, item);
  for (int menu : {kChartSubmenu15, kChartSubmenu16, kChartSubmenu17}) Choose(menu, 1);
  EXPECT_TRUE(Area().objects.empty());
  ExpectForm(kChartMenu, 1, "ct_GraphCreation");
  EXPECT_TRUE(Area().objects.empty()) << "cancelled";
}

TEST_F(ChartMenu, TheItemsAreEnabledByTheSelection) {
  chart.Send({kChartActivate, 0}, area);
  UpdateAreaMenus(Area());
  EXPECT_TRUE(IsAreaMenuItemEnabled(Area(), kChartMenu, 1));
  for (int item : {2, 5, 6, 9, 11}) EXPECT_FALSE(IsAreaMenuItemEnabled(Area(), kChartMenu, item));
  // With a chart, the kind says which of its items it has (the stand-in has none).
  NewChart(kChartColumn);
  UpdateAreaMenus(Area());
  EXPECT_TRUE(IsAreaMenuItemEnabled(Area(), kChartMenu, 1));
}

// The axis, grid and title menus name the axes of the selected chart's family.
TEST_F(ChartMenu, TheAxisMenusListTheAxesOfTheChart) {
  chart.Send({kChartActivate, 0}, area);
  const auto texts = [&](int menu) {
    std::vector<std::string> items;
    const Menu* layer = AreaLayerMenu(Area(), menu);
    for (int item = 1; layer && item <= TbxCountMItems(layer); ++item)
      items.push_back(TbxGetMenuItemText(layer, item));
    return items;
  };
  NewChart(kChart3DColumn);
  UpdateAreaMenus(Area());
  for (int menu : {kChartSubmenu15, kChartSubmenu16, kChartSubmenu17})
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Category Axis", "Series Axis", "Value Axis"}))
        << "menu " << menu;
  NewChart(kChartColumn);
  UpdateAreaMenus(Area());
  for (int menu : {kChartSubmenu15, kChartSubmenu16, kChartSubmenu17})
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"Category Axis", "Value Axis"}))
        << "menu " << menu;
}

// A kind whose bars are selected, and which keeps the pictures that it is given.
int16_t gTakenPictures = 0;
Error KindWithSelectedBars(ChartArea& area, int16_t message, const ChartMessageArgument& argument,
                           int32_t& result, ChartRecord& chart) {
  if (message == kChartGetSelectedPart) {
    if (auto* block = MessageBlock<SelectedPartBlock>(argument)) *block = {3, 1};
    return kNoErr;
  }
  if (message == kChartSetPartPicture) ++gTakenPictures;
  return test::StandInKind(area, message, argument, result, chart);
}

TEST_F(ChartMenu, PastingAPictureOnASelectedPartGivesItToThePart) {
  DrawObject& column = NewChart(kChartColumn);
  ASSERT_EQ(TbxPutScrap("PICT"_cc, Bytes(20, 7)), kNoErr);
  const size_t objects = Area().objects.size();
  gTakenPictures = 0;
  Choose(kChartEditMenu, kEditPasteItem);  // no part selected: a new object
  EXPECT_EQ(gTakenPictures, 0);
  EXPECT_EQ(Area().objects.size(), objects + 1);

  RegisterChartKind(kChartColumn, KindWithSelectedBars);
  for (const auto& object : Area().objects) object->Set(kObjectSelected, object.get() == &column);
  RebuildSelection(Area());
  Area().modified = false;
  Choose(kChartEditMenu, kEditPasteItem);
  RegisterChartKind(kChartColumn, test::StandInKind);
  EXPECT_EQ(gTakenPictures, 1);
  EXPECT_EQ(Area().objects.size(), objects + 1) << "no object pasted";
  EXPECT_TRUE(Area().modified);
}

// A command number of the File and Chart groups names the item of its menu that the table of
// numbers gives, and any other number of those groups keeps its item: each reads as the text of
// that item.
TEST_F(ChartMenu, CommandNumbersNameTheItemsOfTheirMenus) {
  struct Named {
    int32_t number;
    int menu, item;
  } const named[] = {
      {1001, 2, 1},  {1002, 2, 2},  {1003, 2, 4},  {1004, 2, 5},  {1005, 2, 5},  {1006, 2, 8},
      {1008, 2, 10}, {1009, 2, 11}, {1010, 2, 12}, {1012, 2, 14}, {1013, 2, 3},  {1014, 2, 7},
      {1015, 2, 6},  {4001, 5, 1},  {4002, 5, 1},  {4003, 5, 2},  {4004, 5, 3},  {4005, 5, 4},
      {4006, 5, 5},  {4007, 5, 5},  {4008, 5, 6},  {4009, 5, 7},  {4010, 5, 9},  {4011, 5, 11},
      {4012, 5, 6},  {4013, 5, 13}, {4014, 5, 11}, {4016, 3, 12}, {4017, 5, 8},  {3002, 4, 2},
  };
  for (const Named& n : named) {
    ChartCommandArguments args{{int32_t(area), n.number, int16_t(0), int16_t(0), Str255()}};
    chart.Command(kMenuItemStateSelector, args);
    EXPECT_EQ(chart.LastError(), 0) << n.number;
    const Menu* menu = chart.globals->menus[size_t(n.menu)];
    ASSERT_NE(menu, nullptr) << n.menu;
    EXPECT_EQ(args.Text(4), TbxGetMenuItemText(menu, n.item)) << n.number;
  }
}

TEST_F(ChartMenu, AboutAndPreferencesOpenTheirDialogs) {
  ExpectForm(kAboutMenu, 1, "ct_About");
  ExpectForm(kChartEditMenu, kEditPreferencesItem, "ct_Preferences");
}

}  // namespace
}  // namespace zq

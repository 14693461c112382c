/*
 * Runs the chart engine's object dialogs against a scripted host and checks what each call hands
 * back. A test first queues the items that the next dialog must have and the user actions to play
 * in it, then calls the dialog function, which consumes that script. Results come back through
 * reference parameters, and some tests then look at the item states that the host kept from the
 * last dialog. The mapping, link list and table import functions behind the dialogs are also
 * called directly.
 */
#include "chartengine/dialogs/object_dialogs.h"

#include <gtest/gtest.h>

#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chartengine/data/text_tables.h"
#include "chartengine/editing/chart_editing.h"
#include "support/chart/started_chart.h"

namespace zq {
namespace {

using test::ChartTestHost;
// Widths are typed in pixels but held in document units, so the expected values are multiplied by
// this.
constexpr int32_t kPixel = kDocUnitsPerPixel;

class ObjectDialogs : public testing::Test {
 protected:
  test::StartedChart chart;
  // Declared after chart because it takes the address of the chart's globals, and destroyed before
  // it for the same reason.
  const ScopedValue<ChartModuleGlobals*> current{gChart, chart.globals.get()};
  ChartArea area;
};

// A typed width is whole pixels, at most 16: 40 does not wrap to a thin line.
TEST_F(ObjectDialogs, ALineWidthIsClampedAndACancelKeepsIt) {
  int32_t width = 2 * kPixel;
  chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 40), ChartTestHost::Ok()});
  // The typed 40 comes back as the widest line, not as 40 pixels and not as a refusal.
  ASSERT_TRUE(DoLineWidthDialog(area, width));
  EXPECT_EQ(width, kWidestDialogLine * kPixel);
  chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 3), ChartTestHost::Cancel()});
  // The 3 typed here must be dropped: width still holds the clamped value from the dialog before,
  // not 3 * kPixel.
  EXPECT_FALSE(DoLineWidthDialog(area, width));
  EXPECT_EQ(width, kWidestDialogLine * kPixel);

  // A font size has no unit conversion: 18 typed is 18 returned, unlike the line width above.
  int16_t size = 12;
  chart.host.ExpectDialog("ct_FontSize", {"vSize", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vSize", 18), ChartTestHost::Ok()});
  ASSERT_TRUE(DoFontSizeDialog(area, size));
  EXPECT_EQ(size, 18);
  EXPECT_TRUE(chart.host.DialogsDone());
}

TEST_F(ObjectDialogs, TheAlignSampleFollowsTheChoices) {
  // -1 is none of the choices 1 to 3, so a value left unwritten would show.
  int16_t h = -1, v = -1;
  chart.host.ExpectDialog(
      "ct_AlignObjects", {"h1", "h2", "h3", "v1", "v2", "v3", "us1", "vOk", "vCancel"},
      {ChartTestHost::Hit("h2"), ChartTestHost::Hit("v3"), ChartTestHost::Hit("v2"),
       ChartTestHost::Ok()});
  ASSERT_TRUE(DoAlignObjectsDialog(area, h, v));
  EXPECT_EQ(h, 2);
  // v3 was hit before v2, so the later choice in a group replaces the earlier one and leaves h
  // alone.
  EXPECT_EQ(v, 2);
  // Centred both ways in a 100 x 80 item.
  const auto [a, b] = AlignSampleBoxes({0, 0, 80, 100}, 2, 2);
  // Rectangles are top, left, bottom, right, so this box is 40 high and 25 wide, and the next is
  // 20 high and 50 wide.
  EXPECT_EQ(a, (Rect{20, 38, 60, 63}));
  EXPECT_EQ(b, (Rect{30, 25, 50, 75}));
  // Integer division hides the half pixel of the odd width: (38 + 63) / 2 and (25 + 75) / 2 are
  // both 50.
  EXPECT_EQ((a.left + a.right) / 2, (b.left + b.right) / 2);
  EXPECT_EQ((a.top + a.bottom) / 2, (b.top + b.bottom) / 2);
}

TEST_F(ObjectDialogs, AChosenDateFormatKeepsItsEditedText) {
  int16_t date = -1, time = -1;
  std::string format;
  chart.host.ExpectDialog("ct_FieldFormat", {"vList", "vFormat", "vOk", "vCancel"},
                          {ChartTestHost::Set("vList", 20),
                           ChartTestHost::SetText("vFormat", "edited"), ChartTestHost::Ok()});
  ASSERT_TRUE(DoFieldFormatDialog(area, date, time, format));
  EXPECT_EQ(date, 2);
  EXPECT_EQ(time, 0);
  // The text is typed after the list line is chosen, so it must outlast whatever that choice put
  // into the field.
  EXPECT_EQ(format, "edited");
}

// Tables 1 and 3 are visible, 2 is not; choosing another table disables OK until a field is
// chosen.
TEST_F(ObjectDialogs, VisibleListsMapToTablesAndFields) {
  const ChartTestHost::Field total{"Total", HostFieldType::kReal, {}};
  const ChartTestHost::Field blob{"Data", HostFieldType::kBlob, {}};
  chart.host.tables = {{"A", {total}, 1}, {"B", {total}, 1, false}, {"C", {blob, total}, 1}};
  EXPECT_EQ(MapVisibleTableIndex(2), 3);
  EXPECT_EQ(TableToVisibleIndex(3), 2);
  const std::array<int16_t, 1> noBlobs{int16_t(HostFieldType::kBlob)};
  // In table C the blob comes first and is left out, so visible field 1 is field 2. A table number
  // past the end gives -1.
  EXPECT_EQ(MapVisibleFieldIndex(3, 1, noBlobs), 2);
  EXPECT_EQ(MapVisibleFieldIndex(9, 1, noBlobs), -1);

  int16_t table = 0, field = 0;
  chart.host.ExpectDialog(
      "ct_ChooseField", {"vListTables", "vListFields", "vOK", "vOk", "vCancel"},
      {ChartTestHost::Set("vListFields", 1), ChartTestHost::Set("vListTables", 2),
       ChartTestHost::Ok()});
  // The field is picked before the table, so the table change drops it and OK is refused.
  EXPECT_FALSE(DoChooseFieldDialog(area, false, table, field));
  EXPECT_FALSE(chart.host.LastDialogItems().at("vOK").enabled);
  chart.host.ExpectDialog(
      "ct_ChooseField", {"vListTables", "vListFields", "vOK", "vOk", "vCancel"},
      {ChartTestHost::Set("vListTables", 2), ChartTestHost::Set("vListFields", 1),
       ChartTestHost::Ok()});
  ASSERT_TRUE(DoChooseFieldDialog(area, false, table, field));
  // The lines chosen were 2 and 1. Returned unmapped, they would name the hidden table B and its
  // first field.
  EXPECT_EQ(table, 3);
  EXPECT_EQ(field, 2);
  EXPECT_TRUE(chart.host.LastDialogItems().at("vOK").enabled);
}

// Objects linked to one name in any case give one line; the chosen line gives kind and name.
TEST_F(ObjectDialogs, TheLinkListsHoldEachNameOnce) {
  for (const char* name : {"Sales", "SALES", "Costs"}) {
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({kPixel, 0, 0, kPixel}, 0)), kNoErr);
    // Relies on the object just added being the last in the list.
    area.objects.back()->link = ObjectLinkExtension{.dataKind = kLinkChartTextKind, .name = name};
  }
  const LinkLists lists = BuildObjectLinkLists(area);
  ASSERT_EQ(lists.names.size(), 2u);
  // SALES folds into the line of Sales. Costs stays second, so the lines are not in alphabetical
  // order.
  EXPECT_EQ(lists.names[1].View(), "Costs");

  LinkRecord link;
  const std::vector<std::string> items{"vTitle", "vList", "vTyp", "vOK", "vOk", "vCancel"};
  chart.host.ExpectDialog("ct_HLChoose", items,
                          {ChartTestHost::Set("vList", 2), ChartTestHost::Ok()});
  ASSERT_EQ(ChooseLinkToCancel(area, 1, link), kNoErr);
  EXPECT_EQ(link.name.View(), "Costs");
  EXPECT_EQ(link.kind, kLinkChartTextKind);
  EXPECT_EQ(chart.host.LastDialogItems().at("vTyp").lines[1], "TTR ");

  // No items: the list is empty and OK never comes on.
  chart.host.ExpectDialog("ct_HLChoose", items, {ChartTestHost::Ok()});
  EXPECT_EQ(ChooseSubscribeLink(area, 2, link), kChartCancelled);
  EXPECT_FALSE(chart.host.LastDialogItems().at("vOK").enabled);

  PString<31> name;
  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"},
                          {ChartTestHost::SetText("vName", "Quarter"), ChartTestHost::Ok()});
  ASSERT_EQ(DoPublishDialog(area, name), kNoErr);
  EXPECT_EQ(name.View(), "Quarter");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Line breaks at the end of a copied table add no rows.
TEST_F(ObjectDialogs, ACopiedTableImportsTheSameRowsWithTrailingBreaks) {
  // The first row starts with an empty corner cell, so the names are North and South and the
  // categories Jan and Feb.
  const std::string table = "\tNorth\tSouth\rJan\t1\t2\rFeb\t3\t4";
  std::vector<ChartSeries> plain(2), broken(2);
  // Column 1 holds the categories, so series 0 reads column 2 and series 1 column 3.
  for (size_t i = 0; i < 2; ++i) plain[i].sourceField = broken[i].sourceField = int16_t(i + 2);
  ChartDataArray categories, names, categories2, names2;
  ASSERT_EQ(ImportClipboardTable(area, table, 1, plain, categories, names), kNoErr);
  ASSERT_EQ(ImportClipboardTable(area, table + "\r\n\r\r", 1, broken, categories2, names2), kNoErr);
  EXPECT_EQ(categories.count, 2);
  EXPECT_EQ(categories2.count, categories.count);
  EXPECT_EQ(names2.count, names.count);
  // Text of nothing but line breaks is an error, not a table with no rows.
  EXPECT_EQ(ImportClipboardTable(area, "\r\n", 1, broken, categories2, names2),
            kErrChartTextNotTable);
}

}  // namespace
}  // namespace zq

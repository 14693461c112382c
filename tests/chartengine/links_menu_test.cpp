#include "chartengine/editing/links_menu.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/editor/links.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/host/host_call_block.h"
#include "chart/links/linked_data.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chartengine/commands/command_table.h"
#include "chartengine/dialogs/object_dialogs.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/graphics/picture.h"
#include "platform/memory/memory.h"
#include "platform/ui/events.h"
#include "platform/ui/menus.h"
#include "support/chart/kind_charts.h"
#include "support/chart/stand_in_kind.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

using test::ChartTestHost;
constexpr int32_t kPixel = kDocUnitsPerPixel;
const std::vector<std::string> kChooseFieldItems{"vListTables", "vListFields", "vOK", "vOk",
                                                 "vCancel"};
const std::vector<std::string> kChooseLinkItems{"vTitle", "vList", "vTyp", "vOK", "vOk", "vCancel"};

// An area on the test host with one table (a number, a picture and a boolean field), whose Links
// menu is chosen as a user would choose it.
class LinksMenu : public testing::Test {
 protected:
  LinksMenu() {
    chart.host.tables = {{.name = "Sales",
                          .fields = {{.name = "Total", .values = {{HostFieldType::kReal, 42.0}}},
                                     {.name = "Photo", .type = HostFieldType::kPicture},
                                     {.name = "Paid",
                                      .type = HostFieldType::kBoolean,
                                      .values = {{HostFieldType::kBoolean, true}}}},
                          .records = 1,
                          .current = 1}};
  }
  ChartArea& Area() { return *chart.Area(id); }
  void Choose(int item) { EXPECT_EQ(DispatchMenuCommand(Area(), kLinksMenu, item), 0); }
  // A rectangle over the pixels of the area's view.
  DrawObject* AddBox(Rect screen, bool selected) {
    EXPECT_EQ(AddObjectToArea(Area(), NewShapeObjectRecord(ScreenToDocRect(Area(), screen), 0)),
              kNoErr);
    DrawObject* box = Area().objects.back().get();
    box->Set(kObjectSelected, selected);
    RebuildSelection(Area());
    return box;
  }
  // The host's link services (52 to 63) that were called since the last look.
  std::vector<int16_t> LinkCalls() {
    std::vector<int16_t> calls;
    for (const int16_t call : chart.host.calls)
      if (-call >= 52 && -call <= 63) calls.push_back(int16_t(-call));
    chart.host.calls.clear();
    return calls;
  }

  const test::ToolResources resources;
  const TestCanvas canvas{400, 300};
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current{gChart, chart.globals.get()};
  ObjectId id = chart.NewArea();
  const int activated_ = (chart.Send({kChartActivate, 0}, id), 0);
};

// Insert Field makes an object that shows the chosen field, a text for a number and a picture for
// a picture field; Show Field Names then shows every link's reference instead of its value.
TEST_F(LinksMenu, InsertFieldMakesObjectsShowingTheFieldAndNamesReplaceValues) {
  chart.host.ExpectDialog("ct_ChooseField", kChooseFieldItems,
                          {ChartTestHost::Set("vListFields", 1), ChartTestHost::Ok()});
  chart.host.registrations.clear();
  Choose(kInsertFieldItem);
  ASSERT_EQ(Area().objects.size(), 1u);
  DrawObject& text = *Area().objects.back();
  auto& data = std::get<TextData>(text.data);
  ASSERT_EQ(data.links.size(), 1u);
  EXPECT_EQ(data.links[0].table, 1);
  EXPECT_EQ(data.links[0].field, 1);
  const std::string value(GetTextRecordText(data.text.get()));
  EXPECT_EQ(data.links[0].length, int16_t(value.size()));
  EXPECT_NE(value.find("42"), std::string::npos) << value;
  EXPECT_TRUE(text.Has(kObjectSelected));
  EXPECT_EQ(Area().eventCode, AreaEventCode::kObjectsAdded);
  EXPECT_FALSE(chart.host.registrations.empty()) << "the host hears of the area's field links";

  // The picture field's picture, without its trailer, at its own size.
  Bytes picture(kPictureHeaderSize + 4, 0);
  picture[6] = 20;  // a frame of (0, 0, 20, 30)
  picture[8] = 30;
  picture.insert(picture.end(), 6, 0);  // the field's trailer
  const RawHandle stored = TbxNewHandleFrom(ByteSpan(picture));
  ASSERT_EQ(HostPutFieldHandle(1, 2, stored), 0);
  TbxDisposeHandle(stored);
  chart.host.ExpectDialog("ct_ChooseField", kChooseFieldItems,
                          {ChartTestHost::Set("vListFields", 2), ChartTestHost::Ok()});
  Choose(kInsertFieldItem);
  ASSERT_EQ(Area().objects.size(), 2u);
  const DrawObject& shown = *Area().objects.back();
  const auto& linked = std::get<PictureData>(shown.data);
  EXPECT_EQ(linked.table, 1);
  EXPECT_EQ(linked.field, 2);
  ASSERT_TRUE(linked.picture);
  EXPECT_EQ(linked.picture->size(), size_t(kPictureHeaderSize + 4));
  EXPECT_EQ(shown.bounds.right - shown.bounds.left, 30 * kPixel);

  RedrawAreaView(Area());
  SaveScreenshot(canvas.portBits, "links_menu_field_objects");

  // The area's own field cannot show in it.
  Area().tableNumber = 1;
  Area().fieldNumber = 2;
  std::unique_ptr<DrawObject> own;
  EXPECT_EQ(NewFieldObject(Area(), 1, 2, own), kErrOwnFieldPicture);
  EXPECT_EQ(own, nullptr);

  Choose(kFieldNamesItem);
  EXPECT_TRUE(Area().settings.fieldsShowNames);
  EXPECT_NE(std::string(GetTextRecordText(data.text.get())).find("[Sales]Total"),
            std::string::npos);
  EXPECT_EQ(TbxGetMenuItemText(gChart->menus[kLinksMenu], kFieldNamesItem),
            TbxGetIndString(kChartMenuTexts, kTextShowFieldValues).ToString());
  Choose(kFieldNamesItem);
  EXPECT_EQ(std::string(GetTextRecordText(data.text.get())), value);
  EXPECT_TRUE(chart.host.DialogsDone());
}

// The picture field that holds the area cannot be shown in it, and an item that the host does not
// take is not published: the menu makes nothing and tells the user why.
TEST_F(LinksMenu, TheAreasOwnFieldAndAnItemTheHostRefusesAreNotMadeAndTheUserIsTold) {
  Area().tableNumber = 1;
  Area().fieldNumber = 2;
  Area().modified = false;
  chart.host.ExpectDialog("ct_ChooseField", kChooseFieldItems,
                          {ChartTestHost::Set("vListFields", 2), ChartTestHost::Ok()});
  Choose(kInsertFieldItem);
  EXPECT_TRUE(Area().objects.empty());
  EXPECT_FALSE(Area().modified);
  EXPECT_EQ(chart.host.alerts,
            std::vector<std::string>{
                TbxGetIndString(kChartCommandErrors, kErrOwnFieldPicture).ToString()});
  EXPECT_TRUE(chart.host.DialogsDone());

  // A host that refuses the new item: it is not kept, and the host's error is shown as it came.
  chart.host.alerts.clear();
  AddBox({40, 20, 60, 60}, true);
  Area().modified = false;
  constexpr int16_t kHostRefusal = -43;
  chart.host.afterCall = [](int16_t selector, HostCallBlock& block) {
    if (selector == -52) block.error = kHostRefusal;
  };
  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"},
                          {ChartTestHost::SetText("vName", "Quarter"), ChartTestHost::Ok()});
  Choose(kPublishItem);
  chart.host.afterCall = nullptr;
  EXPECT_TRUE(Area().publishedItems.empty());
  EXPECT_FALSE(Area().modified);
  ASSERT_EQ(chart.host.alerts.size(), 1u);
  EXPECT_EQ(chart.host.alerts[0], TbxGetIndString(14520, 8).ToString()) << "the host's -43";
}

// While a text is typed, Insert Field links the field at the caret, Make Field turns a selected
// field name into a link, and Field Format gives the selection's links a format.
TEST_F(LinksMenu, FieldsGoIntoTheTypedTextAndTakeTheChosenFormat) {
  ChartArea& area = Area();
  std::unique_ptr<DrawObject> made = NewTextObjectFromText(area, "Sum: Total", {});
  DrawObject* text = made.get();
  ASSERT_EQ(AddObjectToArea(area, std::move(made)), kNoErr);
  StartEditingTextObject(area, *text);
  TextEdit& record = *std::get<TextData>(text->data).text.get();

  // Make Field of the name "Total".
  TbxTESetSelect(5, 10, &record);
  Choose(kTextToFieldItem);
  auto& links = std::get<TextData>(text->data).links;
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].field, 1);
  EXPECT_EQ(links[0].start, 6);
  // A selection that holds a link, or names no field, stays as it is.
  TbxTESetSelect(0, record.Length(), &record);
  Choose(kTextToFieldItem);
  TbxTESetSelect(0, 3, &record);
  Choose(kTextToFieldItem);
  EXPECT_EQ(links.size(), 1u);

  // Insert Field at the start: the boolean field, in its words.
  TbxTESetSelect(0, 0, &record);
  chart.host.ExpectDialog("ct_ChooseField", kChooseFieldItems,
                          {ChartTestHost::Set("vListFields", 2), ChartTestHost::Ok()});
  Choose(kInsertFieldItem);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].field, 3) << "the picture field is not listed while a text is typed";
  EXPECT_FALSE(links[0].secondPart.empty());
  EXPECT_EQ(area.objects.size(), 1u);

  // Field Format: line 20 is the second date format; the typed text takes it, then the
  // selected one.
  chart.host.ExpectDialog("ct_FieldFormat", {"vList", "vFormat", "vOk", "vCancel"},
                          {ChartTestHost::Set("vList", 25), ChartTestHost::Ok()});
  Choose(kFieldFormatItem);
  for (const FieldTextRecord& link : links) EXPECT_EQ(link.spare, 1);
  StopEditingTextObject(area);
  text->Set(kObjectSelected, true);
  RebuildSelection(area);
  chart.host.ExpectDialog("ct_FieldFormat", {"vList", "vFormat", "vOk", "vCancel"},
                          {ChartTestHost::Set("vList", 20), ChartTestHost::Ok()});
  Choose(kFieldFormatItem);
  for (const FieldTextRecord& link : links) EXPECT_EQ(link.spare, 2 << 8);

  // Cancelled, the field dialog inserts nothing and the format dialog keeps the formats.
  chart.host.ExpectDialog("ct_ChooseField", kChooseFieldItems,
                          {ChartTestHost::Set("vListFields", 2), ChartTestHost::Cancel()});
  Choose(kInsertFieldItem);
  chart.host.ExpectDialog("ct_FieldFormat", {"vList", "vFormat", "vOk", "vCancel"},
                          {ChartTestHost::Set("vList", 25), ChartTestHost::Cancel()});
  Choose(kFieldFormatItem);
  ASSERT_EQ(links.size(), 2u);
  for (const FieldTextRecord& link : links) EXPECT_EQ(link.spare, 2 << 8);
  EXPECT_EQ(area.objects.size(), 1u);

  // Cancel Field Links.
  Choose(kCancelFieldLinksItem);
  EXPECT_TRUE(links.empty());
  EXPECT_TRUE(chart.host.DialogsDone());
}

// Publish asks for a name, refuses one the host has, and tells the host in order; Stop
// Publishing, Link Options, Subscribe and Cancel Subscription each go through the link choice.
TEST_F(LinksMenu, PublishingAndSubscribingGoThroughTheirDialogs) {
  DrawObject* box = AddBox({40, 20, 60, 60}, true);
  chart.host.calls.clear();

  chart.host.links = {"Taken"};
  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"},
                          {ChartTestHost::SetText("vName", "Taken"), ChartTestHost::Ok()});
  Choose(kPublishItem);
  EXPECT_TRUE(Area().publishedItems.empty());
  ASSERT_EQ(chart.host.alerts.size(), 1u);
  EXPECT_EQ(chart.host.alerts[0], TbxGetIndString(14532, kLinkNameTakenMessage).ToString());
  LinkCalls();

  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"},
                          {ChartTestHost::SetText("vName", "Quarter"), ChartTestHost::Ok()});
  Choose(kPublishItem);
  ASSERT_EQ(Area().publishedItems.size(), 1u);
  EXPECT_EQ(Area().publishedItems[0].objectIds, std::vector<int32_t>{box->id});
  EXPECT_EQ(LinkCalls(), (std::vector<int16_t>{52, 52, 59}));

  // Link options for objects that already show the item: the message, nothing changes.
  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems,
                          {ChartTestHost::Set("vList", 1), ChartTestHost::Ok()});
  box->link = ObjectLinkExtension{.dataKind = kLinkPictureKind, .name = "Quarter"};
  Choose(kLinkOptionsItem);
  EXPECT_EQ(chart.host.alerts.back(), TbxGetIndString(14532, kLinkAlreadyShownMessage).ToString());
  box->link.reset();

  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems,
                          {ChartTestHost::Set("vList", 1), ChartTestHost::Ok()});
  LinkCalls();
  Choose(kUnpublishItem);
  EXPECT_TRUE(Area().publishedItems.empty());
  EXPECT_EQ(LinkCalls(), (std::vector<int16_t>{54, 63, 53}));

  // Subscribe: the host's choice, its data sent to the area, a picture placed that keeps the link.
  Bytes logo(kPictureHeaderSize + 4, 0);
  logo[6] = 10;
  logo[8] = 10;
  chart.host.linkData["Logo"] = {7, std::vector<uint8_t>(logo.begin(), logo.end())};
  chart.host.chosenLink = LinkRecord{kLinkPictureKind, "Logo"};
  Choose(kSubscribeItem);
  EXPECT_EQ(chart.host.linkUpdatesAsked, (std::vector<std::string>{"Logo"}));
  ASSERT_EQ(Area().objects.size(), 2u);
  DrawObject& logoObject = *Area().objects.back();
  ASSERT_TRUE(logoObject.link);
  EXPECT_EQ(logoObject.link->name.View(), "Logo");

  // Cancel Subscription lists the links that objects show and takes their objects.
  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems,
                          {ChartTestHost::Set("vList", 1), ChartTestHost::Ok()});
  Choose(kCancelSubscriptionItem);
  ASSERT_EQ(Area().objects.size(), 1u);
  EXPECT_EQ(Area().objects.front().get(), box);
  EXPECT_TRUE(chart.host.DialogsDone());

  // The language reaches the same item by its command number (group 6 is the Links menu).
  chart.host.chosenLink = LinkRecord{kLinkPictureKind, "Logo"};
  chart.Command(kMenuCommandSelector, {int32_t(id), int32_t(6000 + kSubscribeItem)});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_EQ(Area().objects.size(), 2u);

  // Without the host's choice nothing comes.
  chart.host.chosenLink.reset();
  Choose(kSubscribeItem);
  EXPECT_EQ(Area().objects.size(), 2u);
}

// The link commands given no name ask for it through the dialogs of the Links menu: the publish
// dialog, and the link chooser in the mode of each command; a cancelled dialog is error 20, and
// one that the host does not have is error 63.
TEST_F(LinksMenu, LinkCommandsWithoutANameAskForItAsTheMenuDoes) {
  DrawObject* box = AddBox({40, 20, 60, 60}, true);
  const int32_t ref = int32_t(id);
  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"},
                          {ChartTestHost::SetText("vName", "Quarter"), ChartTestHost::Ok()});
  chart.Command(kPublishObjectsSelector, {ref, int32_t(-1), std::string()});
  EXPECT_EQ(chart.LastError(), 0);
  ASSERT_EQ(Area().publishedItems.size(), 1u);
  EXPECT_EQ(Area().publishedItems[0].name.View(), "Quarter");

  chart.host.ExpectDialog("ct_HLPublish", {"vName", "vOk", "vCancel"}, {ChartTestHost::Cancel()});
  chart.Command(kPublishObjectsSelector, {ref, int32_t(-1), std::string()});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);

  // A host without the publish dialog gives the command's error for it, not a cancel.
  chart.host.formsMissing = {"ct_HLPublish"};
  chart.Command(kPublishObjectsSelector, {ref, int32_t(-1), std::string()});
  EXPECT_EQ(chart.LastError(), kCmdNotAvailable);
  EXPECT_EQ(Area().publishedItems.size(), 1u);
  chart.host.formsMissing.clear();

  // Link options: the published items to choose from, in mode 3.
  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems, {ChartTestHost::Cancel()});
  chart.Command(kLinkOptionsSelector, {ref, int32_t(-1), std::string()});
  EXPECT_EQ(chart.LastError(), kCmdCancelled);
  EXPECT_EQ(chart.host.LastDialogItems().at("vTitle").text,
            TbxGetIndString(14507, kChooseItemForOptions).ToString());

  // Cancelling a subscription: the links that objects show, in mode 1.
  box->link = ObjectLinkExtension{.dataKind = kLinkPictureKind, .name = "Logo"};
  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems,
                          {ChartTestHost::Set("vList", 1), ChartTestHost::Ok()});
  chart.Command(kCancelLinkSelector, {ref, std::string()});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(Area().objects.empty()) << "the object that showed the link went";
  EXPECT_EQ(chart.host.LastDialogItems().at("vTitle").text,
            TbxGetIndString(14507, kChooseSubscriptionToCancel).ToString());

  // Withdrawing: the published items, in mode 2.
  chart.host.ExpectDialog("ct_HLChoose", kChooseLinkItems,
                          {ChartTestHost::Set("vList", 1), ChartTestHost::Ok()});
  chart.Command(kUnpublishLinkSelector, {ref, std::string()});
  EXPECT_EQ(chart.LastError(), 0);
  EXPECT_TRUE(Area().publishedItems.empty());
  EXPECT_EQ(chart.host.LastDialogItems().at("vTitle").text,
            TbxGetIndString(14507, kChooseItemToUnpublish).ToString());
  EXPECT_TRUE(chart.host.DialogsDone());
}

// Without the host's link chooser the commands that would ask for a name give the error for a
// dialog that the host does not have, not a cancel, and touch no items of a dialog never opened.
TEST_F(LinksMenu, LinkCommandsWithoutTheChooserSayItIsNotAvailable) {
  DrawObject* box = AddBox({40, 20, 60, 60}, true);
  box->link = ObjectLinkExtension{.dataKind = kLinkPictureKind, .name = "Logo"};
  const int32_t ref = int32_t(id);
  chart.host.formsMissing = {"ct_HLChoose"};
  const std::pair<int32_t, std::vector<CommandValue>> commands[] = {
      {kUnpublishLinkSelector, {ref, std::string()}},
      {kCancelLinkSelector, {ref, std::string()}},
      {kLinkOptionsSelector, {ref, int32_t(-1), std::string()}},
  };
  for (const auto& [selector, args] : commands) {
    SCOPED_TRACE(selector);
    chart.host.calls.clear();
    chart.Command(selector, args);
    EXPECT_EQ(chart.LastError(), kCmdNotAvailable);
    for (const HostService item : {HostService::kEnableDialogItem, HostService::kSetDialogItemValue,
                                   HostService::kSetDialogItemText})
      EXPECT_EQ(std::ranges::count(chart.host.calls, int16_t(item)), 0) << int(item);
  }
  EXPECT_EQ(Area().objects.size(), 1u) << "no subscription was cancelled";
}

// The same dialog items, changed and cancelled: the selected objects stay as they were, the area
// unmodified, and nothing is left to undo.
TEST_F(LinksMenu, TheDialogItemsOfThePaintAndArrangeMenusCancelledChangeNothing) {
  DrawObject* left = AddBox({40, 20, 60, 60}, true);
  DrawObject* right = AddBox({50, 80, 90, 110}, false);
  right->Set(kObjectSelected, true);
  RebuildSelection(Area());
  struct Case {
    const char* form;
    std::vector<std::string> items;
    ChartTestHost::Step change;
    int16_t menu, item;
  };
  const Case cases[] = {
      {"ct_LineWidth", {"vWidth", "vOk", "vCancel"}, ChartTestHost::SetReal("vWidth", 3),
       kLineWidthMenu, 6},
      {"ct_RoundCorners", {"vRound", "us1", "vOk", "vCancel"}, ChartTestHost::SetReal("vRound", 8),
       kPaintMenu, 10},
      {"ct_AlignObjects", {"h1", "h2", "h3", "v1", "v2", "v3", "us1", "vOk", "vCancel"},
       ChartTestHost::Hit("h1"), kArrangeMenu, 6},
  };
  const auto shape = [](const DrawObject* box) {
    const auto& data = std::get<RectangleData>(box->data);
    return std::tuple{box->bounds, data.pen.width, data.corner};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const auto leftWas = shape(left), rightWas = shape(right);
    Area().modified = false;
    chart.host.ExpectDialog(c.form, c.items, {c.change, ChartTestHost::Cancel()});
    EXPECT_EQ(DispatchMenuCommand(Area(), c.menu, c.item), 0);
    EXPECT_TRUE(chart.host.DialogsDone());
    EXPECT_EQ(shape(left), leftWas);
    EXPECT_EQ(shape(right), rightWas);
    EXPECT_FALSE(Area().modified);
    EXPECT_EQ(Area().undo.kind, UndoKind::kNone);
  }
}

// The menus' dialog items: a line width, a corner radius and an alignment; Option-Ungroup
// dissolves every level; a double click on a chart opens its options.
TEST_F(LinksMenu, TheDialogItemsOfThePaintAndArrangeMenusApplyWhatTheyAsk) {
  DrawObject* left = AddBox({40, 20, 60, 60}, true);
  DrawObject* right = AddBox({50, 80, 90, 110}, false);
  right->Set(kObjectSelected, true);
  RebuildSelection(Area());

  chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 3), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(Area(), kLineWidthMenu, 6), 0);
  EXPECT_EQ(std::get<RectangleData>(left->data).pen.width, 3 * kPixel);
  EXPECT_EQ(std::get<RectangleData>(right->data).pen.width, 3 * kPixel);
  chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 0), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(Area(), kLineWidthMenu, 6), 0);
  EXPECT_EQ(std::get<RectangleData>(left->data).pen.width, 0) << "a width of nothing is kept";
  chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vWidth", 3), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(Area(), kLineWidthMenu, 6), 0);

  chart.host.ExpectDialog("ct_RoundCorners", {"vRound", "us1", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vRound", 8), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(Area(), kPaintMenu, 10), 0);
  EXPECT_EQ(std::get<RectangleData>(left->data).corner, 8 * kPixel);

  // Left edges aligned on the selection's left.
  chart.host.ExpectDialog("ct_AlignObjects",
                          {"h1", "h2", "h3", "v1", "v2", "v3", "us1", "vOk", "vCancel"},
                          {ChartTestHost::Hit("h1"), ChartTestHost::Ok()});
  const int32_t top = right->bounds.top;
  EXPECT_EQ(DispatchMenuCommand(Area(), kArrangeMenu, 6), 0);
  EXPECT_EQ(right->bounds.left, left->bounds.left);
  EXPECT_EQ(right->bounds.top, top) << "vertically as it was";
  EXPECT_TRUE(chart.host.DialogsDone());

  // Three levels of groups: Ungroup takes one, Option-Ungroup all that are left.
  ChartArea& area = Area();
  ASSERT_TRUE(GroupSelection(area));
  for (const Rect& box : {Rect{100, 20, 120, 60}, Rect{130, 20, 150, 60}}) {
    AddBox(box, true);
    for (const auto& object : area.objects) object->Set(kObjectSelected, true);
    RebuildSelection(area);
    ASSERT_TRUE(GroupSelection(area));
  }
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(DispatchMenuCommand(area, kArrangeMenu, 9), 0);
  EXPECT_EQ(area.objects.size(), 2u);
  UngroupAllLevels(area);
  EXPECT_EQ(area.objects.size(), 4u);
  for (const auto& object : area.objects) {
    EXPECT_NE(object->type, DrawObjectType::kGroup);
    EXPECT_TRUE(object->Has(kObjectSelected));
  }
}

// An alignment that would take an object wholly off the page moves nothing and says why; one
// that asks for no edge moves nothing and says nothing.
TEST_F(LinksMenu, AnAlignmentOffThePageOrOfNothingMovesNothing) {
  ChartArea& area = Area();
  const DocRect page = area.settings.documentRect;
  const int32_t top = page.top - 20 * kPixel;
  // One straddles the page's left edge; the other, narrow, stands well inside.
  for (const auto& [left, right] :
       {std::pair{page.left - 100 * kPixel, page.left + 5 * kPixel},
        std::pair{page.left + 200 * kPixel, page.left + 210 * kPixel}}) {
    ASSERT_EQ(AddObjectToArea(area, NewShapeObjectRecord({top, left, top - 20 * kPixel, right}, 0)),
              kNoErr);
    area.objects.back()->Set(kObjectSelected, true);
  }
  RebuildSelection(area);
  const DocRect narrow = area.objects.back()->bounds;
  const std::vector<std::string> items{"h1", "h2", "h3", "v1", "v2", "v3", "us1", "vOk", "vCancel"};
  chart.host.ExpectDialog("ct_AlignObjects", items,
                          {ChartTestHost::Hit("h1"), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(area, kArrangeMenu, 6), 0);
  EXPECT_EQ(area.objects.back()->bounds, narrow) << "it would have left the page";
  ASSERT_EQ(chart.host.alerts.size(), 1u);
  EXPECT_EQ(chart.host.alerts[0], "The objects would leave the page.");

  chart.host.ExpectDialog("ct_AlignObjects", items, {ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(area, kArrangeMenu, 6), 0);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_EQ(area.objects.back()->bounds, narrow);
  EXPECT_EQ(chart.host.alerts.size(), 1u) << "nothing asked, nothing said";
}

// The width and corner dialogs start from what the selection shares: a width that the lines mix
// starts at one pixel, corners that they mix at the area's default; a cancel changes nothing.
TEST_F(LinksMenu, TheWidthAndCornerDialogsStartFromWhatTheSelectionShares) {
  DrawObject* left = AddBox({40, 20, 60, 60}, true);
  DrawObject* right = AddBox({50, 80, 90, 110}, false);
  right->Set(kObjectSelected, true);
  RebuildSelection(Area());
  auto& a = std::get<RectangleData>(left->data);
  auto& b = std::get<RectangleData>(right->data);
  Area().settings.defaultCorner = 5 * kPixel;
  struct Case {
    const char* what;
    int16_t widthA, widthB;
    int32_t cornerA, cornerB;
    double width, corner;  // where the dialogs start, in pixels
  } const cases[] = {
      {"shared", 3 * kPixel, 3 * kPixel, 6 * kPixel, 6 * kPixel, 3, 6},
      {"mixed", 2 * kPixel, 5 * kPixel, 4 * kPixel, 8 * kPixel, 1, 5},
  };
  for (const Case& c : cases) {
    a.pen.width = c.widthA;
    b.pen.width = c.widthB;
    a.corner = c.cornerA;
    b.corner = c.cornerB;
    chart.host.ExpectDialog("ct_LineWidth", {"vWidth", "vOk", "vCancel"},
                            {ChartTestHost::Cancel()});
    EXPECT_EQ(DispatchMenuCommand(Area(), kLineWidthMenu, 6), 0);
    EXPECT_EQ(chart.host.LastDialogItems().at("vWidth").number, c.width) << c.what;
    chart.host.ExpectDialog("ct_RoundCorners", {"vRound", "us1", "vOk", "vCancel"},
                            {ChartTestHost::Cancel()});
    EXPECT_EQ(DispatchMenuCommand(Area(), kPaintMenu, 10), 0);
    EXPECT_EQ(chart.host.LastDialogItems().at("vRound").number, c.corner) << c.what;
    EXPECT_TRUE(chart.host.DialogsDone());
    EXPECT_EQ(b.pen.width, c.widthB) << c.what;
    EXPECT_EQ(b.corner, c.cornerB) << c.what;
  }
}

// A double click edits a chart through its kind's options; other objects are left alone.
TEST_F(LinksMenu, EditingAChartRunsItsKindsOptions) {
  const test::StandInKinds kinds{{kChartColumn}};
  std::unique_ptr<DrawObject> made;
  ASSERT_EQ(PlaceNewChartObject(Area(), test::ChartWithSeries(kChartColumn, {{1, 2}}), made), 0);
  DrawObject* chartObject = made.get();
  ASSERT_EQ(AddObjectToArea(Area(), std::move(made)), kNoErr);
  DrawObject* box = AddBox({40, 20, 60, 60}, false);
  test::gStandInMessages.clear();
  EditChartObject(Area(), *box);
  EXPECT_TRUE(test::gStandInMessages.empty());
  EditChartObject(Area(), *chartObject);
  EXPECT_NE(std::ranges::find(test::gStandInMessages, kChartRunOptionsDialog),
            test::gStandInMessages.end());
}

// The size menu's last item asks for the size, starting from the selected texts' size, or from
// 12 where they differ; the size typed goes to every selected text, and cancelling changes none.
TEST_F(LinksMenu, TheSizeMenusLastItemAsksForTheSize) {
  const auto newText = [&](double top) {
    const int32_t made = chart.Command(kNewTextSelector,
                                       {int32_t(id), 10.0, top, 120.0, top + 20, std::string("T")});
    return FindObjectById(Area().objects, true, made);
  };
  const auto sizeOf = [](DrawObject* text) {
    CurrentTextStyle style;
    EXPECT_EQ(GetSelectionCommonAttributesD({text}, style), CommonValue::kShared);
    return style.size;
  };
  DrawObject* first = newText(10);
  DrawObject* second = newText(40);
  ASSERT_TRUE(first && second);
  const int lastItem = TbxCountMItems(chart.globals->menus[kSizeMenu]);
  const auto select = [&](std::vector<DrawObject*> texts) {
    for (const auto& object : Area().objects) object->Set(kObjectSelected, false);
    for (DrawObject* text : texts) text->Set(kObjectSelected, true);
    RebuildSelection(Area());
  };
  select({first});
  EXPECT_EQ(DispatchMenuCommand(Area(), kSizeMenu, 4), 0);  // 14
  ASSERT_EQ(sizeOf(first), 14);
  ASSERT_NE(sizeOf(second), 14);

  struct Case {
    std::vector<DrawObject*> selected;
    double start;
  };
  for (const Case& c : {Case{{first}, 14}, Case{{first, second}, 12}}) {
    select(c.selected);
    const uint16_t firstWas = sizeOf(first), secondWas = sizeOf(second);
    chart.host.ExpectDialog("ct_FontSize", {"vSize", "vOk", "vCancel"}, {ChartTestHost::Cancel()});
    EXPECT_EQ(DispatchMenuCommand(Area(), kSizeMenu, int16_t(lastItem)), 0);
    EXPECT_TRUE(chart.host.DialogsDone());
    EXPECT_EQ(chart.host.LastDialogItems().at("vSize").number, c.start);
    EXPECT_EQ(sizeOf(first), firstWas) << "cancelled";
    EXPECT_EQ(sizeOf(second), secondWas);
  }
  chart.host.ExpectDialog("ct_FontSize", {"vSize", "vOk", "vCancel"},
                          {ChartTestHost::SetReal("vSize", 20), ChartTestHost::Ok()});
  EXPECT_EQ(DispatchMenuCommand(Area(), kSizeMenu, int16_t(lastItem)), 0);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_EQ(sizeOf(first), 20);
  EXPECT_EQ(sizeOf(second), 20);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Link options by name give a published item the objects named in place of its own, and the host
// hears that the item changed; a name that no item has is error 5.
TEST_F(LinksMenu, LinkOptionsByNameGiveAnItemOtherObjects) {
  DrawObject* first = AddBox({40, 20, 60, 60}, true);
  const int32_t ref = int32_t(id);
  chart.Command(kPublishObjectsSelector, {ref, first->id, std::string("Quarter")});
  ASSERT_EQ(chart.LastError(), 0);
  DrawObject* second = AddBox({80, 20, 100, 60}, false);
  Area().modified = false;
  LinkCalls();
  chart.Command(kLinkOptionsSelector, {ref, second->id, std::string("Quarter")});
  EXPECT_EQ(chart.LastError(), 0);
  ASSERT_EQ(Area().publishedItems.size(), 1u);
  EXPECT_EQ(Area().publishedItems[0].objectIds, std::vector<int32_t>{second->id});
  EXPECT_TRUE(Area().modified);
  EXPECT_FALSE(LinkCalls().empty()) << "the host heard of the change";

  chart.Command(kLinkOptionsSelector, {ref, first->id, std::string("Year")});
  EXPECT_EQ(chart.LastError(), kErrNoSuchLink);
  EXPECT_EQ(Area().publishedItems[0].objectIds, std::vector<int32_t>{second->id});
}

// Clearing an object of a published item publishes the item again without it, under the table of
// removed objects, with the keys of the items that the objects left in it show.
TEST_F(LinksMenu, ClearingAnObjectOfAPublishedItemPublishesTheRestWithTheirKeys) {
  DrawObject* shown = AddBox({40, 20, 60, 60}, true);
  DrawObject* gone = AddBox({50, 80, 90, 110}, true);
  shown->link = ObjectLinkExtension{.dataKind = kLinkPictureKind, .name = "Logo"};
  chart.Command(kPublishObjectsSelector, {int32_t(id), int32_t(-1), std::string("Both")});
  ASSERT_EQ(chart.LastError(), 0);
  shown->Set(kObjectSelected, false);
  RebuildSelection(Area());
  chart.host.itemUpdates.clear();
  EXPECT_EQ(DispatchMenuCommand(Area(), kChartEditMenu, kEditClearItem), 0);
  EXPECT_EQ(FindObjectById(Area().objects, true, gone->id), nullptr);
  ASSERT_EQ(chart.host.itemUpdates.size(), 1u);
  const auto& update = chart.host.itemUpdates[0];
  EXPECT_EQ(update.name, "Both");
  EXPECT_EQ(update.table, kRemovedObjectsTable);
  ASSERT_TRUE(update.itemKeys);
  EXPECT_EQ(*update.itemKeys, EncodePublishedItemKey(
                                  {.id = int32_t(kLinkPictureKind), .name = "Logo"}, kNativeOrder));
}

}  // namespace
}  // namespace zq

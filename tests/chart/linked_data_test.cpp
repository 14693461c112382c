#include <gtest/gtest.h>

#include "chart/documents/chart_blob.h"
#include "chart/events/area_events.h"
#include "chart/host/host_services.h"
#include "chart/links/linked_data.h"
#include "chart/links/linked_objects.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/picture.h"
#include "platform/memory/memory.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"

namespace zq {
namespace {

constexpr int32_t kPixel = kDocUnitsPerPixel;
constexpr DocRect kBox{0, 0, -40 * kPixel, 120 * kPixel};

// Table 1 "Sales" with Total (real), Note (alpha) and Logo (picture), at its first record.
class LinkedData : public testing::Test {
 protected:
  LinkedData() {
    using Host = test::ChartTestHost;
    chart.host.tables.push_back(
        {"Sales",
         {Host::Field{"Total", HostFieldType::kReal, {{HostFieldType::kReal, 12.5}}},
          Host::Field{"Note", HostFieldType::kAlpha, {{HostFieldType::kAlpha, Str255()}}},
          Host::Field{"Logo", HostFieldType::kPicture, {}}},
         1});
    chart.host.tables[0].current = 1;
    ResetAreaCoordinates(area);
  }

  // A text object reading "Total: " and then showing the link.
  DrawObject& LinkedText(FieldTextRecord link) {
    TextEdit* record = NewStyledTextRecord({0, 0, 40, 120}, {0, 0, 40, 120});
    SetTextRecordText("Total: ", record);
    EXPECT_EQ(AddObjectToArea(area, NewTextObjectRecord(OwnedTextRecord(record), kBox)), kNoErr);
    DrawObject& object = *area.objects.back();
    link.start = 8;
    link.length = 0;
    std::get<TextData>(object.data).links.push_back(link);
    return object;
  }
  static std::string Text(DrawObject& object) {
    return std::string(GetTextRecordText(std::get<TextData>(object.data).text.get()));
  }

  const TestCanvas canvas{200, 200};
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current{gChart, chart.globals.get()};
  ChartArea area;
};

TEST_F(LinkedData, AFieldReferenceNamesItsTableAndField) {
  EXPECT_EQ(FormatBracketedFieldName(1, 1), "[Sales]Total");
  // A name that cannot be read stands as "??".
  EXPECT_EQ(FormatBracketedFieldName(9, 1), "[??]??");
  EXPECT_EQ(FormatBracketedFieldName(1, 9), "[Sales]??");
}

// A text shows the reference or the value, by the area's option; an empty value is one space.
TEST_F(LinkedData, LinkedTextsShowNamesOrValues) {
  DrawObject& total = LinkedText({.table = 1, .field = 1});
  DrawObject& note = LinkedText({.table = 1, .field = 2});
  area.settings.fieldsShowNames = true;
  EXPECT_TRUE(RefreshLinkedData(area, false, area.objects));
  EXPECT_EQ(Text(total), "Total: \xC7[Sales]Total\xC8");
  EXPECT_TRUE(area.changeMask & kChangedLinkedTexts);
  EXPECT_TRUE(total.Has(kObjectChanged));
  EXPECT_FALSE(RefreshLinkedData(area, false, area.objects)) << "nothing changed since";

  area.settings.fieldsShowNames = false;
  EXPECT_TRUE(RefreshLinkedData(area, false, area.objects));
  EXPECT_EQ(Text(total), "Total: 12.5");
  EXPECT_EQ(Text(note), "Total:  ");
  EXPECT_EQ(std::get<TextData>(total.data).links[0].length, 4);

  // A source text is an expression of the host's language.
  chart.host.formulas["2+3"] = {{HostFieldType::kReal, 5.0}};
  DrawObject& sum = LinkedText({.table = kSourceTextTable, .field = 0, .firstPart = "2+3"});
  EXPECT_TRUE(RefreshLinkedData(area, false, area.objects));
  EXPECT_EQ(Text(sum), "Total: 5");
}

// The host's event 70 and an update with time 1 refresh a form area's links.
// A text field's value shows as its text, and a linked text inside a group is refreshed there.
TEST_F(LinkedData, ATextFieldShowsItsTextAlsoInsideAGroup) {
  const std::string_view memo = "Long note";
  const RawHandle handle =
      TbxNewHandleFrom(ByteSpan(reinterpret_cast<const uint8_t*>(memo.data()), memo.size()));
  chart.host.tables[0].fields.push_back(
      {"Memo", HostFieldType::kText, {{HostFieldType::kText, handle}}});
  LinkedText({.table = 1, .field = 4});
  ObjectList members;
  members.push_back(std::move(area.objects.back()));
  area.objects.pop_back();
  DrawObject& text = *members.front();
  ASSERT_EQ(AddObjectToArea(area, NewGroupObject(std::move(members))), kNoErr);
  area.settings.fieldsShowNames = false;
  EXPECT_TRUE(RefreshLinkedData(area, false, area.objects));
  EXPECT_EQ(Text(text), "Total: Long note");
  EXPECT_FALSE(RefreshLinkedData(area, false, area.objects)) << "nothing changed since";
  TbxDisposeHandle(handle);
}

TEST_F(LinkedData, TheHostsRefreshEventsReachTheLinkedTexts) {
  ObjectId id = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ChartArea& form = *FindChartArea(id);
  TextEdit* record = NewStyledTextRecord({0, 0, 40, 120}, {0, 0, 40, 120});
  SetTextRecordText("Total: ", record);
  EXPECT_EQ(AddObjectToArea(form, NewTextObjectRecord(OwnedTextRecord(record), kBox)), kNoErr);
  DrawObject& total = *form.objects.back();
  FieldTextRecord link{.table = 1, .field = 1};
  link.start = 8;
  std::get<TextData>(total.data).links.push_back(link);
  form.modified = false;

  chart.Send({kChartRefreshLinks, 0}, id);
  EXPECT_EQ(Text(total), "Total: 12.5");
  EXPECT_TRUE(form.modified);

  form.modified = false;
  chart.host.tables[0].fields[0].values[0] = {HostFieldType::kReal, 7.0};
  chart.Send({kChartUpdate, 0, kUpdateRefreshingLinks, {}, 0}, id);
  EXPECT_EQ(Text(total), "Total: 12.5") << "an update refreshes the data only with 0x100";
  chart.Send({kChartUpdate, 0, kUpdateRefreshingLinks, {}, kUpdateWithLinkedData}, id);
  EXPECT_EQ(Text(total), "Total: 7");
  EXPECT_TRUE(form.modified);
}

TEST_F(LinkedData, ATypedTextBecomesAFieldOrAnExpression) {
  std::optional<FieldTextRecord> link = NewTextRecordFromText(area, "Note");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->table, 1);
  EXPECT_EQ(link->field, 2);
  link = NewTextRecordFromText(area, "2+3");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->table, kSourceTextTable);
  EXPECT_EQ(link->field, kStoredSourceField);  // the test host is recent enough for stored forms

  // Linking a range shows it and tells the host of the area's links.
  chart.host.formulas["2+3"] = {{HostFieldType::kReal, 5.0}};
  DrawObject& text = LinkedText({.table = 1, .field = 1});
  std::get<TextData>(text.data).links.clear();
  ASSERT_TRUE(LinkTextObjectToField(area, 0, 5, *link, text));
  EXPECT_EQ(Text(text), "5: ");
  EXPECT_FALSE(chart.host.registrations.empty());
}

// A picture bound to a field follows it; an emptied field leaves no picture in the same place.
TEST_F(LinkedData, ALinkedPictureFollowsItsField) {
  Bytes picture(kPictureHeaderSize + 2, 0);
  EXPECT_EQ(AddObjectToArea(area, NewPictureObject(picture, kBox)), kNoErr);
  DrawObject& object = *area.objects.back();
  auto& data = std::get<PictureData>(object.data);
  data.table = 1;
  data.field = 3;
  EXPECT_TRUE(RefreshLinkedData(area, false, area.objects));
  EXPECT_FALSE(data.picture);
  EXPECT_EQ(object.bounds, kBox);
  EXPECT_TRUE(area.changeMask & kChangedLinkedObjects);
}

// An object showing a published item takes its new data, and drops a link that is gone.
TEST_F(LinkedData, ObjectsShowingAnItemFollowItsChanges) {
  Bytes logo(kPictureHeaderSize + 4, 0);
  logo[6] = 20;  // a frame of (0, 0, 20, 30), in the machine's order
  logo[8] = 30;
  EXPECT_EQ(AddObjectToArea(area, NewPictureObject(Bytes(kPictureHeaderSize, 0), kBox)), kNoErr);
  DrawObject& object = *area.objects.back();
  object.link = ObjectLinkExtension{.changeStamp = 1, .dataKind = kLinkPictureKind, .name = "Logo"};
  ObjectList group;
  group.push_back(NewShapeObjectRecord(kBox, 0));
  EXPECT_EQ(AddObjectToArea(area, NewGroupObject(std::move(group))), kNoErr);

  chart.host.linkData["Logo"] = {1, std::vector<uint8_t>(logo.begin(), logo.end())};
  EXPECT_FALSE(RefreshLinkedObjects(area, area.objects)) << "the same stamp";
  chart.host.linkData["Logo"].first = 2;
  EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
  EXPECT_EQ(std::get<PictureData>(object.data).picture, logo);
  EXPECT_EQ(object.link->changeStamp, 2u);
  EXPECT_TRUE(area.changeMask & kChangedLinkedObjects);

  // A host that has the item but hands over no data: the picture stays, the link goes.
  chart.host.linkData["Logo"].first = 3;
  chart.host.afterCall = [](int16_t selector, HostCallBlock& block) {
    if (selector != -int16_t(HostService::kLinkInfo)) return;
    TbxDisposeHandle(block.handle);
    block.handle = RawHandle();
  };
  EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
  EXPECT_FALSE(object.link);
  EXPECT_EQ(std::get<PictureData>(object.data).picture, logo);
  chart.host.afterCall = nullptr;
  object.link = ObjectLinkExtension{.changeStamp = 2, .dataKind = kLinkPictureKind, .name = "Logo"};

  chart.host.linkData.clear();
  EXPECT_TRUE(RefreshLinkedObjects(area, area.objects));
  EXPECT_FALSE(object.link);
  EXPECT_EQ(std::get<PictureData>(object.data).picture, logo);
}

// A stretched picture keeps its scale when its picture changes size; one drawn at its own size
// keeps its rectangle.
TEST_F(LinkedData, AReplacedPictureKeepsItsScale) {
  const auto picture = [](uint8_t height, uint8_t width) {
    Bytes bytes(kPictureHeaderSize + 4, 0);
    bytes[6] = height;  // a frame of (0, 0, height, width), in the machine's order
    bytes[8] = width;
    return bytes;
  };
  constexpr int32_t kPixel = kDocUnitsPerPixel;
  const DocRect twice{0, 0, -40 * kPixel, 60 * kPixel};  // the 20 x 30 picture drawn twice its size
  EXPECT_EQ(AddObjectToArea(area, NewPictureObject(picture(20, 30), twice)), kNoErr);
  DrawObject& object = *area.objects.back();
  ReplaceObjectPicture(area, picture(10, 60), object);
  EXPECT_EQ(object.bounds.left, 0);
  EXPECT_EQ(object.bounds.top, 0);
  EXPECT_EQ(object.bounds.right, 120 * kPixel);
  EXPECT_EQ(object.bounds.bottom, -20 * kPixel);

  std::get<PictureData>(object.data).drawingMode = kPictureCentred;
  const DocRect before = object.bounds;
  ReplaceObjectPicture(area, picture(50, 50), object);
  EXPECT_EQ(object.bounds, before);
  ReplaceObjectPicture(area, picture(0, 0), object);
  EXPECT_FALSE(std::get<PictureData>(object.data).picture) << "an empty frame is no picture";
  EXPECT_EQ(object.bounds, before);
}

// A blob read into an area shows the host's values of now in its linked texts, and the area
// counts as changed when they differ from what was stored.
TEST_F(LinkedData, ABlobLoadsWithTheHostsPresentValues) {
  DrawObject& text = LinkedText({.table = 1, .field = 1});
  ASSERT_TRUE(RefreshLinkedData(area, false, area.objects));
  Bytes blob;
  ASSERT_EQ(WriteBlob(area, true, &area.objects, blob), kNoErr);

  ChartArea loaded;
  ResetAreaCoordinates(loaded);
  ASSERT_EQ(LoadAreaContentsFromBlob(loaded, true, blob), kNoErr);
  EXPECT_FALSE(loaded.modified) << "the values are as stored";
  chart.host.tables[0].fields[0].values[0] = {HostFieldType::kReal, 99.0};
  ASSERT_EQ(LoadAreaContentsFromBlob(loaded, true, blob), kNoErr);
  ASSERT_EQ(loaded.objects.size(), 1u);
  EXPECT_NE(Text(*loaded.objects[0]).find("99"), std::string::npos) << Text(*loaded.objects[0]);
  EXPECT_TRUE(loaded.modified);
  EXPECT_NE(Text(text), Text(*loaded.objects[0]));
}

}  // namespace
}  // namespace zq

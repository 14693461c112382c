#include <gtest/gtest.h>

#include <filesystem>

#include "chart/documents/chart_blob.h"
#include "chart/documents/field_storage.h"
#include "chart/documents/chart_document.h"
#include "platform/files/paths.h"
#include "support/chart/started_chart.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/screenshot.h"

namespace zq {
namespace {

// A form of table 1 whose picture field "Chart_" holds the area named "Chart".
class FieldStorage : public testing::Test {
 protected:
  FieldStorage() {
    chart.host.tables.push_back({"Sales", {{"Chart_", HostFieldType::kPicture, {}}}, 1});
    chart.host.tables[0].current = 1;
  }
  Bytes FieldValue() {
    const auto& values = chart.host.tables[0].fields[0].values;
    if (values.empty()) return {};
    const auto* handle = std::get_if<RawHandle>(&values[0].value);
    return handle && *handle ? Bytes(handle->Span().begin(), handle->Span().end()) : Bytes();
  }

  const TestCanvas canvas{200, 200};
  test::StartedChart chart;
};

// Deactivating a changed area stores picture, blob and trailer in its field; a new area of the
// same name loads them.
TEST_F(FieldStorage, ADeactivatedAreaStoresItselfAndANewOneReloadsIt) {
  ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_EQ(chart.Area(area)->fieldNumber, 1);
  chart.Command(kNewRectSelector, {int32_t(area), 10.0, 10.0, 60.0, 40.0, 0.0});
  ASSERT_EQ(chart.LastError(), 0);
  chart.Send({kChartDeactivate}, area);
  const Bytes stored = FieldValue();
  ASSERT_GT(stored.size(), kBlobHeaderSize);
  EXPECT_EQ(FieldTrailerFormat(ReadFieldTrailer(stored)), 0) << "a new field's trailer, copied";
  EXPECT_TRUE(FindDocumentTag(stored).has_value());
  EXPECT_FALSE(chart.Area(area)->autoSavePending);
  const size_t calls = chart.host.Count(-18);
  chart.Send({kChartDeactivate}, area);
  EXPECT_EQ(chart.host.Count(-18), calls) << "nothing changed since";

  const ObjectId again = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_EQ(chart.Area(again)->objects.size(), 1u);
  EXPECT_EQ(chart.Area(again)->objects[0]->type, DrawObjectType::kRectangle);
}

// With save format 1 the field keeps the picture alone; an area made from it shows that picture
// as one object.
TEST_F(FieldStorage, APictureAloneComesBackAsAPictureObject) {
  ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  chart.Area(area)->settings.saveFormat = 1;
  chart.Command(kNewRectSelector, {int32_t(area), 10.0, 10.0, 60.0, 40.0, 0.0});
  chart.Send({kChartDeactivate}, area);
  const ObjectId again = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_EQ(chart.Area(again)->objects.size(), 1u);
  EXPECT_EQ(chart.Area(again)->objects[0]->type, DrawObjectType::kPicture);
}

// With save format 2 the field holds an empty picture, then the blob and the trailer; the area
// made from it has the objects, not a picture of them.
TEST_F(FieldStorage, DataAloneFollowsAnEmptyPicture) {
  ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  chart.Area(area)->settings.saveFormat = 2;
  chart.Command(kNewRectSelector, {int32_t(area), 10.0, 10.0, 60.0, 40.0, 0.0});
  chart.Send({kChartDeactivate}, area);
  const Bytes stored = FieldValue();
  const Result<Bytes> empty = NewEmptyPicture();
  ASSERT_TRUE(empty);
  const std::optional<BlobPlace> blob = FindDocumentTag(stored);
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->offset, empty->size()) << "the blob follows the empty picture";
  EXPECT_TRUE(std::equal(empty->begin(), empty->end(), stored.begin()));
  EXPECT_EQ(ReadBlobTrailerFromField(1, 1), ReadFieldTrailer(stored));
  const ObjectId again = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_EQ(chart.Area(again)->objects.size(), 1u);
  EXPECT_EQ(chart.Area(again)->objects[0]->type, DrawObjectType::kRectangle);
}

// A store that fails asks which way to try next; the picture alone is then stored.
TEST_F(FieldStorage, AFailedStoreAsksAndRetriesTheWayChosen) {
  using Host = test::ChartTestHost;
  ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  chart.Command(kNewRectSelector, {int32_t(area), 10.0, 10.0, 60.0, 40.0, 0.0});
  int failures = 1;
  chart.host.afterCall = [&](int16_t selector, HostCallBlock& block) {
    if (selector == -18 && failures-- > 0) block.error = -34;
  };
  chart.host.ExpectDialog("ct_AutoSaveError", {"vPict", "vData", "vFile", "vOk", "vCancel"},
                          {Host::Set("vPict", 1), Host::Ok()});
  chart.Send({kChartDeactivate}, area);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_FALSE(chart.Area(area)->autoSavePending);
  ObjectId again = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_EQ(chart.Area(again)->objects.size(), 1u);
  EXPECT_EQ(chart.Area(again)->objects[0]->type, DrawObjectType::kPicture);

  // Cancelled: nothing is stored, and the area stays pending.
  chart.Command(kNewRectSelector, {int32_t(again), 10.0, 10.0, 60.0, 40.0, 0.0});
  failures = 1;
  chart.host.ExpectDialog("ct_AutoSaveError", {"vPict", "vData", "vFile", "vOk", "vCancel"},
                          {Host::Cancel()});
  chart.Send({kChartDeactivate}, again);
  EXPECT_TRUE(chart.Area(again)->autoSavePending);
}

// Saving to a file instead: a cancelled file dialog stores nothing anywhere and the area stays
// pending; a name chosen writes the area's document there, and the area stays pending for its
// field.
TEST_F(FieldStorage, AFailedStoreCanGoToAFileInstead) {
  using Host = test::ChartTestHost;
  test::TempFolder folder;
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  test::ScriptedUser user{{640, 480}};
  ObjectId area = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  chart.Command(kNewRectSelector, {int32_t(area), 10.0, 10.0, 60.0, 40.0, 0.0});
  chart.host.afterCall = [&](int16_t selector, HostCallBlock& block) {
    if (selector == -18) block.error = -34;  // the field never takes it
  };
  const std::vector<std::string> items{"vPict", "vData", "vFile", "vOk", "vCancel"};
  chart.host.ExpectDialog("ct_AutoSaveError", items,
                          {Host::Set("vPict", 0), Host::Set("vFile", 1), Host::Ok()});
  user.Key(kEscapeKey);
  chart.Send({kChartDeactivate}, area);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_TRUE(user.IsDone());
  EXPECT_TRUE(chart.Area(area)->autoSavePending);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  chart.host.ExpectDialog("ct_AutoSaveError", items,
                          {Host::Set("vPict", 0), Host::Set("vFile", 1), Host::Ok()});
  user.Type("Kept\n");
  chart.Send({kChartActivate}, area);
  chart.Send({kChartDeactivate}, area);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_TRUE(user.IsDone());
  ASSERT_TRUE(std::filesystem::exists(folder / "Kept.ZCT"));
  EXPECT_EQ(test::ReadWholeFile((folder / "Kept.ZCT").string()),
            *WriteDocumentContents(*chart.Area(area)));
  EXPECT_FALSE(chart.Area(area)->modified);
  EXPECT_TRUE(chart.Area(area)->autoSavePending) << "nothing went into the field";
}

}  // namespace
}  // namespace zq

#include <gtest/gtest.h>

#include "chart/documents/chart_blob.h"
#include "chart/documents/document_files.h"
#include "chart/links/published_items.h"
#include "platform/files/files.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/shapes.h"
#include "platform/memory/memory.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

constexpr uint32_t kRed = 0xFF0000u, kBlue = 0x0000FFu;
// The same colours as the fill command takes them, red in the low byte.
constexpr int32_t kRedFill = 0x0000FF, kBlueFill = 0xFF0000;

// An area with a red box published as "Sales" and a blue box beside it that the item leaves out;
// the host asks for the item's picture through the module's entry.
class PublishedPictures : public testing::Test {
 protected:
  PublishedPictures() {
    red = Box(2, 2, 40, 30, kRedFill);
    blue = Box(100, 2, 140, 30, kBlueFill);
    PublishedItem& item = NewPublishedItem(Area());
    SetPublishedItemName(item, "Sales");
    item.objectIds = {red};
    sales = GetPublishedItemKey(item);
  }
  int32_t Box(double left, double top, double right, double bottom, int32_t fill) {
    const int32_t id =
        chart.Command(kNewRectSelector, {int32_t(area), left, top, right, bottom, 0.0});
    chart.Command(kSetFillSelector, {int32_t(area), id, int16_t(3), fill});
    return id;
  }
  ChartArea& Area() { return *chart.Area(area); }
  size_t OpenAreas() const { return chart.globals->areas.size(); }

  // The answer to one message: its value and the picture, which the caller owns, as bytes.
  struct Answer {
    int32_t value = 0;
    std::optional<Bytes> picture;
  };
  Answer Ask(int32_t message, PublishedPictureSource source, const PublishedItemKey& key) {
    ChartCallResult result{.value = 77, .itemKey = key};
    IgnoreError(Error(DispatchChartModuleCall(message, source, chart.globals, &result)));
    Answer answer{result.value, std::nullopt};
    if (result.picture) {
      answer.picture.emplace(result.picture.Span().begin(), result.picture.Span().end());
      TbxDisposeHandle(result.picture);
    }
    return answer;
  }

  // The picture is the red box alone, at 100 %.
  static void ExpectRedBoxPicture(const Answer& answer) {
    ASSERT_TRUE(answer.picture);
    EXPECT_EQ(answer.value, 0);
    const Rect frame = PictureFrame(*answer.picture);
    EXPECT_NEAR(frame.right - frame.left, 38, 2) << "the item's box, not both";
    EXPECT_NEAR(frame.bottom - frame.top, 28, 2);
    const TestCanvas canvas(60, 40);
    TbxDrawPicture(*answer.picture, frame.Moved(-frame.left, -frame.top));
    EXPECT_EQ(canvas.At(19, 14), kRed);
    for (int16_t h = 0; h < 60; ++h) EXPECT_NE(canvas.At(h, 14), kBlue) << h;
  }

  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t red = 0, blue = 0;
  PublishedItemKey sales;
};

TEST_F(PublishedPictures, AnOpenAreaGivesTheItemsPicture) {
  ExpectRedBoxPicture(Ask(kChartOpenAreaItemPicture, {.reference = int32_t(area)}, sales));
  EXPECT_EQ(chart.globals->currentArea, &Area()) << "the area asked for is selected";

  // A name that is not the item's, or an id that is not, answers -1; no area answers 0.
  PublishedItemKey other = sales;
  other.name = PString<31>("Sale");
  Answer answer = Ask(kChartOpenAreaItemPicture, {.reference = int32_t(area)}, other);
  EXPECT_EQ(answer.value, -1);
  EXPECT_FALSE(answer.picture);
  answer = Ask(kChartOpenAreaItemPicture, {.reference = int32_t(area)}, {sales.id + 1, sales.name});
  EXPECT_EQ(answer.value, -1);
  answer = Ask(kChartOpenAreaItemPicture, {.reference = 0}, sales);
  EXPECT_EQ(answer.value, 0);
  EXPECT_FALSE(answer.picture);

  // An item whose objects are all gone makes no picture.
  Area().publishedItems[0].objectIds = {blue + 100};
  answer = Ask(kChartOpenAreaItemPicture, {.reference = int32_t(area)}, sales);
  EXPECT_EQ(answer.value, 0);
  EXPECT_FALSE(answer.picture);
}

TEST_F(PublishedPictures, ADocumentFileIsReadIntoAnAreaThatGoesAgain) {
  const test::TempFolder folder;
  const std::string path = (folder / "Sales.ZCT").string();
  ASSERT_EQ(SaveDocumentToFile(Area(), VolumeRef::kDefault, path), kNoErr);
  Result<FileRef> file = TbxFSOpen(path, VolumeRef::kDefault, FilePermission::kRead);
  ASSERT_TRUE(file.Ok());
  const PublishedPictureSource source{.reference = int32_t((*file))};
  const size_t open = OpenAreas();

  ExpectRedBoxPicture(Ask(kChartFileItemPicture, source, sales));
  EXPECT_EQ(OpenAreas(), open) << "the temporary area is freed";
  PublishedItemKey unknown = sales;
  unknown.name = PString<31>("Costs");
  EXPECT_EQ(Ask(kChartFileItemPicture, source, unknown).value, -1);
  EXPECT_EQ(OpenAreas(), open);
  EXPECT_EQ(chart.globals->currentArea, nullptr) << "the closed area is not current";
  EXPECT_EQ(TbxFSClose(*file), kNoErr);

  // A closed file, or one that is no chart document, opens nothing.
  EXPECT_EQ(Ask(kChartFileItemPicture, source, sales).value, 0);
  const std::string text = (folder / "Note.txt").string();
  test::WriteWholeFile(text, Bytes{'n', 'o', 't', 'e'});
  file = TbxFSOpen(text, VolumeRef::kDefault, FilePermission::kRead);
  ASSERT_TRUE(file.Ok());
  const Answer answer = Ask(kChartFileItemPicture, {.reference = int32_t(*file)}, sales);
  EXPECT_EQ(answer.value, 0);
  EXPECT_FALSE(answer.picture);
  EXPECT_EQ(OpenAreas(), open);
  EXPECT_EQ(TbxFSClose(*file), kNoErr);
}

TEST_F(PublishedPictures, ABlobIsLoadedIntoAnAreaThatGoesAgain) {
  Bytes blob;
  ASSERT_EQ(WriteBlob(Area(), true, &Area().objects, blob), kNoErr);
  const size_t open = OpenAreas();
  const auto ask = [&](const Bytes& bytes, const PublishedItemKey& key) {
    const RawHandle handle = TbxNewHandleFrom(bytes);
    const Answer answer = Ask(kChartBlobItemPicture, {.blob = handle}, key);
    TbxDisposeHandle(handle);
    EXPECT_EQ(OpenAreas(), open) << "the temporary area is freed";
    return answer;
  };
  ExpectRedBoxPicture(ask(blob, sales));
  EXPECT_EQ(ask(blob, {sales.id, PString<31>("Costs")}).value, -1);

  // A damaged blob, a cut one, or none at all: nothing could be opened.
  Bytes damaged = blob;
  constexpr size_t kVersionOffset = 4;  // behind the tag
  const int32_t tooNew = kChartDocumentVersion + 1;
  std::memcpy(&damaged[kVersionOffset], &tooNew, sizeof tooNew);
  for (const Bytes& bad :
       {damaged, Bytes(blob.begin(), blob.begin() + ptrdiff_t(blob.size() / 2))}) {
    const Answer answer = ask(bad, sales);
    EXPECT_EQ(answer.value, 0);
    EXPECT_FALSE(answer.picture);
  }
  EXPECT_EQ(Ask(kChartBlobItemPicture, {}, sales).value, 0);
  EXPECT_EQ(OpenAreas(), open);
}

}  // namespace
}  // namespace zq

// Every chart kind, 2D and 3D, made by the commands and brought back from a document, from a
// field's blob and from the clipboard: what comes back is the chart that was saved.

#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/editor/chart_menus.h"
#include "chart/objects/chart_objects.h"
#include "chart/view/coordinates.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq {
namespace {

constexpr int32_t kAllKinds[] = {kChartArea,      kChartColumn,   kChartPicture,  kChartLine,
                                 kChartMarkers,   kChartPie,      kChartCircular, kChartXY,
                                 kChart3DColumn,  kChart3DLine,   kChart3DArea,   kChartSurface,
                                 kChartTriangle,  kChartSpike};
// Menu commands of the Edit menu, by the commands' numbering of the menus.
constexpr int32_t kEditCommands = 2000;

// What a chart keeps: the record less its run-time slots and, when it was pasted, its place.
ChartRecord Kept(const ChartRecord& chart, bool placed) {
  ChartRecord kept = chart;
  kept.partUndo = {};
  kept.barRects.clear();
  kept.tailOrder = kNativeOrder;
  kept.changed = 0;
  if (placed) kept.frame = kept.bounds = kept.plot = {};
  return kept;
}

class ChartRoundTrip : public testing::TestWithParam<int32_t> {
 protected:
  ChartRoundTrip() {
    chart.host.tables.push_back({"Sales", {{"Store", HostFieldType::kPicture, {}}}, 1});
    chart.host.tables[0].current = 1;
  }
  const ChartRecord* OnlyChart(ObjectId id) {
    const ChartArea* in = chart.Area(id);
    if (!in || in->objects.size() != 1) return nullptr;
    return ChartOf(*in->objects.front());
  }
  // Saves the chart of `from` into the document at `path` and opens that in a new area: the new
  // area, or nothing when either command failed.
  std::optional<ObjectId> SaveAndOpenAgain(ObjectId from, const std::string& path) {
    chart.Command(kSaveChartDocumentSelector, {int32_t(from), path, std::string(), int16_t(0)});
    EXPECT_EQ(chart.LastError(), 0);
    if (chart.LastError() != 0) return std::nullopt;
    const ObjectId back = chart.NewArea();
    chart.Command(kOpenChartDocumentSelector, {int32_t(back), path, int16_t(0)});
    EXPECT_EQ(chart.LastError(), 0);
    if (chart.LastError() != 0) return std::nullopt;
    return back;
  }
  void ExpectSameChart(ObjectId id, bool placed) {
    const ChartRecord* back = OnlyChart(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, saved.kind);
    EXPECT_EQ(back->series, saved.series);
    EXPECT_EQ(back->seriesFills, saved.seriesFills);
    EXPECT_EQ(back->seriesPens, saved.seriesPens);
    EXPECT_EQ(back->legend, saved.legend);
    EXPECT_EQ(back->tail, saved.tail);
    EXPECT_TRUE(Kept(*back, placed) == Kept(saved, placed)) << "another part of the record";
  }

  const test::ToolResources resources;  // the menus that the Edit commands go through
  const TestCanvas canvas{400, 300};
  test::StartedChart chart;
  ObjectId area = chart.NewArea();
  int32_t ref = int32_t(area);
  ChartRecord saved;
};

TEST_P(ChartRoundTrip, ComesBackFromADocumentABlobAndTheClipboardAsItWasSaved) {
  DrawObject* made = chart.NewChart(area, GetParam());
  ASSERT_NE(made, nullptr);
  saved = *ChartOf(*made);

  test::TempFolder folder;
  const std::string path = (folder.Path() / "chart.zct").string();
  chart.Command(kSaveChartDocumentSelector, {ref, path, std::string(), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  const ObjectId fromDocument = chart.NewArea();
  chart.Command(kOpenChartDocumentSelector, {int32_t(fromDocument), path, int16_t(0)});
  EXPECT_EQ(chart.LastError(), 0) << "document";
  ExpectSameChart(fromDocument, false);

  chart.Command(kSaveToFieldSelector, {ref, int32_t(-2), int16_t(1), int16_t(1), int16_t(2)});
  ASSERT_EQ(chart.LastError(), 0);
  const ObjectId fromField = chart.NewArea();
  chart.Command(kLoadFromFieldSelector, {int32_t(fromField), int16_t(1), int16_t(1)});
  EXPECT_EQ(chart.LastError(), 0) << "field";
  ExpectSameChart(fromField, false);
  EXPECT_TRUE(chart.host.alerts.empty()) << chart.host.alerts.front();

  chart.Command(kSelectObjectsSelector, {ref, int32_t(-1), int16_t(1)});
  chart.Command(kMenuCommandSelector, {ref, kEditCommands + kEditCopyItem});
  ASSERT_EQ(chart.LastError(), 0);
  const ObjectId pasted = chart.NewArea();
  chart.Command(kMenuCommandSelector, {int32_t(pasted), kEditCommands + kEditPasteItem});
  EXPECT_EQ(chart.LastError(), 0) << "clipboard";
  ExpectSameChart(pasted, true);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ChartRoundTrip, testing::ValuesIn(kAllKinds));

}  // namespace
}  // namespace zq

namespace zq {
namespace {

HostArray DatesOf(const std::vector<HostDate>& dates) {
  HostArray array{kHostArrayDate, int32_t(dates.size()), Bytes((dates.size() + 1) * 6)};
  for (size_t i = 0; i < dates.size(); ++i) {
    const int16_t parts[3] = {dates[i].day, dates[i].month, dates[i].year};
    std::memcpy(array.elements->data() + (i + 1) * 6, parts, sizeof parts);
  }
  return array;
}

// Categories and values of every kind that the host's arrays give are stored in a document and
// come back as they were.
TEST_F(ChartRoundTrip, DataOfEveryKindComesBackFromADocument) {
  const HostArray dates = DatesOf({{1, 2, 2025}, {28, 2, 2026}});
  struct Case {
    const char* what;
    HostArray categories, values;
  };
  const Case cases[] = {
      {"integers and longints", HostArray::OfIntegers({7, -8}), HostArray::OfLongints({70000, -5})},
      {"longints and dates", HostArray::OfLongints({1, 80000}), dates},
      {"booleans and integers", HostArray::OfBooleans({true, false}),
       HostArray::OfIntegers({3, 4})},
      {"dates and reals", dates, HostArray::OfReals({1.5, 2.5})},
      {"fixed texts and longints", HostArray::OfFixedTexts(12, {"North", "South"}),
       HostArray::OfLongints({1, 2})},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId from = chart.NewArea();
    const int32_t id = chart.Command(kNewChartFromArraysSelector,
                                     {int32_t(from), kChartColumn, 2, c.categories,
                                      HostArray::OfTexts({"S"}), c.values});
    ASSERT_EQ(chart.LastError(), 0);
    const ChartRecord made = *ChartOf(*FindObjectById(chart.Area(from)->objects, false, id));
    const std::string path = (folder.Path() / "kinds.zct").string();
    chart.Command(kSaveChartDocumentSelector, {int32_t(from), path, std::string(), int16_t(0)});
    ASSERT_EQ(chart.LastError(), 0);
    const ObjectId back = chart.NewArea();
    chart.Command(kOpenChartDocumentSelector, {int32_t(back), path, int16_t(0)});
    ASSERT_EQ(chart.LastError(), 0);
    const ChartRecord* read = OnlyChart(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->categories, made.categories);
    EXPECT_EQ(read->series, made.series);
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Where a chart's parts stand: the frame, bounds and plot, the legend, and the labels and titles
// of every axis.
std::vector<Rect> PartRects(const ChartRecord& chart) {
  std::vector<Rect> rects{chart.frame, chart.bounds, chart.plot, chart.legend.rect};
  const auto add = [&](const auto& part) {
    for (const LabelBlock& labels : part.labels) rects.push_back(labels.rect);
    for (const TitleBlock& title : part.titles) rects.push_back(title.label.rect);
  };
  if (const auto* part = std::get_if<Chart2DPart>(&chart.part)) add(*part);
  if (const auto* part = std::get_if<Chart3DPart>(&chart.part)) add(*part);
  return rects;
}

// A chart given an axis title by command, saved and opened again, stands where it stood: its
// fitting to the frame reached its end before it was drawn and saved.
TEST_F(ChartRoundTrip, AChartTitledByCommandIsReopenedWhereItStood) {
  constexpr int32_t kTitledKinds[] = {kChartArea,     kChartLine,   kChartMarkers, kChartXY,
                                      kChart3DColumn, kChart3DLine, kChartTriangle, kChartSpike};
  // The caller's axes with the place that shows a title on each: the category axis below, the
  // value axis left and a 3D chart's series axis right.
  constexpr std::pair<int32_t, int16_t> kTitles[] = {{0, 3}, {2, 2}, {1, 4}};
  test::TempFolder folder;
  const std::string path = (folder.Path() / "titled.zct").string();
  for (const int32_t kind : kTitledKinds) {
    for (const auto& [axis, place] : kTitles) {
      SCOPED_TRACE(std::to_string(kind) + ", axis " + std::to_string(axis));
      const ObjectId from = chart.NewArea();
      DrawObject* made = chart.NewChart(from, kind);
      ASSERT_NE(made, nullptr);
      const bool threeD = std::holds_alternative<Chart3DPart>(ChartOf(*made)->part);
      if (axis == 1 && !threeD) continue;
      chart.Command(45, {int32_t(from), made->id, axis, place, int16_t(1), std::string("Months")});
      ASSERT_EQ(chart.LastError(), 0);
      const std::vector<Rect> titled = PartRects(*ChartOf(*made));

      const std::optional<ObjectId> back = SaveAndOpenAgain(from, path);
      ASSERT_TRUE(back);
      const ChartRecord* reopened = OnlyChart(*back);
      ASSERT_NE(reopened, nullptr);
      EXPECT_EQ(PartRects(*reopened), titled);
      // Drawn again, it does not move either.
      ChartCommandArguments picture{{int32_t(*back), int32_t(-3)}};
      chart.Command(kObjectsPictureSelector, picture);
      EXPECT_EQ(PartRects(*OnlyChart(*back)), titled);
    }
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// An area opened from a document or a field shows what the saved one showed: the document
// position at its origin and its zoom.
TEST_F(ChartRoundTrip, AReopenedAreaKeepsItsViewPositionAndZoom) {
  ASSERT_NE(chart.NewChart(area, kChartColumn), nullptr);
  ChartArea& saved = *chart.Area(area);
  SetDocumentOrigin(saved, {2880, 756});
  SetAreaZoom(saved, 2 * kFixedOne);
  test::TempFolder folder;
  const std::string path = (folder.Path() / "view.zct").string();
  chart.Command(kSaveChartDocumentSelector, {ref, path, std::string(), int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  chart.Command(kSaveToFieldSelector, {ref, int32_t(-2), int16_t(1), int16_t(1), int16_t(2)});
  ASSERT_EQ(chart.LastError(), 0);

  const ObjectId fromDocument = chart.NewArea();
  chart.Command(kOpenChartDocumentSelector, {int32_t(fromDocument), path, int16_t(0)});
  ASSERT_EQ(chart.LastError(), 0);
  const ObjectId fromField = chart.NewArea();
  chart.Command(kLoadFromFieldSelector, {int32_t(fromField), int16_t(1), int16_t(1)});
  ASSERT_EQ(chart.LastError(), 0);
  for (const ObjectId back : {fromDocument, fromField}) {
    const ChartArea& opened = *chart.Area(back);
    EXPECT_EQ(GetDocumentOrigin(opened), (DocPoint{2880, 756}));
    EXPECT_EQ(opened.settings.zoom, 2 * kFixedOne);
    EXPECT_EQ(opened.settings.scaleH, ScaleBy64(2 * kFixedOne));
    EXPECT_EQ(opened.settings.scaleV, ScaleBy64(2 * kFixedOne));
  }
}

// A pie whose slices' pen was widened by command stands, saved and opened again, where it stood:
// the wider pen's room is taken when the pen changes, not first when the pie is opened.
TEST_F(ChartRoundTrip, APieWithAWiderPenIsReopenedWhereItStood) {
  constexpr int16_t kSeriesClass = 8;
  test::TempFolder folder;
  const std::string path = (folder.Path() / "pen.zct").string();
  for (const double width : {2.0, 6.0, 16.0}) {
    SCOPED_TRACE(width);
    const ObjectId from = chart.NewArea();
    DrawObject* made = chart.NewChart(from, kChartPie);
    ASSERT_NE(made, nullptr);
    chart.Command(
        35, {int32_t(from), made->id, kSeriesClass, int32_t(100), int16_t(0), int32_t(-1), width});
    ASSERT_EQ(chart.LastError(), 0);
    const std::vector<Rect> widened = PartRects(*ChartOf(*made));

    const std::optional<ObjectId> back = SaveAndOpenAgain(from, path);
    ASSERT_TRUE(back);
    const ChartRecord* reopened = OnlyChart(*back);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(PartRects(*reopened), widened);
  }
}

}  // namespace
}  // namespace zq

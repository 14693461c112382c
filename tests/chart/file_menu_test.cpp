#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "chart/documents/chart_document.h"
#include "chart/documents/document_files.h"
#include "chart/documents/file_menu.h"
#include "chart/documents/save_question.h"
#include "chart/events/area_events.h"
#include "chart/host/host_gateway.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "platform/files/paths.h"
#include "platform/graphics/picture.h"
#include "platform/printing/print_driver.h"
#include "platform/resources/resources.h"
#include "support/chart/started_chart.h"
#include "support/refusing_print_queue.h"
#include "support/scoped_fault.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kPixel = kDocUnitsPerPixel;

DocRect Pixels(int top, int left, int bottom, int right) {
  return {-top * kPixel, left * kPixel, -bottom * kPixel, right * kPixel};
}

// A started module whose default volume is a fresh folder, with an area in a form and a port.
class ChartFileMenu : public testing::Test {
 protected:
  ChartFileMenu() {
    area = chart.Area(chart.NewArea());
    area->objects.clear();
    auto rectangle = NewShapeObjectRecord(Pixels(10, 10, 30, 50), 0);
    std::get<RectangleData>(rectangle->data).pen.kind = 1;  // ink that a picture is framed by
    EXPECT_EQ(AddObjectToArea(*area, std::move(rectangle)), kNoErr);
    area->modified = true;
  }

  static Bytes Read(const fs::path& path) { return test::ReadWholeFile(path.string()); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }

  test::TempFolder folder;
  // Put back before the folder goes, so that no later test has a default volume that is gone.
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  test::ScriptedUser user{{640, 480}};
  test::StartedChart chart;
  const ScopedValue<ChartModuleGlobals*> current{gChart, chart.globals.get()};
  const TestCanvas canvas{400, 300};
  ChartArea* area = nullptr;
};

TEST_F(ChartFileMenu, SaveWithoutAFileAsksForANameAndACancelShowsNothing) {
  user.Key(kEscapeKey);
  DoFileMenuCommand(*area, kFileSaveItem);
  EXPECT_TRUE(chart.host.alerts.empty());
  EXPECT_FALSE(area->hasDocumentFile);
  EXPECT_TRUE(Files().empty());

  user.Type("Sales\n");
  DoFileMenuCommand(*area, kFileSaveItem);
  ASSERT_EQ(Files(), std::vector<std::string>{"Sales.ZCT"});
  EXPECT_EQ(Read(folder / "Sales.ZCT"), *WriteDocumentContents(*area));
  EXPECT_TRUE(area->hasDocumentFile);
  EXPECT_FALSE(area->modified);
  EXPECT_EQ(area->documentName.View(), "Sales.ZCT");

  // Save again goes to the same file without a dialog, and replaces it whole.
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  DoFileMenuCommand(*area, kFileSaveItem);
  EXPECT_EQ(Read(folder / "Sales.ZCT"), *WriteDocumentContents(*area));
  EXPECT_EQ(Files(), std::vector<std::string>{"Sales.ZCT"});
  EXPECT_TRUE(chart.host.alerts.empty());
}

TEST_F(ChartFileMenu, ExportingNeedsObjectsAndWritesAPictureFile) {
  EXPECT_EQ(SaveAreaToFile(*area, false, true, kPictureFileType, VolumeRef::kDefault, "sel.PCT"),
            kErrNothingToExport);
  user.Type("Selection\n");
  DoFileMenuCommand(*area, kFileExportSelectionItem);
  ASSERT_EQ(chart.host.alerts.size(), 1u);
  EXPECT_TRUE(Files().empty());

  user.Type("Whole\n");
  DoFileMenuCommand(*area, kFileExportItem);
  ASSERT_EQ(Files(), std::vector<std::string>{"Whole.PCT"});
  const Bytes file = Read(folder / "Whole.PCT");
  ASSERT_GT(file.size(), 522u);
  EXPECT_TRUE(std::all_of(file.begin(), file.begin() + 512, [](uint8_t b) { return b == 0; }));
  // The frame is big-endian in the file: 41 x 21 pixels from (0, 0).
  const Rect frame{int16_t(file[514] << 8 | file[515]), int16_t(file[516] << 8 | file[517]),
                   int16_t(file[518] << 8 | file[519]), int16_t(file[520] << 8 | file[521])};
  EXPECT_EQ(frame.Width(), 41);
  EXPECT_EQ(frame.Height(), 21);

  // Read back in the machine's order; a file of nothing but its header is no picture.
  Result<std::optional<Bytes>> picture = ReadPictureFile(VolumeRef::kDefault, "Whole.PCT");
  ASSERT_TRUE(picture && *picture);
  EXPECT_EQ(PictureFrame(ByteSpan(**picture)), frame);
  // Only the header's five words, the size and the frame, are turned; what follows is as stored.
  const Bytes& held = **picture;
  ASSERT_EQ(held.size(), file.size() - 512);
  for (size_t word = 0; word < 5; ++word) {
    uint16_t native;
    std::memcpy(&native, &held[2 * word], 2);
    EXPECT_EQ(uint16_t(file[512 + 2 * word] << 8 | file[513 + 2 * word]), native) << word;
  }
  EXPECT_TRUE(std::equal(file.begin() + 522, file.end(), held.begin() + 10));
  std::ofstream(folder / "Empty.PCT", std::ios::binary) << std::string(512, '\0');
  picture = ReadPictureFile(VolumeRef::kDefault, "Empty.PCT");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(*picture);

  // An area without objects has nothing to export: the user is told and no file is made.
  area->objects.clear();
  chart.host.alerts.clear();
  user.Type("Nothing\n");
  DoFileMenuCommand(*area, kFileExportItem);
  EXPECT_EQ(chart.host.alerts,
            std::vector<std::string>{
                TbxGetIndString(kChartCommandErrors, kErrNothingSelectedToExport).ToString()});
  EXPECT_FALSE(fs::exists(folder / "Nothing.PCT"));
}

TEST_F(ChartFileMenu, OpeningAPictureResetsTheAreaAndInsertingKeepsIt) {
  ASSERT_EQ(SaveAreaToFile(*area, false, false, kPictureFileType, VolumeRef::kDefault, "p.PCT"), 0);
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  ASSERT_EQ(area->objects.size(), 2u);
  EXPECT_EQ(OpenChartFileByType(*area, true, kPictureFileType, VolumeRef::kDefault, "p.PCT"), 0);
  EXPECT_EQ(area->objects.size(), 3u);
  EXPECT_EQ(OpenChartFileByType(*area, false, kPictureFileType, VolumeRef::kDefault, "p.PCT"), 0);
  ASSERT_EQ(area->objects.size(), 1u);
  EXPECT_EQ(area->objects[0]->type, DrawObjectType::kPicture);
  EXPECT_TRUE(area->modified);
  EXPECT_EQ(OpenChartFileByType(*area, false, "TEXT"_cc, VolumeRef::kDefault, "p.PCT"),
            int16_t(kErrWrongFileType));
  EXPECT_EQ(area->objects.size(), 1u);
}

TEST_F(ChartFileMenu, ADocumentOpensOnlyWhenItIsWholeAndBindsTheArea) {
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  ASSERT_EQ(SaveDocumentToFile(*area, VolumeRef::kDefault, "Two.ZCT"), kNoErr);
  Bytes damaged = Read(folder / "Two.ZCT");
  damaged.resize(damaged.size() - 7);
  std::ofstream(folder / "Cut.ZCT", std::ios::binary)
      .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));

  ChartArea* other = chart.Area(chart.NewArea(1, {0, 0, 200, 400}, "Other"));
  const size_t before = other->objects.size();
  EXPECT_NE(OpenChartFileByType(*other, false, kChartDocumentType, VolumeRef::kDefault, "Cut.ZCT"),
            0);
  EXPECT_EQ(other->objects.size(), before);
  EXPECT_FALSE(other->hasDocumentFile);

  other->modified = true;
  EXPECT_EQ(OpenChartFileByType(*other, false, kChartDocumentType, VolumeRef::kDefault, "Two.ZCT"),
            0);
  EXPECT_EQ(other->objects.size(), 2u);
  EXPECT_TRUE(other->hasDocumentFile);
  EXPECT_FALSE(other->modified);
  EXPECT_TRUE(other->autoSavePending);
  EXPECT_EQ(other->documentName.View(), "Two.ZCT");
}

TEST_F(ChartFileMenu, NewEmptiesTheAreaFromTheTemplateAfterTheQuestion) {
  area->settings.savePromptOn = true;
  using Host = test::ChartTestHost;
  const std::vector<std::string> items{"vMessage", "vOk", "vCancel", "vDiscard"};
  chart.host.ExpectDialog("ct_SaveChanges", items, {Host::Cancel()});
  DoFileMenuCommand(*area, kFileNewItem);
  EXPECT_EQ(area->objects.size(), 1u);
  {
    // A host that cannot put the question keeps the changes, as a cancel does.
    const ScopedHostServiceProcedure none(nullptr);
    DoFileMenuCommand(*area, kFileNewItem);
  }
  EXPECT_EQ(area->objects.size(), 1u);
  EXPECT_TRUE(area->modified);

  // A click on the message leaves the question open.
  chart.host.ExpectDialog("ct_SaveChanges", items, {Host::Hit("vMessage"), Host::Hit("vDiscard")});
  DoFileMenuCommand(*area, kFileNewItem);
  EXPECT_EQ(area->objects.size(), gChart->templateArea->objects.size());
  EXPECT_FALSE(area->modified);
  EXPECT_TRUE(chart.host.DialogsDone());

  // Saving first asks for a name; cancelling that keeps everything.
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  const size_t count = area->objects.size();
  area->modified = true;
  chart.host.ExpectDialog("ct_SaveChanges", items, {Host::Ok()});
  user.Key(kEscapeKey);
  DoFileMenuCommand(*area, kFileNewItem);
  EXPECT_EQ(area->objects.size(), count);
  chart.host.ExpectDialog("ct_SaveChanges", items, {Host::Ok()});
  user.Type("Kept\n");
  DoFileMenuCommand(*area, kFileNewItem);
  EXPECT_EQ(Files(), std::vector<std::string>{"Kept.ZCT"});
  EXPECT_EQ(area->objects.size(), gChart->templateArea->objects.size());
  EXPECT_FALSE(area->hasDocumentFile);
}

TEST_F(ChartFileMenu, TheNamedDocumentIsReplacedOnlyWhenConfirmed) {
  area->name = "Chart";
  ASSERT_EQ(SaveAreaToNamedFile(*area), 0);
  const Bytes first = Read(folder / "Chart_.ZCT");
  EXPECT_EQ(first, *WriteDocumentContents(*area));
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  chart.host.confirm = false;
  ASSERT_EQ(SaveAreaToNamedFile(*area), 0);
  EXPECT_EQ(Read(folder / "Chart_.ZCT"), first);
  chart.host.confirm = true;
  ASSERT_EQ(SaveAreaToNamedFile(*area), 0);
  EXPECT_EQ(Read(folder / "Chart_.ZCT"), *WriteDocumentContents(*area));

  // The host's documents, when it keeps them.
  gChart->hostDocuments = true;
  DoFileMenuCommand(*area, kFileSaveToDocumentItem);
  ASSERT_TRUE(chart.host.documents.contains("Chart_.ZCT"));
  EXPECT_EQ(
      Bytes(chart.host.documents["Chart_.ZCT"].begin(), chart.host.documents["Chart_.ZCT"].end()),
      *WriteDocumentContents(*area));
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Inserting a document adds its objects to the area's; nothing of the area is lost.
TEST_F(ChartFileMenu, InsertingADocumentAddsItsObjects) {
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  ASSERT_EQ(SaveDocumentToFile(*area, VolumeRef::kDefault, "Two.ZCT"), kNoErr);
  EXPECT_EQ(OpenChartFileByType(*area, true, kChartDocumentType, VolumeRef::kDefault, "Two.ZCT"),
            0);
  EXPECT_EQ(area->objects.size(), 4u);
  EXPECT_TRUE(area->modified);
}

// The merge table's dialog counts the chosen table's records and offers the host's editors.
TEST_F(ChartFileMenu, TheMergeTableIsChosenWithItsRecordCount) {
  using Host = test::ChartTestHost;
  chart.host.tables.push_back({"Sales", {}, 3});
  const std::vector<std::string> items{"vList",    "vOK", "vSearch", "vSort",
                                       "vMessage", "vOk", "vCancel"};
  int16_t table = 0;
  chart.host.ExpectDialog("ct_MergeSelection", items, {Host::Cancel()});
  EXPECT_FALSE(ChooseMergeTable(*area, table));
  EXPECT_FALSE(chart.host.LastDialogItems().at("vOK").enabled);
  EXPECT_FALSE(chart.host.LastDialogItems().at("vSort").enabled);

  chart.host.ExpectDialog("ct_MergeSelection", items,
                          {Host::Set("vList", 1), Host::Hit("vSort"), Host::Ok()});
  ASSERT_TRUE(ChooseMergeTable(*area, table));
  EXPECT_EQ(table, 1);
  EXPECT_TRUE(chart.host.LastDialogItems().at("vSort").enabled);
  EXPECT_EQ(chart.host.Count(-13), 1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A new area without a field of its name takes the document named for it, from the default
// folder or from the host's documents.
TEST_F(ChartFileMenu, ANewAreaLoadsTheDocumentNamedForIt) {
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  ASSERT_EQ(SaveDocumentToFile(*area, VolumeRef::kDefault, "Other_.ZCT"), kNoErr);
  ObjectId otherId = chart.NewArea(1, {0, 0, 200, 400}, "Other");
  ChartArea* other = chart.Area(otherId);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->objects.size(), 2u);
  EXPECT_FALSE(other->hasDocumentFile) << "the named file is read, not kept";
  // The file changed: an update draws the area as it is, one that asks for it reads the file again.
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {20 * kPixel, 0})), kNoErr);
  ASSERT_EQ(SaveDocumentToFile(*area, VolumeRef::kDefault, "Other_.ZCT"), kNoErr);
  chart.Send({kChartUpdate, 0}, otherId);
  EXPECT_EQ(other->objects.size(), 2u);
  chart.Send({kChartUpdate, 0, kUpdateReloadingDocument, {}, 0}, otherId);
  EXPECT_EQ(other->objects.size(), 3u);
  area->objects.resize(2);

  const Bytes document = *WriteDocumentContents(*area);
  chart.host.documents["Kept_"] = std::vector<uint8_t>(document.begin(), document.end());
  gChart->hostDocuments = true;
  ChartArea* kept = chart.Area(chart.NewArea(1, {0, 0, 200, 400}, "Kept"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->objects.size(), 2u);

  ChartArea* none = chart.Area(chart.NewArea(1, {0, 0, 200, 400}, "None"));
  EXPECT_EQ(none->objects.size(), gChart->templateArea->objects.size());
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Open and Insert take the document that the user chooses: Open in place of the area's objects,
// Insert beside them. A save that the disk refuses says so, keeps the file as it was and leaves
// the area modified.
TEST_F(ChartFileMenu, TheMenusOpenAndInsertAChosenDocumentAndAFailedSaveSaysSo) {
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {10 * kPixel, 0})), kNoErr);
  ASSERT_EQ(SaveDocumentToFile(*area, VolumeRef::kDefault, "Two.ZCT"), kNoErr);
  area->objects.resize(1);
  // The dialog shows the chart documents first, and all files besides.
  std::vector<std::string> types;
  user.WaitUntil([] { return TbxFrontWindow() != nullptr; }, "the open dialog").Do([&] {
    for (const auto& control : TbxFrontWindow()->controls) {
      if (control->title.find("(*.") != std::string::npos) types.push_back(control->title);
    }
  });
  user.ChooseFile(folder / "Two.ZCT");
  DoFileMenuCommand(*area, kFileInsertItem);
  EXPECT_EQ(types, std::vector<std::string>{"Chart document (*.ZCT)"});
  EXPECT_EQ(area->objects.size(), 3u);
  area->modified = false;
  user.ChooseFile(folder / "Two.ZCT");
  DoFileMenuCommand(*area, kFileOpenItem);
  EXPECT_TRUE(user.IsDone());
  EXPECT_EQ(area->objects.size(), 2u);
  EXPECT_TRUE(chart.host.alerts.empty());

  // Saving ends the undo record: a removal saved cannot be undone.
  RemoveObjectsWithUndo(*area, {area->objects.back().get()}, UndoKind::kObjectsCleared);
  user.Type("Sales\n");
  DoFileMenuCommand(*area, kFileSaveAsItem);
  ASSERT_TRUE(area->hasDocumentFile);
  EXPECT_FALSE(UndoLastAction(*area));
  EXPECT_EQ(area->objects.size(), 1u);
  const Bytes saved = Read(folder / "Sales.ZCT");
  EXPECT_EQ(AddObjectToArea(*area, NewLineObject({0, 0}, {5 * kPixel, 0})), kNoErr);
  area->modified = true;
  {
    const test::ScopedFault full(
        {.calls = {SystemCall::kWrite}, .error = kErrDiskFull, .times = test::kForever});
    DoFileMenuCommand(*area, kFileSaveItem);
  }
  EXPECT_EQ(chart.host.alerts.size(), 1u) << "the failure is shown";
  EXPECT_EQ(Read(folder / "Sales.ZCT"), saved);
  EXPECT_TRUE(area->modified);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Print from the File menu: a cancelled job dialog prints nothing and shows nothing; Print prints
// the area's page to the file the user names and keeps the job's settings. Print with records
// asks for the table first, and a cancel there opens no job dialog.
TEST_F(ChartFileMenu, PrintingFromTheMenuPrintsOnlyWhatTheUserConfirms) {
  const fs::path pdf = folder / "area.pdf";
  // A rectangle on the document's first page (the fixture's lies outside the document).
  const DocPoint corner = area->settings.position;
  auto onPage = NewShapeObjectRecord({corner.v - 10 * kPixel, corner.h + 10 * kPixel,
                                      corner.v - 30 * kPixel, corner.h + 50 * kPixel},
                                     0);
  std::get<RectangleData>(onPage->data).pen.kind = 1;
  EXPECT_EQ(AddObjectToArea(*area, std::move(onPage)), kNoErr);
  user.WaitTicks(5).Click("Cancel");
  DoFileMenuCommand(*area, kFilePrintItem);
  EXPECT_TRUE(user.IsDone());
  EXPECT_TRUE(chart.host.alerts.empty()) << "a cancel is no failure";
  EXPECT_FALSE(fs::exists(pdf));

  user.WaitTicks(5).Click("Print").ChooseFile(pdf);
  DoFileMenuCommand(*area, kFilePrintItem);
  EXPECT_TRUE(user.IsDone());
  EXPECT_TRUE(chart.host.alerts.empty());
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(PrintedPages().size(), 1u);
  EXPECT_TRUE(area->printRecord) << "the confirmed job is the area's";

  chart.host.tables.push_back({"Sales", {}, 3});
  chart.host.ExpectDialog("ct_MergeSelection",
                          {"vList", "vOK", "vSearch", "vSort", "vMessage", "vOk", "vCancel"},
                          {test::ChartTestHost::Cancel()});
  fs::remove(pdf);
  DoFileMenuCommand(*area, kFilePrintWithRecordsItem);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(chart.host.alerts.empty());
}

// A queue that refuses the job ends the printing, whose failure is shown with lp's words.
TEST_F(ChartFileMenu, AQueueThatRefusesTheJobIsShownWithItsWords) {
  const test::RefusingPrintQueue refusing(folder.Path());
  const DocPoint corner = area->settings.position;
  EXPECT_EQ(
      AddObjectToArea(*area, NewShapeObjectRecord({corner.v - 10 * kPixel, corner.h,
                                                   corner.v - 30 * kPixel, corner.h + 40 * kPixel},
                                                  0)),
      kNoErr);
  user.WaitTicks(5).Click("Print");
  DoFileMenuCommand(*area, kFilePrintItem);
  EXPECT_TRUE(user.IsDone());
  EXPECT_EQ(PrintedPages().size(), 1u);
  ASSERT_EQ(chart.host.alerts.size(), 1u);
  EXPECT_TRUE(chart.host.alerts[0].ends_with(test::RefusingPrintQueue::kRefusal))
      << chart.host.alerts[0];
}

// Export Selection writes the selected objects only; the host's document that the user will not
// replace keeps its bytes.
TEST_F(ChartFileMenu, ExportSelectionTakesTheSelectedObjectsAndARefusedReplaceKeepsTheDocument) {
  auto second = NewShapeObjectRecord(Pixels(100, 100, 140, 200), 0);
  std::get<RectangleData>(second->data).pen.kind = 1;
  EXPECT_EQ(AddObjectToArea(*area, std::move(second)), kNoErr);
  area->objects[1]->flags |= kObjectSelected;
  RebuildSelection(*area);
  user.Type("Selected\n");
  DoFileMenuCommand(*area, kFileExportSelectionItem);
  ASSERT_EQ(Files(), std::vector<std::string>{"Selected.PCT"});
  Result<std::optional<Bytes>> picture = ReadPictureFile(VolumeRef::kDefault, "Selected.PCT");
  ASSERT_TRUE(picture && *picture);
  const Rect frame = PictureFrame(ByteSpan(**picture));
  EXPECT_EQ(frame.Width(), 101) << "the second rectangle alone";
  EXPECT_EQ(frame.Height(), 41);

  area->name = "Chart";
  gChart->hostDocuments = true;
  chart.host.documents["Chart_.ZCT"] = {1, 2, 3};
  chart.host.confirm = false;
  DoFileMenuCommand(*area, kFileSaveToDocumentItem);
  EXPECT_EQ(chart.host.documents["Chart_.ZCT"], (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(area->modified);
}

}  // namespace
}  // namespace zq

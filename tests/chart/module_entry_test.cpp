/*
 * Drives the module through its one entry point, DispatchChartModuleCall, the way a host does, and
 * checks the replies, the areas and what reaches the host. Two cases call it with null globals;
 * the rest work on a StartedChart, whose Send passes one event with an area id by reference and
 * returns the event as the module left it. The id and the event's message are thus both input and
 * output, and a test that needs the old id copies it before a close. The settings tests put
 * resources in place before the module starts, because they are read at start-up.
 */
#include <gtest/gtest.h>

#include "chart/documents/chart_document.h"
#include "chart/host/module_alerts.h"
#include "chart/module/chart_entry.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/objects/draw_object.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/graphics/shapes.h"
#include "platform/resources/resources.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

TEST(ChartEntry, TheInertHostNeverStartsTheModule) {
  // The canvas is 200 wide and 100 high, while a Rect lists top, left, bottom, right, so {10, 10,
  // 90, 190} leaves a border of 10 pixels on each side.
  const TestCanvas canvas(200, 100);
  ChartGlobalsVariable globals;
  EXPECT_EQ(DispatchChartModuleCall(kChartInitialise, {}, globals, nullptr), kChartHostTooOld);
  EXPECT_EQ(globals, nullptr);

  // Without globals a command does nothing, and only the placeholder is drawn.
  ChartCallResult result{77};
  // The 77 is a marker: finding it again shows that the call did not write to the result at all,
  // not even a zero.
  IgnoreError(Error(DispatchChartModuleCall(41, {}, globals, &result)));
  EXPECT_EQ(result.value, 77);
  ChartEvent event{kChartDrawPlaceholder, 0, 0, {}, 1};
  const Rect rect{10, 10, 90, 190};
  const Str255 name("Photo");
  ObjectId area = 0;
  IgnoreError(Error(DispatchChartModuleCall(
      kChartAreaEvent, ChartEventBlock{&event, &rect, &name, &area}, globals, nullptr)));
  EXPECT_EQ(event.message, kReplyPlaceholderDrawn);
  // At takes h before v. The point (10, 50) lies on the rectangle's left edge, halfway down, and
  // (100, 5) lies above its top edge at 10.
  EXPECT_EQ(canvas.At(10, 50), kBlackPixel) << "the frame";
  EXPECT_EQ(canvas.At(100, 5), kWhitePixel) << "nothing outside the rectangle";

  // The globals are still null here. The id was 0 before the call as well, so the check shows that
  // the creation handed out no id.
  event = {kChartCreate, 0, 1, {}, 1};
  IgnoreError(Error(DispatchChartModuleCall(
      kChartAreaEvent, ChartEventBlock{&event, &rect, &name, &area}, globals, nullptr)));
  EXPECT_EQ(area, 0) << "no area without globals";
}

TEST(ChartEntry, StartsOnlyWithAHostFromVersion1317) {
  // The two versions sit on either side of the limit: 1316 is the last one refused and 1317 the
  // first one accepted.
  EXPECT_EQ(StartedChart(1316).started, kChartHostTooOld);
  StartedChart chart(1317);
  EXPECT_EQ(chart.started, kChartReady);
  // An assertion that ends the test, since the lines below read through this pointer.
  ASSERT_NE(chart.globals, nullptr);
  EXPECT_TRUE(chart.globals->commandsOn);
  EXPECT_NE(chart.globals->templateArea, nullptr);
}

TEST(ChartEntry, CreatesAndClosesAreasForTheHost) {
  StartedChart chart;
  const ObjectId area = chart.NewArea(1, {10, 20, 210, 420}, "Graph");
  ASSERT_NE(chart.Area(area), nullptr);
  EXPECT_EQ(chart.Area(area)->hostRect, (Rect{10, 20, 210, 420}));
  EXPECT_EQ(chart.Area(area)->displayMode, AreaDisplayMode::kInteractive);
  EXPECT_EQ(chart.Area(area)->scrollBarWidth, 13);

  // A window number of -1 asks for an area in a window of its own. Its rectangle is widened by 1
  // on each side, so {0, 0, 300, 400} becomes {-1, -1, 301, 401}, and its scroll bars are 16 wide
  // where those of the form area above are 13.
  const ObjectId own = chart.NewArea(-1, {0, 0, 300, 400}, "");
  ASSERT_NE(chart.Area(own), nullptr);
  EXPECT_TRUE(chart.Area(own)->options.inWindow);
  EXPECT_EQ(chart.Area(own)->hostRect, (Rect{-1, -1, 301, 401})) << "grown by 1 on each side";
  EXPECT_EQ(chart.Area(own)->scrollBarWidth, 16);

  EXPECT_EQ(chart.NewArea(1, {0, 0, 100, 100}, ""), 0) << "a form area needs a name";

  ObjectId printed = 0;
  // The last value of the event is 0 here and 1 in the other creation events of these tests; that
  // difference alone makes the area print-only.
  chart.Send({kChartCreate, 0, 1, {}, 0}, printed);
  EXPECT_EQ(chart.Area(printed)->displayMode, AreaDisplayMode::kPrintOnly);

  // Send writes the id back, and a close sets it to 0. The copy takes that change, so that the old
  // id is still there to look up and to use as the stale one below.
  ObjectId closing = area;
  const ChartEvent closed = chart.Send({kChartClose}, closing);
  EXPECT_EQ(closing, 0);
  EXPECT_EQ(closed.message, 0);
  EXPECT_EQ(chart.Area(area), nullptr);

  // A stale id finds nothing: the event is ignored.
  ObjectId stale = area;
  // For a live area this event replaces the message with the size. Here the 5 comes back as it
  // went in, and the id is not cleared either.
  EXPECT_EQ(chart.Send({kChartMinimumSize, 5}, stale).message, 5);
  EXPECT_EQ(stale, area);
}

// An area in a window of its own opens the document of its name, as an area in a form does.
// At its end the module tells the user that areas held changes that were not saved.
TEST(ChartEntry, AWindowsAreaOpensItsDocumentAndTheEndTellsOfUnsavedChanges) {
  const ToolResources resources;
  StartedChart chart;
  // With this flag set the module looks for an area's document among those of the host, where the
  // area named Sales finds it under the key Sales_.ZCT. It must be set before the area is created,
  // as the document is opened during creation.
  chart.globals->hostDocuments = true;
  ChartArea saved;
  saved.objects.push_back(NewShapeObjectRecord({0, 0, -10240, 10240}, 0));
  const Bytes document = *WriteDocumentContents(saved);
  chart.host.documents["Sales_.ZCT"].assign(document.begin(), document.end());
  const ObjectId own = chart.NewArea(-1, {0, 0, 300, 400}, "Sales");
  ASSERT_NE(chart.Area(own), nullptr);
  EXPECT_EQ(chart.Area(own)->objects.size(), 1u);

  // Leaves the template as the one area with changes, so an alert at the end could come from
  // nothing else.
  chart.Area(own)->modified = false;
  chart.globals->templateArea->modified = true;
  ASSERT_EQ(DispatchChartModuleCall(kChartTerminate, {}, chart.globals, nullptr), 0);
  EXPECT_TRUE(chart.host.alerts.empty()) << "the template's changes are no one's";

  // The first module has been ended, so the second half of the test needs one of its own.
  StartedChart again;
  const ObjectId changed = again.NewArea(1, {0, 0, 200, 400}, "Other");
  again.Area(changed)->modified = true;
  ASSERT_EQ(DispatchChartModuleCall(kChartTerminate, {}, again.globals, nullptr), 0);
  EXPECT_EQ(again.host.alerts,
            std::vector<std::string>{TbxGetIndString(14510, kUnsavedAreasMessage).ToString()});
  // Guards the comparison above: if the string were not found, both sides could be empty and still
  // be equal.
  EXPECT_FALSE(again.host.alerts[0].empty());
}

TEST(ChartEntry, AnswersTheMinimumSizeAndTheSmallReplies) {
  StartedChart chart;
  ObjectId area = chart.NewArea();
  const ChartEvent size = chart.Send({kChartMinimumSize}, area);
  int16_t halves[2];
  // The message carries two 16-bit numbers. Copying its bytes reads them in the order they have in
  // memory, 150 first, without depending on which half of the integer is the high one.
  std::memcpy(halves, &size.message, sizeof halves);
  EXPECT_EQ(halves[0], 150);
  EXPECT_EQ(halves[1], 300);
  EXPECT_EQ(size.modifiers, kReplyMinimumSize);
  EXPECT_EQ(chart.Send({kChartEvent20}, area).message, kReplyEvent20);
  // The message brings the character in and takes the reply out, so the 'a' is overwritten.
  EXPECT_EQ(chart.Send({kChartKeyDown, 'a'}, area).message, kReplyKeyNotTaken);
}

TEST(ChartEntry, AnUpdateRedrawsTheAreaInTheHostsPort) {
  StartedChart chart;
  const TestCanvas canvas(300, 200);
  ObjectId area = chart.NewArea(1, {0, 0, 200, 300});
  ChartArea* record = chart.Area(area);
  const DocPoint shown = record->settings.position;  // at the view's top-left corner
  // Vertical document coordinates grow upwards, so the lower edge is the smaller number. The
  // square reaches 40 * 1024 units down and right from the corner of the view: the point 10 pixels
  // in is inside it and the point 60 pixels in is outside.
  auto rect = NewShapeObjectRecord({shown.v, shown.h, shown.v - 40 * 1024, shown.h + 40 * 1024}, 0);
  std::get<RectangleData>(rect->data).fill.kind = 1;
  record->objects.push_back(std::move(rect));
  // Paints the whole port black first. The white pixel checked at the end can then come only from
  // the update erasing the area, which also shows that the black one was drawn anew.
  TbxPaintRect(canvas.portRect);
  // The update must note which window the host is drawing in; 5 is a number that a default would
  // hardly match.
  chart.host.currentWindow = 5;
  chart.Send({kChartUpdate}, area, {0, 0, 200, 300});
  EXPECT_EQ(record->hostWindowRef, 5);
  const Point inside{record->viewRect.left + 10, record->viewRect.top + 10};
  EXPECT_EQ(canvas.At(inside.h, inside.v), kBlackPixel) << "the object";
  EXPECT_EQ(canvas.At(record->viewRect.left + 60, record->viewRect.top + 60), kWhitePixel)
      << "erased";
}

TEST(ChartEntry, ACancelledCloseKeepsTheArea) {
  StartedChart chart;
  ObjectId area = chart.NewArea(-1);
  chart.Area(area)->modified = true;
  // A name of 300 characters makes the question longer than the 255 that its text item is expected
  // to hold.
  chart.Area(area)->name = std::string(300, 'n');
  // The answer has to be scripted before the event is sent, because the dialog opens and closes
  // inside that call.
  chart.host.ExpectDialog("ct_SaveChanges", {"vMessage", "vOk", "vCancel", "vDiscard"},
                          {ChartTestHost::Cancel()});
  const ObjectId before = area;
  EXPECT_EQ(chart.Send({kChartClose}, area).message, kReplyCloseCancelled);
  EXPECT_EQ(area, before);
  EXPECT_NE(chart.Area(area), nullptr);
  EXPECT_EQ(chart.host.LastDialogItems().at("vMessage").text.size(), 255u) << "cut to 255";

  // Without Cancel the button is disabled; discarding closes.
  chart.host.ExpectDialog("ct_SaveChanges", {"vMessage", "vOk", "vCancel", "vDiscard"},
                          {ChartTestHost::Hit("vDiscard")});
  // The message tells the module to offer no Cancel. It comes back unchanged, as only a cancelled
  // close puts a reply there, and the area is gone with its id set to 0.
  EXPECT_EQ(chart.Send({kChartClose, kCloseWithoutCancel}, area).message, kCloseWithoutCancel)
      << "no reply but the one of a cancel";
  EXPECT_FALSE(chart.host.LastDialogItems().at("vCancel").enabled);
  EXPECT_EQ(area, 0);
}

// A modified area in a form asks, without Cancel, only when no field holds it; one that its
// field holds closes without a question.
TEST(ChartEntry, AModifiedFormAreaAsksOnlyWhenNoFieldHoldsIt) {
  StartedChart chart;
  ObjectId loose = chart.NewArea();
  // The precondition of this half: a field number below 1 means that no field holds the area.
  ASSERT_LT(chart.Area(loose)->fieldNumber, 1) << "no field of its name";
  chart.Area(loose)->modified = true;
  chart.host.ExpectDialog("ct_SaveChanges", {"vMessage", "vOk", "vCancel", "vDiscard"},
                          {ChartTestHost::Hit("vDiscard")});
  chart.Send({kChartClose}, loose);
  EXPECT_TRUE(chart.host.DialogsDone());
  EXPECT_FALSE(chart.host.LastDialogItems().at("vCancel").enabled);
  EXPECT_EQ(loose, 0);

  // The field is called Chart_ and the area below Chart; the two are matched, which gives the area
  // a field number above 0.
  chart.host.tables.push_back({"Sales", {{"Chart_", HostFieldType::kPicture, {}}}, 1});
  chart.host.tables[0].current = 1;
  ObjectId bound = chart.NewArea(1, {0, 0, 200, 400}, "Chart");
  ASSERT_GT(chart.Area(bound)->fieldNumber, 0);
  chart.Area(bound)->modified = true;
  // The list already holds the dialog of the first half, so the test compares its length before
  // and after instead of expecting it to be empty.
  const size_t opened = chart.host.dialogsOpened.size();
  chart.Send({kChartClose}, bound);
  EXPECT_EQ(chart.host.dialogsOpened.size(), opened) << "no question";
  EXPECT_EQ(bound, 0);
}

TEST(ChartEntry, TellsTheEventProcedureWhatTheMaskAsksFor) {
  StartedChart chart;
  // The mask is set on the template before the area exists, and both the creation and the closing
  // of the new area go by it. Bit 0 is reported as event 1 and bit 1 as event 2.
  chart.globals->templateArea->eventMask = 1 << 0 | 1 << 1;  // created, closing
  chart.globals->eventProcName = "OnChart";
  chart.host.procedures["OnChart"] = 9;
  ObjectId area = 0;
  EXPECT_EQ(chart.Send({kChartCreate, 0, 3, {}, 1}, area).message, kReplyEventProcedureCalled);
  ASSERT_EQ(chart.host.procedureCalls.size(), 1u);
  // In order: the procedure's number at the host, the area's id, 1 for created, the 3 that the
  // creation event carried, and -1 where the field would be, as no field holds the area.
  EXPECT_EQ(chart.host.procedureCalls[0], (std::vector<int32_t>{9, area, 1, 3, -1}));

  // An older host is handed the call as a statement.
  chart.globals->hostVersion = 1000;
  // Closing sets area to 0, yet the statement names the id that the area had, so it is kept for
  // the comparison.
  const ObjectId id = area;
  EXPECT_EQ(chart.Send({kChartClose}, area).message, kReplyEventProcedureCalled);
  ASSERT_EQ(chart.host.statements.size(), 1u);
  EXPECT_EQ(chart.host.statements[0], "OnChart(" + std::to_string(id) + ";2;3;-1)");

  // An area that the commands made names no table or field.
  chart.globals->hostVersion = 1317;
  ObjectId made = chart.NewArea(3);
  chart.Area(made)->displayMode = AreaDisplayMode::kByCommand;
  // Creating the area has already called the procedure once. Clearing the list leaves the call for
  // closing as the single one counted below.
  chart.host.procedureCalls.clear();
  const ObjectId madeId = made;
  EXPECT_EQ(chart.Send({kChartClose}, made).message, kReplyEventProcedureCalled);
  ASSERT_EQ(chart.host.procedureCalls.size(), 1u);
  EXPECT_EQ(chart.host.procedureCalls[0], (std::vector<int32_t>{9, madeId, 2, 0, 0}));

  // A procedure that the host does not have is not called.
  chart.globals->eventProcName = "Missing";
  chart.host.procedureCalls.clear();
  ObjectId unheard = chart.NewArea(3);
  EXPECT_TRUE(chart.host.procedureCalls.empty());
  chart.Send({kChartClose}, unheard);
  EXPECT_TRUE(chart.host.procedureCalls.empty());
}

TEST(ChartEntry, ANestedCallGivesTheOuterCallItsCurrentAreaBack) {
  StartedChart chart;
  const ObjectId first = chart.NewArea();
  const ObjectId second = chart.NewArea();
  ChartArea* firstArea = chart.Area(first);
  // The hook below captures nothing, so it reaches the test's objects through statics. They are
  // assigned afresh on each run, before the hook is installed.
  static StartedChart* gStarted;
  static ObjectId gOther;
  static ChartArea* gSeenInside;
  gStarted = &chart;
  gOther = second;
  gExecuteChartCommand = [](int32_t, ChartCommandArguments*, ChartCallResult*) {
    // The inner call, as the host's event procedure would make it, selects the other area.
    ObjectId other = gOther;
    gStarted->Send({kChartEvent20}, other);
    // Read after the inner call has returned but while the outer one is still running, which is
    // the moment when the outer call's area must be current again.
    gSeenInside = gChart->currentArea;
  };
  // The hook is global to the process. Left installed, it would run for a later test's command
  // with pointers to a chart that is gone.
  const ScopeExit uninstall([] { gExecuteChartCommand = nullptr; });

  ObjectId outer = first;
  chart.Send({kChartEvent20}, outer);  // makes the first area current
  gSeenInside = nullptr;
  // The command names no area itself and works on the current one, so it would act on the wrong
  // area if a nested call changed that for good.
  IgnoreError(Error(DispatchChartModuleCall(41, {}, chart.globals, nullptr)));
  EXPECT_EQ(gSeenInside, firstArea) << "put back when the nested call returned";
  EXPECT_EQ(chart.globals->currentArea, firstArea);
  ObjectId outermost = second;
  chart.Send({kChartEvent20}, outermost);
  EXPECT_EQ(chart.globals->currentArea, chart.Area(second)) << "the outermost call keeps it";
}

// The counterpart of the test above: the area that was current when the outer call began no longer
// exists when the nested call returns. Putting the saved pointer back would leave the globals
// pointing at a freed area, so the current area must become null.
TEST(ChartEntry, ANestedCallThatClosesTheCurrentAreaLeavesNoneCurrent) {
  StartedChart chart;
  const ObjectId first = chart.NewArea();
  static StartedChart* gStarted;
  static ObjectId gFirst;
  gStarted = &chart;
  gFirst = first;
  gExecuteChartCommand = [](int32_t, ChartCommandArguments*, ChartCallResult*) {
    ObjectId closed = gFirst;
    gStarted->Send({kChartClose}, closed);
  };
  const ScopeExit uninstall([] { gExecuteChartCommand = nullptr; });

  ObjectId outer = first;
  chart.Send({kChartEvent20}, outer);
  // Without this the null at the end would prove nothing, as no area might have been current to
  // begin with.
  ASSERT_EQ(chart.globals->currentArea, chart.Area(first));
  IgnoreError(Error(DispatchChartModuleCall(41, {}, chart.globals, nullptr)));
  EXPECT_EQ(chart.Area(first), nullptr);
  EXPECT_EQ(chart.globals->currentArea, nullptr);
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// The module's settings resources are read at start-up: the preferences' option word, title
// suffix and save format (one that no area knows reads as the first), and the flags of the
// host's documents. A short resource leaves the defaults.
TEST(ChartEntry, StartUpReadsTheSettingsResourcesAndRefusesAnUnknownSaveFormat) {
  const TempFolder folder;
  // Put back before the folder goes: a later test of the same process needs a volume that is.
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  ASSERT_EQ(TbxCreateResFile("settings.rsr"), kNoErr);
  const ResFileRef file = TbxOpenResFile("settings.rsr");
  ASSERT_NE(file, kNoResFile);
  // An ASSERT inside a lambda leaves the lambda, not the test: a failed add is reported, but the
  // test runs on.
  const auto put = [](FourCC type, const Bytes& bytes) {
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), type, kChartSettings), kNoErr);
  };
  struct Case {
    uint8_t saveFormat, stored;
  } const cases[] = {{2, 2}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.saveFormat));
    // The resources of the previous round have the same type and id, so they are removed before
    // new ones are added; otherwise start-up could read the old ones. In the first round there is
    // nothing to remove.
    if (const RawHandle old = TbxGetResource("DPRF"_cc, kChartSettings))
      IgnoreError(TbxRemoveResource(old));
    if (const RawHandle old = TbxGetResource("Tmpl"_cc, kChartSettings))
      IgnoreError(TbxRemoveResource(old));
    // The 20 bytes hold the option word at 0, low byte first, the title suffix at 2 as a length
    // byte of 3 followed by its characters, and the save format at 18.
    Bytes prefs(20, 0);
    prefs[0] = uint8_t(kPreferGridOnNewAreas);
    prefs[2] = 3;
    prefs[3] = '[', prefs[4] = 'Z', prefs[5] = ']';
    prefs[18] = c.saveFormat;
    put("DPRF"_cc, prefs);
    // Two zero bytes turn both flags off, which is the opposite of their defaults, so the checks
    // can tell reading from not reading.
    put("Tmpl"_cc, Bytes{0, 0});
    // Created after the resources are in place and inside the loop, so each case gets a start-up
    // of its own.
    const StartedChart chart;
    ASSERT_EQ(chart.started, kChartReady);
    EXPECT_EQ(chart.globals->preferences.options, kPreferGridOnNewAreas);
    EXPECT_EQ(chart.globals->preferences.titleSuffix.View(), "[Z]");
    EXPECT_EQ(chart.globals->preferences.saveFormat, c.stored);
    EXPECT_FALSE(chart.globals->documentsByHost) << "the flags read, not their defaults";
    EXPECT_FALSE(chart.globals->hostDocumentFirst);
  }
  if (const RawHandle old = TbxGetResource("DPRF"_cc, kChartSettings))
    IgnoreError(TbxRemoveResource(old));
  // One byte short of the 20. The save format's byte at 18 is present and holds 9, but a short
  // resource is ignored as a whole, not read as far as it goes.
  put("DPRF"_cc, Bytes(19, 9));
  const StartedChart chart;
  EXPECT_EQ(chart.globals->preferences.titleSuffix.View(), "(CT)") << "too short: the defaults";
  EXPECT_EQ(chart.globals->preferences.saveFormat, 0);

  // Flags of one byte are too short too: both keep their defaults.
  if (const RawHandle old = TbxGetResource("Tmpl"_cc, kChartSettings))
    IgnoreError(TbxRemoveResource(old));
  // The one byte is 0, so a reader that took what is there would turn the first flag off; both
  // staying on shows that it was not used.
  put("Tmpl"_cc, Bytes{0});
  const StartedChart shortFlags;
  EXPECT_TRUE(shortFlags.globals->documentsByHost);
  EXPECT_TRUE(shortFlags.globals->hostDocumentFirst);
  EXPECT_EQ(TbxCloseResFile(file), kNoErr);
}

}  // namespace
}  // namespace zq::test

namespace zq {
namespace {

// Without the module's resources the module still starts: the template flags are both set, the
// quote and separator characters are 0, and no menu is loaded.
TEST(ChartEntry, WithoutItsResourcesTheModuleStartsOnItsDefaults) {
  // No resource file is opened here, unlike in the settings test above, so start-up finds nothing
  // to read.
  const test::StartedChart chart;
  ASSERT_EQ(chart.started, kChartReady);
  const ChartModuleGlobals& globals = *chart.globals;
  EXPECT_TRUE(globals.documentsByHost);
  EXPECT_TRUE(globals.hostDocumentFirst);
  for (const int16_t character :
       {globals.char1, globals.quoteChar, globals.tableOpenChar, globals.tableCloseChar,
        globals.valueOpenChar, globals.valueCloseChar})
    EXPECT_EQ(character, 0);
  for (const Menu* menu : globals.menus) EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(globals.preferences.titleSuffix.View(), "(CT)");
}

}  // namespace
}  // namespace zq

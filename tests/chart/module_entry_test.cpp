#include <gtest/gtest.h>

#include "chart/module/chart_entry.h"
#include "support/chart/chart_session.h"
#include "platform/graphics/shapes.h"
#include "support/screenshot.h"

namespace zq::test {
namespace {

TEST(ChartEntry, TheInertHostNeverStartsTheModule) {
  const TestCanvas canvas(200, 100);
  ChartGlobalsVariable globals;
  EXPECT_EQ(DispatchChartModuleCall(kChartInitialise, {}, globals, nullptr), kChartHostTooOld);
  EXPECT_EQ(globals, nullptr);

  // Without globals a command does nothing, and only the placeholder is drawn.
  ChartCallResult result{77};
  IgnoreError(Error(DispatchChartModuleCall(41, {}, globals, &result)));
  EXPECT_EQ(result.value, 77);
  ChartEvent event{kChartDrawPlaceholder, 0, 0, {}, 1};
  const Rect rect{10, 10, 90, 190};
  const Str255 name("Photo");
  ObjectId area = 0;
  IgnoreError(Error(DispatchChartModuleCall(kChartAreaEvent, ChartEventBlock{&event, &rect, &name, &area},
                                            globals, nullptr)));
  EXPECT_EQ(event.message, kReplyPlaceholderDrawn);
  EXPECT_EQ(canvas.At(10, 50), kBlackPixel) << "the frame";
  EXPECT_EQ(canvas.At(100, 5), kWhitePixel) << "nothing outside the rectangle";

  event = {kChartCreate, 0, 1, {}, 1};
  IgnoreError(Error(DispatchChartModuleCall(kChartAreaEvent, ChartEventBlock{&event, &rect, &name, &area},
                                            globals, nullptr)));
  EXPECT_EQ(area, 0) << "no area without globals";
}

TEST(ChartEntry, StartsOnlyWithAHostFromVersion1317) {
  EXPECT_EQ(ChartSession(1316).started, kChartHostTooOld);
  ChartSession session(1317);
  EXPECT_EQ(session.started, kChartReady);
  ASSERT_NE(session.globals, nullptr);
  EXPECT_TRUE(session.globals->commandsOn);
  EXPECT_NE(session.globals->templateArea, nullptr);
}

TEST(ChartEntry, CreatesAndClosesAreasForTheHost) {
  ChartSession session;
  const ObjectId area = session.NewArea(1, {10, 20, 210, 420}, "Graph");
  ASSERT_NE(session.Area(area), nullptr);
  EXPECT_EQ(session.Area(area)->hostRect, (Rect{10, 20, 210, 420}));
  EXPECT_EQ(session.Area(area)->displayMode, AreaDisplayMode::kInteractive);
  EXPECT_EQ(session.Area(area)->scrollBarWidth, 13);

  const ObjectId own = session.NewArea(-1, {0, 0, 300, 400}, "");
  ASSERT_NE(session.Area(own), nullptr);
  EXPECT_TRUE(session.Area(own)->inWindow);
  EXPECT_EQ(session.Area(own)->hostRect, (Rect{-1, -1, 301, 401})) << "grown by 1 on each side";
  EXPECT_EQ(session.Area(own)->scrollBarWidth, 16);

  EXPECT_EQ(session.NewArea(1, {0, 0, 100, 100}, ""), 0) << "a form area needs a name";

  ObjectId printed = 0;
  session.Send({kChartCreate, 0, 1, {}, 0}, printed);
  EXPECT_EQ(session.Area(printed)->displayMode, AreaDisplayMode::kPrintOnly);

  ObjectId closing = area;
  const ChartEvent closed = session.Send({kChartClose}, closing);
  EXPECT_EQ(closing, 0);
  EXPECT_EQ(closed.message, 0);
  EXPECT_EQ(session.Area(area), nullptr);

  // A stale id finds nothing: the event is ignored.
  ObjectId stale = area;
  EXPECT_EQ(session.Send({kChartMinimumSize, 5}, stale).message, 5);
  EXPECT_EQ(stale, area);
}

TEST(ChartEntry, AnswersTheMinimumSizeAndTheSmallReplies) {
  ChartSession session;
  ObjectId area = session.NewArea();
  const ChartEvent size = session.Send({kChartMinimumSize}, area);
  int16_t halves[2];
  std::memcpy(halves, &size.message, sizeof halves);
  EXPECT_EQ(halves[0], 150);
  EXPECT_EQ(halves[1], 300);
  EXPECT_EQ(size.modifiers, kReplyMinimumSize);
  EXPECT_EQ(session.Send({kChartEvent20}, area).message, kReplyEvent20);
  EXPECT_EQ(session.Send({kChartKeyDown, 'a'}, area).message, kReplyKeyNotTaken);
}

TEST(ChartEntry, AnUpdateRedrawsTheAreaInTheHostsPort) {
  ChartSession session;
  const TestCanvas canvas(300, 200);
  ObjectId area = session.NewArea(1, {0, 0, 200, 300});
  ChartArea* record = session.Area(area);
  const DocPoint shown = record->settings.position;  // at the view's top-left corner
  auto rect = NewShapeObjectRecord({shown.v, shown.h, shown.v - 40 * 1024, shown.h + 40 * 1024}, 0);
  std::get<RectangleData>(rect->data).fill.kind = 1;
  record->objects.push_back(std::move(rect));
  TbxPaintRect(canvas.portRect);
  session.host.currentWindow = 5;
  session.Send({kChartUpdate}, area, {0, 0, 200, 300});
  EXPECT_EQ(record->hostWindowRef, 5);
  const Point inside{record->viewRect.left + 10, record->viewRect.top + 10};
  EXPECT_EQ(canvas.At(inside.h, inside.v), kBlackPixel) << "the object";
  EXPECT_EQ(canvas.At(record->viewRect.left + 60, record->viewRect.top + 60), kWhitePixel) << "erased";
}

TEST(ChartEntry, ACancelledCloseKeepsTheArea) {
  ChartSession session;
  ObjectId area = session.NewArea(-1);
  session.Area(area)->modified = true;
  session.Area(area)->name = std::string(300, 'n');
  session.host.ExpectDialog("ct_SaveChanges", {"vMessage", "vOk", "vCancel", "vDiscard"},
                            {ChartTestHost::Cancel()});
  const ObjectId before = area;
  EXPECT_EQ(session.Send({kChartClose}, area).message, kReplyCloseCancelled);
  EXPECT_EQ(area, before);
  EXPECT_NE(session.Area(area), nullptr);
  EXPECT_EQ(session.host.LastDialogItems().at("vMessage").text.size(), 255u) << "cut to 255";

  // Without Cancel the button is disabled; discarding closes.
  session.host.ExpectDialog("ct_SaveChanges", {"vMessage", "vOk", "vCancel", "vDiscard"},
                            {ChartTestHost::Hit("vDiscard")});
  EXPECT_EQ(session.Send({kChartClose, kCloseWithoutCancel}, area).message, kCloseWithoutCancel)
      << "no reply but the one of a cancel";
  EXPECT_FALSE(session.host.LastDialogItems().at("vCancel").enabled);
  EXPECT_EQ(area, 0);
}

TEST(ChartEntry, TellsTheEventProcedureWhatTheMaskAsksFor) {
  ChartSession session;
  session.globals->templateArea->eventMask = 1 << 0 | 1 << 1;  // created, closing
  session.globals->eventProcName = "OnChart";
  session.host.procedures["OnChart"] = 9;
  ObjectId area = 0;
  EXPECT_EQ(session.Send({kChartCreate, 0, 3, {}, 1}, area).message, kReplyEventProcedureCalled);
  ASSERT_EQ(session.host.procedureCalls.size(), 1u);
  EXPECT_EQ(session.host.procedureCalls[0], (std::vector<int32_t>{9, area, 1, 3, -1}));

  // An older host is handed the call as a statement.
  session.globals->hostVersion = 1000;
  const ObjectId id = area;
  EXPECT_EQ(session.Send({kChartClose}, area).message, kReplyEventProcedureCalled);
  ASSERT_EQ(session.host.statements.size(), 1u);
  EXPECT_EQ(session.host.statements[0], "OnChart(" + std::to_string(id) + ";2;3;-1)");
}

TEST(ChartEntry, ANestedCallGivesTheOuterCallItsCurrentAreaBack) {
  ChartSession session;
  const ObjectId first = session.NewArea();
  const ObjectId second = session.NewArea();
  ChartArea* firstArea = session.Area(first);
  static ChartSession* gSession;
  static ObjectId gOther;
  static ChartArea* gSeenInside;
  gSession = &session;
  gOther = second;
  gExecuteChartCommand = [](int32_t, ChartCommandArguments*, ChartCallResult*) {
    // The inner call, as the host's event procedure would make it, selects the other area.
    ObjectId other = gOther;
    gSession->Send({kChartEvent20}, other);
    gSeenInside = gChart->currentArea;
  };
  const ScopeExit uninstall([] { gExecuteChartCommand = nullptr; });

  ObjectId outer = first;
  session.Send({kChartEvent20}, outer);  // makes the first area current
  gSeenInside = nullptr;
  IgnoreError(Error(DispatchChartModuleCall(41, {}, session.globals, nullptr)));
  EXPECT_EQ(gSeenInside, firstArea) << "put back when the nested call returned";
  EXPECT_EQ(session.globals->currentArea, firstArea);
  ObjectId outermost = second;
  session.Send({kChartEvent20}, outermost);
  EXPECT_EQ(session.globals->currentArea, session.Area(second)) << "the outermost call keeps it";
}

}  // namespace
}  // namespace zq::test

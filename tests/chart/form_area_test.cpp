/*
 * Plays the host of one chart area: sends it events and checks the layout, drawing, menus, cursor,
 * printing and scroll bars that result, by the area's fields and by counting pixels. FormScene
 * sets up the window, the module and an active, drawn area. Its Send delivers one event with the
 * area's rectangle, while its Run plays the scripted user and turns mouse-downs into chart events.
 * User steps are therefore queued before Run, and what they did is checked after it or in a Do
 * step. Tests that call module functions directly, outside an event, first set gChart to the
 * scene's module.
 */
#include <gtest/gtest.h>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/events/area_cursor.h"
#include "chart/events/form_area.h"
#include "chart/host/desktop_services.h"
#include "chart/host/host_call_block.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/selection.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/windows.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

// Rectangles are written top, left, bottom, right, but points h, v. This one is 280 high and 400
// wide, which leaves a margin of 10 on each side of the scene's 420 x 300 window.
constexpr Rect kAreaRect{10, 10, 290, 410};

// Finds the close box by hit-testing the window's whole structure from the top row down, so no
// test depends on where the frame puts it. The point is global. The result is empty for a null
// window or when no point of the box is found.
std::optional<Point> CloseBoxOf(Window* window) {
  if (!window) return std::nullopt;
  const Rect frame = window->StructureRect();
  // The hit must also name this window, as a point of its frame may be covered by another window
  // with a close box of its own.
  for (int v = frame.top; v < frame.bottom; ++v)
    for (int h = frame.left; h < frame.right; ++h)
      if (const WindowHit hit = TbxFindWindow({h, v});
          hit.part == WindowPart::kGoAway && hit.window == window)
        return Point{h, v};
  return std::nullopt;
}

// A form window with one chart area, its mouse-downs handed to the module as a host does.
class FormScene {
 public:
  // The area is activated before it is updated, so the first drawing is that of an active area.
  // Tests that read pixels straight away rely on this update.
  FormScene() {
    window_ = TbxNewWindow({.bounds = Rect::FromSize({60, 40}, 420, 300), .title = "Form"});
    TbxSetPort(window_);
    id = chart.NewArea(1, kAreaRect);
    area = chart.Area(id);
    Send({kChartActivate, 0});
    Send({kChartUpdate, 0});
  }
  // A destructor's body runs before the members are destroyed, so the window goes while the module
  // is still there.
  ~FormScene() { TbxDisposeWindow(window_); }

  // An event carries the area's rectangle as the host sees it, so passing another one is how a
  // test moves or resizes the area.
  void Send(ChartEvent event, Rect rect = kAreaRect) { chart.Send(event, id, rect); }
  Point Global(Point local) const { return local + window_->ContentRect().TopLeft(); }
  // Hands on mouse-downs alone, in the window's local coordinates like kAreaRect. Updates,
  // activation and keys from the script's events are not forwarded; a test sends those itself.
  void Run() {
    user.Run([&](const EventRecord& event) {
      if (event.what == kMouseDown)
        Send({kChartMouseDown, 0, int32_t(event.when), TbxGlobalToLocal(event.where),
              event.modifiers});
    });
  }
  const BitMap& Pixels() const { return window_->portBits; }
  // Menu indexes count from 1 and bandTitles from 0, each entry holding a title's left and right
  // edge. The rows are 11 to 22, just inside the area's frame.
  Rect Title(int index) const {
    const auto& title = area->bandTitles[size_t(index - 1)];
    return {kAreaRect.top + 1, title[0], kAreaRect.top + 1 + 12, title[1]};
  }

  // Members are built in this order: the resources and the scripted user are in place before the
  // module starts, and are destroyed after it.
  const ToolResources resources;
  ScriptedUser user{{640, 480}};
  StartedChart chart;
  ObjectId id = 0;
  ChartArea* area = nullptr;

 private:
  Window* window_ = nullptr;
};

TEST(FormArea, LaysOutTheBandTheSizeBoxAndTheContent) {
  FormScene scene;
  ChartArea& area = *scene.area;
  // The layout functions are called here without an event around them, so gChart is set by hand;
  // it gets its former value back when the test ends.
  const ScopedValue current(gChart, scene.chart.globals.get());
  const int band = gChart->menuBand.height;
  EXPECT_GT(band, 12);
  // The frame takes one pixel, so the band runs from 11 to 409 across, and its bottom, 10 + band,
  // is where the content begins. The size box is 9 pixels square, 3 short of the band's right end.
  EXPECT_EQ(GetMenuBandRect(area), (Rect{11, 11, 10 + band, 409}));
  EXPECT_EQ(GetSizeBoxRect(area), (Rect{12, 397, 21, 406}));
  EXPECT_EQ(area.contentRect, (Rect{10 + band, 11, 289, 409}));
  EXPECT_EQ(area.viewRect.top, 10 + band + 27) << "the tool strip below the band";

  struct Case {
    Point point;
    AreaPart part;
  };
  // Two of these points lie in two parts at once: (400, 15) is in the band and in its size box,
  // (405, 285) in the content and in the grow corner. The smaller part must win.
  for (const Case& c :
       {Case{{100, 15}, AreaPart::kMenuBand}, Case{{400, 15}, AreaPart::kSizeBox},
        Case{{100, 100}, AreaPart::kContent}, Case{{405, 285}, AreaPart::kGrowCorner}})
    EXPECT_EQ(HitTestAreaParts(area, c.point), c.part) << c.point.h << "," << c.point.v;

  // The view options take the band away, and the content grows into its place.
  area.settings.menuStripShown = false;
  // Changing the setting moves nothing by itself; this call computes the rectangles again. Without
  // a band the content is the area less its frame, {11, 11, 289, 409}, and the point that hit the
  // band now hits the content.
  ResizeAreaView(area);
  EXPECT_EQ(area.contentRect, kAreaRect.Inset(1));
  EXPECT_EQ(HitTestAreaParts(area, {100, 15}), AreaPart::kContent);

  // The field name: at most 254 characters and the mark.
  EXPECT_EQ(GetAreaFieldName(area).View(), "Chart_");
  area.name = std::string(255, 'n');
  // A Str255 holds 255 characters, so a full name gives up its last one to make room for the mark:
  // 254 + 1 = 255.
  EXPECT_EQ(GetAreaFieldName(area).View(), std::string(254, 'n') + "_");
  area.name = Str255();
  // An empty name yields an empty field name, not the mark alone.
  EXPECT_EQ(GetAreaFieldName(area).View(), "");
}

TEST(FormArea, DrawsTheBandWithItsTitlesAndDimsADisabledMenu) {
  FormScene scene;
  ChartArea& area = *scene.area;
  const Pixel menuFace = TbxGetSystemColour(SystemColour::kMenu).ToPixel();
  EXPECT_EQ(PixelAt(scene.Pixels(), {300, 12}), menuFace);
  EXPECT_EQ(PixelAt(scene.Pixels(), {kAreaRect.left, 100}), kBlackPixel) << "the frame";
  for (int index = 2; index <= 6; ++index) {
    const Rect title = scene.Title(index);
    ASSERT_GT(title.Width(), 0) << index;
    EXPECT_GT(CountPixels(scene.Pixels(), title, kBlackPixel), 10) << "title " << index;
  }
  SaveScreenshot(scene.Pixels(), "chart_form_area");

  // A disabled menu is drawn in the grey of disabled text, not in black.
  area.menus.entries[kChartEditMenu].enabled &= ~1u;
  // Bit 0 of enabled stands for the menu as a whole, and the change is seen once the band is drawn
  // again. A count of no black at all also shows that the old title was erased first.
  scene.Send({kChartUpdate, 0});
  const Rect edit = scene.Title(kChartEditMenu);
  EXPECT_EQ(CountPixels(scene.Pixels(), edit, kBlackPixel), 0);
  EXPECT_GT(
      CountPixels(scene.Pixels(), edit, TbxGetSystemColour(SystemColour::kGreyText).ToPixel()), 10);
}

TEST(FormArea, TheBandPopsUpItsMenusAndRunsTheChoice) {
  FormScene scene;
  ChartArea& area = *scene.area;
  {
    // Set for the two direct calls and put back before any event is sent, so that the events below
    // run with what the module sets itself.
    const ScopedValue current(gChart, scene.chart.globals.get());
    // Document units are 1024 to a pixel and v falls going down the page: this rectangle spans
    // pixels 10 to 20 both ways, the next one 30 to 40.
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-10240, 10240, -20480, 20480}, 0)),
              kNoErr);
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-30720, 30720, -40960, 40960}, 0)),
              kNoErr);
  }
  const Point title = scene.Title(kChartEditMenu).Centre();
  scene.user.Click(scene.Global(title))
      .WaitTicks(10)
      .Screenshot("chart_form_area_edit_menu")
      .ClickAt([]() -> std::optional<Point> {
        // The point is worked out when the step is reached, since the panel exists only while the
        // menu is open.
        layer::MenuPanel* panel = layer::OpenMenuPanel();
        if (!panel) return std::nullopt;
        return panel->ItemRect(kEditSelectAllItem).Centre();
      });
  scene.Run();
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->members.size(), 2u) << "Select All ran";

  // The size box, released inside, opens the area in a window of its own until that is closed.
  scene.user.Click(scene.Global({401, 16}))
      .WaitUntil([&] { return area.ownWindow != nullptr; }, "the area's own window")
      .Do([&] { EXPECT_EQ(area.displayMode, AreaDisplayMode::kOwnWindow); })
      .ClickAt([&] { return CloseBoxOf(area.ownWindow); });
  scene.Run();
  // The mode checked in the Do step was that of the open window; closing it must clear the window
  // and bring back the interactive mode.
  EXPECT_FALSE(area.ownWindow);
  EXPECT_FALSE(area.openRequested());
  EXPECT_EQ(area.displayMode, AreaDisplayMode::kInteractive);

  // A click in the band of an area that may not be edited is ignored.
  area.options.editingAllowed = false;
  // The selection left by Select All is dropped first, or the check below could not tell a refused
  // click from an old selection.
  area.selection.reset();
  scene.user.Click(scene.Global(title)).WaitTicks(40);
  scene.Run();
  EXPECT_FALSE(area.selection);
}

// The id of the menu that is open, 0 for none.
int OpenMenuId() {
  const layer::MenuPanel* panel = layer::OpenMenuPanel();
  return panel ? panel->GetMenu().id : 0;
}

TEST(FormArea, MovingAlongTheBandOpensTheNeighboursMenu) {
  FormScene scene;
  ChartArea& area = *scene.area;
  {
    const ScopedValue current(gChart, scene.chart.globals.get());
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-10240, 10240, -20480, 20480}, 0)),
              kNoErr);
  }
  // Makes a condition for WaitUntil. The index is captured by value because the condition is run
  // later, when this call has returned.
  const auto menuOpen = [](int menu) {
    return [menu] { return OpenMenuId() == kChartMenuBase + menu; };
  };
  // With the button up: File opens, and stays open while the mouse is off the band and the menu;
  // then Text as the mouse reaches it, with its submenus in the layer's list; then Edit, whose
  // Select All is chosen.
  scene.user.Click(scene.Global(scene.Title(kChartFileMenu).Centre()))
      .WaitUntil(menuOpen(kChartFileMenu), "the File menu")
      .MoveMouse(scene.Global({kAreaRect.right - 20, kAreaRect.bottom - 20}))
      .WaitTicks(10)
      .Do([] { EXPECT_EQ(OpenMenuId(), kChartMenuBase + kChartFileMenu); })
      .MoveMouse(scene.Global(scene.Title(kTextMenu).Centre()))
      .WaitUntil(menuOpen(kTextMenu), "the Text menu")
      .Do([] {
        // Runs while the menu is open, inside the module's handling of the click, so gChart is the
        // module's although the scoped value above has ended.
        EXPECT_EQ(TbxGetMenuHandle(kChartMenuBase + kFontMenu), gChart->menus[kFontMenu])
            << "its submenus, the module's own";
      })
      .Screenshot("chart_form_area_slid_to_text_menu")
      .MoveMouse(scene.Global(scene.Title(kChartEditMenu).Centre()))
      .WaitUntil(menuOpen(kChartEditMenu), "the Edit menu")
      .ClickAt([]() -> std::optional<Point> {
        layer::MenuPanel* panel = layer::OpenMenuPanel();
        if (!panel) return std::nullopt;
        return panel->ItemRect(kEditSelectAllItem).Centre();
      });
  scene.Run();
  ASSERT_TRUE(area.selection) << "Select All ran";
  EXPECT_FALSE(TbxGetMenuHandle(kChartMenuBase + kFontMenu)) << "the submenus went with the menu";
  EXPECT_EQ(OpenMenuId(), 0);

  // With the button down: a drag from File to Edit leaves Edit open on its release there.
  area.selection.reset();
  // The selection was cleared before this part, so a selection afterwards proves that the item was
  // chosen from the menu the drag left open.
  scene.user
      .Drag(scene.Global(scene.Title(kChartFileMenu).Centre()),
            scene.Global(scene.Title(kChartEditMenu).Centre()))
      .WaitUntil(menuOpen(kChartEditMenu), "the Edit menu after the drag")
      .ChoosePopUpItem(kEditSelectAllItem);
  scene.Run();
  EXPECT_TRUE(area.selection);

  // A disabled title is not opened: the band lets go.
  area.menus.entries[kTextMenu].enabled &= ~1u;
  area.selection.reset();
  // Edit is opened first because the slide along the band starts from an open menu. Reaching the
  // disabled Text title closes Edit and opens nothing, so no item runs and the selection stays
  // empty.
  scene.user.Click(scene.Global(scene.Title(kChartEditMenu).Centre()))
      .WaitUntil(menuOpen(kChartEditMenu), "the Edit menu")
      .MoveMouse(scene.Global(scene.Title(kTextMenu).Centre()))
      .WaitUntil([] { return OpenMenuId() == 0; }, "no menu");
  scene.Run();
  EXPECT_FALSE(area.selection);
}

TEST(FormArea, TheBandsSubmenusAreTheModulesOwnPalettes) {
  FormScene scene;
  // Paint's first item opens the fill patterns: the module's palette, drawn as its grid.
  scene.user.Click(scene.Global(scene.Title(kPaintMenu).Centre()))
      .WaitUntil([] { return OpenMenuId() == kChartMenuBase + kPaintMenu; }, "the Paint menu")
      .Key(kDownArrowKey)
      .Key(kRightArrowKey)
      .WaitUntil([] { return OpenMenuId() == kChartMenuBase + kFillPatternMenu; },
                 "the fill patterns")
      .Do([] {
        const Menu& patterns = layer::OpenMenuPanel()->GetMenu();
        EXPECT_TRUE(patterns.definition) << "the palette, not a list of texts";
        // Addresses are compared: the submenu has to be the module's own Menu object, not one that
        // looks like it.
        EXPECT_EQ(&patterns, gChart->menus[kFillPatternMenu]);
      })
      .Screenshot("chart_form_area_fill_patterns")
      .Key(kEscapeKey)
      .Key(kEscapeKey);
  // The Paint menu and its submenu are both open at the end of the script, hence its two Escapes.
  scene.Run();
  EXPECT_EQ(OpenMenuId(), 0);
}

TEST(FormArea, TheHostsEditEventsRunTheEditMenuAndSetTheHostsMenu) {
  FormScene scene;
  ChartArea& area = *scene.area;
  {
    const ScopedValue current(gChart, scene.chart.globals.get());
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-10240, 10240, -20480, 20480}, 0)),
              kNoErr);
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord({-30720, 30720, -40960, 40960}, 0)),
              kNoErr);
  }
  // The host's clip is its own again after each event.
  TbxClipRect({0, 0, 50, 60});
  // Edit commands are numbered from kChartEditUndo: 0 is undo, 4 clear and 5 select all. This one
  // arrives under a clip that covers just a corner of the area, and the update after it draws
  // under the same clip.
  scene.Send({kChartEditUndo + 5, 0});  // select all
  scene.Send({kChartUpdate, 0});
  EXPECT_EQ(TbxGetClip(), Region(Rect{0, 0, 50, 60}));
  // The clip is opened wide again so that later drawing is not cut to the small corner.
  TbxClipRect(kWideOpenRect);
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->members.size(), 2u);
  scene.Send({kChartEditUndo + 4, 0});  // clear
  EXPECT_TRUE(area.objects.empty());
  scene.Send({kChartEditUndo, 0});  // undo
  EXPECT_EQ(area.objects.size(), 2u);

  // The host's menu takes the enabling of the Edit items.
  Menu* host = TbxNewMenu(300, "Edit");
  TbxAppendMenu(host, "Undo;-;Cut;Copy;Paste;Clear;Select All");
  // Bit 0 enables the menu and bit n its item n, so Copy and Select All alone are on.
  area.menus.entries[kChartEditMenu].enabled = 1u | 1u << kEditCopyItem | 1u << kEditSelectAllItem;
  scene.Send({kChartApplyHostMenu, host->reference});
  // Items count from 1 but the vector from 0. Item 2, the separator, is left out.
  for (const auto& [item, enabled] : {std::pair{1, false}, std::pair{3, false}, std::pair{4, true},
                                      std::pair{5, false}, std::pair{6, false}, std::pair{7, true}})
    EXPECT_EQ(host->items[size_t(item - 1)].enabled, enabled) << item;

  // An area that may not be edited copies, but neither clears nor takes keys.
  scene.Send({kChartEditUndo + 5, 0});
  area.options.editingAllowed = false;
  scene.Send({kChartEditUndo + 4, 0});
  EXPECT_EQ(area.objects.size(), 2u);
  scene.Send({kChartEditCopy, 0});
  EXPECT_EQ(scene.chart.globals->clipboard.objects.size(), 2u);
  EXPECT_EQ(scene.chart.Send({kChartKeyDown, 'a'}, scene.id, kAreaRect).message, kReplyKeyNotTaken);
  TbxDisposeMenu(host);
}

TEST(FormArea, ACompactAreaOpensItsOwnWindowWhenClicked) {
  FormScene scene;
  // Set before the area is made, because the display mode is already settled when NewArea returns.
  scene.chart.globals->preferences.options |= kPreferCompactSmallAreas;
  constexpr Rect kSmall{20, 20, 80, 180};
  ObjectId id = scene.chart.NewArea(1, kSmall, "Small");
  ChartArea& area = *scene.chart.Area(id);
  ASSERT_EQ(area.displayMode, AreaDisplayMode::kCompact);
  // The scene's own Send would address the first area with its larger rectangle; this one carries
  // the small area's id, rectangle and name.
  const auto send = [&](ChartEvent event) { return scene.chart.Send(event, id, kSmall, "Small"); };
  EXPECT_EQ(send({kChartKeyDown, 'a'}).message, kReplyKeyNotTaken);
  EXPECT_EQ(send({kChartNextPage, 7}).message, 0);
  send({kChartUpdate, 0});
  // The inset of 8 keeps the placeholder's edge out of the count, so the black found is inside it.
  EXPECT_GT(CountPixels(scene.Pixels(), kSmall.Inset(8), kBlackPixel), 10) << "the name";
  SaveScreenshot(scene.Pixels(), "chart_compact_area");

  // A click that leaves the placeholder before the release does nothing; one released inside
  // opens the area in a window of its own.
  scene.user.Drag(scene.Global(kSmall.Centre()), scene.Global({300, 200}));
  // The small area lies on top of the scene's area, and scene.Run would give the click to that
  // one; hence a handler of its own.
  scene.user.Run([&](const EventRecord& event) {
    if (event.what == kMouseDown) send({kChartMouseDown, 0, 0, TbxGlobalToLocal(event.where)});
  });
  EXPECT_FALSE(area.ownWindow);
  scene.user.Click(scene.Global(kSmall.Centre()))
      .WaitUntil([&] { return area.ownWindow != nullptr; }, "the area's own window")
      .ClickAt([&] { return CloseBoxOf(area.ownWindow); });
  scene.user.Run([&](const EventRecord& event) {
    if (event.what == kMouseDown) send({kChartMouseDown, 0, 0, TbxGlobalToLocal(event.where)});
  });
  EXPECT_FALSE(area.ownWindow);
  EXPECT_TRUE(area.active);
  EXPECT_EQ(area.displayMode, AreaDisplayMode::kCompact);
}

TEST(FormArea, TheSelectionsHandlesShowOnlyWhileTheAreaIsActive) {
  FormScene scene;
  ChartArea& area = *scene.area;
  {
    const ScopedValue current(gChart, scene.chart.globals.get());
    // Converted from window coordinates, so the object lies in the view wherever the document is
    // scrolled.
    const DocRect place = ScreenToDocRect(area, {120, 100, 170, 200});
    EXPECT_EQ(AddObjectToArea(area, NewShapeObjectRecord(place, 0)), kNoErr);
  }
  scene.Send({kChartEditUndo + 5, 0});  // select all
  scene.Send({kChartUpdate, 0});
  const Rect view = area.viewRect;
  // Counts the object's own black as well as the handles', so the tests compare counts rather than
  // expect a number.
  const auto handlePixels = [&] { return CountPixels(scene.Pixels(), view, kBlackPixel); };
  const int active = handlePixels();
  SaveScreenshot(scene.Pixels(), "chart_form_area_handles");
  scene.Send({kChartDeactivate, 0});
  const int inactive = handlePixels();
  EXPECT_LT(inactive, active) << "the handles went";
  scene.Send({kChartActivate, 0});
  // No update is sent in between: deactivating and activating must themselves redraw, and give
  // back exactly the same number of black pixels.
  EXPECT_EQ(handlePixels(), active) << "and came back";
}

TEST(FormArea, TheScrollBarsShowOnlyWhileTheHostsWindowIsTheAreas) {
  FormScene scene;
  ChartArea& area = *scene.area;
  area.hostWindowRef = 7;  // as the host named its window at the last update
  ASSERT_TRUE(area.hScrollBar && area.vScrollBar);
  // The third field, the time in a mouse-down, carries the window's reference here. 8 is not the
  // area's 7, so its bars hide; 7 shows them again.
  scene.Send({kChartHostWindow, 0, 8});
  EXPECT_FALSE(area.hScrollBar->visible);
  EXPECT_FALSE(area.vScrollBar->visible);
  scene.Send({kChartHostWindow, 0, 7});
  EXPECT_TRUE(area.hScrollBar->visible);
  EXPECT_TRUE(area.vScrollBar->visible);
}

TEST(FormArea, TheFirstEventTitlesTheArea) {
  FormScene scene;
  EXPECT_EQ(scene.area->documentName.View(), "Chart") << "a form area: its field's name";
  ObjectId id = scene.chart.NewArea(-1, {0, 0, 200, 400}, "");
  ChartArea& own = *scene.chart.Area(id);
  EXPECT_TRUE(own.documentName.empty());
  // The host hears the services negated.
  const int16_t titleCall = -int16_t(HostService::kAreaTitle);
  // Forgets the calls made while the area was created, so the counts below begin with the first
  // idle event.
  scene.chart.host.calls.clear();
  scene.chart.Send({kChartIdle, 0}, id);
  EXPECT_FALSE(own.documentName.empty()) << "an area in a window of its own: a new one's title";
  EXPECT_EQ(std::ranges::count(scene.chart.host.calls, titleCall), 1);
  scene.chart.Send({kChartIdle, 0}, id);
  EXPECT_EQ(std::ranges::count(scene.chart.host.calls, titleCall), 1) << "only the first";
}

TEST(FormArea, TheCursorFollowsTheTool) {
  FormScene scene;
  ChartArea& area = *scene.area;
  const Point inside = area.viewRect.Centre();
  const Cursor* cross = TbxGetCursor(kToolCursorId);
  ASSERT_NE(cross, nullptr);
  area.settings.currentTool = kRectangleTool;
  scene.Send({kChartCursor, 0, 0, inside});
  EXPECT_EQ(layer::ProgramCursor(), *cross);
  scene.Send({kChartCursor, 0, 0, {100, 15}});
  EXPECT_EQ(layer::ProgramCursor(), kArrowCursor) << "over the band";
  area.settings.currentTool = kArrowTool;
  scene.Send({kChartCursor, 0, 0, inside});
  EXPECT_EQ(layer::ProgramCursor(), kArrowCursor);
  area.settings.currentTool = kTextTool;
  scene.Send({kChartCursor, 0, 0, inside});
  EXPECT_EQ(layer::ProgramCursor(), *cross) << "no text being typed in";

  // After an update the active area sets the cursor for where the mouse is.
  area.settings.currentTool = kRectangleTool;
  scene.user.MoveMouse(scene.Global(inside));
  scene.Run();
  // Sets a wrong cursor on purpose: the cross found afterwards can only come from the update, with
  // the mouse still resting in the view.
  TbxSetCursor(kArrowCursor);
  scene.Send({kChartUpdate, 0});
  EXPECT_EQ(layer::ProgramCursor(), *cross);
}

TEST(FormArea, APrintOnlyAreaPrintsInBandsOfItsRectangle) {
  StartedChart chart;
  const TestCanvas canvas(200, 400);
  const Rect band{0, 0, 100, 200};
  ObjectId id = 0;
  chart.Send({kChartCreate, 0, 1, {}, 0}, id, band);  // modifiers 0: only printed
  ChartArea* area = chart.Area(id);
  ASSERT_TRUE(area);
  ASSERT_EQ(area->displayMode, AreaDisplayMode::kPrintOnly);
  {
    // A filled rectangle 250 pixels high and 50 wide.
    const ScopedValue current(gChart, chart.globals.get());
    EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord({0, 0, -250 * 1024, 50 * 1024}, 0)),
              kNoErr);
    auto& shape = std::get<RectangleData>(area->objects.back()->data);
    shape.fill = {.kind = 1, .colour = 0, .pattern = {0x27, 0x10}};
  }
  std::vector<int32_t> heights;
  EXPECT_EQ(chart.Send({kChartBeginPrinting, 7}, id, band).message, 0);
  // Four requests are expected, the last answering 0. The limit of five ends the loop even if 0
  // never comes, and the comparison of heights then fails.
  for (int page = 0; page < 5; ++page) {
    // The reply is the height still to print, counted before this band: 250, 150, 50, then 0, with
    // bands of 100.
    const int32_t height = chart.Send({kChartNextPage, 0}, id, band).message;
    heights.push_back(height);
    if (height == 0) break;
    // Without this the previous band would still be on the canvas and hide a short last one.
    TbxEraseRect(canvas.portRect);
    chart.Send({kChartPrintPage, 0}, id, band);
    // Each band shows its part of the rectangle from the band's top.
    EXPECT_EQ(canvas.At(10, 1), kBlackPixel) << page;
    // The third band, page 2, has min(100, 250 - 200) = 50 rows of ink: row 48 is black and row 51
    // white. In the full bands row 101 is white because it lies below the band.
    const int inked = std::min(100, 250 - page * 100);
    EXPECT_EQ(canvas.At(10, inked - 2), kBlackPixel) << page;
    EXPECT_EQ(canvas.At(10, inked + 1), kWhitePixel) << page;
    EXPECT_EQ(canvas.At(10, 150), kWhitePixel) << "nothing outside the rectangle";
  }
  EXPECT_EQ(heights, (std::vector<int32_t>{250, 150, 50, 0}));
  // The 0 ended the run, so the next request starts over at the full height without another begin
  // event.
  EXPECT_EQ(chart.Send({kChartNextPage, 0}, id, band).message, 250) << "a new run starts";
}

TEST(FormArea, AMovedAreaKeepsItsDocumentPosition) {
  FormScene scene;
  ChartArea& area = *scene.area;
  const DocPoint position = area.settings.position;
  const Rect view = area.viewRect;
  ASSERT_TRUE(area.hScrollBar && area.vScrollBar);
  const Rect hBar = area.hScrollBar->rect, vBar = area.vScrollBar->rect;
  // Moved takes h first: 20 to the right and 5 down. The view and its origin follow by the same
  // amount, while the document position stays, so the same part of the page is shown.
  scene.Send({kChartIdle, 0}, kAreaRect.Moved(20, 5));
  EXPECT_EQ(area.viewRect, view.Moved(20, 5));
  EXPECT_EQ(area.settings.origin, (Point{view.left + 20, view.top + 5}));
  EXPECT_EQ(area.settings.position, position);
  EXPECT_EQ(area.hScrollBar->rect, hBar.Moved(20, 5)) << "the area's own bars go with it";
  EXPECT_EQ(area.vScrollBar->rect, vBar.Moved(20, 5));
  // The top left corner is where the last event put it, but the size grows from 280 x 400 to 300 x
  // 420. The content then ends one pixel inside the new bottom, at 314.
  scene.Send({kChartIdle, 0}, Rect{15, 30, 315, 450});
  EXPECT_EQ(area.contentRect.bottom, 314) << "a new size lays the area out again";
}

// The form's area has bars of its own, 13 pixels wide along its content, drawn with it; a click
// in an arrow scrolls the view, and the bars go when the area closes.
TEST(FormArea, ItsScrollBarsAreDrawnAndScrollTheView) {
  FormScene scene;
  ChartArea& area = *scene.area;
  ASSERT_NE(area.vScrollBar, nullptr);
  ASSERT_NE(area.hScrollBar, nullptr);
  Control& vertical = *area.vScrollBar;
  const Rect& content = area.contentRect;
  // The bar overlaps the frame by one pixel at the top and right: with content.right at 409 it
  // spans 397 to 410, 13 pixels. It stops 11 above the content's bottom, short of the corner, and
  // the view ends where it begins.
  EXPECT_EQ(vertical.rect,
            (Rect{content.top - 1, content.right - 12, content.bottom - 11, content.right + 1}));
  EXPECT_EQ(area.hScrollBar->rect.bottom, content.bottom + 1);
  EXPECT_EQ(area.viewRect.right, content.right - 12);
  EXPECT_TRUE(vertical.IsActive()) << "the area is active";
  EXPECT_GT(vertical.maximum, 4) << "the page is higher than the view";
  const Rect bar = vertical.rect.Inset(1);
  // A bar never drawn would be all white and the count equal to its area, so any other pixel makes
  // this hold.
  EXPECT_LT(CountPixels(scene.Pixels(), bar, kWhitePixel), bar.Width() * bar.Height()) << "drawn";
  SaveScreenshot(scene.Pixels(), "chart_form_area_scroll_bars");

  const DocPoint start = area.settings.position;
  const int value = vertical.value;
  // Six pixels above the bar's lower end and midway across; the hit test below confirms that this
  // is the down arrow before the click relies on it.
  const Point arrow{(vertical.rect.left + vertical.rect.right) / 2, vertical.rect.bottom - 6};
  ASSERT_EQ(TbxTestControl(&vertical, arrow), kInDownButton);
  scene.user.Click(scene.Global(arrow)).WaitTicks(40);
  scene.Run();
  EXPECT_EQ(vertical.value, value + 4);
  // The four steps scroll 32 pixels, 8 a step, and v falls because the document's v decreases down
  // the page. The maximum was checked to be above 4, so the range leaves room for the steps.
  EXPECT_EQ(area.settings.position.v, start.v - 32 * kDocUnitsPerPixel);
  EXPECT_EQ(area.settings.position.h, start.h);

  // An inactive area's bars are drawn without their parts.
  scene.Send({kChartDeactivate, 0});
  EXPECT_FALSE(vertical.IsActive());

  // The ids are copied before the close: looking one up tells whether its control is gone, which a
  // kept pointer or reference could not.
  const std::array<ObjectId, 2> bars = area.formScrollBarIds;
  scene.Send({kChartClose, 0});
  EXPECT_EQ(FindById<Control>(bars[0]), nullptr);
  EXPECT_EQ(FindById<Control>(bars[1]), nullptr);
}

}  // namespace
}  // namespace zq::test

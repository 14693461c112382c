#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "chart/editor/area_clicks.h"
#include "chart/editor/area_window.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/common_attributes.h"
#include "chart/editor/links.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/palette_menus.h"
#include "chart/editor/selection_handles.h"
#include "chart/editor/selection_setters.h"
#include "chart/editor/tool_palette.h"
#include "chart/editor/tracking.h"
#include "chart/editor/view_options.h"
#include "chart/events/form_area.h"
#include "chart/module/module_resources.h"
#include "chart/module/new_area.h"
#include "chart/objects/attribute_walkers.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/chart_fitting.h"
#include "chart/view/coordinates.h"
#include "chart/view/module_colours.h"
#include "chart/view/rulers.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "chart/window/busy_cursor.h"
#include "chartengine/chart_kinds.h"
#include "chartengine/kinds2d/pie_chart.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/files/paths.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/port.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/system/scoped.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/internal/menu_panel.h"
#include "platform/ui/menus.h"
#include "platform/ui/scrap.h"
#include "platform/ui/traps.h"
#include "platform/ui/windows.h"
#include "support/chart/chart_data.h"
#include "support/chart/started_chart.h"
#include "support/screenshot.h"
#include "support/scripted_user.h"
#include "support/temp_folder.h"
#include "support/tool_resources.h"

namespace zq::test {
namespace {

constexpr Rect kAreaRect{0, 0, 300, 400};

// A form window holding one chart area, driven as the host drives it: the form passes each
// mouse-down and key of the area on to the module, which tracks the mouse itself.
class EditorScene {
 public:
  EditorScene() {
    window_ = TbxNewWindow({.bounds = Rect::FromSize({60, 40}, 400, 300), .title = "Form"});
    TbxSetPort(window_);
    id = chart.NewArea(1, kAreaRect);
    area = chart.Area(id);
    Send({kChartActivate, 0});
    Send({kChartUpdate, 0});
  }
  // The chart's globals go with the scene, whether or not its own window was opened.
  ~EditorScene() {
    gChart = nullptr;
    TbxDisposeWindow(window_);
  }

  void Send(ChartEvent event) { chart.Send(event, id, kAreaRect); }
  Point Global(Point local) const { return local + window_->ContentRect().TopLeft(); }

  // Opens the area in a window of its own, whose loop runs the script until it closes the window.
  void RunInOwnWindow() {
    gChart = chart.globals.get();
    EXPECT_EQ(DispatchMenuCommand(*area, kChartFileMenu, kFileOwnWindowItem), 0);
    EXPECT_TRUE(user.IsDone());
  }

  // Runs the script, handing the area its events.
  void Run() {
    user.Run([&](const EventRecord& event) {
      if (event.what == kMouseDown) {
        Send({kChartMouseDown, 0, int32_t(event.when), TbxGlobalToLocal(event.where),
              event.modifiers});
      } else if (event.what == kKeyDown || event.what == kAutoKey) {
        Send({kChartKeyDown, int32_t(event.message), int32_t(event.when), {}, event.modifiers});
      }
    });
  }
  void Drag(Point from, Point to, Modifiers modifiers = 0) {
    user.Drag(Global(from), Global(to), modifiers);
    Run();
  }
  void Click(Point at, Modifiers modifiers = 0) {
    user.Click(Global(at), modifiers).WaitTicks(40);  // no double click with the next
    Run();
  }
  // A shape made through the commands' route: objects added to the area, selected or not.
  DrawObject* AddRect(Rect screen, bool selected = false) {
    EXPECT_EQ(AddObjectToArea(*area, NewShapeObjectRecord(ScreenToDocRect(*area, screen), 0)),
              kNoErr);
    DrawObject* object = area->objects.back().get();
    ApplyDefaultShapeAttributes(*area, *object);
    object->Set(kObjectSelected, selected);
    RebuildSelection(*area);
    return object;
  }
  // A line added to the area as the selection alone, and drawn.
  DrawObject& AddSelectedLine(DocPoint start, DocPoint end) {
    EXPECT_EQ(AddObjectToArea(*area, NewLineObject(start, end)), kNoErr);
    DrawObject& object = *area->objects.back();
    ApplyDefaultShapeAttributes(*area, object);
    object.Set(kObjectSelected, true);
    RebuildSelection(*area);
    Send({kChartUpdate, 0});
    return object;
  }
  // A styled text object added to the area, and the selection when `selected`.
  DrawObject& AddText(const char* characters, bool selected = false) {
    TextEdit* record = NewStyledTextRecord({0, 0, 100, 200}, {0, 0, 100, 200});
    SetTextRecordText(characters, record);
    EXPECT_EQ(AddObjectToArea(*area,
                              NewTextObjectRecord(OwnedTextRecord(record), {0, 0, -40960, 204800})),
              kNoErr);
    DrawObject& text = *area->objects.back();
    if (selected) {
      text.Set(kObjectSelected, true);
      RebuildSelection(*area);
    }
    return text;
  }
  Rect ScreenRectOf(const DrawObject& object) const {
    return DocToScreenRect(*area, object.bounds);
  }
  const BitMap& Pixels() const { return window_->portBits; }
  Pixel At(Point local) const { return PixelAt(Pixels(), local); }
  // The area's view as text, one character a pixel.
  std::string ViewPixels() const { return PixelsAsText(Pixels(), area->viewRect); }

  const ToolResources resources;
  ScriptedUser user{{640, 480}};
  StartedChart chart;
  ObjectId id = 0;
  ChartArea* area = nullptr;

 private:
  Window* window_ = nullptr;
};

TEST(ChartEditor, DraggingWithTheRectangleToolMakesOneAndLeavesNoTrace) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point from = area.viewRect.TopLeft() + Point{40, 30};
  const Point to = from + Point{100, 60};

  // A bare click makes nothing.
  SetCurrentTool(area, kRectangleTool);
  scene.Click(from);
  EXPECT_TRUE(area.objects.empty());
  EXPECT_EQ(area.settings.currentTool, kArrowTool) << "the tool falls back to the arrow";

  SetCurrentTool(area, kRectangleTool);
  scene.Drag(from, to);
  ASSERT_EQ(area.objects.size(), 1u);
  const DrawObject& made = *area.objects.front();
  EXPECT_EQ(made.type, DrawObjectType::kRectangle);
  EXPECT_EQ(scene.ScreenRectOf(made), (Rect{from.v, from.h, to.v, to.h}));
  EXPECT_TRUE(made.Has(kObjectSelected));
  EXPECT_EQ(area.settings.currentTool, kArrowTool);
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsAdded);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsAdded);
  SaveScreenshot(scene.Pixels(), "chart_editor_new_rectangle");

  // What the window shows is what drawing the area afresh shows: no rubber band is left.
  const std::string shown = scene.ViewPixels();
  TbxEraseRect(area.viewRect);
  DrawAreaContents(area, area.viewRect);
  EXPECT_EQ(scene.ViewPixels(), shown);
  EXPECT_EQ(scene.At(from + Point{30, 0}), kBlackPixel) << "the rectangle's top edge";

  // Undo takes it away, redo brings it back.
  EXPECT_EQ(DispatchMenuCommand(area, kChartEditMenu, kEditUndoItem), 0);
  EXPECT_TRUE(area.objects.empty());
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(area.objects.size(), 1u);
}

TEST(ChartEditor, ALineToolDragWithShiftSnapsToTheNearestOf45Degrees) {
  // 30 degrees goes to 45, 10 degrees to the horizontal, 80 to the vertical.
  const struct {
    int32_t h, v, wantH, wantV;
  } cases[] = {{1000, 577, 1000, 1000},
               {1000, 176, 1000, 0},
               {176, -1000, 0, -1000},
               {-1000, 577, -1000, 1000},
               {0, 0, 0, 0}};
  for (const auto& c : cases) {
    int32_t h = c.h, v = c.v;
    ConstrainTo45Degrees(0, 0, h, v);
    EXPECT_EQ(h, c.wantH) << c.h << ", " << c.v;
    EXPECT_EQ(v, c.wantV) << c.h << ", " << c.v;
  }

  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point from = area.viewRect.TopLeft() + Point{20, 100};
  SetCurrentTool(area, kLineTool);
  scene.Drag(from, from + Point{100, -58}, kShiftKey);  // 30 degrees up
  ASSERT_EQ(area.objects.size(), 1u);
  const auto& line = std::get<LineData>(area.objects.front()->data);
  EXPECT_EQ(line.end.h - line.start.h, line.end.v - line.start.v) << "45 degrees";
}

TEST(ChartEditor, ClicksSelectShiftClicksToggleAndTheMarqueeWorksBothWays) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* left = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80});
  DrawObject* right = scene.AddRect({o.v + 20, o.h + 120, o.v + 60, o.h + 180});
  scene.Send({kChartUpdate, 0});

  scene.Click(o + Point{35, 20});  // on the left one's top edge
  EXPECT_TRUE(left->Has(kObjectSelected));
  EXPECT_FALSE(right->Has(kObjectSelected));
  scene.Click(o + Point{150, 60}, kShiftKey);  // the right one's bottom edge: added
  EXPECT_TRUE(right->Has(kObjectSelected));
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->members.size(), 2u);
  SaveScreenshot(scene.Pixels(), "chart_editor_selection_handles");
  scene.Click(o + Point{35, 20}, kShiftKey);  // the left one again: dropped
  EXPECT_FALSE(left->Has(kObjectSelected));

  // Command-clicking an unselected object selects it and does not drag it.
  scene.Click(o + Point{300, 230});
  ASSERT_FALSE(area.selection);
  const Rect before = scene.ScreenRectOf(*right);
  scene.Drag(o + Point{130, 60}, o + Point{170, 80}, kCommandKey);
  EXPECT_TRUE(right->Has(kObjectSelected));
  EXPECT_EQ(scene.ScreenRectOf(*right), before);

  // Inside an unfilled rectangle there is nothing to hit: the click deselects.
  area.objects.front()->Set(kObjectSelected, true);
  std::get<RectangleData>(left->data).fill.kind = 0;
  scene.Click(o + Point{50, 40});
  EXPECT_FALSE(area.selection);

  // A marquee round the left one only, dragged either way.
  for (const bool backwards : {false, true}) {
    const Point a = o + Point{10, 10}, b = o + Point{100, 80};
    scene.Drag(backwards ? b : a, backwards ? a : b);
    ASSERT_TRUE(area.selection) << backwards;
    EXPECT_EQ(area.selection->members, std::vector<DrawObject*>{left}) << backwards;
    scene.Click(o + Point{300, 230});  // empty: everything deselected
    EXPECT_FALSE(area.selection);
  }
}

TEST(ChartEditor, MovesAndResizesByTheMouseUndoAndRedo) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  scene.Send({kChartUpdate, 0});
  const Rect start = scene.ScreenRectOf(*box);

  // Dragging the body moves it by the mouse's offset.
  scene.Drag(o + Point{35, 20}, o + Point{65, 50});
  EXPECT_EQ(scene.ScreenRectOf(*box), start.Moved(30, 30));
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsMoved);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsMoved);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(scene.ScreenRectOf(*box), start);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(scene.ScreenRectOf(*box), start.Moved(30, 30));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(scene.ScreenRectOf(*box), start);

  // The bottom-right handle resizes it.
  const Point corner = start.BottomRight() - Point{0, 0};
  scene.Drag(corner, corner + Point{40, 20});
  EXPECT_EQ(scene.ScreenRectOf(*box),
            (Rect{start.top, start.left, start.bottom + 20, start.right + 40}));
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsResized);
  EXPECT_EQ(UndoMenuText(area).list, kUndoTexts);
  EXPECT_EQ(UndoMenuText(area).item, 5);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(scene.ScreenRectOf(*box), start);
  EXPECT_EQ(UndoMenuText(area).list, kRedoTexts);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(scene.ScreenRectOf(*box).BottomRight(), (start.BottomRight() + Point{40, 20}));

  // A click without a move changes nothing and records nothing.
  CommitUndoState(area);
  scene.Click(o + Point{35, 20});
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);
}

// A resize by the keys that would leave the object off the page changes nothing and says why.
TEST(ChartEditor, AKeyResizeOffThePageChangesNothingAndSaysWhy) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  gChart = scene.chart.globals.get();
  // It touches the page's left edge: narrower, it would lie beside the page.
  OffsetObject(*box, area.settings.documentRect.left - box->bounds.right, 0);
  RecomputeSelectionBounds(area);
  const DocRect edge = box->bounds;
  EXPECT_TRUE(HandleAreaKeyDown(area, kLeftArrowKey, kCommandKey));
  EXPECT_EQ(box->bounds, edge);
  ASSERT_EQ(scene.chart.host.alerts.size(), 1u);
  EXPECT_EQ(scene.chart.host.alerts[0], "The objects would leave the page.");
}

// Command-Left and Command-Up take one pixel off the selection's width or height from its
// bottom-right corner, but never the last one: a side of one pixel stays as it is.
TEST(ChartEditor, AKeyResizeNeverTakesTheLastPixelOfASide) {
  struct Case {
    char key;
    int width, height;  // pixels
    bool narrows;
  };
  const Case cases[] = {{kLeftArrowKey, 2, 10, true},
                        {kLeftArrowKey, 1, 10, false},
                        {kUpArrowKey, 10, 2, true},
                        {kUpArrowKey, 10, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.key) << " " << c.width << " x " << c.height);
    EditorScene scene;
    ChartArea& area = *scene.area;
    const Point o = area.viewRect.TopLeft() + Point{20, 20};
    DrawObject* box = scene.AddRect({o.v, o.h, o.v + c.height, o.h + c.width}, true);
    gChart = scene.chart.globals.get();
    const Rect before = scene.ScreenRectOf(*box);
    HandleAreaKeyDown(area, c.key, kCommandKey);
    const Rect after = scene.ScreenRectOf(*box);
    const int taken = c.narrows ? 1 : 0;
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.Width(), before.Width() - (c.key == kLeftArrowKey ? taken : 0));
    EXPECT_EQ(after.Height(), before.Height() - (c.key == kUpArrowKey ? taken : 0));
  }
}

// The colour menus' items: on a screen of 8 colours or fewer, items 1 to 7 are the classic black,
// red, green, blue, cyan, magenta and yellow; with more colours, item n is the palette's entry
// n - 1, and no item lies before the first entry or past the last.
TEST(ChartEditor, TheColourMenusItemsAreTheClassicColoursOrThePalettes) {
  ChartArea area;
  ChartModuleGlobals globals;
  const ScopedValue<ChartModuleGlobals*> current(gChart, &globals);
  globals.screenColourCount = 8;
  const int32_t classic[] = {33, 205, 341, 409, 273, 137, 69};
  for (int item = 1; item <= 7; ++item) {
    PackedColour colour = 1;
    EXPECT_TRUE(GetMenuItemColour(area, item, colour)) << item;
    EXPECT_EQ(colour, ClassicColourToPacked(classic[item - 1])) << item;
  }
  PackedColour colour = 1;
  EXPECT_FALSE(GetMenuItemColour(area, 0, colour));

  globals.screenColourCount = kMostMenuColours;
  const Palette& palette = StandardPalette();
  const int last = int(palette.size());
  for (const int item : {0, last + 1}) EXPECT_FALSE(GetMenuItemColour(area, item, colour)) << item;
  for (const int item : {1, last}) {
    EXPECT_TRUE(GetMenuItemColour(area, item, colour)) << item;
    EXPECT_EQ(colour, RgbColorToPacked(palette[size_t(item - 1)])) << item;
  }
}

// Without a selection the attribute menus set the area's defaults, which the next object drawn
// takes.
TEST(ChartEditor, WithoutASelectionTheMenusSetTheAreasDefaults) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  ASSERT_FALSE(area.selection);
  AreaDocumentSettings& s = area.settings;
  const auto colour = [&](int item) {
    PackedColour packed = 0;
    EXPECT_TRUE(GetMenuItemColour(area, item, packed));
    return packed;
  };
  const int size = std::atoi(TbxGetMenuItemText(gChart->menus[kSizeMenu], 3).c_str());
  ASSERT_GT(size, 0);
  struct Case {
    const char* what;
    int menu, item;
    std::function<bool()> holds;
  } const cases[] = {
      {"a line width", kLineWidthMenu, 4, [&] { return s.defaultPen.width == kMenuLineWidths[3]; }},
      {"a pen colour", kPenColourMenu, 5, [&] { return s.defaultPen.colour == colour(5); }},
      {"the black pen", kPenPatternMenu, 3,
       [&] { return s.defaultPen.kind == 1 && s.defaultPen.Shade() == kDefaultShade; }},
      {"a pen pattern", kPenPatternMenu, 5,
       [&] { return s.defaultPen.kind == 2 && s.defaultPen.pattern != PatternBytes{}; }},
      {"no fill", kFillPatternMenu, 1, [&] { return s.defaultFill.kind == 0; }},
      {"the black fill", kFillPatternMenu, 3,
       [&] { return s.defaultFill.kind == 1 && s.defaultFill.Shade() == kDefaultShade; }},
      {"a fill colour", kFillColourMenu, 5, [&] { return s.defaultFill.colour == colour(5); }},
      {"arrows at both ends", kLineEndsMenu, 4, [&] { return s.defaultLineEnds == 3; }},
      {"centred text", kJustificationMenu, 2, [&] { return s.defaultJustification == 1; }},
      {"text to the right", kJustificationMenu, 3, [&] { return s.defaultJustification == -1; }},
      {"a text size", kSizeMenu, 3, [&] { return s.defaultText.size == size; }},
  };
  for (const Case& c : cases) {
    area.modified = false;
    EXPECT_EQ(DispatchMenuCommand(area, c.menu, c.item), 0) << c.what;
    EXPECT_TRUE(c.holds()) << c.what;
    EXPECT_TRUE(area.modified) << c.what;
  }
  DoAttributeMenuItem(area, kFillPatternMenu, 3);
  DoAttributeMenuItem(area, kLineWidthMenu, 4);
  const DrawObject* drawn = scene.AddRect({100, 100, 140, 160});
  const auto& rect = std::get<RectangleData>(drawn->data);
  EXPECT_EQ(rect.pen.width, kMenuLineWidths[3]);
  EXPECT_EQ(rect.fill.Shade(), kDefaultShade);
  EXPECT_EQ(rect.fill.colour, colour(5));
}

// A line's ends and a rectangle's corners changed on the selection are undone and redone by the
// Edit menu's Undo.
TEST(ChartEditor, LineEndsAndCornersAreUndoneAndRedone) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  const Point o = area.viewRect.TopLeft();
  struct Case {
    const char* what;
    std::function<DrawObject*()> make;
    std::function<void()> change;
    std::function<int32_t(const DrawObject&)> read;
  } const cases[] = {
      {"the line's ends",
       [&] {
         EXPECT_EQ(AddObjectToArea(area, NewLineObject(ScreenToDocPoint(area, o + Point{10, 10}),
                                                       ScreenToDocPoint(area, o + Point{90, 10}))),
                   kNoErr);
         DrawObject* line = area.objects.back().get();
         ApplyDefaultShapeAttributes(area, *line);
         line->Set(kObjectSelected, true);
         RebuildSelection(area);
         return line;
       },
       [&] { EXPECT_EQ(DispatchMenuCommand(area, kLineEndsMenu, 4), 0); },
       [](const DrawObject& object) { return int32_t(std::get<LineData>(object.data).arrows); }},
      {"the rectangle's corners",
       [&] {
         return scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
       },
       [&] { SetSelectionCornerRadius(area, 8 * kDocUnitsPerPixel); },
       [](const DrawObject& object) { return std::get<RectangleData>(object.data).corner; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    area.objects.clear();
    RebuildSelection(area);
    DrawObject* object = c.make();
    CommitUndoState(area);
    const int32_t before = c.read(*object);
    c.change();
    const int32_t after = c.read(*object);
    EXPECT_NE(after, before);
    DoEditMenuItem(area, kEditUndoItem);
    EXPECT_EQ(c.read(*object), before);
    DoEditMenuItem(area, kEditUndoItem);
    EXPECT_EQ(c.read(*object), after) << "redone";
  }
}

// Ungroup takes a nested group apart one level at a time; with Option held, every level at once.
// F3 copies, F4 pastes and F2 cuts, as the Edit menu does.
TEST(ChartEditor, UngroupWithOptionUndoesEveryLevelAndTheFunctionKeysEdit) {
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option);
    EditorScene scene;
    ChartArea& area = *scene.area;
    gChart = scene.chart.globals.get();
    const Point o = area.viewRect.TopLeft();
    ObjectList inner;
    for (const int left : {20, 60})
      inner.push_back(NewShapeObjectRecord(
          ScreenToDocRect(area, {o.v + 20, o.h + left, o.v + 40, o.h + left + 30}), 0));
    ObjectList outer;
    outer.push_back(NewGroupObject(std::move(inner)));
    outer.push_back(
        NewShapeObjectRecord(ScreenToDocRect(area, {o.v + 60, o.h + 20, o.v + 80, o.h + 50}), 0));
    ASSERT_EQ(AddObjectToArea(area, NewGroupObject(std::move(outer))), kNoErr);
    area.objects.front()->Set(kObjectSelected, true);
    RebuildSelection(area);
    constexpr int kUngroupItem = 9;
    scene.user.HoldKeys(option ? kOptionKey : 0)
        .Do([&] { EXPECT_EQ(DispatchMenuCommand(area, kArrangeMenu, kUngroupItem), 0); })
        .HoldKeys(0);
    scene.Run();
    const auto groups = std::ranges::count_if(
        area.objects, [](const auto& object) { return object->type == DrawObjectType::kGroup; });
    EXPECT_EQ(area.objects.size(), option ? 3u : 2u);
    EXPECT_EQ(groups, option ? 0 : 1);
  }

  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  const auto function = [&](int keyCode) {
    return HandleAreaKeyDown(area, keyCode << 8 | kFunctionKey, 0);
  };
  constexpr int kF2 = 120, kF3 = 99, kF4 = 118;
  EXPECT_TRUE(function(kF3));
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_TRUE(function(kF4));
  EXPECT_EQ(area.objects.size(), 2u) << "pasted";
  EXPECT_TRUE(function(kF2));
  EXPECT_EQ(area.objects.size(), 1u) << "the pasted copy cut";
  EXPECT_TRUE(function(kF4));
  EXPECT_EQ(area.objects.size(), 2u) << "and pasted again";
}

// The help key opens the module's help file, which 'ZHLP' names, through the desktop's opener;
// without the resource, or with one that is damaged, it beeps and is left to the caller. The layer
// gives the key as its own character or as a function key of the help key's code.
TEST(ChartEditor, TheHelpKeyOpensTheHelpFileThatTheResourceNamesOrBeeps) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const TempFolder folder;
  const ScopedDefaultVolume defaultVolume{*TbxOpenVolume(folder.Path())};
  ASSERT_EQ(TbxCreateResFile("help.rsr"), kNoErr);
  const ResFileRef file = TbxOpenResFile("help.rsr");
  ASSERT_NE(file, kNoResFile);
  const ScopeExit closed([&] { IgnoreError(TbxCloseResFile(file)); });
  // The opener notes the file it is given, in a file that appears whole.
  const std::filesystem::path openers = folder.Path() / "bin", opened = folder.Path() / "opened";
  std::filesystem::create_directory(openers);
  const std::string part = "'" + opened.native() + ".part'";
  const std::string script = "#!/bin/sh\necho \"$1\" > " + part + "\nexec /bin/mv " + part + " '" +
                             opened.native() + "'\n";
  test::WriteWholeFile(openers / "xdg-open", AsBytes(script));
  std::filesystem::permissions(openers / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  const ScopeExit restored([&] { setenv("PATH", path.c_str(), 1); });
  setenv("PATH", openers.c_str(), 1);

  constexpr int kHelpKeyCode = 114;
  const std::vector<SampledSound>& sounds = scene.user.Desktop().sounds;
  const auto press = [&](char key) {
    return HandleAreaKeyDown(area, kHelpKeyCode << 8 | uint8_t(key), 0);
  };
  for (const char key : {kHelpKey, kFunctionKey}) {
    SCOPED_TRACE(int(key));
    const size_t beeps = sounds.size();
    EXPECT_FALSE(press(key)) << "no help file named";
    EXPECT_EQ(sounds.size(), beeps + 1);
  }

  const auto name = [](const Bytes& bytes) {
    if (const RawHandle old = TbxGetResource("ZHLP"_cc, kChartHelpFile))
      IgnoreError(TbxRemoveResource(old));
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(bytes), "ZHLP"_cc, kChartHelpFile), kNoErr);
  };
  name(Bytes{9, 'c', 'h', 'a', 'r', 't', '.', 'h'});  // its length passes its end
  size_t beeps = sounds.size();
  EXPECT_FALSE(press(kHelpKey));
  EXPECT_EQ(sounds.size(), beeps + 1);
  EXPECT_FALSE(std::filesystem::exists(opened));

  name(Bytes{7, 'c', 'h', 'a', 'r', 't', '.', 'h'});
  beeps = sounds.size();
  EXPECT_TRUE(press(kFunctionKey));
  EXPECT_EQ(sounds.size(), beeps) << "no beep when the desktop took it";
  for (int wait = 0; wait < 100 && !std::filesystem::exists(opened); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Bytes given = test::ReadWholeFile(opened);
  EXPECT_EQ(std::string(given.begin(), given.end()), (ProgramFolder() / "chart.h").native() + "\n");

  // Without an opener the key is still taken, with a beep.
  std::filesystem::remove(openers / "xdg-open");
  beeps = sounds.size();
  EXPECT_TRUE(press(kHelpKey));
  EXPECT_EQ(sounds.size(), beeps + 1);

  // The function keys are the function keys still.
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  constexpr int kF3 = 99;
  EXPECT_TRUE(HandleAreaKeyDown(area, kF3 << 8 | kFunctionKey, 0));
}

TEST(ChartEditor, KeysNudgeDeleteAndUndo) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  const DocRect start = box->bounds;

  // Down by one grid step with Control, right by a pixel without.
  area.settings.gridStep = 8 * kDocUnitsPerPixel;
  EXPECT_TRUE(HandleAreaKeyDown(area, kDownArrowKey, kControlKey));
  EXPECT_EQ(box->bounds.top, start.top - 8 * kDocUnitsPerPixel);
  EXPECT_TRUE(HandleAreaKeyDown(area, kRightArrowKey, 0));
  EXPECT_EQ(box->bounds.left, start.left + kDocUnitsPerPixel);
  // Command with an arrow resizes from the bottom-right corner.
  const int32_t width = box->bounds.right - box->bounds.left;
  EXPECT_TRUE(HandleAreaKeyDown(area, kRightArrowKey, kCommandKey));
  EXPECT_EQ(box->bounds.right - box->bounds.left, width + kDocUnitsPerPixel);

  // Backspace clears; F1 undoes that.
  EXPECT_TRUE(HandleAreaKeyDown(area, kBackspaceKey, 0));
  EXPECT_TRUE(area.objects.empty());
  EXPECT_TRUE(HandleAreaKeyDown(area, 122 << 8 | kFunctionKey, 0));
  EXPECT_EQ(area.objects.size(), 1u);

  // A nudge that would take the object off the page changes nothing and says why.
  {
    gChart = scene.chart.globals.get();
    const DocRect page = area.settings.documentRect;
    const DocRect here = box->bounds;
    OffsetObject(*box, page.left - box->bounds.right, 0);  // touching the page's left edge
    RecomputeSelectionBounds(area);
    const DocRect edge = box->bounds;
    EXPECT_TRUE(HandleAreaKeyDown(area, kLeftArrowKey, 0));
    EXPECT_EQ(box->bounds, edge);
    ASSERT_EQ(scene.chart.host.alerts.size(), 1u);
    EXPECT_EQ(scene.chart.host.alerts[0], "The objects would leave the page.");
    OffsetObject(*box, here.left - box->bounds.left, 0);
    gChart = nullptr;
  }

  // A letter is not the area's while no text is being typed in.
  EXPECT_FALSE(HandleAreaKeyDown(area, 'a', 0));

  // Command-Shift finds a module item by its key, and runs it only when it is enabled: Group
  // ("G") with one object selected does nothing, with two it groups.
  gChart = scene.chart.globals.get();
  UpdateAreaMenus(area);
  EXPECT_TRUE(HandleAreaKeyDown(area, 'g', kCommandKey | kShiftKey));
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_FALSE(HandleAreaKeyDown(area, 'j', kCommandKey | kShiftKey)) << "no item has J";
  scene.AddRect({o.v + 80, o.h + 20, o.v + 120, o.h + 80}, true);
  UpdateAreaMenus(area);
  EXPECT_TRUE(HandleAreaKeyDown(area, 'g', kCommandKey | kShiftKey));
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(area.objects.front()->type, DrawObjectType::kGroup);

  // Cut through the Edit menu, then undo, gives the objects back.
  DoEditMenuItem(area, kEditCutItem);
  EXPECT_TRUE(area.objects.empty());
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(area.objects.size(), 1u);
}

// Three objects grouped from the Arrange menu keep ids 1 to 3 as members; the group is 4.
TEST(ChartEditor, AGroupOfThreeTakesTheNextId) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  for (int i = 0; i < 3; ++i)
    scene.AddRect({o.v + 20, o.h + 20 + 60 * i, o.v + 60, o.h + 60 + 60 * i});
  SelectAllObjects(area);
  DoArrangeMenuItem(area, 8);
  ASSERT_EQ(area.objects.size(), 1u);
  DrawObject& group = *area.objects.front();
  ASSERT_EQ(group.type, DrawObjectType::kGroup);
  EXPECT_EQ(group.id, 4);
  std::vector<int32_t> members;
  for (const auto& member : *group.Members()) members.push_back(member->id);
  EXPECT_EQ(members, (std::vector<int32_t>{1, 2, 3}));
}

TEST(ChartEditor, GroupingArrangingAndAttributesUndoAndRedo) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  std::vector<DrawObject*> shapes;
  for (int i = 0; i < 4; ++i)
    shapes.push_back(scene.AddRect({o.v + 20, o.h + 20 + 60 * i, o.v + 60, o.h + 60 + 60 * i}));
  const auto ids = [&] {
    std::vector<int32_t> out;
    for (const auto& object : area.objects) out.push_back(object->id);
    return out;
  };
  using Ids = std::vector<int32_t>;

  // P Q R S with Q and R one layer forward gives P S Q R.
  shapes[1]->Set(kObjectSelected, true);
  shapes[2]->Set(kObjectSelected, true);
  RebuildSelection(area);
  DoArrangeMenuItem(area, 3);
  EXPECT_EQ(ids(), (Ids{1, 4, 2, 3}));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(ids(), (Ids{1, 2, 3, 4}));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(ids(), (Ids{1, 4, 2, 3}));

  // A line width from the menu, on both selected shapes, undone and redone. The active area's
  // menu moves its mark from the old width to the new.
  const ScopedValue<ChartModuleGlobals*> current(gChart, scene.chart.globals.get());
  const ScopedValue<ChartArea*> active(gChart->activeArea, &area);
  UpdateAreaMenus(area);
  const Menu* widths = gChart->menus[kLineWidthMenu];
  EXPECT_NE(TbxGetItemMark(widths, 1), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kLineWidthMenu, 3), 0);
  EXPECT_EQ(std::get<RectangleData>(shapes[1]->data).pen.width, 2048);
  EXPECT_EQ(std::get<RectangleData>(shapes[2]->data).pen.width, 2048);
  EXPECT_EQ(AreaMenuChecks(area, kLineWidthMenu), 3u) << "the menu marks the new width";
  EXPECT_NE(TbxGetItemMark(widths, 3), 0);
  EXPECT_EQ(TbxGetItemMark(widths, 1), 0) << "the old width is unmarked";
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(std::get<RectangleData>(shapes[1]->data).pen.width, 256);
  EXPECT_EQ(std::get<RectangleData>(shapes[0]->data).pen.width, 256) << "not selected";
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(std::get<RectangleData>(shapes[2]->data).pen.width, 2048);
  // A fill pattern from the palette: item 8 is the table's fifth pattern.
  EXPECT_EQ(DispatchMenuCommand(area, kFillPatternMenu, 8), 0);
  const FillAttributes& fill = std::get<RectangleData>(shapes[1]->data).fill;
  EXPECT_EQ(fill.kind, 2);
  EXPECT_EQ(fill.pattern, area.settings.fillPatterns[4]);
  EXPECT_EQ(AreaMenuChecks(area, kFillPatternMenu), 8u);

  // A group of three takes the next id and the place of its backmost member (not contiguous
  // here); undo gives the three back in their places.
  SelectAllObjects(area);
  shapes[3]->Set(kObjectSelected, false);
  RebuildSelection(area);
  DoArrangeMenuItem(area, 8);
  EXPECT_EQ(ids(), (Ids{5, 4}));
  ASSERT_EQ(area.objects.front()->type, DrawObjectType::kGroup);
  EXPECT_EQ(area.objects.front()->Members()->size(), 3u);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(ids(), (Ids{1, 4, 2, 3}));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(ids(), (Ids{5, 4}));
  // Ungrouping is undone too.
  DoArrangeMenuItem(area, 9);
  EXPECT_EQ(ids(), (Ids{1, 2, 3, 4}));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(ids(), (Ids{5, 4}));
}

TEST(ChartEditor, MenusFollowTheSelection) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  UpdateAreaMenus(area);
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditCutItem));
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditNoHandlerItem));
  EXPECT_EQ(UndoMenuText(area).list, kUndoTexts) << "nothing done reads as undo";
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kArrangeMenu, 1));
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kPaintMenu, kPaintCornerItem));

  // A line enables the pen and line-end items, not the fill nor the corner.
  EXPECT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {40960, 0})), kNoErr);
  area.objects.back()->Set(kObjectSelected, true);
  RebuildSelection(area);
  UpdateAreaMenus(area);
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditCutItem));
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kPaintMenu, 4));
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kPaintMenu, 8));
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kLineEndsMenu, 1));
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kPaintMenu, 1));
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kFillPatternMenu, 2)) << "through its whole menu";
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kPaintMenu, kPaintCornerItem));
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kArrangeMenu, 8)) << "one object cannot be grouped";
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kArrangeMenu, 9)) << "nor ungrouped";
  // A linked object enables the link cancelling whatever its type.
  area.objects.back()->link = ObjectLinkExtension{};
  UpdateAreaMenus(area);
  EXPECT_TRUE(IsAreaMenuItemEnabled(area, kLinksMenu, 4));

  // A restricted area enables only what it is allowed.
  area.menus.restricted = true;
  area.menus.entries[kChartEditMenu].allowed = ~(1u << kEditCutItem);
  SetAreaMenuItemEnabled(area, kChartEditMenu, kEditCutItem, true);
  EXPECT_FALSE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditCutItem));

  // Marks of the attribute menus.
  const int sizes[] = {9, 10, 12, 0};
  EXPECT_EQ(SizeMenuItem(sizes, 37), 4) << "the last item stands for other sizes";
  EXPECT_EQ(SizeMenuItem(sizes, 10), 2);
  EXPECT_EQ(SizeMenuItem(sizes, 65535), 0);
  EXPECT_EQ(StyleMenuChecks(0), 1u << 1);
  EXPECT_EQ(StyleMenuChecks(1 | 4), (1u << 2) | (1u << 4));
  EXPECT_EQ(StyleMenuChecks(32768), 0u);
  EXPECT_EQ(ColourMenuItem(0x12345600, 4), 8) << "a custom colour with four screen colours";
  EXPECT_EQ(ColourMenuItem(kMixedColour, 4), 0);
  EXPECT_EQ(ColourMenuItem(ClassicColourToPacked(205), 4), 2) << "the classic red";
  EXPECT_EQ(ColourMenuItem(0xFF000000, 4), 8) << "a pure red is not the classic one";
  EXPECT_EQ(JustificationMenuItem(-1), 3);
  EXPECT_EQ(LineWidthMenuItem(4096), 4);
  EXPECT_EQ(LineWidthMenuItem(3000), kLineWidthOtherItem);
  EXPECT_EQ(PatternMenuItem(1, {0, 0}, area.settings.fillPatterns), 2);
  EXPECT_EQ(PatternMenuItem(2, area.settings.fillPatterns[4], area.settings.fillPatterns), 8);
}

TEST(ChartEditor, DispatchesMenusAndGivesHelpIds) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  EXPECT_EQ(DispatchMenuCommand(area, 26, 1), kNoMenuHandler);
  EXPECT_EQ(DispatchMenuCommand(area, 0, 1), kNoMenuHandler);
  EXPECT_EQ(FindMenuIndex(14525), 25);
  EXPECT_EQ(FindMenuIndex(14526), 0);
  EXPECT_FALSE(DispatchMenuKeyResult(area, MenuChoice{262, 1}.Packed()));
  EXPECT_EQ(MenuItemHelpId(area, kAboutMenu, 1), 50001);
  EXPECT_EQ(MenuItemHelpId(area, kChartFileMenu, 14), 1012);
  EXPECT_EQ(MenuItemHelpId(area, kChartMenu, 8), 4017);
  EXPECT_EQ(MenuItemHelpId(area, kArrangeMenu, 3), 24003);

  // The host's event procedure hears of the choice with the area, the help id and the keys.
  scene.chart.host.procedures["Chosen"] = 7;
  gChart = scene.chart.globals.get();
  gChart->eventProcName = "Chosen";
  EXPECT_EQ(DispatchMenuCommand(area, kViewMenu, 5), 0);
  gChart = nullptr;
  ASSERT_FALSE(scene.chart.host.procedureCalls.empty());
  EXPECT_EQ(scene.chart.host.procedureCalls.back(), (std::vector<int32_t>{7, area.id, 17005, 0}));
  EXPECT_TRUE(area.settings.hRulerShown && area.settings.vRulerShown) << "the rulers shown";
  EXPECT_EQ(AreaMenuChecks(area, kViewMenu) & (1u << 5), 1u << 5);
}

// Each View item shows what it names when hidden and hides it when shown; the check follows.
TEST(ChartEditor, TheViewItemsShowAndHideWhatTheyName) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  const AreaDocumentSettings& s = area.settings;
  struct Case {
    const char* what;
    int item;
    std::function<bool()> shown;
  } const cases[] = {
      {"the menu band", 1, [&] { return bool(s.menuStripShown); }},
      {"the tool buttons", 2, [&] { return bool(s.toolButtonsShown); }},
      {"the zoom button", 3, [&] { return bool(s.chartButtonShown); }},
      {"the scroll bars", 4, [&] { return s.hScrollBarShown && s.vScrollBarShown; }},
      {"the rulers", 5, [&] { return s.hRulerShown && s.vRulerShown; }},
  };
  for (const Case& c : cases) {
    const bool before = c.shown();
    for (const bool expected : {!before, before}) {
      area.modified = false;
      EXPECT_EQ(DispatchMenuCommand(area, kViewMenu, c.item), 0) << c.what;
      EXPECT_EQ(c.shown(), expected) << c.what;
      EXPECT_EQ((AreaMenuChecks(area, kViewMenu) >> c.item) & 1, uint32_t(expected)) << c.what;
      EXPECT_TRUE(area.modified) << c.what;
    }
  }
}

// Choices that find nothing to act on leave the area as it was. A paste of what the clipboard does
// not hold, or holds damaged, shows why and adds nothing.
TEST(ChartEditor, ChoicesWithNothingToActOnChangeNothing) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  scene.AddRect({20, 20, 60, 80});
  gChart = scene.chart.globals.get();
  gChart->eventProcName = "Missing";  // a procedure that the host does not know hears nothing
  TbxZeroScrap();
  const auto pasteDamagedPicture = [] {
    ASSERT_EQ(TbxPutScrap("PICT"_cc, Bytes{0, 1, 2}), kNoErr);
  };
  struct Case {
    std::string what;
    int menu;
    int item;
    std::function<void()> before = [] {};
    int16_t shownError = 0;
  };
  const Case cases[] = {
      {"undo with nothing done", kChartEditMenu, kEditUndoItem},
      {"cut with nothing selected", kChartEditMenu, kEditCutItem},
      {"copy with nothing selected", kChartEditMenu, kEditCopyItem},
      {"clear with nothing selected", kChartEditMenu, kEditClearItem},
      {"an edit item without a handler", kChartEditMenu, 12},
      {"bring to front with nothing selected", kArrangeMenu, 1},
      {"a line width past the list", kLineWidthMenu, 7},
      {"a line end past the list", kLineEndsMenu, 5},
      {"paste from an empty clipboard", kChartEditMenu, kEditPasteItem, [] {},
       int16_t(kErrNoScrapOfType)},
      {"paste of a damaged picture", kChartEditMenu, kEditPasteItem, pasteDamagedPicture,
       int16_t(kErrNoScrapOfType)},
  };
  for (const Case& c : cases) {
    c.before();
    area.modified = false;
    area.shownError = kNoErr;
    EXPECT_EQ(DispatchMenuCommand(area, c.menu, c.item), 0) << c.what;
    EXPECT_EQ(area.objects.size(), 1u) << c.what;
    EXPECT_FALSE(area.modified) << c.what;
    EXPECT_EQ(area.shownError, c.shownError) << c.what;
  }
  EXPECT_TRUE(scene.chart.host.procedureCalls.empty());
}

std::optional<Point> MenuTitle(int id) {
  for (const auto& [menu, rect] : layer::MenuTitles())
    if (menu->id == id) return rect.Centre();
  return std::nullopt;
}

// The middle of an item of the menu that is open.
std::optional<Point> OpenMenuItem(int item) {
  layer::MenuPanel* panel = layer::OpenMenuPanel();
  if (!panel) return std::nullopt;
  return panel->ItemRect(item).Centre();
}

// A point of the window's frame where the layer finds the part.
std::optional<Point> PartOf(const ChartArea& area, WindowPart part) {
  if (!area.ownWindow) return std::nullopt;
  const Rect frame = area.ownWindow->StructureRect();
  for (int v = frame.top; v < frame.bottom; ++v)
    for (int h = frame.left; h < frame.right; ++h) {
      const WindowHit hit = TbxFindWindow({h, v});
      if (hit.part == part && hit.window == area.ownWindow) return Point{h, v};
    }
  return std::nullopt;
}

TEST(ChartEditorWindow, AFormAreaOpensInAWindowWithTheModuleMenusAndGoesBack) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  const MenuBar before = TbxGetMenuBar();
  ScriptedUser& user = scene.user;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Screenshot("chart_editor_window");
  // Each titled menu open in turn.
  for (const int menu : {kChartFileMenu, kChartEditMenu, kTextMenu, kChartMenu, kPaintMenu,
                         kLinksMenu, kViewMenu, kArrangeMenu}) {
    user.ClickAt([menu] { return MenuTitle(kChartMenuBase + menu); })
        .Screenshot("chart_editor_menu_" + std::to_string(menu))
        .Key(kEscapeKey);
  }
  // The palettes of the Paint menu: fill patterns, fill colours, line widths.
  for (const int item : {1, 2, 7}) {
    user.ClickAt([] { return MenuTitle(kChartMenuBase + kPaintMenu); })
        .ClickAt([item] { return OpenMenuItem(item); })
        .WaitTicks(30)
        .Screenshot("chart_editor_palette_" + std::to_string(item))
        .Key(kEscapeKey)
        .Key(kEscapeKey);
  }
  // The grow box stops at 300 by 150.
  user.DragAt([&] { return PartOf(area, WindowPart::kGrow); }, {-400, -400})
      .Do([&] {
        EXPECT_EQ(area.ownWindow->portRect.Width(), kAreaWindowMinWidth);
        EXPECT_EQ(area.ownWindow->portRect.Height(), kAreaWindowMinHeight);
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });

  scene.RunInOwnWindow();
  EXPECT_EQ(area.ownWindow, nullptr);
  EXPECT_EQ(area.displayMode, AreaDisplayMode::kInteractive);
  EXPECT_EQ(area.scrollBarWidth, 13);
  EXPECT_EQ(TbxGetMenuBar(), before) << "the host's bar is back";
  EXPECT_EQ(area.hostRect, kAreaRect);
}

TEST(ChartEditorWindow, PaletteMenusMeasureAndPick) {
  PatternMenuProc patterns;
  const Menu menu;
  EXPECT_EQ(patterns.Size(menu), (Point{212, 122}));
  const Rect rect{0, 0, 122, 212};
  // A point in a gap counts for the cell above or left of it; the margins for the edge cells.
  EXPECT_EQ(patterns.ItemAt(menu, rect, {6 + 30 + 2, 6 + 7}), 1);
  EXPECT_EQ(patterns.ItemAt(menu, rect, {6 + 34 + 30 + 2, 6 + 19 + 15 + 2}), 8);
  EXPECT_EQ(patterns.ItemAt(menu, rect, {211, 121}), 36);
  EXPECT_EQ(patterns.ItemAt(menu, rect, {212, 10}), 0);
  const auto sixteen = ColourGridMenuProc::GeometryFor(16);
  EXPECT_EQ(ColourGridMenuProc::CellRect(sixteen, {0, 0, 160, 76}, 16),
            (Rect{6 + 7 * 19, 6 + 34, 6 + 7 * 19 + 15, 6 + 34 + 30}));
  EXPECT_EQ(ColourGridMenuProc::GeometryFor(8).columns, 0) << "no grid of 8 colours";

  // On a screen of 8 colours the colour grid has no cells: it has no size, draws nothing and
  // gives no item.
  ChartModuleGlobals globals;
  globals.screenColourCount = 8;
  const ScopedValue<ChartModuleGlobals*> current(gChart, &globals);
  const TestCanvas canvas(160, 80);
  ColourGridMenuProc colours;
  const Rect grid{0, 0, 76, 160};
  EXPECT_EQ(colours.Size(menu), (Point{0, 0}));
  colours.Draw(menu, grid, 1);
  for (const Point at : {Point{10, 10}, Point{80, 40}, Point{150, 70}})
    EXPECT_EQ(canvas.At(at.h, at.v), kWhitePixel);
  EXPECT_EQ(colours.ItemAt(menu, grid, {10, 10}), 0);
}

// The palettes of the Paint menu picked with the mouse in the area's own window: the line width,
// the fill colour and the fill shade under the pointer go to the selected rectangle.
TEST(ChartEditorWindow, APalettePickedWithTheMouseSetsTheSelection) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* rect = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  ScriptedUser& user = scene.user;
  // Opens the Paint menu's palette `item` and clicks where `aim` points in its panel.
  const auto pick = [&](int item, std::function<Point(const Rect&)> aim) {
    user.ClickAt([] { return MenuTitle(kChartMenuBase + kPaintMenu); })
        .ClickAt([item] { return OpenMenuItem(item); })
        .WaitTicks(30)
        .ClickAt([aim]() -> std::optional<Point> {
          layer::MenuPanel* panel = layer::OpenMenuPanel();
          if (!panel || panel->GetMenu().definition == nullptr) return std::nullopt;
          return aim(panel->Bounds());
        })
        .WaitTicks(10);
  };
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; },
                 "the window");
  constexpr int kWidths = 6, kFourth = 4;
  pick(7, [](const Rect& bounds) {
    return Point{bounds.left + bounds.Width() / 2,
                 bounds.top + (2 * kFourth - 1) * bounds.Height() / (2 * kWidths)};
  });
  user.Do([&] { EXPECT_EQ(std::get<RectangleData>(rect->data).pen.width, kMenuLineWidths[3]); });
  constexpr int kColourCell = 5;
  pick(2, [](const Rect& bounds) {
    return ColourGridMenuProc::CellRect(ColourGridMenuProc::GeometryFor(MainScreenColourCount()),
                                        bounds, kColourCell)
        .Centre();
  });
  user.Do([&] {
    PackedColour colour = 0;
    ASSERT_TRUE(GetMenuItemColour(area, kColourCell, colour));
    EXPECT_EQ(std::get<RectangleData>(rect->data).fill.colour, colour);
  });
  constexpr int kBlackCell = 3;
  ASSERT_NE(std::get<RectangleData>(rect->data).fill.Shade(), kDefaultShade);
  pick(1,
       [](const Rect& bounds) { return PatternMenuProc::CellRect(bounds, kBlackCell).Centre(); });
  user.Do([&] {
        const FillAttributes& fill = std::get<RectangleData>(rect->data).fill;
        EXPECT_EQ(fill.kind, 1);
        EXPECT_EQ(fill.Shade(), kDefaultShade) << "black";
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  EXPECT_EQ(area.ownWindow, nullptr);
}

std::string TextOf(const DrawObject& object) {
  return std::string(std::get<TextData>(object.data).text->text);
}
TextEdit* RecordOf(const DrawObject& object) { return std::get<TextData>(object.data).text.get(); }

TEST(ChartEditorText, TheTextToolMakesATextThatTakesTheKeys) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point at = area.viewRect.TopLeft() + Point{30, 30};

  // Not at 200 %.
  area.settings.zoom = 2 * kFixedOne;
  SetCurrentTool(area, kTextTool);
  scene.Click(at);
  EXPECT_TRUE(area.objects.empty());
  area.settings.zoom = kFixedOne;

  // A drag 17 pixels wide gives the 200-pixel square at the press point.
  scene.Drag(at, at + Point{17, 40});
  ASSERT_EQ(area.objects.size(), 1u);
  DrawObject& text = *area.objects.front();
  EXPECT_EQ(text.type, DrawObjectType::kText);
  EXPECT_EQ(text.bounds.right - text.bounds.left, 200 * kDocUnitsPerPixel);
  EXPECT_EQ(text.bounds.left, ScreenToDocPoint(area, at).h);
  EXPECT_EQ(area.editedText, &text);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsAdded);

  scene.user.Type("Sales");
  scene.Run();
  EXPECT_EQ(TextOf(text), "Sales");
  EXPECT_TRUE(HandleAreaKeyDown(area, kBackspaceKey, 0));
  EXPECT_EQ(TextOf(text), "Sale");
  SaveScreenshot(scene.Pixels(), "chart_editor_text");

  // Enter ends the typing and the arrow is back.
  EXPECT_TRUE(HandleAreaKeyDown(area, kEnterKey, 0));
  EXPECT_EQ(area.editedText, nullptr);
  EXPECT_EQ(area.settings.currentTool, kArrowTool);
  EXPECT_FALSE(text.Has(kObjectTextEditing));

  // A click of the text tool 5 pixels beside the text types into it again, 7 pixels beside it
  // makes a new one; a turned text is not typed into.
  const Point left = DocToScreenPoint(area, {text.bounds.left, text.bounds.top - 4096});
  SetCurrentTool(area, kTextTool);
  scene.Click(left - Point{5, 0});
  EXPECT_EQ(area.editedText, &text);
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_TRUE(HandleAreaKeyDown(area, kEnterKey, 0));
  text.angle = 90;
  SetCurrentTool(area, kTextTool);
  EXPECT_EQ(FindTextObjectAtPoint(area, left + Point{5, 0}), nullptr);
  text.angle = 0;
  EXPECT_EQ(FindTextObjectAtPoint(area, left - Point{7, 0}), nullptr);
}

// A text left empty when its typing ends goes from the area; one with characters stays.
// A paste into a text being typed, from a clipboard that holds no text, says why and leaves the
// text as it was.
TEST(ChartEditorText, APasteOfNothingIntoATextBeingTypedSaysWhy) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point at = area.viewRect.TopLeft() + Point{30, 30};
  SetCurrentTool(area, kTextTool);
  scene.Drag(at, at + Point{17, 40});
  ASSERT_EQ(area.objects.size(), 1u);
  scene.user.Type("Sales");
  scene.Run();
  TbxZeroScrap();
  gChart = scene.chart.globals.get();
  EXPECT_EQ(DispatchMenuCommand(area, kChartEditMenu, kEditPasteItem), 0);
  gChart = nullptr;
  EXPECT_EQ(area.shownError, int16_t(kErrNoScrapOfType));
  EXPECT_EQ(TextOf(*area.objects.front()), "Sales");
  EXPECT_EQ(area.editedText, area.objects.front().get());
}

TEST(ChartEditorText, ATextLeftEmptyIsRemovedWhenItsTypingEnds) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point at = area.viewRect.TopLeft() + Point{30, 30};
  SetCurrentTool(area, kTextTool);
  scene.Click(at);
  ASSERT_EQ(area.objects.size(), 1u);
  ASSERT_EQ(area.editedText, area.objects.front().get());
  // By its id, which no later object of the area has: a new object may well take the address of
  // one that was deleted.
  const int32_t empty = area.objects.front()->id;
  ASSERT_NE(empty, 0);

  // Clicking elsewhere makes another text; the empty one goes.
  scene.Click(at + Point{0, 120});
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_NE(area.objects.front()->id, empty);
  scene.user.Type("Q");
  scene.Run();
  area.eventCode = AreaEventCode::kNone;
  SelectObjectAndScroll(area, kArrowTool);
  EXPECT_EQ(area.editedText, nullptr);
  ASSERT_EQ(area.objects.size(), 1u) << "a text with characters stays";
  EXPECT_EQ(area.eventCode, AreaEventCode::kNone);

  // Emptied by the keys, it goes, and the area says so.
  SetCurrentTool(area, kTextTool);
  scene.Click(at + Point{2, 122});
  ASSERT_EQ(area.editedText, area.objects.front().get());
  TbxTESetSelect(0, 1, std::get<TextData>(area.editedText->data).text.get());
  EXPECT_TRUE(HandleAreaKeyDown(area, kBackspaceKey, 0));
  EXPECT_EQ(TextOf(*area.editedText), "");
  SelectObjectAndScroll(area, kArrowTool);
  EXPECT_TRUE(area.objects.empty());
  EXPECT_FALSE(area.selection);
  EXPECT_EQ(area.eventCode, AreaEventCode::kObjectsRemoved);
}

// An Option-click in the edited text asks the host which of its form's fields lies under the
// click, and links that field into the text at its selection.
TEST(ChartEditorText, AnOptionClickLinksTheHostsFieldUnderIt) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ChartTestHost& host = scene.chart.host;
  host.tables = {{.name = "Sales",
                  .fields = {{.name = "Region",
                              .type = HostFieldType::kAlpha,
                              .values = {{HostFieldType::kAlpha, Str255("North")}}},
                             {.name = "Photo", .type = HostFieldType::kPicture}},
                  .records = 1,
                  .current = 1}};
  const Point at = area.viewRect.TopLeft() + Point{30, 30};
  SetCurrentTool(area, kTextTool);
  scene.Drag(at, at + Point{17, 40});
  ASSERT_NE(area.editedText, nullptr);
  DrawObject& text = *area.editedText;
  scene.user.Type("In ");
  scene.Run();

  // Without the Links menu's first item the click does nothing.
  host.fieldAtPoint = {1, 1};
  SetAreaMenuItemEnabled(area, kLinksMenu, 1, false);
  scene.Click(at + Point{2, 2}, kOptionKey);
  EXPECT_TRUE(host.fieldPointsAsked.empty());
  EXPECT_EQ(TextOf(text), "In ");

  const auto asked = [&](HostService service) {
    return std::ranges::count(host.calls, HostSelector(service));
  };
  SetAreaMenuItemEnabled(area, kLinksMenu, 1, true);
  scene.Click(at + Point{2, 2}, kOptionKey);
  ASSERT_EQ(host.fieldPointsAsked.size(), 1u);
  EXPECT_EQ(host.fieldPointsAsked[0], scene.Global(at + Point{2, 2}));
  EXPECT_EQ(asked(HostService::kFieldAtPointInTable), 1);
  const auto& links = std::get<TextData>(text.data).links;
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].table, 1);
  EXPECT_EQ(links[0].field, 1);
  EXPECT_EQ(TextOf(text), "In North");

  // With Shift the host names the table too; a picture field is not linked into text, and a
  // click over no field links nothing.
  host.fieldAtPoint = {1, 2};
  scene.Click(at + Point{4, 2}, kOptionKey | kShiftKey);
  EXPECT_EQ(asked(HostService::kFieldAtPoint), 1);
  EXPECT_EQ(links.size(), 1u);
  host.fieldAtPoint = {};
  scene.Click(at + Point{4, 2}, kOptionKey);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_EQ(TextOf(text), "In North");
}

TEST(ChartEditorText, ALinkedRangeIsEditedAsAWhole) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& object = scene.AddText("Total: 42 units");
  TextEdit* record = RecordOf(object);
  auto& links = std::get<TextData>(object.data).links;
  const auto link = [](int16_t start, int16_t length) {
    return FieldTextRecord{.start = start, .length = length, .table = 1, .field = 2};
  };
  links = {link(8, 2), link(11, 5)};  // "42" and "units"

  // A caret inside the first link: typing replaces the whole link; the second moves back by one.
  TbxTESetSelect(8, 8, record);
  TypeKeyInTextObject(area, 'x', object);
  EXPECT_EQ(TextOf(object), "Total: x units");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].start, 10);

  // A backspace right after the link takes the whole of it.
  TbxTESetSelect(14, 14, record);
  BackspaceInTextObject(area, object);
  EXPECT_EQ(TextOf(object), "Total: x ");
  EXPECT_TRUE(links.empty());

  // A new link before another takes the index before it; a click inside one goes to its edge.
  links = {link(3, 2)};
  TbxTESetSelect(0, 0, record);
  ASSERT_TRUE(InsertFieldLink(area, link(0, 0), "AB", object));
  EXPECT_EQ(TextOf(object), "ABTotal: x ");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].start, 1);
  EXPECT_EQ(links[1].start, 5);
  int start = 5, end = 5;
  ClampTextSelection(object, start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 6);
  ReplaceFieldLinkText(object, 0, "ABCD");
  EXPECT_EQ(TextOf(object), "ABCDTotal: x ");
  EXPECT_EQ(links[1].start, 7);

  // No edit makes a text longer than 32760 characters.
  SetTextRecordText(std::string(32000, 'a'), record);
  links.clear();
  TbxTESetSelect(0, 0, record);
  EXPECT_TRUE(AdjustFieldLinksForEdit(760, *record, links));
  EXPECT_FALSE(AdjustFieldLinksForEdit(761, *record, links));
}

TEST(ChartEditorMore, APolygonIsMadeClickByClickAndClosedWithOptionEnter) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft() + Point{40, 40};
  SetCurrentTool(area, kPolygonTool);
  scene.user.Click(scene.Global(o))
      .Click(scene.Global(o + Point{80, 0}))
      .Click(scene.Global(o + Point{40, 60}))
      .Key(kEnterKey, kOptionKey);
  scene.Run();
  ASSERT_EQ(area.objects.size(), 1u);
  const DrawObject& polygon = *area.objects.front();
  EXPECT_EQ(std::get<PolygonData>(polygon.data).points.size(), 3u);
  EXPECT_TRUE(polygon.Has(kObjectClosed));
  EXPECT_EQ(area.settings.currentTool, kArrowTool);

  // Clicking the last point twice ends it open; Backspace with one point left ends the tool.
  SetCurrentTool(area, kPolygonTool);
  const Point p = o + Point{0, 100};
  scene.user.Click(scene.Global(p))
      .Click(scene.Global(p + Point{60, 0}))
      .Click(scene.Global(p + Point{60, 40}))
      .WaitTicks(40)
      .Click(scene.Global(p + Point{60, 40}));
  scene.Run();
  ASSERT_EQ(area.objects.size(), 2u);
  EXPECT_FALSE(area.objects.back()->Has(kObjectClosed));
  SetCurrentTool(area, kPolygonTool);
  scene.user.Click(scene.Global(p + Point{100, 0})).Key(kBackspaceKey);
  scene.Run();
  EXPECT_EQ(area.objects.size(), 2u) << "one point makes no polygon";
}

// A click within 3 pixels of the first point, in both directions, closes the polygon; one 4 pixels
// off is a point of its own.
TEST(ChartEditorMore, AClickWithinThreePixelsOfTheFirstPointClosesThePolygon) {
  struct Case {
    Point last;  // from the first point
    bool closes;
  };
  for (const Case& c :
       {Case{{3, 3}, true}, Case{{-3, 0}, true}, Case{{4, 0}, false}, Case{{0, -4}, false}}) {
    SCOPED_TRACE(testing::Message() << c.last.h << ", " << c.last.v);
    EditorScene scene;
    ChartArea& area = *scene.area;
    const Point o = area.viewRect.TopLeft() + Point{40, 40};
    SetCurrentTool(area, kPolygonTool);
    scene.user.Click(scene.Global(o))
        .Click(scene.Global(o + Point{80, 0}))
        .Click(scene.Global(o + Point{40, 60}))
        .Click(scene.Global(o + c.last))
        .Key(kEnterKey);  // finishes an open polygon; after a closed one it changes nothing
    scene.Run();
    ASSERT_EQ(area.objects.size(), 1u);
    const DrawObject& polygon = *area.objects.front();
    EXPECT_EQ(polygon.Has(kObjectClosed), c.closes);
    EXPECT_EQ(std::get<PolygonData>(polygon.data).points.size(), c.closes ? 3u : 4u);
  }
}

// Each click of the polygon tool puts a point where it was made; with Shift down, the point keeps
// to the nearest of the 45-degree lines from the point before it.
TEST(ChartEditorMore, APolygonsPointsLieWhereClickedAndShiftKeepsThemTo45Degrees) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft() + Point{40, 40};
  struct Case {
    const char* what;
    Modifiers modifiers;
    Point third;  // clicked 40 left of and 44 below the second
  };
  const Case cases[] = {
      {"as clicked", 0, o + Point{40, 44}},
      {"by Shift, on the diagonal", kShiftKey, o + Point{80 - 44, 44}},
  };
  for (const Case& c : cases) {
    area.objects.clear();
    SetCurrentTool(area, kPolygonTool);
    scene.user.Click(scene.Global(o))
        .Click(scene.Global(o + Point{80, 0}))
        .Click(scene.Global(o + Point{40, 44}), c.modifiers)
        .Key(kEnterKey, kOptionKey);
    scene.Run();
    ASSERT_EQ(area.objects.size(), 1u) << c.what;
    const auto& points = std::get<PolygonData>(area.objects.front()->data).points;
    ASSERT_EQ(points.size(), 3u) << c.what;
    EXPECT_EQ(points[0], ScreenToDocPoint(area, o)) << c.what;
    EXPECT_EQ(points[1], ScreenToDocPoint(area, o + Point{80, 0})) << c.what;
    EXPECT_EQ(points[2], ScreenToDocPoint(area, c.third)) << c.what;
  }
}

TEST(ChartEditorMore, MenuCommandsRunReadAndForbidItems) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const int32_t ref = area.id;
  scene.AddRect({40, 20, 80, 80}, true);
  gChart = scene.chart.globals.get();
  UpdateAreaMenus(area);
  gChart = nullptr;

  // 2003 is Edit item 3 (cut): enabled with a selection, then run.
  ChartCommandArguments state{{ref, int32_t(2003), int16_t(0), int16_t(0), Str255()}};
  EXPECT_EQ(scene.chart.Command(20, state), 0);
  EXPECT_EQ(std::get<int16_t>(state.values[3]), 1) << "enabled";
  EXPECT_EQ(std::get<Str255>(state.values[4]).ToString(), "Cut");

  // Forbidden while restrictions are on, it reads disabled and does not run.
  EXPECT_EQ(scene.chart.Command(21, {ref, int16_t(1)}), 0);
  EXPECT_EQ(scene.chart.Command(22, {ref, int32_t(2003), int16_t(1)}), 0);
  EXPECT_EQ(scene.chart.Command(20, state), 0);
  EXPECT_EQ(std::get<int16_t>(state.values[3]), 0) << "disabled";
  EXPECT_EQ(scene.chart.Command(19, {ref, int32_t(2003)}), 0);
  EXPECT_EQ(scene.chart.LastError(), 4);
  EXPECT_EQ(area.objects.size(), 1u);

  // Allowed again, it cuts.
  EXPECT_EQ(scene.chart.Command(22, {ref, int32_t(2003), int16_t(0)}), 0);
  EXPECT_EQ(scene.chart.Command(19, {ref, int32_t(2003)}), 0);
  EXPECT_TRUE(area.objects.empty());
  // Tools by number; numbers past the table name nothing.
  EXPECT_EQ(scene.chart.Command(19, {ref, int32_t(4)}), 0);
  EXPECT_EQ(area.settings.currentTool, kRectangleTool);
  EXPECT_EQ(area.settings.keepTool, true);
  EXPECT_EQ(scene.chart.Command(19, {ref, int32_t(51000)}), 0);
  EXPECT_EQ(scene.chart.LastError(), 3);
}

// The font of the character at the offset.
FontSpec FontAt(int offset, const TextEdit* record) {
  FontSpec font = record->font;
  for (const StyleRun& run : record->runs)
    if (run.start <= offset) font = run.style.font;
  return font;
}

// A text inside a selected group takes the text menus' styles too; its group's bounds follow it,
// and the group's rectangle keeps its own attributes.
TEST(ChartEditorMore, TheTextMenusStyleTextsInsideAGroup) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  DrawObject& text = scene.AddText("Quarter", true);
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 100, o.h + 20, o.v + 140, o.h + 80}, false)->Set(kObjectSelected, true);
  RebuildSelection(area);
  ASSERT_EQ(DispatchMenuCommand(area, kArrangeMenu, 8), 0);  // group
  ASSERT_EQ(area.objects.size(), 1u);
  DrawObject& group = *area.objects.front();
  ASSERT_EQ(group.type, DrawObjectType::kGroup);
  EXPECT_EQ(DispatchMenuCommand(area, kSizeMenu, 4), 0);  // 14
  EXPECT_EQ(FontAt(0, RecordOf(text)).size, 14);
  const DocRect united = group.bounds;
  RecomputeObjectBounds(group);
  EXPECT_EQ(group.bounds, united) << "the group's bounds were made again";
}

TEST(ChartEditorMore, TheTextMenusStyleTheSelectedTexts) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& text = scene.AddText("Quarter", true);
  TextEdit* record = RecordOf(text);
  gChart = scene.chart.globals.get();
  EXPECT_EQ(DispatchMenuCommand(area, kStyleMenu, 2), 0);  // bold
  EXPECT_EQ(DispatchMenuCommand(area, kSizeMenu, 4), 0);   // 14
  EXPECT_EQ(DispatchMenuCommand(area, kJustificationMenu, 2), 0);
  gChart = nullptr;
  CurrentTextStyle style;
  EXPECT_EQ(GetSelectionCommonAttributesD({&text}, style), CommonValue::kShared);
  EXPECT_EQ(style.face, kFaceBold);
  EXPECT_EQ(style.size, 14);
  EXPECT_EQ(record->justification, Justification::kCentre);
  EXPECT_EQ(AreaMenuChecks(area, kSizeMenu), 4u) << "the size menu marks 14";
  EXPECT_EQ(AreaMenuChecks(area, kStyleMenu), 1u << 2) << "and the style menu bold";
  EXPECT_EQ(AreaMenuChecks(area, kJustificationMenu), 2u);

  // Two texts of sizes 12 and 14 have no common size.
  TextEdit* other = RecordOf(scene.AddText("Year"));
  CurrentTextStyle both;
  EXPECT_EQ(GetSelectionCommonAttributesD({&text, area.objects.back().get()}, both),
            CommonValue::kShared);
  EXPECT_EQ(both.size, kMixedFontOrSize);

  // A change of both texts is one action: undo gives both their sizes back.
  area.objects.back()->Set(kObjectSelected, true);
  RebuildSelection(area);
  CommitUndoState(area);
  const int16_t otherSize = FontAt(0, other).size;
  SetSelectionFontSize(area, 24);
  EXPECT_EQ(FontAt(0, record).size, 24);
  EXPECT_EQ(FontAt(0, other).size, 24);
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(FontAt(0, RecordOf(text)).size, 14);
  EXPECT_EQ(FontAt(0, RecordOf(*area.objects.back())).size, otherSize);
}

// The justification menu marks one item, that of the current justification: a new one takes the
// mark from the old, from the last item back to the first as well.
TEST(ChartEditorMore, TheJustificationMenuMarksOnlyTheCurrentJustification) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  scene.AddText("Quarter", true);
  const ScopedValue<ChartModuleGlobals*> current(gChart, scene.chart.globals.get());
  const ScopedValue<ChartArea*> active(gChart->activeArea, &area);
  UpdateAreaMenus(area);
  const Menu* menu = gChart->menus[kJustificationMenu];
  const auto marked = [&] {
    std::vector<int> items;
    for (int item = 1; item <= 3; ++item)
      if (TbxGetItemMark(menu, item) != 0) items.push_back(item);
    return items;
  };
  EXPECT_EQ(marked(), std::vector<int>{1}) << "a new text is set to the left";
  for (const int item : {2, 3, 1, 3, 2}) {
    EXPECT_EQ(DispatchMenuCommand(area, kJustificationMenu, item), 0);
    EXPECT_EQ(marked(), std::vector<int>{item});
    EXPECT_EQ(AreaMenuChecks(area, kJustificationMenu), uint32_t(item));
  }
}

// The text being typed in answers for the characters it has selected: bold on a bold word takes
// the bold away, and only there.
TEST(ChartEditorMore, TheStyleOfATypedTextIsThatOfItsSelectedCharacters) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& text = scene.AddText("Sales up", true);
  TextEdit* record = RecordOf(text);
  StartEditingTextObject(area, text);
  TbxTESetSelect(0, 5, record);
  SetSelectionFontStyle(area, kFaceBold);
  EXPECT_EQ(GetCurrentFontStyle(area), kFaceBold);
  TbxTESetSelect(0, 8, record);
  EXPECT_EQ(GetCurrentFontStyle(area), kMixedFace) << "bold and plain";
  TbxTESetSelect(0, 5, record);
  SetSelectionFontStyle(area, kFaceBold);
  EXPECT_EQ(FontAt(2, record).face, 0) << "toggled off";
  EXPECT_EQ(area.changeMask & kChangedTextStyle, 0u) << "kept until the typing ends";
  StopEditingTextObject(area);
  EXPECT_NE(area.changeMask & kChangedTextStyle, 0u);
}

TEST(ChartEditorTools, TheToolButtonsChooseTheTools) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  scene.Send({kChartUpdate, 0});
  const Point o = area.viewRect.TopLeft();
  // One click on the rectangle button: one rectangle, then the arrow again.
  scene.Click(ToolButtonRect(area, kRectangleTool).Centre());
  EXPECT_EQ(area.settings.currentTool, kRectangleTool);
  SaveScreenshot(scene.Pixels(), "chart_editor_tool_strip");
  scene.Drag(o + Point{20, 20}, o + Point{60, 50});
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(area.settings.currentTool, kArrowTool);

  // A double click on the oval button keeps it for two ovals.
  scene.user.DoubleClick(scene.Global(ToolButtonRect(area, kOvalTool).Centre())).WaitTicks(40);
  scene.Run();
  EXPECT_EQ(area.settings.currentTool, kOvalTool);
  EXPECT_TRUE(area.settings.keepTool);
  scene.Drag(o + Point{100, 20}, o + Point{140, 50});
  scene.Drag(o + Point{160, 20}, o + Point{200, 50});
  EXPECT_EQ(area.objects.size(), 3u);
  EXPECT_EQ(area.settings.currentTool, kOvalTool);
  EXPECT_TRUE(IsOvalArc(*area.objects.back()));
  SaveScreenshot(scene.Pixels(), "chart_editor_shapes");

  // The current tool's button is pressed, the others are raised; choosing the arrow again
  // redraws both at once.
  const auto faceOf = [&](int tool) {
    const Rect r = ToolButtonRect(area, tool);
    return scene.At({r.left + 2, r.top + 2});
  };
  constexpr Pixel kRaised = 0xDDDDDD, kPressed = 0x444444;
  EXPECT_EQ(faceOf(kOvalTool), kPressed);
  EXPECT_EQ(faceOf(kArrowTool), kRaised);
  SelectTool(area, kArrowTool);
  EXPECT_EQ(faceOf(kOvalTool), kRaised);
  EXPECT_EQ(faceOf(kArrowTool), kPressed);
  EXPECT_FALSE(area.settings.keepTool) << "choosing a tool lets go of the kept one";

  // At 200 % the text button is disabled, and greyed at once.
  const Rect text = ToolButtonRect(area, kTextTool);
  const int raised = CountPixels(scene.Pixels(), text, kRaised);
  area.settings.zoom = 2 * kFixedOne;
  UpdateZoomButton(area);
  EXPECT_EQ(ToolButtonAtPoint(area, text.Centre()), -1);
  EXPECT_LT(CountPixels(scene.Pixels(), text, kRaised), raised * 3 / 4) << "half of it greyed";
  area.settings.zoom = kFixedOne;
  UpdateZoomButton(area);
  EXPECT_EQ(CountPixels(scene.Pixels(), text, kRaised), raised);

  // A tool forbidden by the host (selector 22 while restricted) is greyed the same way.
  SetToolButtonState(area, kLineTool, true);
  EXPECT_EQ(ToolButtonAtPoint(area, ToolButtonRect(area, kLineTool).Centre()), -1);
  SetToolButtonState(area, kLineTool, false);
  EXPECT_EQ(ToolButtonAtPoint(area, ToolButtonRect(area, kLineTool).Centre()), kLineTool);
}

TEST(ChartEditorTools, AChangedSelectionIsReportedUnlessAWantedEventWaits) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject* a = scene.AddRect({60, 60, 100, 120});
  DrawObject* b = scene.AddRect({60, 160, 100, 220});
  area.eventCode = AreaEventCode::kNone;
  EXPECT_EQ(GetSelectedObjectList(area), nullptr);
  EXPECT_EQ(GetSingleSelectedObject(area, true), nullptr);

  scene.Click(scene.ScreenRectOf(*a).TopLeft() + Point{0, 20});
  EXPECT_EQ(GetSingleSelectedObject(area, false), a);
  EXPECT_EQ(area.eventCode, AreaEventCode::kSelectionChanged);

  // The same selection again is no change.
  area.eventCode = AreaEventCode::kNone;
  RebuildSelection(area);
  EXPECT_EQ(area.eventCode, AreaEventCode::kNone);

  // A Command-click (event 7) that the host asked for is not covered over; one it did not ask
  // for is.
  area.eventMask = 1u << (int(AreaEventCode::kCommandClick) - 1);
  scene.Click(scene.ScreenRectOf(*b).TopLeft() + Point{10, 0}, kShiftKey | kCommandKey);
  EXPECT_EQ(area.eventCode, AreaEventCode::kCommandClick);
  ASSERT_NE(GetSelectedObjectList(area), nullptr);
  EXPECT_EQ(GetSelectedObjectList(area)->size(), 2u);
  EXPECT_EQ(GetSingleSelectedObject(area, true), nullptr) << "two are selected";
  area.eventMask = 0;
  scene.Click(scene.ScreenRectOf(*b).TopLeft() + Point{10, 0}, kShiftKey | kCommandKey);
  EXPECT_EQ(area.eventCode, AreaEventCode::kSelectionChanged);

  // A group counts as the one selected object only when groups are allowed.
  SetListSelectedFlag(area.objects, true);
  RebuildSelection(area);
  DoArrangeMenuItem(area, 8);  // Group
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(GetSingleSelectedObject(area, false), nullptr);
  EXPECT_EQ(GetSingleSelectedObject(area, true), area.objects.front().get());
}

TEST(ChartEditorMore, TypingIsUndoneAsOneActionAndRedone) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  SetCurrentTool(area, kTextTool);
  scene.Click(area.viewRect.TopLeft() + Point{30, 30});
  ASSERT_EQ(area.objects.size(), 1u);
  DrawObject& text = *area.objects.front();
  for (const char c : std::string("Sales")) EXPECT_TRUE(HandleAreaKeyDown(area, c, 0));
  EXPECT_EQ(TextOf(text), "Sales");
  EXPECT_EQ(area.undo.kind, UndoKind::kTextEditing);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(TextOf(text), "");
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(TextOf(text), "Sales");
  EXPECT_TRUE(HandleAreaKeyDown(area, '!', 0));
  EXPECT_EQ(TextOf(text), "Sales!") << "typing after a redo goes on at the end";

  // Typing over a selection: the undo gives the text back with that selection, the redo with
  // the caret after the typing.
  TbxTESetSelect(1, 3, std::get<TextData>(text.data).text.get());
  CommitUndoState(area);
  EXPECT_TRUE(HandleAreaKeyDown(area, 'x', 0));
  EXPECT_EQ(TextOf(text), "Sxes!");
  DoEditMenuItem(area, kEditUndoItem);
  const TextEdit* record = std::get<TextData>(text.data).text.get();
  EXPECT_EQ(TextOf(text), "Sales!");
  EXPECT_EQ(record->selStart, 1);
  EXPECT_EQ(record->selEnd, 3);
  DoEditMenuItem(area, kEditUndoItem);
  record = std::get<TextData>(text.data).text.get();
  EXPECT_EQ(TextOf(text), "Sxes!");
  EXPECT_EQ(record->selStart, 2);
  EXPECT_EQ(record->selEnd, 2);
}

TEST(ChartEditorMore, ALineEndIsDraggedKeepsAPixelAndUndoes) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  const DocPoint start = ScreenToDocPoint(area, o + Point{20, 40});
  const DocPoint end = ScreenToDocPoint(area, o + Point{120, 40});
  DrawObject& object = scene.AddSelectedLine(start, end);
  auto& line = std::get<LineData>(object.data);

  // A click on the end's handle, beside its centre, does not move it.
  scene.Click(o + Point{122, 42});
  EXPECT_EQ(line.end, end);
  EXPECT_NE(area.undo.kind, UndoKind::kObjectReshaped);

  scene.Drag(o + Point{120, 40}, o + Point{120, 90});
  EXPECT_EQ(line.start, start) << "the other end stays";
  EXPECT_EQ(DocToScreenPoint(area, line.end), (o + Point{120, 90}));
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectReshaped);
  EXPECT_EQ(area.eventCode, AreaEventCode::kLineEndMoved);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(line.end, end);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(DocToScreenPoint(area, line.end), (o + Point{120, 90}));

  // Onto the other end: a pixel is left.
  scene.Drag(o + Point{120, 90}, o + Point{20, 40});
  EXPECT_EQ(std::max(std::abs(line.end.h - line.start.h), std::abs(line.end.v - line.start.v)),
            kDocUnitsPerPixel);
}

// A line end dragged further from the other end than the largest extent that a drag follows stops
// at the last place within it that the mouse passed.
TEST(ChartEditorMore, ALineEndDraggedBeyondTheLargestExtentStays) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  area.settings.autoScroll = false;
  SetAreaZoom(area, kFixedOne / 32);
  const Point o = area.viewRect.TopLeft();
  const DocPoint start = ScreenToDocPoint(area, o + Point{20, 40});
  const DocPoint end = ScreenToDocPoint(area, o + Point{30, 40});
  ASSERT_LT(end.h - start.h, kLargestTrackedExtent);
  ASSERT_GT(int64_t(ScreenToDocPoint(area, o + Point{300, 40}).h) - start.h, kLargestTrackedExtent);
  DrawObject& object = scene.AddSelectedLine(start, end);

  scene.Drag(o + Point{30, 40}, o + Point{300, 40});
  const LineData& line = std::get<LineData>(object.data);
  EXPECT_EQ(line.start, start);
  EXPECT_GT(line.end.h, end.h);
  EXPECT_LE(line.end.h - start.h, kLargestTrackedExtent);
}

// A larger size set on a selected text (as the size dialog sets it) makes the text reach beyond its
// old place: the old place and the new are both to be redrawn.
TEST(ChartEditorMore, ALargerTextRedrawsWhereItNowReaches) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& text = scene.AddText("Sales", true);
  const Rect before = GetObjectScreenRect(area, text);
  static Region invalid;
  invalid = Region();
  const ScopedValue recorded(
      gTraps.invalRect, +[](const Rect& rect) { invalid = invalid.Union(Region(rect)); });

  const ScopedPort port(TbxFrontWindow());
  SetSelectionFontSize(area, 48);
  const Rect after = GetObjectScreenRect(area, text);
  ASSERT_GT(after.Height(), before.Height());
  for (const Rect& place : {before, after}) EXPECT_EQ(invalid.Intersection(place), Region(place));
}

TEST(ChartEditorLinks, PublishingAndWithdrawingTellTheHostInOrder) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const int32_t ref = area.id;
  DrawObject* box = scene.AddRect({40, 20, 80, 80});
  ChartTestHost& host = scene.chart.host;

  host.calls.clear();
  EXPECT_EQ(scene.chart.Command(51, {ref, box->id, Str255("Quarter")}), 0);
  EXPECT_EQ(scene.chart.LastError(), 0);
  ASSERT_EQ(area.publishedItems.size(), 1u);
  EXPECT_EQ(area.publishedItems[0].objectIds, std::vector<int32_t>{box->id});
  std::vector<int16_t> linkCalls;
  for (const int16_t call : host.calls)
    if (-call >= 52 && -call <= 63) linkCalls.push_back(int16_t(-call));
  EXPECT_EQ(linkCalls, (std::vector<int16_t>{52, 52, 59})) << "asked, declared, attached";

  // The name is taken now.
  EXPECT_EQ(scene.chart.Command(51, {ref, box->id, Str255("Quarter")}), 0);
  EXPECT_EQ(scene.chart.LastError(), 37);

  host.calls.clear();
  EXPECT_EQ(scene.chart.Command(52, {ref, Str255("Quarter")}), 0);
  EXPECT_TRUE(area.publishedItems.empty());
  linkCalls.clear();
  for (const int16_t call : host.calls)
    if (-call >= 52 && -call <= 63) linkCalls.push_back(int16_t(-call));
  EXPECT_EQ(linkCalls, (std::vector<int16_t>{54, 63, 53}));
  EXPECT_EQ(scene.chart.Command(52, {ref, Str255("Quarter")}), 0);
  EXPECT_EQ(scene.chart.LastError(), 5) << "no such item";

  // Cancelling a subscription takes the linked objects, in groups too.
  DrawObject* linked = scene.AddRect({100, 20, 140, 80});
  linked->link = ObjectLinkExtension{.dataKind = kLinkPictureKind, .name = "Sales"};
  EXPECT_EQ(scene.chart.Command(54, {ref, Str255("Sales")}), 0);
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(area.objects.front().get(), box);
}

TEST(ChartEditorMore, ATurnedRectangleResizesInItsOwnFrame) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 60, o.h + 60, o.v + 100, o.h + 120}, true);
  box->angle = 90;
  scene.Send({kChartUpdate, 0});
  const DocRect start = box->bounds;
  // Turned a quarter counter-clockwise, the right edge's handle shows above the centre.
  const Point centre =
      DocToScreenPoint(area, {(start.left + start.right) / 2, (start.top + start.bottom) / 2});
  const Point handle = centre - Point{0, 30};
  const HandleHit hit = FindHandleAtPoint(area, handle);
  ASSERT_EQ(hit.kind, HitKind::kFrameHandle);
  EXPECT_EQ(hit.horizontalEdge, kEdgeRight);
  scene.Drag(handle, handle - Point{0, 20});
  EXPECT_EQ(box->bounds.right - box->bounds.left, start.right - start.left + 20 * kDocUnitsPerPixel)
      << "wider in its own frame";
  EXPECT_EQ(box->bounds.top - box->bounds.bottom, start.top - start.bottom);
  // The edge that the handle did not move stays where it was on the screen: the centre moves
  // half the drag, upwards.
  const Point newCentre = DocToScreenPoint(area, {(box->bounds.left + box->bounds.right) / 2,
                                                  (box->bounds.top + box->bounds.bottom) / 2});
  EXPECT_EQ(newCentre, (centre - Point{0, 10}));
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(box->bounds, start);
}

// A point of a control of the area's window, in global coordinates: its rectangle's top-left
// corner moved by (dh, dv), or from its bottom-right corner for negative amounts.
std::optional<Point> ControlPoint(const ChartArea& area, const Control* bar, int dh, int dv) {
  if (!area.ownWindow || !bar) return std::nullopt;
  const Rect r = area.ownWindow->ToGlobal(bar->rect);
  return Point{dh >= 0 ? r.left + dh : r.right + dh, dv >= 0 ? r.top + dv : r.bottom + dv};
}

// In a form, the zoom box's text stands centred in the box while it fits, an exact fit included,
// and one pixel in from the box's left when it is wider.
TEST(ChartEditorWindow, TheZoomTextIsCentredInItsBoxWhileItFits) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  area.settings.hScrollBarShown = area.settings.zoomBoxShown = true;
  const Rect box = GetZoomBoxRect(area);
  const Rect inside = box.Inset(1);
  const int baseline = box.bottom - ((area.scrollBarWidth - 9) >> 1);
  const auto useBoxFont = [] {
    TbxTextFont(kApplicationFont);
    TbxTextSize(9);
    TbxTextFace(0);
  };
  // A zoom of each width: narrower than the inside of the box, as wide, and wider.
  std::optional<Fixed> narrower, exact, wider;
  {
    TestCanvas canvas(300, 200);
    useBoxFont();
    for (int64_t zoom = kFixedOne / 100; zoom < 32767LL * kFixedOne; zoom += zoom / 64 + 1) {
      const int width = TbxTextWidth(ZoomBoxText(Fixed(zoom)));
      std::optional<Fixed>& slot = width < inside.Width()    ? narrower
                                   : width == inside.Width() ? exact
                                                             : wider;
      if (!slot) slot = Fixed(zoom);
    }
  }
  ASSERT_TRUE(narrower && exact && wider);
  for (const Fixed zoom : {*narrower, *exact, *wider}) {
    const std::string text = ZoomBoxText(zoom);
    SetAreaZoom(area, zoom);
    scene.Send({kChartUpdate, 0});
    const std::string drawn = PixelsAsText(scene.Pixels(), inside);
    TestCanvas canvas(400, 300);
    TbxClipRect(inside);
    useBoxFont();
    const int width = TbxTextWidth(text);
    TbxMoveTo(
        width <= inside.Width() ? inside.left + (inside.Width() - width) / 2 : inside.left + 1,
        baseline);
    TbxDrawText(text);
    EXPECT_EQ(drawn, PixelsAsText(canvas.portBits, inside)) << text;
  }
}

TEST(ChartEditorWindow, TheScrollBarsMoveTheViewOverThePageBesideTheRulers) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  area.settings.hRulerShown = area.settings.vRulerShown = true;
  area.settings.zoomBoxShown = true;
  area.settings.documentFrameShown = area.settings.pageBoundaryShown = true;
  ScriptedUser& user = scene.user;
  DocPoint start;
  int startValue = 0;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] {
        ASSERT_NE(area.vScrollBar, nullptr);
        ASSERT_NE(area.hScrollBar, nullptr);
        EXPECT_TRUE(area.vScrollBar->visible && area.hScrollBar->visible);
        // The bars lie along the right and bottom edges, the zoom box left of the lower one.
        const Rect port = area.ownWindow->portRect;
        EXPECT_EQ(area.vScrollBar->rect.right, port.right + 1);
        EXPECT_EQ(area.hScrollBar->rect.bottom, port.bottom + 1);
        EXPECT_EQ(area.hScrollBar->rect.left, port.left - 1 + 32);
        const AreaScrollState state = ComputeScrollState(area);
        EXPECT_EQ(area.vScrollBar->maximum, state.vertical.maximum);
        EXPECT_GT(state.vertical.maximum, 4) << "the page is higher than the view";
        start = area.settings.position;
        startValue = area.vScrollBar->value;
      })
      .Screenshot("chart_editor_window_bars_rulers")
      // A click in the lower arrow scrolls down 32 pixels, four steps of the bar.
      .ClickAt([&] { return ControlPoint(area, area.vScrollBar, 8, -8); })
      .Do([&] {
        EXPECT_EQ(area.vScrollBar->value, startValue + 4);
        EXPECT_EQ(area.settings.position.v, start.v - 32 * kDocUnitsPerPixel);
        EXPECT_EQ(area.settings.position.h, start.h);
        EXPECT_TRUE(area.zoomHistory.empty());
      })
      // The right arrow of the lower bar scrolls to the right.
      .ClickAt([&] { return ControlPoint(area, area.hScrollBar, -8, 8); })
      .Do([&] { EXPECT_EQ(area.settings.position.h, start.h + 32 * kDocUnitsPerPixel); })
      .Screenshot("chart_editor_window_scrolled")
      // The left arrow scrolls back; a click below the thumb pages down, one above it pages up.
      .ClickAt([&] { return ControlPoint(area, area.hScrollBar, 8, 8); })
      .Do([&] {
        EXPECT_EQ(area.settings.position.h, start.h);
        startValue = area.vScrollBar->value;
      })
      .ClickAt([&] { return ControlPoint(area, area.vScrollBar, 8, -24); })
      .Do([&] {
        const int paged = area.vScrollBar->value - startValue;
        EXPECT_GT(paged, 4) << "more than an arrow's step";
        EXPECT_LE(paged * 8, area.viewRect.Height()) << "at most the view's height";
        EXPECT_EQ(area.settings.position.v, start.v - (32 + paged * 8) * kDocUnitsPerPixel);
        startValue = area.vScrollBar->value;
      })
      .ClickAt([&] { return ControlPoint(area, area.vScrollBar, 8, 20); })
      .Do([&] { EXPECT_LT(area.vScrollBar->value, startValue); })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  // The window's bars went with it; the form's own are the area's again.
  ASSERT_NE(area.vScrollBar, nullptr);
  EXPECT_EQ(area.vScrollBar->owner, WindowOfPort(area.hostPort));
  EXPECT_EQ(area.vScrollBar->rect.right, area.contentRect.right + 1);
  EXPECT_EQ(area.contentRect, GetAreaContentRect(area)) << "the band and the frame round it";
}

TEST(ChartEditorTools, TheBandPlacesTheChartButtonTheToolsAndTheMessageBox) {
  ChartArea area;
  area.contentRect = {10, 20, 300, 400};
  area.scrollBarWidth = 16;
  area.settings.chartButtonShown = false;
  EXPECT_EQ(ToolButtonRect(area, 0), (Rect{13, 25, 34, 46})) << "6 pixels right of left - 1";
  area.settings.chartButtonShown = true;
  EXPECT_EQ(ToolButtonRect(area, 0).left, 20 - 1 + 44);
  EXPECT_EQ(ToolButtonRect(area, 1).left, ToolButtonRect(area, 0).left + 27) << "a gap of 6";
  EXPECT_EQ(ToolButtonRect(area, 2).left, ToolButtonRect(area, 1).right) << "then touching";
  EXPECT_EQ(ZoomButtonRect(area), (Rect{13, 25, 34, 57}));
  EXPECT_EQ(GetToolStripRect(area), (Rect{10, 19, 37, 385})) << "it stops at the bar";
  EXPECT_EQ(ToolMessageRect(area), (Rect{13, ToolButtonRect(area, 6).right + 10, 34, 380}));
  EXPECT_TRUE(PointInToolStrip(area, {30, 20}));
  EXPECT_FALSE(PointInToolPalette(area, {30, 20}));
  EXPECT_TRUE(PointInToolPalette(area, ToolButtonRect(area, 3).Centre()));
  EXPECT_EQ(ToolButtonAtPoint(area, ToolButtonRect(area, 3).Centre()), 3);
  area.menus.toolButtons[3] = 0;
  EXPECT_EQ(ToolButtonAtPoint(area, ToolButtonRect(area, 3).Centre()), -1) << "a disabled button";
  SetCurrentTool(area, 7);
  EXPECT_EQ(area.settings.currentTool, 0) << "no such tool";
}

// Stands in for the chart engine behind the chart button and the kind pop-up.
struct KindCallLog {
  static inline int newCharts = 0;
  static inline std::vector<int16_t> kindItems;
  static Error NewChart(ChartArea&, bool) { return ++newCharts, kNoErr; }
  static Error ChangeKind(ChartArea&, DrawObject&, int16_t item) {
    kindItems.push_back(item);
    return kNoErr;
  }
};

TEST(ChartEditorTools, TheChartButtonMakesAChartOrChangesTheSelectedOnesKind) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const ChartKindCalls engine = gChartKindCalls;
  gChartKindCalls = {.changeKindFromMenu = KindCallLog::ChangeKind,
                     .newChartFromDialog = KindCallLog::NewChart};
  const Point button = ZoomButtonRect(area).Centre();
  scene.Click(button);
  EXPECT_EQ(KindCallLog::newCharts, 1) << "nothing selected: a new chart";

  auto chart = std::make_unique<DrawObject>();
  chart->type = DrawObjectType::kChart;
  chart->data = ChartRecord{.kind = kChartColumn};
  const Point o = area.viewRect.TopLeft();
  chart->bounds = ScreenToDocRect(area, {o.v + 10, o.h + 10, o.v + 90, o.h + 150});
  EXPECT_EQ(AddObjectToArea(area, std::move(chart)), kNoErr);
  area.objects.back()->Set(kObjectSelected, true);
  RebuildSelection(area);
  scene.user.Click(scene.Global(button))
      .WaitTicks(10)
      .Screenshot("chart_editor_kind_popup")
      .ChoosePopUpItem(3)
      .WaitTicks(40);
  scene.Run();
  EXPECT_EQ(KindCallLog::kindItems, (std::vector<int16_t>{3})) << "the third kind, Line";
  EXPECT_EQ(KindCallLog::newCharts, 1);
  // Control-clicking the selected chart pops up the same menu.
  scene.user.Click(scene.Global({o.h + 50, o.v + 50}), kControlKey)
      .WaitTicks(10)
      .ChoosePopUpItem(1)
      .WaitTicks(40);
  scene.Run();
  EXPECT_EQ(KindCallLog::kindItems, (std::vector<int16_t>{3, 1}));
  gChartKindCalls = engine;
}

TEST(ChartEditorWindow, TheRulersCornerDragsTheOriginAndTheMarkersLeaveNoTrace) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  SetRulersShown(area, true);
  ApplyAreaViewOptions(area);
  RedrawAreaView(area);
  DrawAreaContents(area, area.hostRect);
  const std::string before = PixelsAsText(scene.Pixels(), area.contentRect);
  // The markers follow the mouse in XOR: moved and taken off, nothing of them stays.
  const Point inside = area.viewRect.TopLeft() + Point{40, 30};
  UpdateRulerMarkers(area, inside, true, false, true, false);
  EXPECT_EQ(area.rulerMarkerH, inside.h);
  EXPECT_NE(PixelsAsText(scene.Pixels(), area.contentRect), before) << "the markers show";
  UpdateRulerMarkers(area, inside + Point{9, 7}, true, false, true, false);
  DrawHorizontalRulerMarker(area, true, false);
  DrawVerticalRulerMarker(area, true, false);
  EXPECT_EQ(PixelsAsText(scene.Pixels(), area.contentRect), before);
  gChart = nullptr;

  // Dragged out of the corner box, the origin moves to the release point; back into the box, it
  // goes back to the document's top-left corner.
  const Point corner = area.rulerCornerRect.Centre();
  const Point released = area.viewRect.TopLeft() + Point{50, 20};
  scene.Drag(corner, released);
  EXPECT_EQ(area.settings.rulerOriginH,
            ScreenToDocH(area, released.h) - area.settings.documentRect.left);
  EXPECT_EQ(area.settings.rulerOriginV,
            area.settings.documentRect.top - ScreenToDocV(area, released.v));
  scene.Drag(corner, corner + Point{2, 2});
  EXPECT_EQ(area.settings.rulerOriginH, 0);
  EXPECT_EQ(area.settings.rulerOriginV, 0);
  area.settings.rulerOriginLocked = true;
  scene.Drag(corner, released);
  EXPECT_EQ(area.settings.rulerOriginH, 0) << "locked";
}

TEST(ChartEditorWindow, NestedBusySectionsShowTheWatchOnceAndTheOuterEndChoosesTheCursor) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  Cursor& shown = scene.user.Desktop().cursor;
  BeginBusyCursor(area);
  EXPECT_EQ(shown.shape, CursorShape::kWatch);
  shown = {};
  BeginBusyCursor(area);
  EXPECT_EQ(shown.shape, CursorShape::kArrow) << "the inner section sets nothing";
  shown.shape = CursorShape::kWatch;
  EndBusyCursor(area, kModuleIBeamCursor);
  EXPECT_EQ(shown.shape, CursorShape::kWatch) << "the inner end sets nothing";
  EndBusyCursor(area, kModuleIBeamCursor);
  EXPECT_EQ(shown.shape, CursorShape::kIBeam);
  EXPECT_TRUE(EndBusyNesting()) << "an end too many stays at 0";
  EXPECT_EQ(gChart->busyNesting, 0);

  // A cursor that the resources do not hold leaves the one shown.
  constexpr int kNoSuchCursor = 31999;
  BeginBusyCursor(area);
  EndBusyCursor(area, kNoSuchCursor);
  EXPECT_EQ(shown.shape, CursorShape::kWatch);
  EXPECT_EQ(gChart->busyNesting, 0);
}

// The busy section just after a tip was shown leaves the cursor as it is, that once; a nested
// section never sets it, whatever the user's cursor has become meanwhile.
TEST(ChartEditorWindow, ABusySectionAfterATipAndANestedOneShowNoWatch) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  const Cursor& shown = scene.user.Desktop().cursor;
  SetCursorById(kModuleArrowCursor);
  area.suppressBusyCursor = true;
  BeginBusyCursor(area);
  EXPECT_EQ(shown.shape, CursorShape::kArrow) << "just after a tip";
  EXPECT_FALSE(area.suppressBusyCursor);
  EndBusyCursor(area, kModuleArrowCursor);

  BeginBusyCursor(area);
  EXPECT_EQ(shown.shape, CursorShape::kWatch) << "the next section";
  SetCursorById(kModuleArrowCursor);
  BeginBusyCursor(area);
  EXPECT_EQ(shown.shape, CursorShape::kArrow) << "a nested section";
  EndBusyCursor(area, kModuleIBeamCursor);
  EndBusyCursor(area, kModuleIBeamCursor);
  EXPECT_EQ(gChart->busyNesting, 0);
}

TEST(ChartEditorWindow, AMarqueeAndTheHandlesOfASelectionShowInTheWindow) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  scene.AddRect({o.v + 30, o.h + 120, o.v + 90, o.h + 200}, true);
  scene.AddRect({o.v + 110, o.h + 40, o.v + 150, o.h + 140});
  ScriptedUser& user = scene.user;
  Rect drawn;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] {
        const ScopedPen pen;
        TbxPenMode(TransferMode::kPatXor);
        const Point from = area.viewRect.TopLeft() + Point{30, 100};
        drawn = DrawMarquee(area, Pattern{0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1},
                            ScreenToDocPoint(area, from), from + Point{150, 70});
      })
      .Screenshot("chart_editor_marquee")
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  EXPECT_EQ(drawn.Width(), 150);
  EXPECT_EQ(drawn.Height(), 70);
}

TEST(ChartEditorWindow, HoveringOverAToolSaysWhatItDoesAndShowsItsTipAfterARest) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  gChart = scene.chart.globals.get();
  OpenAreaInOwnWindow(area);
  ASSERT_NE(area.ownWindow, nullptr);
  user.MoveMouse(area.ownWindow->ToGlobal(ToolButtonRect(area, kRectangleTool).Centre()))
      .WaitTicks(2);
  user.Run();
  TrackAreaHover(area);
  EXPECT_EQ(area.toolMessage.View(), "Draws a rectangle");
  EXPECT_EQ(area.tipText.View(), "Rectangle");
  user.WaitTicks(kTipDelayTicks - 5);
  user.Run();
  TrackAreaHover(area);
  EXPECT_EQ(area.tipText.View(), "Rectangle") << "not yet";
  user.WaitTicks(10);
  user.Run();
  TrackAreaHover(area);
  EXPECT_TRUE(area.tipText.empty()) << "shown once, then cleared";
  DrawAreaWindowContents(area, area.ownWindow->portRect);
  SaveScreenshot(area.ownWindow->portBits, "chart_editor_tool_message");
  CloseAreaOwnWindow(area);
}

// An area opened in its own window before its first event goes back to waiting for it, so that
// the event still titles it; one that has had its events goes back open.
TEST(ChartEditorWindow, TheOwnWindowGivesBackThePhaseItTook) {
  EditorScene scene;
  gChart = scene.chart.globals.get();
  ObjectId id = scene.chart.NewArea(1, kAreaRect);
  ChartArea& fresh = *scene.chart.Area(id);
  EXPECT_FALSE(fresh.opened());
  OpenAreaInOwnWindow(fresh);
  EXPECT_TRUE(fresh.inOwnWindow());
  EXPECT_FALSE(fresh.opened());
  CloseAreaOwnWindow(fresh);
  EXPECT_EQ(fresh.phase, AreaPhase::kNew);
  scene.chart.Send({kChartUpdate, 0}, id, kAreaRect);
  EXPECT_TRUE(fresh.opened());

  ChartArea& area = *scene.area;
  OpenAreaInOwnWindow(area);
  EXPECT_TRUE(area.opened());
  CloseAreaOwnWindow(area);
  EXPECT_EQ(area.phase, AreaPhase::kOpen);
  EXPECT_FALSE(area.loopRunning());
}

// A chart placed to fill the view follows the window's new size; one placed otherwise stays.
TEST(ChartEditorWindow, ChartsPlacedInTheViewFollowTheWindowsSize) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  gChart = scene.chart.globals.get();
  OpenAreaInOwnWindow(area);
  ASSERT_NE(area.ownWindow, nullptr);
  ChartRecord inView, elsewhere;
  inView.placement = kFitToView;
  elsewhere.placement = 1;
  const DocRect first{0, 0, -100 * kDocUnitsPerPixel, 100 * kDocUnitsPerPixel};
  ASSERT_EQ(AddObjectToArea(area, NewChartObject(first, inView)), kNoErr);
  ASSERT_EQ(AddObjectToArea(area, NewChartObject(first, elsewhere)), kNoErr);
  DrawObject& fitted = *area.objects[area.objects.size() - 2];
  DrawObject& kept = *area.objects.back();
  fitted.Set(kObjectSelected, true);
  RebuildSelection(area);

  TbxSizeWindow(area.ownWindow, 520, 360);
  RelayoutAfterResize(area);
  const Rect view = area.viewRect;
  EXPECT_EQ(DocToScreenRect(area, fitted.bounds), view.Inset(10));
  EXPECT_TRUE(fitted.Has(kObjectChanged));
  EXPECT_EQ(kept.bounds, first);
  ASSERT_TRUE(area.selection);
  EXPECT_EQ(area.selection->bounds, fitted.bounds) << "the selection follows the chart";

  TbxSizeWindow(area.ownWindow, 400, 300);
  RelayoutAfterResize(area);
  EXPECT_EQ(DocToScreenRect(area, fitted.bounds), area.viewRect.Inset(10));
  EXPECT_LT(area.viewRect.Width(), view.Width());
  CloseAreaOwnWindow(area);
}

// A column chart (or a chart of another kind) with its legend, laid out by its kind as the module
// lays one out, standing at the screen rectangle's top-left.
DrawObject* AddColumnChart(EditorScene& scene, Point at, int8_t kind = kChartColumn) {
  RegisterChartKinds();
  ChartArea& area = *scene.area;
  ChartRecord chart;
  chart.kind = kind;
  chart.categories = Texts({"North", "South", "East"});
  chart.seriesNames = Texts({"Sales", "Costs"});
  for (const std::vector<double>& values : {std::vector<double>{40, 25, 60}, {30, 45, 20}})
    chart.series.push_back({.values = Reals(values)});
  EXPECT_EQ(LoadChartRecordTail(area, nullptr, chart), 0);
  chart.legend.shown = 1;
  SetChartFrame(area, {0, 0, 160, 240}, chart);
  const Rect screen = Rect::FromSize(at, chart.bounds.Width(), chart.bounds.Height());
  EXPECT_EQ(AddObjectToArea(area, NewChartObject(ScreenToDocRect(area, screen), std::move(chart))),
            kNoErr);
  DrawObject* object = area.objects.back().get();
  object->Set(kObjectSelected, true);
  RebuildSelection(area);
  return object;
}

// A scene with a chart placed and drawn, and the offset from the chart's own coordinates to the
// screen.
struct ChartScene {
  explicit ChartScene(int8_t kind = kChartColumn)
      : object(AddColumnChart(scene, scene.area->viewRect.TopLeft() + Point{30, 20}, kind)),
        chart(*ChartOf(*object)),
        offset(scene.ScreenRectOf(*object).TopLeft() - chart.bounds.TopLeft()) {
    scene.Send({kChartUpdate, 0});
  }
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject* object;
  ChartRecord& chart;
  Point offset;
};

// A selected chart names the items of the axis, grid and title menus after its axes: a 2D chart
// two of them (an XY chart's first the X axis), a 3D chart three; the Chart menu's first item
// reads as the chart's settings for one object.
TEST(ChartEditorCharts, TheAxisMenusNameTheSelectedChartsAxes) {
  struct Case {
    int8_t kind;
    std::vector<std::string> axes;
  };
  const Case cases[] = {
      {kChartColumn, {"Category Axis", "Value Axis"}},
      {kChartXY, {"X Axis", "Value Axis"}},
      {kChart3DColumn, {"Category Axis", "Series Axis", "Value Axis"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    ChartScene s(c.kind);
    gChart = s.scene.chart.globals.get();
    ASSERT_TRUE(AreaOwnsMenus(s.area)) << "the active area";
    s.object->Set(kObjectSelected, true);
    RebuildSelection(s.area);
    UpdateAreaMenus(s.area);
    Menu* chartMenu = AreaLayerMenu(s.area, kChartMenu);
    ASSERT_TRUE(chartMenu);
    EXPECT_EQ(TbxGetMenuItemText(chartMenu, 1), "Chart Settings\xC9");  // Mac Roman
    for (int menu = kChartSubmenu15; menu <= kChartSubmenu17; ++menu) {
      Menu* layer = AreaLayerMenu(s.area, menu);
      ASSERT_TRUE(layer) << menu;
      std::vector<std::string> items;
      for (int item = 1; item <= TbxCountMItems(layer); ++item)
        items.push_back(TbxGetMenuItemText(layer, item));
      EXPECT_EQ(items, c.axes) << menu;
    }
  }
}

TEST(ChartEditorCharts, ACommandClickPicksAChartsPartAndTheMouseDragsIt) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject* object = AddColumnChart(scene, area.viewRect.TopLeft() + Point{30, 20});
  ChartRecord& chart = *ChartOf(*object);
  // The chart keeps its own coordinates apart from where the object stands.
  const Point offset = scene.ScreenRectOf(*object).TopLeft() - chart.bounds.TopLeft();
  ASSERT_NE(offset, (Point{0, 0}));
  scene.Send({kChartUpdate, 0});
  const Rect legend = GetLegendScreenRect(area, chart).Moved(offset);
  ASSERT_FALSE(legend.IsEmpty());
  EXPECT_EQ(HitTestChartObject(area, legend.Centre(), *object), MakePartId(kPartLegend, 0));
  EXPECT_EQ(
      HitTestChartObject(area, scene.ScreenRectOf(*object).BottomRight() + Point{5, 5}, *object), 0)
      << "outside the chart";

  // A Command-click on the legend picks it; its marks show instead of the chart's handles.
  scene.Click(legend.Centre(), kCommandKey);
  EXPECT_EQ(PartClassOf(chart.selectedPart), kPartLegend);
  SaveScreenshot(scene.Pixels(), "chart_editor_chart_part_picked");

  // A Command-drag from the picked legend moves it: the chart takes the new place, and one
  // undoable action is begun.
  const Point before = GetLegendScreenRect(area, chart).TopLeft();
  const Point by{-60, 40};
  scene.Drag(legend.Centre(), legend.Centre() + by, kCommandKey);
  EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), before + by);
  EXPECT_EQ(area.undo.kind, UndoKind::kChartPartChange);
  EXPECT_TRUE(area.modified);
  EXPECT_EQ(area.objects.size(), 1u) << "the chart itself stayed";
  SaveScreenshot(scene.Pixels(), "chart_editor_chart_part_dragged");

  EXPECT_EQ(PartClassOf(chart.selectedPart), kPartLegend) << "still picked";

  // Undo puts the legend back where it was placed, and a second undo moves it again.
  gChart = scene.chart.globals.get();
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), before);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), before + by);
  gChart = nullptr;

  // A plain click lets the part go.
  scene.Click(legend.Centre() + by);
  EXPECT_EQ(chart.selectedPart, 0);
}

TEST(ChartEditorFeedback, OutlinesShowShapesUnfilledAndFramesInGrayAndGoAgain) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80});
  std::get<RectangleData>(box->data).fill = {.kind = 1, .colour = 0, .pattern = kBlackPattern};
  auto text =
      NewTextObjectRecord(OwnedTextRecord(NewStyledTextRecord({}, {})),
                          ScreenToDocRect(area, {o.v + 80, o.h + 20, o.v + 120, o.h + 100}));
  DrawObject& label = *text;
  ASSERT_EQ(AddObjectToArea(area, std::move(text)), kNoErr);
  TbxEraseRect(area.viewRect);
  const std::string blank = scene.ViewPixels();
  const Rect boxRect = scene.ScreenRectOf(*box);

  // A shape: its line in black, its fill left out.
  DrawObjectOutlineXor(area, false, *box);
  EXPECT_EQ(scene.At(boxRect.TopLeft() + Point{10, 0}), kBlackPixel) << "the top edge";
  EXPECT_EQ(scene.At(boxRect.Centre()), kWhitePixel) << "no fill";
  DrawObjectOutlineXor(area, false, *box);
  EXPECT_EQ(scene.ViewPixels(), blank) << "a second drawing takes it away";

  // Frames only: the rectangle's frame in the light-gray pattern, every other pixel of a row.
  DrawObjectOutlineXor(area, true, *box);
  const Rect top{boxRect.top, boxRect.left, boxRect.top + 1, boxRect.right};
  const int inked = CountPixels(scene.Pixels(), top, kBlackPixel);
  EXPECT_GT(inked, 0);
  EXPECT_LT(inked, top.Width()) << "gray, not solid";
  DrawObjectOutlineXor(area, true, *box);
  EXPECT_EQ(scene.ViewPixels(), blank);

  // A text shows its frame, in gray, however it is asked.
  DrawObjectOutlineXor(area, false, label);
  const Rect labelRect = scene.ScreenRectOf(label);
  EXPECT_GT(
      CountPixels(scene.Pixels(),
                  {labelRect.top, labelRect.left, labelRect.top + 1, labelRect.right}, kBlackPixel),
      0);
  DrawObjectOutlineXor(area, false, label);
  EXPECT_EQ(scene.ViewPixels(), blank);
}

TEST(ChartEditorFeedback, OptionDragsMoveAndResizeAndLeaveNoTrace) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  std::get<RectangleData>(box->data).fill = {.kind = 1, .colour = 0, .pattern = kBlackPattern};
  scene.Send({kChartUpdate, 0});
  const Rect start = scene.ScreenRectOf(*box);
  const auto shownIsFresh = [&] {
    const std::string shown = scene.ViewPixels();
    TbxEraseRect(area.viewRect);
    DrawAreaContents(area, area.viewRect);
    return scene.ViewPixels() == shown;
  };

  scene.Drag(o + Point{35, 30}, o + Point{65, 60}, kOptionKey);
  EXPECT_EQ(scene.ScreenRectOf(*box), start.Moved(30, 30));
  EXPECT_EQ(area.objects.size(), 1u) << "the copy shown while dragging is gone";
  EXPECT_TRUE(shownIsFresh());

  const Point corner = scene.ScreenRectOf(*box).BottomRight();
  scene.Drag(corner, corner + Point{40, 20}, kOptionKey);
  const Point to = corner + Point{40, 20};
  EXPECT_EQ(scene.ScreenRectOf(*box).BottomRight(), to);
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsResized);
  EXPECT_TRUE(shownIsFresh());

  // A new oval shows itself while it is dragged out, and its rectangle with Option.
  for (const Modifiers held : {Modifiers(0), Modifiers(kOptionKey)}) {
    SetCurrentTool(area, kOvalTool);
    scene.Drag(o + Point{150, 120}, o + Point{220, 170}, held);
    EXPECT_TRUE(IsOvalArc(*area.objects.back()));
    EXPECT_TRUE(shownIsFresh());
  }
  EXPECT_EQ(area.objects.size(), 3u);
}

TEST(ChartEditorWindow, TheCursorFollowsTheToolOverTheViewAndIsTheArrowElsewhere) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  Cursor& shown = scene.user.Desktop().cursor;
  const auto global = [&](Point local) { return area.ownWindow->ToGlobal(local); };
  const auto moveTo = [&](Point local) {
    user.Desktop().Send({.kind = Input::Kind::kMouseMoved, .where = global(local)});
  };
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] { SetCurrentTool(area, kRectangleTool); })
      .Do([&] { moveTo(area.viewRect.Centre()); })
      .WaitTicks(20)
      .Do([&] { EXPECT_EQ(shown.shape, CursorShape::kOwnImage) << "the drawing tools' cursor"; })
      .Do([&] { moveTo(ToolButtonRect(area, kOvalTool).Centre()); })
      .WaitTicks(20)
      .Do([&] { EXPECT_EQ(shown.shape, CursorShape::kArrow) << "over the tool band"; })
      .Do([&] { SetCurrentTool(area, kArrowTool); })
      .Do([&] { moveTo(area.viewRect.Centre()); })
      .WaitTicks(20)
      .Do([&] {
        EXPECT_EQ(shown.shape, CursorShape::kArrow) << "the arrow tool";
        const Region region = ComputeCursorRegion(area);
        EXPECT_TRUE(region.Contains(global(area.viewRect.Centre())));
        EXPECT_FALSE(region.Contains(global(ToolButtonRect(area, kOvalTool).Centre())));
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
}

TEST(ChartEditorFeedback, HAndVTypedDuringADragHoldTheWidthOrTheHeight) {
  const struct {
    char key;
    Point size;  // of the rectangle made by a drag of (100, 60)
  } cases[] = {{'h', {50, 60}}, {'V', {100, 30}}, {'x', {100, 60}}};
  for (const auto& c : cases) {
    EditorScene scene;
    ChartArea& area = *scene.area;
    const Point from = area.viewRect.TopLeft() + Point{40, 30};
    SetCurrentTool(area, kRectangleTool);
    scene.user.Drag(scene.Global(from), scene.Global(from + Point{100, 60}));
    // The key arrives while the tracker follows the mouse: after its first half-way move.
    scene.user.Run([&](const EventRecord& event) {
      if (event.what != kMouseDown) return;
      TbxPostKey(c.key);
      scene.Send({kChartMouseDown, 0, int32_t(event.when), TbxGlobalToLocal(event.where),
                  event.modifiers});
    });
    ASSERT_EQ(area.objects.size(), 1u) << c.key;
    const Rect made = scene.ScreenRectOf(*area.objects.front());
    EXPECT_EQ((Point{made.Width(), made.Height()}), c.size) << c.key;
  }
}

TEST(ChartEditorWindow, TheCaretOfATextBeingTypedBlinksInTheWindow) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  const auto caret = [&]() -> TextEdit* {
    if (!area.editedText) return nullptr;
    return std::get<TextData>(area.editedText->data).text.get();
  };
  const auto global = [&](Point local) -> std::optional<Point> {
    if (!area.ownWindow) return std::nullopt;
    return area.ownWindow->ToGlobal(local);
  };
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .ClickAt([&] { return global(ToolButtonRect(area, kTextTool).Centre()); })
      .WaitTicks(40)
      .ClickAt([&] {
        return global(area.viewRect.TopLeft() + Point{40, 40});
      })
      .WaitUntil([&] { return caret() && caret()->caretShown; }, "the caret")
      .WaitUntil([&] { return caret() && !caret()->caretShown; }, "the caret to go")
      .WaitUntil([&] { return caret() && caret()->caretShown; }, "the caret again")
      .Type("Hi")
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(TextOf(*area.objects.front()), "Hi");
}

// Looks at the window each time that a tracker asks whether the button is still down.
struct TrackerWatch {
  static inline std::function<void()> look;
  static bool StillDown() {
    const bool down = saved.stillDown();
    if (down && look) look();
    return down;
  }
  static inline TrapTable saved;
  TrackerWatch() {
    saved = gTraps;
    gTraps.stillDown = StillDown;
  }
  ~TrackerWatch() {
    gTraps = saved;
    look = nullptr;
  }
};

TEST(ChartEditorFeedback, ARubberLineIsAsWideAsTheLineItMakes) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  area.settings.defaultPen.width = 3 * kDocUnitsPerPixel;
  const Point from = area.viewRect.TopLeft() + Point{40, 60};
  const Point to = from + Point{100, 0};
  int widest = 0;
  const TrackerWatch watch;
  TrackerWatch::look = [&] {
    if (TbxGetMouse() != to) return;
    const Point across = from + Point{50, -6};
    int inked = 0;
    for (int v = 0; v < 12; ++v) inked += scene.At(across + Point{0, v}) == kBlackPixel;
    widest = std::max(widest, inked);
  };
  SetCurrentTool(area, kLineTool);
  scene.Drag(from, to);
  EXPECT_EQ(widest, 3) << "the rubber line in the default pen";
  ASSERT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(std::get<LineData>(area.objects.front()->data).pen.width, 3 * kDocUnitsPerPixel);
}

TEST(ChartEditorTools, AFormsAreaSaysWhatTheToolUnderTheMouseDoesWhenIdle) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  scene.user.MoveMouse(scene.Global(ToolButtonRect(area, kOvalTool).Centre())).WaitTicks(2);
  scene.Run();
  scene.Send({kChartIdle, 0});
  EXPECT_EQ(area.toolMessage.View(), "Draws an oval");
  SaveScreenshot(scene.Pixels(), "chart_editor_form_tool_message");
  scene.user.MoveMouse(scene.Global(area.viewRect.Centre())).WaitTicks(2);
  scene.Run();
  scene.Send({kChartIdle, 0});
  EXPECT_TRUE(area.toolMessage.empty()) << "nothing under the mouse says nothing";
}

TEST(ChartEditorWindow, TypingNearTheEdgeLeavesTheScrollBarAlone) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  const auto global = [&](Point local) -> std::optional<Point> {
    if (!area.ownWindow) return std::nullopt;
    return area.ownWindow->ToGlobal(local);
  };
  std::string barBefore;
  const auto bar = [&] { return PixelsAsText(area.ownWindow->portBits, area.vScrollBar->rect); };
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .ClickAt([&] { return global(ToolButtonRect(area, kTextTool).Centre()); })
      .WaitTicks(40)
      .ClickAt([&] {
        return global({area.viewRect.right - 40, area.viewRect.top + 40});
      })
      .Do([&] { barBefore = bar(); })
      .Type("Sales of the year")
      .WaitTicks(30)
      .Do([&] { EXPECT_TRUE(bar() == barBefore) << "the text is drawn within the view"; })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
}

TEST(ChartEditorWindow, TheRulersMarkersFollowTheMouseWhileTheWindowIdles) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  const auto moveTo = [&](Point local) {
    user.Desktop().Send(
        {.kind = Input::Kind::kMouseMoved, .where = area.ownWindow->ToGlobal(local)});
  };
  Point view;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] {
        DoViewMenuCommand(area, 5);  // Rulers
        view = area.viewRect.TopLeft();
        moveTo(view + Point{60, 50});
      })
      .WaitTicks(5)
      .Do([&] {
        EXPECT_EQ(area.rulerMarkerH, view.h + 60);
        EXPECT_EQ(area.rulerMarkerV, view.v + 50);
        moveTo(view + Point{95, 70});
      })
      .WaitTicks(5)
      .Do([&] {
        EXPECT_EQ(area.rulerMarkerH, view.h + 95);
        EXPECT_EQ(area.rulerMarkerV, view.v + 70);
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
}

TEST(ChartEditorFeedback, AGrabbedHandleShowsPressedUntilTheMouseMoves) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  scene.Send({kChartUpdate, 0});
  const Point corner = scene.ScreenRectOf(*box).BottomRight();
  const Point beside = corner + Point{2, 0};  // a pixel of the handle off the frame line
  ASSERT_EQ(scene.At(beside), kBlackPixel) << "the handle shows";
  std::optional<Pixel> whilePressed;
  const TrackerWatch watch;
  TrackerWatch::look = [&] {
    if (!whilePressed && TbxGetMouse() == corner) whilePressed = scene.At(beside);
  };
  const Point to = corner + Point{30, 10};
  scene.Drag(corner, to);
  EXPECT_EQ(whilePressed, kWhitePixel) << "drawn again in XOR: pressed";
  EXPECT_EQ(scene.ScreenRectOf(*box).BottomRight(), to);
  EXPECT_EQ(scene.At(scene.ScreenRectOf(*box).BottomRight() + Point{2, 0}), kBlackPixel)
      << "the handle at its new place";
}

// The pen, fill and line-end menus change what carries the attribute among the selected objects,
// note what changed for the published items, and one undo gives the old values back.
TEST(ChartEditorMenus, TheAttributeMenusChangeTheSelectedShapesAndUndoGivesThemBack) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& rect = *scene.AddRect({40, 20, 80, 80});
  ASSERT_EQ(AddObjectToArea(area, NewLineObject({0, 0}, {-20480, 40960})), kNoErr);
  DrawObject& line = *area.objects.back();
  const auto rectPen = [&] { return std::get<RectangleData>(rect.data).pen; };
  const auto rectFill = [&] { return std::get<RectangleData>(rect.data).fill; };
  const auto linePen = [&] { return std::get<LineData>(line.data).pen; };
  area.settings.penPatterns[0] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  area.settings.fillPatterns[0] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
  PackedColour third = 0;
  ASSERT_TRUE(GetMenuItemColour(area, 3, third));
  ASSERT_NE(third, rectPen().colour);

  struct Case {
    const char* what;
    int menu, item;
    uint32_t noted;
    std::function<bool()> changed;  // on the objects that carry it, and only there
  };
  const PenAttributes pen = rectPen(), lineWas = linePen();
  const FillAttributes fill = rectFill();
  const uint8_t arrows = std::get<LineData>(line.data).arrows;
  const Case cases[] = {
      {"pen shade 0", kPenPatternMenu, 2, kChangedPenShade,
       [&] { return rectPen().kind == 1 && rectPen().Shade() == 0 && linePen().Shade() == 0; }},
      {"the pen palette's first", kPenPatternMenu, 4, kChangedPenPattern,
       [&] {
         return rectPen().kind == 2 && rectPen().pattern == area.settings.penPatterns[0] &&
                linePen().pattern == area.settings.penPatterns[0];
       }},
      {"the third colour for the pen", kPenColourMenu, 3, kChangedPenColour,
       [&] { return rectPen().colour == third && linePen().colour == third; }},
      {"the fill palette's first", kFillPatternMenu, 4, kChangedFillPattern,
       [&] { return rectFill().kind == 2 && rectFill().pattern == area.settings.fillPatterns[0]; }},
      {"fill shade 0", kFillPatternMenu, 2, kChangedFillShade,
       [&] { return rectFill().kind == 1 && rectFill().Shade() == 0; }},
      {"the third colour for the fill", kFillColourMenu, 3, kChangedFillColour,
       [&] { return rectFill().colour == third; }},
      {"arrowheads at both ends", kLineEndsMenu, 4, kChangedArrows,
       [&] { return std::get<LineData>(line.data).arrows == kArrowsAtBoth; }},
  };
  gChart = scene.chart.globals.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (DrawObject* object : {&rect, &line}) object->Set(kObjectSelected, true);
    RebuildSelection(area);
    CommitUndoState(area);
    area.changeMask = 0;
    area.modified = false;
    EXPECT_EQ(DispatchMenuCommand(area, c.menu, c.item), 0);
    EXPECT_TRUE(c.changed());
    EXPECT_NE(area.changeMask & c.noted, 0u) << "noted for the published items";
    EXPECT_TRUE(area.modified);
    ASSERT_TRUE(UndoLastAction(area));
    EXPECT_EQ(rectPen(), pen);
    EXPECT_EQ(linePen(), lineWas);
    EXPECT_EQ(rectFill(), fill);
    EXPECT_EQ(std::get<LineData>(line.data).arrows, arrows);
  }

  // With nothing selected a choice is the default of what comes next, and no object changes.
  SetListSelectedFlag(area.objects, false);
  RebuildSelection(area);
  EXPECT_EQ(DispatchMenuCommand(area, kPenColourMenu, 3), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kFillPatternMenu, 2), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kLineEndsMenu, 2), 0);
  EXPECT_EQ(area.settings.defaultPen.colour, third);
  EXPECT_EQ(area.settings.defaultFill.kind, 1);
  EXPECT_EQ(area.settings.defaultFill.pattern[0] << 8 | area.settings.defaultFill.pattern[1], 0);
  EXPECT_EQ(area.settings.defaultLineEnds, 1);
  EXPECT_EQ(rectPen(), pen);
  EXPECT_EQ(rectFill(), fill);
  // Items the menus do not have change nothing.
  const PenAttributes defaultPen = area.settings.defaultPen;
  EXPECT_EQ(DispatchMenuCommand(area, kLineEndsMenu, 5), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kPenPatternMenu, 4 + int(kPalettePatterns)), 0);
  EXPECT_EQ(area.settings.defaultLineEnds, 1);
  EXPECT_EQ(area.settings.defaultPen, defaultPen);
}

// The font and text colour menus style the selected texts, the texts inside a selected group
// too; the readers behind the menus' marks answer the new style; the Text menu's own items only
// open their submenus.
TEST(ChartEditorMenus, TheTextMenusReachTheTextsOfASelectedGroup) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  DrawObject& loose = scene.AddText("Sales");
  scene.AddText("North");
  scene.AddText("South");
  ObjectList members;
  members.push_back(std::move(area.objects[1]));
  members.push_back(std::move(area.objects[2]));
  area.objects.resize(1);
  ASSERT_EQ(AddObjectToArea(area, NewGroupObject(std::move(members))), kNoErr);
  DrawObject& group = *area.objects.back();
  const auto member = [&](size_t i) { return RecordOf(*group.Members()->at(i)); };
  loose.Set(kObjectSelected, true);
  group.Set(kObjectSelected, true);
  RebuildSelection(area);

  gChart = scene.chart.globals.get();
  const Menu* fonts = gChart->menus[kFontMenu];
  ASSERT_NE(fonts, nullptr);
  ASSERT_GE(TbxCountMItems(fonts), 2);
  int item = 1;
  while (item <= TbxCountMItems(fonts) &&
         TbxGetFNum(TbxGetMenuItemText(fonts, item)) == FontAt(0, RecordOf(loose)).font)
    ++item;
  ASSERT_LE(item, TbxCountMItems(fonts)) << "a font other than the texts' own";
  const int16_t font = TbxGetFNum(TbxGetMenuItemText(fonts, item));
  PackedColour colour = 0;
  ASSERT_TRUE(GetMenuItemColour(area, 4, colour));

  area.changeMask = 0;
  EXPECT_EQ(DispatchMenuCommand(area, kFontMenu, item), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kTextColourMenu, 4), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kJustificationMenu, 3), 0);  // right
  for (TextEdit* record : {RecordOf(loose), member(0), member(1)}) {
    EXPECT_EQ(FontAt(0, record).font, font);
    EXPECT_EQ(record->justification, Justification::kRight);
  }
  EXPECT_EQ(GetCurrentFontId(area), uint16_t(font));
  EXPECT_EQ(GetCurrentTextColor(area), colour);
  EXPECT_EQ(area.changeMask & (kChangedFont | kChangedFillColour | kChangedJustification),
            uint32_t(kChangedFont | kChangedFillColour | kChangedJustification));

  // The justification is undone in the group too.
  CommitUndoState(area);
  EXPECT_EQ(DispatchMenuCommand(area, kJustificationMenu, 2), 0);
  EXPECT_EQ(member(1)->justification, Justification::kCentre);
  ASSERT_TRUE(UndoLastAction(area));
  EXPECT_EQ(member(1)->justification, Justification::kRight);

  const int16_t before = FontAt(0, member(0)).font;
  for (int textItem = 1; textItem <= 6; ++textItem)
    EXPECT_EQ(DispatchMenuCommand(area, kTextMenu, textItem), 0);
  EXPECT_EQ(FontAt(0, member(0)).font, before);
  EXPECT_EQ(member(0)->justification, Justification::kRight);
}

// The text tool's click puts the caret where it falls and a Shift-click extends the selection to
// there; the arrow keys move the caret; the style menu marks what the caret or selection holds.
TEST(ChartEditorText, ClicksAndArrowsMoveTheCaretAndTheMenusFollowIt) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  SetCurrentTool(area, kTextTool);
  scene.Click(area.viewRect.TopLeft() + Point{30, 30});
  ASSERT_EQ(area.objects.size(), 1u);
  DrawObject& text = *area.objects.front();
  scene.user.Type("Sales up");
  scene.Run();
  EXPECT_TRUE(HandleAreaKeyDown(area, kEnterKey, 0));
  ASSERT_EQ(area.editedText, nullptr);
  TextEdit* record = RecordOf(text);
  const Rect screen = scene.ScreenRectOf(text);
  SetCurrentTool(area, kTextTool);
  scene.Click({screen.left + 1, screen.top + 5});
  ASSERT_EQ(area.editedText, &text);
  EXPECT_EQ(record->selStart, 0);
  EXPECT_EQ(record->selEnd, 0);

  gChart = scene.chart.globals.get();
  TbxTESetSelect(0, 5, record);
  SetSelectionFontStyle(area, kFaceBold);  // "Sales" bold, " up" plain
  TbxTESetSelect(0, 0, record);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(HandleAreaKeyDown(area, kRightArrowKey, 0));
  EXPECT_EQ(record->selStart, 3);
  EXPECT_EQ(record->selEnd, 3);
  EXPECT_EQ(GetCurrentFontStyle(area), kFaceBold);
  EXPECT_EQ(AreaMenuChecks(area, kStyleMenu), 1u << 2) << "bold marked";
  EXPECT_TRUE(HandleAreaKeyDown(area, kLeftArrowKey, 0));
  EXPECT_EQ(record->selStart, 2);

  // Shift and a click past the last character: the selection runs from the caret to the end,
  // over bold and plain characters, and the menu no longer marks bold.
  SetCurrentTool(area, kTextTool);
  scene.Click({screen.right - 2, screen.top + 5}, kShiftKey);
  EXPECT_EQ(area.editedText, &text);
  EXPECT_EQ(record->selStart, 2);
  EXPECT_EQ(record->selEnd, 8);
  EXPECT_EQ(GetCurrentFontStyle(area), kMixedFace);
  EXPECT_NE(AreaMenuChecks(area, kStyleMenu), 1u << 2);
  EXPECT_EQ(TextOf(text), "Sales up") << "moving the caret changes no character";
}

// With a chart's part picked, the pen menus change that part, and the Edit menu's undo gives the
// last change back; a Shift-click that adds another object to the selection lets the part go.
TEST(ChartEditorCharts, ThePenMenusChangeThePickedPartAndAShiftClickLetsItGo) {
  ChartScene charted;
  auto& [scene, area, object, chart, offset] = charted;
  const Rect legend = GetLegendScreenRect(area, chart).Moved(offset);
  scene.Click(legend.Centre(), kCommandKey);
  ASSERT_EQ(PartClassOf(chart.selectedPart), kPartLegend);
  PenAttributes before;
  ASSERT_TRUE(GetPartPen(area, {kPartLegend, 0}, before, chart));

  gChart = scene.chart.globals.get();
  PackedColour colour = 0;
  ASSERT_TRUE(GetMenuItemColour(area, 3, colour));
  ASSERT_NE(colour, before.colour);
  area.changeMask = 0;
  EXPECT_EQ(DispatchMenuCommand(area, kPenColourMenu, 3), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kPenPatternMenu, 2), 0);  // shade 0
  PenAttributes after;
  ASSERT_TRUE(GetPartPen(area, {kPartLegend, 0}, after, chart));
  EXPECT_EQ(after.colour, colour);
  EXPECT_EQ(after.Shade(), 0);
  EXPECT_NE(area.changeMask & kChangedPenColour, 0u);
  EXPECT_EQ(area.undo.kind, UndoKind::kChartPartChange);
  DoEditMenuItem(area, kEditUndoItem);
  ASSERT_TRUE(GetPartPen(area, {kPartLegend, 0}, after, chart));
  EXPECT_EQ(after.Shade(), before.Shade()) << "the last change undone";
  EXPECT_EQ(after.colour, colour) << "the one before stays";

  // A rectangle beside the chart, Shift-clicked: both selected, the part let go.
  const Rect beside = scene.ScreenRectOf(*object).Moved({0, 0});
  DrawObject* box =
      scene.AddRect({beside.bottom + 10, beside.left, beside.bottom + 40, beside.left + 50});
  scene.Click(scene.ScreenRectOf(*box).Centre(), kShiftKey);
  EXPECT_EQ(chart.selectedPart, 0);
  EXPECT_TRUE(object->Has(kObjectSelected));
  EXPECT_TRUE(box->Has(kObjectSelected));
  gChart = nullptr;
}

// The fill menus reach the picked part of a chart: the legend's background takes the colour; an
// axis, which has no fill, takes nothing and nothing is recorded.
TEST(ChartEditorCharts, TheFillMenusFillThePickedPartAndAPartWithoutAFillTakesNothing) {
  ChartScene charted;
  auto& [scene, area, object, chart, offset] = charted;
  gChart = scene.chart.globals.get();
  PackedColour colour = 0;
  ASSERT_TRUE(GetMenuItemColour(area, 3, colour));

  scene.Click(GetLegendScreenRect(area, chart).Moved(offset).Centre(), kCommandKey);
  ASSERT_EQ(PartClassOf(chart.selectedPart), kPartLegend);
  ASSERT_NE(chart.legend.background.colour, colour);
  area.changeMask = 0;
  EXPECT_EQ(DispatchMenuCommand(area, kFillColourMenu, 3), 0);
  EXPECT_EQ(chart.legend.background.colour, colour);
  EXPECT_NE(area.changeMask & kChangedFillColour, 0u);
  EXPECT_EQ(area.undo.kind, UndoKind::kChartPartChange);
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_NE(chart.legend.background.colour, colour) << "undone";
  CommitUndoState(area);

  const Rect axis = std::get<Chart2DPart>(chart.part).axes[1].hitRect.Moved(offset);
  ASSERT_FALSE(axis.IsEmpty());
  scene.Click(axis.Centre(), kCommandKey);
  ASSERT_EQ(chart.selectedPart, MakePartId(kPartAxis, 1));
  const ChartRecord before = chart;
  area.changeMask = 0;
  EXPECT_EQ(DispatchMenuCommand(area, kFillColourMenu, 3), 0);
  EXPECT_EQ(DispatchMenuCommand(area, kFillPatternMenu, 2), 0);
  EXPECT_EQ(chart, before);
  EXPECT_EQ(area.changeMask, 0u);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone) << "nothing to undo";
  // Above all, Undo does not bring back the legend's colour, the chart's last part change.
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(chart, before);
  gChart = nullptr;
}

// A picked slice of a pie is dragged out of it along its middle, and dragged back past the centre
// it stays in the pie, never inside out.
TEST(ChartEditorCharts, APickedPieSliceIsDraggedOutAndNeverPastTheCentre) {
  ChartScene charted(kChartPie);
  auto& [scene, area, object, chart, offset] = charted;
  // A point of the first slice, from twelve o'clock clockwise: the slice hangs up and right.
  const Rect screen = scene.ScreenRectOf(*object);
  std::optional<Point> inside;
  for (int v = screen.top; v < screen.bottom && !inside; v += 2)
    for (int h = screen.left; h < screen.right && !inside; h += 2)
      if (HitTestChartObject(area, {h, v}, *object) == MakePartId(kPartSeries, 1)) inside = {h, v};
  ASSERT_TRUE(inside);
  scene.Click(*inside, kCommandKey);
  ASSERT_EQ(chart.selectedPart, MakePartId(kPartSeries, 1));
  ASSERT_EQ(PieTailOf(chart).slices[0].explosion, 0);

  area.modified = false;
  scene.Drag(*inside, *inside + Point{20, 0}, kCommandKey);
  const PieTail out = PieTailOf(chart);
  EXPECT_EQ(out.slices[0].explosion, TbxFixDiv(IntToFixed(20), out.radius));
  EXPECT_EQ(out.slices[1].explosion, 0) << "only the picked slice";
  EXPECT_TRUE(area.modified);
  EXPECT_EQ(area.undo.kind, UndoKind::kChartPartChange);

  // Far back the other way: the slice comes home and no further.
  const Point pulled = *inside + Point{20, 0};
  scene.Drag(pulled, pulled - Point{200, 0}, kCommandKey);
  EXPECT_EQ(PieTailOf(chart).slices[0].explosion, 0);
}

// A nudged polygon takes its points along with its bounds.
TEST(ChartEditor, ANudgedPolygonMovesEveryPoint) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const DocPoint o = ScreenToDocPoint(area, area.viewRect.TopLeft() + Point{40, 40});
  const std::vector<DocPoint> points{
      o, {o.h + 40960, o.v}, {o.h + 20480, o.v - 30720}};  // h, v as the type holds them
  ASSERT_EQ(AddObjectToArea(area, NewPolygonObject(points, true)), kNoErr);
  DrawObject& polygon = *area.objects.back();
  polygon.Set(kObjectSelected, true);
  RebuildSelection(area);
  const DocRect bounds = polygon.bounds;
  CommitUndoState(area);
  EXPECT_TRUE(HandleAreaKeyDown(area, kRightArrowKey, 0));
  EXPECT_TRUE(HandleAreaKeyDown(area, kDownArrowKey, 0));
  const auto& moved = std::get<PolygonData>(polygon.data).points;
  ASSERT_EQ(moved.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(moved[i].h, points[i].h + kDocUnitsPerPixel) << i;
    EXPECT_EQ(moved[i].v, points[i].v - kDocUnitsPerPixel) << i << ": down is lower in v";
  }
  EXPECT_EQ(polygon.bounds.left, bounds.left + kDocUnitsPerPixel);
  EXPECT_TRUE(HandleAreaKeyDown(area, kLeftArrowKey, 0));
  EXPECT_TRUE(HandleAreaKeyDown(area, kUpArrowKey, 0));
  EXPECT_EQ(std::get<PolygonData>(polygon.data).points, points) << "and back";
  EXPECT_EQ(polygon.bounds, bounds);
}

// The area's own window is dragged by its title; Page Down and Home scroll the view through its
// bar; while another window is in front the module's
// File and Edit items stand as they do for that window, and come back with the area's.
TEST(ChartEditorWindow, TheWindowMovesScrollsAndLendsItsMenusToAWindowInFront) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
  ScriptedUser& user = scene.user;
  Rect before;
  int barBefore = 0;
  int32_t topBefore = 0;
  Window* other = nullptr;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] {
        ASSERT_NE(area.vScrollBar, nullptr);
        before = area.ownWindow->ContentRect();
        barBefore = area.vScrollBar->value;
        topBefore = area.settings.position.v;
        EXPECT_TRUE(HandleAreaKeyDown(area, kPageDownKey, 0));
        EXPECT_GT(area.vScrollBar->value, barBefore) << "the bar went down";
        EXPECT_EQ(area.settings.position.v,
                  topBefore - (area.vScrollBar->value - barBefore) * 8 * kDocUnitsPerPixel)
            << "the view with it, eight pixels a step";
        EXPECT_TRUE(HandleAreaKeyDown(area, kHomeKey, 0));
        EXPECT_EQ(area.vScrollBar->value, area.vScrollBar->minimum);
      })
      .DragAt(
          [&] {
            // The middle of the title bar: its ends resize the window.
            const Rect frame = area.ownWindow->StructureRect();
            return std::optional(Point{(frame.left + frame.right) / 2, frame.top + 4});
          },
          {40, 30})
      .Do([&] {
        const Rect moved = area.ownWindow->ContentRect();
        EXPECT_EQ(moved.TopLeft(), (before.TopLeft() + Point{40, 30}));
        EXPECT_EQ(moved.Width(), before.Width());
        EXPECT_EQ(moved.Height(), before.Height());
        EXPECT_TRUE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditDuplicateItem));
        other = TbxNewWindow({.bounds = Rect::FromSize({300, 300}, 120, 80), .title = "Other"});
        other->windowKind = 2;  // a dialog's kind, not the area window's
      })
      .WaitUntil([&] { return !area.window.menusActive; }, "the other window in front")
      .Do([&] {
        EXPECT_FALSE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditDuplicateItem));
        EXPECT_TRUE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditCutItem))
            << "cut, copy, paste and clear for the window in front";
        TbxDisposeWindow(other);
      })
      .WaitUntil([&] { return area.window.menusActive; }, "the area's window in front again")
      .Do([&] { EXPECT_TRUE(IsAreaMenuItemEnabled(area, kChartEditMenu, kEditDuplicateItem)); })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  EXPECT_EQ(area.ownWindow, nullptr);
}

// In the area's own window the scroll bars scroll the view: a click in the horizontal bar's page
// part by a view's width, a drag of the vertical thumb by what the thumb moved; End goes to the
// end of the page and no further.
TEST(ChartEditorWindow, TheScrollBarsScrollTheViewByPageAndByThumb) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  ScriptedUser& user = scene.user;
  // A point of the bar where it finds the part, in global coordinates.
  const auto partOf = [&](Control* const& bar, int part) -> std::optional<Point> {
    if (!bar || !area.ownWindow) return std::nullopt;
    for (int v = bar->rect.top; v < bar->rect.bottom; ++v)
      for (int h = bar->rect.left; h < bar->rect.right; ++h)
        if (TbxTestControl(bar, {h, v}) == part)
          return Point{h, v} + area.ownWindow->ContentRect().TopLeft();
    return std::nullopt;
  };
  DocPoint before;
  int barBefore = 0;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .Do([&] {
        ASSERT_NE(area.hScrollBar, nullptr);
        ASSERT_NE(area.vScrollBar, nullptr);
        before = area.settings.position;
        barBefore = area.hScrollBar->value;
      })
      .ClickAt([&] { return partOf(area.hScrollBar, kInPageDown); })
      .WaitTicks(30)
      .Do([&] {
        const int steps = area.hScrollBar->value - barBefore;
        EXPECT_GT(steps, 0) << "the bar went right";
        EXPECT_LE(steps * kScrollStep, area.viewRect.Width()) << "by a view's width at most";
        EXPECT_EQ(area.settings.position.h, before.h + steps * kScrollStep * kDocUnitsPerPixel);
        before = area.settings.position;
        barBefore = area.vScrollBar->value;
      })
      .DragAt([&] { return partOf(area.vScrollBar, kInThumb); }, {0, 40})
      .WaitTicks(30)
      .Do([&] {
        const int steps = area.vScrollBar->value - barBefore;
        EXPECT_GT(steps, 0) << "the thumb went down";
        EXPECT_EQ(area.settings.position.v, before.v - steps * kScrollStep * kDocUnitsPerPixel);
        const int32_t dragged = area.settings.position.v;
        EXPECT_TRUE(HandleAreaKeyDown(area, kEndKey, 0));
        const int32_t end = area.settings.position.v;
        EXPECT_LT(end, dragged) << "further down the page";
        EXPECT_TRUE(HandleAreaKeyDown(area, kEndKey, 0));
        EXPECT_EQ(area.settings.position.v, end) << "and no further";
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
  EXPECT_EQ(area.ownWindow, nullptr);
}

// A document stored zoomed to fit keeps its whole page in view: resizing its window refits the
// zoom, never above 100 %.
TEST(ChartEditorWindow, AFittedDocumentRefitsItsZoomWhenItsWindowIsResized) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const int32_t ref = area.id;
  scene.chart.Command(kSetPageSizeSelector, {ref, 1200.0, 900.0});
  ASSERT_EQ(scene.chart.LastError(), 0);
  const TempFolder folder;
  const std::string path = (folder.Path() / "fitted.zct").string();
  area.settings.zoomedToFit = true;
  scene.chart.Command(kSaveChartDocumentSelector, {ref, path, std::string(), int16_t(0)});
  area.settings.zoomedToFit = false;
  scene.chart.Command(kOpenChartDocumentSelector, {ref, path, int16_t(0)});
  ASSERT_EQ(scene.chart.LastError(), 0);
  ASSERT_TRUE(area.settings.zoomedToFit) << "as the document holds it";

  ScriptedUser& user = scene.user;
  user.WaitUntil([&] { return area.ownWindow && TbxFrontWindow() == area.ownWindow; }, "the window")
      .DragAt([&] { return PartOf(area, WindowPart::kGrow); }, {-60, -40})
      .Do([&] {
        EXPECT_LT(area.settings.zoom, kFixedOne);
        EXPECT_GT(area.settings.zoom, 0);
        const Rect page = DocToScreenRect(area, area.settings.documentRect);
        EXPECT_LE(page.Width(), area.viewRect.Width()) << "the page's width in view";
        EXPECT_LE(page.Height(), area.viewRect.Height()) << "and its height";
      })
      .ClickAt([&] { return PartOf(area, WindowPart::kGoAway); });
  scene.RunInOwnWindow();
}

// A page smaller than the view leaves room beside it: what a tracker would leave wholly off the
// page is not made, or is put back, and the module says why. The page is sized by a command, as
// a host's method would size it before the user edits: the user's errors are shown all the same.
class OffPageScene : public EditorScene {
 public:
  OffPageScene() {
    chart.Command(kSetPageSizeSelector, {int32_t(area->id), 120.0, 90.0});
    EXPECT_EQ(chart.LastError(), 0);
    page = DocToScreenRect(*area, area->settings.documentRect);
    EXPECT_LT(page.right + 80, area->viewRect.right) << "room right of the page";
    gChart = chart.globals.get();
  }
  ~OffPageScene() { gChart = nullptr; }
  Rect page;
};

TEST(ChartEditorTracking, WhatANewToolWouldLeaveOffThePageIsNotMade) {
  OffPageScene scene;
  ChartArea& area = *scene.area;
  const Point beside{scene.page.right + 20, scene.page.top + 20};
  struct Case {
    const char* what;
    int16_t tool;
    std::function<void()> gesture;
  };
  const Case cases[] = {
      {"a rectangle", kRectangleTool,
       [&] {
         scene.Drag(beside, beside + Point{40, 30});
       }},
      {"an oval", kOvalTool,
       [&] {
         scene.Drag(beside, beside + Point{40, 30});
       }},
      {"a line", kLineTool,
       [&] {
         scene.Drag(beside, beside + Point{40, 30});
       }},
      {"a polygon", kPolygonTool,
       [&] {
         scene.user.Click(scene.Global(beside))
             .Click(scene.Global(beside + Point{40, 0}))
             .Click(scene.Global(beside + Point{20, 30}))
             .Key(kEnterKey);
         scene.Run();
       }},
  };
  size_t alerts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCurrentTool(area, c.tool);
    c.gesture();
    EXPECT_TRUE(area.objects.empty());
    EXPECT_EQ(area.undo.kind, UndoKind::kNone) << "nothing to undo";
    ASSERT_EQ(scene.chart.host.alerts.size(), ++alerts);
    EXPECT_EQ(scene.chart.host.alerts.back(), "The objects would leave the page.");
  }
  // The same gesture on the page makes the object.
  SetCurrentTool(area, kRectangleTool);
  scene.Drag(scene.page.TopLeft() + Point{10, 10}, scene.page.TopLeft() + Point{50, 40});
  EXPECT_EQ(area.objects.size(), 1u);
  EXPECT_EQ(scene.chart.host.alerts.size(), alerts);
}

// A resize or a line end that takes an object straddling the page's edge wholly off it is put
// back; a drag of the selection stops where the object still touches the page.
TEST(ChartEditorTracking, AResizeOrReshapeOffThePageIsPutBackAndADragStopsAtItsEdge) {
  OffPageScene scene;
  ChartArea& area = *scene.area;
  const Rect& page = scene.page;
  DrawObject* box =
      scene.AddRect({page.top + 20, page.right - 20, page.top + 50, page.right + 30}, true);
  scene.Send({kChartUpdate, 0});
  const DocRect boxWas = box->bounds;
  // The top-left handle pulled past the page's right edge: the box would lie beside the page.
  const Rect start = scene.ScreenRectOf(*box);
  scene.Drag(start.TopLeft(), {page.right + 10, start.top + 5});
  EXPECT_EQ(box->bounds, boxWas);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone);
  EXPECT_NE(area.eventCode, AreaEventCode::kObjectsResized);
  ASSERT_EQ(scene.chart.host.alerts.size(), 1u);
  EXPECT_EQ(scene.chart.host.alerts.back(), "The objects would leave the page.");

  // Dragged far to the right, the box stops with its left edge on the page's right edge.
  scene.Drag(start.Centre(), start.Centre() + Point{60, 0});
  EXPECT_EQ(box->bounds.left, area.settings.documentRect.right);
  EXPECT_EQ(box->bounds.right - box->bounds.left, boxWas.right - boxWas.left);
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsMoved);
  EXPECT_EQ(scene.chart.host.alerts.size(), 1u) << "a move that stops says nothing";
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(box->bounds, boxWas);
  CommitUndoState(area);

  // A line across the page's edge whose inner end is pulled off the page goes back.
  box->Set(kObjectSelected, false);
  const DocPoint inner = ScreenToDocPoint(area, {page.right - 10, page.top + 70});
  const DocPoint outer = ScreenToDocPoint(area, {page.right + 40, page.top + 70});
  ASSERT_EQ(AddObjectToArea(area, NewLineObject(inner, outer)), kNoErr);
  DrawObject& object = *area.objects.back();
  ApplyDefaultShapeAttributes(area, object);
  object.Set(kObjectSelected, true);
  RebuildSelection(area);
  scene.Send({kChartUpdate, 0});
  const auto& line = std::get<LineData>(object.data);
  scene.Drag(DocToScreenPoint(area, inner), {page.right + 10, page.top + 80});
  EXPECT_EQ(line.start, inner);
  EXPECT_EQ(line.end, outer);
  EXPECT_EQ(area.undo.kind, UndoKind::kNone) << "nothing left to undo";
  ASSERT_EQ(scene.chart.host.alerts.size(), 2u);
  EXPECT_EQ(scene.chart.host.alerts.back(), "The objects would leave the page.");
}

// With two objects selected, one of them turned, an edge handle does nothing and a corner handle
// resizes the pair keeping the aspect of the frame round both.
TEST(ChartEditorTracking, ATurnedMemberLeavesOnlyTheCornersAndTheyKeepTheAspect) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  DrawObject* plain = scene.AddRect({o.v + 40, o.h + 40, o.v + 80, o.h + 120}, true);
  DrawObject* turned = scene.AddRect({o.v + 120, o.h + 60, o.v + 150, o.h + 100}, true);
  turned->angle = 30;
  scene.Send({kChartUpdate, 0});
  const DocRect plainWas = plain->bounds, turnedWas = turned->bounds;
  const DocRect frame = ResizeFrameOf(area.selection->members);
  const Rect screen = scene.ScreenRectOf(*plain);

  const Point edge{screen.right, (screen.top + screen.bottom) / 2};
  const HandleHit edgeHit = FindHandleAtPoint(area, edge);
  ASSERT_EQ(edgeHit.kind, HitKind::kFrameHandle);
  ASSERT_EQ(edgeHit.verticalEdge, kEdgeNone);
  scene.Drag(edge, edge + Point{30, 0});
  EXPECT_EQ(plain->bounds, plainWas);
  EXPECT_EQ(turned->bounds, turnedWas);
  EXPECT_NE(area.undo.kind, UndoKind::kObjectsResized);

  const Point corner = screen.BottomRight();
  const HandleHit cornerHit = FindHandleAtPoint(area, corner);
  ASSERT_EQ(cornerHit.kind, HitKind::kFrameHandle);
  ASSERT_EQ(cornerHit.verticalEdge, kEdgeBottom);
  scene.Drag(corner, corner + Point{40, 5});
  EXPECT_EQ(area.undo.kind, UndoKind::kObjectsResized);
  const DocRect resized = ResizeFrameOf(area.selection->members);
  const int64_t width = int64_t(frame.right) - frame.left,
                height = int64_t(frame.top) - frame.bottom;
  const int64_t newWidth = int64_t(resized.right) - resized.left;
  const int64_t newHeight = int64_t(resized.top) - resized.bottom;
  EXPECT_GT(newWidth, width);
  EXPECT_NEAR(double(newHeight), double(newWidth) * double(height) / double(width),
              2 * kDocUnitsPerPixel)
      << "the height follows the width";
}

// With auto-scrolling on, a rubber band pulled below the view scrolls it and the shape reaches
// past what the view first showed; the band leaves no trace.
TEST(ChartEditorTracking, ATrackLeavingTheViewScrollsItWhenAutoScrollIsOn) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  area.settings.autoScroll = true;
  const Rect view = area.viewRect;
  const int32_t viewBottom = ScreenToDocV(area, view.bottom);
  const DocPoint position = area.settings.position;
  const Point from = view.TopLeft() + Point{40, 40};
  SetCurrentTool(area, kRectangleTool);
  scene.Drag(from, {from.h + 60, view.bottom + 10});
  ASSERT_EQ(area.objects.size(), 1u);
  const DrawObject& made = *area.objects.front();
  EXPECT_EQ(area.settings.position.h, position.h);
  EXPECT_LT(area.settings.position.v, position.v) << "scrolled down the page";
  EXPECT_LT(made.bounds.bottom, viewBottom) << "past the view's first bottom edge";
  EXPECT_LT(scene.ScreenRectOf(made).top, from.v) << "its top went up with the view";
  const std::string shown = scene.ViewPixels();
  TbxEraseRect(area.viewRect);
  DrawAreaContents(area, area.viewRect);
  EXPECT_EQ(scene.ViewPixels(), shown);
}

// With auto-scrolling on, a marquee pulled below the view scrolls it: its corner stays where it
// was pressed on the document, its other corner where the mouse last was in the view, and it
// takes in a rectangle that lay below the view. Without auto-scrolling the view stays and that
// rectangle is left out.
TEST(ChartEditorTracking, AMarqueeLeavingTheViewScrollsItWhenAutoScrollIsOn) {
  for (const bool autoScroll : {true, false}) {
    SCOPED_TRACE(autoScroll);
    EditorScene scene;
    ChartArea& area = *scene.area;
    area.settings.autoScroll = autoScroll;
    const Rect view = area.viewRect;
    const int left = view.left;
    DrawObject* inside = scene.AddRect({view.bottom - 56, left + 40, view.bottom - 52, left + 80});
    DrawObject* below = scene.AddRect({view.bottom + 14, left + 40, view.bottom + 18, left + 80});
    scene.Send({kChartUpdate, 0});
    const DocPoint position = area.settings.position;
    scene.Drag({left + 20, view.bottom - 60}, {left + 180, view.bottom + 10});
    ASSERT_TRUE(area.selection);
    EXPECT_TRUE(inside->Has(kObjectSelected)) << "the pressed corner stayed on the document";
    EXPECT_EQ(below->Has(kObjectSelected), autoScroll);
    EXPECT_EQ(area.settings.position.v < position.v, autoScroll) << "scrolled down the page";
  }
}

// While the selection is dragged, the frame that follows the mouse is drawn in XOR with the
// light-gray pattern, whose rows alternate 0xDD and 0x77 from 0xDD.
TEST(ChartEditorTracking, TheDraggedFrameIsLightGray) {
  constexpr int kSide = 8;  // of a pattern, in pixels
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    EditorScene scene;
    ChartArea& area = *scene.area;
    const Point o = area.viewRect.TopLeft();
    const int top = (o.v / kSide + 3) * kSide + row, left = (o.h / kSide + 3) * kSide;
    DrawObject* box = scene.AddRect({top, left, top + 40, left + 64}, true);
    scene.Send({kChartUpdate, 0});
    const Rect start = scene.ScreenRectOf(*box);
    const Point by{kSide * 4, kSide * 4};  // keeps the frame's rows and columns in the pattern
    const int edgeRow = start.top + by.v, firstColumn = start.left + by.h + kSide;
    const auto edge = [&] {
      std::vector<Pixel> pixels;
      for (int i = 0; i < kSide; ++i) pixels.push_back(scene.At({firstColumn + i, edgeRow}));
      return pixels;
    };
    const std::vector<Pixel> background = edge();
    int shown = -1;
    const auto watch = [&] {
      const std::vector<Pixel> now = edge();
      int bits = 0;
      for (int i = 0; i < kSide; ++i) bits |= int(now[i] != background[i]) << (kSide - 1 - i);
      if (bits != 0) shown = bits;
      return bits != 0;
    };
    const Point grip{start.left + 15, start.top};  // on its top edge
    scene.user.DragAndHold(scene.Global(grip), scene.Global(grip + by))
        .CatchMoment(watch, "the frame has followed the mouse")
        .Release();
    scene.Run();
    EXPECT_EQ(shown, edgeRow % 2 == 0 ? 0xDD : 0x77);
    EXPECT_EQ(scene.ScreenRectOf(*box), start.Moved(by.h, by.v));
  }
}

// Dragged with Option, the selection shows copies of its objects where they would go, their
// outlines drawn solid; without it, only the light gray frame round them.
TEST(ChartEditorTracking, ADragWithOptionShowsTheObjectsOutlinesWhereTheyWouldGo) {
  constexpr int kWatched = 16;  // pixels of the top edge at the end of the drag
  for (const Modifiers held : {Modifiers(0), Modifiers(kOptionKey)}) {
    SCOPED_TRACE(held);
    EditorScene scene;
    ChartArea& area = *scene.area;
    const Point o = area.viewRect.TopLeft();
    DrawObject* box = scene.AddRect({o.v + 20, o.h + 20, o.v + 60, o.h + 80}, true);
    scene.Send({kChartUpdate, 0});
    const Rect start = scene.ScreenRectOf(*box);
    const Point by{100, 64};
    const auto edge = [&] {
      std::vector<Pixel> pixels;
      for (int i = 0; i < kWatched; ++i)
        pixels.push_back(scene.At({start.left + by.h + 8 + i, start.top + by.v}));
      return pixels;
    };
    const std::vector<Pixel> background = edge();
    int changed = 0;
    const Point grip{start.left + 15, start.top + 10};
    scene.user.DragAndHold(scene.Global(grip), scene.Global(grip + by), held)
        .CatchMoment(
            [&] {
              const std::vector<Pixel> now = edge();
              changed = 0;
              for (int i = 0; i < kWatched; ++i) changed += now[size_t(i)] != background[size_t(i)];
              return held ? changed == kWatched : changed > 0;
            },
            "the selection has followed the mouse")
        .Release(held);
    scene.Run();
    EXPECT_EQ(changed == kWatched, held != 0) << changed << " of the edge's pixels drawn";
    EXPECT_EQ(scene.ScreenRectOf(*box), start.Moved(by.h, by.v));
  }
}

// The segment that follows the mouse while a polygon is made is at least a pixel wide, however
// thin the pen; a pen of kind 0 draws it a pixel wide.
TEST(ChartEditorTracking, APolygonsSegmentShowsWhileItIsMadeHoweverThinThePen) {
  for (const int16_t width : {int16_t(0), int16_t(256), int16_t(3072)}) {
    SCOPED_TRACE(width);
    EditorScene scene;
    ChartArea& area = *scene.area;
    area.settings.defaultPen.kind = width == 0 ? 0 : 1;
    area.settings.defaultPen.width = width;
    const Point o = area.viewRect.TopLeft() + Point{40, 40};
    const Point middle = o + Point{40, 0};
    const Pixel background = scene.At(middle);
    bool shown = false;
    SetCurrentTool(area, kPolygonTool);
    scene.user.Click(scene.Global(o))
        .Click(scene.Global(o + Point{80, 0}))
        .CatchMoment(
            [&] {
              shown = scene.At(middle) != background;
              return shown;
            },
            "the first segment is drawn")
        .Key(kEnterKey);
    scene.Run();
    EXPECT_TRUE(shown);
  }
}

// Dragged out with Option, a new shape shows only its rectangle, not itself.
TEST(ChartEditorTracking, ANewShapeDraggedWithOptionShowsOnlyItsRectangle) {
  EditorScene scene;
  ChartArea& area = *scene.area;
  const Point o = area.viewRect.TopLeft();
  SetCurrentTool(area, kOvalTool);
  const Point from = o + Point{40, 40}, to = o + Point{160, 120};
  // Where the oval's outline passes, well inside its rectangle: up and right of its centre.
  const Point onOval{(from.h + to.h) / 2 + (to.h - from.h) * 707 / 2000,
                     (from.v + to.v) / 2 - (to.v - from.v) * 707 / 2000};
  std::vector<Pixel> before;
  const auto nearOval = [&] {
    std::vector<Pixel> pixels;
    for (int dv = -3; dv <= 3; ++dv)
      for (int dh = -3; dh <= 3; ++dh) pixels.push_back(scene.At(onOval + Point{dh, dv}));
    return pixels;
  };
  before = nearOval();
  const Pixel corner = scene.At(from + Point{1, 0});
  bool framed = false, ovalShown = false;
  scene.user.DragAndHold(scene.Global(from), scene.Global(to), kOptionKey)
      .CatchMoment(
          [&] {
            framed = scene.At(from + Point{1, 0}) != corner;
            ovalShown = nearOval() != before;
            return framed;
          },
          "the rectangle has followed the mouse")
      .Release(kOptionKey);
  scene.Run();
  EXPECT_TRUE(framed);
  EXPECT_FALSE(ovalShown) << "the oval itself is not drawn while it is dragged";
  ASSERT_FALSE(area.objects.empty());
  EXPECT_TRUE(IsOvalArc(*area.objects.back()));
}

// While the button rests, the marquee's frame marches: every few ticks it is erased and drawn
// again in XOR with the next of its eight patterns, after the eighth the first again, and at the
// end it is erased. A frame's top edge on row v shows row v & 7 of its pattern, so eight frames,
// one a row, show every byte of every pattern.
TEST(ChartEditorTracking, TheMarqueeMarchesThroughItsEightPatternsWhileTheMouseRests) {
  constexpr std::array<uint64_t, 8> kPatterns = {
      0xF87C3E1F8FC7E3F1, 0x7C3E1F8FC7E3F1F8, 0x3E1F8FC7E3F1F87C, 0x1F8FC7E3F1F87C3E,
      0x8FC7E3F1F87C3E1F, 0xC7E3F1F87C3E1F8F, 0xE3F1F87C3E1F8FC7, 0xF1F87C3E1F8FC7E3};
  constexpr size_t kStepsWatched = kPatterns.size() + 1;
  constexpr int kSide = 8;  // of a pattern, in pixels
  const auto patternRow = [&](size_t step, int v) {
    return uint8_t(kPatterns[step % kPatterns.size()] >> (kSide * (kSide - 1 - v % kSide)));
  };
  EditorScene scene;
  const Point o = scene.area->viewRect.TopLeft();
  for (int row = 0; row < kSide; ++row) {
    SCOPED_TRACE(row);
    // Pressed a few pixels left of a column that is a multiple of 8, on the row'th row of a band.
    const int firstColumn = (o.h / kSide + 3) * kSide;
    const Point from{firstColumn - 5, (o.v / kSide + 3) * kSide + row};
    const auto topEdge = [&] {
      std::vector<Pixel> pixels;
      for (int i = 0; i < kSide; ++i) pixels.push_back(scene.At({firstColumn + i, from.v}));
      return pixels;
    };
    const std::vector<Pixel> background = topEdge();
    // The bits of the pattern row that the XOR frame shows on the edge.
    const auto shown = [&] {
      const std::vector<Pixel> now = topEdge();
      uint8_t bits = 0;
      for (int i = 0; i < kSide; ++i) bits |= uint8_t(now[i] != background[i]) << (kSide - 1 - i);
      return bits;
    };
    std::vector<int> seen;
    const auto watch = [&] {
      const uint8_t bits = shown();
      if (bits != 0 && (seen.empty() || bits != seen.back())) seen.push_back(bits);
      return seen.size() == kStepsWatched;
    };
    scene.user.DragAndHold(scene.Global(from), scene.Global(from + Point{60, 40}))
        .CatchMoment(watch, "the marquee has marched through its patterns")
        .Release();
    scene.Run();
    std::vector<int> expected;
    for (size_t step = 0; step < kStepsWatched; ++step)
      expected.push_back(patternRow(step, from.v));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(topEdge(), background) << "erased at the end";
  }
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// A double click on a chart opens its kind's options, unless the area's event mask gives double
// clicks (event 12) to the host; either way the area reports the double click.
TEST(ChartEditorCharts, ADoubleClickOnAChartOpensItsOptionsUnlessTheHostTakesThem) {
  ChartScene s;
  ChartArea& area = s.area;
  constexpr uint32_t kHostTakesDoubleClicks = 1u << (int(AreaEventCode::kDoubleClick) - 1);
  const Point centre = s.scene.ScreenRectOf(*s.object).Centre();
  s.scene.chart.host.ExpectDialog("ct_ColumnOptions", {ChartTestHost::kAnyItems},
                                  {ChartTestHost::Cancel()});
  s.scene.user.DoubleClick(s.scene.Global(centre)).WaitTicks(40);
  s.scene.Run();
  EXPECT_TRUE(s.scene.chart.host.DialogsDone());
  ASSERT_EQ(s.scene.chart.host.dialogsOpened.size(), 1u);
  EXPECT_EQ(area.eventCode, AreaEventCode::kDoubleClick);

  area.eventMask |= kHostTakesDoubleClicks;
  area.eventCode = AreaEventCode::kNone;
  s.scene.user.DoubleClick(s.scene.Global(centre)).WaitTicks(40);
  s.scene.Run();
  EXPECT_EQ(s.scene.chart.host.dialogsOpened.size(), 1u) << "no dialog the second time";
  EXPECT_EQ(area.eventCode, AreaEventCode::kDoubleClick);
}

}  // namespace
}  // namespace zq::test

namespace zq::test {
namespace {

// A pie's legend is picked and dragged as a column chart's is, and Undo puts it back.
TEST(ChartEditorCharts, APiesLegendIsDraggedAndTheDragUndone) {
  ChartScene charted(kChartPie);
  auto& [scene, area, object, chart, offset] = charted;
  const Rect legend = GetLegendScreenRect(area, chart).Moved(offset);
  ASSERT_FALSE(legend.IsEmpty());
  scene.Click(legend.Centre(), kCommandKey);
  ASSERT_EQ(PartClassOf(chart.selectedPart), kPartLegend);
  const Point before = GetLegendScreenRect(area, chart).TopLeft();
  const Point by{-30, 20};
  scene.Drag(legend.Centre(), legend.Centre() + by, kCommandKey);
  EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), before + by);
  EXPECT_EQ(area.undo.kind, UndoKind::kChartPartChange);
  gChart = scene.chart.globals.get();
  DoEditMenuItem(area, kEditUndoItem);
  EXPECT_EQ(GetLegendScreenRect(area, chart).TopLeft(), before);
  gChart = nullptr;
}

}  // namespace
}  // namespace zq::test

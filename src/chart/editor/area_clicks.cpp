/*
 * Routes mouse clicks in a chart area to what they act on. UpdateAreaRegion picks the part of the
 * area that was hit, and clicks in the content go on by the current tool: creating an object,
 * entering text, or selecting with the arrow. The arrow looks for a handle, then an object's body,
 * then starts a marquee. Selection lives in a flag on each object, and RebuildSelection must
 * follow a change of flags to bring area.selection into line. New objects are added to the area
 * first, then selected and recorded for undo.
 */
#include "chart/editor/area_clicks.h"

#include <algorithm>

#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/selection_handles.h"
#include "chart/editor/selection_setters.h"
#include "chart/editor/tool_palette.h"
#include "chart/editor/tracking.h"
#include "chart/host/host_services.h"
#include "chart/host/module_alerts.h"
#include "chart/links/linked_data.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/clipboard.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chart/view/grid_snapping.h"
#include "chart/view/module_colours.h"
#include "chart/view/rulers.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/system/clock.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

constexpr int kInsertFieldItem = 1;  // of the Links menu: Option-clicks link fields only with it

// The marching ants of the marquee: each pattern is the one before moved up a row.
constexpr std::array<Pattern, 8> kMarqueePatterns = {
    Pattern{0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1},
    Pattern{0x7C, 0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1, 0xF8},
    Pattern{0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1, 0xF8, 0x7C},
    Pattern{0x1F, 0x8F, 0xC7, 0xE3, 0xF1, 0xF8, 0x7C, 0x3E},
    Pattern{0x8F, 0xC7, 0xE3, 0xF1, 0xF8, 0x7C, 0x3E, 0x1F},
    Pattern{0xC7, 0xE3, 0xF1, 0xF8, 0x7C, 0x3E, 0x1F, 0x8F},
    Pattern{0xE3, 0xF1, 0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7},
    Pattern{0xF1, 0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7, 0xE3},
};
// The comparison is strict, so the pattern moves on at the fifth tick.
constexpr Ticks kMarqueeStepTicks = 4;
constexpr int16_t kActivityMenuChoice = 3;
// The bit of marqueeMode that makes touching an object enough to select it.
constexpr uint8_t kMarqueeTouches = 0x80;

constexpr int32_t kTextHitSlack = 6144;

// A text rectangle narrower than 18 pixels gives the default 200-pixel square instead.
constexpr int32_t kSmallestTextWidth = 18 * kDocUnitsPerPixel;
constexpr int32_t kDefaultTextSide = 200 * kDocUnitsPerPixel;

Modifiers Held() { return TbxGetModifiers(); }

// Codes other than 1 and -1, 0 among them, give the default.
Justification JustificationOf(int8_t code) {
  return code == 1    ? Justification::kCentre
         : code == -1 ? Justification::kRight
                      : Justification::kDefault;
}

void ToggleSelected(ChartArea& area, DrawObject& object) {
  object.Set(kObjectSelected, !object.Has(kObjectSelected));
  RebuildSelection(area);
}

void SelectOnly(ChartArea& area, DrawObject& object) {
  ApplyPendingSelection(area);
  object.Set(kObjectSelected, true);
  RebuildSelection(area);
}

// The tests run from the most specific target to the least: vertex, frame handle, Shift toggle,
// the inside of a chart, double-click, and last a drag. Each that takes the click returns, so
// reordering them changes what a click means.
void ClickOnObject(ChartArea& area, Point point, const HandleHit& hit) {
  const Modifiers held = Held();
  const bool command = held & kCommandKey, option = held & kOptionKey;
  const bool control = held & kControlKey, shift = held & kShiftKey;
  DrawObject& object = *hit.object;
  if (hit.kind == HitKind::kVertex) {
    // With Command and Option both held the vertex is not tracked, only redrawn.
    if (!(command && option)) TrackVertex(area, object, point, hit.handlePoint, hit.vertex);
    RedrawAreaView(area);
    return;
  }
  if (hit.kind == HitKind::kFrameHandle) {
    TrackResize(area, point, hit.handlePoint, hit.grabbed, hit.horizontalEdge, hit.verticalEdge);
    RedrawAreaView(area);
    return;
  }
  if (shift) {
    // Selected chart parts are dropped while area.selection still lists the old members.
    DeselectChartParts(area);
    ToggleSelected(area, object);
    RedrawAreaView(area);
    return;
  }
  const bool mayDrag = !command && !control;
  auto* chart = std::get_if<ChartRecord>(&object.data);
  // A chart gets clicks on its inside only when it was already the sole selected object; the click
  // that selects it goes on to the drag below.
  if (chart && GetSingleSelectedObject(area, false) == &object) {
    if (control) {
      ChartKindPopup(area, point, object);
      return;
    }
    // False means that the click was not for a part, so it can still be a double-click or a drag.
    if (ClickInSelectedChart(area, command, point, object)) return;
  }
  if (!object.Has(kObjectSelected)) {
    SelectOnly(area, object);
    RedrawAreaView(area);
  }
  if (gChart && gChart->clicks.doubleClick) {
    area.eventCode = AreaEventCode::kDoubleClick;
    // With bit 0x0800 set in the event mask, only the event code reports the double-click and no
    // editor is called.
    if (!(area.eventMask & 0x0800) && gChart) {
      gChart->activity = 4;
      if (gEngineMenuCalls.editObject) gEngineMenuCalls.editObject(area, object);
    }
    return;
  }
  if (mayDrag) {
    DragSelection(area, point);
    RedrawAreaView(area);
  }
}

// Decides whether the marquee takes an object: by touching it, or else by enclosing it fully,
// edges included.
bool HitsMarquee(const ChartArea& area, bool touching, const Rect& marquee, const DrawObject& o) {
  const Rect drawn = DocToScreenRect(area, GetObjectBounds(o));
  // An object with no width or height, such as a level line, has an empty intersection, so its
  // corner is tested as well.
  if (touching) return !drawn.Intersection(marquee).IsEmpty() || marquee.Contains(drawn.TopLeft());
  return drawn.left >= marquee.left && drawn.right <= marquee.right && drawn.top >= marquee.top &&
         drawn.bottom <= marquee.bottom;
}

}  // namespace

// Erases and redraws the whole view, clipped to it; the caller's clip comes back on return.
void RedrawAreaView(ChartArea& area) {
  const ScopedClip clip;
  TbxClipRect(area.viewRect);
  TbxEraseRect(area.viewRect);
  DrawAreaContents(area, area.viewRect);
}

void DeselectAll(ChartArea& area) {
  SetListSelectedFlag(area.objects, false);
  RebuildSelection(area);
}

// The first region that claims the point takes the click. A point that none claims, the ruler
// being asked last, returns before the menus are updated.
void UpdateAreaRegion(ChartArea& area, Point point) {
  if (area.viewRect.Contains(point)) {
    const ScopedClip clip;
    if (area.ownWindow) ClipToFrame(area);
    area.settings.lastClick = ScreenToDocPoint(area, point);
    ClickInContent(area, point);
  } else if (PointInToolStrip(area, point)) {
    ClickInChartButton(area, point);
  } else if (PointInToolPalette(area, point)) {
    TrackToolPalette(area);
  } else if (!ClickInRuler(area, point)) {
    return;
  }
  UpdateAreaMenus(area);
}

void ClickInContent(ChartArea& area, Point point) {
  // Only notes the event; the click is then handled as usual.
  if (Held() & kCommandKey) area.eventCode = AreaEventCode::kCommandClick;
  if (const ToolClass toolClass = GetToolShapeKind(area); toolClass != ToolClass::kChoosing) {
    CreateObjectWithTool(area, toolClass, point);
  } else if (area.settings.currentTool == kTextTool) {
    ClickWithTextTool(area, point);
  } else {
    ClickWithArrowTool(area, point);
  }
}

void ClickWithArrowTool(ChartArea& area, Point point) {
  // Handles are looked for before bodies, so a handle wins over an object lying at the same point.
  HandleHit hit = FindHandleAtPoint(area, point);
  if (hit.kind == HitKind::kNone) {
    if (DrawObject* body = PickObjectAtPoint(area, point, area.objects))
      hit = {body, HitKind::kBody};
  }
  if (hit.kind == HitKind::kNone) {
    MarqueeSelect(area, point);
    return;
  }
  ClickOnObject(area, point, hit);
}

// Returns the dragged rectangle on screen, or an empty one when the mouse did not move or the drag
// has no width or no height.
Rect TrackMarquee(ChartArea& area, Point point) {
  Point mouse = point;
  if (!WaitMouseMoveOrRelease(point, mouse)) return {};
  // Kept in document units so that the fixed corner stays with the content while the view scrolls.
  const DocPoint anchor = ScreenToDocPoint(area, point);
  const ScopedPen saved;
  TbxPenNormal();
  // In XOR mode, drawing the same frame twice removes it. Each erasing call must therefore use the
  // pattern, mouse point and scroll position that the frame was drawn with.
  TbxPenMode(TransferMode::kPatXor);
  size_t pattern = 0;
  const auto frame = [&](Point at) {
    return DrawMarquee(area, kMarqueePatterns[pattern], anchor, at);
  };
  Rect rect = frame(mouse);
  Ticks last = TbxTickCount();
  while (TbxStillDown()) {
    const Point now = TbxGetMouse();
    UpdateRulerMarkers(area, now, true, false, true, false);
    if (area.settings.autoScroll) {
      int dh = 0, dv = 0;
      if (GetAutoScrollAmounts(area, now, dh, dv)) {
        // Erased before the scroll and drawn again after it, since the anchor's place on screen
        // moves with the content.
        frame(mouse);
        ScrollContentBy(area, dh, dv);
        UpdateScrollBars(area);
        rect = frame(mouse);
        continue;
      }
    }
    const bool stepDue = TbxTickCount() - last > kMarqueeStepTicks;
    if (now == mouse && !stepDue) {
      TbxSystemTask();
      continue;
    }
    // Has to come before the pattern and mouse change, or the old frame would stay on screen.
    frame(mouse);
    if (stepDue) {
      pattern = (pattern + 1) % kMarqueePatterns.size();
      last = TbxTickCount();
    }
    mouse = now;
    rect = frame(mouse);
  }
  frame(mouse);
  return rect.left < rect.right && rect.top < rect.bottom ? rect : Rect();
}

Rect DrawMarquee(const ChartArea& area, const Pattern& pattern, DocPoint anchor, Point mouse) {
  TbxPenPat(pattern);
  const Point from = DocToScreenPoint(area, anchor);
  const Rect rect{std::min(from.v, mouse.v), std::min(from.h, mouse.h), std::max(from.v, mouse.v),
                  std::max(from.h, mouse.h)};
  // An empty rectangle is shown as a single pixel, but the empty one is returned, so callers can
  // still tell that nothing was enclosed.
  TbxFrameRect(rect.IsEmpty() ? Rect{rect.top, rect.left, rect.top + 1, rect.left + 1} : rect);
  return rect;
}

void MarqueeSelect(ChartArea& area, Point point) {
  // Shift is read as the drag begins; Control and Command are read after it ends.
  const bool shift = Held() & kShiftKey;
  const Rect marquee = TrackMarquee(area, point);
  // A plain click on empty space. Without Shift it clears the selection; with Shift the selection
  // stays.
  if (marquee.IsEmpty()) {
    area.settings.currentTool = kArrowTool;
    if (!shift) {
      DeselectAll(area);
      area.handleMode = 2;
      RedrawAreaView(area);
    }
    return;
  }
  const Modifiers held = Held();
  const bool touchByDefault = gChart && (gChart->marqueeMode & kMarqueeTouches);
  // Where touching is the default, Control asks for enclosing instead; where enclosing is the
  // default, Command asks for touching.
  const bool touching = touchByDefault ? !(held & kControlKey) : bool(held & kCommandKey);
  for (const auto& object : area.objects) {
    if (!CanSelectObject(*object)) continue;
    const bool hit = HitsMarquee(area, touching, marquee, *object);
    // Shift flips the objects hit and leaves the rest alone. Without it the flag is set to the hit
    // itself, which also deselects objects outside the marquee.
    if (shift) {
      if (hit) object->Set(kObjectSelected, !object->Has(kObjectSelected));
    } else {
      object->Set(kObjectSelected, hit);
    }
  }
  RebuildSelection(area);
  if (!area.selection) area.settings.currentTool = kArrowTool;
  RedrawAreaView(area);
}

void CreateObjectWithTool(ChartArea& area, ToolClass toolClass, Point point) {
  // The pending undo state is closed before the selection changes.
  CommitUndoState(area);
  DeselectAll(area);
  RedrawAreaView(area);
  std::unique_ptr<DrawObject> object;
  if (toolClass == ToolClass::kDrawn) {
    object = GetToolLineKind(area) == 0 ? TrackNewLine(area, point) : TrackNewPolygon(area, point);
  } else if (std::unique_ptr<DrawObject> prototype = GetToolTemplate(area)) {
    ApplyDefaultShapeAttributes(area, *prototype);
    object = TrackNewShape(area, std::move(prototype), point);
  }
  if (object) {
    // Lines and polygons get their attributes here for the first time; a shape's prototype already
    // had them while it was tracked.
    ApplyDefaultShapeAttributes(area, *object);
    // Taken before ownership passes to the area, because the object is still needed for selecting
    // and for undo.
    DrawObject* added = object.get();
    if (const Error error = AddObjectToArea(area, std::move(object))) {
      ShowModuleError(&area, error);
      return;
    }
    MarkAreaModified(area);
    added->Set(kObjectSelected, true);
    RebuildSelection(area);
    RecordAddedObjects(area, {added});
    area.eventCode = AreaEventCode::kObjectsAdded;
  }
  // Without keepTool, one use of a tool goes back to the arrow, even when tracking gave no object.
  if (!area.settings.keepTool) SelectTool(area, kArrowTool);
  RedrawAreaView(area);
}

// A click up to 6 pixels (at 100 %) beside a text still lands in it.
bool PointInTextBounds(DocPoint at, const DrawObject& text) {
  return PointInLongRect(at, InsetDocRect(text.bounds, -kTextHitSlack, -kTextHitSlack));
}

DrawObject* FindTextObjectAtPoint(ChartArea& area, Point point) {
  const DocPoint at = ScreenToDocPoint(area, point);
  // The text being edited is tried first, so it keeps the click even where another text lies over
  // it.
  if (area.editedText && PointInTextBounds(at, *area.editedText)) return area.editedText;
  // A turned text is not typed into where it stands.
  for (auto each = area.objects.rbegin(); each != area.objects.rend(); ++each) {
    DrawObject& object = **each;
    if (object.type == DrawObjectType::kText && CanSelectObject(object) && object.angle == 0 &&
        PointInTextBounds(at, object))
      return &object;
  }
  return nullptr;
}

// Raises the top by the font's ascent, so the clicked point lies on the first line's baseline. The
// ascent comes from the current port, so the text's font, size and style must be set before the
// call.
DocRect DefaultTextRect(const ChartArea& area, DocPoint point) {
  if (area.settings.gridOn) point = SnapToGrid(area, point);
  const int32_t top =
      Saturated(int64_t(point.v) + int64_t(TbxGetFontInfo().ascent) * kDocUnitsPerPixel);
  return {top, point.h, Saturated(int64_t(top) - kDefaultTextSide),
          Saturated(int64_t(point.h) + kDefaultTextSide)};
}

// True when the dragged rectangle is at least 18 pixels wide; its height does not count. A click
// without a drag leaves `rect` empty and gives false.
bool TrackTextRect(ChartArea& area, Point point, DocRect& rect) {
  Point mouse = point;
  rect = {};
  const DocPoint anchor = MouseToDocPoint(area, point);
  if (WaitMouseMoveOrRelease(point, mouse)) {
    const ScopedPen pen;
    TbxPenNormal();
    TbxPenMode(TransferMode::kPatXor);
    const auto rectAt = [&](Point at) { return RectFromAnchor(anchor, MouseToDocPoint(area, at)); };
    rect = rectAt(mouse);
    TbxFrameRect(DocToScreenRect(area, rect));
    while (TbxStillDown()) {
      const Point now = TbxGetMouse();
      UpdateRulerMarkers(area, now, true, false, true, false);
      const DocRect next = rectAt(now);
      // Drawing again only when the rectangle changes keeps the XOR frame from flickering under a
      // still mouse.
      if (next == rect) {
        TbxSystemTask();
        continue;
      }
      TbxFrameRect(DocToScreenRect(area, rect));
      rect = next;
      TbxFrameRect(DocToScreenRect(area, rect));
    }
    TbxFrameRect(DocToScreenRect(area, rect));
  }
  return int64_t(rect.right) - rect.left >= kSmallestTextWidth;
}

std::unique_ptr<DrawObject> CreateTextObjectAt(ChartArea& area, Point point) {
  DocRect rect;
  const DocPoint anchor = MouseToDocPoint(area, point);
  const bool wide = TrackTextRect(area, point, rect);
  const ScopedTextState text;
  const TextAttributes& style = area.settings.defaultText;
  // Set before DefaultTextRect, which measures the current font; the saved text state is restored
  // on return.
  TbxTextFont(style.font);
  TbxTextSize(style.size);
  TbxTextFace(style.style);
  if (!wide) rect = DefaultTextRect(area, anchor);
  // Measured at 100 %, whatever the view's zoom.
  Rect screen = DocToScreenRectAt100(area, rect);
  screen.bottom = 32000;  // the height follows the text
  const ScopedColours colours;
  SetChartForeColour(style.colour);
  TextEdit* record = NewStyledTextRecord(screen, screen);
  if (!record) return nullptr;
  SetTextJustification(false, JustificationOf(area.settings.defaultJustification), record);
  // The object takes over the text record here; layout then runs on the complete object.
  std::unique_ptr<DrawObject> object =
      NewTextObjectRecord(OwnedTextRecord(record), rect, area.settings.defaultTag);
  LayoutTextObject(area, *object);
  return object;
}

// Texts are entered at 100 % only: a click in one types into it, a click elsewhere makes one.
void ClickWithTextTool(ChartArea& area, Point point) {
  if (area.settings.zoom != kFixedOne) return;
  const bool shift = Held() & kShiftKey;
  if (DrawObject* text = FindTextObjectAtPoint(area, point)) {
    // Option-click inserts a field link only in the text already being edited; in another text it
    // starts editing like a plain click.
    if (text == area.editedText && (Held() & kOptionKey)) {
      if (IsAreaMenuItemEnabled(area, kLinksMenu, kInsertFieldItem))
        LinkFieldAtClick(area, shift, point);
      return;
    }
    // Moving to another text closes the undo state and the old selection first. A click in the
    // text being edited skips this and only places the click.
    if (text != area.editedText) {
      CommitUndoState(area);
      DeselectAll(area);
      text->Set(kObjectSelected, true);
      StartEditingTextObject(area, *text);
      RebuildSelection(area);
    }
    ClickInEditedText(area, point, shift);
    RedrawAreaView(area);
    return;
  }
  // Undo state, editing and selection are all closed before the new text exists, so none of them
  // carries over to it.
  CommitUndoState(area);
  StopEditingTextObject(area);
  DeselectAll(area);
  std::unique_ptr<DrawObject> object = CreateTextObjectAt(area, point);
  if (!object) return;
  DrawObject* added = object.get();
  if (const Error error = AddObjectToArea(area, std::move(object))) {
    ShowModuleError(&area, error);
    return;
  }
  MarkAreaModified(area);
  added->Set(kObjectSelected, true);
  // Editing starts once the area owns the object, so a failed add leaves no text being edited.
  StartEditingTextObject(area, *added);
  RebuildSelection(area);
  RecordAddedObjects(area, {added});
  area.eventCode = AreaEventCode::kObjectsAdded;
  RedrawAreaView(area);
}

void LinkFieldAtClick(ChartArea& area, bool shift, Point point) {
  // Only the host knows its form's fields: it names the one under the click, and its table too
  // when asked; otherwise the field is looked for in the default table.
  const bool anyTable = shift || area.ownWindow;
  // Table 0 asks the host to name the table as well as the field; a table given here limits the
  // search to it.
  int16_t table = anyTable ? 0 : HostGetDefaultTable();
  if (!anyTable && table < 1) return;
  int16_t field = 0;
  HostFindFieldAtPoint(TbxLocalToGlobal(point), table, field);
  // The host left no field under the click, or no table for it.
  if (table < 1 || field < 1) return;
  if (InsertFieldIntoEditedText(area, table, field)) RedrawAreaView(area);
}

// Part 0 stands for the chart as a whole. If part 3 is selected, a plain click gives 0, clears the
// part and returns true; the next plain click returns false, and the caller may drag the chart. A
// Command-click on a new part selects it, and another on the same part acts on it.
bool ClickInSelectedChart(ChartArea& area, bool partClick, Point point, DrawObject& object) {
  ChartRecord& chart = std::get<ChartRecord>(object.data);
  const int32_t part = partClick ? HitTestChartObject(area, point, object) : 0;
  if (part != chart.selectedPart) {
    chart.selectedPart = part;
    RedrawAreaView(area);
    UpdateAreaMenus(area);
    return true;
  }
  if (part == 0) return false;
  if (ClickChartObjectPart(area, point, object)) {
    // The chart keeps the move's undo itself; Undo asks this chart for it.
    BeginUndoableAction(area, UndoKind::kChartPartChange);
    // Set after the action has begun, so that Undo knows which chart to ask.
    area.undo.subjects = {&object};
    SetObjectChangedFlag(object, true);
    MarkAreaModified(area);
    RedrawAreaView(area);
  }
  return true;
}

void ChartKindPopup(ChartArea& area, Point point, DrawObject& object) {
  const auto* chart = std::get_if<ChartRecord>(&object.data);
  if (!chart || !gChartKindCalls.changeKindFromMenu) return;
  Menu* menu = TbxGetMenu(chart->Is2D() ? k2DKindMenuId : k3DKindMenuId);
  if (!menu) return;
  const MenuChoice choice = PopUpMenuAt(area, menu, point);
  // The choice is held by value, so the menu can be disposed of before the choice is used.
  TbxDisposeMenu(menu);
  if (!choice) return;
  if (gChart) gChart->activity = kActivityMenuChoice;
  IgnoreError(gChartKindCalls.changeKindFromMenu(area, object, int16_t(choice.item)));
  RedrawAreaView(area);
  UpdateAreaMenus(area);
}

MenuChoice PopUpMenuAt(ChartArea&, Menu* menu, Point point) {
  if (!menu) return {};
  // A menu must be in the menu list to pop up. One that is already there is left in place
  // afterwards; only one inserted here is taken out.
  const bool inserted = !TbxGetMenuHandle(menu->id);
  if (inserted) TbxInsertMenu(menu, kAsSubmenu);
  const Point global = TbxLocalToGlobal(point);
  const MenuChoice choice = TbxPopUpMenuSelect(menu, global.v, global.h, 0);
  if (inserted) TbxDeleteMenu(menu->id);
  return choice;
}

void DeselectChartParts(ChartArea& area) {
  if (!area.selection) return;
  // Value 0 leaves each selected object with no part chosen.
  for (DrawObject* object : area.selection->members) UpdateObjectFeedbackValue(area, 0, *object);
}

void SetHandleMode(ChartArea& area, uint8_t mode) {
  if (area.handleMode == mode) return;
  area.handleMode = mode;
  RedrawAreaView(area);
}

// Going to the arrow ends text editing but keeps the selection; another tool starts with nothing
// selected.
void SelectObjectAndScroll(ChartArea& area, uint8_t tool) {
  SelectTool(area, tool);
  if (tool == kArrowTool) {
    StopEditingTextObject(area);
    RebuildSelection(area);
  } else {
    DeselectAll(area);
  }
  area.handleMode = 2;
}

void ChooseTool(ChartArea& area, uint8_t tool, bool doubleClick) {
  if (tool >= kToolCount) return;
  // A double-click on the arrow clears the selection and leaves the current tool and keepTool
  // unchanged.
  if (tool == kArrowTool && doubleClick) {
    DeselectAll(area);
    area.handleMode = 2;
    return;
  }
  if (tool != area.settings.currentTool) SelectObjectAndScroll(area, tool);
  // A double-clicked drawing tool stays active after each object. A single click clears the flag
  // again, even on the tool already chosen, so CreateObjectWithTool returns to the arrow after one
  // object.
  area.settings.keepTool = doubleClick && tool >= kLineTool;
}

}  // namespace zq

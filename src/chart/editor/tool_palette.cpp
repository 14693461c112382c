/*
 * Lays out, draws and tracks the band of buttons and messages at the top of a chart area, and
 * turns a resting mouse into messages and tips. Rectangles are worked out from the content
 * rectangle on each call, so drawing and hit testing agree because both go through
 * LayoutToolStrip. Presses come in through TrackToolPalette and ClickInChartButton, idle time
 * through TrackAreaHover. The state lives in the area: its settings hold the current tool,
 * area.menus the enabled flags, and tipRect, tipText, tipTicks and toolMessage carry a hover from
 * one idle call to the next. Drawing goes to the current port, which the caller has to set.
 */
#include "chart/editor/tool_palette.h"

#include <algorithm>
#include <array>

#include "chart/editor/area_clicks.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/draw_object.h"
#include "chart/objects/hit_testing.h"
#include "chart/objects/selection.h"
#include "chart/view/coordinates.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/system/clock.h"
#include "platform/ui/balloons.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Where each tool button starts, from the left of the tool buttons' band: 6-pixel gaps before
// the first two, then touching.
constexpr std::array<int, 7> kToolButtonLefts = {6, 33, 54, 75, 96, 117, 138};
constexpr int kButtonTop = 3;
// With the 6-pixel gap before it the button ends at 6 + 32 = 38, which is kChartButtonBandWidth,
// so the tool buttons' band starts right where it stops.
constexpr int kZoomButtonWidth = 32;
constexpr int kMessageGap = 10;
constexpr int kMessageRightInset = 5;
constexpr int kMessageTextSize = 12;

constexpr RGBColor kBandGray{0x8888, 0x8888, 0x8888};
constexpr RGBColor kButtonFace{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kPressedFace{0x4444, 0x4444, 0x4444};
constexpr RGBColor kButtonShade{0xAAAA, 0xAAAA, 0xAAAA};
constexpr RGBColor kPressedShade{0x6969, 0x6969, 0x6969};
constexpr RGBColor kMessageShade{0x6969, 0x6969, 0x6969};

// The texts of the band: a tip and a message for the chart button (with and without a chart
// selected) and for each tool.
constexpr ResourceId kBandTexts{14512};
// Items go in pairs, the tip and then its message: 22 and 23 when no single chart is selected, 24
// and 25 when one is.
constexpr int kChartButtonTip = 22;
// Two items a tool from here: the rectangle tool, number 3, has its tip at 26 + 2 * 3 = 32 and its
// message at 33.
constexpr int kFirstToolTip = 26;

// Taken off the right end of the bands so that they stop short of the vertical scroll bar.
int VerticalBarWidth(const ChartArea& area) {
  return area.settings.vScrollBarShown ? area.scrollBarWidth : 0;
}

// In an area too narrow for the band the right edge falls back to the left one, giving an empty
// rectangle and not an inverted one.
Rect BandFrom(const ChartArea& area, int left, int right) {
  const Rect& f = area.contentRect;
  return {f.top, left, f.top + kToolBandHeight, std::max(left, right)};
}

// The seven tools: how a press with each acts, and the kind of line that a drawn tool makes.
struct ToolTableEntry {
  ToolClass toolClass;
  // Also 0 for the tools that make no line, so it has a meaning only beside kDrawn.
  uint8_t lineKind;
};
constexpr std::array<ToolTableEntry, kToolCount> kToolTable = {{
    {ToolClass::kChoosing, 0},  // arrow
    {ToolClass::kChoosing, 0},  // text
    {ToolClass::kDrawn, 0},     // line
    {ToolClass::kShape, 0},     // rectangle
    {ToolClass::kShape, 0},     // rounded rectangle
    {ToolClass::kShape, 0},     // oval
    {ToolClass::kDrawn, 1},     // polygon
}};

// The templates are made on a 64-pixel square.
constexpr int32_t kTemplateHalf = 32768;
// The order is top, left, bottom, right, and document coordinates grow upward, hence the positive
// top. The side is 65536 units for 64 pixels, or 1024 units a pixel.
constexpr DocRect kTemplateRect{kTemplateHalf, -kTemplateHalf, -kTemplateHalf, kTemplateHalf};
// 20 pixels, at 1024 units each.
constexpr int32_t kRoundRectCorner = 20480;

// A current tool beyond the table reads the last entry: a stored 9 acts as tool 6, the polygon,
// and does not index past the end.
const ToolTableEntry& CurrentToolEntry(const ChartArea& area) {
  return kToolTable[std::min<size_t>(area.settings.currentTool, kToolCount - 1)];
}

// The faces of the tool icons, drawn in the current colour.
void DrawToolGlyph(int tool, const Rect& r) {
  // A 21-pixel button leaves an 11-pixel square for the face.
  const Rect g = r.Inset(5);
  switch (tool) {
    case kArrowTool:  // an arrow pointing up and left
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.left, g.bottom - 2);
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.right - 2, g.top + (g.Height() * 2) / 3);
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.right, g.bottom);
      break;
    case kTextTool:
      // Font, size and face stay changed on return; DrawToolBandButton calls this inside its
      // scoped drawing state, which puts them back.
      TbxTextFont(kApplicationFont);
      TbxTextSize(12);
      TbxTextFace(kFaceBold);
      TbxMoveTo(g.left + 2, g.bottom);
      TbxDrawString("A");
      break;
    case kLineTool:
      TbxMoveTo(g.left, g.bottom - 1);
      TbxLineTo(g.right - 1, g.top);
      break;
    case kRectangleTool: TbxFrameRect(g); break;
    case kRoundRectTool: TbxFrameRoundRect(g, 6, 6); break;
    case kOvalTool: TbxFrameOval(g); break;
    case kPolygonTool:
      TbxMoveTo(g.left, g.bottom - 1);
      TbxLineTo(g.left + 3, g.top);
      TbxLineTo(g.right - 1, g.top + 3);
      TbxLineTo(g.right - 3, g.bottom - 1);
      TbxLineTo(g.left, g.bottom - 1);
      break;
    default: break;
  }
}

// Three bars of a column chart on their axis.
void DrawChartGlyph(const Rect& r) {
  const Rect g = r.Inset(8, 4);
  TbxMoveTo(g.left, g.bottom - 1);
  TbxLineTo(g.right - 1, g.bottom - 1);
  // A quarter of the width for each of three bars leaves room for the gaps: at 16 pixels the bars
  // are 4 wide and start 1, 6 and 11 pixels from the left.
  const int width = g.Width() / 4;
  const std::array<int, 3> heights = {g.Height() / 2, g.Height() - 2, (g.Height() * 3) / 4};
  for (size_t i = 0; i < heights.size(); ++i) {
    const int left = g.left + 1 + int(i) * (width + 1);
    TbxPaintRect({g.bottom - 1 - heights[i], left, g.bottom - 1, left + width});
  }
}

// Takes the positive icon number. One that is neither the chart button's nor a tool's draws
// nothing, as DrawToolGlyph ignores it.
void DrawIconFace(int icon, const Rect& r) {
  if (icon == kChartButtonIcon) return DrawChartGlyph(r);
  DrawToolGlyph(icon - kFirstToolIcon, r);
}

bool IsSelectedChart(const ChartArea& area) {
  const DrawObject* only = GetSingleSelectedObject(area, false);
  return only && only->type == DrawObjectType::kChart;
}

// The tip and the message of one hover place, from the band's texts.
void HoverOver(ChartArea& area, int tipItem, const Rect& rect) {
  // Still the same place: the clock must not start again, and a tip that was already shown, its
  // text now empty, must not come back.
  if (area.tipRect == rect) return;
  area.tipText = PString<255>(TbxGetIndString(kBandTexts, tipItem).View());
  area.tipRect = rect;
  // TrackAreaHover measures the rest from here.
  area.tipTicks = uint32_t(TbxTickCount());
  DrawToolStripMessage(area, TbxGetIndString(kBandTexts, tipItem + 1).View());
}

// The chart's kind names the part under the mouse and its tip. The chart is drawn with its bounds'
// corner at the object's, so the mouse goes into the chart's coordinates by that offset.
void HoverOverChart(ChartArea& area, Point mouse, const DrawObject& object, ChartRecord& chart) {
  const Point corner = DocToScreenPoint(area, {object.bounds.left, object.bounds.top});
  const Point offset = corner - chart.bounds.TopLeft();
  ValueTipRequest request{.point = mouse - offset};
  int32_t result = 0;
  // An error is dropped because the request then simply names no part, which counts as no hit
  // below.
  IgnoreError(DispatchChartMessage(area, kChartValueTip, &request, result, chart));
  Rect mark = request.mark;
  // A part that gives no mark of its own gets an 11-pixel square about the mouse, from 5 before it
  // to 6 after, as the right and bottom edges lie outside a rectangle.
  if (mark.IsEmpty()) {
    const Point p = request.point;
    mark = {p.v - 5, p.h - 5, p.v + 6, p.h + 6};
  }
  const bool hit = request.category != 0 || request.series != 0;
  const bool commandDown = TbxGetKeys().test(kCommandKeyCode);
  // Trigger 1 shows the tip on any hit, trigger 2 only with Command held at this moment; other
  // values show none.
  const bool tip = hit && (chart.tips.trigger == 1 || (chart.tips.trigger == 2 && commandDown));
  if (hit) {
    area.tipPart = {object.id, request.category, request.series};
    // The mark came in the chart's coordinates, so the offset taken off the mouse is added back.
    // While the mouse stays in this rectangle the chart is not asked again.
    area.tipRect = mark.Moved(offset);
  } else {
    area.tipPart = {};
    // Three pixels square, so a move of two pixels is enough to ask the chart again.
    area.tipRect = {mouse.v - 1, mouse.h - 1, mouse.v + 2, mouse.h + 2};
  }
  if (tip) {
    area.tipText = PString<255>(std::string_view(request.text));
    area.tipTicks = uint32_t(TbxTickCount());
  } else {
    // An empty text makes TrackAreaHover wait in the rectangle without showing a balloon.
    area.tipText = {};
  }
  // Done with or without a hit, so leaving a part also replaces its message in the band.
  if (chart.tips.inToolStrip) DrawToolStripMessage(area, request.text);
  CallChartHostProcedure(area, chart, object.id, area.tipPart.category, area.tipPart.series);
}

}  // namespace

Rect GetToolStripRect(const ChartArea& area) {
  const Rect& f = area.contentRect;
  return BandFrom(area, f.left - 1, f.right + 1 - VerticalBarWidth(area));
}

Rect GetZoomButtonBandRect(const ChartArea& area) {
  const Rect& f = area.contentRect;
  // The fixed width of 38 is cut where the scroll bar begins in a narrow area.
  return BandFrom(
      area, f.left - 1,
      std::min(f.left - 1 + kChartButtonBandWidth, f.right + 1 - VerticalBarWidth(area)));
}

Rect GetToolButtonBandRect(const ChartArea& area) {
  const Rect& f = area.contentRect;
  const int left = f.left - 1 + (area.settings.chartButtonShown ? kChartButtonBandWidth : 0);
  return BandFrom(area, left, f.right + 1 - VerticalBarWidth(area));
}

// Computes places for the buttons whether or not they are shown; callers test the settings. With
// the content's left at 0 and the chart button shown, the tool band starts at -1 + 38 = 37, the
// arrow at 43 and the polygon at 175.
ToolStripLayout LayoutToolStrip(const ChartArea& area) {
  ToolStripLayout layout;
  const Rect zoomBand = GetZoomButtonBandRect(area);
  layout.zoomButton = Rect::FromSize({zoomBand.left + 6, zoomBand.top + kButtonTop},
                                     kZoomButtonWidth, kToolButtonSize);
  const Rect toolBand = GetToolButtonBandRect(area);
  for (size_t i = 0; i < layout.toolButtons.size(); ++i)
    layout.toolButtons[i] =
        Rect::FromSize({toolBand.left + kToolButtonLefts[i], toolBand.top + kButtonTop},
                       kToolButtonSize, kToolButtonSize);
  return layout;
}

Rect ZoomButtonRect(const ChartArea& area) { return LayoutToolStrip(area).zoomButton; }

// A number out of range takes the nearest button, so the result is a real rectangle for whatever
// number comes in.
Rect ToolButtonRect(const ChartArea& area, int tool) {
  return LayoutToolStrip(area).toolButtons[size_t(std::clamp(tool, 0, kToolCount - 1))];
}

// The box takes what is left between the last visible button and the right end. Its height comes
// from the first tool button, whose place is known even while the tool buttons are hidden. An
// empty rectangle means there is no room, and callers must test for it.
Rect ToolMessageRect(const ChartArea& area) {
  const int right = area.settings.toolButtonsShown ? ToolButtonRect(area, kToolCount - 1).right
                                                   : GetZoomButtonBandRect(area).right;
  const Rect first = ToolButtonRect(area, 0);
  const Rect box{first.top, right + kMessageGap, first.bottom,
                 GetToolStripRect(area).right - kMessageRightInset};
  return box.left < box.right ? box : Rect{};
}

// Does not look at toolButtonsShown, so callers test that first. A point on a disabled button
// answers -1, the same as a point between buttons.
int ToolButtonAtPoint(const ChartArea& area, Point point) {
  const ToolStripLayout layout = LayoutToolStrip(area);
  for (int tool = 0; tool < kToolCount; ++tool)
    if (layout.toolButtons[size_t(tool)].Contains(point))
      return area.menus.toolButtons[size_t(tool)] ? tool : -1;
  return -1;
}

// True for the gaps of the band as well as for its buttons, so a press there belongs to the
// palette even when it chooses nothing.
bool PointInToolPalette(const ChartArea& area, Point point) {
  return area.settings.toolButtonsShown && area.displayMode != AreaDisplayMode::kCompact &&
         GetToolButtonBandRect(area).Contains(point);
}

bool PointInToolStrip(const ChartArea& area, Point point) {
  return area.settings.chartButtonShown && area.displayMode != AreaDisplayMode::kCompact &&
         GetZoomButtonBandRect(area).Contains(point);
}

void SetCurrentTool(ChartArea& area, uint8_t tool) {
  if (tool >= kToolCount) return;
  // Keeping a tool goes with one choice of it, so setting a tool, even the same one, ends it.
  area.settings.keepTool = false;
  area.settings.currentTool = tool;
}

ToolClass GetToolShapeKind(const ChartArea& area) { return CurrentToolEntry(area).toolClass; }

uint8_t GetToolLineKind(const ChartArea& area) { return CurrentToolEntry(area).lineKind; }

// The caller owns the result and may change it freely, since each call makes a new object.
std::unique_ptr<DrawObject> GetToolTemplate(const ChartArea& area) {
  switch (area.settings.currentTool) {
    case kRectangleTool: return NewShapeObjectRecord(kTemplateRect, 0);
    case kRoundRectTool: return NewShapeObjectRecord(kTemplateRect, kRoundRectCorner);
    case kOvalTool: return NewArcObject(kTemplateRect, 0, 360);
    default: return nullptr;
  }
}

void SelectTool(ChartArea& area, uint8_t tool) {
  const uint8_t old = area.settings.currentTool;
  // Choosing the current tool again changes nothing here, so its keepTool setting survives.
  if (tool >= kToolCount || tool == old) return;
  RedrawToolButton(area, old, false);
  RedrawToolButton(area, tool, true);
  SetCurrentTool(area, tool);
}

void SetToolButtonState(ChartArea& area, int tool, bool disabled) {
  if (tool < 0 || tool >= kToolCount) return;
  // Stored before the drawing, which reads it to decide on greying. It is kept even when
  // RedrawToolButton finds nothing to draw on.
  area.menus.toolButtons[size_t(tool)] = disabled ? 0 : 1;
  // The current tool stays pressed.
  RedrawToolButton(area, tool, tool == area.settings.currentTool);
}

void DrawToolBandButton(ChartArea&, bool highlighted, bool dimmed, int icon, const Rect& r) {
  const ScopedDrawingState state;
  TbxPenNormal();
  TbxRGBForeColor(highlighted ? kPressedFace : kButtonFace);
  TbxPaintRect(r);
  TbxRGBForeColor(highlighted ? kPressedShade : kButtonShade);
  TbxMoveTo(r.right - 2, r.top + 1);
  TbxLineTo(r.right - 2, r.bottom - 1);
  // The pen is left at the lower left corner, and the white edge below goes on from there, so the
  // two runs of lines must stay in this order.
  TbxLineTo(r.left + 1, r.bottom - 1);
  if (!highlighted) {
    TbxRGBForeColor(kWhiteRGB);
    TbxLineTo(r.left + 1, r.top);
    TbxLineTo(r.right - 2, r.top);
  }
  // A face on the dark ground of a highlighted button shows in white.
  TbxRGBForeColor(highlighted ? kWhiteRGB : kBlackRGB);
  // A negative number stands for the face of its opposite.
  DrawIconFace(icon < 0 ? -icon : icon, r);
  TbxRGBForeColor(kBlackRGB);
  TbxMoveTo(r.left, r.top);
  TbxLineTo(r.left, r.bottom - 1);
  TbxMoveTo(r.right - 1, r.top);
  TbxLineTo(r.right - 1, r.bottom - 1);
  // Greying wipes the pattern's pixels out of what is already there, so it must come last. The
  // inset spares the outermost ring of pixels.
  if (dimmed) {
    TbxPenMode(TransferMode::kPatBic);
    TbxPenPat(kGrayPattern);
    TbxPaintRect(r.Inset(1));
  }
}

// Draws without clipping and without asking whether the band is shown; RedrawToolButton adds both.
void DrawToolButtonAt(ChartArea& area, bool highlighted, int tool) {
  if (tool < 0 || tool >= kToolCount) return;
  DrawToolBandButton(area, highlighted, !area.menus.toolButtons[size_t(tool)],
                     -(kFirstToolIcon + tool), ToolButtonRect(area, tool));
}

// For changes outside a full redraw. The look comes from the argument and not from the settings,
// which lets SelectTool draw both buttons before it changes the current tool.
void RedrawToolButton(ChartArea& area, int tool, bool highlighted) {
  if (!area.settings.toolButtonsShown || !area.active || tool < 0 || tool >= kToolCount ||
      !TbxGetPort() || area.displayMode == AreaDisplayMode::kCompact)
    return;
  const ScopedClip clip;
  ClipToViewRect(area, GetToolButtonBandRect(area));
  DrawToolButtonAt(area, highlighted, tool);
}

// Has to follow DrawAllToolButtons, which paints the current tool's button plain like the others.
void DrawToolPaletteButton(ChartArea& area) {
  DrawToolButtonAt(area, true, area.settings.currentTool);
}

void DrawAllToolButtons(ChartArea& area) {
  for (int tool = 0; tool < kToolCount; ++tool) DrawToolButtonAt(area, false, tool);
}

void DrawZoomButton(ChartArea& area, bool pressed) {
  DrawToolBandButton(area, pressed, false, -kChartButtonIcon, ZoomButtonRect(area));
}

void InvalToolBand(const ChartArea& area) { InvalAreaRect(area, GetToolStripRect(area)); }

void DrawToolStripMessage(ChartArea& area, std::optional<std::string_view> text) {
  // Kept before the tests below, so a message set while the band cannot be drawn appears with its
  // next drawing. An empty text clears the message, while no text keeps it.
  if (text) area.toolMessage = PString<255>(*text);
  const Rect box = ToolMessageRect(area);
  if (!ToolBandShown(area) || box.IsEmpty() || !TbxGetPort() ||
      area.displayMode == AreaDisplayMode::kCompact)
    return;
  const ScopedDrawingState state;
  ClipToViewRect(area, box);
  TbxPenNormal();
  // White at the bottom and right with shade at the top and left makes the box look sunk, the
  // reverse of a raised button.
  TbxRGBForeColor(kWhiteRGB);
  TbxMoveTo(box.left + 1, box.bottom - 1);
  TbxLineTo(box.right - 1, box.bottom - 1);
  TbxLineTo(box.right - 1, box.top + 1);
  TbxRGBForeColor(kMessageShade);
  TbxMoveTo(box.left, box.bottom);
  TbxLineTo(box.left, box.top);
  TbxLineTo(box.right, box.top);
  TbxRGBForeColor(kBandGray);
  // Painting the inside removes the earlier message.
  TbxPaintRect(box.Inset(1));
  TbxRGBForeColor(kBlackRGB);
  TbxTextFont(kApplicationFont);
  TbxTextSize(kMessageTextSize);
  TbxTextFace(0);
  // The font must be set by now, because the text is cut to the width it has in the port's current
  // font. The 4 pixels are the 2 on either side.
  const std::string shown = TbxTruncString(box.Width() - 4, area.toolMessage.View());
  TbxMoveTo(box.left + 2, box.top + 3 + TbxGetFontInfo().ascent);
  TbxDrawText(shown);
}

void DrawToolStrip(ChartArea& area) {
  if (!ToolBandShown(area) || area.displayMode == AreaDisplayMode::kCompact) return;
  const Rect strip = GetToolStripRect(area);
  {
    // The inner block ends this drawing state before the buttons and the message set up their own.
    const ScopedDrawingState state;
    ClipToViewRect(area, strip);
    TbxPenNormal();
    TbxRGBForeColor(kBandGray);
    TbxPaintRect(strip);
    TbxRGBForeColor(kBlackRGB);
    TbxMoveTo(strip.left, strip.bottom - 1);
    TbxLineTo(strip.right - 1, strip.bottom - 1);
  }
  if (area.settings.chartButtonShown) DrawZoomButton(area);
  if (area.settings.toolButtonsShown) {
    DrawAllToolButtons(area);
    DrawToolPaletteButton(area);
  }
  DrawToolStripMessage(area);
}

void TrackToolPalette(ChartArea& area) {
  // The button now highlighted by the tracking, or -1; it keeps the loop from drawing again while
  // the mouse stays on one button.
  int shown = -1;
  while (TbxStillDown()) {
    const int under = ToolButtonAtPoint(area, TbxGetMouse());
    if (under == shown) {
      TbxSystemTask();
      continue;
    }
    // The button just left goes back to its resting look, which is pressed for the current tool.
    if (shown >= 0) DrawToolButtonAt(area, shown == area.settings.currentTool, shown);
    shown = under;
    if (shown >= 0) DrawToolButtonAt(area, true, shown);
  }
  // Read again after the release, since the mouse may have moved since the last pass of the loop.
  const int chosen = ToolButtonAtPoint(area, TbxGetMouse());
  if (shown >= 0 && shown != chosen)
    DrawToolButtonAt(area, shown == area.settings.currentTool, shown);
  // A release off the buttons, or on a disabled one, leaves the tool as it was.
  if (chosen < 0) return;
  const bool doubleClick = gChart && gChart->clicks.doubleClick;
  ChooseTool(area, uint8_t(chosen), doubleClick);
  RedrawAreaView(area);
}

void ClickInChartButton(ChartArea& area, Point point) {
  const Rect button = ZoomButtonRect(area);
  // The gap beside the button belongs to its band but does not press it.
  if (!button.Contains(point)) return;
  DrawZoomButton(area, true);
  if (IsSelectedChart(area)) {
    ChartKindPopup(area, {button.left, button.bottom}, *GetSingleSelectedObject(area, false));
  } else if (gChartKindCalls.newChartFromDialog) {
    IgnoreError(gChartKindCalls.newChartFromDialog(area, true));
  }
  DrawZoomButton(area, false);
}

void TrackAreaHover(ChartArea& area) {
  Window* window = area.ownWindow ? area.ownWindow : WindowOfPort(area.hostPort);
  if (!area.active || !window || TbxFrontWindow() != window) return;
  // The window's port must be current before the mouse is read, because the position comes in the
  // port's local coordinates.
  const ScopedPort port(window);
  const Point mouse = TbxGetMouse();
  if (!window->portRect.Contains(mouse)) return;
  // The mouse is still in the place of the last hover, so nothing is looked up again; only the
  // wait for the tip goes on. The unsigned difference of ticks holds even when the counter wraps.
  if (area.tipRect.Contains(mouse)) {
    if (area.tipText.empty() || TbxButton() ||
        uint32_t(TbxTickCount()) - area.tipTicks < kTipDelayTicks)
      return;
    const Rect hot = window->ToGlobal(area.tipRect);
    TbxShowBalloon(area.tipText.View(), {hot.right, hot.bottom}, hot);
    area.suppressBusyCursor = true;
    // Emptied while tipRect stays, so the balloon comes once for each visit to the place.
    area.tipText = {};
    return;
  }
  if (area.settings.toolButtonsShown) {
    const int tool = ToolButtonAtPoint(area, mouse);
    if (tool >= 0) {
      HoverOver(area, kFirstToolTip + 2 * tool, ToolButtonRect(area, tool));
      return;
    }
  }
  if (area.settings.chartButtonShown && GetZoomButtonBandRect(area).Contains(mouse)) {
    HoverOver(area, kChartButtonTip + (IsSelectedChart(area) ? 2 : 0), GetZoomButtonBandRect(area));
    return;
  }
  // Reached once the band's buttons are ruled out, so a chart lying under one of them gives no tip
  // there.
  DrawObject* object = PickObjectAtPoint(area, mouse, area.objects);
  if (ChartRecord* chart = object ? ChartOf(*object) : nullptr) {
    HoverOverChart(area, mouse, *object, *chart);
    return;
  }
  // Tested first so that idling over empty ground does not repaint the box again and again.
  if (!area.toolMessage.empty()) DrawToolStripMessage(area, "");
  area.tipPart = {};
  area.tipText = {};
  // A small rectangle about the mouse spares the search for objects until it moves by more than a
  // pixel.
  area.tipRect = {mouse.v - 1, mouse.h - 1, mouse.v + 2, mouse.h + 2};
}

}  // namespace zq

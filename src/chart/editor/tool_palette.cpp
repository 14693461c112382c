#include "chart/editor/tool_palette.h"

#include "chart/editor/area_clicks.h"
#include "chart/module/chart_globals.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

constexpr int kFirstButtonInset = 4;
constexpr RGBColor kBandGray{0x8888, 0x8888, 0x8888};
constexpr RGBColor kButtonFace{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kPressedFace{0x9999, 0x9999, 0x9999};

void DrawToolGlyph(int tool, const Rect& r) {
  const Rect g = r.Inset(5);
  switch (tool) {
    case kArrowTool: {
      // An arrow pointing up and left.
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.left, g.bottom - 2);
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.right - 2, g.top + (g.Height() * 2) / 3);
      TbxMoveTo(g.left, g.top);
      TbxLineTo(g.right, g.bottom);
      break;
    }
    case kTextTool:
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

}  // namespace

Rect GetToolStripRect(const ChartArea& area) {
  const Rect& c = area.contentRect;
  return {c.top, c.left, c.top + kToolBandHeight, c.right};
}

Rect ToolButtonRect(const ChartArea& area, int tool) {
  const Rect strip = GetToolStripRect(area);
  const int left = strip.left + kFirstButtonInset + tool * (kToolButtonSize + kToolButtonGap);
  const int top = strip.top + (kToolBandHeight - kToolButtonSize) / 2;
  return {top, left, top + kToolButtonSize, left + kToolButtonSize};
}

int ToolAtPoint(const ChartArea& area, Point point) {
  for (int tool = 0; tool < kToolCount; ++tool)
    if (area.menus.toolButtons[size_t(tool)] && ToolButtonRect(area, tool).Contains(point))
      return tool;
  return -1;
}

bool PointInToolPalette(const ChartArea& area, Point point) {
  return area.settings.toolButtonsShown && GetToolStripRect(area).Contains(point);
}

void DrawToolPaletteButton(ChartArea& area, int tool, bool pressed) {
  const ScopedDrawingState state;
  TbxPenNormal();
  const Rect r = ToolButtonRect(area, tool);
  TbxRGBForeColor(pressed ? kPressedFace : kButtonFace);
  TbxPaintRect(r);
  TbxRGBForeColor(kBlackRGB);
  TbxFrameRect(r);
  if (!area.menus.toolButtons[size_t(tool)]) TbxPenPat(kGrayPattern);
  DrawToolGlyph(tool, r);
}

void DrawAllToolButtons(ChartArea& area) {
  for (int tool = 0; tool < kToolCount; ++tool)
    DrawToolPaletteButton(area, tool, tool == area.settings.currentTool);
}

void DrawToolStrip(ChartArea& area) {
  if (!area.settings.toolButtonsShown || area.displayMode == AreaDisplayMode::kCompact) return;
  const Rect strip = GetToolStripRect(area);
  {
    const ScopedDrawingState state;
    TbxPenNormal();
    TbxRGBForeColor(kBandGray);
    TbxPaintRect(strip);
    TbxRGBForeColor(kBlackRGB);
    TbxMoveTo(strip.left, strip.bottom - 1);
    TbxLineTo(strip.right - 1, strip.bottom - 1);
  }
  DrawAllToolButtons(area);
}

void TrackToolPalette(ChartArea& area) {
  int shown = -1;
  while (TbxStillDown()) {
    const int under = ToolAtPoint(area, TbxGetMouse());
    if (under == shown) {
      TbxSystemTask();
      continue;
    }
    if (shown >= 0) DrawToolPaletteButton(area, shown, shown == area.settings.currentTool);
    shown = under;
    if (shown >= 0) DrawToolPaletteButton(area, shown, true);
  }
  const int chosen = ToolAtPoint(area, TbxGetMouse());
  if (shown >= 0 && shown != chosen)
    DrawToolPaletteButton(area, shown, shown == area.settings.currentTool);
  if (chosen < 0) return;
  const bool doubleClick = gChart && gChart->clicks.doubleClick;
  ChooseTool(area, uint8_t(chosen), doubleClick);
  DrawAllToolButtons(area);
  RedrawAreaView(area);
}

}  // namespace zq

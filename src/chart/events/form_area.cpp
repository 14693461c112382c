#include "chart/events/form_area.h"

#include <optional>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/mask_bits.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/tool_palette.h"
#include "chart/host/desktop_services.h"
#include "chart/module/chart_globals.h"
#include "chart/module/new_area.h"
#include "chart/objects/object_drawing.h"
#include "chart/objects/selection.h"
#include "chart/text/text_records.h"
#include "chart/view/coordinates.h"
#include "chart/view/form_scroll_bars.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/events.h"

namespace zq {
namespace {

constexpr int kBandMenus = 6;
constexpr int kBandFirstTitleInset = 4;  // from the band's left edge to the first title
constexpr int kSizeBoxSide = 9;
constexpr int kSizeBoxTop = 2;         // below the host rectangle's top
constexpr int kSizeBoxFromRight = 13;  // the box's left edge from the host rectangle's right
constexpr int kGrowCornerSide = 13;
// What the module's activity byte says after a choice from its menus.
constexpr int16_t kActivityMenuChoice = 3;

const MenuBandStyle& BandStyle() {
  static const MenuBandStyle kDefault;
  return gChart ? gChart->menuBand : kDefault;
}

Menu* ModuleMenu(int index) {
  if (!gChart || index < 1 || index >= int(gChart->menus.size())) return nullptr;
  return gChart->menus[size_t(index)];
}

bool BandMenuEnabled(const ChartArea& area, int index) {
  return index >= 1 && index <= kBandMenus &&
         TestWordBit(area.menus.entries[size_t(index)].enabled, 0);
}

Rect BandTitleRect(const ChartArea& area, int index) {
  const Rect band = GetMenuBandRect(area);
  const auto& title = area.bandTitles[size_t(index - 1)];
  return {band.top, title[0], band.bottom, title[1]};
}

void DrawSizeBox(const ChartArea& area, bool pressed) {
  const Rect box = GetSizeBoxRect(area);
  TbxEraseRect(box);
  TbxFrameRect(box);
  const Rect inner{box.top + 2, box.left + 2, box.bottom - 2, box.right - 2};
  if (pressed)
    TbxPaintRect(box);
  else
    TbxFrameRect(inner);
}

// The frame round a form area, and the lines under the band and the tool strip.
void DrawAreaFrame(const ChartArea& area) {
  const ScopedPen pen;
  TbxPenNormal();
  TbxFrameRect(area.hostRect);
}

// The typed text's caret and selection, or else the selection's handles, show only while the
// area is active. The handles are drawn in XOR, so drawing them again takes them away; this runs
// while the area still counts as active.
void ShowActiveSelection(ChartArea& area, bool active) {
  std::optional<ScopedClip> clip;
  if (TbxGetPort()) clip.emplace(Region(area.viewRect));
  if (!area.editedText) return ToggleSelectionHandles(area);
  if (TextData* text = std::get_if<TextData>(&area.editedText->data))
    ActivateTextRecord(active, text->text.get());
}

}  // namespace

bool AreaShowsMenuBand(const ChartArea& area) {
  return !area.options.inWindow && area.displayMode == AreaDisplayMode::kInteractive &&
         area.settings.menuStripShown;
}

Rect GetMenuBandRect(const ChartArea& area) {
  const Rect& host = area.hostRect;
  return {host.top + 1, host.left + 1, host.top + BandStyle().height, host.right - 1};
}

Rect GetSizeBoxRect(const ChartArea& area) {
  const Rect& host = area.hostRect;
  const int top = host.top + kSizeBoxTop, left = host.right - kSizeBoxFromRight;
  return {top, left, top + kSizeBoxSide, left + kSizeBoxSide};
}

Rect GetAreaContentRect(const ChartArea& area) {
  Rect content = area.hostRect;
  if (area.displayMode != AreaDisplayMode::kCompact) content = content.Inset(1);
  if (AreaShowsMenuBand(area)) content.top = GetMenuBandRect(area).bottom;
  return content;
}

AreaPart HitTestAreaParts(const ChartArea& area, Point point) {
  if (AreaShowsMenuBand(area) && GetMenuBandRect(area).Contains(point)) {
    if (area.sizeBoxShown && GetSizeBoxRect(area).Contains(point)) return AreaPart::kSizeBox;
    return AreaPart::kMenuBand;
  }
  const Rect& host = area.hostRect;
  const Rect grow{host.bottom - kGrowCornerSide, host.right - kGrowCornerSide, host.bottom,
                  host.right};
  const bool barShown = area.settings.hScrollBarShown || area.settings.vScrollBarShown;
  if (barShown && grow.Contains(point))
    return area.options.inWindow ? AreaPart::kNone : AreaPart::kGrowCorner;
  return AreaPart::kContent;
}

void DrawAreaMenuBand(ChartArea& area) {
  if (!AreaShowsMenuBand(area)) return;
  const ScopedDrawingState saved;
  const Rect band = GetMenuBandRect(area);
  TbxClipRect(band.Intersection(area.hostRect));
  TbxPenNormal();
  TbxRGBForeColor(TbxGetSystemColour(SystemColour::kMenu));
  TbxPaintRect(band);
  TbxRGBForeColor(TbxGetSystemColour(SystemColour::kWindowFrame));
  TbxMoveTo(band.left, band.bottom - 1);
  TbxLineTo(band.right - 1, band.bottom - 1);

  const MenuBandStyle& style = BandStyle();
  TbxSetFont({style.font, style.size, style.face});
  const int baseline = band.bottom - style.descent;
  int left = band.left + kBandFirstTitleInset;
  for (int index = 1; index <= kBandMenus; ++index) {
    const Menu* menu = ModuleMenu(index);
    const std::string_view title = menu ? std::string_view(menu->title) : std::string_view();
    const int right = left + TbxTextWidth(title) + style.spaceWidth;
    area.bandTitles[size_t(index - 1)] = {int16_t(left), int16_t(right)};
    const int textLeft = left + style.spaceWidth / 2;
    if (!BandMenuEnabled(area, index) && IsNewShell()) {
      TbxRGBForeColor(TbxGetSystemColour(SystemColour::kWindow));
      TbxMoveTo(textLeft + 1, baseline + 1);
      TbxDrawString(title);
    }
    TbxRGBForeColor(BandMenuEnabled(area, index) ? RGBColor{}
                                                 : TbxGetSystemColour(SystemColour::kGreyText));
    TbxMoveTo(textLeft, baseline);
    TbxDrawString(title);
    left = right;
  }
  if (area.sizeBoxShown) {
    TbxRGBForeColor({});
    DrawSizeBox(area, false);
  }
}

int FindAreaMenuIndex(const ChartArea&, int menuId) {
  for (int index = 1; index <= kChartMenuCount; ++index)
    if (const Menu* menu = ModuleMenu(index); menu && menu->id == menuId) return index;
  return 0;
}

int BandTitleAt(const ChartArea& area, Point point) {
  if (!GetMenuBandRect(area).Contains(point)) return 0;
  for (int index = 1; index <= kBandMenus; ++index) {
    const Rect title = BandTitleRect(area, index);
    if (title.Width() > 0 && title.Contains(point)) return index;
  }
  return 0;
}

std::vector<int> InstallAreaMenu(ChartArea&, int index) {
  std::vector<int> installed;
  const Menu* menu = ModuleMenu(index);
  if (!menu || index == kFontMenu) return installed;
  for (const MenuItem& item : menu->items) {
    const int submenuIndex = item.mark - kChartMenuBase;
    if (item.key != kSubmenuKey || TbxGetMenuHandle(item.mark)) continue;
    if (Menu* submenu = ModuleMenu(submenuIndex); submenu && submenu->id == item.mark) {
      TbxInsertMenu(submenu, kAsSubmenu);
      installed.push_back(item.mark);
    }
  }
  return installed;
}

void RemoveAreaMenu(ChartArea&, std::span<const int> installed) {
  for (const int id : installed) TbxDeleteMenu(id);
}

void PrepareMenuStripPopup(ChartArea& area, int index) {
  const Point toGlobal = TbxLocalToGlobal({0, 0});
  InstallMenuTrackingHook(TbxGetPort(), GetMenuBandRect(area).Moved(toGlobal),
                          BandTitleRect(area, index).Moved(toGlobal));
}

void EndMenuStripPopup() { RemoveMenuTrackingHook(); }

MenuChoice TrackAreaPopUp(Menu* menu, Point global, int item) {
  return TbxPopUpMenuSelect(menu, global.v, global.h, item);
}

MenuChoice TrackAreaMenuBand(ChartArea& area, Point point) {
  int index = BandTitleAt(area, point);
  if (!BandMenuEnabled(area, index)) return {};
  // A move onto a neighbouring title closes the open menu and opens that title's, as in a bar.
  while (Menu* menu = ModuleMenu(index)) {
    const std::vector<int> installed = InstallAreaMenu(area, index);
    const Rect title = BandTitleRect(area, index);
    TbxInvertRect(title);
    PrepareMenuStripPopup(area, index);
    const MenuChoice choice = TrackAreaPopUp(menu, TbxLocalToGlobal({title.left, title.bottom}), 0);
    EndMenuStripPopup();
    TbxInvertRect(title);
    RemoveAreaMenu(area, installed);
    const std::optional<Point> slidTo = SlidToBandPoint();
    if (choice || !slidTo) {
      // A click on the open title closed it: its release is not a click of its own.
      if (!choice && title.Contains(TbxGetMouse())) TbxFlushEvents(kMouseMask);
      return choice;
    }
    index = BandTitleAt(area, TbxGlobalToLocal(*slidTo));
    if (!BandMenuEnabled(area, index)) return {};
  }
  return {};
}

bool TrackSizeBoxClick(ChartArea& area, Point) {
  const Rect box = GetSizeBoxRect(area);
  bool inside = true;
  DrawSizeBox(area, true);
  while (TbxStillDown()) {
    const bool now = box.Contains(TbxGetMouse());
    if (now != inside) {
      inside = now;
      DrawSizeBox(area, inside);
    }
    TbxSystemTask();
  }
  inside = box.Contains(TbxGetMouse());
  DrawSizeBox(area, false);
  return inside;
}

void HandleAreaClick(ChartArea& area, bool viewOnly, Point point) {
  const AreaPart part = HitTestAreaParts(area, point);
  if (viewOnly && part != AreaPart::kContent) return;
  switch (part) {
    case AreaPart::kMenuBand: {
      const MenuChoice choice = TrackAreaMenuBand(area, point);
      const int menu = FindAreaMenuIndex(area, choice.menu);
      if (!choice || menu == 0) return;
      if (gChart) gChart->activity = kActivityMenuChoice;
      IgnoreError(DispatchMenuCommand(area, menu, choice.item));
      return;
    }
    case AreaPart::kSizeBox:
      if (TrackSizeBoxClick(area, point)) area.marks.Add(AreaMark::kOpenRequested);
      return;
    case AreaPart::kContent:
      // The bars take their clicks first, even in view-only mode.
      if (ClickInFormScrollBar(area, point)) return;
      if (!viewOnly) UpdateAreaRegion(area, point);
      return;
    default: return;
  }
}

void SetAreaActive(ChartArea& area, bool active) {
  if (active != area.active) {
    if (active) area.active = true;
    if (!active && !area.settings.keepTool) area.settings.currentTool = 0;
    ShowActiveSelection(area, active);
    area.active = active;
  }
  HiliteFormScrollBars(area, active);
  UpdateAreaMenus(area);
}

void DrawAreaUpdate(ChartArea& area) {
  TbxEraseRect(area.hostRect);
  DrawToolStrip(area);
  DrawAreaContents(area, area.hostRect);
  DrawFormScrollBars(area);
  DrawAreaMenuBand(area);
  if (!area.options.inWindow) DrawAreaFrame(area);
}

void InitAreaView(ChartArea& area) {
  InitNewArea(area);
  area.contentRect = GetAreaContentRect(area);
  ComputeContentRect(area);
  LayoutRulerRects(area);
  NewFormAreaScrollBars(area);
}

void MoveAreaView(ChartArea& area, Point delta) {
  for (Rect* rect : {&area.contentRect, &area.viewRect, &area.rulerCornerRect, &area.hRulerRect,
                     &area.vRulerRect})
    *rect = rect->Moved(delta);
  area.settings.origin = {area.viewRect.left, area.viewRect.top};
  MoveFormScrollBars(area, delta);
}

void ResizeAreaView(ChartArea& area) {
  area.contentRect = GetAreaContentRect(area);
  ComputeContentRect(area);
  LayoutRulerRects(area);
  area.zoomHistory.clear();
  PlaceFormScrollBars(area);
}

namespace {

DocRect PrintedBounds(ChartArea& area) {
  std::vector<DrawObject*> objects;
  for (const auto& object : area.objects) objects.push_back(object.get());
  return GetObjectListBounds(objects);
}

}  // namespace

int32_t NextPrintPosition(ChartArea& area) {
  if (area.printPosition < 0) {
    ResetAreaCoordinates(area);
    const DocRect bounds = PrintedBounds(area);
    area.printPosition =
        area.objects.empty() ? 0 : DocToScreenLength(area, bounds.top - bounds.bottom);
    area.printOffset = 0;
  }
  if (area.printPosition <= 0) {
    area.printPosition = -1;
    return 0;
  }
  return area.printPosition;
}

void PrintAreaPage(ChartArea& area) {
  if (area.printPosition < 0) return;
  const DocRect bounds = PrintedBounds(area);
  // The objects' top-left at the rectangle's, moved up by what the earlier bands printed.
  area.settings.position = {bounds.left, bounds.top};
  area.settings.origin = {area.hostRect.left, area.hostRect.top - area.printOffset};
  {
    const ScopedClip clip;
    TbxClipRect(area.hostRect);
    DrawObjectsInRect(area, ScreenToDocRect(area, area.hostRect), area.objects);
  }
  const int height = area.hostRect.Height();
  area.printOffset += height;
  area.printPosition = std::max(0, area.printPosition - height);
}

void PrintWholeArea(ChartArea& area) {
  if (NextPrintPosition(area) > 0) PrintAreaPage(area);
  area.printPosition = -1;
}

Str255 GetAreaFieldName(const ChartArea& area) {
  if (area.name.empty()) return Str255();
  // The name keeps at most 254 characters, so that the mark always fits.
  Str255 result(PString<254>(area.name.View()).View());
  result += '_';
  return result;
}

}  // namespace zq

/*
 * Fills the module's globals from resources and the desktop's settings: bracket and quote
 * characters, preferences, the menu band's style, an off-screen port and the editor's menus. A
 * resource that is missing or too short is no error: the reader falls back on a default, a zero or
 * a null menu. LoadModuleSettings runs preferences, text style and port together, while
 * LoadChartMenus is a step of its own that DisposeModuleMenus undoes. The state lives in the
 * ChartModuleGlobals passed in, not in statics here.
 */
#include "chart/module/module_resources.h"

#include "chart/editor/chart_menus.h"
#include "chart/editor/palette_menus.h"
#include "chart/host/desktop_services.h"
#include "chart/module/chart_globals.h"
#include "platform/graphics/font.h"
#include "platform/graphics/port.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"
#include "platform/ui/menus.h"

namespace zq {
// Answers the byte widened to 16 bits, so characters above 127 stay positive.
int16_t GetCharFromList(int index, ResourceId id) {
  // 'CHR#': a 16-bit count, then one byte a character; 0 for a character that is not there.
  const RawHandle list = TbxGetResource("CHR#"_cc, id);
  if (!list || list.Size() < 2 || index < 1) return 0;
  const uint8_t* bytes = list.Data();
  // The count is read low byte first and as signed; a negative one makes every index too large, so
  // the answer is 0.
  const int count = int16_t(bytes[0] | bytes[1] << 8);
  // The list's own count is not enough, since the resource may be cut short: character 3 is byte 4
  // and needs a size of at least 5.
  if (index > count || 2 + index > list.Size()) return 0;
  return bytes[1 + index];
}

void InitModuleGlobals(ChartModuleGlobals& chart) {
  chart.mode = 0;
  chart.callerErrors.clear();
  chart.errorProcName = PString<31>();
  chart.eventProcName = PString<31>();
  chart.lastResult = kNoErr;
  chart.screenColourCount = kStartScreenColours;
  chart.screenDepth = kStartScreenColours;
  chart.tableOpenChar = GetCharFromList(4, kChartCharacters);
  chart.tableCloseChar = GetCharFromList(5, kChartCharacters);
  chart.valueOpenChar = GetCharFromList(6, kChartCharacters);
  chart.valueCloseChar = GetCharFromList(7, kChartCharacters);
  chart.quoteChar = GetCharFromList(3, kChartCharacters);
  chart.char1 = GetCharFromList(1, kChartCharacters);
  // Without two bytes of flags both settings keep what they held, which is true in fresh globals.
  if (const RawHandle flags = TbxGetResource("Tmpl"_cc, kChartSettings);
      flags && flags.Size() >= 2) {
    chart.documentsByHost = flags.Data()[0] != 0;
    chart.hostDocumentFirst = flags.Data()[1] != 0;
  }
}

void LoadModuleSettings(ChartModuleGlobals& chart) {
  LoadModulePrefs(chart);
  LoadModuleTextStyle(chart);
  chart.offscreenDepth = 1;
  chart.offscreenPort.reset();
  OpenModuleOffscreenPort(chart);
}

// 'DPRF': an option word, the title suffix as a length-prefixed string from the third byte, and
// in the nineteenth byte the save format of new areas. Without it, the defaults.
void LoadModulePrefs(ChartModuleGlobals& chart) {
  // Set back first, so that a missing or short resource gives the defaults and not values from an
  // earlier load.
  chart.preferences = ChartPreferences();
  const RawHandle preferences = TbxGetResource("DPRF"_cc, kChartSettings);
  // This one test covers the fixed reads below: the suffix ends at byte 17 at the latest and the
  // save format is byte 18.
  if (!preferences || preferences.Size() < 20) return;
  const uint8_t* bytes = preferences.Data();
  chart.preferences.options = uint16_t(bytes[0] | bytes[1] << 8);
  // Cut to what PString<15> holds: a length byte of 40 still reads 15 characters, bytes 3 to 17.
  const size_t length = std::min<size_t>(bytes[2], 15);
  chart.preferences.titleSuffix =
      std::string_view(reinterpret_cast<const char*>(bytes + 3), length);
  chart.preferences.saveFormat = bytes[18] <= 2 ? bytes[18] : 0;
}

void OpenModuleOffscreenPort(ChartModuleGlobals& chart) {
  // A port without pixels that takes any drawing and shows none; making it leaves the current
  // port as it was.
  auto port = std::make_unique<Port>();
  const Rect everywhere{-kOffscreenEdge, -kOffscreenEdge, kOffscreenEdge, kOffscreenEdge};
  port->portRect = everywhere;
  port->visRgn = everywhere;
  // hasColour must be settled before this runs, because it decides the depth noted for the port.
  chart.offscreenDepth = chart.hasColour ? int16_t(kMainScreenPixelSize) : int16_t(1);
  chart.offscreenPort = std::move(port);
}

// The band is measured on the desktop's menu font at every start, whatever a stored style says.
void LoadModuleTextStyle(ChartModuleGlobals& chart) {
  MenuBandStyle& style = chart.menuBand;
  const int16_t font = TbxGetFNum(GetGuiFontName());
  // Font number 0 counts as not found, and the application font takes its place.
  style.font = font != 0 ? font : kApplicationFont;
  style.size = GetGuiFontSize();
  style.face = kFacePlain;
  const FontSpec spec{style.font, style.size, style.face};
  const FontInfo info = MeasureFont(spec);
  style.spaceWidth = int16_t(2 * MeasureTextWidth(spec, " "));
  style.descent = int16_t(info.descent + 1);
  // Uses the descent just stored, which already has its extra pixel: ascent 12 and descent 3 give
  // 4 + 12 + 1 = 17.
  style.height = int16_t(style.descent + info.ascent + 1);
}

namespace {

// The items that open a submenu: menu, item, submenu.
struct SubmenuLink {
  // Items count from 1, as the menu calls do; the items vector counts from 0.
  int menu, item, submenu;
};
constexpr SubmenuLink kSubmenuLinks[] = {
    {kTextMenu, 1, kFontMenu},          {kTextMenu, 2, kSizeMenu},
    {kTextMenu, 3, kStyleMenu},         {kTextMenu, 4, kTextColourMenu},
    {kTextMenu, 5, kJustificationMenu}, {kChartMenu, 2, kChartSubmenu15},
    {kChartMenu, 3, kChartSubmenu16},   {kChartMenu, 4, kChartSubmenu17},
    {kPaintMenu, 1, kFillPatternMenu},  {kPaintMenu, 2, kFillColourMenu},
    {kPaintMenu, 4, kPenPatternMenu},   {kPaintMenu, 5, kPenColourMenu},
    {kPaintMenu, 7, kLineWidthMenu},    {kPaintMenu, 8, kLineEndsMenu},
};

}  // namespace

void LoadChartMenus(ChartModuleGlobals& chart) {
  for (int menu = 1; menu <= kChartMenuCount; ++menu) {
    Menu* layer = TbxGetMenu(kChartMenuBase + menu);
    chart.menus[size_t(menu)] = layer;
    // Bit 0 stands for the menu itself and bit n for item n: an enabled menu with items 1 and 3
    // enabled gives 1 + 2 + 8 = 11. Items from kMenuItemBits on have no bit.
    uint32_t mask = layer && layer->enabled ? 1 : 0;
    for (int item = 1; layer && item <= TbxCountMItems(layer) && item < kMenuItemBits; ++item)
      if (layer->items[size_t(item - 1)].enabled) mask |= 1u << item;
    chart.moduleMenuMasks[size_t(menu)] = mask;
  }
  // The font names are added after the masks were taken, so the masks describe the menu as loaded.
  if (Menu* fonts = chart.menus[kFontMenu]) TbxAddResMenu(fonts, "FONT"_cc);
  for (const SubmenuLink& link : kSubmenuLinks) {
    Menu* menu = chart.menus[size_t(link.menu)];
    // A link is skipped when its menu, its item or its submenu is absent, so no item opens a menu
    // that was not loaded.
    if (!menu || link.item > TbxCountMItems(menu) || !chart.menus[size_t(link.submenu)]) continue;
    MenuItem& item = menu->items[size_t(link.item - 1)];
    item.key = kSubmenuKey;
    item.mark = kChartMenuBase + link.submenu;
  }
  InstallPaletteMenus(chart);
  InitFileFormatTable(chart);
}

void DisposeModuleMenus(ChartModuleGlobals& chart) {
  // Each slot is set to null after disposal, so a second call finds nothing to dispose of.
  for (Menu*& menu : chart.menus) {
    if (menu) TbxDisposeMenu(menu);
    menu = nullptr;
  }
}

}  // namespace zq

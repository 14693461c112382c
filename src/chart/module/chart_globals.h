#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/clipboard.h"
#include "chart/window/click_history.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/port.h"
#include "platform/system/error.h"
#include "platform/text/pstring.h"

namespace zq {

// The module's mode while a command selector runs: the editor then shows no alerts of its own.
inline constexpr int16_t kChartModeCommands = 2;

struct Menu;

// The module preferences ('DPRF' 14500, or these defaults).
struct ChartPreferences {
  uint16_t options = 0;  // kPreferKeyChoosesButton...
  PString<15> titleSuffix = "(CT)";
  uint8_t saveFormat = 0;  // given to new areas: 0 picture and data, 1 picture, 2 data
};
inline constexpr uint16_t kPreferKeyChoosesButton = 0x08;
inline constexpr uint16_t kPreferCompactSmallAreas = 0x10;
inline constexpr uint16_t kPreferGridOnNewAreas = 0x40;

// The text style of the menu band of areas in forms: the desktop's menu font, measured at start.
struct MenuBandStyle {
  int16_t height = 19;  // of the band: the font's ascent and descent, and a pixel each side
  int16_t font = 1;     // the application font
  int16_t size = 12;
  int16_t spaceWidth = 6;  // twice a space: the room round each title
  int16_t descent = 4;     // the font's descent and a pixel
  uint8_t face = 0;
};

// The smallest area that shows a whole document view; smaller form areas may show the compact
// placeholder.
inline constexpr int kAreaMinimumWidth = 300;
inline constexpr int kAreaMinimumHeight = 150;

// The oldest host that the module starts with, and the one that knows procedures by id.
inline constexpr int16_t kOldestHostVersion = 1317;
inline constexpr int16_t kHostWithProcedureIds = 1104;

// The last failing command error of one of the host's callers (processes), until its next success.
struct CallerErrorEntry {
  int32_t caller = 0;
  Error error = kNoErr;
};

// Everything the module keeps between calls of its entry. The host owns it (it keeps it in a
// variable that it passes on every call); the entry makes it current as gChart.
struct ChartModuleGlobals {
  bool started = false;
  bool hasColour = true;
  bool commandsOn = false;
  int16_t hostVersion = 0;
  bool hostDocuments = false;  // the host keeps chart documents under a name
  int16_t dateOrder = 0;
  int16_t decimalChar = '.';
  // From the character list 'CHR#' 14510: the brackets of a table name in a field reference,
  // of the value text in a linked text, the quote character of messages and character 1.
  int16_t tableOpenChar = 0, tableCloseChar = 0, valueOpenChar = 0, valueCloseChar = 0;
  int16_t quoteChar = 0, char1 = 0;
  ChartPreferences preferences;
  MenuBandStyle menuBand;
  bool documentsByHost = true, hostDocumentFirst = true;  // 'Tmpl' 14500
  Rect screenRect;
  // The screen as the colour menus were last laid out for it: its colours (at most 256) and its
  // pixel size.
  int32_t screenColourCount = 256;
  int16_t screenDepth = 32;
  // Where the module measures and changes texts out of sight, and the depth it was made for.
  std::unique_ptr<Port> offscreenPort;
  int16_t offscreenDepth = 1;

  Port* savedPort = nullptr;  // current when the entry was called
  int callDepth = 0;
  int16_t mode = 0;  // kChartModeCommands while a command selector runs

  // The open areas in the order they were made; the first is the template area.
  std::vector<std::unique_ptr<ChartArea>> areas;
  ChartArea* currentArea = nullptr;
  ChartArea* activeArea = nullptr;
  ChartArea* templateArea = nullptr;

  PString<31> errorProcName;
  PString<31> eventProcName;
  Error lastResult = kNoErr;
  std::vector<CallerErrorEntry> callerErrors;
  ChartClipboard clipboard;  // the module's own, beside the desktop's
  int32_t newWindowCounter = 0;  // numbers the new documents of areas in windows of their own

  // The editor.
  std::array<Menu*, 26> menus{};  // menu n of the module at n; null when not loaded
  std::array<uint32_t, 26> moduleMenuMasks{};  // the menus' own enabling, as loaded
  uint32_t importFileType = 0, saveFileType = 0;  // the picture files' type
  ClickHistory clicks;
  int16_t activity = 0;       // 3 after a menu or pop-up choice, 4 while an object is edited
  uint8_t marqueeMode = 0;    // top bit: touching the marquee is enough
  int16_t busyNesting = 0;    // busy sections open: the watch shows
};

// The globals of the current entry call; null outside one.
inline ChartModuleGlobals* gChart = nullptr;

// The screen's rectangle (the frame's, here) into the globals.
void GetScreenRectIntoGlobals(ChartModuleGlobals& chart);

// The open areas.
ChartArea* AddAreaToModuleList(std::unique_ptr<ChartArea> area);
std::unique_ptr<ChartArea> RemoveAreaFromModuleList(ChartArea* area);
bool IsAreaInModuleList(const ChartArea* area);
// The open area that the id names, or null for a stale or invented id.
ChartArea* FindChartArea(ObjectId id);
// Makes the area current when it is open; otherwise clears the current area and answers false.
bool SelectCurrentArea(ChartArea* area);

}  // namespace zq

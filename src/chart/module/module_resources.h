#pragma once

#include <cstdint>
#include <string>

#include "platform/resources/resource_id.h"
#include "platform/text/pstring.h"

namespace zq {

struct ChartModuleGlobals;

// The module's resources use the numbers from 14500 up.
inline constexpr ResourceId kChartMessages = 14512;      // texts of the module's dialogs
inline constexpr ResourceId kChartPlaceholders = 14522;  // texts of the placeholders
inline constexpr ResourceId kChartCharacters = 14510;    // 'CHR#': brackets and quotes
inline constexpr ResourceId kChartSettings = 14500;      // 'DPRF' and 'Tmpl'
inline constexpr ResourceId kChartHelpFile = 14500;      // 'ZHLP': the help file's name
inline constexpr ResourceId kChartPlaceholderIcon = 14540;
inline constexpr ResourceId kChartFillPatterns =
    14500;  // 'PAT#': the palettes of the pattern menus
inline constexpr ResourceId kChartPenPatterns = 14501;
inline constexpr ResourceId kChartCommandErrors = 14521;  // texts of the command errors 1 to 66
inline constexpr ResourceId kChartNoValueText = 14501;    // 'STR ': a text output left unfilled

// Items of the placeholder texts; "$" stands for the field reference.
enum PlaceholderText {
  kPlaceholderPictureField = 1,
  kPlaceholderOtherField = 2,
  kPlaceholderNoField = 3,
  kPlaceholderNoTable = 4,
  kPlaceholderNoName = 5,
};
inline constexpr int kSaveChangesQuestion = 12;  // of kChartMessages

// The character `index` (from 1) of a 'CHR#' list; 0 when the list or the character is missing.
int16_t GetCharFromList(int index, ResourceId id);

// The globals' start: the template flags, the characters of the character list (the defaults for
// whatever is missing), empty procedure names, a screen of 2 colours until the menus look.
void InitModuleGlobals(ChartModuleGlobals& chart);
inline constexpr int32_t kStartScreenColours = 2;
// The preferences, the band's text style and the module's off-screen port.
void LoadModuleSettings(ChartModuleGlobals& chart);
void LoadModulePrefs(ChartModuleGlobals& chart);
// The module's off-screen port, made again: it takes drawing anywhere in +-32000 and shows none.
void OpenModuleOffscreenPort(ChartModuleGlobals& chart);
inline constexpr int kOffscreenEdge = 32000;
// The text style of the areas' menu band, from the desktop's menu font.
void LoadModuleTextStyle(ChartModuleGlobals& chart);
// The editor's 25 menus with their submenus attached; a menu that is missing stays null.
void LoadChartMenus(ChartModuleGlobals& chart);
void DisposeModuleMenus(ChartModuleGlobals& chart);

}  // namespace zq

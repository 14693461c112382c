#pragma once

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

// The preferences, the template flags and the characters of the character list; the defaults
// for whatever is missing.
void LoadModuleSettings(ChartModuleGlobals& chart);
// The text style of the areas' menu band, from the desktop's menu font.
void LoadModuleTextStyle(ChartModuleGlobals& chart);
// The editor's 25 menus with their submenus attached; a menu that is missing stays null.
void LoadModuleMenus(ChartModuleGlobals& chart);
void DisposeModuleMenus(ChartModuleGlobals& chart);

}  // namespace zq

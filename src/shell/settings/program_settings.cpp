/*
 * Copies values from resources into globals when LoadProgramSettings runs, and looks up integers
 * in ZQ.INI at each call.
 */
#include "shell/settings/program_settings.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/settings/cust_settings.h"
#include "foundation/text/collation_tables.h"
#include "platform/system/settings.h"
#include "shell/settings/font_settings.h"

namespace zq {
namespace {

constexpr std::string_view kSettingsFile = "ZQ.INI";
constexpr StringItem kWildcardText{106, 3};
constexpr StringItem kInterprocessPrefixText{104, 39};

Str255 TextOr(StringItem item, std::string_view fallback) {
  // An empty string gives way to the fallback, so that LoadProgramSettings can take character [0]
  // of the wildcard text.
  const Str255 text = GetIndexedString(item);
  return text.empty() ? Str255(fallback) : text;
}

}  // namespace

int GetZqIniInt(std::string_view key, int fallback) {
  return TbxGetProfileInt(kSettingsFile, "ZQ", key, fallback);
}

int GetZqIniAllInt(std::string_view key, int fallback) {
  return TbxGetProfileInt(kSettingsFile, "All", key, fallback);
}

void LoadProgramSettings() {
  // Without a 'CUST' resource the settings stay as they were.
  if (const RawHandle cust = TbxGetResource("CUST"_cc, 0)) InstallCustSettings(cust.Span());
  LoadProgramFonts();
  gWildcardChar = TextOr(kWildcardText, "@")[0];
  gRunTimePrefix = TextOr(kInterprocessPrefixText, "<>");
}

}  // namespace zq
